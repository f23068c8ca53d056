"""Plate records, the plate error and the helpers every plate plan uses."""

import dataclasses
import math

import pytest

from plate_examples import synthetic

from tarvok_truss_core import fink_connector_layout as fcl

Error = fcl.FinkPlateCalculationError

RECORDS = {
    "MetalPlateSpec": (["name", "center_x", "center_z", "width", "height", "rotation"],
                       "One logical metal plate before front/back solids are generated."),
    "WoodPlateSpec": (["name", "points"], "One logical wood gusset polygon before front/back solids are generated."),
    "FinkMetalPlatePlan": (["enabled", "plate_type", "thickness", "normal_plates", "gable_plates"],
                           "Metal plate specifications for normal and gable Fink trusses."),
    "FinkWoodPlatePlan": (["enabled", "plate_type", "thickness", "normal_plates", "gable_plates", "heel_plate_length",
                           "tc_web_plate_length", "peak_plate_length", "bc_web_plate_length"],
                          "Wood gusset specifications for normal Fink trusses."),
}


@pytest.mark.parametrize("name", RECORDS)
def test_records_are_frozen_dataclasses_without_defaults(name):
    fields, doc = RECORDS[name]
    cls = getattr(fcl, name)
    assert cls.__module__ == "tarvok_truss_core.fink_connector_layout"
    assert cls.__doc__ == doc
    assert cls.__dataclass_params__.frozen
    assert [f.name for f in dataclasses.fields(cls)] == fields
    assert all(f.default is dataclasses.MISSING and f.default_factory is dataclasses.MISSING
               for f in dataclasses.fields(cls))
    with pytest.raises(TypeError):
        cls(*range(len(fields) - 1))
    record = cls(*range(len(fields)))
    assert record == cls(**dict(zip(fields, range(len(fields)))))
    assert record != cls(*range(1, len(fields) + 1))
    with pytest.raises(dataclasses.FrozenInstanceError):
        setattr(record, fields[0], "other")
    changed = dataclasses.replace(record, **{fields[-1]: -1})
    assert getattr(changed, fields[-1]) == -1 and getattr(record, fields[-1]) == len(fields) - 1


def test_error_and_tolerance():
    assert issubclass(Error, ValueError)
    assert Error.__doc__ == "Raised when connector-plate settings or calculated joints are invalid."
    assert Error.__module__ == "tarvok_truss_core.fink_connector_layout"
    assert fcl._EPSILON == 1e-09


@pytest.mark.parametrize("value, unit, expected", [
    (5.0, "IMPERIAL", 5.0), (5.0, "METRIC", 127.0), (5.0, "imperial", 127.0), (0.0575, "METRIC", 0.0575 * 25.4),
    (2, "IMPERIAL", 2.0),
])
def test_fixed_inches(value, unit, expected):
    assert fcl._fixed_inches(value, unit) == expected


@pytest.mark.parametrize("parameters, expected", [
    ({}, 0.25), ({"k": "0.06"}, 0.06), ({"k": " 3 "}, 3.0), ({"k": 7}, 7.0), ({"k": True}, 1.0),
])
def test_parameter_float_reads_with_default(parameters, expected):
    assert fcl._parameter_float(parameters, "k", 0.25) == expected


@pytest.mark.parametrize("value, message, cause", [
    ("abc", "Missing or invalid connector-plate parameter: plate_thickness", ValueError),
    (None, "Missing or invalid connector-plate parameter: plate_thickness", TypeError),
    ([1.0], "Missing or invalid connector-plate parameter: plate_thickness", TypeError),
    (10 ** 400, "Missing or invalid connector-plate parameter: plate_thickness", OverflowError),
    ("inf", "Connector-plate parameter is not finite: plate_thickness", None),
    (float("nan"), "Connector-plate parameter is not finite: plate_thickness", None),
])
def test_parameter_float_errors(value, message, cause):
    with pytest.raises(Error) as info:
        fcl._parameter_float({"plate_thickness": value}, "plate_thickness", 1.0)
    assert str(info.value) == message
    if cause is None:
        assert info.value.__cause__ is None
    else:
        assert type(info.value.__cause__) is cause


def test_parameter_float_default_is_converted_and_lookup_errors_pass():
    assert fcl._parameter_float({}, "k", "2.5") == 2.5
    with pytest.raises(Error, match="not finite: k"):
        fcl._parameter_float({}, "k", math.inf)

    class Failing(dict):
        def get(self, key, default=None):
            raise KeyError(key)

    with pytest.raises(KeyError):
        fcl._parameter_float(Failing(), "k", 1.0)


def test_plate_keeps_its_arguments_as_given():
    name = "PL1"
    plate = fcl._plate(name, 5, 1.625, 5.0, 3, 0)
    assert plate == fcl.MetalPlateSpec("PL1", 5, 1.625, 5.0, 3, 0)
    assert plate.name is name and type(plate.center_x) is int and type(plate.rotation) is int


@pytest.mark.parametrize("values, message", [
    ((1.0, 1.0, 0.0, 1.0, 0.0), "Connector plate PL1 must have positive dimensions"),
    ((1.0, 1.0, 1.0, -1.0, 0.0), "Connector plate PL1 must have positive dimensions"),
    ((1.0, 1.0, 0.0, 1.0, math.nan), "Connector plate PL1 contains a non-finite calculation"),
    ((math.inf, 1.0, 1.0, 1.0, 0.0), "Connector plate PL1 contains a non-finite calculation"),
    ((1.0, 1.0, math.nan, 0.0, 0.0), "Connector plate PL1 contains a non-finite calculation"),
])
def test_plate_errors(values, message):
    with pytest.raises(Error) as info:
        fcl._plate("PL1", *values)
    assert str(info.value) == message


def test_plate_numbers_are_tested_in_order_as_read():
    with pytest.raises(Error, match="non-finite"):
        fcl._plate("PL1", math.nan, "text", 1.0, 1.0, 0.0)
    with pytest.raises(TypeError):
        fcl._plate("PL1", 1.0, "1.0", 1.0, 1.0, 0.0)


def test_common_joints_worked_example():
    x2, y2, x3, y3, x4, y4, x6, x7, y7, side = fcl._common_joints(synthetic())
    assert (x2, x3, x4, y7) == (65.0, 120.0, 175.0, 3.25)
    assert (y2, y3, y4) == pytest.approx((32.5, 60.0, 32.5), abs=1e-12)
    assert x7 == pytest.approx(83.3333333, abs=1e-6) and x6 == pytest.approx(156.6666667, abs=1e-6)
    assert side == math.atan((x7 - x2) / (y2 - y7))
    assert side == pytest.approx(0.560, abs=1e-3)


def test_common_joints_without_side_web_height():
    g = synthetic(bottom_chord_top=math.tan(math.atan(0.5)) * 65.0)
    with pytest.raises(Error, match="^The Fink side-web plate rotation is undefined$"):
        fcl._common_joints(g)
