"""Mesh data of the envelope solids: straight prisms, wall prisms on both
axes, gutter and downspout sweeps, planar and insulation prisms."""

import math
from types import SimpleNamespace as NS

import pytest
from scene_helpers import signed_volume

from tarvok_truss_core import assembly_scene_builder as B

Error = B.FinkGeometryError
SQUARE = ((0, 0), (2, 0), (2, 1), (0, 1))
# A counter-clockwise outline swept forward: caps as laid out, sides turned to face outward.
PRISM_FACES = [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
# The same outline swept backward: caps turned, sides as laid out.
BACKWARD_FACES = [(0, 3, 2, 1), (7, 4, 5, 6), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
# SQUARE from Y 2 to Y 120 at scale 0.5
RINGS = [(0.0, 2.0, 0.0), (1.0, 2.0, 0.0), (1.0, 2.0, 0.5), (0.0, 2.0, 0.5),
         (0.0, 120.0, 0.0), (1.0, 120.0, 0.0), (1.0, 120.0, 0.5), (0.0, 120.0, 0.5)]


def extruded(**changes):
    fields = dict(name="S", profile=SQUARE, y_min=4, y_max=240, path_xy=(), anchor_x=7.0)
    return NS(**{**fields, **changes})


@pytest.mark.parametrize("function, solid", [
    (B._roof_sheathing_mesh_data, NS(profile=SQUARE, front_y=4, back_y=240)),
    (B._framing_solid_mesh_data, extruded()),
    (B._gutter_prism_mesh_data, extruded()),
])
def test_straight_prisms(function, solid):
    vertices, faces = function(solid, 0.5)
    assert (vertices, faces) == (RINGS, PRISM_FACES)
    assert all(type(c) is float for v in vertices for c in v)


@pytest.mark.parametrize("profile, y_min, y_max, expected", [
    (SQUARE[::-1], 240, 4, PRISM_FACES),
    (SQUARE[::-1], 4, 240, BACKWARD_FACES),
    (SQUARE, 240, 4, BACKWARD_FACES),
])
def test_framing_prism_keeps_the_given_order_and_winds_outward(profile, y_min, y_max, expected):
    vertices, faces = B._framing_solid_mesh_data(extruded(profile=profile, y_min=y_min, y_max=y_max), 0.5)
    assert faces == expected
    assert signed_volume(vertices, faces) == pytest.approx(59.0)
    assert vertices[0] == (profile[0][0] * 0.5, y_min * 0.5, profile[0][1] * 0.5)


def wall(axis="Y", exterior_face="MIN"):
    return NS(profile=SQUARE, depth_min=-1, depth_max=3, axis=axis, exterior_face=exterior_face)


@pytest.mark.parametrize("function", [B._wall_sheathing_mesh_data, B._wall_cladding_mesh_data])
def test_wall_prisms_on_both_axes(function):
    vertices, faces, index = function(wall("Y"), 2.0)
    assert vertices[:2] == [(0.0, -2.0, 0.0), (4.0, -2.0, 0.0)] and vertices[6] == (4.0, 6.0, 2.0)
    assert (faces, index) == (PRISM_FACES, 0)
    vertices, faces, index = function(wall("X", "MAX"), 2.0)
    assert vertices[:2] == [(-2.0, 0.0, 0.0), (-2.0, 4.0, 0.0)] and vertices[6] == (6.0, 4.0, 2.0)
    assert faces == [(3, 2, 1, 0), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    assert signed_volume(vertices, faces) == pytest.approx(64.0)
    assert index == 1
    flipped = function(NS(profile=SQUARE, depth_min=3, depth_max=-1, axis="X", exterior_face="MIN"), 2.0)
    assert flipped[1][:2] == [(3, 0, 1, 2), (4, 7, 6, 5)] and signed_volume(*flipped[:2]) == pytest.approx(64.0)
    assert function(wall("Y", "min"), 1.0)[2] == 1


@pytest.mark.parametrize("function, family", [(B._wall_sheathing_mesh_data, "sheathing"),
                                              (B._wall_cladding_mesh_data, "cladding")])
@pytest.mark.parametrize("axis, shown", [("Z", "Z"), ("y", "y"), (None, "None")])
def test_unsupported_wall_axis(function, family, axis, shown):
    with pytest.raises(Error, match=f"^Unsupported wall {family} axis: {shown}$"):
        function(wall(axis), 1.0)


# ---- gutters ----

def gutter(path, profile=SQUARE, anchor_x=0.0):
    return NS(name="LEFT_GUTTER", profile=profile, y_min=0.0, y_max=1.0, anchor_x=anchor_x, path_xy=path)


def test_gutter_sweep_around_a_corner():
    vertices, faces = B._gutter_prism_mesh_data(gutter(((0, 0), (0, 10), (10, 10))), 1.0)
    assert len(vertices) == 12 and len(faces) == 10
    assert [vertices[i] for i in (1, 5, 9)] == [pytest.approx(p) for p in [(2, 0, 0), (2, 8, 0), (10, 8, 0)]]
    assert vertices[5] == pytest.approx((2 * math.sqrt(0.5) * math.sqrt(2), 8, 0))
    assert faces[:2] == [(0, 1, 2, 3), (11, 10, 9, 8)] and faces[-1] == (7, 11, 8, 4)
    assert signed_volume(vertices, faces) > 0


@pytest.mark.parametrize("path, mirrored", [(((3, 4), (3, 20)), False), (((3, 20), (3, 4)), True)])
def test_two_point_sweep_along_y_is_the_straight_gutter(path, mirrored):
    outline = ((3, 0), (5, 0), (5, 1), (3, 1))
    swept, faces = B._gutter_prism_mesh_data(gutter(path, outline, anchor_x=3.0), 1.0)
    straight, straight_faces = B._gutter_prism_mesh_data(NS(profile=outline, y_min=path[0][1], y_max=path[1][1],
                                                            path_xy=[]), 1.0)
    # Swept backward the outline is mirrored and still wound like a forward sweep; the straight prism from
    # y_min 20 down to y_max 4 turns its caps instead.
    assert faces == PRISM_FACES and straight_faces == (BACKWARD_FACES if mirrored else PRISM_FACES)
    assert signed_volume(swept, faces) == pytest.approx(signed_volume(straight, straight_faces)) == pytest.approx(32)
    if mirrored:
        straight = [(6 - x, y, z) for x, y, z in straight]
    assert swept == [pytest.approx(v) for v in straight]


def test_a_path_that_turns_straight_back_takes_the_outgoing_normal():
    vertices, _ = B._gutter_prism_mesh_data(gutter(((5, 0), (5, 10), (5, 0))), 1.0)
    assert vertices[4:6] == [(5.0, 10.0, 0.0), (3.0, 10.0, 0.0)]


@pytest.mark.parametrize("path, message", [
    (((1, 1),), "incomplete"),
    (((0, 0), (0, 10), (0, 10), (5, 10)), "has a zero-length segment"),
    (((0, 0), (-8e-12, 10), (-1.6e-11, 0)), "has an invalid miter"),
    # every segment is tested before the first frame
    (((0, 0), (-8e-12, 10), (-1.6e-11, 0), (-1.6e-11, 0)), "has a zero-length segment"),
])
def test_gutter_path_errors(path, message):
    with pytest.raises(Error, match=f"^Gutter LEFT_GUTTER return path (is )?{message}$"):
        B._gutter_prism_mesh_data(gutter(path), 1.0)


def test_a_long_path_is_swept_in_one_pass():
    path = [(0.0, float(y)) for y in range(50000)]
    vertices, faces = B._gutter_prism_mesh_data(gutter(path), 1.0)
    assert len(vertices) == 200000 and len(faces) == 2 + 4 * 49999


# ---- downspouts ----

def downspout(centerline=((10, 100), (10, 0)), section_type="RECTANGLE"):
    return NS(centerline=centerline, section_type=section_type, section_depth=2, section_width=4, diameter=3,
              y_center=50)


def test_rectangular_downspout():
    vertices, faces = B._downspout_sweep_mesh_data(downspout(), 1.0)
    assert vertices == [(11.0, 52.0, 100.0), (9.0, 52.0, 100.0), (9.0, 48.0, 100.0), (11.0, 48.0, 100.0),
                        (11.0, 52.0, 0.0), (9.0, 52.0, 0.0), (9.0, 48.0, 0.0), (11.0, 48.0, 0.0)]
    assert faces == PRISM_FACES and signed_volume(vertices, faces) == pytest.approx(800.0)


def test_round_downspout_and_its_scale():
    vertices, faces = B._downspout_sweep_mesh_data(downspout(section_type="ROUND"), 0.5)
    assert (len(vertices), len(faces)) == (48, 26)
    assert [vertices[k] for k in (0, 6, 12, 18)] == [(5.75, 25.0, 50.0), (5.0, 25.75, 50.0), (4.25, 25.0, 50.0),
                                                     (5.0, 24.25, 50.0)]
    assert faces[1] == tuple(range(47, 23, -1)) and faces[-1] == (23, 47, 24, 0)
    assert signed_volume(vertices, faces) > 0
    assert len(B._downspout_sweep_mesh_data(downspout(section_type="Round"), 1.0)[0]) == 8


def test_downspout_ring_at_a_bend_is_tilted_and_keeps_its_size():
    vertices, _ = B._downspout_sweep_mesh_data(downspout(((0, 10), (0, 0), (10, 0))), 1.0)
    corner = vertices[4]  # middle ring, offsets (+1 across, +2 along Y)
    assert corner == pytest.approx((math.sqrt(0.5), 52.0, math.sqrt(0.5)))


@pytest.mark.parametrize("centerline, message", [
    ((), "Downspout path is incomplete"),
    (((1, 1),), "Downspout path is incomplete"),
    (((1, 1), (1, 1), (1, 0)), "Downspout path contains a zero-length tangent"),
    (((1, 3), (1, 0), (1, 0)), "Downspout path contains a zero-length tangent"),
    (((0, 0), (0, 5), (0, 0)), "Downspout path contains a zero-length tangent"),
])
def test_downspout_path_errors(centerline, message):
    with pytest.raises(Error, match=f"^{message}$"):
        B._downspout_sweep_mesh_data(downspout(centerline), 1.0)


def test_equal_interior_points_give_coincident_rings():
    vertices, _ = B._downspout_sweep_mesh_data(downspout(((0, 9), (0, 5), (0, 5), (0, 0))), 1.0)
    assert vertices[4:8] == vertices[8:12]


# ---- planar prisms ----

SQUARE_3D = ((0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0))


def planar(base=SQUARE_3D, extrusion=(0, 0, 2)):
    return NS(name="SOFFIT_LEFT", base=base, extrusion=extrusion)


@pytest.mark.parametrize("base, extrusion, faces", [
    (SQUARE_3D, (0, 0, 2), [(3, 2, 1, 0), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]),
    (SQUARE_3D, (0, 0, -2), [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]),
    (((0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)), (0, 0, 2),
     [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]),
])
def test_planar_prism_faces_point_outward(base, extrusion, faces):
    vertices, got = B._soffit_prism_mesh_data(planar(base, extrusion), 0.5)
    assert got == faces
    assert vertices[:4] == [tuple(c * 0.5 for c in p) for p in base]
    assert vertices[4:] == [tuple((c + e) * 0.5 for c, e in zip(p, extrusion)) for p in base]


def test_oblique_extrusion_and_scale():
    vertices, faces = B._soffit_prism_mesh_data(planar(extrusion=(0.5, 0, 3)), 2.0)
    assert vertices[5] == (3.0, 0.0, 6.0) and len(faces) == 6


@pytest.mark.parametrize("base, extrusion", [
    ((), (0, 0, 2)),
    (((0, 0, 0),), (0, 0, 2)),
    (((0, 0, 0), (1, 0, 0)), (0, 0, 2)),
    (((0, 0, 0), (1, 0, 0), (2, 0, 0)), (0, 0, 2)),
    (SQUARE_3D, (1, 0, 0)),
    (SQUARE_3D, (0, 0, 0)),
    (((0, 0, 0), (1e-5, 0, 0), (1e-5, 1e-5, 0), (0, 1e-5, 0)), (0, 0, 1e-3)),
])
@pytest.mark.parametrize("scale", [1.0, 1e6])
def test_invalid_prism_extrusion(base, extrusion, scale):
    with pytest.raises(Error, match="^SOFFIT_LEFT has an invalid prism extrusion$"):
        B._soffit_prism_mesh_data(planar(base, extrusion), scale)


# ---- insulation ----

def insulation(base=((0, 0, 0), (4, 0, 0), (4, 0, 2), (0, 0, 2)), extrusion=(0.0, 10.0, 0.0)):
    return NS(name="INSUL1", base=base, extrusion=extrusion)


def test_insulation_prism():
    vertices, faces = B._insulation_prism_mesh_data(insulation(((1.0, 0.0, 1.0), (4, 0, 0), (4, 0, 2))), 2.0)
    assert vertices[3] == (2.0, 20.0, 2.0)
    assert faces == [(0, 1, 2), (5, 4, 3), (0, 3, 4, 1), (1, 4, 5, 2), (2, 5, 3, 0)]
    assert signed_volume(vertices, faces) == pytest.approx(12.0 * 20)
    assert B._insulation_prism_mesh_data(insulation(), 1.0)[1] == PRISM_FACES
    backward = B._insulation_prism_mesh_data(insulation(extrusion=(0.0, -10.0, 0.0)), 1.0)
    assert backward[1] == BACKWARD_FACES and signed_volume(*backward) == pytest.approx(80.0)


@pytest.mark.parametrize("base, error, message", [
    (((0, 0, 0), (1, 0, 0)), Error, "^Insulation INSUL1 has an invalid profile$"),
    ((), Error, "^Insulation INSUL1 has an invalid profile$"),
    (((0, 0, 0), (1, 0), (1, 0, 1)), ValueError, "not enough values to unpack"),
])
def test_insulation_errors(base, error, message):
    with pytest.raises(error, match=message):
        B._insulation_prism_mesh_data(insulation(base), 1.0)


def test_insulation_extrusion_is_three_numbers():
    with pytest.raises(ValueError, match="too many values to unpack"):
        B._insulation_prism_mesh_data(insulation(extrusion=(0, 1, 0, 0)), 1.0)


# ---- points that do not unpack ----

@pytest.mark.parametrize("make", [
    lambda p: B._framing_solid_mesh_data(extruded(profile=((0, 0), p, (1, 1))), 1.0),
    lambda p: B._gutter_prism_mesh_data(gutter(((0, 0), p)), 1.0),
    lambda p: B._downspout_sweep_mesh_data(downspout(((0, 0), p)), 1.0),
    lambda p: B._soffit_prism_mesh_data(planar(((0, 0, 0), p, (1, 1, 0))), 1.0),
], ids=["profile", "path", "centre line", "base"])
@pytest.mark.parametrize("point, error, message", [
    (7, TypeError, "cannot unpack non-iterable int object"),
    ((1, 2, 3, 4), ValueError, "too many values to unpack"),
    ((1,), ValueError, "not enough values to unpack"),
    (None, TypeError, "cannot unpack non-iterable NoneType object"),
])
def test_points_unpack_as_python_does(make, point, error, message):
    with pytest.raises(error, match=message):
        make(point)


@pytest.mark.parametrize("make", [
    lambda: B._framing_solid_mesh_data(extruded(profile=((0, 0), ("1", 1), (1, 1))), 1.0),
    lambda: B._framing_solid_mesh_data(extruded(), "0.5"),
    lambda: B._soffit_prism_mesh_data(planar(extrusion=(0, 0, b"2")), 1.0),
])
def test_text_is_not_a_number(make):
    with pytest.raises(TypeError, match="must be real number, not"):
        make()
