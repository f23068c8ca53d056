"""The heel-block plan: options, check order, solid blocks or heel panels."""
import math

import pytest

from heel_examples import ARRAY_240, BLOCK_TRUSS, BUILDING, HEEL_ON, Untouchable, record
from tarvok_truss_core import fink_truss_solver, heel_block_planner as hbp

Error = hbp.FinkHeelBlockError


def plan(parameters, geometry=None, array=None, unit="IMPERIAL", plates=False, thickness=0.0):
    return hbp.calculate_fink_heel_block_plan(
        record(BLOCK_TRUSS) if geometry is None else geometry, record(ARRAY_240) if array is None else array,
        parameters, unit, plates_enabled=plates, plate_thickness=thickness)


@pytest.mark.parametrize("parameters", [
    {}, {"heel_block_option": "YES"}, {"advanced_options": "NO", "heel_block_option": "YES"},
    {"advanced_options": "YES"}, {"advanced_options": "YES", "heel_block_option": 1},
])
def test_switched_off_plans_read_nothing_of_the_truss_or_array(parameters):
    result = plan(dict(parameters, heel_block_hole_diameter=-1), Untouchable(), Untouchable())
    assert result == hbp.FinkHeelBlockPlan(False, "VERTICAL", False, True, -1.0, (), (), ())


def test_options_in_any_letter_case():
    result = plan(dict(advanced_options="yes", heel_block_option="Yes", heel_block_orientation="angled",
                       heel_block_holes="no"))
    assert (result.enabled, result.orientation, result.holes_enabled) == (True, "ANGLED", False)


@pytest.mark.parametrize("parameters, message, cause", [
    ({"heel_block_orientation": "SQUARE"}, "Heel Block Orientation must be ANGLED or VERTICAL", None),
    ({"heel_block_hole_diameter": "wide"}, "Missing or invalid heel-block parameter: heel_block_hole_diameter",
     ValueError),
    ({"heel_block_hole_diameter": None}, "Missing or invalid heel-block parameter: heel_block_hole_diameter",
     TypeError),
    ({"heel_block_hole_diameter": "nan"}, "Heel-block parameter is not finite: heel_block_hole_diameter", None),
    # the orientation comes first
    ({"heel_block_orientation": "x", "heel_block_hole_diameter": "nan"},
     "Heel Block Orientation must be ANGLED or VERTICAL", None),
])
@pytest.mark.parametrize("switch", [{}, HEEL_ON])
def test_checks_made_whether_or_not_blocking_is_on(parameters, message, cause, switch):
    with pytest.raises(Error) as info:
        plan(dict(switch, **parameters), Untouchable(), Untouchable())
    assert str(info.value) == message
    assert type(info.value.__cause__) is cause if cause else info.value.__cause__ is None


TALL_TRUSS = dict(BLOCK_TRUSS, buttcut=14.087, heel_height=18.0)
TALL = record(TALL_TRUSS)


@pytest.mark.parametrize("parameters, geometry, array, plates, message", [
    # spacing 2.25 = 1.5 ply leaves a front bay of no length
    ({}, TALL, record(ARRAY_240, spacing=2.25), True,
     "The selected building length and spacing produce an invalid heel-block bay"),
    ({}, TALL, record(ARRAY_240, array_length=216.0), True,
     "The selected building length and spacing produce an invalid heel-block bay"),
    ({}, TALL, None, True, "Heel-panel connector-plate thickness must be positive"),
    ({"heel_block_orientation": "ANGLED", "heel_block_hole_diameter": 0}, TALL, None, True,
     "Heel-block vent-hole diameter must be positive"),
    ({}, record(TALL_TRUSS, buttcut=-2.0), None, False,
     "The resolved heel height is too small for a manufactured heel panel"),
    ({}, TALL, record(ARRAY_240, spacing=9.0, array_length=90.0, truss_count=3), False,
     "The selected truss spacing is too small for a manufactured heel panel"),
])
def test_checks_of_an_enabled_plan(parameters, geometry, array, plates, message):
    with pytest.raises(Error, match=f"^{message}$"):
        plan(dict(HEEL_ON, **parameters), geometry, array, plates=plates, thickness=0.0)


