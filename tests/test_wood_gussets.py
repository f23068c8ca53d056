"""Plywood gussets of a Fink truss: outlines, lengths, the joint gussets and
the heel gussets."""

import fractions
import math

import pytest

from plate_examples import fink, member, synthetic

from tarvok_truss_core import fink_connector_layout as fcl

Error = fcl.FinkPlateCalculationError
PHI = math.atan(0.5)


def flat(points):
    return [c for p in points for c in p]


# ---- outlines ----

@pytest.mark.parametrize("points, kept", [
    (((0, 0), (10, 0), (10, 5), (0, 0)), ((0.0, 0.0), (10.0, 0.0), (10.0, 5.0))),
    (((0, 0), (0, 0), (10, 0), (10, 5)), ((0.0, 0.0), (10.0, 0.0), (10.0, 5.0))),
    (((0.0, 0.0), (1e-09, 1e-09), (10, 0), (10, 5)), ((0.0, 0.0), (10.0, 0.0), (10.0, 5.0))),
    (((0.0, 0.0), (2e-09, 0.0), (10, 5)), ((0.0, 0.0), (2e-09, 0.0), (10.0, 5.0))),
    (((0.0, 0.0), (6e-10, 0.0), (1.2e-09, 0.0), (10, 5)), ((0.0, 0.0), (1.2e-09, 0.0), (10.0, 5.0))),
    (((0, 0), (10, 0), (10, 5), (9e-10, 0), (-9e-10, 0)), ((0.0, 0.0), (10.0, 0.0), (10.0, 5.0), (9e-10, 0.0))),
    (([0, 0, 99], "12", (0, 5)), ((0.0, 0.0), (1.0, 2.0), (0.0, 5.0))),
])
def test_wood_plate_cleaning(points, kept):
    plate = fcl._wood_plate("PL9", *points)
    assert plate == fcl.WoodPlateSpec("PL9", kept)
    assert all(type(c) is float for p in plate.points for c in p)


@pytest.mark.parametrize("points, message", [
    (((0, 0), (10, 0), (0, 0)), "Wood gusset PL9 has fewer than three profile points"),
    ((), "Wood gusset PL9 has fewer than three profile points"),
    (((0, 0), (5, 0), (10, 0)), "Wood gusset PL9 produced a degenerate polygon"),
    (((math.nan, 0), (5, 0), (10, 0)), "Wood gusset PL9 contains a non-finite calculation"),
    (((0, 0), (0, 0), (0, math.inf)), "Wood gusset PL9 contains a non-finite calculation"),
])
def test_wood_plate_errors(points, message):
    with pytest.raises(Error) as info:
        fcl._wood_plate("PL9", *points)
    assert str(info.value) == message


def test_winding_and_helpers():
    square = ((0.0, 0.0), (2.0, 0.0), (2.0, 2.0), (0.0, 2.0))
    assert fcl._polygon_area(square) == 4.0 and fcl._polygon_area(square[::-1]) == -4.0
    assert fcl._wood_plate("A", *square[::-1]).points == square[::-1]
    assert fcl._points_close((0.0, 0.0), (1e-09, -1e-09)) and not fcl._points_close((0.0, 0.0), (0.0, 2e-09))
    assert fcl._points_close((0.0, "not read"), (5.0, None)) is False


def test_mirror_points_neither_converts_nor_cleans():
    z = fractions.Fraction(1, 3)
    mirrored = fcl._mirror_points([(1, z), (3.0, 4.0), (3.0, 4.0)], 10)
    assert mirrored == ((9, z), (7.0, 4.0), (7.0, 4.0))
    assert type(mirrored[0][0]) is int and mirrored[0][1] is z
    with pytest.raises(ValueError):
        fcl._mirror_points([(1.0, 2.0, 3.0)], 10.0)


def test_normal_member_returns_the_member_itself():
    first, second = member("SWL", (0, 0), (1, 0), (1, 1)), member("SWL", (5, 0), (6, 0), (6, 1))
    g = synthetic(normal_members=(member("BC", (0, 0), (1, 0), (1, 1)), first, second))
    assert fcl._normal_member(g, "SWL") is first
    with pytest.raises(Error, match="^The completed Fink geometry is missing member swl$"):
        fcl._normal_member(g, "swl")


# ---- lengths ----

