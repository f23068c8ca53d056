import math

import pytest

from fink_examples import worked

from tarvok_truss_core import fink_truss_solver as fts

FinkCalculationError = fts.FinkCalculationError


def example(**changes):
    return worked(changes)



def names(members):
    return [m.name for m in members]


def member(members, name):
    (found,) = [m for m in members if m.name == name]
    return found


def stud_centres(geometry):
    return [
        (m.points[0][0] + m.points[1][0]) / 2.0
        for m in geometry.gable_members
        if m.name.startswith("ST")
    ]


def reference_webs(p, buttcut, scarf_total):
    """The web layout written out as plain formulas, for a bit-exact comparison."""
    span, pitch = float(p["span"]), float(p["pitch_x_12"])
    phi = math.atan(pitch / 12.0)
    tan_phi = pitch / 12.0
    cos_phi, sin_phi = math.cos(phi), math.sin(phi)
    web_half = float(p["web_depth"]) / 2.0
    top_panel = (span - 2.0 * scarf_total) / 4.0
    bottom_panel = (span - 2.0 * scarf_total) / 3.0
    x2 = top_panel + scarf_total
    y2 = tan_phi * x2
    x3 = span / 2.0
    y3 = tan_phi * x3
    x7 = bottom_panel + scarf_total
    y7 = float(p["bottom_chord_depth"]) - buttcut
    x6 = span - x7
    t1 = math.atan((y3 - y7) / (x3 - x7))
    s1, c1, ps1 = math.sin(t1), math.cos(t1), math.sin(t1 - phi)
    cxb = x7 + web_half / s1
    cxt = x3 - cos_phi * web_half / ps1
    cyt = y3 - sin_phi * web_half / ps1
    cwl = ((x3, y3), (x3, y3 - web_half / c1), (cxb, y7), (x7, y7), (x7, y7 + web_half / c1), (cxt, cyt))
    cwr = ((x3, y3), (x3, y3 - web_half / c1), (span - cxb, y7), (x6, y7), (x6, y7 + web_half / c1),
           (span - cxt, cyt))
    t2 = math.atan((y2 - y7) / (x7 - x2))
    s2, c2, dd = math.sin(t2), math.cos(t2), math.cos(math.pi / 2.0 - t2 - phi)
    sxb = x7 - web_half / s2
    sxl, syl = x2 - cos_phi * web_half / dd, y2 - sin_phi * web_half / dd
    sxr, syr = x2 + cos_phi * web_half / dd, y2 + sin_phi * web_half / dd
    swl = ((x7, y7), (sxb, y7), (sxl, syl), (sxr, syr), (x7, y7 + web_half / c2))
    swr = ((x6, y7), (span - sxb, y7), (span - sxl, syl), (span - sxr, syr), (x6, y7 + web_half / c2))
    hyp = math.sqrt(pitch * pitch + 144.0)
    ol = float(p["overhang_left"])
    tcl = ((-ol, -ol * tan_phi), (x3, y3), (x3, y3 + float(p["top_chord_depth"]) * hyp / 12.0),
           (-ol, -ol * tan_phi + float(p["top_chord_depth"]) * hyp / 12.0))
    return {"TCL": (tcl, phi), "CWL": (cwl, t1), "CWR": (cwr, -t1), "SWL": (swl, -t2), "SWR": (swr, t2)}


