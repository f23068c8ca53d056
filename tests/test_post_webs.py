"""King post, Queen post, Fan, Mod Queen and Mod Fan: datums, web members and
the heel members of the five web-solver modules."""

import dataclasses
import itertools
import math
import types

import pytest

import post_reference as ref
from tarvok_truss_core import fan_truss_solver as fan
from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import king_truss_solver as king
from tarvok_truss_core import modfan_truss_solver as modfan
from tarvok_truss_core import modqueen_truss_solver as modqueen
from tarvok_truss_core import queen_truss_solver as queen
from web_checks import first_folded_web, flat, raises_exactly

MODULES = {"king": king, "queen": queen, "fan": fan, "modqueen": modqueen, "modfan": modfan}
ERRORS = {"king": king.KingCalculationError, "queen": queen.QueenCalculationError, "fan": fan.FanCalculationError,
          "modqueen": modqueen.ModQueenCalculationError, "modfan": modfan.ModFanCalculationError}
WORDS = {"king": "King", "queen": "Queen", "fan": "Fan", "modqueen": "Mod Queen", "modfan": "Mod Fan"}
LAYOUTS = ["queen", "fan", "modqueen", "modfan"]

DATUMS_KEYS = {
    "queen": ["x2", "y2", "kpx1", "kpx4", "kpy2", "theta1", "cwy2", "cwx3", "cwy3", "cwx4", "cwy4", "cwx5"],
    "fan": ["x2", "y2", "x3", "y3", "x5", "x6", "x9", "theta1", "w1y2", "w1x3", "w1x4", "w1x5", "w1y5", "w1x6",
            "w1y6", "w2x1", "w2x2", "w2y3", "w2y4", "theta2", "w3x1", "w3x2", "w3x3", "w3y3", "w3x4", "w3y4",
            "w3x5", "w3y5"],
    "modqueen": ["x2", "y2", "x3", "y3", "x5", "x6", "x8", "x9", "x10", "w1x1", "w1y2", "w1x4", "theta2", "w2x1",
                 "w2x2", "w2x3", "w2y3", "w2x4", "w2y4", "w2x5", "w2y5", "w2x6", "w2y6", "theta3", "w3y2", "w3x3",
                 "w3y5", "w3x6", "w3y6", "theta4", "w4x2", "w4x3", "w4y3", "w4x4", "w4y4", "w4y5"],
    "modfan": ["x2", "y2", "x3", "y3", "x4", "y4", "x5", "y5", "x6", "x7", "x8", "x9", "x10", "x11", "x12", "kpx1",
               "kpy2", "kpx4", "w2x1", "w2x2", "w2y3", "w2y4", "theta1", "w1x1", "w1y2", "w1x3", "w1y3", "w1x4",
               "w1y4", "w1x5", "w1y5", "w1x6", "theta2", "w3x1", "w3y2", "w3x3", "w3y3", "w3x4", "w3y4", "w3x5",
               "w3y5", "w3x6", "theta3", "w4x1", "w4x2", "w4x3", "w4y3", "w4x4", "w4y4", "w4x5", "w4y5"],
}

DATUMS_FIELDS = ("phi", "web_depth", "span", "scarf_total", "peak_x", "peak_y", "bottom_chord_top")


def geometry(**fields):
    """The worked example of the layouts: span 240, scarf 12, 2x4 webs, 6/12
    pitch, peak at mid-span, bottom chord top 3.5."""
    base = dict(phi=math.atan(0.5), web_depth=3.5, span=240.0, scarf_total=12.0, peak_x=120.0, peak_y=60.0,
                bottom_chord_top=3.5)
    base.update(fields)
    return types.SimpleNamespace(**base)


WORKED = geometry()


def datums(kind, g):
    return getattr(MODULES[kind], f"_{kind}_datums")(g)


def core(kind, g):
    if kind == "king":
        return (king._king_post(g),)
    return getattr(MODULES[kind], f"_{kind}_core_members")(g)


