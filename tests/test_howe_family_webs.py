"""Howe, Double, Triple, Quad and Penta Howe webs: datums, web members, the
vertical heel with its strut to the outermost vertical web, and the sliders."""

import dataclasses
import itertools
import math
import types

import pytest

from tarvok_truss_core import double_howe_truss_solver as dhs
from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import howe_truss_solver as hs
from tarvok_truss_core import penta_howe_truss_solver as phs
from tarvok_truss_core import quad_howe_truss_solver as qhs
from tarvok_truss_core import triple_howe_truss_solver as ths
from web_checks import flat, raises_exactly


@dataclasses.dataclass(frozen=True)
class Kind:
    module: types.ModuleType
    suffix: str
    words: str
    verticals: int       # vertical webs per half
    panels: float        # the clear span's divisor
    strut_key: str       # heel-side face of the outermost vertical
    key_count: int
    first_keys: tuple
    last_keys: tuple

    @property
    def error(self):
        return getattr(self.module, self.words.replace(" ", "") + "CalculationError")

    @property
    def datums(self):
        return getattr(self.module, f"_{self.suffix}_datums")

    @property
    def core(self):
        return getattr(self.module, f"_{self.suffix}_core_members")

    @property
    def calculate(self):
        return getattr(self.module, f"calculate_{self.suffix}")

    def web_names(self):
        if self.verticals == 1:
            return ["KP", "CWL", "CWR", "SWL", "SWR"]
        return ["KP"] + [f"W{n}{side}" for m in range(1, self.verticals + 1) for n in (2 * m - 1, 2 * m)
                         for side in "LR"]


KINDS = {
    "howe": Kind(hs, "howe", "Howe", 1, 4.0, "swx1", 21, ("x2", "y2", "kpx1"), ("cwy5", "cwx6")),
    "double": Kind(dhs, "double_howe", "Double Howe", 2, 6.0, "w4x1", 47, ("x2", "y2", "x3"), ("w3y5", "w3x6")),
    "triple": Kind(ths, "triple_howe", "Triple Howe", 3, 8.0, "w6x1", 68, ("x2", "y2", "x3"), ("w5y5", "w5x6")),
    "quad": Kind(qhs, "quad_howe", "Quad Howe", 4, 10.0, "w8x1", 87, ("x4_2", "y4_2", "x4_16"),
                 ("w7y5", "w7x6")),
    "penta": Kind(phs, "penta_howe", "Penta Howe", 5, 12.0, "w10x1", 106, ("x5_2", "y5_2", "x5_16"),
                  ("w9y5", "w9x6")),
}
ALL = list(KINDS)
LEAD = "The selected dimensions produce an invalid "


def geometry(**fields):
    """A geometry carrying only the seven fields the datums read."""
    base = dict(phi=math.atan(0.5), web_depth=3.5, span=240.0, scarf_total=8.0, peak_x=120.0, peak_y=60.0,
                bottom_chord_top=3.5)
    base.update(fields)
    return types.SimpleNamespace(**base)


# ---------------------------------------------------------------------------
# Reference of the layouts, written out type by type as the formulas read
# (so the modules must agree bit for bit).
# ---------------------------------------------------------------------------

class Refused(Exception):
    pass


def _howe_reference(g):
    phi = g.phi
    tan_phi = math.tan(phi)
    web_depth = g.web_depth
    web_half = web_depth * 0.5
    span, scarf_total, peak_x, peak_y, bottom_z = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    d = {}
    d["x2"] = (span - 2.0 * scarf_total) / 4.0 + scarf_total
    d["y2"] = tan_phi * d["x2"]
    d["kpx1"] = peak_x + web_half
    d["kpx4"] = peak_x - web_half
    d["kpy2"] = peak_y - web_half * tan_phi
    d["swx1"] = d["x2"] - web_half
    d["swx2"] = d["x2"] + web_half
    d["swy3"] = d["y2"] + web_half * tan_phi
    d["swy4"] = d["y2"] - web_half * tan_phi
    d["swx1r"] = span - d["swx1"]
    d["swx2r"] = span - d["swx2"]
    theta_run = (peak_x - d["x2"]) - web_depth
    if abs(theta_run) <= 1e-09:
        raise Refused("center-web run")
    theta1 = math.atan((d["swy3"] - bottom_z) / theta_run)
    cos_theta1, sin_theta1, sin_joint = math.cos(theta1), math.sin(theta1), math.sin(phi + theta1)
    if min(abs(cos_theta1), abs(sin_theta1), abs(sin_joint)) <= 1e-09:
        raise Refused("center web")
    d["theta1"] = theta1
    d["cwx1"] = d["kpx4"]
    d["cwy2"] = bottom_z + web_half / cos_theta1
    d["cwx3"] = d["swx2"] + (math.cos(phi) * web_half) / sin_joint
    d["cwy3"] = d["swy3"] + (math.sin(phi) * web_half) / sin_joint
    d["cwx4"] = d["swx2"]
    d["cwy4"] = d["swy3"]
    d["cwx5"] = d["swx2"]
    d["cwy5"] = d["swy3"] - web_half / cos_theta1
    d["cwx6"] = d["kpx4"] - web_half / sin_theta1
    return d


