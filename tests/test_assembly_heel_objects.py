"""Heel blocks, heel-panel members and heel-panel plates as Blender objects."""

import json
import math

import pytest
from scene_helpers import corner_uvs, data_snapshot

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core import heel_block_planner as H

BLOCK_KEYS = ["tarvok_object_type", "tarvok_generated", "tarvok_heel_name", "tarvok_side", "tarvok_location",
              "tarvok_panel_index", "tarvok_heel_orientation", "tarvok_y_min", "tarvok_y_max", "tarvok_profile_json",
              "tarvok_holes_json"]
MEMBER_KEYS = ["tarvok_object_type", "tarvok_generated", "tarvok_heel_name", "tarvok_panel_name",
               "tarvok_member_name", "tarvok_side", "tarvok_location", "tarvok_panel_index", "tarvok_x_min",
               "tarvok_x_max", "tarvok_profile_json", "tarvok_grain_angle_radians"]
PLATE_KEYS = ["tarvok_object_type", "tarvok_generated", "tarvok_heel_name", "tarvok_panel_name",
              "tarvok_plate_name", "tarvok_plate_face", "tarvok_side", "tarvok_location", "tarvok_panel_index",
              "tarvok_x_min", "tarvok_x_max", "tarvok_profile_json"]

HOLE = H.HeelBlockHole((0.75, 10.0, 5.0), (1.0, 0.0, 0.0), 1.0, 4)
BLOCK = H.HeelBlockSolid("HEEL_BLOCK_L_1", "LEFT", "REGULAR", 1, "VERTICAL",
                         ((0.0, 0.0), (0.0, 10.0), (1.5, 10.0), (1.5, 0.0)), 0.0, 20.0, (HOLE,))
PLAIN = H.HeelBlockSolid("HEEL_BLOCK_L_F", "LEFT", "FRONT", 0, "VERTICAL",
                         ((0.0, 0.0), (0.0, 10.0), (1.5, 10.0), (1.5, 0.0)), -1.5, 0.0, ())
MEMBER = H.HeelPanelMember("HP_L_1.W1", "HP_L_1", "W1", "LEFT", "REGULAR", 1,
                           ((0.0, 0.0), (20.0, 0.0), (20.0, 3.5), (0.0, 3.5)), 0.0, 1.5, math.pi / 2)
PLATE = H.HeelPanelPlate("HP_L_1.PL1F", "HP_L_1", "PL1", "F", "LEFT", "REGULAR", 1,
                         ((0.0, 0.0), (4.0, 0.0), (4.0, 3.0), (0.0, 3.0)), -0.0575, 0.0)


def plan(blocks=(), members=(), plates=()):
    return H.FinkHeelBlockPlan(True, "VERTICAL", bool(members), bool(blocks), 2.0, tuple(blocks), tuple(members),
                               tuple(plates))


@pytest.fixture
def scene(blank_file):
    bpy = blank_file
    framing = bpy.data.collections.new("Framing")
    plates = bpy.data.collections.new("Plates")
    assembly = bpy.data.objects.new("ASSEMBLY", None)
    lumber = bpy.data.materials.new("Lumber")
    metal = bpy.data.materials.new("Metal")
    return bpy, framing, plates, assembly, lumber, metal


