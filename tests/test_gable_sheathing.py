"""Gable-wall sheathing plan: switches, check order, panel layout of both
layers, records and the plan's finiteness."""

import dataclasses
import math

import pytest
from fink_examples import WORKED
from wall_examples import array, gable

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import gable_sheathing_planner as gs

Error = gs.FinkGableSheathingError
plan_of = gs.calculate_fink_gable_sheathing_plan

BOTH = {
    "advanced_options": "YES", "gable_wall_sheathing_option": "YES", "gable_wall_sheathing_2_option": "YES",
    "gable_wall_sheathing_thickness": 0.5, "gable_wall_sheathing_2_thickness": 0.25,
}


def layout(plan):
    return [(p.name, p.location, p.layer, p.axis, p.depth_min, p.depth_max, p.exterior_face) for p in plan.panels]


def test_switched_off_plan_still_carries_what_it_read():
    plan = plan_of(None, array(), {"gable_wall_sheathing_option": "MAYBE", "gable_wall_sheathing_material": "ply",
                                   "gable_wall_sheathing_2_material": "nope", "gable_wall_sheathing_offset_top": "2",
                                   "raised_heel": "yes"})
    assert plan == gs.FinkGableSheathingPlan(False, False, False, True, "ON", "PLY", "NOPE", 0.0, 0.0, 2.0, 0.0, ())


def test_both_layers_on_gable_ends_and_heel():
    plan = plan_of(gable(), array(), dict(BOTH, raised_heel="YES"))
    assert (plan.primary_enabled, plan.secondary_enabled, plan.raised_heel) == (True, True, True)
    assert layout(plan) == [
        ("GABLE_SHEATHING_FRONT", "FRONT", 1, "Y", -2.0, -1.5, "MIN"),
        ("GABLE_SHEATHING_BACK", "BACK", 1, "Y", 238.5, 239.0, "MAX"),
        ("HEEL_SHEATHING_R", "HEEL_RIGHT", 1, "X", 96.0, 96.5, "MAX"),
        ("HEEL_SHEATHING_L", "HEEL_LEFT", 1, "X", -0.5, 0.0, "MIN"),
        ("GABLE_SHEATHING2_FRONT", "FRONT", 2, "Y", -2.25, -2.0, "MIN"),
        ("GABLE_SHEATHING2_BACK", "BACK", 2, "Y", 239.0, 239.25, "MAX"),
        ("HEEL_SHEATHING2_R", "HEEL_RIGHT", 2, "X", 96.5, 96.75, "MAX"),
        ("HEEL_SHEATHING2_L", "HEEL_LEFT", 2, "X", -0.75, -0.5, "MIN"),
    ]
    gable_outline = gs._gable_profile(gable(), 0.0, 0.0)
    heel_outline = gs._heel_profile(gable(), array())
    for p in plan.panels:
        assert p.profile == (heel_outline if p.axis == "X" else gable_outline)
        assert (p.thickness, p.material_id) == ((0.5, "OSB") if p.layer == 1 else (0.25, "OSB"))


@pytest.mark.parametrize("mode, heel, names", [
    ("FRONT", "NO", ["GABLE_SHEATHING_FRONT", "GABLE_SHEATHING2_FRONT"]),
    ("OFF", "Y", ["GABLE_SHEATHING_FRONT", "GABLE_SHEATHING_BACK", "GABLE_SHEATHING2_FRONT", "GABLE_SHEATHING2_BACK"]),
])
def test_back_panels_follow_the_gable_mode(mode, heel, names):
    plan = plan_of(gable(), array(gable_mode=mode), dict(BOTH, raised_heel=heel))
    assert [p.name for p in plan.panels] == names
    assert plan.gable_mode == mode and plan.raised_heel is False