def _double_howe_reference(g):
    phi = g.phi
    tan_phi, cos_phi = math.tan(phi), math.cos(phi)
    web_depth = g.web_depth
    web_half = web_depth * 0.5
    span, scarf, peak_x, peak_y, bottom_z = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    panel = (span - 2.0 * scarf) / 6.0
    x2 = scarf + panel
    x3 = scarf + 2.0 * panel
    x4 = peak_x
    x5 = span - x3
    x6 = span - x2
    x12 = scarf + panel
    x11 = scarf + 2.0 * panel
    x10 = peak_x
    x8 = span - x12
    x9 = span - x11
    y2, y3 = tan_phi * x2, tan_phi * x3
    d = dict(x2=x2, y2=y2, x3=x3, y3=y3, x4=x4, x5=x5, x6=x6, x8=x8, x9=x9, x10=x10, x11=x11, x12=x12)
    d["kpx1"] = peak_x + web_half
    d["kpx4"] = peak_x - web_half
    d["kpy2"] = peak_y - web_half * tan_phi
    w2 = dict(w2x1=x3 - web_half, w2x2=x3 + web_half, w2y3=y3 + web_half * tan_phi, w2y4=y3 - web_half * tan_phi)
    w2.update(w2x1r=span - w2["w2x1"], w2x2r=span - w2["w2x2"])
    theta1_run = (peak_x - x3) - web_depth
    if abs(theta1_run) <= 1e-09:
        raise Refused("W1 run")
    theta1 = math.atan((w2["w2y3"] - bottom_z) / theta1_run)
    sin_theta1, cos_theta1, sin_joint1 = math.sin(theta1), math.cos(theta1), math.sin(phi + theta1)
    if min(abs(sin_theta1), abs(cos_theta1), abs(sin_joint1)) <= 1e-09:
        raise Refused("W1 web")
    w1 = dict(theta1=theta1, w1x1=d["kpx4"], w1y2=bottom_z + web_half / cos_theta1,
              w1x3=w2["w2x2"] + (cos_phi * web_half) / sin_joint1,
              w1y3=w2["w2y3"] + (math.sin(phi) * web_half) / sin_joint1, w1x4=w2["w2x2"], w1y4=w2["w2y3"],
              w1x5=w2["w2x2"], w1y5=w2["w2y3"] - web_half / cos_theta1, w1x6=d["kpx4"] - web_half / sin_theta1)
    w4 = dict(w4x1=x2 - web_half, w4x2=x2 + web_half, w4y3=y2 + web_half * tan_phi, w4y4=y2 - web_half * tan_phi)
    w4.update(w4x1r=span - w4["w4x1"], w4x2r=span - w4["w4x2"])
    theta2_run = (x3 - x2) - web_depth
    if abs(theta2_run) <= 1e-09:
        raise Refused("W3 run")
    theta2 = math.atan((w4["w4y3"] - bottom_z) / theta2_run)
    sin_theta2, cos_theta2, sin_joint2 = math.sin(theta2), math.cos(theta2), math.sin(phi + theta2)
    if min(abs(sin_theta2), abs(cos_theta2), abs(sin_joint2)) <= 1e-09:
        raise Refused("W3 web")
    w3 = dict(theta2=theta2, w3x1=w2["w2x1"], w3y2=bottom_z + web_half / cos_theta2,
              w3x3=w4["w4x2"] + (cos_phi * web_half) / sin_joint2,
              w3y3=w4["w4y3"] + (math.sin(phi) * web_half) / sin_joint2, w3x4=w4["w4x2"], w3y4=w4["w4y3"],
              w3x5=w4["w4x2"], w3y5=w4["w4y3"] - web_half / cos_theta2, w3x6=w2["w2x1"] - web_half / sin_theta2)
    return {**d, **w2, **w1, **w4, **w3}


def _triple_stations(scarf, panel, span, peak_x, tan_phi):
    x2 = scarf + panel
    x3 = scarf + 2.0 * panel
    x4 = scarf + 3.0 * panel
    x16 = scarf + panel
    x15 = scarf + 2.0 * panel
    x14 = scarf + 3.0 * panel
    return dict(x2=x2, y2=tan_phi * x2, x3=x3, y3=tan_phi * x3, x4=x4, y4=tan_phi * x4, x5=peak_x,
                x6=span - x4, x7=span - x3, x8=span - x2, x10=span - x16, x11=span - x15, x12=span - x14,
                x13=peak_x, x14=x14, x15=x15, x16=x16), [(x4, tan_phi * x4), (x3, tan_phi * x3), (x2, tan_phi * x2)]


