"""Ceiling insulation: readers, the cross-section, prisms and the plan."""
import math
from types import SimpleNamespace

import pytest

from heel_examples import ARRAY_240, BUILDING, Untouchable, record
from tarvok_truss_core import fink_truss_solver, insulation_planner as ip

Error = ip.FinkInsulationError
# The worked section: span 240, buttcut 1.5, heel 5, tan phi 0.5.
TRUSS = dict(span=240.0, buttcut=1.5, heel_height=5.0, phi=math.atan(0.5), ply=1.5)
ON = {"advanced_options": "YES", "ceiling_insulation_option": "YES", "ceiling_insulation_depth": 12.0}


def insulation(parameters, geometry=None, array=None):
    return ip.calculate_fink_insulation_plan(record(TRUSS) if geometry is None else geometry,
                                             record(ARRAY_240) if array is None else array, parameters, "IMPERIAL")


@pytest.mark.parametrize("parameters, default, expected", [
    ({}, "NO", False), ({"k": "yes"}, "NO", True), ({}, "YES", True), ({"k": "No"}, "YES", False),
])
def test_yes(parameters, default, expected):
    assert ip._yes(parameters, "k", default) is expected


def test_yes_refuses_anything_else():
    for value in ("Yes ", 1, True, None):
        with pytest.raises(Error, match="^advanced_options must be YES or NO$"):
            ip._yes({"advanced_options": value}, "advanced_options")


@pytest.mark.parametrize("parameters, message, cause", [
    ({}, "Missing or invalid ceiling-insulation parameter: k", KeyError),
    ({"k": "deep"}, "Missing or invalid ceiling-insulation parameter: k", ValueError),
    ({"k": [12]}, "Missing or invalid ceiling-insulation parameter: k", TypeError),
    ({"k": "inf"}, "Ceiling-insulation parameter is not finite: k", None),
])
def test_float_errors(parameters, message, cause):
    with pytest.raises(Error) as info:
        ip._float(parameters, "k")
    assert str(info.value) == message
    assert type(info.value.__cause__) is cause if cause else info.value.__cause__ is None


def test_float_reads_numbers_and_numeric_text():
    assert ip._float({"k": " 6.25 "}, "k") == 6.25
    with pytest.raises(OverflowError):
        ip._float({"k": 10**400}, "k")


def test_xz_area():
    square = ((0, 0), (1, 0), (1, 1), (0, 1))
    assert ip._xz_area(square) == 1.0 and ip._xz_area(square[::-1]) == -1.0 and ip._xz_area(()) == 0.0


def test_worked_section():
    profile = ip._insulation_profile(record(TRUSS), 12.0)
    assert [c for p in profile for c in p] == pytest.approx(
        [0.0, -1.5, 240.0, -1.5, 240.0, 3.5, 226.0, 10.5, 14.0, 10.5, 0.0, 3.5], abs=1e-12)
    assert ip._xz_area(profile) == pytest.approx(2782.0)


def test_depth_up_to_the_heel_is_a_rectangle_whatever_the_pitch():
    assert ip._insulation_profile(record(TRUSS, phi=0.0), 5.0) == (
        (0.0, -1.5), (240.0, -1.5), (240.0, 3.5), (0.0, 3.5))
    assert len(ip._insulation_profile(record(TRUSS), math.nextafter(5.0, 6.0))) == 6


@pytest.mark.parametrize("geometry, depth, message", [
    (record(TRUSS, phi=1e-10), 5.5, "Roof pitch is invalid for ceiling insulation"),
    # the flat top closes at a depth of 5 + 120 * 0.5 = 65
    (record(TRUSS), 65.0, "Ceiling insulation depth is too large for the Common/Fink roof profile"),
])
def test_section_errors(geometry, depth, message):
    with pytest.raises(Error, match=f"^{message}$"):
        ip._insulation_profile(geometry, depth)


def test_solid_from_profile_follows_the_winding():
    square = ((0.0, 0.0), (2.0, 0.0), (2.0, 1.0), (0.0, 1.0))
    solid = ip._solid_from_profile("S", "BATT", square, 3, 10, "PFG", "FRONT")
    assert solid == ip.InsulationSolid("S", "BATT", ((0.0, 3.0, 0.0), (2.0, 3.0, 0.0), (2.0, 3.0, 1.0),
                                                     (0.0, 3.0, 1.0)), (0.0, 10.0, 0.0), "PFG", "FRONT")
    assert ip._solid_from_profile("S", "BATT", square[::-1], 3, 10, "PFG", "FRONT").extrusion == (0.0, -10.0, 0.0)


@pytest.mark.parametrize("profile, length, message", [
    (((0, 0), (1, 0), (1, 1)), 0.0, "INSULB produced a non-positive insulation length"),
    (((0, 0), (1, 0), (2, 0)), 1.0, "INSULB produced a degenerate insulation profile"),
    (((0, 0), (1, 0), (1, 1e-9)), 1.0, "INSULB produced a degenerate insulation profile"),
])
def test_solid_errors(profile, length, message):
    with pytest.raises(Error, match=f"^{message}$"):
        ip._solid_from_profile("INSULB", "BATT", profile, 0.0, length, "PFG", "BACK")


@pytest.mark.parametrize("parameters, insulation_type, depth", [
    ({}, "BATT", 12.0),
    ({"ceiling_insulation_option": "YES", "ceiling_insulation_type": "Blown"}, "BLOWN", 12.0),
    ({"advanced_options": "YES", "ceiling_insulation_depth": -3}, "BATT", -3.0),
    (dict(ON, ceiling_insulation_type="none", ceiling_insulation_depth="0"), "NONE", 0.0),
])
def test_switched_off_plans(parameters, insulation_type, depth):
    plan = insulation(parameters, record(TRUSS), Untouchable())
    assert plan == ip.FinkInsulationPlan(False, insulation_type, "PFG", depth, 5.0, ())


