"""Gable outlookers: the rows of stations under each slope at both gables,
the peak outlooker, structural lengths, gable factors, stations skipped over
a roof return, and the checks."""

import math
import types

import pytest
from framing_examples import OUTLOOKERS, SLOPE, Reads, array_plan, building, envelope, geometry, params, plane
from framing_examples import return_plan

from tarvok_truss_core import eave_gable_framing_planner as egp

Error = egp.FinkEaveGableFramingError


def outlookers(g=None, a=None, e=None, p=None, unit="IMPERIAL", plan=None):
    solids = []
    result = egp._append_outlookers(solids, g or geometry(), a or array_plan(), e or envelope(),
                                    OUTLOOKERS if p is None else p, unit, plan)
    return result, solids


def row(solids, side, location):
    return [s for s in solids if s.side == side and s.location == location]


def numbers(solids, side="LEFT", location="FRONT"):
    return [s.panel_index for s in row(solids, side, location)]


def lower_centre(solid):
    """The centre of an outlooker's lower face (the left profiles are stored
    reversed, the right ones as given: lower face first)."""
    a, b = (solid.profile[2], solid.profile[3]) if solid.side == "LEFT" else solid.profile[:2]
    return (a[0] + b[0]) / 2, (a[1] + b[1]) / 2


def test_worked_example_rows_positions_and_order():
    g, a, e, p = building()
    result, solids = outlookers(g, a, e, params(OUTLOOKERS, outlooker_peak="YES"))
    assert result == (3.5, 1.5, 2, 2, False)
    assert [(s.side, s.location) for s in solids] == (
        [("LEFT", "FRONT")] * 6 + [("LEFT", "BACK")] * 6 + [("RIGHT", "FRONT")] * 6 + [("RIGHT", "BACK")] * 6)
    assert numbers(solids) == [1, 2, 3, 4, 5, 6] == numbers(solids, "RIGHT", "BACK")
    assert solids[0].name == "OUTLOOKER_LEFT_FRONT_1" and solids[-1].name == "OUTLOOKER_RIGHT_BACK_6"
    sin, cos, tan = math.sin(g.phi), math.cos(g.phi), math.tan(g.phi)
    left_eave, right_eave = (pl.eave[0] for pl in e.roof_planes)
    offset = g.peak_y + g.top_chord_depth / cos - g.peak_x * tan - 1.5 / cos
    for i, s in enumerate(row(solids, "LEFT", "FRONT")[:5], start=1):
        x, z = lower_centre(s)
        assert x == pytest.approx(left_eave + 1.5 * sin + i * 24 * cos, abs=1e-9)
        assert z == pytest.approx(x * tan + offset, abs=1e-9)
    for i, s in enumerate(row(solids, "RIGHT", "FRONT")[:5], start=1):
        assert lower_centre(s)[0] == pytest.approx(right_eave - 1.5 * sin - i * 24 * cos, abs=1e-9)
    peak_left, peak_right = row(solids, "LEFT", "BACK")[-1], row(solids, "RIGHT", "BACK")[-1]
    assert lower_centre(peak_left)[0] == pytest.approx(g.peak_x - 1.75 * cos, abs=1e-9)
    assert lower_centre(peak_right)[0] == pytest.approx(g.peak_x + 1.75 * cos, abs=1e-9)
    for s in solids:
        assert (s.kind, s.grain_angle, s.structural) == ("OUTLOOKER", 0.0, False)
        assert (s.y_min, s.y_max) == ((-13.5, -1.5) if s.location == "FRONT" else (478.5, 490.5))
    front, back = row(solids, "LEFT", "FRONT"), row(solids, "LEFT", "BACK")
    assert [s.profile for s in front] == [s.profile for s in back]