def _quad_stations(scarf, panel, span, peak_x, tan_phi):
    x4_2 = scarf + panel
    x4_16 = scarf + panel
    x2 = scarf + 2.0 * panel
    x3 = scarf + 3.0 * panel
    x4 = scarf + 4.0 * panel
    x16 = scarf + 2.0 * panel
    x15 = scarf + 3.0 * panel
    x14 = scarf + 4.0 * panel
    d = dict(x4_2=x4_2, y4_2=tan_phi * x4_2, x4_16=x4_16, x2=x2, y2=tan_phi * x2, x3=x3, y3=tan_phi * x3, x4=x4,
             y4=tan_phi * x4, x5=peak_x, x6=span - x4, x7=span - x3, x8=span - x2, x10=span - x16,
             x11=span - x15, x12=span - x14, x13=peak_x, x14=x14, x15=x15, x16=x16)
    return d, [(x, tan_phi * x) for x in (x4, x3, x2, x4_2)]


def _penta_stations(scarf, panel, span, peak_x, tan_phi):
    x5_2 = scarf + panel
    x5_16 = scarf + panel
    x4_2 = scarf + 2.0 * panel
    x4_16 = scarf + 2.0 * panel
    x2 = scarf + 3.0 * panel
    x3 = scarf + 4.0 * panel
    x4 = scarf + 5.0 * panel
    x16 = scarf + 3.0 * panel
    x15 = scarf + 4.0 * panel
    x14 = scarf + 5.0 * panel
    d = dict(x5_2=x5_2, y5_2=tan_phi * x5_2, x5_16=x5_16, x4_2=x4_2, y4_2=tan_phi * x4_2, x4_16=x4_16, x2=x2,
             y2=tan_phi * x2, x3=x3, y3=tan_phi * x3, x4=x4, y4=tan_phi * x4, x5=peak_x, x6=span - x4,
             x7=span - x3, x8=span - x2, x10=span - x16, x11=span - x15, x12=span - x14, x13=peak_x, x14=x14,
             x15=x15, x16=x16)
    return d, [(x, tan_phi * x) for x in (x4, x3, x2, x4_2, x5_2)]


MULTI_STATIONS = {"triple": _triple_stations, "quad": _quad_stations, "penta": _penta_stations}


def _multi_howe_reference(kind, g):
    k = KINDS[kind]
    phi = g.phi
    tan_phi, sin_phi, cos_phi = math.tan(phi), math.sin(phi), math.cos(phi)
    web_depth = g.web_depth
    web_half = web_depth * 0.5
    span, scarf, peak_x, peak_y, bottom_z = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    panel = (span - 2.0 * scarf) / k.panels
    d, uprights = MULTI_STATIONS[kind](scarf, panel, span, peak_x, tan_phi)
    d["kpx1"] = peak_x + web_half
    d["kpx4"] = peak_x - web_half
    d["kpy2"] = peak_y - (web_half * tan_phi)

    def vertical_web(x, y):
        x1 = x - web_half
        x2v = x + web_half
        return (x1, x2v, y + (web_half * tan_phi), y - (web_half * tan_phi), span - x1, span - x2v)

    def diagonal(prefix_start_x, target_x2, target_y3, run, label):
        if abs(run) <= 1e-09:
            raise Refused(label + " run")
        theta = math.atan((target_y3 - bottom_z) / run)
        sin_theta, cos_theta, sin_joint = math.sin(theta), math.cos(theta), math.sin(phi + theta)
        if min(abs(sin_theta), abs(cos_theta), abs(sin_joint)) <= 1e-09:
            raise Refused(label + " web")
        return (theta, prefix_start_x, bottom_z + web_half / cos_theta,
                target_x2 + (cos_phi * web_half) / sin_joint, target_y3 + (sin_phi * web_half) / sin_joint,
                target_x2, target_y3, target_x2, target_y3 - web_half / cos_theta,
                prefix_start_x - web_half / sin_theta)

    verticals = [vertical_web(x, y) for x, y in uprights]  # W2, W4, ... outward
    stations = [peak_x] + [x for x, _ in uprights]
    diagonals = []
    for m in range(1, k.verticals + 1):
        start = d["kpx4"] if m == 1 else verticals[m - 2][0]
        target = verticals[m - 1]
        diagonals.append(diagonal(start, target[1], target[2], (stations[m - 1] - stations[m]) - web_depth,
                                  f"W{2 * m - 1}"))
    for m in range(1, k.verticals + 1):
        d.update(zip([f"w{2 * m}{s}" for s in ("x1", "x2", "y3", "y4", "x1r", "x2r")], verticals[m - 1]))
        d.update(zip([f"theta{m}"] + [f"w{2 * m - 1}{s}" for s in ("x1", "y2", "x3", "y3", "x4", "y4", "x5", "y5",
                                                                    "x6")], diagonals[m - 1]))
    return d


def reference_datums(kind, g):
    if kind == "howe":
        return _howe_reference(g)
    if kind == "double":
        return _double_howe_reference(g)
    return _multi_howe_reference(kind, g)


