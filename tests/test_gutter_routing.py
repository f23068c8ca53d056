"""Downspout routing: the elbow sampler, the joining of legs and elbows, and
the centre line from the gutter outlet to the foot."""
import math

import pytest

from gutter_examples import geometry
from tarvok_truss_core import gutter_planner as gp


def reference_path(side, g, eave, parameters, style, depth, width, section_depth, length, unit, offset):
    """The route in the host's own arithmetic, formula by formula."""
    def inch(v):
        return float(v) if unit == "IMPERIAL" else v * 25.4

    wall, drop, radius = inch(1.0), inch(3.0), inch(3.0)
    raised = inch(1.0) if style in ("U6", "D5") else 0.0
    left = side == "LEFT"
    overhang = g.overhang_left if left else g.overhang_right
    angle_deg = 75.0 if overhang < inch(1.5) else 45.0 if overhang < inch(4.0) else 15.0
    angle = math.radians(angle_deg)
    sin, cos, tan = math.sin(angle), math.cos(angle), math.tan(angle)
    ref_x, ref_z = gp._downspout_reference_anchor(side, eave, parameters, offset)
    x1 = ref_x - width * 0.5 if left else ref_x + width * 0.5
    z1 = ref_z - depth + raised
    z2 = ref_z - depth - drop
    x3 = x1 + (radius - sin * radius) if left else x1 - (radius - sin * radius)
    z3 = z2 - cos * radius
    x5 = -section_depth * 0.5 - wall if left else g.span + section_depth * 0.5 + wall
    run = ((x5 - x1) if left else (x1 - x5)) + 2.0 * sin * radius - 2.0 * radius
    z4 = z3 - run * tan
    z5 = z4 - cos * radius
    x4 = x5 - (radius - sin * radius) if left else x5 + (radius - sin * radius)
    z6 = -length - g.buttcut

    def arc(c, a0, a1, n=12):
        return [(c[0] + radius * math.cos(a0 + (a1 - a0) * i / n), c[1] - radius * math.sin(a0 + (a1 - a0) * i / n))
                for i in range(n + 1)]

    turn = 90.0 - angle_deg
    if left:
        first = arc((x1 + radius, z2), math.radians(180.0), math.radians(180.0 - turn))
        second = arc((x5 - radius, z5), math.radians(-turn), 0.0)
    else:
        first = arc((x1 - radius, z2), 0.0, math.radians(turn))
        second = arc((x5 + radius, z5), math.radians(180.0 + turn), math.radians(180.0))
    out = []
    for part in ([(x1, z1), (x1, z2)], first, [(x3, z3), (x4, z4)], second, [(x5, z5), (x5, z6)]):
        if out and math.dist(out[-1], part[0]) <= 1e-07:
            part = part[1:]
        out.extend(part)
    return tuple(out)


def route(side="LEFT", overhang=0.0, eave=(-0.75, 5.0), style="K5", unit="IMPERIAL", parameters=None, **sizes):
    g = geometry(overhang_left=overhang, overhang_right=overhang, span=240.0)
    args = dict(depth=5.0, width=5.0, section_depth=2.0, length=96.0, offset=0.0)
    args.update(sizes)
    call = (side, g, eave, parameters or {}, style, args["depth"], args["width"], args["section_depth"],
            args["length"], unit, args["offset"])
    return gp._downspout_path(*call), reference_path(*call)


def test_worked_example():
    line, _ = route()
    assert len(line) == 28
    assert line[0] == (-3.25, 0.0) and line[1] == (-3.25, -3.0)
    assert line[-1] == (-2.0, -96.25) and line[-2][0] == -2.0
    assert math.isclose(line[-2][1], -8.455, abs_tol=5e-4)


@pytest.mark.parametrize("side", ["LEFT", "RIGHT"])
@pytest.mark.parametrize("unit", ["IMPERIAL", "METRIC"])
@pytest.mark.parametrize("overhang", [0.0, 1.5, 2.0, 4.0, 6.0, 38.1, 101.6, 200.0])
@pytest.mark.parametrize("style", ["K5", "U6"])
def test_route_follows_the_formulas_to_the_bit(side, unit, overhang, style):
    eave = (-overhang - 0.75, 5.0) if side == "LEFT" else (240.0 + overhang + 0.75, 5.0)
    finish = dict(finish_fascia_option="YES", sub_fascia_option="YES", rake_board_option="YES",
                  finish_fascia_thickness=0.75)
    line, expected = route(side, overhang, eave, style, unit, finish, offset=0.5, section_depth=3.0)
    assert line == expected and len(line) == 28


