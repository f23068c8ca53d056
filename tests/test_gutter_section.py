"""Gutter cross-sections: the drawing primitives and the four styles."""
import math
import random

import pytest

from tarvok_truss_core import gutter_section_solver as gs

K5 = dict(a=6, b=5, c=5, d=1, e=1, r=1)
U6 = dict(a=1, b=0.5, r=3)
D5 = dict(a=1, b=4, c=5, d=1, r=1)
E7 = dict(a=1, b=5, c=6, d=1, e=1)
LETTERS = {"K5": K5, "U6": U6, "D5": D5, "E7": E7}


def close(p, q, tol=1e-9):
    return abs(p[0] - q[0]) <= tol and abs(p[1] - q[1]) <= tol


def signed_area(points):
    return 0.5 * sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]))


# ---- the arc sampler against the arithmetic it must reproduce ----

def reference_svg_arc(start, end, radius, large_arc, sweep, segments=32):
    """Endpoint-to-centre conversion and sampling in the host's own float arithmetic."""
    (x1, y1), (x2, y2) = start, end
    radius = abs(float(radius))
    if radius == 0.0 or (abs(x2 - x1) < 1e-12 and abs(y2 - y1) < 1e-12):
        return [start, end]

    def angle(ux, uy, vx, vy):
        length = math.hypot(ux, uy) * math.hypot(vx, vy)
        if length == 0.0:
            return 0.0
        a = math.acos(max(-1.0, min(1.0, (ux * vx + uy * vy) / length)))
        return -a if ux * vy - uy * vx < 0.0 else a

    dx, dy = (x1 - x2) * 0.5, (y1 - y2) * 0.5
    distance_sq = dx * dx + dy * dy
    radius = max(radius, math.sqrt(distance_sq))
    coefficient = math.sqrt(max(0.0, radius * radius - distance_sq) / distance_sq)
    if large_arc == sweep:
        coefficient = -coefficient
    cx, cy = (x1 + x2) * 0.5 + coefficient * dy, (y1 + y2) * 0.5 + coefficient * (-dx)
    ux, uy, vx, vy = (x1 - cx) / radius, (y1 - cy) / radius, (x2 - cx) / radius, (y2 - cy) / radius
    start_angle, delta = angle(1.0, 0.0, ux, uy), angle(ux, uy, vx, vy)
    if not sweep and delta > 0.0:
        delta -= math.tau
    elif sweep and delta < 0.0:
        delta += math.tau
    n = max(4, int(math.ceil(abs(delta) / math.tau * segments * 4)))
    return [(cx + radius * math.cos(start_angle + delta * i / n), cy + radius * math.sin(start_angle + delta * i / n))
            for i in range(n + 1)]


def test_arcs_match_the_host_arithmetic_to_the_last_bit():
    rng = random.Random(16)
    for _ in range(3000):
        start = (rng.uniform(-10, 10), rng.uniform(-10, 10))
        end = (rng.uniform(-10, 10), rng.uniform(-10, 10))
        radius = rng.choice([rng.uniform(0.0, 20.0), 1e-3, 1e5])
        large_arc, sweep = rng.random() < 0.5, rng.random() < 0.5
        segments = rng.choice([32, 1, 7, 1000])
        expected = reference_svg_arc(start, end, radius, large_arc, sweep, segments)
        assert gs._svg_arc_points(start, end, radius, large_arc=large_arc, sweep=sweep, segments=segments) == expected
        mirrored = reference_svg_arc((start[0], -start[1]), (end[0], -end[1]), radius, large_arc, sweep)
        assert gs._screen_svg_arc_to_model(start, end, radius, large_arc=large_arc, sweep=sweep) == [
            (x, -y) for x, y in mirrored]
        a0, a1, n = rng.uniform(-7, 7), rng.uniform(-7, 7), rng.randint(1, 100)
        assert gs._arc_points(start, radius, a0, a1, n) == [
            (start[0] + radius * math.cos(a), start[1] + radius * math.sin(a))
            for a in (a0 + (a1 - a0) * i / n for i in range(n + 1))]


# ---- primitives ----