def as_plain(members):
    return [(m.name, list(m.points), m.grain_angle) for m in members]


def reference_plain(members):
    return [(name, ref.cleaned(points), grain) for name, points, grain in members]


# ---------------------------------------------------------------------------
# Module contents
# ---------------------------------------------------------------------------

def test_king_post_is_one_member_not_a_tuple():
    kp = king._king_post(geometry=WORKED)
    assert type(kp) is fts.MemberProfile
    assert kp.name == "KP" and kp.grain_angle == math.pi * 0.5
    assert list(kp.points) == [(121.75, 3.5), (121.75, 59.125), (120.0, 60.0), (118.25, 59.125), (118.25, 3.5)]


# ---------------------------------------------------------------------------
# Datums
# ---------------------------------------------------------------------------

@pytest.mark.parametrize("kind", LAYOUTS)
def test_datums_keys_in_table_order_new_dict_every_call(kind):
    first = datums(kind, WORKED)
    assert type(first) is dict and list(first) == DATUMS_KEYS[kind]
    assert all(type(v) is float for v in first.values())
    second = datums(kind, WORKED)
    assert first is not second and first == second
    first.clear()
    assert datums(kind, WORKED) == second


def _calculated(span, pitch, lumber, heel):
    p = {"span": span, "pitch_x_12": pitch, "overhang_left": 12, "overhang_right": 10, "top_chord_depth": lumber,
         "bottom_chord_depth": lumber, "web_depth": lumber, "ply_thickness": 1.5, "gable_stud_spacing": 24}
    if heel is not None:
        p.update(raised_heel="YES", heel_height=heel)
    return p


# A grid of real trusses: spans, pitches, lumber and every heel type.
GRID = list(itertools.product([96, 240, 313.5, 1000], [3, 6, 9.5, 14], [3.5, 5.5], [None, 6.0, 8.0, 10.0, 16.0]))


@pytest.mark.parametrize("kind", list(MODULES))
def test_trusses_follow_the_formulas_bit_for_bit(kind):
    calculate = getattr(MODULES[kind], f"calculate_{kind}")
    seen = set()
    for span, pitch, lumber, heel in GRID:
        p = _calculated(span, pitch, lumber, heel)
        try:
            fink = fts.calculate_fink(p, "IMPERIAL")
        except fts.FinkCalculationError as exc:  # e.g. a heel below the standard height of a steep pitch
            with pytest.raises(ERRORS[kind]) as info:
                calculate(p, "IMPERIAL")
            assert str(info.value) == str(exc)
            continue
        expected = reference_plain(ref.normal_members(kind, fink))
        folded = first_folded_web(expected)
        if folded is not None:  # short spans with deep lumber fold a web over itself
            raises_exactly(ERRORS[kind], f"The selected dimensions produce an invalid {WORDS[kind]} {folded} web",
                           calculate, p, "IMPERIAL")
            continue
        got = calculate(p, "IMPERIAL")
        seen.add(got.heel_type)
        assert got.normal_members[:3] == fink.normal_members[:3]
        assert as_plain(got.normal_members[3:]) == expected, (span, pitch, lumber, heel)
    assert seen == {"STANDARD", "WEDGE", "SLIDER_2X4", "SLIDER_2X6", "VERTICAL"}


ODD_GEOMETRIES = {
    "worked": WORKED,
    "off_centre_peak": geometry(phi=0.61, web_depth=5.5, span=287.3, scarf_total=7.9, peak_x=131.7, peak_y=81.3,
                                bottom_chord_top=4.1),
    "negative_runs": geometry(span=30.0, scarf_total=12.0, peak_x=15.0, peak_y=7.5, bottom_chord_top=1.0),
    "deep_bottom_chord": geometry(bottom_chord_top=-12.0),
    "metric": geometry(phi=math.atan(0.35), web_depth=89.0, span=9144.0, scarf_total=203.2, peak_x=4572.0,
                       peak_y=4572.0 * math.tan(math.atan(0.35)), bottom_chord_top=61.3),
}


