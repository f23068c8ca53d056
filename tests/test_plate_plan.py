"""The wood-gusset plan, the plan entry of a Fink truss, and what bad input
gets from them."""

import dataclasses
import math

import pytest

from plate_examples import fink, synthetic

from tarvok_truss_core import fink_connector_layout as fcl

Error = fcl.FinkPlateCalculationError
WOOD_ON = {"plates_option": "ON", "plate_type": "WOOD"}


@pytest.fixture(scope="module")
def standard_fink():
    return fink()


@pytest.fixture(scope="module")
def tall_vertical_fink():
    return fink(raised_heel="YES", heel_height=24.0)


def test_wood_plan_of_the_fink_truss(standard_fink):
    plan = fcl.calculate_fink_plate_plan(standard_fink, dict(WOOD_ON, plate_type="wood"), "IMPERIAL")
    assert isinstance(plan, fcl.FinkWoodPlatePlan)
    assert (plan.enabled, plan.plate_type, plan.thickness, plan.gable_plates) == (True, "WOOD", 0.5, ())
    lengths = (plan.heel_plate_length, plan.tc_web_plate_length, plan.peak_plate_length, plan.bc_web_plate_length)
    assert lengths == (16.0, 6.0, 12.0, 12.0)
    assert [p.name for p in plan.normal_plates] == ["PL1", "PL5", "PL2", "PL4", "PL3", "PL7", "PL6"]
    top = 3.5 / math.cos(standard_fink.phi)
    pl1, pl5, pl2, pl4, pl3, pl7, pl6 = plan.normal_plates
    assert pl1 == fcl.WoodPlateSpec("PL1", ((0.0, top), (16.0, top + 16.0 * math.tan(standard_fink.phi)),
                                            (16.0, -0.25), (0.0, -0.25)))
    x7 = 6.5 + 227.0 / 3.0
    assert pl7 == fcl.WoodPlateSpec("PL7", ((x7 - 6.0, 12.25), (x7 + 6.0, 12.25), (x7 + 6.0, -0.25), (x7 - 6.0, -0.25)))
    for left, right in ((pl1, pl5), (pl2, pl4), (pl7, pl6)):
        assert right.points == tuple((240.0 - x, z) for x, z in left.points)
    assert len(pl3.points) == 5 and pl3.points[1] == pytest.approx((120.0, 60.0 + top), abs=1e-12)
    mirrored = [c for x, z in pl3.points for c in (240.0 - x, z)]
    assert mirrored == pytest.approx([c for i in (2, 1, 0, 4, 3) for c in pl3.points[i]], abs=1e-12)


def test_tall_vertical_heel_gets_split_heel_gussets(tall_vertical_fink):
    plan = fcl.calculate_fink_plate_plan(tall_vertical_fink, WOOD_ON, "IMPERIAL")
    assert [p.name for p in plan.normal_plates] == ["PL1", "PL5", "PL1B", "PL5B", "PL2", "PL4", "PL3", "PL7", "PL6"]
    assert plan.tc_web_plate_length == 16.0
    upper = plan.normal_plates[0]
    assert {x for x, _ in upper.points} == {0.0, tall_vertical_fink.web_depth}


def test_wood_plan_in_millimetres():
    plan = fcl.calculate_fink_plate_plan(fink("METRIC"), dict(WOOD_ON, plates_option="yes"), "metric")
    assert plan.thickness == 12.7
    assert (plan.heel_plate_length, plan.tc_web_plate_length, plan.peak_plate_length) == (400.0, 150.0, 300.0)
    assert plan.normal_plates[0].points[1][0] == 400.0


def test_lower_case_vertical_is_no_vertical_heel(tall_vertical_fink):
    g = dataclasses.replace(tall_vertical_fink, heel_type="vertical")
    plan = fcl.calculate_fink_wood_plate_plan(g, WOOD_ON, "IMPERIAL")
    assert [p.name for p in plan.normal_plates] == ["PL1", "PL5", "PL2", "PL4", "PL3", "PL7", "PL6"]
    theta2 = fcl._wood_common_values(g)[7]
    x2, y2 = fcl._wood_common_values(g)[:2]
    assert plan.normal_plates[2].points == fcl._standard_wood_tc_plate(g, 6.0, x2, y2, theta2)


@pytest.mark.parametrize("parameters, unit, expected", [
    ({}, "IMPERIAL", ("METAL", 0.5, (16.0, 6.0, 12.0, 12.0))),
    ({}, "metric", ("METAL", 12.7, (400.0, 150.0, 300.0, 300.0))),
    ({"plates_option": "TRUE", "plate_type": "wood"}, "IMPERIAL", ("WOOD", 0.5, (16.0, 6.0, 12.0, 12.0))),
    ({"plates_option": 1}, "IMPERIAL", ("METAL", 0.5, (16.0, 6.0, 12.0, 12.0))),
    ({"plate_thickness": -2, "wood_peak_plate_length": 0}, "IMPERIAL", ("METAL", -2.0, (16.0, 6.0, 0.0, 12.0))),
])
def test_disabled_wood_plan(standard_fink, parameters, unit, expected):
    plan = fcl.calculate_fink_wood_plate_plan(standard_fink, parameters, unit)
    lengths = (plan.heel_plate_length, plan.tc_web_plate_length, plan.peak_plate_length, plan.bc_web_plate_length)
    assert (plan.enabled, plan.normal_plates, plan.gable_plates) == (False, (), ())
    assert (plan.plate_type, plan.thickness, lengths) == expected


def test_disabled_wood_plan_still_reads_the_heel_type():
    with pytest.raises(AttributeError):
        fcl.calculate_fink_wood_plate_plan(None, {}, "IMPERIAL")


