"""UV rules of the envelope solids, on meshes as Blender fills them."""

import math
import random
from types import SimpleNamespace as NS

import pytest
from scene_helpers import corner_uvs, uv_of

from tarvok_truss_core import assembly_scene_builder as B


@pytest.fixture
def scene(blank_file):
    bpy = blank_file
    collection = bpy.data.collections.new("ENVELOPE")
    bpy.context.scene.collection.children.link(collection)
    return bpy, collection, B._new_empty(collection, "ASSEMBLY", 1.0)


def mesh_of(bpy, vertices, faces):
    mesh = bpy.data.meshes.new("M")
    mesh.from_pydata(vertices, [], faces)
    mesh.validate(clean_customdata=False)
    mesh.update(calc_edges=True)
    return mesh


def uv_at(mesh, polygon, corner):
    """The UV of the polygon's corner nearest to the given coordinates."""
    return min(corner_uvs(mesh, polygon), key=lambda c: sum((a - b) ** 2 for a, b in zip(c[0], corner)))[1]


# ---- roof sheathing ----

def sheathing_plane(nx, nz, run, side="LEFT"):
    """A 1-thick sheet from the eave (0, 0) up the slope by `run` along (nz, -nx)."""
    ridge = (nz * run, -nx * run) if side == "LEFT" else (-nz * run, nx * run)
    profile = ((0.0, 0.0), ridge, (ridge[0] + nx, ridge[1] + nz), (nx, nz))
    return NS(side=side, profile=profile, front_y=0.0, back_y=48.0, thickness=1.0, normal=(nx, nz))


@pytest.mark.parametrize("horizontal, broad, cap", [
    (False, (10 / 96, 1.0), (8 / 96, 6 / 48)),
    (True, (48 / 96, 10 / 48), (8 / 96, 6 / 48)),
])
def test_roof_sheathing_uvs(scene, horizontal, broad, cap):
    bpy, collection, assembly = scene
    obj = B._create_roof_sheathing_object(collection, assembly, sheathing_plane(-0.6, 0.8, 10), 1.0, None,
                                          (96.0, 48.0, horizontal))
    mesh = obj.data
    assert uv_at(mesh, 2, (8.0, 48.0, 6.0)) == pytest.approx(broad)  # underside: slope face
    assert uv_at(mesh, 0, (8.0, 0.0, 6.0)) == pytest.approx(cap)  # front cap: end face
    eave = uv_at(mesh, 5, (0.0, 48.0, 0.0))  # sin phi 0.6: the eave face is a slope face
    assert eave == pytest.approx((0.0, 1.0) if not horizontal else (0.5, 0.0))


@pytest.mark.parametrize("side", ["LEFT", "RIGHT"])
def test_roof_sheathing_shallow_plane_edges(scene, side):
    bpy, collection, assembly = scene
    nx = -9 / 41 if side == "LEFT" else 9 / 41
    plane = sheathing_plane(nx, 40 / 41, 41, side)
    obj = B._create_roof_sheathing_object(collection, assembly, plane, 1.0, None, (96.0, 48.0, False))
    assert obj.name == f"ROOF_SHEATHING_{side}"
    # sin phi 9/41 < 0.25: the eave face takes the edge rule (y, z)
    assert uv_at(obj.data, 5, (0.0, 48.0, 0.0)) == pytest.approx((0.5, 0.0))
    # the underside rises along the slope: 41 units up it at the ridge
    ridge_x, ridge_z = plane.profile[1]
    assert uv_at(obj.data, 2, (ridge_x, 0.0, ridge_z)) == pytest.approx((41 / 96, 0.0), abs=1e-6)


def test_sheathing_without_usable_sizes_has_no_layer(scene):
    bpy, collection, assembly = scene
    plane = sheathing_plane(-0.6, 0.8, 10)
    for spec in (None, (0.0, 48.0, False), (96.0, -1.0, True), (math.nan, 48.0, False)):
        assert len(B._create_roof_sheathing_object(collection, assembly, plane, 1.0, None, spec).data.uv_layers) == 0


# ---- wall sheathing ----