@pytest.mark.parametrize("name", list(ODD_GEOMETRIES))
@pytest.mark.parametrize("kind", list(MODULES))
def test_layouts_and_vertical_heels_follow_the_formulas_bit_for_bit(kind, name):
    g = ODD_GEOMETRIES[name]
    if kind != "king":
        assert list(datums(kind, g).items()) == list(ref.TYPES[kind][0](g).items())
    assert as_plain(core(kind, g)) == reference_plain(ref.TYPES[kind][1](g))
    assert as_plain(MODULES[kind]._vertical_members(g)) == reference_plain(ref.vertical(kind, g))


@pytest.mark.parametrize("kind", LAYOUTS)
def test_negative_runs_give_negative_angles(kind):
    # A clear span shorter than the webs are deep is built as the formulas say.
    d = datums(kind, ODD_GEOMETRIES["negative_runs"])
    assert any(v < 0.0 for k, v in d.items() if k.startswith("theta"))


QUEEN_WORKED = {"x2": 66.0, "y2": 33.0, "kpx1": 121.75, "kpx4": 118.25, "kpy2": 59.125, "theta1": 0.514,
                "cwy2": 5.510, "cwx3": 67.888, "cwy3": 33.944, "cwx4": 64.112, "cwy4": 32.056, "cwx5": 114.691}
FAN_WORKED = {"x2": 48.0, "y2": 24.0, "x3": 84.0, "y3": 42.0, "x5": 156.0, "x6": 192.0, "x9": 84.0,
              "theta1": 1.026, "w1y2": 56.624, "w1x3": 87.796, "w1x4": 85.75, "w1x5": 85.75, "w1y5": 6.876,
              "w1x6": 117.064, "w1y6": 58.532, "w2x1": 82.25, "w2x2": 85.75, "w2y3": 42.875, "w2y4": 41.125,
              "theta2": 0.539, "w3x1": 82.25, "w3x2": 78.843, "w3x3": 46.143, "w3y3": 23.072, "w3x4": 49.857,
              "w3y4": 24.928, "w3x5": 82.25, "w3y5": 5.540}


@pytest.mark.parametrize("kind, values", [("queen", QUEEN_WORKED), ("fan", FAN_WORKED)])
def test_worked_example_datums(kind, values):
    d = datums(kind, WORKED)
    assert d == pytest.approx(values, abs=5e-4)


def test_queen_worked_members():
    kp, cwl, cwr = queen._queen_core_members(WORKED)
    assert kp == king._king_post(WORKED)  # the same post as the King post's
    assert cwr.points[0] == (121.75, 3.5)  # on the king post's right face
    assert list(cwr.points) == [(240.0 - x, z) for x, z in cwl.points]
    assert cwl.grain_angle == pytest.approx(-0.514, abs=5e-4) and cwr.grain_angle == -cwl.grain_angle


def test_fan_worked_members():
    w1l, w1r, w2l, w2r, w3l, w3r = fan._fan_core_members(geometry(peak_x=121.0))
    # Both W1 start at the peak: the first two points are shared, not mirrored.
    assert w1l.points[:2] == w1r.points[:2] == ((121.0, 60.0), (121.0, w1l.points[1][1]))
    assert list(w1r.points[2:]) == [(240.0 - x, z) for x, z in w1l.points[2:]]
    for left, right in ((w2l, w2r), (w3l, w3r)):
        assert list(right.points) == [(240.0 - x, z) for x, z in left.points]
    assert w2l.grain_angle == w2r.grain_angle == math.pi * 0.5
    assert (len(w1l.points), len(w2l.points), len(w3l.points)) == (6, 4, 5)