@pytest.mark.parametrize("parameters, unit, message", [
    ({}, "FEET", "The connector-plate unit system is invalid"),
    ({"plate_thickness": "thick"}, "IMPERIAL", "Missing or invalid connector-plate parameter: plate_thickness"),
    ({"plate_thickness": "thick", "wood_heel_plate_length": "x"}, "IMPERIAL",
     "Missing or invalid connector-plate parameter: plate_thickness"),
    ({"wood_bc_web_plate_length": math.inf}, "IMPERIAL", "Connector-plate parameter is not finite: wood_bc_web_plate_length"),
    ({"plates_option": "on", "plate_type": "METAL", "wood_peak_plate_length": 0}, "IMPERIAL",
     "Wood gusset dimension must be greater than zero: wood_peak_plate_length"),
    ({"plates_option": "on", "plate_type": "METAL", "plate_thickness": 0}, "IMPERIAL",
     "calculate_fink_wood_plate_plan requires Plate Type = WOOD"),
    ({"plates_option": "on", "plate_type": "wood", "plate_thickness": 0}, "IMPERIAL",
     "Wood gusset thickness must be greater than zero"),
    ({"plates_option": "on", "plate_type": "wood", "wood_peak_plate_length": 1e-12}, "IMPERIAL",
     "Wood gusset PL3 has fewer than three profile points"),
])
def test_wood_plan_errors_in_check_order(standard_fink, parameters, unit, message):
    with pytest.raises(Error) as info:
        fcl.calculate_fink_wood_plate_plan(standard_fink, parameters, unit)
    assert str(info.value) == message


# ---- the plan entry ----

@pytest.mark.parametrize("plate_type, plan_class", [
    (None, fcl.FinkMetalPlatePlan), ("metal", fcl.FinkMetalPlatePlan), ("Wood", fcl.FinkWoodPlatePlan),
])
def test_plan_entry_by_plate_type(standard_fink, plate_type, plan_class):
    parameters = {"plates_option": "ON"} if plate_type is None else {"plates_option": "ON", "plate_type": plate_type}
    plan = fcl.calculate_fink_plate_plan(standard_fink, parameters, "IMPERIAL")
    assert type(plan) is plan_class and plan.enabled


@pytest.mark.parametrize("plate_type, message", [
    (" METAL", "Unsupported Fink connector-plate type:  METAL"),
    ("steel", "Unsupported Fink connector-plate type: STEEL"),
    (None, "Unsupported Fink connector-plate type: NONE"),
])
def test_plan_entry_checks_the_plate_type_first(plate_type, message):
    with pytest.raises(Error) as info:
        fcl.calculate_fink_plate_plan(None, {"plate_type": plate_type}, "FEET")
    assert str(info.value) == message


def test_plans_leave_the_mapping_alone(standard_fink):
    parameters = {"plates_option": "ON", "plate_type": "Wood", "plate_thickness": "0.75"}
    before = dict(parameters)
    first = fcl.calculate_fink_plate_plan(standard_fink, parameters, "IMPERIAL")
    assert parameters == before
    assert fcl.calculate_fink_plate_plan(standard_fink, parameters, "IMPERIAL") == first


# ---- bad input ----

def corrupted(geometry, **changes):
    return dataclasses.replace(geometry, **changes)


BAD_GEOMETRY = [
    {"span": math.nan}, {"span": 1e308}, {"phi": math.pi / 2}, {"phi": -1e300}, {"scarf_total": "x"},
    {"bottom_chord_top": math.inf}, {"top_chord_depth": -1e308}, {"web_depth": 0.0}, {"buttcut": math.nan},
    {"heel_type": None}, {"heel_height": math.nan}, {"peak_y": math.inf}, {"span": 0.0},
    {"gable_members": None}, {"gable_members": ("ST1",)}, {"normal_members": ()},
]


def finite_numbers(plan):
    values = [plan.thickness]
    for p in plan.normal_plates + plan.gable_plates:
        values += [c for pt in p.points for c in pt] if hasattr(p, "points") else [
            p.center_x, p.center_z, p.width, p.height, p.rotation]
    return all(math.isfinite(v) for v in values)


@pytest.mark.parametrize("changes", BAD_GEOMETRY)
@pytest.mark.parametrize("base", ["standard", "vertical"])
@pytest.mark.parametrize("plate_type", ["METAL", "WOOD"])
def test_bad_geometry_gets_an_error_or_finite_plates(standard_fink, tall_vertical_fink, base, changes, plate_type):
    g = corrupted(standard_fink if base == "standard" else tall_vertical_fink, **changes)
    try:
        plan = fcl.calculate_fink_plate_plan(g, {"plates_option": "ON", "plate_type": plate_type}, "IMPERIAL")
    except (ValueError, AttributeError, TypeError) as e:
        assert str(e)
    else:
        assert finite_numbers(plan)


def test_entries_take_their_arguments_by_name(standard_fink):
    by_position = fcl.calculate_fink_plate_plan(standard_fink, {"plates_option": "ON"}, "IMPERIAL")
    assert fcl.calculate_fink_plate_plan(geometry=standard_fink, parameters={"plates_option": "ON"},
                                         unit_system="IMPERIAL") == by_position
    assert fcl._wood_normal_plates(geometry=standard_fink, heel_length=16.0, tc_web_length=6.0, peak_length=12.0,
                                   bc_web_length=12.0, unit_system="IMPERIAL") == fcl.calculate_fink_wood_plate_plan(
        standard_fink, WOOD_ON, "IMPERIAL").normal_plates
