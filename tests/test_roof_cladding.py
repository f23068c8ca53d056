"""Roof cladding sheets on the two roof planes and the ridge cap."""

import dataclasses
import itertools
import math
import types

import pytest
from fink_examples import WORKED
from roof_examples import CLADDING, ENVELOPE_ALL, LEFT, PHI, RIGHT, Reads, array_plan, envelope, geometry, params, plane

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import roof_cladding_planner as rcp
from tarvok_truss_core import roof_envelope_planner as rep

Error = rcp.FinkRoofCladdingError
calc = rcp.calculate_fink_roof_cladding_plan
# Support offset 1.0: the envelope's sheathing alone.
SHEATHED = envelope(sheathing_enabled=True)
ONE = {"roof_sheathing_thickness": 1.0}
RIDGE = {"ridge_cap_option": "YES", "ridge_cap_width": 6.0, "ridge_cap_thickness": 0.5}


def add(p, v, k):
    return (p[0] + v[0] * k, p[1] + v[1] * k)


def sheet_points(roof_plane, phi, thickness, extension, support):
    """The sheet section by the formulas, in the order they are written."""
    tangent = (math.cos(phi) if roof_plane.side == "LEFT" else -math.cos(phi), math.sin(phi))
    n, ridge = roof_plane.normal, roof_plane.ridge
    eave = add(roof_plane.eave, tangent, -extension)
    pts = (add(eave, n, support), add(ridge, n, support), add(add(ridge, n, thickness), n, support),
           add(add(eave, n, thickness), n, support))
    return pts if roof_plane.side == "LEFT" else pts[::-1]


def test_worked_example_sheets():
    plan = calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE), "IMPERIAL")
    left, right = plan.cladding_solids
    assert [pytest.approx(p) for p in left.profile] == [(-2.2, -0.4), (119.4, 90.8), (119.1, 91.2), (-2.5, 0.0)]
    assert [pytest.approx(p) for p in right.profile] == [(242.5, 0.0), (120.9, 91.2), (120.6, 90.8), (242.2, -0.4)]
    assert (left.name, left.side, right.name, right.side) == ("CLADDING_LEFT", "LEFT", "CLADDING_RIGHT", "RIGHT")
    assert (left.y_min, left.y_max, left.thickness, left.support_offset, left.material_id) == (
        -1.5, 358.5, 0.5, 1.0, "WW")
    assert (plan.enabled, plan.deferred_for_roof_return, plan.ridge_cap_requested, plan.ridge_cap_enabled) == (
        True, False, False, False)
    assert (plan.thickness, plan.extension, plan.support_offset, plan.finish_fascia_offset) == (0.5, 2.0, 1.0, 0.0)
    assert (plan.y_min, plan.y_max, plan.ridge_cap) == (-1.5, 358.5, None)


def test_sheets_follow_the_formulas_to_the_bit():
    p = params(ENVELOPE_ALL, CLADDING, roof_cladding_extension=1.7, roof_batten_option="YES", roof_batten_height=0.7,
               counter_batten_option="YES", counter_batten_height=0.3)
    g = geometry(phi=0.57)
    env = rep.calculate_fink_roof_envelope(g, p)
    plan = calc(g, array_plan(), env, p, "METRIC")
    assert plan.support_offset == 0.5 + 0.7 + 0.3
    for roof_plane, sheet in zip(env.roof_planes, plan.cladding_solids):
        assert sheet.profile == sheet_points(roof_plane, 0.57, 0.5, 1.7, plan.support_offset)