@pytest.mark.parametrize("unit, threshold", [("IMPERIAL", 15.0), ("METRIC", 381.0), ("imperial", 15.0),
                                             ("si", 381.0)])
def test_heel_panels_above_15_inches_only_for_vertical_blocks(unit, threshold):
    geometry = record(TALL_TRUSS, heel_height=threshold)
    assert not plan(HEEL_ON, geometry, unit=unit).manufactured_panels
    above = record(TALL_TRUSS, heel_height=math.nextafter(threshold, math.inf))
    assert plan(HEEL_ON, above, unit=unit).manufactured_panels
    assert not plan(dict(HEEL_ON, heel_block_orientation="ANGLED"), above, unit=unit).manufactured_panels


@pytest.mark.parametrize("unit, diameter", [("IMPERIAL", 2.0), ("imperial", 2.0), ("METRIC", 50.8), ("mm", 50.8)])
def test_default_hole_diameter_follows_the_unit_in_any_case(unit, diameter):
    result = plan(HEEL_ON, unit=unit)
    assert result.hole_diameter == diameter
    assert result.blocks[0].holes[0].radius == diameter / 2


def test_block_plan_order_names_and_holes():
    result = plan(HEEL_ON)
    assert (result.enabled, result.manufactured_panels, result.holes_enabled) == (True, False, True)
    assert result.panel_members == result.panel_plates == ()
    expected = [(f"HEELBLOCK {side} {k}", side, "REGULAR", k) for k in range(1, 9) for side in ("LEFT", "RIGHT")]
    expected += [(f"HEELBLOCK {side} {end}", side, end, 0) for end in ("FRONT", "BACK") for side in ("LEFT", "RIGHT")]
    assert [(b.name, b.side, b.location, b.panel_index) for b in result.blocks] == expected
    assert [(b.y_min, b.y_max) for b in result.blocks[-4:]] == [(0.0, 21.75)] * 2 + [(215.25, 237.0)] * 2
    assert all(len(b.holes) == 3 for b in result.blocks[:16])
    assert all(b.holes == () for b in result.blocks[16:])
    left, right = result.blocks[0], result.blocks[1]
    assert left.profile == hbp._block_profile(record(BLOCK_TRUSS), "VERTICAL", "LEFT")
    assert right.profile == hbp._block_profile(record(BLOCK_TRUSS), "VERTICAL", "RIGHT")
    assert all(b.orientation == "VERTICAL" for b in result.blocks)


def test_block_plan_without_holes_accepts_a_zero_diameter():
    result = plan(dict(HEEL_ON, heel_block_holes="NO", heel_block_hole_diameter=0))
    assert (result.holes_enabled, result.hole_diameter) == (False, 0.0)
    assert all(b.holes == () for b in result.blocks)


def test_angled_blocks_read_no_heel_height():
    result = plan(dict(HEEL_ON, heel_block_orientation="ANGLED"), record(BLOCK_TRUSS, heel_height=None))
    assert len(result.blocks) == 20
    with pytest.raises(AttributeError, match="heel_height"):
        plan(HEEL_ON, record(BLOCK_TRUSS, heel_height=None))


def test_panel_plan():
    result = plan(dict(HEEL_ON, heel_block_hole_diameter=0), TALL, plates=True, thickness=0.04)
    assert (result.enabled, result.orientation, result.manufactured_panels, result.holes_enabled) == (
        True, "VERTICAL", True, False)
    assert (result.hole_diameter, result.blocks) == (0.0, ())
    assert len(result.panel_members) == 10 * 10 and len(result.panel_plates) == 10 * 16
    panels = [m.panel_name for m in result.panel_members[::5]]
    assert panels[:4] == ["HEELPANEL LEFT 1", "HEELPANEL RIGHT 1", "HEELPANEL LEFT 2", "HEELPANEL RIGHT 2"]
    assert panels[-4:] == ["HEELPANEL LEFT FRONT", "HEELPANEL RIGHT FRONT", "HEELPANEL LEFT BACK",
                           "HEELPANEL RIGHT BACK"]
    assert [p.panel_name for p in result.panel_plates[::8]] == panels
    names = [m.name for m in result.panel_members] + [p.name for p in result.panel_plates]
    assert len(set(names)) == len(names)


