"""Double, Triple and Quad Fink webs: datums, web members and the heel members
(wedge, slider, vertical heel with strut) of the three web-solver modules."""

import dataclasses
import math
import types

import pytest

from tarvok_truss_core import double_fink_truss_solver as dfs
from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import quad_fink_truss_solver as qfs
from tarvok_truss_core import triple_fink_truss_solver as tfs
from web_checks import flat, raises_exactly


DOUBLE_KEYS = [
    "x2", "y2", "x3", "y3", "x4", "x5", "x6", "x8", "x9", "x10", "x11",
    "theta1", "w1y2", "w1x3", "w1y5", "w1x6", "w1y6",
    "theta2", "w2x2", "w2y3", "w2x5", "w2y5", "w2y6",
    "theta3", "w3y2", "w3x3", "w3y5", "w3x6", "w3y6",
    "theta4", "w4x2", "w4x3", "w4y3", "w4x4", "w4y4", "w4y5",
]

TRIPLE_KEYS = [
    "x2", "y2", "x3", "y3", "x4", "y4", "x5", "y5", "x6", "x7", "x8",
    "x10", "x11", "x12", "x13", "x14", "x15",
    "theta1", "w1y2", "w1x3", "w1y5", "w1x6", "w1y6",
    "theta2", "w2x2", "w2y3", "w2x5", "w2y5", "w2y6",
    "theta3", "w3y2", "w3x3", "w3y5", "w3x6", "w3y6",
    "theta4", "w4x2", "w4y3", "w4x5", "w4y5", "w4y6",
    "theta5", "w5y2", "w5x3", "w5y5", "w5x6", "w5y6",
    "theta6", "w6x2", "w6x3", "w6y3", "w6x4", "w6y4", "w6y5",
]

QUAD_KEYS = [
    "x2", "y2", "x3", "y3", "x4", "y4", "x5", "y5", "x6", "y6",
    "x7", "x8", "x9", "x10", "x12", "x13", "x14", "x15", "x16", "x17", "x18", "x19",
    "theta1", "w1y2", "w1x3", "w1y5", "w1x6", "w1y6",
    "theta2", "w2x2", "w2y3", "w2x5", "w2y5", "w2y6",
    "theta3", "w3y2", "w3x3", "w3y5", "w3x6", "w3y6",
    "theta4", "w4x2", "w4y3", "w4x5", "w4y5", "w4y6",
    "theta5", "w5y2", "w5x3", "w5y5", "w5x6", "w5y6",
    "theta6", "w6x2", "w6y3", "w6x5", "w6y5", "w6y6",
    "theta7", "w7y2", "w7x3", "w7y5", "w7x6", "w7y6",
    "theta8", "w8x2", "w8x3", "w8y3", "w8x4", "w8y4", "w8y5",
]


@dataclasses.dataclass(frozen=True)
class Kind:
    module: types.ModuleType
    error: type
    words: str
    datums: object
    core: object
    keys: list
    webs: int            # diagonal webs per half
    top_panels: float
    bottom_panels: float
    slider_divisor: float
    strut_keys: tuple    # corner x, corner z, angle of the outermost web

    @property
    def names(self):
        return [f"W{k}{side}" for k in range(1, self.webs + 1) for side in "LR"]


KINDS = {
    "double": Kind(dfs, dfs.DoubleFinkCalculationError, "Double Fink", dfs._double_fink_datums,
                   dfs._double_fink_core_members, DOUBLE_KEYS, 4, 6.0, 5.0, 8.0, ("w4x3", "w4y3", "theta4")),
    "triple": Kind(tfs, tfs.TripleFinkCalculationError, "Triple Fink", tfs._triple_fink_datums,
                   tfs._triple_fink_core_members, TRIPLE_KEYS, 6, 8.0, 7.0, 8.0, ("w6x3", "w6y3", "theta6")),
    "quad": Kind(qfs, qfs.QuadFinkCalculationError, "Quad Fink", qfs._quad_fink_datums,
                 qfs._quad_fink_core_members, QUAD_KEYS, 8, 10.0, 9.0, 10.0, ("w8x3", "w8y3", "theta8")),
}
ALL = list(KINDS)


def geometry(**fields):
    """A geometry carrying only the seven fields the datums read."""
    base = dict(phi=math.atan(0.5), web_depth=3.5, span=240.0, scarf_total=6.5,
                peak_x=120.0, peak_y=60.0, bottom_chord_top=3.25)
    base.update(fields)
    return types.SimpleNamespace(**base)


# The worked example of the Triple and Quad Fink layouts (6/12 pitch, standard heel).
WORKED = geometry()
# The worked example of the Double Fink layout.
DOUBLE_WORKED = geometry(phi=math.atan(7 / 12), span=300.0, scarf_total=6.25, peak_x=150.0, peak_y=87.5,
                         bottom_chord_top=3.5)


def worked(kind):
    return DOUBLE_WORKED if kind == "double" else WORKED


def signed_area(points):
    return 0.5 * sum(x1 * z2 - x2 * z1 for (x1, z1), (x2, z2) in zip(points, points[1:] + points[:1]))


def by_name(members):
    return {m.name: m for m in members}


# ---------------------------------------------------------------------------
# Reference of the datums formulas (evaluated in the written order, so the
# module must agree bit for bit).
# ---------------------------------------------------------------------------