# (kind, geometry changes, message tail, why); checks run in the Part's order,
# so a geometry failing several checks reports the first.
DATUMS_ERRORS = [
    ("queen", dict(peak_x=67.75), "web run", "king post's left face on the quarter point"),
    ("queen", dict(bottom_chord_top=33.0, peak_x=67.75), "web run", "run before angle"),
    ("queen", dict(bottom_chord_top=math.tan(math.atan(0.5)) * 66.0), "diagonal web", "level diagonal"),
    ("fan", dict(peak_x=85.75), "W1 run", "W1 standing vertical"),
    ("fan", dict(peak_y=3.5), "W1 web", "level W1"),
    ("fan", dict(phi=0.0, peak_y=0.0, bottom_chord_top=0.0), "W1 web", "W1 before W3"),
    ("fan", dict(span=34.5, peak_x=30.0, peak_y=20.0), "W3 run", "W3 standing vertical"),
    ("fan", dict(span=34.5, peak_x=17.25, peak_y=20.0), "W1 run", "W1 run before W3 run"),
    ("fan", dict(bottom_chord_top=math.tan(math.atan(0.5)) * 48.0), "W3 web", "level W3"),
    ("modqueen", dict(peak_x=85.75), "W2 run", "W2 standing vertical"),
    ("modqueen", dict(bottom_chord_top=math.tan(math.atan(0.5)) * 84.0), "W2 web", "level W2"),
    ("modqueen", dict(span=24.0, peak_x=12.0, peak_y=6.0), "W3 run", "no clear span"),
    ("modqueen", dict(span=200000.00000001202, scarf_total=100000.0, peak_x=100000.00000000601,
                      peak_y=math.tan(math.atan(0.5)) * 100000.00000000601,
                      bottom_chord_top=math.tan(math.atan(0.5)) * 100000.0 - 1e-03), "W4 run",
     "W3 run just above the tolerance, W4 run within it"),
    ("modqueen", dict(bottom_chord_top=math.tan(math.atan(0.5)) * 48.0), "W4 web", "level W4"),
    ("modfan", dict(peak_x=94.75), "W1 run", "W1 standing vertical"),
    ("modfan", dict(bottom_chord_top=math.tan(math.atan(0.5)) * 93.0), "W1 web", "level W1"),
    ("modfan", dict(span=38.0, peak_x=30.0, peak_y=15.0), "W3 run", "W3 standing vertical"),
    ("modfan", dict(span=200013.99999999205, scarf_total=100000.0, peak_x=150000.0, peak_y=75000.0,
                    bottom_chord_top=math.tan(math.atan(0.5)) * 100005.25 - 1e-03), "W4 run",
     "W3 run just above the tolerance, W4 run within it"),
    ("modfan", dict(bottom_chord_top=math.tan(math.atan(0.5)) * 39.0), "W4 web", "level W4"),
]


@pytest.mark.parametrize("kind, changes, tail, why", DATUMS_ERRORS, ids=[f"{e[0]}-{e[3]}" for e in DATUMS_ERRORS])
def test_datums_guard_messages(kind, changes, tail, why):
    g = geometry(**changes)
    with pytest.raises(ref.Refused, match=f"^{tail}$"):
        ref.TYPES[kind][0](g)
    message = f"The selected dimensions produce an invalid {WORDS[kind]} {tail}"
    for fn in (getattr(MODULES[kind], f"_{kind}_datums"), getattr(MODULES[kind], f"_{kind}_core_members"),
               MODULES[kind]._vertical_members):
        assert raises_exactly(ERRORS[kind], message, fn, g).__cause__ is None


@pytest.mark.parametrize("kind", LAYOUTS)
@pytest.mark.parametrize("field, value", [("peak_y", math.inf), ("peak_y", math.nan), ("span", 1e308),
                                          ("web_depth", 1e308)])
def test_datums_never_hold_inf_or_nan(kind, field, value):
    g = geometry(**{field: value})
    with pytest.raises(ERRORS[kind]) as info:
        datums(kind, g)
    assert type(info.value) is ERRORS[kind]
    assert str(info.value).startswith("The selected dimensions produce ")


@pytest.mark.parametrize("kind", list(MODULES))
def test_members_never_hold_inf_or_nan(kind):
    with pytest.raises(fts.FinkCalculationError):
        core(kind, geometry(peak_y=math.inf))


