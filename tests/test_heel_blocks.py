"""Heel-block readers, names, vent-hole fractions, block outlines and holes."""
import math

import pytest

from heel_examples import BLOCK_TRUSS, record
from tarvok_truss_core import heel_block_planner as hbp

Error = hbp.FinkHeelBlockError


@pytest.mark.parametrize("value, unit, expected", [
    (2.0, "IMPERIAL", 2.0), (2.0, "METRIC", 50.8), (2.0, "imperial", 50.8), (15, "SI", 381.0),
])
def test_fixed_inches_tests_the_unit_exactly(value, unit, expected):
    assert hbp._fixed_inches(value, unit) == expected


@pytest.mark.parametrize("parameters, default, expected", [
    ({}, 2.0, 2.0), ({"k": "0.5"}, 2.0, 0.5), ({"k": -1}, 2.0, -1.0), ({}, "3.5", 3.5),
])
def test_parameter_float(parameters, default, expected):
    assert hbp._parameter_float(parameters, "k", default) == expected


@pytest.mark.parametrize("parameters, default, message, cause", [
    ({"k": "abc"}, 2.0, "Missing or invalid heel-block parameter: k", ValueError),
    ({"k": None}, 2.0, "Missing or invalid heel-block parameter: k", TypeError),
    ({}, None, "Missing or invalid heel-block parameter: k", TypeError),
    ({"k": "nan"}, 2.0, "Heel-block parameter is not finite: k", None),
    ({"k": float("-inf")}, 2.0, "Heel-block parameter is not finite: k", None),
])
def test_parameter_float_errors(parameters, default, message, cause):
    with pytest.raises(Error) as info:
        hbp._parameter_float(parameters, "k", default)
    assert str(info.value) == message
    assert type(info.value.__cause__) is cause if cause else info.value.__cause__ is None


def test_parameter_float_lets_lookup_and_overflow_errors_pass():
    with pytest.raises(OverflowError):
        hbp._parameter_float({"k": 10**400}, "k", 2.0)
    with pytest.raises(AttributeError):
        hbp._parameter_float(["not", "a", "mapping"], "k", 2.0)


@pytest.mark.parametrize("side, location, index, block, panel", [
    ("LEFT", "REGULAR", 3, "HEELBLOCK LEFT 3", "HEELPANEL LEFT 3"),
    ("RIGHT", "FRONT", 0, "HEELBLOCK RIGHT FRONT", "HEELPANEL RIGHT FRONT"),
    ("RIGHT", "BACK", 0, "HEELBLOCK RIGHT BACK", "HEELPANEL RIGHT BACK"),
])
def test_names(side, location, index, block, panel):
    assert hbp._block_name(side, location, index) == block
    assert hbp._panel_name(side, location, index) == panel


def test_rect_profile_point_order():
    assert hbp._rect_profile(1, 2, 3, 4) == ((1.0, 3.0), (1.0, 4.0), (2.0, 4.0), (2.0, 3.0))


ONE, TWO, THREE = (0.5,), (1 / 3, 2 / 3), (0.25, 0.5, 0.75)


@pytest.mark.parametrize("spacing, unit, expected", [
    (11.99, "IMPERIAL", ONE), (12.0, "IMPERIAL", TWO), (15.99, "IMPERIAL", TWO), (16.0, "IMPERIAL", THREE),
    (304.7, "METRIC", ONE), (304.8, "METRIC", TWO), (406.39, "METRIC", TWO), (406.4, "METRIC", THREE),
    (24.0, "imperial", ONE),  # a unit other than exactly IMPERIAL is millimetres
])
def test_hole_fractions(spacing, unit, expected):
    assert hbp._hole_fractions(spacing, unit) == expected


def test_twelve_inches_in_millimetres_lies_just_below_304_8():
    assert hbp._fixed_inches(12.0, "METRIC") < 304.8