def reference_datums(kind, g):
    k = KINDS[kind]
    phi = g.phi
    tan_phi = math.tan(phi)
    web_half = g.web_depth * 0.5
    span, scarf, peak_x, peak_y, bz = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    ltcp = (span - 2.0 * scarf) / k.top_panels
    lbcp = (span - 2.0 * scarf) / k.bottom_panels
    half = k.webs // 2
    top = {i: scarf + i * ltcp for i in range(1, half + 1)}     # from the left heel
    bottom = {i: scarf + i * lbcp for i in range(1, half + 1)}  # from the left heel
    out = {}
    # Station keys: top joints 2.. from the left, bottom joints numbered from the right heel.
    peak_joint = half + 2
    last_top = 2 * half + 2
    for i in range(1, half + 1):
        out[f"x{i + 1}"] = top[i]
        out[f"y{i + 1}"] = tan_phi * top[i]
        out[f"x{last_top - i + 1}"] = span - top[i]
    out[f"x{peak_joint}"] = peak_x
    if kind != "double":
        out[f"y{peak_joint}"] = peak_y
    left_end = last_top + 1 + 2 * half  # number of the bottom joint next to the left heel
    for i in range(1, half + 1):
        out[f"x{left_end - i + 1}"] = bottom[i]
        out[f"x{left_end - 2 * half + i}"] = span - bottom[i]

    for w in range(1, k.webs + 1):
        j = (w + 1) // 2
        foot = bottom[half - j + 1]
        if w == 1:
            head = (peak_x, peak_y)
        else:
            i = half - j + 2 if w % 2 else half - j + 1
            head = (top[i], tan_phi * top[i])
        xh, yh = head
        rise = yh - bz
        if w % 2:  # rises to the right
            theta = math.atan(rise / (xh - foot))
            s, c, term = math.sin(theta), math.cos(theta), math.sin(theta - phi)
            out[f"theta{w}"] = theta
            out[f"w{w}y2"] = yh - web_half / c
            out[f"w{w}x3"] = foot + web_half / s
            out[f"w{w}y5"] = bz + web_half / c
            out[f"w{w}x6"] = xh - math.cos(phi) * web_half / term
            out[f"w{w}y6"] = yh - math.sin(phi) * web_half / term
        else:
            theta = math.atan(rise / (foot - xh))
            s, c, term = math.sin(theta), math.cos(theta), math.cos(math.pi * 0.5 - theta - phi)
            out[f"theta{w}"] = theta
            out[f"w{w}x2"] = foot - web_half / s
            if w == k.webs:
                out[f"w{w}x3"] = xh - math.cos(phi) * web_half / term
                out[f"w{w}y3"] = yh - math.sin(phi) * web_half / term
                out[f"w{w}x4"] = xh + math.cos(phi) * web_half / term
                out[f"w{w}y4"] = yh + math.sin(phi) * web_half / term
                out[f"w{w}y5"] = bz + web_half / c
            else:
                out[f"w{w}y3"] = yh - web_half / c
                out[f"w{w}x5"] = xh + math.cos(phi) * web_half / term
                out[f"w{w}y5"] = yh + math.sin(phi) * web_half / term
                out[f"w{w}y6"] = bz + web_half / c
    return out