def reference_core(kind, g):
    """The web outlines from the reference datums, as the member tables read."""
    k = KINDS[kind]
    d = reference_datums(kind, g)
    span, bz = g.span, g.bottom_chord_top
    members = [("KP", [(d["kpx1"], bz), (d["kpx1"], d["kpy2"]), (g.peak_x, g.peak_y), (d["kpx4"], d["kpy2"]),
                       (d["kpx4"], bz)], math.pi * 0.5)]
    for m in range(1, k.verticals + 1):
        if k.verticals == 1:
            diag, vert, dname, vname, theta = "cw", "sw", "CW", "SW", d["theta1"]
        else:
            diag, vert = f"w{2 * m - 1}", f"w{2 * m}"
            dname, vname, theta = f"W{2 * m - 1}", f"W{2 * m}", d[f"theta{m}"]
        c = [(d[diag + "x1"], bz), (d[diag + "x1"], d[diag + "y2"]), (d[diag + "x3"], d[diag + "y3"]),
             (d[diag + "x4"], d[diag + "y4"]), (d[diag + "x5"], d[diag + "y5"]), (d[diag + "x6"], bz)]
        members.append((dname + "L", c, -theta))
        members.append((dname + "R", [(span - x, z) for x, z in c], theta))
        members.append((vname + "L", [(d[vert + "x1"], bz), (d[vert + "x2"], bz), (d[vert + "x2"], d[vert + "y3"]),
                                      (d[vert + "x1"], d[vert + "y4"])], math.pi * 0.5))
        members.append((vname + "R", [(d[vert + "x1r"], bz), (d[vert + "x2r"], bz),
                                      (d[vert + "x2r"], d[vert + "y3"]), (d[vert + "x1r"], d[vert + "y4"])],
                        math.pi * 0.5))
    return members


def reference_strut(g, strx1):
    """(theta3b, STL points) of the Howe-family heel strut ending at strx1."""
    phi, web_depth, bottom_z = g.phi, g.web_depth, g.bottom_chord_top
    tan_phi = math.tan(phi)
    web_half = web_depth * 0.5
    heel_x = web_depth
    heel_top_z = tan_phi * heel_x
    run = strx1 - heel_x
    if abs(run) <= 1e-09:
        raise Refused("run")
    alpha1 = math.atan((heel_top_z - bottom_z) / run)
    if alpha1 * (180.0 / math.pi) > 10.0:
        theta3b = alpha1
        cos_theta, sin_theta, sin_joint = math.cos(theta3b), math.sin(theta3b), math.sin(theta3b + phi)
        if min(abs(cos_theta), abs(sin_theta), abs(sin_joint)) <= 1e-09:
            raise Refused("scarfed")
        return theta3b, [
            (strx1, bottom_z), (strx1, bottom_z + web_half / cos_theta),
            (heel_x + (math.cos(phi) * web_half) / sin_joint, heel_top_z + (math.sin(phi) * web_half) / sin_joint),
            (heel_x, heel_top_z), (heel_x, heel_top_z - web_half / cos_theta),
            (strx1 - web_half / sin_theta, bottom_z)]
    cos_alpha = math.cos(alpha1)
    if abs(cos_alpha) <= 1e-09:
        raise Refused("angle")
    theta3b = math.atan(((heel_top_z - bottom_z) - web_half / cos_alpha) / run)
    for _iteration in range(2):
        cos_theta = math.cos(theta3b)
        if abs(cos_theta) <= 1e-09:
            raise Refused("angle")
        theta3b = math.atan(((heel_top_z - bottom_z) - web_half / cos_theta) / run)
    cos_theta, sin_joint = math.cos(theta3b), math.sin(theta3b + phi)
    if min(abs(cos_theta), abs(sin_joint)) <= 1e-09:
        raise Refused("heel strut")
    return theta3b, [
        (strx1, bottom_z), (strx1, bottom_z + web_depth / cos_theta),
        (heel_x + (math.cos(phi) * web_half) / sin_joint, heel_top_z + (math.sin(phi) * web_half) / sin_joint),
        (heel_x, heel_top_z), (heel_x, heel_top_z - web_half / cos_theta)]


def as_tuples(members):
    return [(m.name, list(m.points), m.grain_angle) for m in members]


def _cleaned(members):
    """What _profile keeps of reference outlines (repeated and closing points dropped)."""
    out = []
    for name, points, grain in members:
        kept = []
        for p in points:
            if not kept or abs(kept[-1][0] - p[0]) > 1e-09 or abs(kept[-1][1] - p[1]) > 1e-09:
                kept.append(p)
        if len(kept) > 1 and abs(kept[0][0] - kept[-1][0]) <= 1e-09 and abs(kept[0][1] - kept[-1][1]) <= 1e-09:
            kept.pop()
        out.append((name, kept, grain))
    return out