def panel(exterior_face="MIN", axis="Y"):
    return NS(name="GABLE_SHEATHING_FRONT", location="FRONT", layer=1, axis=axis, profile=((0, 0), (2, 0), (2, 1), (0, 1)),
              depth_min=-1, depth_max=3, exterior_face=exterior_face, thickness=0.5, material_id="OSB")


def test_wall_sheathing_with_both_materials(scene):
    bpy, collection, assembly = scene
    base, exterior = bpy.data.materials.new("BASE"), bpy.data.materials.new("EXTERIOR")
    obj = B._create_gable_sheathing_object(collection, assembly, panel(), 1.0, (base, exterior, (4.0, 2.0), (8.0, 4.0)))
    mesh = obj.data
    assert list(mesh.materials) == [base, exterior]
    assert [p.material_index for p in mesh.polygons] == [1, 0, 0, 0, 0, 0]
    assert uv_at(mesh, 0, (2.0, -1.0, 1.0)) == pytest.approx((2 / 8, 1 / 4))  # exterior cap: exterior size
    assert uv_at(mesh, 1, (2.0, 3.0, 1.0)) == pytest.approx((2 / 4, 1 / 2))  # other cap: base size
    assert uv_at(mesh, 2, (2.0, 3.0, 0.0)) == pytest.approx((2 / 4, 3 / 2))  # bottom: (x, y)
    assert uv_at(mesh, 3, (2.0, 3.0, 1.0)) == pytest.approx((3 / 4, 1 / 2))  # end at x 2: (y, z)


@pytest.mark.parametrize("bundle_sizes, slots, written", [
    # base only: one slot, every polygon mapped with the base size
    (("base", None, (4.0, 2.0), None), ["BASE"], (2 / 4, 1 / 2)),
    # a base size of zero: the layer is still taken; only the exterior cap is written
    (("base", "exterior", (0.0, 7.0), (8.0, 4.0)), ["BASE", "EXTERIOR"], (2 / 8, 1 / 4)),
])
def test_wall_sheathing_sizes(scene, bundle_sizes, slots, written):
    bpy, collection, assembly = scene
    materials = {"base": bpy.data.materials.new("BASE"), "exterior": bpy.data.materials.new("EXTERIOR"), None: None}
    bundle = (materials[bundle_sizes[0]], materials[bundle_sizes[1]], *bundle_sizes[2:])
    mesh = B._create_gable_sheathing_object(collection, assembly, panel(), 1.0, bundle).data
    assert [m.name for m in mesh.materials] == slots
    assert uv_at(mesh, 0, (2.0, -1.0, 1.0)) == pytest.approx(written)
    if bundle_sizes[2][0] == 0.0:
        assert all(uv == (0.0, 0.0) for _, uv in corner_uvs(mesh, 2))


def test_wall_sheathing_leaves_skipped_polygons_as_they_were(scene):
    bpy, collection, assembly = scene
    base = bpy.data.materials.new("BASE")
    mesh = B._create_gable_sheathing_object(collection, assembly, panel(), 1.0, (base, None, (4.0, 2.0), None)).data
    before = uv_of(mesh)
    B._assign_wall_sheathing_uvs(mesh, 0, (-1.0, 2.0), (16.0, 8.0))
    after = uv_of(mesh)
    assert after[4:] == before[4:] and after[:4] != before[:4]
    assert uv_at(mesh, 0, (2.0, -1.0, 1.0)) == pytest.approx((2 / 16, 1 / 8))
    assert [layer.name for layer in mesh.uv_layers] == ["UVMap"]


def test_no_wall_sheathing_materials(scene):
    bpy, collection, assembly = scene
    mesh = B._create_gable_sheathing_object(collection, assembly, panel(), 1.0, (None, None, None, None)).data
    assert len(mesh.materials) == 0 and len(mesh.uv_layers) == 0


# ---- wall cladding ----

def cladding(axis):
    profile = ((0, 0), (6, 0), (6, 3), (0, 3))
    return NS(name="GABLE_CLADDING_FRONT", location="FRONT", axis=axis, profile=profile, depth_min=-0.5, depth_max=2,
              exterior_face="MIN", thickness=0.5, material_id="LAP", material_vertical_offset=1.0,
              material_horizontal_offset=2.0)