def test_outlooker_profile_on_both_slopes():
    g = geometry()
    left = egp._outlooker_profile("LEFT", 10, g, 2, 1, 0.0)
    assert [pytest.approx(p) for p in left] == [(10.2, 8.9), (8.6, 7.7), (9.2, 6.9), (10.8, 8.1)]
    right = egp._outlooker_profile("RIGHT", 230.0, g, 2.0, 1.0, 0.0)
    assert [pytest.approx(p) for p in right] == [(229.2, 8.1), (230.8, 6.9), (231.4, 7.7), (229.8, 8.9)]
    with pytest.raises(AttributeError):  # the right slope reads the span
        egp._outlooker_profile("RIGHT", 230.0, types.SimpleNamespace(phi=SLOPE), 2.0, 1.0, 0.0)


def test_structural_lengths_front_and_back():
    g, a, e, p = building(advanced_options="YES", outlooker_option="YES", outlooker_structural="YES",
                          outlooker_spacing=24)
    assert (g.gable_factor_left, g.gable_factor_right) == (2, 2)
    result, solids = outlookers(g, a, e, params(OUTLOOKERS, outlooker_structural="yes", outlooker_peak="YES"))
    assert result[2:] == (2, 2, True)
    long = 12 + 24 - 0.75
    assert [s.y_max for s in row(solids, "LEFT", "FRONT")] == [-1.5] + [-13.5 + long] * 5
    # the back ends at the back face of the last interior truss (here one spacing in: the same length)
    assert [s.y_min for s in row(solids, "RIGHT", "BACK")] == [478.5] + [490.5 - long] * 5
    assert all(s.structural for s in solids)


def test_structural_back_outlookers_end_at_the_last_interior_truss():
    g, a, e, p = building(building_length=350)
    assert (a.array_length, a.truss_count) == (350.0, 14)
    _, solids = outlookers(g, a, e, params(OUTLOOKERS, outlooker_structural="YES"))
    assert {(s.y_min, s.y_max) for s in row(solids, "LEFT", "BACK")[1:]} == {(335.25, 360.5)}
    _, solids = outlookers(g, array_plan(array_length=350.0, truss_count=14, gable_mode="OFF"), e,
                           params(OUTLOOKERS, outlooker_structural="YES"))
    assert {(s.y_min, s.y_max) for s in row(solids, "LEFT", "BACK")[1:]} == {(350 + 12 - 1.5 - 73.25, 360.5)}


@pytest.mark.parametrize(
    "left, right, structural, expected",
    [
        (3, 10**30, "YES", (3, 10**30)),  # the geometry's own objects
        (3, 0, "YES", (2, 2)),  # one factor unset: both recomputed from the overhangs
        (3, 5, "NO", (2, 2)),
    ],
)
def test_gable_factors(left, right, structural, expected):
    g = geometry(gable_factor_left=left, gable_factor_right=right)
    result, solids = outlookers(g, p=params(OUTLOOKERS, outlooker_structural=structural))
    assert result[2:4] == expected and type(result[2]) is int
    if expected[0] == 3:
        assert result[3] is g.gable_factor_right
        assert [s.y_max for s in row(solids, "LEFT", "FRONT")][1:3] == [-1.5, -13.5 + 35.25]
        assert all(s.y_max == -1.5 for s in row(solids, "RIGHT", "FRONT"))


def test_factors_of_any_size():
    g = geometry(peak_x=-1000.0)  # no station on either side
    result, solids = outlookers(g, p=params(OUTLOOKERS, outlooker_spacing=1e-300))
    assert result[2] == int(math.floor(12 * 1.25 / 1e-300 + 0.5)) + 1 and solids == []
    with pytest.raises(OverflowError):
        outlookers(geometry(overhang_left=float("inf")))
    with pytest.raises(ValueError, match="NaN"):
        outlookers(geometry(overhang_right=float("nan")))


@pytest.mark.parametrize(
    "value, expected", [(2.5, 3), (2.49, 2), (-0.5, 0), (-0.51, -1), (1e300, int(1e300)), (True, 1)]
)
def test_kelvo_round_positive(value, expected):
    result = egp._kelvo_round_positive(value)
    assert result == expected and type(result) is int