def _grid_parameters():
    """Trusses of 180 to 480 in span, 3/12 to 12/12, 2x4 and 2x6 lumber, with
    every heel these give (heights the Fink core refuses are left out)."""
    for span, pitch, lumber, heel in itertools.product((180, 240, 313.5, 480), (3, 6, 8.5, 12), (3.5, 5.5),
                                                       (None, 7, 10, 12, 14, 20)):
        p = {"span": span, "pitch_x_12": pitch, "overhang_left": 12, "overhang_right": 12, "top_chord_depth": lumber,
             "bottom_chord_depth": lumber, "web_depth": lumber, "ply_thickness": 1.5, "gable_stud_spacing": 16}
        if heel is not None:
            p.update(raised_heel="YES", heel_height=heel)
        try:
            fts.resolve_fink_heel(p, "IMPERIAL")
        except fts.FinkCalculationError:
            continue
        yield p


GRID = list(_grid_parameters())


@pytest.mark.parametrize("kind", ALL)
def test_trusses_follow_the_formulas_bit_for_bit(kind):
    k = KINDS[kind]
    heel_types = set()
    for p in GRID:
        g = k.calculate(p, "IMPERIAL")
        fink = fts.calculate_fink(p, "IMPERIAL")
        heel_types.add(g.heel_type)
        d = k.datums(fink)
        assert list(d.items()) == list(reference_datums(kind, fink).items()), p
        expected = _cleaned(reference_core(kind, fink))
        assert as_tuples(k.core(fink)) == expected, p
        if g.heel_type == "VERTICAL":
            theta, points = reference_strut(fink, d[k.strut_key])
            expected += _cleaned([("STL", points, -theta),
                                  ("STR", [(fink.span - x, z) for x, z in points], theta)])
            assert as_tuples(g.normal_members[-2:]) == expected[-2:], p
        web_count = len(k.web_names())
        assert as_tuples(g.normal_members[3:3 + web_count]) == expected[:web_count], p
    assert heel_types == {"STANDARD", "WEDGE", "SLIDER_2X4", "SLIDER_2X6", "VERTICAL"}


# Geometries the Fink core never makes but the datums take all the same.
ODD_GEOMETRIES = {
    "off_centre_peak": geometry(phi=0.61, web_depth=5.5, span=287.3, scarf_total=7.9, peak_x=131.7, peak_y=81.3,
                                bottom_chord_top=4.1),
    "negative_runs": geometry(span=40.0, scarf_total=1.0),             # panels narrower than the web depth
    "negative_clear_span": geometry(span=10.0, scarf_total=6.25, peak_x=5.0, peak_y=3.0, bottom_chord_top=1.0),
    "metric": geometry(phi=math.atan(7 / 12), web_depth=89.0, span=9144.0, scarf_total=152.4, peak_x=4572.0,
                       peak_y=2667.0, bottom_chord_top=88.9),
}


@pytest.mark.parametrize("name", list(ODD_GEOMETRIES))
@pytest.mark.parametrize("kind", ALL)
def test_odd_geometries_follow_the_formulas_bit_for_bit(kind, name):
    g = ODD_GEOMETRIES[name]
    k = KINDS[kind]
    try:
        expected = reference_datums(kind, g)
    except Refused as refused:
        raises_exactly(k.error, f"{LEAD}{k.words} {refused}", k.datums, g)
        return
    assert list(k.datums(g).items()) == list(expected.items())
    assert as_tuples(k.core(g)) == _cleaned(reference_core(kind, g))


# ---------------------------------------------------------------------------
# Datums
# ---------------------------------------------------------------------------

@pytest.mark.parametrize("kind", ALL)
def test_datums_table(kind):
    k = KINDS[kind]
    first = k.datums(geometry())
    second = k.datums(geometry=geometry())
    assert type(first) is dict and first is not second and first == second
    assert len(first) == k.key_count
    keys = list(first)
    assert tuple(keys[:3]) == k.first_keys and tuple(keys[-2:]) == k.last_keys
    assert all(type(v) is float for v in first.values())
    first.clear()
    assert k.datums(geometry()) == second