@pytest.mark.parametrize("heel_type, unit, expected", [
    ("STANDARD", "IMPERIAL", (16.0, 6.0, 12.0, 12.0)),
    ("VERTICAL", "IMPERIAL", (16.0, 16.0, 12.0, 12.0)),
    ("WEDGE", "METRIC", (400.0, 150.0, 300.0, 300.0)),
    ("VERTICAL", "METRIC", (400.0, 400.0, 300.0, 300.0)),
    ("VERTICAL", "metric", (16.0, 16.0, 12.0, 12.0)),
    ("vertical", "IMPERIAL", (16.0, 6.0, 12.0, 12.0)),
])
def test_wood_dimension_defaults(heel_type, unit, expected):
    g = synthetic(heel_type=heel_type)
    assert fcl._wood_dimension_defaults(g, unit) == expected
    assert fcl._wood_dimensions(g, {}, unit) == expected


@pytest.mark.parametrize("parameters, validate, result", [
    ({"wood_heel_plate_length": "8"}, True, (8.0, 6.0, 12.0, 12.0)),
    ({"wood_peak_plate_length": 0}, False, (16.0, 6.0, 0.0, 12.0)),
    ({"wood_peak_plate_length": 0}, True, "Wood gusset dimension must be greater than zero: wood_peak_plate_length"),
    ({"wood_heel_plate_length": None}, False, "Missing or invalid connector-plate parameter: wood_heel_plate_length"),
    ({"wood_heel_plate_length": -1, "wood_bc_web_plate_length": "x"}, True,
     "Missing or invalid connector-plate parameter: wood_bc_web_plate_length"),
    ({"wood_heel_plate_length": -1, "wood_tc_web_plate_length": 0}, True,
     "Wood gusset dimension must be greater than zero: wood_heel_plate_length"),
    ({"wood_tc_web_plate_length": "nan"}, False, "Connector-plate parameter is not finite: wood_tc_web_plate_length"),
])
def test_wood_dimensions_reads_all_then_checks(parameters, validate, result):
    call = lambda: fcl._wood_dimensions(synthetic(), parameters, "IMPERIAL", validate_positive=validate)
    if isinstance(result, str):
        with pytest.raises(Error) as info:
            call()
        assert str(info.value) == result
    else:
        assert call() == result


def test_wood_dimensions_flag_is_keyword_only():
    with pytest.raises(TypeError):
        fcl._wood_dimensions(synthetic(), {}, "IMPERIAL", False)


# ---- joint values and the standard top-chord gusset ----

def test_wood_common_values():
    values = fcl._wood_common_values(synthetic(scarf_total=6.0))
    expected = (63.0, 31.5, 120.0, 60.0, 82.0, 3.25, math.atan(56.75 / 38.0), math.atan(28.25 / 19.0))
    assert values == pytest.approx(expected, abs=1e-12)


def test_wood_web_angles_need_a_clear_span():
    with pytest.raises(Error, match="^The Fink wood-gusset web angles are undefined$"):
        fcl._wood_common_values(synthetic(span=20.0))


def test_standard_tc_gusset_across_a_square_web():
    g = synthetic(phi=0.0)
    points = fcl._standard_wood_tc_plate(g, 6.0, 10.0, 0.0, math.pi / 2)
    assert flat(points) == pytest.approx(flat(((8.25, 3.5), (11.75, 3.5), (11.75, -6.0), (8.25, -6.0))), abs=1e-12)
    with pytest.raises(Error, match="^The Fink wood TC/web gusset intersection is undefined$"):
        fcl._standard_wood_tc_plate(g, 6.0, 10.0, 0.0, 0.0)


@pytest.mark.parametrize("tc_web_length", [6.0, 10.0])
def test_standard_tc_gusset_spans_the_chord_and_runs_down_the_web(tc_web_length):
    g = synthetic()
    x2, y2, *_, theta2 = fcl._wood_common_values(g)
    p1, p2, p3, p4 = fcl._standard_wood_tc_plate(g, tc_web_length, x2, y2, theta2)
    top = lambda p: p[1] - (p[0] * math.tan(PHI) + 3.5 / math.cos(PHI))
    assert top(p1) == pytest.approx(0.0, abs=1e-9) and top(p2) == pytest.approx(0.0, abs=1e-9)
    assert math.dist(p3, p4) == pytest.approx(3.5)
    down = (math.cos(theta2), -math.sin(theta2))
    for p in (p3, p4):
        assert (p[0] - x2) * down[0] + (p[1] - y2) * down[1] == pytest.approx(tc_web_length)
    assert (p1, p2) == fcl._standard_wood_tc_plate(g, 20.0, x2, y2, theta2)[:2]


# ---- the vertical-heel top-chord gusset ----