@pytest.mark.parametrize(
    "unit, overhang, angle",
    [("IMPERIAL", 1.4999, 75.0), ("IMPERIAL", 1.5, 45.0), ("IMPERIAL", 3.9999, 45.0), ("IMPERIAL", 4.0, 15.0),
     ("METRIC", 38.0999, 75.0), ("METRIC", 38.1, 45.0), ("METRIC", 101.5999, 45.0), ("METRIC", 101.6, 15.0)],
)
def test_elbow_thresholds(unit, overhang, angle):
    line, _ = route("LEFT", overhang, (-overhang - 0.75, 5.0), unit=unit)
    leg_start, leg_end = line[13], line[14]  # the straight leg between the elbows
    slope = math.degrees(math.atan((leg_start[1] - leg_end[1]) / (leg_end[0] - leg_start[0])))
    assert math.isclose(slope, angle, abs_tol=1e-9)
    radius = 3.0 if unit == "IMPERIAL" else 76.2
    center = (line[1][0] + radius, line[1][1])  # the first elbow turns about a point level with its start
    assert all(math.isclose(math.dist(p, center), radius) for p in line[1:14])


def test_forty_five_degree_leg():
    line, _ = route("LEFT", 2.0, (-2.75, 5.0))
    run, drop = line[14][0] - line[13][0], line[13][1] - line[14][1]
    assert math.isclose(run, drop) and math.isclose(run, 1.49, abs_tol=0.01)


@pytest.mark.parametrize("style, start", [("K5", 0.0), ("E7", 0.0), ("U6", 1.0), ("D5", 1.0)])
def test_outlet_raise(style, start):
    assert route(style=style)[0][0][1] == start
    assert route(style=style, unit="METRIC")[0][0][1] == start * 25.4


def test_unchecked_routes_are_kept():
    # A foot above the second elbow: the last leg runs upward.
    line, expected = route(length=5.0)
    assert line == expected and line[-1] == (-2.0, -5.25) and line[-1][1] > line[-2][1]
    # An outlet nearer the wall than the elbows reach: the leg runs back up, away from the wall.
    line, expected = route(eave=(2.0, 5.0), width=1.0, section_depth=8.0)
    assert line == expected and line[14][1] > line[13][1]


# ---- the elbow sampler ----

def test_sample_arc_turns_from_x_towards_minus_z():
    points = gp._sample_arc((0, 0), 1, 0, math.pi / 2)
    assert len(points) == 13 and points[0] == (1.0, 0.0)
    assert math.isclose(points[-1][0], 0.0, abs_tol=1e-15) and points[-1][1] == -1.0
    ends = [(1.0 + 2.0 * math.cos(math.pi), 2.0 - 2.0 * math.sin(math.pi)), (3.0, 2.0)]
    assert gp._sample_arc((1.0, 2.0), 2.0, math.pi, 0.0, segments=1) == ends


@pytest.mark.parametrize("segments", [0, -3, 100001, 10**30, 0.5])
def test_sample_arc_refuses_segment_counts_out_of_range(segments):
    with pytest.raises(gp.FinkGutterError, match="^Arc segments must be between 1 and 100000$"):
        gp._sample_arc((0, 0), 1, 0, 1, segments)


@pytest.mark.parametrize("segments, error", [(12.0, TypeError), (float("nan"), TypeError), ("12", TypeError)])
def test_sample_arc_segments_must_be_an_integer(segments, error):
    with pytest.raises(error):
        gp._sample_arc((0, 0), 1, 0, 1, segments)


def test_sample_arc_largest_count():
    assert len(gp._sample_arc((0, 0), 1, 0, 1, 100000)) == 100001


# ---- joining ----

def test_join_path_merges_within_the_tolerance():
    a, b, c = (0.0, 0.0), (1.0, 0.0), (1.0, 1e-07)
    d = (1.0, 1.0000001e-07 + 1e-07)
    assert gp._join_path([[a, b], [c, d]]) == (a, b, d)  # exactly 1e-07: merged, the earlier point stays
    far = (1.0, 1.0000001e-07)
    assert gp._join_path([[a, b], [far, d]]) == (a, b, far, d)
    assert gp._join_path([[], [a], (), [a, b]]) == (a, b)
    assert gp._join_path([]) == ()


def test_join_path_keeps_the_callers_points():
    a, b, c = [0.0, 0.0], [1.0, 0.0], [2.0, 0.0]
    joined = gp._join_path([[a, b], [c]])
    assert all(x is y for x, y in zip(joined, (a, b, c)))
