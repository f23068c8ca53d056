"""The scene glue's bulk mesh fill gives the very mesh that from_pydata,
validate and update give, and refuses what would put a non-finite vertex
into Blender without leaving anything behind."""

import math
from types import SimpleNamespace

import pytest
from scene_helpers import data_snapshot, mesh_snapshot, uv_of


@pytest.fixture
def scene(blank_file):
    from tarvok_truss_core import assembly_scene_builder as B

    bpy = blank_file
    collection = bpy.data.collections.new("C")
    bpy.context.scene.collection.children.link(collection)
    parent = B._new_empty(collection, "TRUSS_1", 1.0)
    return B, bpy, collection, parent


OUTLINES = {
    "rectangle": ((0, 0), (10, 0), (10, 2), (0, 2)),
    "clockwise": ((0, 0), (0, 2), (10, 2), (10, 0)),
    "triangle": ((0.0, 0.0), (4.0, 0.0), (2.0, 3.0)),
    "concave": ((0, 0), (6, 0), (6, 4), (3, 1.5), (0, 4)),
    "repeated point": ((0, 0), (5, 0), (5, 0), (5, 3), (0, 3)),
    "collinear": ((0, 0), (1, 0), (2, 0)),
}


@pytest.mark.parametrize("points", OUTLINES.values(), ids=OUTLINES.keys())
def test_bulk_fill_equals_from_pydata(scene, points):
    B, bpy, collection, parent = scene
    profile = B.MemberProfile("BC", points, 0.3)
    obj = B._create_member_object(collection, parent, "T", profile, 0.5, 1.5, None, None)

    vertices, faces = B._prism_mesh_data(profile, 0.5, 1.5)
    reference = bpy.data.meshes.new("reference")
    reference.from_pydata(vertices, [], faces)
    reference.validate(clean_customdata=False)
    reference.update(calc_edges=True)

    assert mesh_snapshot(obj.data) == mesh_snapshot(reference)


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf, 1e300])
def test_a_vertex_that_is_not_finite_is_refused_and_nothing_is_left(scene, bad):
    B, bpy, collection, parent = scene
    before = data_snapshot(bpy)
    profile = B.MemberProfile("BC", ((0, 0), (bad, 0), (10, 2)))
    with pytest.raises(ValueError, match="T.BC.MESH has a vertex coordinate that is not finite"):
        B._create_member_object(collection, parent, "T", profile, 1.0, 1.5, None, None)
    assert data_snapshot(bpy) == before


@pytest.mark.parametrize("points", [(), ((0, 0),), ((0, 0), (1, 1))], ids=["empty", "one point", "two points"])
def test_degenerate_outlines_fill_without_crashing(scene, points):
    B, bpy, collection, parent = scene
    obj = B._create_member_object(collection, parent, "T", B.MemberProfile("BC", points), 1.0, 1.5, None, (120, 5))
    assert len(obj.data.vertices) == 2 * len(points)
    assert all(p.loop_total >= 3 for p in obj.data.polygons)


def test_uvs_made_with_the_object_equal_the_modules_uv_function(scene):
    from tarvok_truss_core import connector_scene_objects as C

    B, bpy, collection, parent = scene
    profile = B.MemberProfile("W1", ((0, 0), (7, 3), (6.5, 4.5), (-0.5, 1.5)), 0.4)
    member = B._create_member_object(collection, parent, "T", profile, 0.0254, 1.5, None, (3.048, 0.127))
    spec = SimpleNamespace(name="PL1", center_x=1.0, center_z=2.0, width=4.0, height=6.0, rotation=0.3)
    metal = C._create_plate_object(collection, parent, "T", spec, "F", "FRONT", -1.5, 0.0254, 0.04, None, (0.05, 0.03))
    gusset_spec = SimpleNamespace(name="PL2", points=((0, 0), (5, 1), (4, 6), (-1, 3)))
    gusset = C._create_wood_plate_object(collection, parent, "T", gusset_spec, "B", "BACK", 0.25, 0.0254, 0.5, None,
                                         (2.4, 1.2))
    made = [uv_of(o.data) for o in (member, metal, gusset)]
    B._assign_wood_uvs(member.data, profile, 3.048, 0.127)
    C._assign_plate_uvs(metal.data, 0.05, 0.03)
    C._assign_wood_plate_uvs(gusset.data, 2.4, 1.2)
    assert [uv_of(o.data) for o in (member, metal, gusset)] == made