# Worked examples of the layouts: (kind, geometry, expected values).
WORKED = [
    ("triple", geometry(), {
        "x2": 36.0, "x3": 64.0, "x4": 92.0, "x6": 148.0, "kpx1": 121.75, "kpx4": 118.25, "kpy2": 59.125,
        "w2x1": 90.25, "w2x2": 93.75, "w2y3": 46.875, "w2x1r": 149.75, "w2x2r": 146.25, "w6x1": 34.25,
        "theta1": 1.057, "w1y2": 7.058, "w1x3": 95.317, "w1y3": 47.659, "w1y5": 43.317, "w1x6": 116.240,
        "theta2": 0.876, "theta3": 0.560}),
    ("quad", geometry(scarf_total=10.0), {
        "x4_2": 32.0, "x4_16": 32.0, "x2": 54.0, "x16": 54.0, "x3": 76.0, "x15": 76.0, "x4": 98.0, "x14": 98.0,
        "x6": 142.0, "x12": 142.0, "x7": 164.0, "x11": 164.0, "x8": 186.0, "x10": 186.0, "x5": 120.0,
        "x13": 120.0}),
    ("penta", geometry(span=260.0, scarf_total=10.0, peak_x=130.0, peak_y=65.0), {
        "x5_2": 30.0, "x5_16": 30.0, "x4_2": 50.0, "x4_16": 50.0, "x2": 70.0, "x16": 70.0, "x3": 90.0, "x15": 90.0,
        "x4": 110.0, "x14": 110.0, "x6": 150.0, "x12": 150.0, "x7": 170.0, "x11": 170.0, "x8": 190.0,
        "x10": 190.0, "x5": 130.0, "x13": 130.0, "w10x1": 28.25, "w10x2": 31.75, "w10x1r": 231.75,
        "w10x2r": 228.25, "w10y3": 15.875, "w10y4": 14.125, "theta5": math.atan(0.75), "w9x1": 48.25,
        "w9y2": 3.5 + 1.75 / 0.8, "w9x3": 33.5, "w9y3": 16.75, "w9x4": 31.75, "w9x5": 31.75,
        "w9y5": 15.875 - 1.75 / 0.8, "w9x6": 48.25 - 1.75 / 0.6}),
]


@pytest.mark.parametrize("kind, g, values", WORKED, ids=[w[0] for w in WORKED])
def test_datums_worked_example(kind, g, values):
    d = KINDS[kind].datums(g)
    for key, value in values.items():
        assert d[key] == pytest.approx(value, abs=5e-4 if kind == "triple" else 1e-12), key


@pytest.mark.parametrize("kind", ALL)
def test_top_and_bottom_stations_are_equal_and_the_peak_is_the_geometrys(kind):
    k = KINDS[kind]
    d = k.datums(geometry(span=287.3, scarf_total=7.9, peak_x=131.7, peak_y=81.3))
    pairs = {"double": [("x2", "x12"), ("x3", "x11"), ("x5", "x9"), ("x6", "x8")],
             "triple": [("x2", "x16"), ("x3", "x15"), ("x4", "x14"), ("x6", "x12"), ("x8", "x10")],
             "quad": [("x4_2", "x4_16"), ("x2", "x16"), ("x4", "x14"), ("x8", "x10")],
             "penta": [("x5_2", "x5_16"), ("x4_2", "x4_16"), ("x2", "x16"), ("x4", "x14"), ("x8", "x10")]}
    for top, bottom in pairs.get(kind, []):
        assert d[top] == d[bottom], (top, bottom)
    for key in {"double": ("x4", "x10"), "triple": ("x5", "x13"), "quad": ("x5", "x13"),
                "penta": ("x5", "x13")}.get(kind, ()):
        assert d[key] == 131.7
    # The outermost vertical stands on the first panel point.
    panel = (287.3 - 2.0 * 7.9) / k.panels
    assert d[k.strut_key] == 7.9 + panel - 1.75


def _bz_at(kind, key):
    """A bottom chord top at the height of a vertical's top corner."""
    return lambda: KINDS[kind].datums(geometry())[key]


def _diagonal_errors():
    for kind, k in KINDS.items():
        if kind == "howe":
            yield kind, dict(web_depth=56.0), "center-web run"      # panel of 56.0
            yield kind, dict(bottom_chord_top=_bz_at(kind, "swy3")), "center web"
            # the diagonal parallel to the top chord (theta1 = -phi): swy3 32.875, run 52.5
            yield kind, dict(bottom_chord_top=32.875 + 52.5 * 0.5), "center web"
            continue
        panel = (240.0 - 16.0) / k.panels
        yield kind, dict(web_depth=panel), "W1 run"
        yield kind, dict(web_depth=panel, peak_x=121.0), "W3 run"  # W1 passes off the centre
        for m in range(1, k.verticals + 1):
            yield kind, dict(bottom_chord_top=_bz_at(kind, f"w{2 * m}y3")), f"W{2 * m - 1} web"


DIAGONAL_ERRORS = list(_diagonal_errors())


@pytest.mark.parametrize("kind, changes, tail", DIAGONAL_ERRORS,
                         ids=[f"{k}-{t}" for k, _, t in DIAGONAL_ERRORS])
def test_diagonal_errors_in_label_order(kind, changes, tail):
    k = KINDS[kind]
    g = geometry(**{f: v() if callable(v) else v for f, v in changes.items()})
    with pytest.raises(Refused, match=tail):
        reference_datums(kind, g)
    for fn in (k.datums, k.core, k.module._vertical_members):
        assert raises_exactly(k.error, f"{LEAD}{k.words} {tail}", fn, g).__cause__ is None


