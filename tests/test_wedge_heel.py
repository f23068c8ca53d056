import math

import pytest

from fink_examples import worked

from tarvok_truss_core import fink_truss_solver as fts

FinkCalculationError = fts.FinkCalculationError

COS_6 = math.cos(math.atan(6 / 12.0))


def example(**changes):
    return worked({"raised_heel": "YES", "heel_height": 6}, changes)



def names(members):
    return [m.name for m in members]


def member(members, name):
    (found,) = [m for m in members if m.name == name]
    return found


def test_worked_example():
    g = fts.calculate_wedge_fink(example(), "IMPERIAL")
    buttcut = 6.0 - 3.5 / COS_6
    y7 = 3.5 - buttcut
    scarf_bc = (3.5 - buttcut) / 0.5
    scarf_total = scarf_bc + 3.5 / 0.5
    assert g.heel_type == "WEDGE"
    assert g.wedge_depth == 3.5 and g.slider_depth is None
    assert g.heel_height == 6.0
    assert g.buttcut == buttcut and round(buttcut, 3) == 2.087
    assert g.bottom_chord_top == y7 and round(y7, 3) == 1.413
    assert g.scarf_total == scarf_total and round(scarf_total, 3) == 9.826
    assert round(scarf_bc, 3) == 2.826
    assert (g.peak_x, g.peak_y) == (120.0, 60.0)
    assert names(g.normal_members) == ["BC", "TCL", "TCR", "CWL", "CWR", "SWL", "SWR", "WDGL", "WDGR"]
    assert member(g.normal_members, "BC").points == (
        (0.0, 0.0), (0.0, -buttcut), (240.0, -buttcut), (240.0, 0.0), (240.0 - scarf_bc, y7), (scarf_bc, y7))
    wdgl = member(g.normal_members, "WDGL")
    assert wdgl.points == ((scarf_bc, y7), (scarf_total, y7), (scarf_total, y7 + 3.5))
    assert wdgl.grain_angle == 0.0
    assert [tuple(round(v, 3) for v in pt) for pt in wdgl.points] == [(2.826, 1.413), (9.826, 1.413), (9.826, 4.913)]
    assert member(g.normal_members, "WDGR").points == (
        (240.0 - scarf_bc, y7), (240.0 - scarf_total, y7), (240.0 - scarf_total, y7 + 3.5))
    # Panels are laid out from the wedge's inner face.
    top_panel = (240.0 - 2.0 * scarf_total) / 4.0
    bottom_panel = (240.0 - 2.0 * scarf_total) / 3.0
    assert round(top_panel, 3) == 55.087 and round(bottom_panel, 3) == 73.449
    assert member(g.normal_members, "CWL").points[3] == (bottom_panel + scarf_total, y7)
    assert round(bottom_panel + scarf_total, 3) == 83.275
    x2 = top_panel + scarf_total
    swl = member(g.normal_members, "SWL").points
    assert round(x2, 3) == 64.913
    assert (swl[2][0] + swl[3][0]) / 2 == pytest.approx(x2)
    # The top chords are those of the standard heel.
    std = fts.calculate_standard_fink(example(raised_heel="NO"), "IMPERIAL")
    assert g.normal_members[1:3] == std.normal_members[1:3]
    # Gable end: wedges right after the king post, then six studs a side at
    # the standard positions.
    assert names(g.gable_members) == ["BC", "TCL", "TCR", "KP", "WDGL", "WDGR"] + [f"ST{i}" for i in range(1, 13)]
    assert g.gable_members[4:6] == g.normal_members[7:9]
    centres = [(m.points[0][0] + m.points[1][0]) / 2 for m in g.gable_members[6:]]
    assert centres == [104, 88, 72, 56, 40, 24, 136, 152, 168, 184, 200, 216]
    assert member(g.gable_members, "ST1").points == (
        (102.25, y7), (105.75, y7), (105.75, 52.875), (102.25, 51.125))


def test_wedge_edge_lies_on_the_top_chord():
    g = fts.calculate_wedge_fink(example(pitch_x_12=7, heel_height=5.5), "IMPERIAL")
    tan_phi = 7 / 12.0
    (scarf_bc, y7), (scarf_total, _), (_, top) = member(g.normal_members, "WDGL").points
    assert scarf_bc > 0.0
    assert tan_phi * scarf_bc == pytest.approx(y7, abs=1e-12)
    assert tan_phi * scarf_total == pytest.approx(top, abs=1e-12)
    assert scarf_total == g.scarf_total