def test_ridge_cap_worked_example():
    profile = rcp._ridge_cap_profile(geometry(), 90.0, 1.0, 0.5, 6.0, 0.5)
    expected = [(124.8, 88.275), (125.1, 88.675), (120.0, 92.5), (114.9, 88.675), (115.2, 88.275), (120.0, 91.875)]
    assert [pytest.approx(p) for p in profile] == expected
    assert profile[5] == (120.0, 90.0 + 1.5 / math.cos(PHI))  # the lower apex, where the sheets' tops meet
    with pytest.raises(Error, match="^The selected pitch cannot produce a ridge cap$"):
        rcp._ridge_cap_profile(geometry(phi=math.pi / 2), 90.0, 1.0, 0.5, 6.0, 0.5)
    with pytest.raises(Error, match="^Roof cladding produced a degenerate profile$"):
        rcp._ridge_cap_profile(geometry(), 90.0, 1.0, 0.5, 0.0, 0.0)


@pytest.mark.parametrize(
    "changes, y_range",
    [
        ({}, (-1.5, 358.5)),
        ({"gable_overhang_front": 12.0}, (-1.5, 358.5)),
        ({"rake_board_option": "YES", "gable_overhang_front": 12.0, "gable_overhang_back": 6.0,
          "rake_board_width": 1.5, "sub_fascia_option": "YES", "finish_fascia_option": "YES",
          "finish_fascia_thickness": 0.75}, (-15.75, 366.75)),
    ],
)
def test_ridge_cap_runs_with_the_sheets(changes, y_range):
    plan = calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE, RIDGE, changes), "IMPERIAL")
    cap = plan.ridge_cap
    assert (plan.y_min, plan.y_max) == y_range
    assert (cap.y_min, cap.y_max) == y_range
    assert (cap.name, cap.width, cap.thickness, cap.support_offset, cap.material_id) == ("RIDGE_CAP", 6.0, 0.5, 1.0, "WW")
    assert cap.profile == rcp._ridge_cap_profile(geometry(), 90.0, 1.0, 0.5, 6.0, 0.5)


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"ridge_cap_width": None, "ridge_cap_thickness": 0}, "Missing or invalid roof-cladding parameter: ridge_cap_width"),
        ({"ridge_cap_width": 0, "ridge_cap_thickness": 0}, "Ridge cap width must be greater than zero"),
        ({"ridge_cap_thickness": "thin"}, "Missing or invalid roof-cladding parameter: ridge_cap_thickness"),
        ({"gable_overhang_front": -2}, "Front gable overhang cannot be negative"),
        ({"gable_overhang_front": "x"}, "Missing or invalid roof-cladding parameter: gable_overhang_front"),
    ],
)
def test_ridge_cap_errors(changes, message):
    with pytest.raises(Error, match="^" + message + "$"):
        calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE, RIDGE, changes), "IMPERIAL")
    # Without the ridge cap none of these keys is read.
    calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE, RIDGE, changes, ridge_cap_option="NO"), "IMPERIAL")


def test_cladding_off():
    p = Reads(advanced_options="no", roof_cladding_option="whatever", ridge_cap_option="yes", roof_cladding_material="tin")
    plan = calc(None, None, None, p, "ANY")
    assert p.log == ["advanced_options", "ridge_cap_option", "roof_cladding_material"]
    assert (plan.enabled, plan.ridge_cap_requested, plan.ridge_cap_enabled, plan.ridge_cap) == (False, True, False, None)
    assert (plan.material_id, plan.cladding_solids) == ("TIN", ())
    assert (plan.thickness, plan.extension, plan.support_offset, plan.finish_fascia_offset, plan.y_min, plan.y_max) == (
        0.0,) * 6
    assert calc(None, None, None, {}, None).material_id == "WW"
    with pytest.raises(Error, match="^ridge_cap_option must be YES or NO$"):
        calc(None, None, None, {"ridge_cap_option": "maybe"}, "IMPERIAL")


def test_read_order():
    p = Reads(params(CLADDING, ONE, RIDGE, roof_batten_option="NO", sub_fascia_option="NO", roof_return_option="NO"))
    calc(geometry(), array_plan(), SHEATHED, p, "IMPERIAL")
    assert p.log == ["advanced_options", "roof_cladding_option", "ridge_cap_option", "roof_cladding_material",
                     "roof_cladding_thickness", "roof_cladding_extension", "roof_sheathing_thickness",
                     "roof_batten_option", "sub_fascia_option", "rake_board_option", "roof_return_option",
                     "ridge_cap_width", "ridge_cap_thickness", "gable_overhang_front", "rake_board_option"]