def vertical_synthetic(swl_corner=(60.0, 30.0), strut_corner=(20.0, 5.0), grain=0.3, **changes):
    swl = member("SWL", (70.0, 3.25), (65.0, 3.25), (55.0, 28.0), swl_corner, (72.0, 8.0))
    stl = member("STL", (3.5, 3.25), (3.5, 5.0), (40.0, 20.0), strut_corner, (8.0, 3.25), grain_angle=grain)
    return synthetic(heel_type="VERTICAL", web_depth=3.5, normal_members=(swl, stl), **changes)


def test_vertical_context_keeps_the_outline_values():
    x, z = fractions.Fraction(60), 30
    g = vertical_synthetic(swl_corner=(x, z), grain=-0.3)
    swx4, swy4, strx4, stry4, theta3 = fcl._vertical_wood_context(g)
    assert swx4 is x and swy4 is z and (strx4, stry4) == (20.0, 5.0)
    assert theta3 == 0.3
    assert fcl._vertical_wood_tc_plate(g, 6.0, 0.5, "IMPERIAL") == fcl._vertical_wood_tc_plate(
        vertical_synthetic(grain=0.3), 6.0, 0.5, "IMPERIAL")


def test_vertical_gusset_with_a_two_inch_length():
    p1, p2, p3, p4 = fcl._vertical_wood_tc_plate(vertical_synthetic(), 2.0, 0.5, "IMPERIAL")
    assert p3 == (60.0, 30.0)
    assert p2 == pytest.approx((60.0 - 3.5 * math.sin(PHI), 30.0 + 3.5 * math.cos(PHI)), abs=1e-12)


@pytest.mark.parametrize("geometry, theta2, message", [
    (synthetic(heel_type="VERTICAL", normal_members=()), 0.5, "The completed Fink geometry is missing member SWL"),
    (synthetic(normal_members=(member("SWL", (0, 0), (1, 0), (1, 1), (0, 1)),)), 0.5,
     "The completed Fink geometry is missing member STL"),
    (synthetic(normal_members=(member("SWL", (0, 0), (1, 0), (1, 1)), member("STL", (0, 0), (1, 0), (1, 1)))), 0.5,
     "The vertical Fink timber profiles are incomplete for wood gussets"),
    (synthetic(normal_members=(member("SWL", (0, 0), (1, 0), (1, 1), (0, 1)),
                               member("STL", (0, 0), (1, 0), (1, 1), (0, 1)))), 0.5,
     "The vertical Fink timber profiles are incomplete for wood gussets"),
    (vertical_synthetic(grain=1e-09), 0.5, "The vertical Fink strut angle is undefined for wood gussets"),
    (vertical_synthetic(), -PHI, "The vertical Fink wood TC/web gusset projection is undefined"),
    (vertical_synthetic(grain=PHI + math.pi / 2.0), 0.5, "The vertical Fink wood TC/web gusset closing edge is undefined"),
])
def test_vertical_gusset_errors(geometry, theta2, message):
    with pytest.raises(Error) as info:
        fcl._vertical_wood_tc_plate(geometry, 6.0, theta2, "IMPERIAL")
    assert str(info.value) == message


def test_vertical_gusset_strut_corner_under_point_one():
    p1 = fcl._vertical_wood_tc_plate(vertical_synthetic(), 6.0, 0.5, "IMPERIAL")[0]
    with pytest.raises(Error, match="^The vertical Fink wood TC/web gusset strut projection is undefined$"):
        fcl._vertical_wood_tc_plate(vertical_synthetic(strut_corner=(p1[0], 5.0)), 6.0, 0.5, "IMPERIAL")


