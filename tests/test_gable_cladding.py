"""Gable-wall cladding plan: what it reads while off, the sheathing stack it
stands off, check order, solid layout, records and finiteness."""

import dataclasses
import math

import pytest
from fink_examples import WORKED
from wall_examples import array, gable

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import gable_cladding_planner as gc

Error = gc.FinkGableCladdingError
plan_of = gc.calculate_fink_gable_cladding_plan

ON = {"advanced_options": "YES", "gable_wall_cladding_option": "YES", "gable_wall_cladding_thickness": 0.5}


def test_switched_off_plan_reads_no_geometry():
    plan = plan_of(None, array(gable_mode="FRONT"), {"gable_wall_cladding_option": "junk",
                                                     "gable_wall_cladding_material": "brick_blue",
                                                     "gable_wall_sheathing_option": "YES",
                                                     "gable_wall_sheathing_thickness": 0.5})
    assert plan == gc.FinkGableCladdingPlan(False, False, False, "FRONT", "BRICK_BLUE", 0.25, 0.0, 0.0, 0.0, 0.0,
                                            0.0, 0.5, ())


@pytest.mark.parametrize("first, second, expected", [
    ("NO", "YES", 1.25), ("YES", "NO", 0.5), ("YES", "YES", 1.25), ("NO", "NO", 0.0)])
def test_wall_layer_offset(first, second, expected):
    params = {"gable_wall_sheathing_option": first, "gable_wall_sheathing_2_option": second,
              "gable_wall_sheathing_thickness": 0.5, "gable_wall_sheathing_2_thickness": 0.75}
    assert gc._wall_layer_offset(params) == expected


def test_solids_stand_off_the_sheathing_stack_by_the_gap():
    params = dict(ON, gable_wall_sheathing_2_option="YES", gable_wall_sheathing_thickness=0.5,
                  gable_wall_sheathing_2_thickness=0.75, gable_wall_cladding_gap=0.25, raised_heel="yes",
                  gable_wall_cladding_material="hardi_cm_kb", gable_wall_cladding_material_offset=1.5,
                  gable_wall_cladding_material_horizontal_offset="-2")
    plan = plan_of(gable(), array(), params)
    assert plan.wall_layer_offset == 1.25 and plan.material_id == "HARDI_CM_KB"
    assert [(s.name, s.location, s.axis, s.depth_min, s.depth_max, s.exterior_face) for s in plan.solids] == [
        ("GABLE_CLADDING_FRONT", "FRONT", "Y", -3.5, -3.0, "MIN"),
        ("GABLE_CLADDING_BACK", "BACK", "Y", 240.0, 240.5, "MAX"),
        ("HEEL_CLADDING_R", "HEEL_RIGHT_KELVO", "X", -2.0, -1.5, "MIN"),
        ("HEEL_CLADDING_L", "HEEL_LEFT_KELVO", "X", 97.5, 98.0, "MAX"),
    ]
    for s in plan.solids:
        assert (s.thickness, s.material_id, s.material_vertical_offset, s.material_horizontal_offset) == (
            0.5, "HARDI_CM_KB", 1.5, -2.0)
        assert s.profile == (gc._heel_profile(gable(), array()) if s.axis == "X" else gc._gable_profile(gable(), 0, 0))


@pytest.mark.parametrize("mode, heel, names", [
    ("FRONT", "YES", ["GABLE_CLADDING_FRONT", "HEEL_CLADDING_R", "HEEL_CLADDING_L"]),
    ("OFF", "true", ["GABLE_CLADDING_FRONT", "GABLE_CLADDING_BACK"]),
])
def test_solids_follow_the_gable_mode_and_heel(mode, heel, names):
    plan = plan_of(gable(), array(gable_mode=mode), dict(ON, raised_heel=heel))
    assert [s.name for s in plan.solids] == names