def test_arc_by_centre_and_angles():
    points = gs._arc_points((0, 0), 1, 0.0, -math.pi, 64)
    assert len(points) == 65
    assert close(points[0], (1, 0)) and close(points[32], (0, -1)) and close(points[-1], (-1, 0))
    assert all(type(c) is float for p in points for c in p)


@pytest.mark.parametrize("radius", [0, -2, 0.0, float("nan")])
def test_arc_without_radius_is_the_callers_centre(radius):
    center = [7, 8]
    result = gs._arc_points(center, radius, 0.0, 1.0, segments=0)
    assert result == [center] and result[0] is center


@pytest.mark.parametrize("start, end, radius, large_arc, sweep, count, through", [
    ((0, 0), (2, 0), 0.5, False, True, 65, (1, -1)),   # radius grows to half the chord
    ((0, 0), (2, 0), 0.5, False, False, 65, (1, 1)),
    ((0, 0), (1, 1), 1, False, True, 33, (math.sqrt(0.5), 1 - math.sqrt(0.5))),   # centre (0, 1)
    ((0, 0), (1, 1), 1, True, True, 97, (2, 0)),        # centre (1, 0), three quarter turns
    ((0, 0), (0.01, 0), 100, False, True, 5, (0.005, 0)),  # no arc gets fewer than four steps
])
def test_arc_by_endpoints(start, end, radius, large_arc, sweep, count, through):
    points = gs._svg_arc_points(start, end, radius, large_arc=large_arc, sweep=sweep)
    assert len(points) == count
    assert close(points[0], start) and close(points[-1], end)
    assert min(math.dist(p, through) for p in points) < 1e-6


class Unreadable:
    """A flag that fails whenever it is looked at."""

    def __bool__(self):
        raise RuntimeError("flag read")

    def __eq__(self, other):
        raise RuntimeError("flag read")


@pytest.mark.parametrize("end, radius", [((0.5e-12, -0.5e-12), 3.0), ((5, 5), 0), ((5, 5), -0.0)])
def test_straight_endpoint_arc_is_the_callers_points(end, radius):
    start = (0.0, 0.0)
    flag = Unreadable()   # never looked at for a straight arc
    result = gs._svg_arc_points(start, end, radius, large_arc=flag, sweep=flag, segments=10**9)
    assert result == [start, end] and result[0] is start and result[1] is end
    assert gs._screen_svg_arc_to_model(start, end, radius, large_arc=flag, sweep=flag) == [start, (end[0], end[1])]
    with pytest.raises(RuntimeError, match="flag read"):
        gs._svg_arc_points(start, (1, 1), 1, large_arc=flag, sweep=True)


def test_flags_compare_by_value():
    def arc(large_arc, sweep):
        return gs._svg_arc_points((0, 0), (1, 1), 1, large_arc=large_arc, sweep=sweep)

    assert arc(1, True) == arc(True, True)     # 1 == True: the centre of an equal pair
    assert arc(2, True) == arc(False, True)    # 2 != True although both are true
    assert arc(2, True) != arc(True, True)
    assert arc(False, "yes") == arc(False, True)


def test_screen_arc_is_the_mirror_of_the_direct_one():
    screen = gs._screen_svg_arc_to_model((0, 0), (2, 0), 1, large_arc=False, sweep=True)
    direct = gs._svg_arc_points((0, 0), (2, 0), 1, large_arc=False, sweep=True)
    assert len(screen) == 65 and min(math.dist(p, (1, 1)) for p in screen) < 1e-9
    assert screen == [(x, -y) for x, y in direct]
    assert gs._screen_svg_arc_to_model((1, 2), (1, 2), 1, large_arc=False, sweep=False) == [(1.0, 2.0), (1.0, 2.0)]


def test_join():
    a, b, b_near, c = (0.0, 0.0), (1.0, 1.0), (1.0 + 5e-10, 1.0 - 5e-10), (2.0, 0.0)
    joined = gs._join([[a, b], [], [b_near, c]])
    assert joined == [a, b, c] and joined[1] is b
    assert gs._join(iter([[a], [(1e-09, 0.0)]])) == [a, (1e-09, 0.0)]   # exactly the tolerance: kept
    assert gs._join([[a, a], [a, b]]) == [a, a, b]                       # points inside a part are never merged


def test_join_reads_an_endless_iterable_only_as_far_as_it_goes():
    def parts():
        yield [(0.0, 0.0)]
        while True:
            yield 5

    with pytest.raises(TypeError):
        gs._join(parts())


