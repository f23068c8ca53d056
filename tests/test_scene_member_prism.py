"""Member prism meshes, the two wood-grain UV mappings, and member objects."""

import math

import pytest
from scene_helpers import corner_uvs, data_snapshot, signed_volume, uv_of

from tarvok_truss_core import assembly_scene_builder as B

RECTANGLE = ((0, 0), (10, 0), (10, 2), (0, 2))
# The counter-clockwise outline's caps as laid out, its sides turned to face outward.
PRISM_FACES = [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]


@pytest.mark.parametrize("points, first", [
    (RECTANGLE, (0.0, -1.5, 0.0)),
    (((0, 0), (0, 2), (10, 2), (10, 0)), (10.0, -1.5, 0.0)),
])
def test_prism_mesh_data(points, first):
    vertices, faces = B._prism_mesh_data(B.MemberProfile("BC", points), 1.0, 1.5)
    assert vertices[0] == first
    assert sorted(vertices[:4]) == [(0.0, -1.5, 0.0), (0.0, -1.5, 2.0), (10.0, -1.5, 0.0), (10.0, -1.5, 2.0)]
    assert vertices[4:] == [(x, 0.0, z) for x, _, z in vertices[:4]]
    assert faces == PRISM_FACES and signed_volume(vertices, faces) == pytest.approx(30.0)
    assert all(type(c) is float for v in vertices for c in v)


def test_prism_of_three_points_and_a_zero_area_outline():
    vertices, faces = B._prism_mesh_data(B.MemberProfile("W", ((0, 0), (4, 0), (2, 3))), 2.0, 0.5)
    assert len(vertices) == 6 and faces[-1] == (2, 5, 3, 0) and len(faces) == 5
    assert vertices[3] == (0.0, 0.0, 0.0) and vertices[0] == (0.0, -1.0, 0.0)
    flat = ((0, 0), (5, 0), (2, 0))
    assert [v[0] for v in B._prism_mesh_data(B.MemberProfile("F", flat), 1.0, 1.0)[0][:3]] == [0.0, 5.0, 2.0]


@pytest.mark.parametrize("points, error", [(((0, 0), (1, 2, 3), (1, 1)), ValueError), (((0, 0), 7, (1, 1)), TypeError)])
def test_prism_points_unpack_as_python_does(points, error):
    with pytest.raises(error, match="unpack"):
        B._prism_mesh_data(B.MemberProfile("BC", points), 1.0, 1.0)


@pytest.fixture
def member(blank_file):
    bpy = blank_file
    collection = bpy.data.collections.new("C")
    parent = B._new_empty(collection, "TRUSS_3", 1.0)

    def make(points=RECTANGLE, grain=0.0, uv=None, material=None, name="TRUSS_3"):
        profile = B.MemberProfile("TCL", points, grain)
        return B._create_member_object(collection, parent, name, profile, 1.0, 1.5, material, uv)

    return bpy, collection, parent, make


def test_worked_example_uvs(member):
    bpy, collection, parent, make = member
    mesh = make(uv=(120, 5)).data
    cap = dict(corner_uvs(mesh, 0))
    assert cap[(10.0, -1.5, 2.0)] == pytest.approx((10 / 120, 2 / 5))
    assert dict(corner_uvs(mesh, 2))[(0.0, -1.5, 0.0)] == pytest.approx((0.0, 0.3))
    assert dict(corner_uvs(mesh, 3))[(10.0, -1.5, 2.0)] == pytest.approx((2 / 5, 0.3))


def test_grain_at_a_right_angle_swaps_the_roles(member):
    bpy, collection, parent, make = member
    mesh = make(points=((0, 0), (2, 0), (2, 10), (0, 10)), grain=math.pi / 2, uv=(120, 5)).data
    long_side = dict(corner_uvs(mesh, 3))  # x = 2, z from 0 to 10
    assert long_side[(2.0, -1.5, 10.0)] == pytest.approx((10 / 120, 0.3))
    end = dict(corner_uvs(mesh, 2))  # z = 0, x from 0 to 2
    assert end[(2.0, -1.5, 0.0)] == pytest.approx((-2 / 5, 0.3))


def test_equal_spans_run_along_the_grain(member):
    bpy, collection, parent, make = member
    mesh = make(points=((0, 0), (2, 2), (0, 2)), uv=(120, 5)).data
    assert dict(corner_uvs(mesh, 2))[(2.0, -1.5, 2.0)] == pytest.approx((2 / 120, 0.3))