# ---------------------------------------------------------------------------
# Attributes read
# ---------------------------------------------------------------------------

READS = [
    ("king", "_king_post", ("web_depth", "peak_x", "peak_y", "bottom_chord_top", "phi")),
    ("king", "_vertical_members", ("phi", "web_depth", "span", "bottom_chord_top", "peak_x")),
    *[(kind, f"_{kind}_{what}", DATUMS_FIELDS) for kind in LAYOUTS for what in ("datums", "core_members")],
    *[(kind, "_vertical_members", DATUMS_FIELDS) for kind in LAYOUTS],
    *[(kind, "_wedge_members", ("wedge_depth", "phi", "bottom_chord_depth", "buttcut", "scarf_total",
                                "bottom_chord_top", "span")) for kind in MODULES],
    *[(kind, "_slider_members", ("slider_depth", "phi", "span", "scarf_total", "bottom_chord_top"))
      for kind in MODULES],
]
ALL_FIELDS = dict(phi=math.atan(0.5), web_depth=3.5, span=240.0, scarf_total=12.0, peak_x=120.0, peak_y=60.0,
                  bottom_chord_top=3.5, bottom_chord_depth=3.5, buttcut=1.5, wedge_depth=2.5, slider_depth=3.5)


@pytest.mark.parametrize("kind, function, fields", READS, ids=[f"{r[0]}-{r[1]}" for r in READS])
def test_functions_read_only_their_own_attributes(kind, function, fields):
    fn = getattr(MODULES[kind], function)
    full = fn(types.SimpleNamespace(**ALL_FIELDS))
    assert fn(types.SimpleNamespace(**{f: ALL_FIELDS[f] for f in fields})) == full
    for missing in fields:
        with pytest.raises(AttributeError, match=missing):
            fn(types.SimpleNamespace(**{f: ALL_FIELDS[f] for f in fields if f != missing}))


# ---------------------------------------------------------------------------
# Heel members
# ---------------------------------------------------------------------------

HEEL = types.SimpleNamespace(span=240.0, phi=math.atan(0.5), bottom_chord_depth=3.5, buttcut=1.5, scarf_total=10.0,
                             bottom_chord_top=2.0, wedge_depth=2.5, slider_depth=3.5)


@pytest.mark.parametrize("kind, left_grain", [("king", -1), ("queen", -1), ("fan", 1), ("modqueen", 1),
                                              ("modfan", 1)])
def test_slider_grains_per_type(kind, left_grain):
    left, right = MODULES[kind]._slider_members(HEEL)
    assert (left.name, right.name) == ("SLDRL", "SLDRR")
    assert left.grain_angle == left_grain * HEEL.phi and right.grain_angle == -left.grain_angle
    # The outlines are the template's (run span / 8.0) whatever the grain.
    assert flat(left.points) == pytest.approx([0.0, 0.0, 0.0, 2.0, 10.0, 2.0, 30.0, 12.0, 28.435, 15.130], abs=5e-4)
    assert as_plain((left, right)) == reference_plain(ref.sliders(HEEL, left_grain))


@pytest.mark.parametrize("kind", list(MODULES))
@pytest.mark.parametrize("function, field", [("_wedge_members", "wedge_depth"), ("_slider_members", "slider_depth")])
@pytest.mark.parametrize("bad", [None, 0.0, -1.0, math.nan])
def test_lumber_depth_is_checked_before_anything_else(kind, function, field, bad):
    # Nothing but the depth is read before it is refused.
    message = f"The {WORDS[kind]} {field.replace('_', ' ')} is invalid"
    raises_exactly(ERRORS[kind], message, getattr(MODULES[kind], function), types.SimpleNamespace(**{field: bad}))


