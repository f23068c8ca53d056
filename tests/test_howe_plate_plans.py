"""Howe-family plate plans worked by hand on stand-in trusses with tan(phi) =
0.5, a 3.5 in web and the bottom chord's top at 3.25."""

import math

import pytest

from plate_examples import synthetic

from tarvok_truss_core import double_howe_connector_layout as dhl
from tarvok_truss_core import fink_connector_layout as fcl
from tarvok_truss_core import howe_connector_layout as hl
from tarvok_truss_core import penta_howe_connector_layout as phl
from tarvok_truss_core import quad_howe_connector_layout as qhl
from tarvok_truss_core import triple_howe_connector_layout as thl

PHI = math.atan(0.5)
Q = math.pi * 0.5
ON = {"plates_option": "ON"}


def truss(span, scarf, **changes):
    return synthetic(span=span, scarf_total=scarf, peak_x=span / 2, peak_y=span / 4, **changes)


def heel(names, span, scarf, size):
    return [(names[0], scarf * 0.5, 1.625, *size, 0.0), (names[1], span - scarf * 0.5, 1.625, *size, 0.0)]


def pair(names, right, left):
    return [(names[0], right, 3.25, 4.0, 2.0, Q), (names[1], left, 3.25, 4.0, 2.0, Q)]


def peak(name, x, z):
    return (name, x, z, 4.0, 4.0, 0.0)


def top(name, x, z, side):
    return (name, x, z, 5.0, 3.0, -PHI if side == "L" else PHI)


def foot(name, x, size=(5.0, 3.0)):
    return (name, x, 3.25, *size, 0.0)


EXAMPLES = [
    (hl.calculate_howe_plate_plan, truss(240.0, 10.0), [
        *heel(("PL1", "PL5"), 240.0, 10.0, (5.0, 3.0)), *pair(("PL6", "PL8"), 175.0, 65.0),
        peak("PL3", 120.0, 60.0), top("PL2", 66.75, 33.375, "L"), top("PL4", 173.25, 33.375, "R"),
        foot("PL7", 120.0, (8.0, 4.0)),
    ]),
    (dhl.calculate_double_howe_plate_plan, truss(360.0, 12.0), [
        *heel(("PL1", "PL7"), 360.0, 12.0, (5.0, 3.0)), *pair(("PL8", "PL12"), 292.0, 68.0),
        peak("PL4", 180.0, 90.0), top("PL2", 69.75, 34.875, "L"), top("PL3", 125.75, 62.875, "L"),
        top("PL5", 234.25, 62.875, "R"), top("PL6", 290.25, 34.875, "R"), foot("PL10", 180.0, (8.0, 4.0)),
        foot("PL9", 237.75), foot("PL11", 122.25),
    ]),
    (thl.calculate_triple_howe_plate_plan, truss(360.0, 12.0), [
        *heel(("PL1", "PL7"), 360.0, 12.0, (5.0, 3.0)), *pair(("PL10", "PL16"), 306.0, 54.0),
        peak("PL4", 180.0, 90.0), top("PL2", 55.75, 27.875, "L"), top("PL3", 97.75, 48.875, "L"),
        top("PL4", 139.75, 69.875, "L"), top("PL6", 220.25, 69.875, "R"), top("PL7", 262.25, 48.875, "R"),
        top("PL8", 304.25, 27.875, "R"), foot("PL13", 180.0, (8.0, 4.0)), foot("PL11", 265.75),
        foot("PL12", 223.75), foot("PL14", 136.25), foot("PL15", 94.25),
    ]),
    (qhl.calculate_quad_howe_plate_plan, truss(252.0, 6.0), [
        *heel(("PL1", "PL7"), 252.0, 6.0, (6.0, 4.0)), *pair(("PL10", "PL16"), 222.0, 30.0),
        peak("PL4", 126.0, 63.0), top("PL2", 55.75, 27.875, "L"), top("PL2B", 31.75, 15.875, "L"),
        top("PL3", 79.75, 39.875, "L"), top("PL4", 103.75, 51.875, "L"), top("PL6", 148.25, 51.875, "R"),
        top("PL7", 172.25, 39.875, "R"), top("PL8", 196.25, 27.875, "R"), top("PL8B", 220.25, 15.875, "R"),
        foot("PL13", 126.0, (8.0, 4.0)), foot("PL11", 175.75), foot("PL11B", 199.75), foot("PL12", 151.75),
        foot("PL14", 100.25), foot("PL15", 76.25), foot("PL15B", 52.25),
    ]),
    (phl.calculate_penta_howe_plate_plan, truss(288.0, 6.0), [
        *heel(("PL1", "PL7"), 288.0, 6.0, (7.0, 5.0)), *pair(("PL10", "PL16"), 259.0, 29.0),
        peak("PL4", 144.0, 72.0), top("PL2", 76.75, 38.375, "L"), top("PL2B", 53.75, 26.875, "L"),
        top("PL2C", 30.75, 15.375, "L"), top("PL3", 99.75, 49.875, "L"), top("PL4", 122.75, 61.375, "L"),
        top("PL6", 165.25, 61.375, "R"), top("PL7", 188.25, 49.875, "R"), top("PL8", 211.25, 38.375, "R"),
        top("PL8B", 234.25, 26.875, "R"), top("PL8C", 257.25, 15.375, "R"), foot("PL13", 144.0, (8.0, 4.0)),
        foot("PL11", 191.75), foot("PL11B", 214.75), foot("PL11C", 237.75), foot("PL12", 168.75),
        foot("PL14", 119.25), foot("PL15", 96.25), foot("PL15B", 73.25), foot("PL15C", 50.25),
    ]),
]
IDS = ["howe", "double_howe", "triple_howe", "quad_howe", "penta_howe"]


def layout(plan):
    return [(p.name, p.center_x, p.center_z, p.width, p.height, p.rotation) for p in plan.normal_plates]


@pytest.mark.parametrize("calculate, geometry, expected", EXAMPLES, ids=IDS)
def test_standard_plans_worked_by_hand(calculate, geometry, expected):
    plan = calculate(geometry, ON, "IMPERIAL")
    assert [(name, numbers) for name, *numbers in layout(plan)] == \
        [(name, pytest.approx(numbers, abs=1e-9)) for name, *numbers in expected]
    assert plan.gable_plates == fcl._gable_plates(geometry, "IMPERIAL")


@pytest.mark.parametrize("calculate, geometry, expected", EXAMPLES, ids=IDS)
def test_vertical_heel_moves_the_heel_pair_outwards_onto_the_verticals(calculate, geometry, expected):
    g = truss(geometry.span, geometry.scarf_total, heel_type="VERTICAL")
    plates = layout(calculate(g, ON, "IMPERIAL"))
    (right, right_x, *_), (left, left_x, *_) = expected[2:4]
    span, scarf, top_z = g.span, g.scarf_total, math.tan(PHI) * 3.5
    assert plates[:6] == [
        ("PLHL", scarf * 0.5, 3.25, 4.0, 2.0, Q), ("PLHR", span - scarf * 0.5, 3.25, 4.0, 2.0, Q),
        ("PLHLT", scarf, top_z, 4.0, 3.0, -PHI), ("PLHRT", span - scarf, top_z, 4.0, 3.0, PHI),
        (right, pytest.approx(right_x + 1.75, abs=1e-9), 3.25, 5.0, 3.0, 0.0),
        (left, pytest.approx(left_x - 1.75, abs=1e-9), 3.25, 5.0, 3.0, 0.0),
    ]
    assert plates[6:] == layout(calculate(geometry, ON, "IMPERIAL"))[4:]