@pytest.mark.parametrize("uv", [None, (0.0, 5.0), (120, -1), (math.nan, 5.0)])
def test_no_uv_layer_without_usable_sizes(member, uv):
    bpy, collection, parent, make = member
    assert len(make(uv=uv).data.uv_layers) == 0


def test_a_second_mapping_reuses_the_layer_and_overwrites_every_corner(member):
    bpy, collection, parent, make = member
    obj = make(uv=(120, 5))
    B._assign_wood_uvs(obj.data, B.MemberProfile("TCL", RECTANGLE), 60, 2.5)
    B._assign_wood_uvs(obj.data, B.MemberProfile("TCL", RECTANGLE), 0.0, None)
    assert [layer.name for layer in obj.data.uv_layers] == ["UVMap"]
    assert dict(corner_uvs(obj.data, 2))[(0.0, -1.5, 0.0)] == pytest.approx((0.0, 0.6))


def test_extruded_wood_uvs(member):
    bpy, collection, parent, make = member
    mesh = make(points=((0, 0), (3, 4), (3, 6), (0, 6))).data
    B._assign_extruded_wood_uvs(mesh, 120.0, 5.0)
    assert dict(corner_uvs(mesh, 0))[(3.0, -1.5, 4.0)] == pytest.approx((3 / 5, 4 / 5))  # end face
    # side on the edge (0, 0) -> (3, 4): direction (0.6, 0.8)
    assert dict(corner_uvs(mesh, 2))[(3.0, 0.0, 4.0)] == pytest.approx((0.0, 5 / 5))
    assert dict(corner_uvs(mesh, 2))[(0.0, -1.5, 0.0)] == pytest.approx((-1.5 / 120, 0.0))
    B._assign_extruded_wood_uvs(mesh, -1, 5)
    assert len(mesh.uv_layers) == 1


def test_extruded_end_face_test_ties_count_as_end_faces(blank_file):
    bpy = blank_file
    mesh = bpy.data.meshes.new("tie")
    # one face with |ny| == |nx|, one a hair below, one whose corners coincide in X/Z
    mesh.from_pydata([(0, 0, 0), (1, -1, 0), (1, -1, 1), (0, 0, 1), (0, 0, 0), (1, -1.001, 0), (1, -1.001, 1),
                      (2, 0, 0), (2, 1, 0), (2, 2, 0)],
                     [], [(0, 1, 2, 3), (4, 5, 6), (7, 8, 9)])
    B._assign_extruded_wood_uvs(mesh, 10.0, 2.0)
    assert corner_uvs(mesh, 0)[2][1] == pytest.approx((1 / 2, 1 / 2))  # end: x/width, z/width
    assert corner_uvs(mesh, 1)[1][1] == pytest.approx((-0.1001, 0.5))  # side: y/length, along (1, 0)
    assert [c for _, uv in corner_uvs(mesh, 2) for c in uv] == pytest.approx([0.0, 0.0, 0.1, 0.0, 0.2, 0.0])


def test_member_object(member):
    bpy, collection, parent, make = member
    material = bpy.data.materials.new("M")
    obj = make(points=((0, 0), (0, 3.5), (10, 3.5), (10, 0)), uv=(120, 5), material=material)
    assert (obj.name, obj.data.name, obj.parent, list(obj.users_collection)) == (
        "TRUSS_3.TCL", "TRUSS_3.TCL.MESH", parent, [collection])
    assert obj.matrix_parent_inverse == obj.matrix_parent_inverse.Identity(4)
    assert dict(obj.items()) == {
        "tarvok_object_type": "TRUSS_MEMBER",
        "tarvok_generated": True,
        "tarvok_member_name": "TCL",
        "tarvok_truss_name": "TRUSS_3",
        "tarvok_grain_angle_radians": 0.0,
        "tarvok_profile_json": "[[0, 0], [0, 3.5], [10, 3.5], [10, 0]]",
        "tarvok_profile_point_count": 4,
    }
    assert list(obj.keys())[:2] == ["tarvok_object_type", "tarvok_generated"]
    assert list(obj.data.materials) == [material] and len(obj.data.vertices) == 8


def test_member_object_failure_leaves_nothing(member, monkeypatch):
    bpy, collection, parent, make = member
    before = data_snapshot(bpy)
    monkeypatch.setattr(B, "_assign_wood_uvs", lambda *a: (_ for _ in ()).throw(RuntimeError("no UVs")))
    with pytest.raises(RuntimeError, match="no UVs"):
        make(uv=(120, 5))
    monkeypatch.setattr(B, "_prism_mesh_data", lambda *a: ([], [], []))
    with pytest.raises(ValueError, match="too many values to unpack"):
        make()
    assert data_snapshot(bpy) == before