@pytest.mark.parametrize("kind", list(MODULES))
def test_wedge_pitch(kind):
    flat_roof = types.SimpleNamespace(**{**vars(HEEL), "phi": 0.0})
    raises_exactly(ERRORS[kind], f"The {WORDS[kind]} wedge pitch is invalid", MODULES[kind]._wedge_members,
                   flat_roof)
    left, right = MODULES[kind]._wedge_members(HEEL)
    assert flat(left.points) == pytest.approx([4.0, 2.0, 10.0, 2.0, 10.0, 4.5], abs=1e-12)
    assert right.points[1] == (230.0, 2.0)


def test_queen_vertical_worked_example():
    hwl, hwr, stl, str_ = queen._vertical_members(WORKED)
    assert flat(hwl.points) == pytest.approx([0.0, 0.0, 0.0, 3.5, 3.5, 3.5, 3.5, 1.75], abs=1e-12)
    assert hwr.points[2] == (236.5, 3.5) and hwl.grain_angle == hwr.grain_angle == math.pi * 0.5
    expected = [(3.5, 3.5), (3.5, 5.412), (64.112, 32.056), (67.920, 29.907), (7.849, 3.5)]
    assert flat(stl.points) == pytest.approx(flat(expected), abs=5e-4)
    assert stl.points[2] == (queen._queen_datums(WORKED)["cwx4"], queen._queen_datums(WORKED)["cwy4"])
    assert stl.grain_angle == pytest.approx(0.414, abs=5e-4) and str_.grain_angle == -stl.grain_angle
    assert list(str_.points) == [(240.0 - x, z) for x, z in stl.points]


@pytest.mark.parametrize("bottom_chord_top, expected, grain", [
    (3.5, [(3.5, 3.5), (3.5, 5.394), (46.143, 23.072), (49.883, 20.833), (8.070, 3.5)], 0.393),
    (-12.0, [(3.5, -12.0), (3.5, -9.736), (39.306, 19.653), (46.363, 23.182), (47.573, 21.910), (6.258, -12.0)],
     0.687),
])
def test_fan_vertical_worked_examples(bottom_chord_top, expected, grain):
    g = geometry(bottom_chord_top=bottom_chord_top)
    _, _, stl, str_ = fan._vertical_members(g)
    assert flat(stl.points) == pytest.approx(flat(expected), abs=5e-4)
    assert stl.grain_angle == pytest.approx(grain, abs=5e-4) and str_.grain_angle == -stl.grain_angle
    assert list(str_.points) == [(240.0 - x, z) for x, z in stl.points]


def king_heel(bottom_chord_top, peak_x=60.0):
    return geometry(peak_x=peak_x, bottom_chord_top=bottom_chord_top)


def king_strut_degrees(g):
    heel_top = math.tan(g.phi) * g.web_depth
    run = (g.peak_x - g.web_depth * 0.5) - g.web_depth
    return math.atan((heel_top - g.bottom_chord_top) / run) * (180.0 / math.pi)


def king_strut_geometry(where):
    """A King vertical heel whose strut rises at `where` degrees, or at exactly
    10.0 degrees ("exact") or the nearest angle either side of it ("above",
    "below")."""
    g = king_heel(0.0)
    heel_top = math.tan(g.phi) * g.web_depth
    run = (g.peak_x - g.web_depth * 0.5) - g.web_depth
    degrees = 10.0 if isinstance(where, str) else where
    g.bottom_chord_top = heel_top - run * math.tan(math.radians(degrees))
    if isinstance(where, str):
        for _ in range(1000):
            if king_strut_degrees(g) == 10.0:
                break
            g.bottom_chord_top = math.nextafter(g.bottom_chord_top,
                                                math.inf if king_strut_degrees(g) > 10.0 else -math.inf)
        assert king_strut_degrees(g) == 10.0
        while where != "exact" and king_strut_degrees(g) == 10.0:
            g.bottom_chord_top = math.nextafter(g.bottom_chord_top, -math.inf if where == "above" else math.inf)
        assert (king_strut_degrees(g) > 10.0) == (where == "above")
    return g


@pytest.mark.parametrize("where, count", [("exact", 5), ("above", 6), ("below", 5), (7.0, 5), (22.0, 6),
                                          (-4.0, 5)])