@pytest.mark.parametrize("value, error", [(float("inf"), OverflowError), (float("nan"), ValueError),
                                          (10**400, OverflowError), ("2", TypeError)])
def test_kelvo_round_positive_failures_pass(value, error):
    with pytest.raises(error):
        egp._kelvo_round_positive(value)


def test_stations_over_a_roof_return_are_skipped_but_keep_their_numbers():
    # left station centres -11.1 + 19.2 i, right ones 250.1 - 19.2 i; 6 stations a side
    e = envelope(plane("LEFT", -12.0), plane("RIGHT", 251.0))
    sin, cos = math.sin(SLOPE), math.cos(SLOPE)
    second = -12.0 + 1.5 * sin + 24.0 * cos + 24.0 * cos
    # a centre exactly at returnext2 + outw / 2 + ply / 2 from the eave edge is drawn
    reach = second + 12.0 - 0.75 - 1.75
    while reach + 3.5 * 0.5 + 1.5 * 0.5 - 12.0 != second:
        reach = math.nextafter(reach, math.inf if reach + 1.75 + 0.75 - 12.0 < second else -math.inf)
    _, solids = outlookers(e=e, plan=return_plan(returnext2=reach), p=params(OUTLOOKERS, outlooker_peak="YES"))
    assert numbers(solids) == [2, 3, 4, 5, 6, 7] == numbers(solids, "LEFT", "BACK")
    assert numbers(solids, "RIGHT") == [2, 3, 4, 5, 6, 7]
    _, solids = outlookers(e=e, plan=return_plan(returnext2=math.nextafter(reach, math.inf)))
    assert numbers(solids) == [3, 4, 5, 6]
    _, solids = outlookers(e=e, plan=return_plan(returnext2=reach, enabled=False))
    assert numbers(solids) == [1, 2, 3, 4, 5, 6]


@pytest.mark.parametrize(
    "mode, front, back, rows",
    [
        ("ON", 12, 0, []),
        ("OFF", 0, 12, []),
        ("FRONT", 0, 12, []),
        ("FRONT", 12, 0, [("LEFT", "FRONT"), ("RIGHT", "FRONT")]),  # no back gable: its overhang does not matter
        ("FRONT", 12, 12, [("LEFT", "FRONT"), ("RIGHT", "FRONT")]),
        ("OFF", 12, 12, [("LEFT", "FRONT"), ("LEFT", "BACK"), ("RIGHT", "FRONT"), ("RIGHT", "BACK")]),
    ],
)
def test_gable_modes_and_zero_overhangs(mode, front, back, rows):
    p = params(OUTLOOKERS, gable_overhang_front=front, gable_overhang_back=back)
    if not rows:
        p["outlooker_spacing"] = "unread"
    result, solids = outlookers(a=array_plan(gable_mode=mode), p=p)
    assert list(dict.fromkeys((s.side, s.location) for s in solids)) == rows
    if not rows:
        assert result == (3.5, 1.5, 0, 0, False)


def test_station_on_the_peak_outlooker_gives_way():
    g, a, e, p = building()
    base = params(OUTLOOKERS, outlooker_size="2X6", outlooker_orientation="VERTICAL", outlooker_spacing=16)
    _, solids = outlookers(g, a, e, params(base, outlooker_peak="YES"))
    assert numbers(solids) == [1, 2, 3, 4, 5, 6, 7, 8, 10] == numbers(solids, "RIGHT", "BACK")
    assert "OUTLOOKER_LEFT_FRONT_9" not in [s.name for s in solids]
    _, solids = outlookers(g, a, e, base)
    assert numbers(solids) == [1, 2, 3, 4, 5, 6, 7, 8, 9]


def test_no_station_below_the_peak_space():
    _, solids = outlookers(geometry(peak_x=10.0), p=params(OUTLOOKERS, outlooker_peak="YES"))
    assert numbers(solids) == [1] and numbers(solids, "RIGHT", "BACK") == [1]