def test_dimension_and_format():
    d = gs._dimension("x", 1, 2, "top", "A = 1.0000")
    assert list(d.items()) == [("axis", "x"), ("start", 1.0), ("end", 2.0), ("side", "top"), ("label", "A = 1.0000")]
    assert type(d["start"]) is float and type(d["end"]) is float
    values = [5, 2.5, -0.00001, 0.03125, 0.00005, 1.23456789, -7.99995, 1e20, 123456.78905, float("inf"),
              float("nan"), True]
    assert [gs._format(v) for v in values] == [format(float(v), ".4f") for v in values]
    assert gs._format(5) == "5.0000" and gs._format(-0.00001) == "-0.0000"


@pytest.mark.parametrize("call, error, message", [
    (lambda: gs._line_points((1, 2, 3)), ValueError, "too many values to unpack (expected 2)"),
    (lambda: gs._line_points(5), TypeError, "cannot unpack non-iterable int object"),
    (lambda: gs._line_points(("a", 1)), ValueError, "could not convert string to float: 'a'"),
    (lambda: gs._line_points((1, 2), x=3), TypeError, "_line_points() got an unexpected keyword argument 'x'"),
    (lambda: gs._svg_arc_points((0, 0), (1, 1), 1), TypeError, None),
    (lambda: gs._svg_arc_points((0, 0), (1, 1), 1, False, True), TypeError, None),
    (lambda: gs._screen_svg_arc_to_model((0, 0), (1, 1), 1, sweep=True), TypeError, None),
    (lambda: gs._svg_arc_points((0, 0, 0), (1, 1), 1, large_arc=False, sweep=True), ValueError,
     "too many values to unpack (expected 2)"),
    (lambda: gs._dimension("x", "one", 2, "top", "A"), ValueError, "could not convert string to float: 'one'"),
    (lambda: gs._format(None), TypeError, None),
])
def test_bad_arguments_fail_as_the_host_does(call, error, message):
    with pytest.raises(error) as info:
        call()
    if message is not None:
        assert str(info.value) == message


@pytest.mark.parametrize("call, error, message", [
    (lambda: gs._arc_points((0, 0), 1, 0, 1, 0), ValueError, "Arc segments must be between 1 and 100000"),
    (lambda: gs._arc_points((0, 0), 1, 0, 1, 100001), ValueError, "Arc segments must be between 1 and 100000"),
    (lambda: gs._arc_points((0, 0), 1, 0, 1, 10**40), ValueError, "Arc segments must be between 1 and 100000"),
    (lambda: gs._arc_points((0, 0), 1, 0, 1, float("-inf")), ValueError, "Arc segments must be between 1 and 100000"),
    (lambda: gs._arc_points((0, 0), 1, 0, 1, 2.5), TypeError, "'float' object cannot be interpreted as an integer"),
    (lambda: gs._arc_points((0, 0), 1, 0, 1, "8"), TypeError, None),
    (lambda: gs._arc_points((0, 0), 1, 0, float("inf"), 4), ValueError, "math domain error"),
    (lambda: gs._svg_arc_points((0, 0), (1, 1), 1, large_arc=False, sweep=True, segments=100001), ValueError,
     "Arc segments must be at most 100000"),
    (lambda: gs._svg_arc_points((0, 0), (1, 1), 1, large_arc=False, sweep=True, segments=float("inf")), ValueError,
     "Arc segments must be at most 100000"),
    (lambda: gs._svg_arc_points((0, 0), (1, 1), 1, large_arc=False, sweep=True, segments=float("nan")), ValueError,
     "cannot convert float NaN to integer"),
    (lambda: gs._svg_arc_points((0, 0), (1, 1), 1, large_arc=False, sweep=True, segments=float("-inf")),
     OverflowError, "cannot convert float infinity to integer"),
])
def test_sample_counts_are_bounded(call, error, message):
    with pytest.raises(error) as info:
        call()
    if message is not None:
        assert str(info.value) == message