def test_king_strut_switches_above_ten_degrees(where, count):
    g = king_strut_geometry(where)
    hwl, hwr, stl, str_ = king._vertical_members(g)
    assert len(stl.points) == count
    assert as_plain((hwl, hwr, stl, str_)) == reference_plain(ref.king_vertical(g))
    heel_corner = (g.web_depth, math.tan(g.phi) * g.web_depth)
    assert stl.points[0] == (g.peak_x - g.web_depth * 0.5, g.bottom_chord_top)  # the king post's foot
    assert heel_corner in stl.points
    assert str_.grain_angle == -stl.grain_angle
    assert list(str_.points) == [(g.span - x, z) for x, z in stl.points]
    if count == 6:
        # The centre line aims at the heel web's corner.
        assert -stl.grain_angle == math.atan((heel_corner[1] - g.bottom_chord_top) / (g.peak_x - 5.25))
    else:
        # The upper edge starts a full web depth above the foot corner.
        assert stl.points[1][1] == g.bottom_chord_top + g.web_depth / math.cos(-stl.grain_angle)


def _king_bz_for_strut_along_the_chord():
    """Bottom chord placing the fitted King strut parallel to the top chord's
    underside (its angle -phi)."""
    level = "The selected dimensions produce an invalid King heel strut"

    def f(bz):
        try:
            return -king._vertical_members(king_heel(bz))[2].grain_angle + math.atan(0.5)
        except fts.FinkCalculationError as exc:
            if str(exc) != level:
                raise
            return 0.0

    lo, hi = 1.75, 40.0
    assert f(lo) > 0.0 > f(hi)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        value = f(mid)
        if value == 0.0:
            return mid
        lo, hi = (mid, hi) if value > 0.0 else (lo, mid)
    return lo


KING_STRUT_ERRORS = [
    ("heel-strut run", lambda: geometry(peak_x=5.25)),  # the king post's face on the heel web
    ("heel-strut run", lambda: geometry(peak_x=5.25 + 5e-10)),
    ("scarfed King strut", lambda: geometry(peak_x=5.25 + 5e-09, bottom_chord_top=-10.0)),  # standing vertical
    ("King strut angle", lambda: geometry(peak_x=5.25 + 5e-09, bottom_chord_top=12.0)),  # hanging vertical
    ("King heel strut", lambda: king_heel(_king_bz_for_strut_along_the_chord())),
]


@pytest.mark.parametrize("tail, make", KING_STRUT_ERRORS, ids=[f"{e[0]}-{i}" for i, e in enumerate(KING_STRUT_ERRORS)])
def test_king_strut_errors(tail, make):
    g = make()
    text = tail if tail.startswith(("scarfed", "King")) else f"King {tail}"
    with pytest.raises(ref.Refused):
        ref.king_vertical(g)
    error = raises_exactly(king.KingCalculationError, f"The selected dimensions produce an invalid {text}",
                           king._vertical_members, g)
    assert error.__cause__ is None


@pytest.mark.parametrize("kind", LAYOUTS)
def test_vertical_strut_ends_at_the_types_corner(kind):
    g = fts.calculate_fink(_calculated(313.5, 8, 3.5, 16.0), "IMPERIAL")
    x_key, z_key, _ = ref.TYPES[kind][2]
    d = datums(kind, g)
    assert (d[x_key], d[z_key]) in MODULES[kind]._vertical_members(g)[2].points


@pytest.mark.parametrize("kind", list(MODULES))
def test_calculated_truss_keeps_the_fink_record(kind):
    p = _calculated(240, 6, 3.5, 16.0)
    g = getattr(MODULES[kind], f"calculate_{kind}")(p, "IMPERIAL")
    fink = fts.calculate_fink(p, "IMPERIAL")
    assert dataclasses.replace(g, normal_members=fink.normal_members) == fink
    assert fts.calculate_fink(p, "IMPERIAL") == fink  # nothing shared was changed