@pytest.mark.parametrize("first_thickness, front", [(0.5, (-2.25, -2.0)), (None, (-1.75, -1.5)), (-0.5, (-1.25, -1.0))])
def test_second_layer_stands_off_by_the_first_layers_thickness(first_thickness, front):
    params = dict(BOTH, gable_wall_sheathing_option="NO", gable_wall_sheathing_thickness=first_thickness)
    if first_thickness is None:
        del params["gable_wall_sheathing_thickness"]
    plan = plan_of(gable(), array(), params)
    assert [(p.name, p.depth_min, p.depth_max) for p in plan.panels][0] == ("GABLE_SHEATHING2_FRONT", *front)


def test_materials_are_upper_cased():
    plan = plan_of(gable(), array(), dict(BOTH, gable_wall_sheathing_material="osb_tyvek",
                                          gable_wall_sheathing_2_material="ply"))
    assert [p.material_id for p in plan.panels] == ["OSB_TYVEK", "OSB_TYVEK", "PLY", "PLY"]


@pytest.mark.parametrize("changes, message, cause", [
    ({"advanced_options": "maybe", "gable_wall_sheathing_thickness": "abc"},
     "advanced_options must be YES or NO", None),
    ({"gable_wall_sheathing_option": "maybe", "gable_wall_sheathing_2_option": "maybe"},
     "gable_wall_sheathing_option must be YES or NO", None),
    ({"gable_wall_sheathing_2_option": "1", "gable_wall_sheathing_thickness": "abc"},
     "gable_wall_sheathing_2_option must be YES or NO", None),
    ({"advanced_options": "NO", "gable_wall_sheathing_thickness": "abc"},
     "Missing or invalid Common Truss gable-sheathing parameter: gable_wall_sheathing_thickness", ValueError),
    ({"gable_wall_sheathing_2_thickness": None, "gable_wall_sheathing_offset_top": "inf"},
     "Missing or invalid Common Truss gable-sheathing parameter: gable_wall_sheathing_2_thickness", TypeError),
    ({"gable_wall_sheathing_offset_top": "nan", "gable_wall_sheathing_thickness": 0.0},
     "Common Truss gable-sheathing parameter is not finite: gable_wall_sheathing_offset_top", None),
    ({"gable_wall_sheathing_offset_bottom": "x", "gable_wall_sheathing_material": "cedar"},
     "Missing or invalid Common Truss gable-sheathing parameter: gable_wall_sheathing_offset_bottom", ValueError),
    ({"gable_wall_sheathing_thickness": 0.0, "gable_wall_sheathing_material": "cedar"},
     "Wall sheathing thickness must be greater than zero", None),
    ({"gable_wall_sheathing_material": "Cedar", "gable_wall_sheathing_2_thickness": -1},
     "Unsupported wall sheathing material: CEDAR", None),
    ({"gable_wall_sheathing_2_thickness": -1, "gable_wall_sheathing_2_material": "cedar"},
     "Second wall sheathing thickness must be greater than zero", None),
    ({"gable_wall_sheathing_2_material": "cedar", "gable_wall_sheathing_offset_top": -45},
     "Unsupported second wall sheathing material: CEDAR", None),
    ({"gable_wall_sheathing_offset_top": -45, "raised_heel": "YES"},
     "The gable-wall sheathing offsets remove the complete profile", None),
])
def test_check_order(changes, message, cause):
    with pytest.raises(Error) as info:
        plan_of(gable(), array(array_length=0.0), dict(BOTH, **changes))
    assert str(info.value) == message
    assert (info.value.__cause__ is None) if cause is None else isinstance(info.value.__cause__, cause)


def test_profile_checks_only_with_a_layer_on():
    flat = gable(phi=0.0)
    assert plan_of(flat, array(array_length=0.0), {"raised_heel": "YES"}).panels == ()
    with pytest.raises(Error, match="^The selected pitch cannot produce gable-wall sheathing$"):
        plan_of(flat, array(), BOTH)
    with pytest.raises(Error, match="^Raised-heel wall sheathing produced a degenerate profile$"):
        plan_of(gable(), array(array_length=0.0), dict(BOTH, raised_heel="YES"))