@pytest.mark.parametrize("kind", ALL)
def test_core_members_by_name_and_grain(kind):
    k = KINDS[kind]
    members = k.core(geometry())
    assert type(members) is tuple
    assert [m.name for m in members] == k.web_names()
    d = k.datums(geometry())
    for left, right in zip(members[1::2], members[2::2]):
        if left.grain_angle == math.pi * 0.5:
            assert right.grain_angle == math.pi * 0.5 and len(left.points) == 4
        else:
            assert right.grain_angle == -left.grain_angle > 0.0 and len(left.points) == 6
            assert list(right.points) == [(240.0 - x, z) for x, z in left.points]
    assert members[0].grain_angle == math.pi * 0.5
    assert members[0].points[2] == (120.0, 60.0)
    assert members[1].grain_angle == -d["theta1"]


@pytest.mark.parametrize("kind", ALL)
def test_zero_web_depth_collapses_the_king_post_in_profile(kind):
    raises_exactly(fts.FinkCalculationError, "Member KP has fewer than three profile points", KINDS[kind].core,
                   geometry(web_depth=0.0))


# ---------------------------------------------------------------------------
# Bad input
# ---------------------------------------------------------------------------

DATUMS_FIELDS = ("phi", "web_depth", "span", "scarf_total", "peak_x", "peak_y", "bottom_chord_top")


@pytest.mark.parametrize("value", [math.inf, -math.inf, math.nan, 1e308])
@pytest.mark.parametrize("field", DATUMS_FIELDS)
@pytest.mark.parametrize("kind", ALL)
def test_non_finite_geometry_is_refused_never_returned(kind, field, value):
    k = KINDS[kind]
    g = geometry(**{field: value})
    for fn in (k.datums, k.core, k.module._vertical_members):
        try:
            result = fn(g)
        except fts.FinkCalculationError as exc:
            assert type(exc) in (k.error, fts.FinkCalculationError)
            continue
        numbers = list(result.values()) if isinstance(result, dict) else [
            c for m in result for c in (m.grain_angle, *flat(m.points))]
        assert all(math.isfinite(v) for v in numbers)


@pytest.mark.parametrize("kind", ALL)
def test_king_post_height_of_an_infinite_peak_is_refused(kind):
    # The peak's height is never divided by, so only the final check sees it.
    k = KINDS[kind]
    message = f"The selected dimensions produce non-finite {k.words} datums"
    for fn in (k.datums, k.core):
        raises_exactly(k.error, message, fn, geometry(peak_y=math.inf))


@pytest.mark.parametrize("kind", ALL)
@pytest.mark.parametrize("function", ["datums", "core", "vertical"])
def test_missing_attribute_is_an_attribute_error(kind, function):
    k = KINDS[kind]
    fn = {"datums": k.datums, "core": k.core, "vertical": k.module._vertical_members}[function]
    g = geometry()
    del g.peak_y
    with pytest.raises(AttributeError, match="peak_y"):
        fn(g)


# ---------------------------------------------------------------------------
# Vertical heel members
# ---------------------------------------------------------------------------

def strut_geometry(kind, key_value, bottom_chord_top=-8.0):
    """The worked geometry with scarf_total placing the strut key at key_value."""
    k = KINDS[kind]
    scarf = (key_value + 1.75 - 240.0 / k.panels) / (1.0 - 2.0 / k.panels)
    return geometry(scarf_total=scarf, bottom_chord_top=bottom_chord_top)


STRUT_EXAMPLES = [
    # key, STL points, grain angle of STL
    (20.25, [(20.250, -8.000), (20.250, -5.975), (5.371, 2.686), (3.500, 1.750), (3.500, -0.275),
             (16.771, -8.000)], -0.527),
    (63.5, [(63.500, -8.000), (63.500, -4.469), (6.289, 3.144), (3.500, 1.750), (3.500, -0.015)], -0.132),
]


@pytest.mark.parametrize("key_value, points, grain", STRUT_EXAMPLES, ids=["scarfed", "five-point"])
@pytest.mark.parametrize("kind", ALL)
def test_vertical_members_worked_examples(kind, key_value, points, grain):
    k = KINDS[kind]
    g = strut_geometry(kind, key_value)
    if kind == "howe":
        assert g.scarf_total == {20.25: -76.0, 63.5: 10.5}[key_value]
    assert k.datums(g)[k.strut_key] == pytest.approx(key_value, abs=1e-12)
    members = k.module._vertical_members(g)
    assert type(members) is tuple and [m.name for m in members] == ["HWL", "HWR", "STL", "STR"]
    hwl, hwr, stl, str_ = members
    assert flat(hwl.points) == pytest.approx([0.0, 0.0, 0.0, -8.0, 3.5, -8.0, 3.5, 1.75], abs=1e-12)
    assert flat(hwr.points) == pytest.approx([240.0, 0.0, 240.0, -8.0, 236.5, -8.0, 236.5, 1.75], abs=1e-12)
    assert hwl.grain_angle == hwr.grain_angle == math.pi * 0.5
    assert flat(stl.points) == pytest.approx(flat(points), abs=5e-4)
    assert stl.grain_angle == pytest.approx(grain, abs=5e-4)
    assert list(str_.points) == [(240.0 - x, z) for x, z in stl.points]
    assert str_.grain_angle == -stl.grain_angle