@pytest.mark.parametrize("axis, corner, top", [
    ("Y", (3.0, -0.25, 1.5), (3.0, 1.0, 1.5)),
    ("X", (-0.25, 3.0, 1.5), (1.0, 3.0, 1.5)),
])
def test_wall_cladding_offsets(scene, axis, corner, top):
    bpy, collection, assembly = scene
    material = bpy.data.materials.new("CLAD")
    mesh = B._create_gable_cladding_object(collection, assembly, cladding(axis), 0.5, material, (4.0, 2.0)).data
    assert list(mesh.materials) == [material]
    assert uv_at(mesh, 0, corner) == pytest.approx((0.5, 0.5))
    # the top face (z 1.5) takes the (x, y) projection, without offsets
    assert uv_at(mesh, 4, top) == pytest.approx((top[0] / 4, top[1] / 2))


@pytest.mark.parametrize("material, size, slots", [(True, (0.0, 7.0), 1), (False, (4.0, 2.0), 0)])
def test_wall_cladding_without_uvs(scene, material, size, slots):
    bpy, collection, assembly = scene
    mat = bpy.data.materials.new("CLAD") if material else None
    mesh = B._create_gable_cladding_object(collection, assembly, cladding("Y"), 0.5, mat, size).data
    assert (len(mesh.materials), len(mesh.uv_layers)) == (slots, 0)


# ---- roof-return layers, roof cladding and the ridge cap ----

PHI = math.atan2(0.6, 0.8)  # cos 0.8, sin 0.6
PHI3 = math.atan2(0.8, 0.6)  # cos 0.6, sin 0.8
MAIN_S, MAIN_C = "MAIN_RETURN_SHAPED_SHEATHING", "MAIN_RETURN_SHAPED_CLADDING"


def layer(kind, side="", location=""):
    return NS(kind=kind, side=side, location=location)


@pytest.mark.parametrize("call, vertex, expected", [
    (lambda m: B._assign_return_roof_sheathing_uvs(m, layer(MAIN_S, "LEFT"), 96, 48, False, PHI, math.inf),
     (10, 4, 5), (11 / 96, 4 / 48)),
    (lambda m: B._assign_return_roof_sheathing_uvs(m, layer(MAIN_S, "LEFT"), 96, 48, True, PHI, 0.0),
     (10, 4, 5), (4 / 96, 11 / 48)),
    (lambda m: B._assign_return_roof_sheathing_uvs(m, layer(MAIN_S, "RIGHT"), 96, 48, False, PHI, 0.0),
     (10, 4, 5), (-5 / 96, 4 / 48)),
    (lambda m: B._assign_return_roof_sheathing_uvs(m, layer(MAIN_S, ""), 96, 48, False, PHI, 0.0),
     (10, 4, 5), (-5 / 96, 4 / 48)),
    (lambda m: B._assign_return_roof_sheathing_uvs(m, layer("RETURN_SHEATHING", location="FRONT"), 96, 48, False,
                                                   math.inf, PHI3),
     (7, 10, 5), (10 / 96, 7 / 48)),
    (lambda m: B._assign_return_roof_sheathing_uvs(m, layer("RETURN_SHEATHING", location="BACK"), 96, 48, False,
                                                   0.0, PHI3),
     (7, 10, 5), (-2 / 96, 7 / 48)),
    (lambda m: B._assign_return_roof_sheathing_uvs(m, layer(MAIN_C, "LEFT", ""), 96, 48, False, PHI, PHI3),
     (7, 10, 5), (-2 / 96, 7 / 48)),
    (lambda m: B._assign_return_roof_cladding_uvs(m, layer("RETURN_CLADDING", location="FRONT"), 96, 48, 0.0, PHI3),
     (7, 10, 5), (7 / 96, 10 / 48)),
    (lambda m: B._assign_return_roof_cladding_uvs(m, layer(MAIN_C, "LEFT"), 96, 48, PHI, 0.0),
     (10, 4, 5), (4 / 96, 11 / 48)),
    (lambda m: B._assign_roof_cladding_uvs(m, "LEFT", 96, 48, math.radians(30)),
     (10, 4, 5), (4 / 96, (10 * math.cos(math.radians(30)) + 5 * 0.5) / 48)),
    (lambda m: B._assign_roof_cladding_uvs(m, "left", 96, 48, math.radians(30)),
     (10, 4, 5), (4 / 96, (-10 * math.cos(math.radians(30)) + 5 * 0.5) / 48)),
    (lambda m: B._assign_ridge_cap_uvs(m, 96, 48), (10, 4, 5), (4 / 96, 10 / 48)),
])
def test_slope_projections(scene, call, vertex, expected):
    bpy, collection, assembly = scene
    mesh = mesh_of(bpy, [vertex, (0, 0, 0), (1, 0, 0)], [(0, 1, 2)])
    call(mesh)
    assert uv_of(mesh)[0] == pytest.approx(expected)