@pytest.mark.parametrize("changes, message, cause", [
    ({"advanced_options": "?", "gable_wall_cladding_gap": "abc"}, "advanced_options must be YES or NO", None),
    ({"gable_wall_cladding_option": "?", "gable_wall_cladding_gap": "abc"},
     "gable_wall_cladding_option must be YES or NO", None),
    ({"advanced_options": "NO", "gable_wall_cladding_gap": "abc"},
     "Missing or invalid Common Truss wall-cladding parameter: gable_wall_cladding_gap", ValueError),
    ({"gable_wall_cladding_thickness": "inf", "gable_wall_cladding_gap": "abc"},
     "Common Truss wall-cladding parameter is not finite: gable_wall_cladding_thickness", None),
    ({"gable_wall_cladding_material_horizontal_offset": None, "gable_wall_sheathing_option": "?"},
     "Missing or invalid Common Truss wall-cladding parameter: gable_wall_cladding_material_horizontal_offset",
     TypeError),
    ({"gable_wall_sheathing_2_option": "?", "gable_wall_sheathing_thickness": "abc"},
     "gable_wall_sheathing_2_option must be YES or NO", None),
    ({"gable_wall_sheathing_2_thickness": "abc", "gable_wall_cladding_thickness": 0},
     "Missing or invalid Common Truss wall-cladding parameter: gable_wall_sheathing_2_thickness", ValueError),
    ({"advanced_options": "NO", "gable_wall_sheathing_thickness": -0.5}, "Wall sheathing thickness cannot be negative",
     None),
    ({"gable_wall_cladding_thickness": 0.0, "gable_wall_cladding_gap": -0.01},
     "Wall cladding thickness must be greater than zero", None),
    ({"gable_wall_cladding_gap": -0.01, "gable_wall_cladding_material": "vinyl"},
     "Wall cladding gap cannot be negative", None),
    ({"gable_wall_cladding_material": "vinyl", "gable_wall_cladding_offset_top": -45},
     "Unsupported wall cladding material: VINYL", None),
    ({"gable_wall_cladding_offset_top": -45, "raised_heel": "YES"},
     "The wall-cladding vertical offsets remove the complete gable profile", None),
    ({"raised_heel": "YES"}, "Raised-heel wall cladding produced a degenerate profile", None),
])
def test_check_order(changes, message, cause):
    with pytest.raises(Error) as info:
        plan_of(gable(), array(array_length=0.0), dict(ON, **changes))
    assert str(info.value) == message
    assert (info.value.__cause__ is None) if cause is None else isinstance(info.value.__cause__, cause)


def test_pitch_is_checked_only_when_on():
    assert plan_of(gable(phi=0.0), array(), {"gable_wall_cladding_option": "YES"}).solids == ()
    with pytest.raises(Error, match="^The selected pitch cannot produce gable-wall cladding$"):
        plan_of(gable(phi=0.0), array(), ON)


@pytest.mark.parametrize("geometry, changes", [
    (gable(peak_x=math.nan), ON),
    # The sheathing stack overflows: refused even with the cladding off.
    (None, {"gable_wall_sheathing_option": "YES", "gable_wall_sheathing_2_option": "YES",
            "gable_wall_sheathing_thickness": 1e308, "gable_wall_sheathing_2_thickness": 1e308}),
])
def test_non_finite_plan_is_refused(geometry, changes):
    with pytest.raises(Error, match="^Gable wall cladding produced a non-finite value$"):
        plan_of(geometry, array(), changes)


def test_real_records():
    geometry = fts.calculate_fink(WORKED, "IMPERIAL")
    plan_array = fts.calculate_truss_array_plan({"building_length": 240, "truss_spacing": 24, "ply_thickness": 1.5,
                                                 "gable_end_trusses": "FRONT"})
    plan = plan_of(geometry, plan_array, dict(ON, gable_wall_cladding_gap=0.1, gable_wall_sheathing_option="YES",
                                              gable_wall_sheathing_thickness=0.3))
    front = -geometry.ply - 0.3 - 0.1
    assert [(s.name, s.depth_min, s.depth_max) for s in plan.solids] == [("GABLE_CLADDING_FRONT", front - 0.5, front)]
    assert plan.solids[0].profile == gc._gable_profile(geometry, 0.0, 0.0)
    assert plan.gable_mode is plan_array.gable_mode


def test_records():
    for cls, fields in (
        (gc.GableCladdingSolid, ["name", "location", "axis", "profile", "depth_min", "depth_max", "exterior_face",
                                 "thickness", "material_id", "material_vertical_offset",
                                 "material_horizontal_offset"]),
        (gc.FinkGableCladdingPlan, ["advanced_enabled", "enabled", "raised_heel", "gable_mode", "material_id",
                                    "thickness", "gap", "top_offset", "bottom_offset", "material_vertical_offset",
                                    "material_horizontal_offset", "wall_layer_offset", "solids"]),
    ):
        assert cls.__module__ == "tarvok_truss_core.gable_cladding_planner"
        assert [f.name for f in dataclasses.fields(cls)] == fields
        assert all(f.default is dataclasses.MISSING for f in dataclasses.fields(cls))
    plan = plan_of(gable(), array(), ON)
    assert plan == plan_of(gable(), array(), ON)
    with pytest.raises(dataclasses.FrozenInstanceError):
        plan.enabled = False
