"""Oriented faces, heel-block meshes with vent holes, X-axis prisms and their Y/Z wood-grain UVs."""

import math

import pytest
from scene_helpers import corner_uvs, uv_of

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core import heel_block_planner as H

SQUARE = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]


@pytest.mark.parametrize("indices, vertices, desired, expected", [
    ([0, 1], SQUARE, (0, 0, -1), (0, 1)),
    ((0, 1, 2, 3), SQUARE, (0, 0, 1), (0, 1, 2, 3)),
    ([0, 1, 2, 3], SQUARE, (0, 0, -1), (3, 2, 1, 0)),
    ((0, 1, 2), [(0, 0, 0), (1, 1, 1), (2, 2, 2)], (0, 0, -1), (0, 1, 2)),  # collinear: zero normal
    ((0, 1, 2, 3), SQUARE, (1, 0, 0), (0, 1, 2, 3)),  # at right angles
    ((2, 1, 0), SQUARE, (0, 0, 5), (0, 1, 2)),
    ((-1, 0, 1), SQUARE, (0, 0, -1), (1, 0, -1)),  # indices index the vertices as the host does
])
def test_oriented_face(indices, vertices, desired, expected):
    face = B._oriented_face(indices, vertices, desired)
    assert face == expected and type(face) is tuple


def test_vector_products():
    assert B._vector_cross((1, 0, 0), (0, 1, 0)) == (0.0, 0.0, 1.0)
    assert B._vector_cross((1, 2, 3, 9), (4, 5, 6)) == (-3.0, 6.0, -3.0)
    assert B._vector_dot((1, 2, 3), (4, 5, 6)) == 32
    assert B._vector_dot((1, 2), (4, 5, 6)) == 14


def block(profile, holes=(), y=(0.0, 20.0), name="HB"):
    return H.HeelBlockSolid(name, "LEFT", "REGULAR", 1, "VERTICAL", profile, y[0], y[1], holes)


def hole(center, radius=1.0, segments=4):
    return H.HeelBlockHole(center, (1.0, 0.0, 0.0), radius, segments)


LEFT_PROFILE = ((0, 0), (0, 10), (1.5, 10), (1.5, 0))
RIGHT_PROFILE = ((10, 0), (10, 10), (8.5, 10), (8.5, 0))