@pytest.mark.parametrize("call", [
    lambda m: B._assign_return_roof_sheathing_uvs(m, layer(MAIN_S, "LEFT"), 96, 0.0, False, PHI, 0.0),
    lambda m: B._assign_return_roof_cladding_uvs(m, layer(MAIN_C, "LEFT"), -1, 48, PHI, 0.0),
    lambda m: B._assign_roof_cladding_uvs(m, "LEFT", 0.0, 48, PHI),
    lambda m: B._assign_ridge_cap_uvs(m, 96, 0),
    lambda m: B._assign_insulation_uvs(m, 0.0, 5.0),
    lambda m: B._assign_return_framing_wood_uvs(m, NS(base=(), extrusion=(0, 0, 1), name="X"), 0.0, 5.0),
    lambda m: B._assign_wall_cladding_uvs(m, cladding("Y"), (5.0, -2.0), 1.0),
])
def test_sizes_at_or_below_zero_write_nothing(scene, call):
    bpy, collection, assembly = scene
    mesh = mesh_of(bpy, [(0, 0, 0), (1, 0, 0), (0, 1, 0)], [(0, 1, 2)])
    call(mesh)
    assert len(mesh.uv_layers) == 0


def test_uvs_that_would_not_be_finite_are_refused(scene):
    bpy, collection, assembly = scene
    mesh = mesh_of(bpy, [(0, 0, 0), (1, 0, 0), (0, 1, 0)], [(0, 1, 2)])
    with pytest.raises(ValueError, match="^Mesh M has a UV coordinate that is not finite$"):
        B._assign_ridge_cap_uvs(mesh, 1e-300, 1.0)
    assert len(mesh.uv_layers) == 0


def test_roof_cladding_sheet_slope_comes_from_its_first_edge(scene):
    bpy, collection, assembly = scene
    sheet = NS(name="CLADDING_RIGHT", side="RIGHT", profile=((0, 0), (-8, 6), (-8.6, 6.8), (-0.6, 0.8)), y_min=0,
               y_max=10, thickness=1, support_offset=0, material_id="WW")
    flat = NS(**{**vars(sheet), "name": "CLADDING_LEFT", "side": "LEFT", "profile": ((1, 1), (1, 1), (3, 2))})
    plan = NS(cladding_solids=(sheet, flat), ridge_cap=None)
    right, left = B._create_roof_cladding_objects(collection, assembly, plan, 1.0, None, (96.0, 48.0))
    assert uv_at(right.data, 0, (-8.0, 0.0, 6.0)) == pytest.approx((0.0, (8 * 0.8 + 6 * 0.6) / 48))
    assert uv_at(left.data, 0, (3.0, 0.0, 2.0)) == pytest.approx((0.0, 3 / 48))  # phi 0: V = x / v


# ---- insulation ----

def test_insulation_cube(scene):
    bpy, collection, assembly = scene
    solid = NS(name="INSUL_CEILING", insulation_type="BLOWN", base=((0, 0, 0), (2, 0, 0), (2, 0, 2), (0, 0, 2)),
               extrusion=(0, 2, 0), material_id="PFG", bay_role="CONTINUOUS")
    mesh = B._create_insulation_object(collection, assembly, solid, 1.0, None, (4.0, 8.0)).data
    corner = (2.0, 2.0, 2.0)
    expected = {1: (2 / 4, 2 / 8),  # end cap (normal along Y): x, z
                3: (2 / 4, 2 / 8),  # side at x 2: y, z
                4: (2 / 4, 2 / 8)}  # top at z 2: x, y
    for polygon, uv in expected.items():
        assert uv_at(mesh, polygon, corner) == pytest.approx(uv)
    assert uv_at(mesh, 3, (2.0, 2.0, 0.0)) == pytest.approx((2 / 4, 0.0))
    assert uv_at(mesh, 4, (0.0, 2.0, 2.0)) == pytest.approx((0.0, 2 / 8))
    assert uv_at(mesh, 1, (0.0, 2.0, 2.0)) == pytest.approx((0.0, 2 / 8))


