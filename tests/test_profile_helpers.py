import types

import pytest

from tarvok_truss_core import fink_truss_solver as fts

Err = fts.FinkCalculationError


@pytest.mark.parametrize("unit, expected", [("IMPERIAL", 1.5), ("METRIC", 1.5 * 25.4), ("imperial", 1.5 * 25.4), ("", 1.5 * 25.4)])
def test_fixed_inches(unit, expected):
    assert fts._fixed_inches(1.5, unit) == expected


@pytest.mark.parametrize("value, expected", [("12", 12.0), (" 7.5 ", 7.5), (-3, -3.0), (True, 1.0), ("1e2", 100.0)])
def test_required_float_converts_as_python_does(value, expected):
    assert fts._required_float({"k": value}, "k") == expected


@pytest.mark.parametrize(
    "parameters, cause",
    [({"k": "abc"}, ValueError), ({"k": None}, TypeError), ({}, KeyError), ({"k": 10**400}, OverflowError)],
)
def test_required_float_invalid_is_chained(parameters, cause):
    with pytest.raises(Err, match="^Missing or invalid Common Truss parameter: k$") as info:
        fts._required_float(parameters, "k")
    assert isinstance(info.value.__cause__, cause)
    assert info.value.__context__ is info.value.__cause__


@pytest.mark.parametrize("value", ["nan", "inf", "-Infinity", float("inf")])
def test_required_float_not_finite(value):
    with pytest.raises(Err, match="^Common Truss parameter is not finite: k$"):
        fts._required_float({"k": value}, "k")


def test_required_float_lets_foreign_errors_through():
    class Broken(dict):
        def __getitem__(self, key):
            raise RuntimeError("disk on fire")

    with pytest.raises(RuntimeError, match="disk on fire"):
        fts._required_float(Broken(), "k")


def test_points_close_is_per_axis_and_inclusive():
    assert fts._points_close((0.0, 0.0), (1e-09, -1e-09))
    assert not fts._points_close((0.0, 0.0), (0.0, 2e-09))


def test_profile_cleaning():
    p = fts._profile("BC", (0, 0), (0, 0), (4, 0), (4, 1), (0, 0))
    assert p == fts.MemberProfile("BC", ((0.0, 0.0), (4.0, 0.0), (4.0, 1.0)), 0.0)
    kept = fts._profile("W", (0, 0), (6e-10, 0), (1.2e-09, 0), (5, 5))
    assert kept.points == ((0.0, 0.0), (1.2e-09, 0.0), (5.0, 5.0))
    assert fts._profile("W", (0, 0), (1, 0), (1, 1), grain_angle=1).grain_angle == 1.0
    assert type(fts._profile("W", (0, 0), (1, 0), (1, 1), grain_angle=1).grain_angle) is float
    with pytest.raises(Err, match="^Member W has fewer than three profile points$"):
        fts._profile("W", (0, 0), (1, 0), (0, 0))
    with pytest.raises(TypeError):
        fts._profile("W", (0, 0), (1, 0), (1, 1), 0.5)  # grain_angle is keyword-only


def test_polygon_area_and_validation():
    square = ((0, 0), (1, 0), (1, 1), (0, 1))
    assert fts._polygon_area(square) == 1.0
    assert fts._polygon_area(square[::-1]) == -1.0
    assert fts._polygon_area(()) == 0.0
    fts._validate_profiles([])
    good = fts.MemberProfile("A", square)
    flat = fts.MemberProfile("FLAT", ((0, 0), (1, 0), (2, 0)))
    with pytest.raises(Err, match="^Member FLAT produced a degenerate profile$"):
        fts._validate_profiles(iter([good, flat, types.SimpleNamespace()]))  # stops at the first bad one


def test_member_by_name_returns_the_first_object():
    a = fts.MemberProfile("TCL", ((0, 0), (1, 0), (1, 1)))
    b = fts.MemberProfile("TCL", ((0, 0), (2, 0), (2, 2)))
    assert fts._member_by_name((a, b), "TCL") is a
    with pytest.raises(Err, match="^Calculated Fink geometry is missing member tcl$"):
        fts._member_by_name((a, b), "tcl")