def crosses(a, b, c, d):
    """Whether the segments a-b and c-d cross."""
    side = lambda p, q, r: (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    return side(a, b, c) * side(a, b, d) < 0 and side(c, d, a) * side(c, d, b) < 0


@pytest.mark.parametrize("changes, tc_web_length", [
    ({"heel_height": 24.0}, None),                             # default 16 in gusset, corrected point 2
    ({"heel_height": 16.0, "pitch_x_12": 3}, None),            # uncorrected point 2
    ({"heel_height": 24.0}, 0.5),                              # strut corner right of point 1 ...
    ({"heel_height": 24.0}, 1.0),
    ({"heel_height": 20.0, "pitch_x_12": 3, "web_depth": 5.5}, 3.0),
])
def test_vertical_gusset_closes_on_the_strut(changes, tc_web_length):
    g = fink(raised_heel="YES", **changes)
    assert g.heel_type == "VERTICAL"
    tc = tc_web_length or 16.0
    theta2 = fcl._wood_common_values(g)[7]
    _, _, strx4, stry4, theta3 = fcl._vertical_wood_context(g)
    p1, p2, p3, p4 = fcl._vertical_wood_tc_plate(g, tc, theta2, "IMPERIAL")
    phi, t = g.phi, g.top_chord_depth
    # Point 4 on the strut's lower edge, straight down the chord's normal from point 1.
    assert (p4[0] - strx4) * math.sin(theta3) - (p4[1] - stry4) * math.cos(theta3) == pytest.approx(0.0, abs=1e-9)
    assert (p4[0] - p1[0]) * math.cos(phi) + (p4[1] - p1[1]) * math.sin(phi) == pytest.approx(0.0, abs=1e-9)
    assert (p1[0] - p4[0]) * -math.sin(phi) + (p1[1] - p4[1]) * math.cos(phi) > 0.0
    for p in (p1, p2):
        assert p[1] == pytest.approx(p[0] * math.tan(phi) + t / math.cos(phi), abs=1e-9)
    assert not crosses(p1, p2, p3, p4) and not crosses(p2, p3, p4, p1)
    plan = fcl.calculate_fink_wood_plate_plan(g, {"plates_option": "ON", "plate_type": "WOOD",
                                                  "wood_tc_web_plate_length": tc}, "IMPERIAL")
    assert [p for p in plan.normal_plates if p.name == "PL2"][0].points == (p1, p2, p3, p4)


# ---- heel gussets ----

def test_heel_gussets_of_a_standard_heel():
    top = 3.5 * math.sqrt(1.25)
    pl1, pl5 = fcl._wood_heel_plates(synthetic(), 16.0, "IMPERIAL")
    assert pl1.name == "PL1" and pl5.name == "PL5"
    assert flat(pl1.points) == pytest.approx(flat(((0.0, top), (16.0, top + 8.0), (16.0, -0.25), (0.0, -0.25))))
    assert pl5.points == tuple((240.0 - x, z) for x, z in pl1.points)


@pytest.mark.parametrize("heel_type, heel_height, unit, names", [
    ("VERTICAL", 18.0, "IMPERIAL", ["PL1", "PL5"]),
    ("VERTICAL", 18.000001, "IMPERIAL", ["PL1", "PL5", "PL1B", "PL5B"]),
    ("VERTICAL", 457.2, "METRIC", ["PL1", "PL5"]),
    ("VERTICAL", 457.21, "METRIC", ["PL1", "PL5", "PL1B", "PL5B"]),
    ("WEDGE", 30.0, "IMPERIAL", ["PL1", "PL5"]),
])
def test_heel_gusset_split_above_eighteen_inches(heel_type, heel_height, unit, names):
    g = vertical_synthetic(heel_height=heel_height)
    if heel_type != "VERTICAL":
        g = synthetic(heel_type=heel_type, heel_height=heel_height)   # no strut to read
    assert [p.name for p in fcl._wood_heel_plates(g, 16.0, unit)] == names


@pytest.mark.parametrize("heel_length, buttcut, upper_bottom", [
    (3.5, 0.25, 3.25),   # as wide as the heel web: the cut lies on the bottom chord's top face
    (16.0, 5.0, "cut"),  # the upper piece reaches down to the cut
    (16.0, 20.25, -7.0), # the cut lies far below: the upper piece stops 7 in below z = 0
])
def test_split_heel_gusset_pieces(heel_length, buttcut, upper_bottom):
    g = vertical_synthetic(heel_height=24.0, bottom_chord_depth=3.5, buttcut=buttcut)
    pl1, pl5, pl1b, pl5b = fcl._wood_heel_plates(g, heel_length, "IMPERIAL")
    split_z = -buttcut + (3.5 + (heel_length - 3.5) * math.tan(0.3))
    assert pl1b.points == ((0.0, split_z), (heel_length, split_z), (heel_length, -buttcut), (0.0, -buttcut))
    assert pl5b.points == tuple((240.0 - x, z) for x, z in pl1b.points)
    top = 3.5 * math.sqrt(1.25)
    bottom = split_z if upper_bottom == "cut" else upper_bottom
    assert flat(pl1.points) == pytest.approx(flat(((0.0, top), (3.5, top + 1.75), (3.5, bottom), (0.0, bottom))))
    assert pl1.points[2][1] >= split_z
    assert pl5.points == tuple((240.0 - x, z) for x, z in pl1.points)