# ---- roof-return lumber ----

def reference_framing_uvs(mesh, solid, texture_length, texture_width):
    """The return lumber rule written out on the host's own vectors."""
    from mathutils import Vector

    grain = Vector(B.prism_grain_axis(solid.base, solid.extrusion, solid.name)).normalized()
    extrusion = Vector(solid.extrusion)
    if extrusion.length_squared > 1e-18:
        extrusion.normalize()
    uv = [(0.0, 0.0)] * len(mesh.loops)
    for poly in mesh.polygons:
        normal = Vector(poly.normal).normalized()
        loops = list(poly.loop_indices)
        cos = [mesh.vertices[mesh.loops[i].vertex_index].co for i in loops]
        if abs(normal.dot(grain)) < 0.5:
            across = normal.cross(grain)
            if across.length_squared <= 1e-18:
                continue
            across.normalize()
            pairs = [(co.dot(grain) / texture_length, co.dot(across) / texture_width) for co in cos]
        else:
            axis_u = extrusion - extrusion.dot(normal) * normal
            if axis_u.length_squared <= 1e-18:
                best, best_length = None, 0.0
                for k, co in enumerate(cos):
                    edge = cos[(k + 1) % len(cos)] - co
                    if edge.length_squared > best_length:
                        best, best_length = edge, edge.length_squared
                if best is None or best_length <= 1e-18:
                    continue
                axis_u = best
            axis_u = axis_u.normalized()
            axis_v = normal.cross(axis_u)
            if axis_v.length_squared <= 1e-18:
                continue
            axis_v.normalize()
            pairs = [(co.dot(axis_u) / texture_width, co.dot(axis_v) / texture_width) for co in cos]
        for i, pair in zip(loops, pairs):
            uv[i] = tuple(float(v) for v in Vector(pair))
    return uv


def framing_mesh(bpy, solid, scale=1.0):
    return mesh_of(bpy, *B._soffit_prism_mesh_data(solid, scale))


RAFTER = NS(name="HIP_RAFTER1", base=((0, 0, 0), (60, 40, 30), (60, 40, 33.5), (0, 0, 3.5)), extrusion=(0.9, -1.2, 0))
FASCIA3 = NS(name="FASCIA3", base=((0, 0, 0), (1.5, 0, 0), (1.5, 0, 5.5), (0, 0, 5.5)), extrusion=(0, 96, 0))


def random_pieces(count, seed=11):
    from mathutils import Vector

    rng = random.Random(seed)
    for n in range(count):
        u = Vector([rng.uniform(-1, 1) for _ in range(3)]).normalized()
        v = u.cross(Vector([rng.uniform(-1, 1) for _ in range(3)])).normalized()
        centre = Vector([rng.uniform(-50, 50) for _ in range(3)])
        corners = []
        for k in range(rng.choice([3, 4, 5])):
            a = 2 * math.pi * k / 5 + rng.uniform(0, 1)
            corners.append(tuple(centre + u * (rng.uniform(1, 30) * math.cos(a)) + v * (30 * math.sin(a))))
        yield NS(name=f"P{n}", base=tuple(corners), extrusion=tuple(rng.uniform(-20, 20) for _ in range(3)))


@pytest.mark.parametrize("solid, scale", [(RAFTER, 1.0), (RAFTER, 0.0254), (FASCIA3, 1.0), (FASCIA3, 0.0254)])
def test_return_lumber_uvs_equal_the_rule_on_host_vectors(scene, solid, scale):
    bpy, collection, assembly = scene
    mesh = framing_mesh(bpy, solid, scale)
    expected = reference_framing_uvs(mesh, solid, 120 * scale, 5 * scale)
    B._assign_return_framing_wood_uvs(mesh, solid, 120 * scale, 5 * scale)
    assert uv_of(mesh) == expected