def test_worked_example():
    g = fts.calculate_standard_fink(example(), "IMPERIAL")
    assert g.heel_type == "STANDARD"
    assert g.wedge_depth is None and g.slider_depth is None
    assert g.buttcut == 0.25
    assert g.scarf_total == 6.5
    assert (g.peak_x, g.peak_y, g.bottom_chord_top) == (120.0, 60.0, 3.25)
    assert g.phi == math.atan(0.5)
    assert g.heel_height == 3.5 / math.cos(math.atan(0.5)) + 0.25
    assert round(g.heel_height, 3) == 4.163
    assert (g.span, g.pitch, g.overhang_left, g.overhang_right, g.ply) == (240.0, 6.0, 12.0, 12.0, 1.5)
    assert names(g.normal_members) == ["BC", "TCL", "TCR", "CWL", "CWR", "SWL", "SWR"]
    assert member(g.normal_members, "BC").points == (
        (0.0, 0.0), (0.0, -0.25), (240.0, -0.25), (240.0, 0.0), (233.5, 3.25), (6.5, 3.25))
    assert member(g.normal_members, "CWL").points[3] == (pytest.approx(82.1666667), 3.25)
    assert member(g.normal_members, "SWL").points[0][0] == pytest.approx(82.1666667)
    assert member(g.normal_members, "SWR").points[0][0] == pytest.approx(157.8333333)
    assert member(g.normal_members, "TCR").points[0] == (252.0, -6.0)
    assert member(g.normal_members, "TCR").grain_angle == -g.phi
    # Gable end: chords, king post, six studs a side; a seventh at x = 8 would
    # put its outer face (6.25) outside the scarf point (6.5).
    assert names(g.gable_members) == ["BC", "TCL", "TCR", "KP"] + [f"ST{i}" for i in range(1, 13)]
    assert g.gable_members[:3] == g.normal_members[:3]
    assert stud_centres(g) == [104, 88, 72, 56, 40, 24, 136, 152, 168, 184, 200, 216]
    kp = member(g.gable_members, "KP")
    assert kp.points == ((121.75, 3.25), (121.75, 59.125), (120.0, 60.0), (118.25, 59.125), (118.25, 3.25))
    assert kp.grain_angle == math.pi / 2.0
    assert member(g.gable_members, "ST1").points == (
        (102.25, 3.25), (105.75, 3.25), (105.75, 52.875), (102.25, 51.125))
    assert member(g.gable_members, "ST7").points == (
        (134.25, 3.25), (137.75, 3.25), (137.75, 51.125), (134.25, 52.875))


@pytest.mark.parametrize(
    "changes, unit",
    [
        ({}, "IMPERIAL"),
        ({"span": 301.7, "pitch_x_12": 7.25, "overhang_left": 17.3, "web_depth": 2.9}, "IMPERIAL"),
        ({"span": 9144, "pitch_x_12": 4, "top_chord_depth": 89, "bottom_chord_depth": 140,
          "web_depth": 89, "gable_stud_spacing": 610}, "METRIC"),
    ],
)
def test_outlines_match_formulas_exactly(changes, unit):
    p = example(**changes)
    g = fts.calculate_standard_fink(p, unit)
    buttcut = 0.25 if unit == "IMPERIAL" else 0.25 * 25.4
    assert g.buttcut == buttcut
    scarf = (float(p["bottom_chord_depth"]) - buttcut) / (float(p["pitch_x_12"]) / 12.0)
    assert g.scarf_total == scarf
    for name, (points, grain) in reference_webs(p, buttcut, scarf).items():
        m = member(g.normal_members, name)
        assert m.points == points, name
        assert m.grain_angle == grain, name


def test_metric_butt_cut_and_heel_height():
    p = example(span=6096, top_chord_depth=88.9, bottom_chord_depth=88.9, web_depth=88.9,
                overhang_left=300, overhang_right=300, gable_stud_spacing=406.4)
    g = fts.calculate_standard_fink(p, "METRIC")
    assert g.buttcut == 0.25 * 25.4
    assert g.bottom_chord_top == 88.9 - 0.25 * 25.4
    assert round(g.heel_height, 3) == 105.743


def test_zero_overhangs_start_tails_at_the_bearings():
    g = fts.calculate_standard_fink(example(overhang_left=0, overhang_right=0.0), "IMPERIAL")
    assert member(g.normal_members, "TCL").points[0] == (0.0, 0.0)
    assert member(g.normal_members, "TCR").points[0] == (240.0, 0.0)