def test_blocks_then_members_then_plates(scene):
    bpy, framing, plates, assembly, lumber, metal = scene
    made = B._create_heel_block_objects(framing, plates, assembly, plan([BLOCK, PLAIN], [MEMBER], [PLATE]), 2.0,
                                       lumber, (120.0, 5.0), metal, (2.0, 1.375))
    assert [o.name for o in made] == ["HEEL_BLOCK_L_1", "HEEL_BLOCK_L_F", "HP_L_1.W1", "HP_L_1.PL1F"]
    assert [o.data.name for o in made] == [o.name + ".MESH" for o in made]
    assert [c.name for o in made for c in o.users_collection] == ["Framing", "Framing", "Framing", "Plates"]
    assert all(o.parent == assembly and o.matrix_parent_inverse.is_identity for o in made)
    assert [list(o.data.materials) for o in made] == [[lumber], [lumber], [lumber], [metal]]
    assert all(o.data.uv_layers.keys() == ["UVMap"] for o in made)
    block, plain, member, plate = made
    assert list(block.keys()) == BLOCK_KEYS and list(member.keys()) == MEMBER_KEYS and list(plate.keys()) == PLATE_KEYS
    assert [block[k] for k in BLOCK_KEYS[:9]] == ["HEEL_BLOCK", True, "HEEL_BLOCK_L_1", "LEFT", "REGULAR", 1,
                                                  "VERTICAL", 0.0, 20.0]
    assert block["tarvok_profile_json"] == "[[0.0, 0.0], [0.0, 10.0], [1.5, 10.0], [1.5, 0.0]]"
    assert json.loads(block["tarvok_holes_json"]) == [
        {"center": [0.75, 10.0, 5.0], "axis": [1.0, 0.0, 0.0], "radius": 1.0, "segments": 4}]
    assert list(json.loads(block["tarvok_holes_json"])[0]) == ["center", "axis", "radius", "segments"]
    assert plain["tarvok_holes_json"] == "[]" and len(plain.data.vertices) == 8
    assert len(block.data.vertices) == 16 and len(block.data.polygons) == 24
    assert max(v.co.y for v in block.data.vertices) == 40.0  # the mesh is scaled, the properties are not
    assert [member[k] for k in MEMBER_KEYS[:10]] == ["HEEL_PANEL_MEMBER", True, "HP_L_1.W1", "HP_L_1", "W1", "LEFT",
                                                     "REGULAR", 1, 0.0, 1.5]
    assert member["tarvok_grain_angle_radians"] == math.pi / 2
    assert [plate[k] for k in PLATE_KEYS[:6]] == ["HEEL_PANEL_PLATE", True, "HP_L_1.PL1F", "HP_L_1", "PL1", "F"]
    cap = dict(corner_uvs(plate.data, 1))  # grain 0.0: (y / length, z / width)
    assert cap[(0.0, 8.0, 6.0)] == pytest.approx((8 / 2.0, 6 / 1.375))


def test_without_materials_or_sizes(scene):
    bpy, framing, plates, assembly, lumber, metal = scene
    made = B._create_heel_block_objects(framing, plates, assembly, plan([BLOCK], [MEMBER], [PLATE]), 1.0, None,
                                       None, None, None)
    assert all(len(o.data.materials) == 0 and len(o.data.uv_layers) == 0 for o in made)
    zero = B._create_heel_block_object(framing, assembly, PLAIN, 1.0, lumber, (0.0, 5.0))
    assert len(zero.data.uv_layers) == 0 and list(zero.data.materials) == [lumber]


def test_empty_plan_makes_nothing(scene):
    bpy, framing, plates, assembly, lumber, metal = scene
    assert B._create_heel_block_objects(framing, plates, assembly, plan(), 1.0, None, None, None, None) == []
    assert len(bpy.data.meshes) == 0


@pytest.mark.parametrize("bad, error", [
    (H.HeelPanelPlate("HP_L_1.PL2F", "HP_L_1", "PL2", "F", "LEFT", "REGULAR", object(), PLATE.profile, 0.0, 1.0),
     TypeError),
    (H.HeelPanelPlate("HP_L_1.PL2F", "HP_L_1", "PL2", "F", "LEFT", "REGULAR", 1, ((0, 0), (1, 0)), math.inf, 1.0),
     ValueError),
])
def test_failure_part_way_leaves_nothing(scene, bad, error):
    bpy, framing, plates, assembly, lumber, metal = scene
    before = data_snapshot(bpy)
    with pytest.raises(error):
        B._create_heel_block_objects(framing, plates, assembly, plan([BLOCK], [MEMBER], [PLATE, bad]), 1.0, lumber,
                                     (120.0, 5.0), metal, (2.0, 1.375))
    assert data_snapshot(bpy) == before


def test_replaced_functions_are_called(scene, monkeypatch):
    bpy, framing, plates, assembly, lumber, metal = scene
    calls = []
    monkeypatch.setattr(B, "_x_prism_mesh_data", lambda *a: calls.append(a) or ([(0, 0, 0), (1, 0, 0), (0, 1, 0)],
                                                                                [(0, 1, 2)]))
    monkeypatch.setattr(B, "_create_heel_block_object", lambda *a: calls.append(a[2].name) or bpy.data.objects.new(
        "X", None))
    made = B._create_heel_block_objects(framing, plates, assembly, plan([BLOCK], [MEMBER]), 1.0, None, None, None,
                                       None)
    assert calls[0] == "HEEL_BLOCK_L_1" and calls[1] == (MEMBER.profile, 0.0, 1.5, 1.0)
    assert len(made[1].data.vertices) == 3 and made[0].name == "X"