def test_panel_plan_without_plates_ignores_the_thickness():
    result = plan(HEEL_ON, TALL, plates=False, thickness=None)
    assert result.panel_plates == () and len(result.panel_members) == 100


def test_plate_thickness_is_compared_as_given():
    assert plan(HEEL_ON, TALL, plates=1, thickness=1).panel_plates[0].x_min == -1.0
    with pytest.raises(TypeError):
        plan(HEEL_ON, TALL, plates=True, thickness="0.04")


def test_plate_keywords_are_required_and_keyword_only():
    with pytest.raises(TypeError):
        hbp.calculate_fink_heel_block_plan(record(BLOCK_TRUSS), record(ARRAY_240), {}, "IMPERIAL", False, 0.0)
    with pytest.raises(TypeError):
        hbp.calculate_fink_heel_block_plan(record(BLOCK_TRUSS), record(ARRAY_240), {}, "IMPERIAL",
                                           plates_enabled=False)


def test_single_numbered_truss_has_only_end_bays():
    result = plan(HEEL_ON, array=record(ARRAY_240, truss_count=1, array_length=48.0))
    assert [(b.location, b.y_min, b.y_max) for b in result.blocks] == [
        ("FRONT", 0.0, 21.75), ("FRONT", 0.0, 21.75), ("BACK", 23.25, 45.0), ("BACK", 23.25, 45.0)]


SHORT_BUILDING = dict(BUILDING, **HEEL_ON)


@pytest.mark.parametrize("length, message", [
    (362.5, "The selected building length leaves the back bay too narrow for a manufactured heel panel"),
    (372.75, "The selected building length leaves the back bay too narrow for a manufactured heel panel"),
    (373.0, None),
])
def test_a_back_bay_cut_short_by_the_building_length(length, message):
    parameters = dict(SHORT_BUILDING, building_length=length)
    geometry = fink_truss_solver.calculate_fink(parameters, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(parameters)
    if message is None:
        assert len(plan(parameters, geometry, array).panel_members) == 2 * 5 * 16
        return
    with pytest.raises(Error) as info:
        plan(parameters, geometry, array)
    assert str(info.value) == message and info.value.__cause__ is None
    # The same bay given to the panel function directly keeps its own message.
    back = hbp._bay_specs(array)[-1]
    with pytest.raises(Error, match="^The selected truss spacing is too small for a manufactured heel panel$"):
        hbp._panel_members_for_bay(geometry, "LEFT", *back)


@pytest.mark.parametrize("geometry, array, parameters", [
    (record(BLOCK_TRUSS, top_chord_depth=math.inf), None, {"heel_block_orientation": "ANGLED"}),
    (None, record(ARRAY_240, spacing=math.nan), {}),
    (record(TALL_TRUSS, phi=math.nan), None, {}),
])
def test_a_non_finite_value_never_reaches_the_plan(geometry, array, parameters):
    with pytest.raises(Error, match="^Heel-block geometry produced a non-finite value$"):
        plan(dict(HEEL_ON, **parameters), geometry, array, plates=True, thickness=0.04)


def test_the_40_truss_building():
    parameters = dict(BUILDING, **HEEL_ON)
    geometry = fink_truss_solver.calculate_fink(parameters, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(parameters)
    blocks = plan(dict(parameters, heel_block_orientation="ANGLED"), geometry, array)
    assert len(blocks.blocks) == 2 * (39 + 2) and sum(len(b.holes) for b in blocks.blocks) == 2 * 39 * 3
    panels = plan(parameters, geometry, array, plates=True, thickness=0.04)
    assert (len(panels.panel_members), len(panels.panel_plates)) == (2 * 41 * 5, 2 * 41 * 8)