SHAPING = {"roof_return_option": "YES", "roof_return_extension": 18, "gable_overhang_front": 12}


class Plan:
    def __init__(self, enabled):
        self.enabled = enabled


@pytest.mark.parametrize("return_plan", [None, Plan(False), object(), Plan(0)])
def test_shaping_return_needs_an_enabled_plan(return_plan):
    with pytest.raises(Error, match="^Roof-return cladding requires the shared Common/Fink return plan$"):
        calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE, SHAPING), "IMPERIAL", return_plan)


def test_shaped_main_roof_keeps_the_ridge_cap():
    plan = calc(geometry(), array_plan(), types.SimpleNamespace(sheathing_enabled=True, roof_planes=(RIGHT, LEFT)),
                params(CLADDING, ONE, SHAPING, RIDGE), "IMPERIAL", roof_return_plan=Plan(True))
    assert (plan.enabled, plan.deferred_for_roof_return, plan.cladding_solids) == (True, False, ())
    assert (plan.support_offset, plan.y_min, plan.y_max) == (1.0, -1.5, 358.5)
    assert plan.ridge_cap.profile == rcp._ridge_cap_profile(geometry(), 90.0, 1.0, 0.5, 6.0, 0.5)
    # Without shaping the plan's `enabled` is never looked at.
    calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE), "IMPERIAL", object())


@pytest.mark.parametrize(
    "changes, message, cause",
    [
        ({"advanced_options": "Y", "roof_cladding_thickness": None}, "advanced_options must be YES or NO", None),
        ({"roof_cladding_option": 1, "ridge_cap_option": "?"}, "roof_cladding_option must be YES or NO", None),
        ({"ridge_cap_option": "?", "roof_cladding_thickness": None}, "ridge_cap_option must be YES or NO", None),
        ({"roof_cladding_thickness": None, "roof_cladding_extension": -1},
         "Missing or invalid roof-cladding parameter: roof_cladding_thickness", KeyError),
        ({"roof_cladding_thickness": "-inf"}, "Roof-cladding parameter is not finite: roof_cladding_thickness", None),
        ({"roof_cladding_thickness": 0, "roof_cladding_extension": -1}, "Roof cladding thickness must be greater than zero",
         None),
        ({"roof_cladding_extension": [], "roof_sheathing_thickness": None},
         "Missing or invalid roof-cladding parameter: roof_cladding_extension", TypeError),
        ({"roof_cladding_extension": -1, "roof_sheathing_thickness": None}, "Roof cladding extension cannot be negative",
         None),
        ({"roof_sheathing_thickness": None, "sub_fascia_option": "?"},
         "Missing or invalid roof-cladding parameter: roof_sheathing_thickness", KeyError),
        ({"sub_fascia_option": "?", "rake_board_option": "?"}, "sub_fascia_option must be YES or NO", None),
        ({"rake_board_option": "YES", "roof_return_option": "?"},
         "Missing or invalid roof-cladding parameter: gable_overhang_front", KeyError),
        ({"roof_return_option": "?", "ridge_cap_width": None}, "roof_return_option must be YES or NO", None),
        ({"ridge_cap_width": None}, "Missing or invalid roof-cladding parameter: ridge_cap_width", KeyError),
    ],
)
def test_error_precedence(changes, message, cause):
    with pytest.raises(Error) as info:
        calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE, RIDGE, changes), "IMPERIAL")
    assert str(info.value) == message
    assert (type(info.value.__cause__) if info.value.__cause__ else None) is cause