# Worked outlines to three decimals (6/12, top chord 3.5, ply 1.5, buttcut 4, span 240).
OUTLINES = {
    ("VERTICAL", "LEFT"): [(0.0, -4.0), (0.0, 3.913), (1.5, 4.663), (1.5, -4.0)],
    ("VERTICAL", "RIGHT"): [(240.0, -4.0), (240.0, 3.913), (238.5, 4.663), (238.5, -4.0)],
    ("ANGLED", "LEFT"): [(0.0, 0.0), (-1.565, 3.130), (-2.907, 2.460), (-1.342, -0.671)],
    ("ANGLED", "RIGHT"): [(240.0, 0.0), (241.565, 3.130), (242.907, 2.460), (241.342, -0.671)],
}


@pytest.mark.parametrize("orientation, side", list(OUTLINES))
def test_block_outlines(orientation, side):
    outline = hbp._block_profile(record(BLOCK_TRUSS), orientation, side)
    assert len(outline) == 4
    assert [p for point in outline for p in point] == pytest.approx(
        [p for point in OUTLINES[orientation, side] for p in point], abs=5e-4)


@pytest.mark.parametrize("orientation", ["VERTICAL", "ANGLED"])
def test_right_outline_mirrors_the_left_point_for_point(orientation):
    truss = record(BLOCK_TRUSS)
    left = hbp._block_profile(truss, orientation, "LEFT")
    right = hbp._block_profile(truss, orientation, "RIGHT")
    assert [c for x, z in left for c in (240.0 - x, z)] == pytest.approx([c for p in right for c in p], abs=1e-12)
    assert [z for _, z in left] == [z for _, z in right]


def test_outlines_read_only_what_they_need():
    # A vertical left block needs neither the span nor the web depth.
    assert hbp._block_profile(record(BLOCK_TRUSS, span=None, web_depth=None), "VERTICAL", "LEFT")[2][0] == 1.5
    with pytest.raises(AttributeError, match="span"):
        hbp._block_profile(record(BLOCK_TRUSS, span=None), "ANGLED", "RIGHT")


@pytest.mark.parametrize("orientation, side, center_xz, axis", [
    ("VERTICAL", "LEFT", (0.75, -0.043), (1.0, 0.0, 0.0)),
    ("VERTICAL", "RIGHT", (239.25, -0.043), (1.0, 0.0, 0.0)),
    ("ANGLED", "LEFT", (-1.453, 1.230), (0.894, 0.0, 0.447)),
    ("ANGLED", "RIGHT", (241.453, 1.230), (-0.894, 0.0, 0.447)),
])
def test_vent_holes_of_a_regular_bay(orientation, side, center_xz, axis):
    truss = record(BLOCK_TRUSS)
    outline = hbp._block_profile(truss, orientation, side)
    holes = hbp._block_holes(truss, orientation, side, outline, 23.25, 45.75, 2.0, hbp._hole_fractions(24.0, "IMPERIAL"))
    assert [h.center[1] for h in holes] == [28.875, 34.5, 40.125]
    for hole in holes:
        assert (hole.center[0], hole.center[2]) == pytest.approx(center_xz, abs=5e-4)
        assert hole.axis == pytest.approx(axis, abs=5e-4)
        assert (hole.radius, hole.segments) == (1.0, 24)
    assert math.hypot(*holes[0].axis) == pytest.approx(1.0)


def test_vertical_hole_height_does_not_depend_on_the_ply():
    heights = {hbp._block_holes(record(BLOCK_TRUSS, ply=ply), "VERTICAL", "LEFT",
                                hbp._block_profile(record(BLOCK_TRUSS, ply=ply), "VERTICAL", "LEFT"),
                                0.0, 10.0, 1.0, (0.5,))[0].center[2] for ply in (1.5, 3.0, 4.5)}
    assert len(heights) == 1


def test_fourteen_inch_spacing_puts_two_holes_at_the_thirds():
    holes = hbp._block_holes(record(BLOCK_TRUSS), "VERTICAL", "LEFT", ((0.0, -4.0), (0.0, 4.0)), 0.0, 12.0, 1.0,
                             hbp._hole_fractions(14.0, "IMPERIAL"))
    assert [h.center[1] for h in holes] == [12.0 / 3.0, 12.0 * (2.0 / 3.0)]