@pytest.mark.parametrize("geometry, changes", [
    (gable(span=math.inf), {}),
    (gable(), {"gable_wall_sheathing_thickness": 1e308, "gable_wall_sheathing_2_thickness": 1e308}),
])
def test_non_finite_plan_is_refused(geometry, changes):
    with pytest.raises(Error, match="^Gable-wall sheathing produced a non-finite value$"):
        plan_of(geometry, array(), dict(BOTH, raised_heel="YES", **changes))


def test_real_records_follow_the_formulas_exactly():
    geometry = fts.calculate_fink(WORKED, "IMPERIAL")
    plan_array = fts.calculate_truss_array_plan({"building_length": 240, "truss_spacing": 24, "ply_thickness": 1.5})
    plan = plan_of(geometry, plan_array, dict(BOTH, gable_wall_sheathing_offset_top=0.75,
                                              gable_wall_sheathing_offset_bottom=0.3))
    g = geometry
    normal = g.top_chord_depth / math.cos(g.phi)
    bottom, shoulder = -g.buttcut - 0.3, normal + 0.75
    expected = ((0.0, bottom), (g.span, bottom), (g.span, shoulder), (g.peak_x, (g.peak_y + normal) + 0.75),
                (0.0, shoulder))
    assert all(p.profile == expected for p in plan.panels)
    assert plan.panels[1].depth_min == plan_array.array_length - g.ply + 0.0
    assert plan.gable_mode is plan_array.gable_mode


def test_layer_panels_passes_its_arguments_through():
    outline, heel = ((0, 0), (1, 0), (0, 1)), ((0, 0), (2, 0), (0, 2))
    panels = gs._layer_panels(geometry=gable(), array_plan=array(gable_mode="FRONT"), gable_profile=outline,
                              heel_profile=heel, layer=2, thickness=1, material_id="any", outward_offset=0.5)
    assert isinstance(panels, list)
    assert [(p.name, p.depth_min, p.depth_max) for p in panels] == [
        ("GABLE_SHEATHING2_FRONT", -3.0, -2.0), ("HEEL_SHEATHING2_R", 96.5, 97.5), ("HEEL_SHEATHING2_L", -1.5, -0.5)]
    assert panels[0].profile is outline and panels[1].profile is heel
    assert (panels[0].layer, panels[0].thickness, panels[0].material_id) == (2, 1, "any")
    with pytest.raises(TypeError):
        gs._layer_panels(gable(), array(), outline, None, 1, 1.0, "OSB", 0.0)
    with pytest.raises(TypeError):
        gs._layer_panels(geometry=gable(), array_plan=array(), gable_profile=outline, heel_profile=None, layer=1,
                         thickness=1.0, material_id="OSB")


def test_records():
    for cls, fields in (
        (gs.GableSheathingPanel, ["name", "location", "layer", "axis", "profile", "depth_min", "depth_max",
                                  "exterior_face", "thickness", "material_id"]),
        (gs.FinkGableSheathingPlan, ["advanced_enabled", "primary_enabled", "secondary_enabled", "raised_heel",
                                     "gable_mode", "primary_material_id", "secondary_material_id",
                                     "primary_thickness", "secondary_thickness", "top_offset", "bottom_offset",
                                     "panels"]),
    ):
        assert cls.__module__ == "tarvok_truss_core.gable_sheathing_planner"
        assert [f.name for f in dataclasses.fields(cls)] == fields
        assert all(f.default is dataclasses.MISSING for f in dataclasses.fields(cls))
    plan = plan_of(gable(), array(), BOTH)
    assert plan == plan_of(gable(), array(), BOTH) and plan is not plan_of(gable(), array(), BOTH)
    assert isinstance(plan.panels, tuple)
    with pytest.raises(dataclasses.FrozenInstanceError):
        plan.panels[0].thickness = 1.0