def test_steep_deep_wedge():
    # Pitch 8, heel 7: butt cut above half the chord depth and roof above 30 degrees.
    g = fts.calculate_wedge_fink(example(pitch_x_12=8, heel_height=7), "IMPERIAL")
    assert g.wedge_depth == 5.5
    wdgl = member(g.normal_members, "WDGL").points
    assert wdgl[2][1] - wdgl[1][1] == pytest.approx(5.5)
    assert wdgl[1][0] - wdgl[0][0] == 5.5 / (8 / 12.0)


def test_metric_wedge():
    p = example(span=6096, top_chord_depth=88.9, bottom_chord_depth=88.9, web_depth=88.9,
                overhang_left=300, overhang_right=300, gable_stud_spacing=406.4, heel_height=150)
    g = fts.calculate_wedge_fink(p, "METRIC")
    assert g.wedge_depth == 3.5 * 25.4
    assert g.buttcut == 150 - 88.9 / COS_6
    assert g.scarf_total == (88.9 - g.buttcut) / 0.5 + 3.5 * 25.4 / 0.5


def test_heel_at_the_wedge_limit_has_no_bottom_chord_cut():
    wedge_limit = 3.5 / COS_6 + 3.5
    g = fts.calculate_wedge_fink(example(heel_height=wedge_limit), "IMPERIAL")
    assert g.heel_type == "WEDGE"
    buttcut = g.buttcut
    assert buttcut == pytest.approx(3.5)
    assert member(g.normal_members, "BC").points == ((0.0, 0.0), (0.0, -buttcut), (240.0, -buttcut), (240.0, 0.0))
    assert member(g.normal_members, "WDGL").points[0][0] == pytest.approx(0.0, abs=1e-12)
    assert member(g.normal_members, "WDGR").points[0][0] == pytest.approx(240.0, abs=1e-12)
    assert g.scarf_total == pytest.approx(7.0)


def test_lower_case_yes_passes():
    assert fts.calculate_wedge_fink(example(raised_heel="yes"), "IMPERIAL").heel_type == "WEDGE"


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"truss_type": "fink "}, "Draft 21 supports the Common/Fink truss type only"),
        ({"raised_heel": None}, "calculate_wedge_fink requires Raised Heel = YES"),
        ({"raised_heel": "NO", "span": None}, "calculate_wedge_fink requires Raised Heel = YES"),
        ({"raised_heel": "Y"}, "calculate_wedge_fink requires Raised Heel = YES"),
        ({"span": None}, "Missing or invalid Common Truss parameter: span"),
        # lengths are checked before the heel is resolved
        ({"web_depth": 0, "heel_height": None}, "web_depth must be greater than zero"),
        ({"overhang_left": -1, "heel_height": None}, "Fink truss overhangs cannot be negative"),
        ({"heel_height": None}, "Missing or invalid Common Truss parameter: heel_height"),
        ({"heel_height": 4.0},
         "Entered heel height must be greater than the standard heel height (4.1631)"),
        ({"heel_height": 8.0}, "calculate_wedge_fink requires the WEDGE raised-heel configuration; "
                               "the entered heel height selects SLIDER_2X4"),
        ({"heel_height": 10.0}, "calculate_wedge_fink requires the WEDGE raised-heel configuration; "
                                "the entered heel height selects SLIDER_2X6"),
        ({"heel_height": 12.0}, "calculate_wedge_fink requires the WEDGE raised-heel configuration; "
                                "the entered heel height selects VERTICAL"),
        ({"span": 19}, "The span is too short for the selected pitch and chord depths"),
        ({"gable_stud_spacing": 1e-6}, "gable_stud_spacing is too small: more than 10000 gable studs per side"),
    ],
)
def test_errors(changes, message):
    with pytest.raises(FinkCalculationError) as info:
        fts.calculate_wedge_fink(example(**changes), "IMPERIAL")
    assert str(info.value) == message


def test_span_exactly_twice_the_scarf_fails():
    g = fts.calculate_wedge_fink(example(), "IMPERIAL")
    with pytest.raises(FinkCalculationError, match="^The span is too short for the selected pitch and chord depths$"):
        fts.calculate_wedge_fink(example(span=2.0 * g.scarf_total), "IMPERIAL")


def test_invalid_unit_system_is_reported_by_the_heel_resolution():
    with pytest.raises(FinkCalculationError, match="^The Common Truss unit system is invalid$"):
        fts.calculate_wedge_fink(example(), "FEET")


def test_overflowing_span_is_refused():
    with pytest.raises(FinkCalculationError):
        fts.calculate_wedge_fink(example(span=1.7e308, overhang_right=1e308), "IMPERIAL")


def test_calculate_fink_runs_the_wedge_solver():
    p = example()
    assert fts.calculate_fink(p, "IMPERIAL") == fts.calculate_wedge_fink(p, "IMPERIAL")