def normal(vertices, face):
    a, b, c = (vertices[i] for i in face[:3])
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def test_plain_block_is_a_prism_along_y():
    vertices, faces = B._heel_block_mesh_data(block(((0, 0), (2, 0), (2, 5), (0, 5)), y=(1.0, 3.0)), 2.0)
    assert vertices == [(0.0, 2.0, 0.0), (4.0, 2.0, 0.0), (4.0, 2.0, 10.0), (0.0, 2.0, 10.0),
                        (0.0, 6.0, 0.0), (4.0, 6.0, 0.0), (4.0, 6.0, 10.0), (0.0, 6.0, 10.0)]
    assert faces == [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
    assert closed_solid(vertices, faces) == (True, pytest.approx(160.0))
    clockwise = B._heel_block_mesh_data(block(((0, 5), (2, 5), (2, 0), (0, 0)), holes=None), 1.0)
    assert clockwise[1] == [(0, 3, 2, 1), (7, 4, 5, 6), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    assert closed_solid(*clockwise) == (True, pytest.approx(200.0))


def test_left_block_with_one_hole(blank_file):
    vertices, faces = B._heel_block_mesh_data(block(LEFT_PROFILE, (hole((0.75, 10, 5)),)), 1.0)
    ring = [(11.0, 5.0), (10.0, 4.0), (9.0, 5.0), (10.0, 6.0)]
    end = [(0.0, 0.0), (20.0, 0.0), (20.0, 10.0), (0.0, 10.0)] + ring
    assert vertices == [(0.0, y, z) for y, z in end] + [(1.5, y, z) for y, z in end]
    triangles, quads = faces[:-8], faces[-8:]
    assert len(triangles) == 16 and all(len(t) == 3 for t in triangles)
    assert all(normal(vertices, t)[0] < 0 for t in triangles if t[0] < 8)
    assert all(normal(vertices, t)[0] > 0 for t in triangles if t[0] >= 8)
    assert quads == [(0, 1, 9, 8), (1, 2, 10, 9), (2, 3, 11, 10), (3, 0, 8, 11),
                     (4, 5, 13, 12), (5, 6, 14, 13), (6, 7, 15, 14), (7, 4, 12, 15)]


def test_mirrored_block_reverses_the_quads(blank_file):
    vertices, faces = B._heel_block_mesh_data(block(RIGHT_PROFILE, (hole((9.25, 10, 5)),)), 1.0)
    assert vertices[:2] == [(10.0, 0.0, 0.0), (10.0, 20.0, 0.0)] and vertices[8] == (8.5, 0.0, 0.0)
    assert all(normal(vertices, t)[0] > 0 for t in faces[:-8] if t[0] < 8)
    assert faces[-8:] == [(8, 9, 1, 0), (9, 10, 2, 1), (10, 11, 3, 2), (11, 8, 0, 3),
                          (12, 13, 5, 4), (13, 14, 6, 5), (14, 15, 7, 6), (15, 12, 4, 7)]


def closed_solid(vertices, faces):
    """(every edge shared by exactly two faces, consistent winding, signed volume) of a mesh."""
    import bmesh

    bm = bmesh.new()
    verts = [bm.verts.new(v) for v in vertices]
    for face in faces:
        bm.faces.new([verts[i] for i in face])
    bm.normal_update()
    manifold = all(e.is_manifold and e.is_contiguous for e in bm.edges)
    volume = bm.calc_volume(signed=True)
    bm.free()
    return manifold, volume


@pytest.fixture(scope="module")
def planned_blocks():
    from heel_examples import BUILDING, HEEL_ON

    from tarvok_truss_core import fink_truss_solver as fts

    params = dict(BUILDING, raised_heel="NO", heel_height=None, **HEEL_ON)
    params = {k: v for k, v in params.items() if v is not None}
    geometry = fts.calculate_fink(params, "IMPERIAL")
    array = fts.calculate_truss_array_plan(params)
    plan = H.calculate_fink_heel_block_plan(geometry, array, params, "IMPERIAL", plates_enabled=True,
                                            plate_thickness=0.0575)
    blocks = {b.side + b.location: b for b in plan.blocks}
    assert [len(blocks[k].holes) > 1 for k in ("LEFTREGULAR", "RIGHTREGULAR", "LEFTFRONT")] == [True, True, False]
    return blocks


@pytest.mark.parametrize("key, holes", [("LEFTREGULAR", None), ("RIGHTREGULAR", None), ("LEFTFRONT", 0), ("LEFTREGULAR", 1)])
def test_planned_blocks_are_closed_solids(blank_file, planned_blocks, key, holes):
    solid = planned_blocks[key]
    if holes is not None:
        solid = H.HeelBlockSolid(*[getattr(solid, f) for f in H.HeelBlockSolid.__dataclass_fields__][:-1],
                                 solid.holes[:holes])
    count = len(solid.holes)
    segments = sum(h.segments for h in solid.holes)
    vertices, faces = B._heel_block_mesh_data(solid, 0.0254)
    if not count:
        assert len(vertices) == 8 and len(faces) == 6
        return
    assert len(vertices) == 2 * (4 + segments)
    assert len(faces) == 2 * (2 + segments + 2 * count) + 4 + segments
    manifold, volume = closed_solid(vertices, faces)
    assert manifold and volume > 0


def test_rings_that_meet_share_vertices(blank_file):
    twins = (hole((0.75, 10, 5)), hole((0.75, 10, 5)))
    vertices, faces = B._heel_block_mesh_data(block(LEFT_PROFILE, twins), 1.0)
    assert len(vertices) == 16
    assert faces[-8:-4] == faces[-4:] == [(4, 5, 13, 12), (5, 6, 14, 13), (6, 7, 15, 14), (7, 4, 12, 15)]


def test_profile_points_past_the_fourth_are_ignored_with_holes(blank_file):
    five = LEFT_PROFILE + ((0.7, -3),)
    assert B._heel_block_mesh_data(block(five, (hole((0.75, 10, 5)),)), 1.0) == \
        B._heel_block_mesh_data(block(LEFT_PROFILE, (hole((0.75, 10, 5)),)), 1.0)
    assert len(B._heel_block_mesh_data(block(five), 1.0)[0]) == 10


@pytest.mark.parametrize("profile, holes, error, message", [
    (((0, 0), (0, 10), (0, 10), (0, 0)), (hole((0, 10, 5)),), B.FinkGeometryError,
     "^Heel block HB has an invalid hole axis$"),
    (((0, 0), (0, 0), (1.5, 10), (1.5, 0)), (hole((0.75, 10, 5)),), B.FinkGeometryError,
     "^Heel block HB has an invalid profile$"),
    (((0, 0), (0, 10), (1.5, 10)), (hole((0.75, 10, 5)),), IndexError, "index out of range"),
    (LEFT_PROFILE, (hole((0.75, math.nan, 5)),), B.FinkGeometryError,
     "^Heel block HB has a coordinate that is not finite$"),
    (LEFT_PROFILE, (hole((0.75, 10, 5), segments=10 ** 7),), B.FinkGeometryError,
     "^Heel block HB has too many hole segments$"),
    (LEFT_PROFILE, (hole((0.75, 10, 5), segments=4.0),), TypeError, "integer"),
    (LEFT_PROFILE, (hole((0.75, "10", 5)),), TypeError, "real number"),
])
def test_block_errors(blank_file, profile, holes, error, message):
    with pytest.raises(error, match=message):
        B._heel_block_mesh_data(block(profile, holes), 1.0)


@pytest.fixture
def tessellator(blank_file, monkeypatch):
    """Replaces Blender's tessellator with one that returns the given faces."""
    import mathutils.geometry

    def use(faces):
        monkeypatch.setattr(mathutils.geometry, "tessellate_polygon", lambda polylines: faces)

    return use


def test_tessellated_points_map_to_the_nearest_input_point(tessellator):
    from mathutils import Vector

    # The end's flattened points: (0, 0), (20, 0), (20, 10), (0, 10), then the ring.
    tessellator([(0, Vector((20.0001, 0.0, 0.0)), -1)])
    vertices, faces = B._heel_block_mesh_data(block(LEFT_PROFILE, (hole((0.75, 10, 5)),)), 1.0)
    assert faces[0] == (7, 1, 0) and faces[1] == (8, 9, 15)


@pytest.mark.parametrize("faces, message, cause", [
    ([(0, 1, 8)], "tessellation returned an invalid index", IndexError),
    ([(0, 1, -9)], "tessellation returned an invalid index", IndexError),
    ([(0, 1, 2 ** 70)], "tessellation returned an invalid index", IndexError),
    ([(0, 1, (20.0003, 0.0))], "tessellation returned an unknown vertex", type(None)),
])
def test_tessellator_results_that_name_no_input_point(tessellator, faces, message, cause):
    tessellator(faces)
    with pytest.raises(B.FinkGeometryError, match=f"^Heel block HB {message}$") as error:
        B._heel_block_mesh_data(block(LEFT_PROFILE, (hole((0.75, 10, 5)),)), 1.0)
    assert type(error.value.__cause__) is cause


def test_x_prism_mesh_data():
    vertices, faces = B._x_prism_mesh_data(((0, 0), (4, 0), (4, 1), (0, 1)), 2.0, 1.0, 0.5)
    assert vertices == [(1.0, 0.0, 0.0), (1.0, 2.0, 0.0), (1.0, 2.0, 0.5), (1.0, 0.0, 0.5),
                        (0.5, 0.0, 0.0), (0.5, 2.0, 0.0), (0.5, 2.0, 0.5), (0.5, 0.0, 0.5)]
    # x_min above x_max: the caps are the faces turned outward.
    assert faces == [(3, 0, 1, 2), (4, 7, 6, 5), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
    assert closed_solid(vertices, faces) == (True, pytest.approx(0.5))


@pytest.mark.parametrize("profile, error", [(((0, 0), (1, 2, 3), (1, 1)), ValueError), (((0, 0), 7), TypeError)])
def test_x_prism_points_unpack_as_python_does(profile, error):
    with pytest.raises(error, match="unpack"):
        B._x_prism_mesh_data(profile, 0.0, 1.0, 1.0)


@pytest.fixture
def x_prism(blank_file):
    def make(profile=((0, 0), (40, 0), (40, 3.5), (0, 3.5)), x_min=0.0, x_max=1.5, scale=1.0):
        mesh = blank_file.data.meshes.new("P")
        vertices, faces = B._x_prism_mesh_data(profile, x_min, x_max, scale)
        mesh.from_pydata(vertices, [], faces)
        mesh.update(calc_edges=True)
        return mesh

    return make


def test_yz_uvs_along_the_grain(x_prism):
    mesh = x_prism()
    B._assign_yz_wood_uvs(mesh, 0.0, 120.0, 5.0)
    cap = dict(corner_uvs(mesh, 1))
    assert cap[(1.5, 40.0, 3.5)] == pytest.approx((40 / 120, 3.5 / 5))
    long_side = dict(corner_uvs(mesh, 2))  # z = 0, y from 0 to 40
    assert long_side[(1.5, 40.0, 0.0)] == pytest.approx((40 / 120, -1.5 / 5))
    assert long_side[(0.0, 40.0, 0.0)] == pytest.approx((40 / 120, 0.0))
    end = dict(corner_uvs(mesh, 3))  # y = 40, z from 0 to 3.5: across the grain
    assert end[(1.5, 40.0, 3.5)] == pytest.approx((3.5 / 5, -1.5 / 5))


def test_yz_uvs_at_a_right_angle(x_prism):
    mesh = x_prism(profile=((0, 0), (2, 0), (2, 2), (0, 2)), x_min=1.0, x_max=2.0)
    B._assign_yz_wood_uvs(mesh, math.pi / 2, 120.0, 5.0)
    cap = dict(corner_uvs(mesh, 0))
    assert cap[(1.0, 2.0, 0.0)] == pytest.approx((0.0, -2 / 5))  # along = z, across = -y
    bottom = dict(corner_uvs(mesh, 2))  # z = 0 runs across the grain
    assert bottom[(2.0, 2.0, 0.0)] == pytest.approx((-2 / 5, -2 / 5))


def test_yz_uvs_of_equal_spans_run_along_the_grain(x_prism):
    mesh = x_prism(profile=((0, 0), (2, 0), (2, 2)), x_min=0.0, x_max=2.0)
    B._assign_yz_wood_uvs(mesh, 0.0, 120.0, 5.0)
    slope = dict(corner_uvs(mesh, 4))  # from (2, 2) back to (0, 0)
    assert slope[(2.0, 2.0, 2.0)] == pytest.approx((2 / 120, -2 / 5))


@pytest.mark.parametrize("sizes", [(0.0, 5.0), (120.0, -1.0), (math.nan, 5.0)])
def test_yz_uvs_without_usable_sizes(x_prism, sizes):
    mesh = x_prism()
    B._assign_yz_wood_uvs(mesh, 0.0, *sizes)
    assert mesh.uv_layers.get("UVMap") is None
    layer = mesh.uv_layers.new(name="UVMap")
    layer.data[0].uv = (7.0, 7.0)
    B._assign_yz_wood_uvs(mesh, 0.0, *sizes)
    assert tuple(layer.data[0].uv) == (7.0, 7.0)


def test_yz_uvs_reuse_the_layer(x_prism):
    mesh = x_prism()
    mesh.uv_layers.new(name="Other")
    mesh.uv_layers.new(name="UVMap").data[0].uv = (7.0, 7.0)
    B._assign_yz_wood_uvs(mesh, 0.0, 120.0, 5.0)
    assert [layer.name for layer in mesh.uv_layers] == ["Other", "UVMap"]
    assert uv_of(mesh)[0] == pytest.approx((0.0, 3.5 / 5))