def test_station_count_is_capped():
    flat = geometry(phi=0.0, peak_x=10000.0, overhang_left=4.0, overhang_right=4.0)
    p = params(OUTLOOKERS, outlooker_spacing=1, outlooker_peak="YES")
    _, solids = outlookers(flat, array_plan(gable_mode="FRONT"), p=p)
    assert numbers(solids)[-2:] == [10000, 10001]
    with pytest.raises(Error, match="^Outlooker spacing is too small$"):
        outlookers(geometry(phi=0.0, peak_x=10001.0, overhang_left=4.0), p=p)
    with pytest.raises(Error, match="^Outlooker spacing is too small$"):
        outlookers(p=params(OUTLOOKERS, outlooker_spacing=1e-300))


@pytest.mark.parametrize(
    "changes, unit, expected",
    [
        ({}, "IMPERIAL", (3.5, 1.5)),
        ({"outlooker_size": "2x6", "outlooker_orientation": "vertical"}, "IMPERIAL", (1.5, 5.5)),
        ({"outlooker_size": None, "outlooker_orientation": None}, "METRIC", (3.5 * 25.4, 1.5 * 25.4)),
        ({}, "imperial", (3.5 * 25.4, 1.5 * 25.4)),
    ],
)
def test_outlooker_dimensions(changes, unit, expected):
    assert egp._outlooker_dimensions(params(OUTLOOKERS, changes), unit) == expected


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"gable_overhang_front": None}, "Missing or invalid Phase 3 parameter: gable_overhang_front"),
        ({"gable_overhang_back": "inf"}, "Phase 3 parameter is not finite: gable_overhang_back"),
        ({"gable_overhang_back": -1, "outlooker_size": "2X8"}, "Back gable overhang cannot be negative"),
        ({"outlooker_size": "2X8", "outlooker_orientation": "FLAT"}, "Outlooker size must be 2X4 or 2X6"),
        ({"outlooker_orientation": "FLAT", "outlooker_structural": "?"},
         "Outlooker orientation must be HORIZONTAL or VERTICAL"),
        ({"outlooker_structural": "?", "outlooker_spacing": None}, "outlooker_structural must be YES or NO"),
        ({"outlooker_spacing": None}, "Missing or invalid Phase 3 parameter: outlooker_spacing"),
        ({"outlooker_spacing": 0}, "Outlooker spacing must be greater than zero"),
        ({"outlooker_peak": "TOP"}, "outlooker_peak must be YES or NO"),
        ({"outlooker_spacing": 1e-300}, "Outlooker spacing is too small"),
    ],
)
def test_checks_in_order_append_nothing(changes, message):
    solids = []
    with pytest.raises(Error) as info:
        egp._append_outlookers(solids, geometry(), array_plan(), envelope(), params(OUTLOOKERS, changes), "IMPERIAL")
    assert str(info.value) == message and solids == []


def test_roof_planes_by_side():
    with pytest.raises(KeyError, match="RIGHT"):
        outlookers(e=envelope(plane("LEFT", -12.0)))
    with pytest.raises(KeyError, match="LEFT"):
        outlookers(e=envelope(plane("RIGHT", 252.0), plane("EAST", 0.0)))
    # a later plane of one side replaces an earlier one
    _, first = outlookers(e=envelope(plane("LEFT", -12.0), plane("RIGHT", 252.0)))
    _, later = outlookers(e=envelope(plane("LEFT", -500.0), plane("RIGHT", 252.0), plane("LEFT", -12.0)))
    assert first == later


def test_reads_in_order():
    p = Reads(params(OUTLOOKERS, outlooker_peak="YES"))
    outlookers(p=p)
    assert p.log == ["gable_overhang_front", "gable_overhang_back", "outlooker_size", "outlooker_orientation",
                     "outlooker_structural", "outlooker_spacing", "outlooker_peak", "outlooker_peak"]