def _calculated(**changes):
    p = {"span": 240, "pitch_x_12": 6, "overhang_left": 12, "overhang_right": 12, "top_chord_depth": 3.5,
         "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16}
    p.update(changes)
    return fts.calculate_fink(p, "IMPERIAL")


REFERENCE_GEOMETRIES = {
    "worked": None,  # the kind's own worked example
    "off_centre_peak": geometry(phi=0.61, web_depth=5.5, span=287.3, scarf_total=7.9, peak_x=131.7, peak_y=81.3,
                                bottom_chord_top=4.1),
    "negative_clear_span": geometry(span=10.0, scarf_total=6.25, peak_x=5.0, peak_y=3.0, bottom_chord_top=1.0),
    "vertical_heel_record": "vertical",
}


def reference_geometry(name, kind):
    g = REFERENCE_GEOMETRIES[name]
    if g is None:
        return worked(kind)
    if g == "vertical":
        return _calculated(span=313.5, pitch_x_12=8, raised_heel="YES", heel_height=18.0)
    return g


# ---------------------------------------------------------------------------
# Datums
# ---------------------------------------------------------------------------

@pytest.mark.parametrize("kind", ALL)
def test_datums_keys_in_table_order(kind):
    k = KINDS[kind]
    d = k.datums(worked(kind))
    assert type(d) is dict
    assert list(d) == k.keys
    assert all(type(v) is float for v in d.values())


@pytest.mark.parametrize("kind", ALL)
def test_datums_is_a_new_dict_on_every_call(kind):
    k = KINDS[kind]
    g = worked(kind)
    first = k.datums(g)
    second = k.datums(geometry=g)
    assert first is not second and first == second
    first["x2"] = -1.0
    first.clear()
    assert k.datums(g) == second and len(second) == len(k.keys)


@pytest.mark.parametrize("name", list(REFERENCE_GEOMETRIES))
@pytest.mark.parametrize("kind", ALL)
def test_datums_follow_the_formulas_bit_for_bit(kind, name):
    g = reference_geometry(name, kind)
    got = KINDS[kind].datums(g)
    expected = reference_datums(kind, g)
    assert set(got) == set(expected)
    wrong = {key: (got[key], expected[key]) for key in expected if got[key] != expected[key]}
    assert not wrong, f"(got, formula) differ: {wrong}"


def angle(value):
    """An angle the example gives exactly (up to floating-point error)."""
    return ("angle", value)

WORKED_VALUES = {
    "double": {
        "x2": 54.167, "y2": 31.597, "x3": 102.083, "y3": 59.549, "x4": 150.000, "x5": 197.917, "x6": 245.833,
        "x8": 236.250, "x9": 178.750, "x10": 121.250, "x11": 63.750, "theta1": 1.241, "w1y2": 82.096,
        "w1x3": 123.100, "w1x6": 147.689, "w1y6": 86.152, "theta2": 1.241, "w2x2": 119.401, "w2x5": 103.625,
        "w2y6": 8.908, "theta3": 0.971, "w3x3": 65.870, "w3x6": 98.556, "theta4": 1.242, "w4x2": 61.901,
        "w4x3": 52.625, "w4y3": 30.698, "w4x4": 55.709, "w4y4": 32.497, "w4y5": 8.921,
    },
    "triple": {
        "x2": 34.875, "x3": 63.25, "x4": 91.625, "x5": 120.0, "x15": 38.929, "x13": 103.786, "x12": 136.214,
        "x10": 201.071, "w6x3": 33.282, "w6y3": 16.641,
        "theta1": angle(math.atan(3.5)), "theta2": angle(math.atan(3.5)), "theta4": angle(math.atan(3.5)),
        "theta6": angle(math.atan(3.5)), "theta3": angle(math.atan(2.1)), "theta5": angle(math.atan(7 / 6)),
    },
    "quad": {
        "x2": 29.2, "x3": 51.9, "x4": 74.6, "x5": 97.3, "x6": 120.0, "x7": 142.7, "x10": 210.8, "x19": 31.722,
        "x18": 56.944, "x17": 82.167, "x16": 107.389, "x15": 132.611, "x12": 208.278, "y2": 14.6, "y5": 48.65,
        "w1y2": 51.933, "w1x3": 109.182, "w1y5": 11.317, "w1x6": 117.983, "w1y6": 58.992, "w8x2": 29.930,
        "w8x3": 27.587, "w8y3": 13.793, "w8x4": 30.813, "w8y4": 15.407, "w8y5": 11.317,
        "theta1": angle(math.atan(4.5)), "theta2": angle(math.atan(4.5)), "theta4": angle(math.atan(4.5)),
        "theta6": angle(math.atan(4.5)), "theta8": angle(math.atan(4.5)), "theta3": angle(math.atan(3.0)),
        "theta5": angle(math.atan(27 / 14)), "theta7": angle(math.atan(1.125)),
    },
}


@pytest.mark.parametrize("kind", ALL)
def test_datums_worked_example(kind):
    d = KINDS[kind].datums(worked(kind))
    for key, value in WORKED_VALUES[kind].items():
        if isinstance(value, tuple):
            assert d[key] == pytest.approx(value[1], rel=1e-12), key
        else:
            assert d[key] == pytest.approx(value, abs=5e-4), key


# With a standard heel (bottom chord top on the top chord's underside line at
# the scarf) and the ridge at mid-span, the web angles depend on the pitch only.
PITCH_ONLY_TANGENTS = {
    "double": {"theta1": 5.0, "theta2": 5.0, "theta3": 2.5, "theta4": 5.0},
    "triple": {"theta1": 7.0, "theta2": 7.0, "theta4": 7.0, "theta6": 7.0, "theta3": 4.2, "theta5": 7 / 3},
    "quad": {"theta1": 9.0, "theta2": 9.0, "theta4": 9.0, "theta6": 9.0, "theta8": 9.0, "theta3": 6.0,
             "theta5": 27 / 7, "theta7": 9 / 4},
}


@pytest.mark.parametrize("kind", ALL)
def test_standard_heel_web_angles_follow_from_the_pitch(kind):
    phi = math.atan(9.0 / 12.0)
    tan_phi = math.tan(phi)
    g = geometry(phi=phi, web_depth=5.5, span=312.0, scarf_total=4.0, peak_x=156.0, peak_y=tan_phi * 156.0,
                 bottom_chord_top=tan_phi * 4.0)
    d = KINDS[kind].datums(g)
    for key, factor in PITCH_ONLY_TANGENTS[kind].items():
        assert math.tan(d[key]) == pytest.approx(factor * tan_phi, rel=1e-12), key


@pytest.mark.parametrize("kind, keys", [
    ("double", ("x4", None)), ("triple", ("x5", "y5")), ("quad", ("x6", "y6"))])
def test_ridge_keys_are_the_geometry_peak(kind, keys):
    # The ridge station is the geometry's peak, not a multiple of the panel length.
    g = geometry(peak_x=120.3, peak_y=61.7)
    d = KINDS[kind].datums(g)
    assert d[keys[0]] == 120.3
    if keys[1]:
        assert d[keys[1]] == 61.7


def _stations(kind, **fields):
    return KINDS[kind].datums(geometry(**fields))


def _bz_on_chord(kind, station):
    """A bottom chord top on the top chord's underside line at `station`."""
    return lambda: math.tan(WORKED.phi) * _stations(kind)[station]


def _bz_equal(kind, key):
    return lambda: _stations(kind)[key]


def _bz_left_web_parallel(kind, foot, head):
    """Left-rising web from `foot` to `head` parallel to the top chord (angle = -phi)."""
    def value():
        d = _stations(kind)
        return d["y" + head[1:]] + math.tan(WORKED.phi) * (d[foot] - d[head])
    return value


# (kind, geometry changes, message tail). A callable change is evaluated on
# the worked example's stations (the stations do not depend on the bottom chord).
DATUMS_ERRORS = [
    ("double", dict(span=12.5, scarf_total=6.25, peak_x=6.25), "W1 run"),
    ("double", dict(peak_y=3.25), "W1 web"),
    ("double", dict(bottom_chord_top=_bz_on_chord("double", "x10")), "W1 web"),  # W1 along the top chord
    ("double", dict(span=13.0, scarf_total=6.5, peak_x=9.0), "W2 run"),
    ("double", dict(bottom_chord_top=_bz_equal("double", "y3")), "W2 web"),
    ("double", dict(bottom_chord_top=_bz_on_chord("double", "x11")), "W3 web"),
    ("double", dict(bottom_chord_top=_bz_equal("double", "y2")), "W4 web"),
    ("triple", dict(span=13.0, scarf_total=6.5, peak_x=6.5), "W1 run"),
    ("triple", dict(peak_y=3.25), "W1 web"),
    ("triple", dict(bottom_chord_top=_bz_on_chord("triple", "x13")), "W1/top-chord intersection"),
    ("triple", dict(span=13.0, scarf_total=6.5, peak_x=9.0), "W2 run"),
    ("triple", dict(bottom_chord_top=_bz_equal("triple", "y4")), "W2 web"),
    ("triple", dict(peak_y=75.0, bottom_chord_top=_bz_left_web_parallel("triple", "x13", "x4")),
     "W2/top-chord intersection"),
    ("triple", dict(bottom_chord_top=_bz_on_chord("triple", "x14")), "W3/top-chord intersection"),
    ("triple", dict(bottom_chord_top=_bz_equal("triple", "y2")), "W6 web"),
    ("quad", dict(span=13.0, scarf_total=6.5, peak_x=6.5), "W1 run"),
    ("quad", dict(peak_y=3.25), "W1 web"),
    ("quad", dict(span=13.0, scarf_total=6.5, peak_x=9.0), "W2 run"),
    ("quad", dict(bottom_chord_top=_bz_on_chord("quad", "x17")), "W3/top-chord intersection"),
    ("quad", dict(peak_y=75.0, bottom_chord_top=_bz_left_web_parallel("quad", "x16", "x5")),
     "W2/top-chord intersection"),
    ("quad", dict(bottom_chord_top=_bz_equal("quad", "y3")), "W6 web"),
    ("quad", dict(bottom_chord_top=_bz_equal("quad", "y2")), "W8 web"),
]


def _resolve(changes):
    return geometry(**{key: (v() if callable(v) else v) for key, v in changes.items()})


@pytest.mark.parametrize("kind, changes, tail", DATUMS_ERRORS)
def test_datums_errors(kind, changes, tail):
    k = KINDS[kind]
    message = f"The selected dimensions produce an invalid {k.words} {tail}"
    g = _resolve(changes)
    raises_exactly(k.error, message, k.datums, g)
    # Every reader lets the datums error through unchanged.
    raises_exactly(k.error, message, k.core, g)
    raises_exactly(k.error, message, k.module._vertical_members, g)


# ---------------------------------------------------------------------------
# _guard_nonzero
# ---------------------------------------------------------------------------

@pytest.mark.parametrize("kind", ["triple", "quad"])
@pytest.mark.parametrize("value", [0.0, -0.0, 1e-09, -1e-09, 5e-10, float("nan")])
def test_guard_nonzero_raises_at_or_below_tolerance(kind, value):
    k = KINDS[kind]
    message = "Die Wände sind zu kurz ≤ 0"
    error = raises_exactly(k.error, message, k.module._guard_nonzero, value, message)
    assert error.__cause__ is None


@pytest.mark.parametrize("kind", ["triple", "quad"])
@pytest.mark.parametrize("value", [1.1e-09, -1.1e-09, -0.5, 3.25])
def test_guard_nonzero_returns_the_value_with_its_sign(kind, value):
    guard = KINDS[kind].module._guard_nonzero
    assert guard(value, "unused") == value
    assert guard(value=value, message="unused") == value


def test_only_triple_and_quad_have_guard_nonzero():
    assert not hasattr(dfs, "_guard_nonzero")
    assert callable(tfs._guard_nonzero) and callable(qfs._guard_nonzero)


# ---------------------------------------------------------------------------
# Web members
# ---------------------------------------------------------------------------

# Left outlines as datums keys: "peak_x"/"peak_y"/"bz" are geometry values.
LEFT_OUTLINES = {
    "double": {
        "W1L": ("theta1", "peak_x peak_y|peak_x w1y2|w1x3 bz|x10 bz|x10 w1y5|w1x6 w1y6"),
        "W2L": ("-theta2", "x10 bz|w2x2 bz|x3 w2y3|x3 y3|w2x5 w2y5|x10 w2y6"),
        "W3L": ("theta3", "x3 y3|x3 w3y2|w3x3 bz|x11 bz|x11 w3y5|w3x6 w3y6"),
        "W4L": ("-theta4", "x11 bz|w4x2 bz|w4x3 w4y3|w4x4 w4y4|x11 w4y5"),
    },
    "triple": {
        "W1L": ("theta1", "peak_x peak_y|peak_x w1y2|w1x3 bz|x13 bz|x13 w1y5|w1x6 w1y6"),
        "W2L": ("-theta2", "x13 bz|w2x2 bz|x4 w2y3|x4 y4|w2x5 w2y5|x13 w2y6"),
        "W3L": ("theta3", "x4 y4|x4 w3y2|w3x3 bz|x14 bz|x14 w3y5|w3x6 w3y6"),
        "W4L": ("-theta4", "x14 bz|w4x2 bz|x3 w4y3|x3 y3|w4x5 w4y5|x14 w4y6"),
        "W5L": ("theta5", "x3 y3|x3 w5y2|w5x3 bz|x15 bz|x15 w5y5|w5x6 w5y6"),
        "W6L": ("-theta6", "x15 bz|w6x2 bz|w6x3 w6y3|w6x4 w6y4|x15 w6y5"),
    },
    "quad": {
        "W1L": ("theta1", "peak_x peak_y|peak_x w1y2|w1x3 bz|x16 bz|x16 w1y5|w1x6 w1y6"),
        "W2L": ("-theta2", "x16 bz|w2x2 bz|x5 w2y3|x5 y5|w2x5 w2y5|x16 w2y6"),
        "W3L": ("theta3", "x5 y5|x5 w3y2|w3x3 bz|x17 bz|x17 w3y5|w3x6 w3y6"),
        "W4L": ("-theta4", "x17 bz|w4x2 bz|x4 w4y3|x4 y4|w4x5 w4y5|x17 w4y6"),
        "W5L": ("theta5", "x4 y4|x4 w5y2|w5x3 bz|x18 bz|x18 w5y5|w5x6 w5y6"),
        "W6L": ("-theta6", "x18 bz|w6x2 bz|x3 w6y3|x3 y3|w6x5 w6y5|x18 w6y6"),
        "W7L": ("theta7", "x3 y3|x3 w7y2|w7x3 bz|x19 bz|x19 w7y5|w7x6 w7y6"),
        "W8L": ("-theta8", "x19 bz|w8x2 bz|w8x3 w8y3|w8x4 w8y4|x19 w8y5"),
    },
}


def _value(key, d, g):
    fields = {"peak_x": g.peak_x, "peak_y": g.peak_y, "bz": g.bottom_chord_top}
    return fields[key] if key in fields else d[key]


@pytest.mark.parametrize("kind", ALL)
def test_core_members_names_order_and_point_counts(kind):
    k = KINDS[kind]
    members = k.core(worked(kind))
    assert type(members) is tuple
    assert [m.name for m in members] == k.names
    outer = f"W{k.webs}"
    assert [len(m.points) for m in members] == [5 if m.name.startswith(outer) else 6 for m in members]
    assert all(isinstance(m, fts.MemberProfile) for m in members)


@pytest.mark.parametrize("name", ["worked", "off_centre_peak", "vertical_heel_record"])
@pytest.mark.parametrize("kind", ALL)
def test_left_outlines_are_built_from_the_datums(kind, name):
    k = KINDS[kind]
    g = reference_geometry(name, kind)
    d = k.datums(g)
    members = by_name(k.core(geometry=g))
    for code, (grain, outline) in LEFT_OUTLINES[kind].items():
        expected = [tuple(_value(key, d, g) for key in point.split()) for point in outline.split("|")]
        assert list(members[code].points) == expected, code
        sign = -1.0 if grain.startswith("-") else 1.0
        assert members[code].grain_angle == sign * d[grain.lstrip("-")], code


@pytest.mark.parametrize("kind", ALL)
def test_right_members_mirror_the_left(kind):
    k = KINDS[kind]
    g = worked(kind)  # ridge at mid-span: every mirrored x is exact
    members = by_name(k.core(g))
    for w in range(1, k.webs + 1):
        left, right = members[f"W{w}L"], members[f"W{w}R"]
        assert list(right.points) == [(g.span - x, z) for x, z in left.points], right.name
        assert right.grain_angle == -left.grain_angle
        area_left, area_right = signed_area(list(left.points)), signed_area(list(right.points))
        assert area_left < 0.0 < area_right, f"{left.name} must run clockwise, {right.name} anticlockwise"
        assert area_right == pytest.approx(-area_left, rel=1e-12)


@pytest.mark.parametrize("kind", ALL)
def test_ridge_webs_share_their_first_two_points(kind):
    # Also with the ridge off mid-span: W1R keeps peak_x itself.
    g = REFERENCE_GEOMETRIES["off_centre_peak"]
    members = by_name(KINDS[kind].core(g))
    left, right = members["W1L"].points, members["W1R"].points
    assert right[:2] == left[:2]
    assert right[0] == (g.peak_x, g.peak_y)


WORKED_AREAS = {
    "triple": [194.0, 144.1, 155.9, 92.4, 122.3, 45.8],
    "quad": [188.1, 149.0, 156.3, 108.3, 125.4, 67.6, 97.7, 33.5],
}


@pytest.mark.parametrize("kind", ["triple", "quad"])
def test_worked_example_areas(kind):
    members = KINDS[kind].core(WORKED)
    areas = [-signed_area(list(m.points)) for m in members if m.name.endswith("L")]
    assert areas == pytest.approx(WORKED_AREAS[kind], abs=0.05)


WORKED_OUTLINES = [
    ("double", "W1L", [(150.0, 87.5), (150.0, 82.096), (123.100, 3.5), (121.25, 3.5), (121.25, 8.904),
                       (147.689, 86.152)], 1.241),
    ("double", "W4L", [(63.75, 3.5), (61.901, 3.5), (52.625, 30.698), (55.709, 32.497), (63.75, 8.921)], -1.242),
    ("double", "W4R", [(236.25, 3.5), (238.099, 3.5), (247.375, 30.698), (244.291, 32.497), (236.25, 8.921)], 1.242),
    ("triple", "W1L", [(120.0, 60.0), (120.0, 53.63), (105.606, 3.25), (103.786, 3.25), (103.786, 9.62),
                       (117.877, 58.938)], math.atan(3.5)),
    ("triple", "W6L", [(38.929, 3.25), (37.109, 3.25), (33.282, 16.641), (36.468, 18.234), (38.929, 9.62)],
     -math.atan(3.5)),
    ("triple", "W6R", [(201.071, 3.25), (202.891, 3.25), (206.718, 16.641), (203.532, 18.234), (201.071, 9.62)],
     math.atan(3.5)),
    ("quad", "W1L", [(120.0, 60.0), (120.0, 51.933), (109.182, 3.25), (107.389, 3.25), (107.389, 11.317),
                     (117.983, 58.992)], math.atan(4.5)),
    ("quad", "W8L", [(31.722, 3.25), (29.930, 3.25), (27.587, 13.793), (30.813, 15.407), (31.722, 11.317)],
     -math.atan(4.5)),
    ("quad", "W8R", [(208.278, 3.25), (210.070, 3.25), (212.413, 13.793), (209.187, 15.407), (208.278, 11.317)],
     math.atan(4.5)),
]


@pytest.mark.parametrize("kind, code, points, grain", WORKED_OUTLINES)
def test_worked_example_outlines(kind, code, points, grain):
    member = by_name(KINDS[kind].core(worked(kind)))[code]
    assert [c for p in member.points for c in p] == pytest.approx([c for p in points for c in p], abs=5e-4)
    assert member.grain_angle == pytest.approx(grain, abs=5e-4 if kind == "double" else 1e-12)


@pytest.mark.parametrize("kind", ALL)
def test_zero_web_depth_collapses_the_first_web_in_profile(kind):
    # _profile's own error reaches the caller as the base class.
    g = types.SimpleNamespace(**{**vars(worked(kind)), "web_depth": 0.0})
    raises_exactly(fts.FinkCalculationError, "Member W1L has fewer than three profile points", KINDS[kind].core, g)


@pytest.mark.parametrize("kind", ["triple", "quad"])
def test_calculated_record_gives_the_worked_example(kind):
    record = _calculated()
    k = KINDS[kind]
    assert k.datums(record) == k.datums(WORKED)
    assert k.core(record) == k.core(WORKED)


# ---------------------------------------------------------------------------
# Wedge and slider heel members
# ---------------------------------------------------------------------------

def heel_geometry(**changes):
    base = dict(span=240.0, phi=math.atan(0.5), bottom_chord_depth=3.5, buttcut=1.5, scarf_total=10.0,
                bottom_chord_top=2.0, wedge_depth=2.5, slider_depth=3.5)
    base.update(changes)
    return types.SimpleNamespace(**base)


@pytest.mark.parametrize("kind", ALL)
def test_wedge_members(kind):
    left, right = KINDS[kind].module._wedge_members(heel_geometry())
    assert (left.name, right.name) == ("WDGL", "WDGR")
    assert flat(left.points) == pytest.approx([4.0, 2.0, 10.0, 2.0, 10.0, 4.5], abs=1e-12)
    assert flat(right.points) == pytest.approx([236.0, 2.0, 230.0, 2.0, 230.0, 4.5], abs=1e-12)
    assert left.grain_angle == 0.0 and right.grain_angle == 0.0
    assert signed_area(list(left.points)) == pytest.approx(-signed_area(list(right.points)))


SLIDER_EXPECTED = {
    8.0: ([0.0, 0.0, 0.0, 2.0, 10.0, 2.0, 30.0, 12.0, 28.435, 15.130],
          [240.0, 0.0, 240.0, 2.0, 230.0, 2.0, 210.0, 12.0, 211.565, 15.130]),
    10.0: ([0.0, 0.0, 0.0, 2.0, 10.0, 2.0, 24.0, 9.0, 22.435, 12.130],
           [240.0, 0.0, 240.0, 2.0, 230.0, 2.0, 216.0, 9.0, 217.565, 12.130]),
}


@pytest.mark.parametrize("kind", ALL)
def test_slider_members_reach_the_module_run(kind):
    k = KINDS[kind]
    g = heel_geometry()
    left, right = k.module._slider_members(g)
    assert (left.name, right.name) == ("SLDRL", "SLDRR")
    exp_left, exp_right = SLIDER_EXPECTED[k.slider_divisor]
    assert flat(left.points) == pytest.approx(exp_left, abs=5e-4)
    assert flat(right.points) == pytest.approx(exp_right, abs=5e-4)
    assert left.points[3][0] == pytest.approx(240.0 / k.slider_divisor, abs=1e-12)
    # Grain along the lower edge, up the slope on either side.
    assert left.grain_angle == g.phi and right.grain_angle == -g.phi
    assert signed_area(list(left.points)) == pytest.approx(-signed_area(list(right.points)))


@pytest.mark.parametrize("kind", ALL)
def test_slider_on_a_bottom_chord_at_zero_keeps_four_points(kind):
    left, right = KINDS[kind].module._slider_members(heel_geometry(bottom_chord_top=0.0))
    assert len(left.points) == 4 and len(right.points) == 4
    assert left.points[:2] == ((0.0, 0.0), (10.0, 0.0))


@pytest.mark.parametrize("kind", ALL)
def test_flat_slider_has_no_pitch_check(kind):
    left, _ = KINDS[kind].module._slider_members(heel_geometry(phi=0.0))
    assert left.points[2][1] == left.points[3][1] == 2.0
    assert left.grain_angle == 0.0


# (function, geometry changes, message tail); the depth checks come first, so a
# flat pitch does not change the message.
HEEL_ERRORS = [
    ("_wedge_members", dict(wedge_depth=None), "wedge depth is invalid"),
    ("_wedge_members", dict(wedge_depth=0.0), "wedge depth is invalid"),
    ("_wedge_members", dict(wedge_depth=-2.5), "wedge depth is invalid"),
    ("_wedge_members", dict(wedge_depth=None, phi=0.0), "wedge depth is invalid"),
    ("_wedge_members", dict(wedge_depth=0.0, phi=0.0), "wedge depth is invalid"),
    ("_wedge_members", dict(phi=0.0), "wedge pitch is invalid"),
    ("_wedge_members", dict(phi=1e-10), "wedge pitch is invalid"),
    ("_slider_members", dict(slider_depth=None), "slider depth is invalid"),
    ("_slider_members", dict(slider_depth=0.0), "slider depth is invalid"),
    ("_slider_members", dict(slider_depth=-3.5), "slider depth is invalid"),
]


@pytest.mark.parametrize("kind", ALL)
@pytest.mark.parametrize("function, changes, tail", HEEL_ERRORS)
def test_wedge_and_slider_errors(kind, function, changes, tail):
    k = KINDS[kind]
    error = raises_exactly(k.error, f"The {k.words} {tail}", getattr(k.module, function),
                           heel_geometry(**changes))
    assert error.__cause__ is None


@pytest.mark.parametrize("kind", ALL)
@pytest.mark.parametrize("function, heel_height, field, scarf_point", [
    ("_wedge_members", 7.0, "wedge_depth", 1), ("_slider_members", 9.0, "slider_depth", 2)])
def test_heel_members_of_calculated_records(kind, function, heel_height, field, scarf_point):
    k = KINDS[kind]
    build = getattr(k.module, function)
    record = _calculated(raised_heel="YES", heel_height=heel_height)
    assert getattr(record, field) == 3.5
    left, right = build(record)
    assert left.points[scarf_point] == (record.scarf_total, record.bottom_chord_top)
    assert right.points[scarf_point] == (record.span - record.scarf_total, record.bottom_chord_top)
    for bad in (None, 0.0):
        raises_exactly(k.error, f"The {k.words} {field.replace('_', ' ')} is invalid", build,
                       dataclasses.replace(record, **{field: bad}))


@pytest.mark.parametrize("kind", ALL)
@pytest.mark.parametrize("function, field", [("_wedge_members", "wedge_depth"), ("_slider_members", "slider_depth")])
def test_depth_check_reads_nothing_before_the_depth(kind, function, field):
    # Nothing but the depth is read before its check.
    k = KINDS[kind]
    try:
        getattr(k.module, function)(types.SimpleNamespace(**{field: None}))
    except AttributeError as exc:
        pytest.fail(f"{function} read another attribute before the depth check: {exc}")
    except fts.FinkCalculationError as exc:
        assert type(exc) is k.error
        assert str(exc) == f"The {k.words} {field.replace('_', ' ')} is invalid"
    else:
        pytest.fail("no error for a missing depth")


@pytest.mark.parametrize("kind", ALL)
def test_tiny_wedge_depth_collapses_in_profile(kind):
    raises_exactly(fts.FinkCalculationError, "Member WDGL has fewer than three profile points",
                   KINDS[kind].module._wedge_members, heel_geometry(wedge_depth=5e-10))


# ---------------------------------------------------------------------------
# Vertical heel members
# ---------------------------------------------------------------------------

def reference_strut(g, corner_x, corner_z, angle):
    """Strut outline and grain from the heel web's foot to the web corner."""
    phi, web_depth, bz = g.phi, g.web_depth, g.bottom_chord_top
    web_half = web_depth * 0.5
    run = corner_x - web_depth
    alpha1 = math.atan((corner_z - bz) / run)
    omega = alpha1 - phi
    if omega * 180.0 / math.pi > 10.0:
        theta = alpha1
        c, s, so = math.cos(theta), math.sin(theta), math.sin(omega)
        corner = math.cos((-math.pi * 0.5 + angle) + theta)
        return theta, [
            (web_depth, bz), (web_depth, bz + web_half / c),
            (corner_x - math.cos(phi) * web_half / so, corner_z - math.sin(phi) * web_half / so),
            (corner_x, corner_z),
            (corner_x + math.cos(angle) * web_half / corner, corner_z - math.sin(angle) * web_half / corner),
            (web_depth + web_half / s, bz)]
    theta = math.atan(((corner_z - bz) - web_half / math.cos(alpha1)) / run)
    for _ in range(2):
        theta = math.atan(((corner_z - bz) - web_half / math.cos(theta)) / run)
    c, s = math.cos(theta), math.sin(theta)
    corner = math.cos((-math.pi * 0.5 + angle) + theta)
    return theta, [
        (web_depth, bz), (web_depth, bz + web_half / c), (corner_x, corner_z),
        (corner_x + math.cos(angle) * web_depth / corner, corner_z - math.sin(angle) * web_depth / corner),
        (web_depth + web_half / s, bz)]


def omega_degrees(kind, g):
    kx, kz, _ = KINDS[kind].strut_keys
    d = KINDS[kind].datums(g)
    return math.degrees(math.atan((d[kz] - g.bottom_chord_top) / (d[kx] - g.web_depth)) - g.phi)


def solve(fn, lo, hi):
    """A root of fn in [lo, hi] by bisection (fn changes sign there)."""
    f_lo = fn(lo)
    assert f_lo * fn(hi) < 0.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if mid in (lo, hi):
            break
        f_mid = fn(mid)
        if f_mid == 0.0:
            return mid
        if (f_mid < 0.0) == (f_lo < 0.0):
            lo, f_lo = mid, f_mid
        else:
            hi = mid
    return lo


def near_switch(kind, offset_degrees):
    """The worked geometry with the bottom chord moved so the strut meets the
    top chord at 10 degrees + offset."""
    def f(bz):
        return omega_degrees(kind, geometry(bottom_chord_top=bz)) - (10.0 + offset_degrees)
    return geometry(bottom_chord_top=solve(f, -40.0, 3.25))


@pytest.mark.parametrize("kind", ALL)
@pytest.mark.parametrize("offset, count", [(-0.02, 5), (0.02, 6), (-6.0, 5), (8.0, 6)])
def test_vertical_members_on_either_side_of_the_switch(kind, offset, count):
    k = KINDS[kind]
    g = near_switch(kind, offset)
    assert omega_degrees(kind, g) == pytest.approx(10.0 + offset, abs=1e-6)
    d = k.datums(g)
    members = k.module._vertical_members(g)
    assert type(members) is tuple
    assert [m.name for m in members] == ["HWL", "HWR", "STL", "STR"]
    hwl, hwr, stl, strut_right = members
    heel_top = math.tan(g.phi) * g.web_depth
    bz = g.bottom_chord_top
    assert list(hwl.points) == [(0.0, 0.0), (0.0, bz), (3.5, bz), (3.5, heel_top)]
    assert list(hwr.points) == [(240.0, 0.0), (240.0, bz), (236.5, bz), (236.5, heel_top)]
    assert hwl.grain_angle == hwr.grain_angle == math.pi * 0.5

    kx, kz, ka = k.strut_keys
    theta, points = reference_strut(g, d[kx], d[kz], d[ka])
    assert len(stl.points) == count, f"omega {10.0 + offset} degrees must give {count} strut points"
    assert flat(stl.points) == pytest.approx(flat(points), rel=1e-12, abs=1e-12)
    assert (d[kx], d[kz]) in stl.points  # the strut reaches the outermost web's corner
    assert stl.grain_angle == pytest.approx(theta, rel=1e-12)
    assert list(strut_right.points) == [(g.span - x, z) for x, z in stl.points]
    assert strut_right.grain_angle == -stl.grain_angle


@pytest.mark.parametrize("kind", ALL)
def test_vertical_members_of_a_calculated_vertical_heel(kind):
    record = _calculated(raised_heel="YES", heel_height=16.0)
    k = KINDS[kind]
    d = k.datums(record)
    kx, kz, ka = k.strut_keys
    theta, points = reference_strut(record, d[kx], d[kz], d[ka])
    stl = k.module._vertical_members(record)[2]
    assert flat(stl.points) == pytest.approx(flat(points), rel=1e-12, abs=1e-12)
    assert stl.grain_angle == pytest.approx(theta, rel=1e-12)


def _span_for_run(kind, run, bz):
    """Geometry (ridge at mid-span on the chord line) whose strut run is `run`."""
    tan_phi = math.tan(WORKED.phi)

    def g(span):
        return geometry(span=span, scarf_total=0.5, peak_x=span / 2.0, peak_y=tan_phi * span / 2.0,
                        bottom_chord_top=bz)

    kx = KINDS[kind].strut_keys[0]

    def f(span):
        return KINDS[kind].datums(g(span))[kx] - 3.5 - run

    # The first bracket, going up from a short span, in which the run passes the target.
    spans = [4.0 + 4.0 * i for i in range(40)]
    lo, hi = next((a, b) for a, b in zip(spans, spans[1:]) if f(a) * f(b) < 0.0)
    return g(solve(f, lo, hi))


def _bz_for_level_strut(kind):
    """Bottom chord placing the fitted strut's upper edge level (its angle 0)."""
    k = KINDS[kind]
    level = f"The selected dimensions produce an invalid {k.words} heel strut"

    def grain(bz):
        try:
            return k.module._vertical_members(geometry(bottom_chord_top=bz))[2].grain_angle
        except fts.FinkCalculationError as exc:
            if str(exc) != level:
                raise
            return 0.0

    # From a corner well above the bottom chord to one 1.0 above it (below half a web depth).
    return geometry(bottom_chord_top=solve(grain, 3.25, k.datums(WORKED)[k.strut_keys[1]] - 1.0))


STRUT_ERRORS = [
    # corner on the heel web's face
    ("heel-strut run", lambda kind: _span_for_run(kind, 0.0, -10.0)),
    # a strut standing vertical, corner above the bottom chord: scarfed form
    ("scarfed {} strut", lambda kind: _span_for_run(kind, 5e-09, -10.0)),
    # a strut hanging vertical, corner below the bottom chord: five-point form
    ("{} strut angle", lambda kind: _span_for_run(kind, 5e-09, 12.0)),
    # a fitted strut whose upper edge is level
    ("{} heel strut", _bz_for_level_strut),
]


@pytest.mark.parametrize("kind", ALL)
@pytest.mark.parametrize("tail, make", STRUT_ERRORS, ids=[e[0] for e in STRUT_ERRORS])
def test_vertical_strut_errors(kind, tail, make):
    k = KINDS[kind]
    g = make(kind)
    text = tail.format(k.words) if "{}" in tail else f"{k.words} {tail}"
    error = raises_exactly(k.error, f"The selected dimensions produce an invalid {text}",
                           k.module._vertical_members, g)
    assert error.__cause__ is None