@pytest.mark.parametrize(
    "g, env, error, message",
    [
        (geometry(), envelope(planes=(plane("LEFT", (math.inf, 0.0), (120.0, 90.0), (-0.6, 0.8)), RIGHT)), Error,
         "^Roof cladding produced a non-finite value$"),
        (geometry(phi=math.nan), envelope(), Error, "^Roof cladding produced a non-finite value$"),
        (geometry(phi=math.inf), envelope(), ValueError, "^math domain error$"),
        (geometry(), envelope(planes=(plane("LEFT", (0.0, 0.0), (1.7e308, 1.7e308), (1e308, 1e308)), RIGHT)), Error,
         "^Roof cladding produced a non-finite value$"),
        (geometry(), envelope(planes=(plane("LEFT", (0.0, 0.0), (120.0, 90.0), (0.0, 0.0)),)), Error,
         "^Roof cladding produced a degenerate profile$"),
        (geometry(), envelope(planes=(plane("LEFT", (0.0, 0.0, 5.0), (120.0, 90.0), (-0.6, 0.8)),)), None, None),
        (geometry(), envelope(planes=(types.SimpleNamespace(side="LEFT"),)), AttributeError, "eave"),
        (geometry(), types.SimpleNamespace(sheathing_enabled=False), AttributeError, "roof_planes"),
        (geometry(), types.SimpleNamespace(sheathing_enabled=False, roof_planes=itertools.repeat(RIGHT)), Error,
         "^Roof envelope has too many roof planes$"),
    ],
)
def test_duck_typed_inputs(g, env, error, message):
    run = lambda: calc(g, array_plan(), env, params(CLADDING, RIDGE), "IMPERIAL")
    if error is None:
        assert len(run().cladding_solids) == 1
    else:
        with pytest.raises(error, match=message):
            run()


def test_records_and_imports():
    assert rcp.FinkRoofEnvelope is rep.FinkRoofEnvelope
    assert rcp.FinkGeometry is fts.FinkGeometry and rcp.TrussArrayPlan is fts.TrussArrayPlan
    assert [f.name for f in dataclasses.fields(rcp.FinkRoofCladdingPlan)] == [
        "enabled", "deferred_for_roof_return", "ridge_cap_requested", "ridge_cap_enabled", "material_id", "thickness",
        "extension", "support_offset", "finish_fascia_offset", "y_min", "y_max", "cladding_solids", "ridge_cap"]
    assert [f.name for f in dataclasses.fields(rcp.RoofCladdingSolid)] == [
        "name", "side", "profile", "y_min", "y_max", "thickness", "support_offset", "material_id"]
    assert [f.name for f in dataclasses.fields(rcp.RidgeCapSolid)] == [
        "name", "profile", "y_min", "y_max", "width", "thickness", "support_offset", "material_id"]
    plan = calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE, RIDGE), "IMPERIAL")
    assert plan == calc(geometry(), array_plan(), SHEATHED, params(CLADDING, ONE, RIDGE), "IMPERIAL")
    for record in (plan, plan.cladding_solids[0], plan.ridge_cap):
        assert type(record).__module__ == "tarvok_truss_core.roof_cladding_planner"
        with pytest.raises(dataclasses.FrozenInstanceError):
            record.material_id = "X"


def test_calculated_inputs_end_to_end():
    p = params(WORKED, ENVELOPE_ALL, CLADDING, RIDGE, building_length=240, truss_spacing=24, gable_end_trusses="YES")
    truss = fts.calculate_fink(p, "IMPERIAL")
    array = fts.calculate_truss_array_plan(p)
    env = rep.calculate_fink_roof_envelope(truss, p)
    plan = calc(geometry=truss, array_plan=array, roof_envelope=env, parameters=p, unit_system="IMPERIAL")
    assert (plan.y_min, plan.y_max) == (-12 - 1.5 - truss.ply, array.array_length + 12 + 1.5 - truss.ply)
    for roof_plane, sheet in zip(env.roof_planes, plan.cladding_solids):
        assert sheet.profile == sheet_points(roof_plane, truss.phi, 0.5, 2.0, 0.5)
    assert plan.ridge_cap.profile[5] == (truss.peak_x, env.roof_planes[0].ridge[1] + 1.0 / math.cos(truss.phi))