@pytest.mark.parametrize(
    "changes",
    [{"truss_type": "fink"}, {"truss_type": "FINK"}, {"raised_heel": "NO"}, {"raised_heel": "maybe"}],
)
def test_accepted_choices(changes):
    g = fts.calculate_standard_fink(example(**changes), "IMPERIAL")
    assert g.heel_type == "STANDARD"


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"truss_type": " FINK"}, "Draft 21 supports the Common/Fink truss type only"),
        ({"truss_type": "HOWE", "raised_heel": "YES"}, "Draft 21 supports the Common/Fink truss type only"),
        ({"raised_heel": "yes"}, "calculate_standard_fink requires Raised Heel = NO"),
        ({"raised_heel": "YES", "span": None}, "calculate_standard_fink requires Raised Heel = NO"),
        ({"gable_stud_spacing": None, "span": 0}, "Missing or invalid Common Truss parameter: gable_stud_spacing"),
        ({"web_depth": "abc"}, "Missing or invalid Common Truss parameter: web_depth"),
        ({"ply_thickness": "nan"}, "Common Truss parameter is not finite: ply_thickness"),
        ({"pitch_x_12": 0}, "pitch_x_12 must be greater than zero"),
        ({"span": 0, "web_depth": 0}, "span must be greater than zero"),
        ({"web_depth": -1, "overhang_left": -1}, "web_depth must be greater than zero"),
        ({"ply_thickness": 0}, "ply_thickness must be greater than zero"),
        ({"gable_stud_spacing": -16}, "gable_stud_spacing must be greater than zero"),
        ({"overhang_right": -0.1}, "Fink truss overhangs cannot be negative"),
        ({"bottom_chord_depth": 0.25}, "The standard butt cut must be less than the bottom-chord depth"),
        ({"bottom_chord_depth": 0.2}, "The standard butt cut must be less than the bottom-chord depth"),
        # scarf_total 6.5 exactly half the span
        ({"span": 13}, "The span is too short for the selected pitch and chord depths"),
    ],
)
def test_errors(changes, message):
    with pytest.raises(FinkCalculationError) as info:
        fts.calculate_standard_fink(example(**changes), "IMPERIAL")
    assert str(info.value) == message


def test_metric_butt_cut_equal_to_chord_depth_fails():
    with pytest.raises(FinkCalculationError, match="^The standard butt cut must be less than the bottom-chord depth$"):
        fts.calculate_standard_fink(example(bottom_chord_depth=6.35), "METRIC")


def test_stud_not_placed_when_remaining_run_equals_panel_max():
    # x3 - scarf_total = 113.5 = 3 * 37.25 + web_half: the third stud's outer
    # face would sit exactly on the scarf point.
    g = fts.calculate_standard_fink(example(gable_stud_spacing=37.25), "IMPERIAL")
    assert stud_centres(g) == [82.75, 45.5, 157.25, 194.5]
    assert names(g.gable_members)[4:] == ["ST1", "ST2", "ST3", "ST4"]


def test_wide_stud_spacing_gives_no_studs():
    g = fts.calculate_standard_fink(example(gable_stud_spacing=113.5 - 1.75), "IMPERIAL")
    assert names(g.gable_members) == ["BC", "TCL", "TCR", "KP"]


def test_many_studs_up_to_the_limit():
    g = fts.calculate_standard_fink(example(gable_stud_spacing=0.0112), "IMPERIAL")
    studs = len(g.gable_members) - 4
    assert studs % 2 == 0 and 9900 < studs // 2 <= 10000
    assert g.gable_members[-1].name == f"ST{studs}"


@pytest.mark.parametrize("spacing", [0.01, 1e-9, 1e-300])
def test_tiny_stud_spacing_is_refused(spacing):
    with pytest.raises(FinkCalculationError) as info:
        fts.calculate_standard_fink(example(gable_stud_spacing=spacing), "IMPERIAL")
    assert str(info.value) == "gable_stud_spacing is too small: more than 10000 gable studs per side"


@pytest.mark.parametrize(
    "changes",
    [
        {"pitch_x_12": 1e200},
        {"span": 1e308, "pitch_x_12": 48},
        {"top_chord_depth": 1e308},
        {"overhang_left": 1e308, "pitch_x_12": 24},
        {"pitch_x_12": 5e-324},
    ],
)
def test_overflowing_values_are_refused(changes):
    with pytest.raises(FinkCalculationError):
        fts.calculate_standard_fink(example(**changes), "IMPERIAL")


def test_calculate_fink_runs_the_standard_solver():
    p = example()
    assert fts.calculate_fink(p, "IMPERIAL") == fts.calculate_standard_fink(p, "IMPERIAL")