def test_sample_count_limits_themselves_are_accepted():
    assert len(gs._arc_points((0, 0), 1, 0, 1, 1)) == 2
    assert len(gs._arc_points((0, 0), 1, 0, 1, 100000)) == 100001
    for segments in (0, -5, -1e300):
        assert len(gs._svg_arc_points((0, 0), (1, 1), 1, large_arc=False, sweep=True, segments=segments)) == 5
    assert len(gs._svg_arc_points((0, 0), (2, 0), 1, large_arc=False, sweep=True, segments=100000)) == 200001


# ---- the four styles ----

def test_module_members():
    names = {n for n in dir(gs) if not n.startswith("__")}
    assert names == {"Point", "_line_points", "_arc_points", "_svg_arc_points", "_screen_svg_arc_to_model", "_join",
                     "_dimension", "_format", "solve_gutter_profile"}
    assert gs.Point == tuple[float, float]


def test_u6_section():
    result = gs.solve_gutter_profile("U6", U6)
    outline = result["outline"]
    assert list(result) == ["style", "outline", "dimensions", "bounds"] and result["style"] == "U6"
    assert len(outline) == 69 and outline[:4] == [(0.0, 4.0), (6.5, 4.0), (6.5, 3.0), (6.0, 3.0)]
    assert close(outline[35], (3, 0)) and close(outline[-2], (0, 3)) and outline[-1] == (0.0, 4.0)
    assert result["bounds"] == (0.0, 0.0, 6.5, 4.0)
    assert [(d["start"], d["end"], d["label"]) for d in result["dimensions"]] == [
        (6.0, 6.5, "B = 0.5000"), (0.0, 6.0, "2R = 6.0000"), (0.0, 4.0, "A+R = 4.0000"), (3.0, 4.0, "A = 1.0000")]


def test_d5_section():
    result = gs.solve_gutter_profile("D5", D5)
    outline = result["outline"]
    assert len(outline) == 73 and outline[:5] == [(0.0, 5.0), (6.0, 5.0), (6.0, 4.0), (5.0, 4.0), (5.0, 1.0)]
    assert close(outline[36], (4, 0)) and close(outline[37], (2, 0)) and close(outline[69], (1, 1))
    assert outline[-3:] == [(1.0, 4.0), (0.0, 4.0), (0.0, 5.0)]
    assert result["bounds"] == (0.0, 0.0, 6.0, 5.0)
    assert [(d["axis"], d["side"], d["label"]) for d in result["dimensions"]] == [
        ("x", "top", "A = 1.0000"), ("x", "bottom", "B = 4.0000"), ("y", "left", "C = 5.0000"),
        ("y", "right_top", "D = 1.0000")]


def test_e7_section():
    result = gs.solve_gutter_profile("E7", E7)
    assert result["outline"] == [(0.0, 0.0), (0.0, 6.0), (6.0, 6.0), (6.0, 5.0), (5.0, 5.0), (5.0, 1.0), (4.0, 0.0),
                                 (0.0, 0.0)]
    assert result["bounds"] == (0.0, 0.0, 6.0, 6.0)
    assert [(d["start"], d["end"], d["side"], d["label"]) for d in result["dimensions"]] == [
        (5.0, 6.0, "top", "A = 1.0000"), (0.0, 5.0, "bottom", "B = 5.0000"), (0.0, 6.0, "left", "C = 6.0000"),
        (5.0, 6.0, "right_top", "D = 1.0000"), (0.0, 1.0, "right_bottom", "E = 1.0000")]


@pytest.mark.parametrize("radius, count", [(1, 82), (10, 14), (0, 8), (-3, 8)])
def test_k5_section(radius, count):
    result = gs.solve_gutter_profile("K5", {**K5, "r": radius})
    outline = result["outline"]
    assert len(outline) == count
    assert outline[:4] == [(0.0, 0.0), (0.0, 5.0), (6.0, 5.0), (6.0, 4.0)]
    assert close(outline[-3], (5, 1)) and outline[-2:] == [(5.0, 0.0), (0.0, 0.0)]
    assert min(math.dist(p, (5.5, 2.5)) for p in outline) < 1e-9   # the S-curve passes through its midpoint
    assert [d["label"] for d in result["dimensions"]] == ["A = 6.0000", "B = 5.0000", "C = 5.0000", "D = 1.0000",
                                                          "E = 1.0000"]