def _bz_for_strut_degrees(kind, degrees):
    """A bottom chord top that puts the strut's centre line at `degrees`."""
    g = geometry()
    run = KINDS[kind].datums(g)[KINDS[kind].strut_key] - 3.5
    return math.tan(g.phi) * 3.5 - run * math.tan(math.radians(degrees))


@pytest.mark.parametrize("degrees, count", [(9.98, 5), (10.02, 6), (0.0, 5), (-20.0, 5), (45.0, 6)])
@pytest.mark.parametrize("kind", ALL)
def test_strut_form_switches_above_ten_degrees(kind, degrees, count):
    k = KINDS[kind]
    g = geometry(bottom_chord_top=_bz_for_strut_degrees(kind, degrees))
    stl, str_ = k.module._vertical_members(g)[2:]
    theta, points = reference_strut(g, k.datums(g)[k.strut_key])
    assert len(points) == len(stl.points) == count
    assert list(stl.points) == points and stl.grain_angle == -theta
    assert list(str_.points) == [(240.0 - x, z) for x, z in points] and str_.grain_angle == theta


def _bz_for_level_joint(kind):
    """A bottom chord top where the five-point strut runs parallel to the top
    chord (theta3b = -phi), found on the reference by bisection."""
    k = KINDS[kind]
    strx1 = k.datums(geometry())[k.strut_key]

    def f(bz):
        g = geometry(bottom_chord_top=bz)
        try:
            return reference_strut(g, strx1)[0] + g.phi
        except Refused:
            return 0.0

    lo, hi = 1.75, 40.0
    assert f(lo) > 0.0 > f(hi)
    while True:
        mid = 0.5 * (lo + hi)
        if mid in (lo, hi) or f(mid) == 0.0:
            return mid
        lo, hi = (mid, hi) if f(mid) > 0.0 else (lo, mid)


STRUT_ERRORS = [
    ("{} heel-strut run", lambda kind: strut_geometry(kind, 3.5)),
    # a strut standing vertical above the heel web's corner: scarfed
    ("scarfed {} strut", lambda kind: strut_geometry(kind, 3.5 + 5e-9)),
    # hanging vertical from it (bottom chord above the corner): five-point
    ("{} strut angle", lambda kind: strut_geometry(kind, 3.5 + 5e-9, bottom_chord_top=12.0)),
    ("{} heel strut", lambda kind: geometry(bottom_chord_top=_bz_for_level_joint(kind))),
]


@pytest.mark.parametrize("tail, make", STRUT_ERRORS, ids=[t for t, _ in STRUT_ERRORS])
@pytest.mark.parametrize("kind", ALL)
def test_vertical_strut_errors(kind, tail, make):
    k = KINDS[kind]
    error = raises_exactly(k.error, LEAD + tail.format(k.words), k.module._vertical_members, make(kind))
    assert error.__cause__ is None


# ---------------------------------------------------------------------------
# Sliders
# ---------------------------------------------------------------------------

def test_penta_howe_slider_reaches_its_first_panel():
    g = types.SimpleNamespace(span=240.0, phi=math.atan(0.5), scarf_total=10.0, bottom_chord_top=2.0,
                              slider_depth=3.5)
    left, right = phs._slider_members(g)
    assert flat(left.points) == pytest.approx([0.0, 0.0, 0.0, 2.0, 10.0, 2.0, 20.0, 7.0, 18.435, 10.130], abs=5e-4)
    assert right.points[3] == pytest.approx((220.0, 7.0), abs=1e-12)
    assert left.grain_angle == g.phi and right.grain_angle == -g.phi


SLIDER_TRUSSES = [p for p in GRID if fts.resolve_fink_heel(p, "IMPERIAL").heel_type.startswith("SLIDER")]


@pytest.mark.parametrize("kind, divisor, outermost", [
    ("howe", 8.0, "SW"), ("double", 8.0, "W4"), ("triple", 10.0, "W6"), ("quad", 10.0, "W8"),
    ("penta", 12.0, "W10")])
def test_sliders_stop_short_of_the_outermost_vertical(kind, divisor, outermost):
    k = KINDS[kind]
    assert SLIDER_TRUSSES
    for p in SLIDER_TRUSSES + [{**GRID[0], "span": 240, "pitch_x_12": 6, "raised_heel": "YES", "heel_height": 9}]:
        members = {m.name: m for m in k.calculate(p, "IMPERIAL").normal_members}
        assert members["SLDRL"].points[3][0] == p["span"] / divisor
        # The slider's reach is its rightmost point; the web's left face is its leftmost.
        assert max(x for x, _ in members["SLDRL"].points) < min(x for x, _ in members[outermost + "L"].points), p
        assert min(x for x, _ in members["SLDRR"].points) > max(x for x, _ in members[outermost + "R"].points), p