def test_return_lumber_uvs_on_oblique_pieces(scene):
    bpy, collection, assembly = scene
    for solid in random_pieces(60):
        mesh = framing_mesh(bpy, solid, 0.5)
        expected = reference_framing_uvs(mesh, solid, 3.0, 0.4)
        B._assign_return_framing_wood_uvs(mesh, solid, 3.0, 0.4)
        assert uv_of(mesh) == expected, solid.name


def test_fascia_caps_follow_their_longest_edge(scene):
    bpy, collection, assembly = scene
    mesh = framing_mesh(bpy, FASCIA3)
    B._assign_return_framing_wood_uvs(mesh, FASCIA3, 120.0, 5.0)
    # cap 0 runs (0, 1, 2, 3) facing -Y: its longest edge is the first of the two 5.5 ones, going up
    # from (1.5, 0, 0); V runs along normal x that edge, -X
    assert uv_at(mesh, 0, (1.5, 0.0, 5.5)) == pytest.approx((5.5 / 5, -1.5 / 5))
    # the underside runs along the grain (Y): U = y / length, V across it (+X)
    assert uv_at(mesh, 2, (1.5, 96.0, 0.0)) == pytest.approx((96 / 120, 1.5 / 5))


@pytest.mark.parametrize("axis, sign", [((0, 0, 10), 1), ((0, 0, 0.1), 1), ((0, 0, -1), -1)])
def test_grain_length_is_free_and_its_sign_flips_the_along_faces(scene, monkeypatch, axis, sign):
    bpy, collection, assembly = scene
    piece = NS(name="KING", base=((0, 0, 0), (3.5, 0, 0), (3.5, 0, 40), (0, 0, 40)), extrusion=(0, 1.5, 0))
    reference = framing_mesh(bpy, piece)
    monkeypatch.setattr(B, "prism_grain_axis", lambda base, extrusion, name: (0, 0, 1))
    B._assign_return_framing_wood_uvs(reference, piece, 120.0, 5.0)
    mesh = framing_mesh(bpy, piece)
    monkeypatch.setattr(B, "prism_grain_axis", lambda base, extrusion, name: axis)
    B._assign_return_framing_wood_uvs(mesh, piece, 120.0, 5.0)
    for polygon in range(6):
        along = abs(mesh.polygons[polygon].normal.z) < 0.5
        factor = sign if along else 1
        assert [(u * factor, v * factor) for _, (u, v) in corner_uvs(mesh, polygon)] == [
            pytest.approx(uv) for _, uv in corner_uvs(reference, polygon)]


def test_return_lumber_skips_the_host_call_when_nothing_is_written(scene, monkeypatch):
    bpy, collection, assembly = scene
    monkeypatch.setattr(B, "prism_grain_axis", lambda *a: (_ for _ in ()).throw(AssertionError("called")))
    mesh = framing_mesh(bpy, RAFTER)
    for length, width in ((0.0, 5.0), (-1.0, 5.0), (120.0, 0.0)):
        B._assign_return_framing_wood_uvs(mesh, RAFTER, length, width)
    B._assign_return_framing_wood_uvs(mesh_of(bpy, [(0, 0, 0)], []), RAFTER, 120.0, 5.0)
    assert len(mesh.uv_layers) == 0


def test_return_lumber_grain_errors_pass_unchanged(scene, monkeypatch):
    bpy, collection, assembly = scene
    mesh = framing_mesh(bpy, RAFTER)
    monkeypatch.setattr(B, "prism_grain_axis", lambda *a: (1.0, 0.0))
    with pytest.raises(ValueError):
        B._assign_return_framing_wood_uvs(mesh, RAFTER, 120.0, 5.0)
    monkeypatch.setattr(B, "prism_grain_axis", lambda *a: (_ for _ in ()).throw(KeyError("grain")))
    with pytest.raises(KeyError, match="grain"):
        B._assign_return_framing_wood_uvs(mesh, RAFTER, 120.0, 5.0)
    assert len(mesh.uv_layers) == 0