@pytest.mark.parametrize("style", ["K5", "U6", "D5", "E7"])
def test_outlines_are_closed_and_clockwise(style):
    outline = gs.solve_gutter_profile(style, LETTERS[style])["outline"]
    assert outline[0] == outline[-1]
    assert signed_area(outline) < 0.0
    xs, ys = [p[0] for p in outline], [p[1] for p in outline]
    assert gs.solve_gutter_profile(style, LETTERS[style])["bounds"] == (min(xs), min(ys), max(xs), max(ys))


@pytest.mark.parametrize("style", ["k5", "X", "", None, 5, "E7 ", "u6", ["U6"]])
def test_any_other_style_is_drawn_as_k5(style):
    assert gs.solve_gutter_profile(style, K5) == gs.solve_gutter_profile("K5", K5)
    assert gs.solve_gutter_profile(style, K5)["style"] == "K5"


def test_zero_radius_shapes():
    u6 = gs.solve_gutter_profile("U6", {**U6, "r": 0})
    assert u6["outline"] == [(0.0, 1.0), (0.5, 1.0), (0.5, 0.0), (0.0, 0.0), (0.0, 1.0)]
    assert len(gs.solve_gutter_profile("D5", {**D5, "r": 0})["outline"]) == 9


@pytest.mark.parametrize("d", [-2, 0, float("nan"), float("-inf")])
def test_letters_not_above_zero_count_as_zero(d):
    result = gs.solve_gutter_profile("K5", {**K5, "d": d})
    lip = result["dimensions"][3]
    assert (lip["start"], lip["end"], lip["label"]) == (5.0, 5.0, "D = 0.0000")
    assert result["outline"][2] == result["outline"][3] == (6.0, 5.0)


def test_letters_are_only_read():
    values = {**U6, "c": "not a number", "x": None}
    before = dict(values)
    first, second = gs.solve_gutter_profile("U6", values), gs.solve_gutter_profile("U6", values)
    assert values == before and first == second and first is not second
    assert first["outline"] is not second["outline"]
    assert type(first["dimensions"]) is tuple and type(first["bounds"]) is tuple
    assert all(type(c) is float for p in first["outline"] for c in p)
    e7 = gs.solve_gutter_profile("E7", {**E7, "e": 7})
    assert e7["bounds"][0] == -2.0   # e beyond b puts the bevel's foot behind the back


def test_a_missing_letter_is_the_mappings_own_error():
    class Letters(dict):
        def __missing__(self, key):
            raise self.error

    values = Letters(a=1)
    values.error = KeyError("lost")
    with pytest.raises(KeyError) as info:
        gs.solve_gutter_profile("U6", values)
    assert info.value is values.error
    with pytest.raises(KeyError) as info:
        gs.solve_gutter_profile("D5", {"a": 1, "b": 1, "d": 1})
    assert info.value.args == ("c",)   # the first missing letter in reading order


@pytest.mark.parametrize("values, error", [
    ({**K5, "c": "5"}, TypeError),
    ({**K5, "r": None}, TypeError),
    ({**K5, "e": 1j}, TypeError),
    (None, TypeError),
    ([1, 2, 3], TypeError),
    ({**K5, "a": 10**400}, OverflowError),
])
def test_bad_letters_reach_the_caller(values, error):
    with pytest.raises(error):
        gs.solve_gutter_profile("K5", values)


@pytest.mark.parametrize("style, values", [
    ("U6", {**U6, "r": float("inf")}),
    ("U6", {**U6, "r": 1e308}),
    ("E7", {**E7, "c": float("inf")}),
    ("D5", {**D5, "a": 1e308}),
    ("K5", {**K5, "a": 1e308, "b": 1e308}),
    ("K5", {**K5, "c": float("inf")}),
])
def test_no_result_holds_a_non_finite_value(style, values):
    with pytest.raises(ValueError):
        gs.solve_gutter_profile(style, values)


@pytest.mark.parametrize("style, values", [
    ("U6", {**U6, "r": float("inf")}),
    ("E7", {**E7, "b": 1e308, "a": 1e308}),
    ("D5", {**D5, "c": float("inf")}),
])
def test_non_finite_sections_are_refused_last(style, values):
    with pytest.raises(ValueError, match="^Gutter section produced a non-finite value$"):
        gs.solve_gutter_profile(style, values)