@pytest.mark.parametrize("value, error", [("deep", ValueError), (None, TypeError), (10**400, OverflowError)])
def test_switched_off_depth_errors_are_the_conversions_own(value, error):
    with pytest.raises(error) as info:
        insulation({"ceiling_insulation_depth": value})
    assert not isinstance(info.value, Error)


@pytest.mark.parametrize("value", ["inf", "-inf", "nan", math.nan])
def test_switched_off_depth_must_be_finite(value):
    with pytest.raises(Error, match="^Ceiling-insulation parameter is not finite: ceiling_insulation_depth$") as info:
        insulation({"ceiling_insulation_depth": value})
    assert info.value.__cause__ is None


@pytest.mark.parametrize("parameters, message", [
    ({"advanced_options": "maybe"}, "advanced_options must be YES or NO"),
    ({"ceiling_insulation_option": 1}, "ceiling_insulation_option must be YES or NO"),
    ({"ceiling_insulation_type": "FOAM"}, "Ceiling insulation type must be BATT, BLOWN, or NONE"),
    ({"ceiling_insulation_material": "wool"}, "Unsupported ceiling insulation material: WOOL"),
    ({"ceiling_insulation_type": "FOAM", "ceiling_insulation_material": "wool"},
     "Ceiling insulation type must be BATT, BLOWN, or NONE"),
])
@pytest.mark.parametrize("switch", [{}, ON])
def test_options_are_checked_whether_or_not_insulation_is_on(parameters, message, switch):
    with pytest.raises(Error, match=f"^{message}$"):
        insulation(dict(switch, **parameters))


@pytest.mark.parametrize("parameters, geometry, array, message", [
    ({"ceiling_insulation_depth": None}, None, None, "Missing or invalid ceiling-insulation parameter: ceiling_insulation_depth"),
    ({"ceiling_insulation_depth": "nan"}, None, None, "Ceiling-insulation parameter is not finite: ceiling_insulation_depth"),
    ({"ceiling_insulation_depth": 0.0}, None, None, "Ceiling insulation depth must be greater than zero"),
    ({}, record(TRUSS, phi=0.0), None, "Roof pitch is invalid for ceiling insulation"),
    ({}, None, record(ARRAY_240, spacing=1.5), "INSUL1 produced a non-positive insulation length"),
    ({}, None, record(ARRAY_240, spacing=2.25), "INSULF produced a non-positive insulation length"),
    ({}, None, record(ARRAY_240, array_length=218.25), "INSULB produced a non-positive insulation length"),
    ({}, record(TRUSS, span=1e-12, heel_height=20.0), None, "INSUL1 produced a degenerate insulation profile"),
    ({}, record(TRUSS, span=math.inf), None, "Ceiling insulation produced a non-finite value"),
    ({}, record(TRUSS, heel_height=math.nan), None, "Ceiling insulation produced a non-finite value"),
])
def test_errors_of_an_enabled_plan(parameters, geometry, array, message):
    with pytest.raises(Error, match=f"^{message}$"):
        insulation(dict(ON, **parameters), geometry, array)


def test_missing_depth_key():
    parameters = dict(ON)
    del parameters["ceiling_insulation_depth"]
    with pytest.raises(Error, match="^Missing or invalid ceiling-insulation parameter: ceiling_insulation_depth$") as info:
        insulation(parameters)
    assert isinstance(info.value.__cause__, KeyError)


def test_blown_layer():
    plan = insulation(dict(ON, ceiling_insulation_type="blown", ceiling_insulation_material="cll"))
    (solid,) = plan.solids
    assert (plan.enabled, plan.insulation_type, plan.material_id, plan.depth, plan.heel_height) == (
        True, "BLOWN", "CLL", 12.0, 5.0)
    assert (solid.name, solid.insulation_type, solid.bay_role, solid.material_id) == (
        "INSUL_CEILING", "BLOWN", "CONTINUOUS", "CLL")
    assert {p[1] for p in solid.base} == {-1.5} and solid.extrusion == (0.0, 240.0, 0.0)
    assert [(x, z) for x, _, z in solid.base] == list(ip._insulation_profile(record(TRUSS), 12.0))


def test_batts_share_one_section_and_run_towards_the_back():
    plan = insulation(ON)
    section = [(x, z) for x, _, z in plan.solids[0].base]
    assert len(plan.solids) == 10
    assert all([(x, z) for x, _, z in s.base] == section for s in plan.solids)
    assert all(s.extrusion[0] == s.extrusion[2] == 0.0 < s.extrusion[1] for s in plan.solids)
    assert [s.name for s in plan.solids] == [f"INSUL{k}" for k in range(1, 9)] + ["INSULF", "INSULB"]


def test_real_records():
    parameters = dict(BUILDING, **ON)
    geometry = fink_truss_solver.calculate_fink(parameters, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(parameters)
    plan = ip.calculate_fink_insulation_plan(geometry, array, parameters, "IMPERIAL")
    assert len(plan.solids) == 41 and plan.heel_height == 18.0
    # 12 in of insulation under an 18 in heel: a plain rectangle.
    assert len(plan.solids[0].base) == 4
    assert plan.solids[-1].base[0][1] + plan.solids[-1].extrusion[1] == pytest.approx(984.0 - 3.0)


def test_unit_system_is_not_read():
    class Unreadable:
        def __str__(self):
            raise AssertionError("unit read")

    assert ip.calculate_fink_insulation_plan(record(TRUSS), record(ARRAY_240), ON, Unreadable()).enabled
