"""Slider-heel Fink truss: sliders, uncut bottom chord, lowered gable studs."""

import math

import pytest

from fink_examples import worked

from tarvok_truss_core import fink_truss_solver as fts

Error = fts.FinkCalculationError


def base(**changes):
    return worked({"raised_heel": "YES", "heel_height": 9}, changes)



def member(members, name):
    return next(m for m in members if m.name == name)


def points(m, start=0):
    """Outline vertices from `start` on, as one flat list x, z, x, z, ..."""
    return [c for p in m.points[start:] for c in p]


def flat(pairs):
    return [c for p in pairs for c in p]


def stud_centre(stud):
    return (stud.points[0][0] + stud.points[1][0]) / 2.0


@pytest.fixture(scope="module")
def slider_2x4():
    return fts.calculate_slider_fink(base(), "IMPERIAL")


def test_slider_2x4_dimensions(slider_2x4):
    g = slider_2x4
    assert g.heel_type == "SLIDER_2X4"
    assert g.slider_depth == 3.5
    assert g.wedge_depth is None
    assert g.heel_height == 9.0
    assert g.buttcut == pytest.approx(5.087, abs=1e-3)
    assert g.bottom_chord_top == pytest.approx(-1.587, abs=1e-3)
    assert g.scarf_total == pytest.approx(4.652, abs=1e-3)
    assert (g.peak_x, g.peak_y) == (120.0, 60.0)
    assert (g.gable_factor_left, g.gable_factor_right) == (0, 0)
    assert [m.name for m in g.normal_members] == [
        "BC", "TCL", "TCR", "CWL", "CWR", "SWL", "SWR", "SLDRL", "SLDRR"]
    # Side web's quarter point and the left third point follow the slider scarf.
    swl = member(g.normal_members, "SWL")
    assert swl.points[0][0] == pytest.approx(81.551, abs=1e-3)


def test_slider_2x4_outlines(slider_2x4):
    g = slider_2x4
    assert points(member(g.normal_members, "BC")) == pytest.approx(flat(
        [(0, -1.587), (0, -5.087), (240, -5.087), (240, -1.587)]), abs=1e-3)
    sldrl = member(g.normal_members, "SLDRL")
    assert points(sldrl) == pytest.approx(flat(
        [(0, 0), (0, -1.587), (4.652, -1.587), (30, 11.087), (28.435, 14.217)]), abs=1e-3)
    assert sldrl.grain_angle == g.phi
    sldrr = member(g.normal_members, "SLDRR")
    assert points(sldrr) == pytest.approx(flat(
        [(240, 0), (240, -1.587), (235.348, -1.587), (210, 11.087), (211.565, 14.217)]), abs=1e-3)
    assert sldrr.grain_angle == -g.phi
    # The slider's upper end corner lies on the top chord's underside.
    x5, y5 = sldrl.points[4]
    assert y5 == pytest.approx(0.5 * x5, abs=1e-9)


def test_slider_2x4_gable_set(slider_2x4):
    g = slider_2x4
    names = [m.name for m in g.gable_members]
    assert names == ["BC", "TCL", "TCR", "KP", "SLDRL", "SLDRR"] + [f"ST{i}" for i in range(1, 15)]
    assert member(g.gable_members, "SLDRL") == member(g.normal_members, "SLDRL")
    studs = g.gable_members[6:]
    assert [stud_centre(s) for s in studs] == pytest.approx(
        [104, 88, 72, 56, 40, 24, 8, 136, 152, 168, 184, 200, 216, 232])
    # Studs under a slider (6, 7, 13, 14) stop 3.913 lower, on its underside.
    assert points(studs[5], 2) == pytest.approx(flat([(25.75, 8.962), (22.25, 7.212)]), abs=1e-3)
    assert points(studs[6], 2) == pytest.approx(flat([(9.75, 0.962), (6.25, -0.788)]), abs=1e-3)
    assert points(studs[4], 2) == pytest.approx(flat([(41.75, 20.875), (38.25, 19.125)]), abs=1e-3)
    offset = 3.5 / math.cos(g.phi)
    for index, lowered in [(12, True), (13, True), (11, False), (7, False)]:
        stud = studs[index]
        x = stud_centre(stud)
        roof = (240 - x) * 0.5
        expected = [(x + 1.75, roof - 0.875), (x - 1.75, roof + 0.875)]
        if lowered:
            expected = [(px, pz - offset) for px, pz in expected]
        assert points(stud, 2) == pytest.approx(flat(expected), abs=1e-9)


def test_slider_2x6_example():
    g = fts.calculate_slider_fink(base(heel_height=11), "IMPERIAL")
    assert g.heel_type == "SLIDER_2X6"
    assert g.slider_depth == 5.5
    assert g.buttcut == pytest.approx(7.087, abs=1e-3)
    assert g.bottom_chord_top == pytest.approx(-3.587, abs=1e-3)
    assert g.scarf_total == pytest.approx(5.125, abs=1e-3)
    assert points(member(g.normal_members, "SLDRL"), 3) == pytest.approx(flat(
        [(30, 8.851), (27.540, 13.770)]), abs=1e-3)
    studs = {m.name: m for m in g.gable_members if m.name.startswith("ST")}
    drop = 5.5 / math.cos(g.phi)
    assert drop == pytest.approx(6.149, abs=1e-3)
    for name in ("ST6", "ST7", "ST13", "ST14"):
        x = stud_centre(studs[name])
        roof = x * 0.5 if x < 120 else (240 - x) * 0.5
        assert min(p[1] for p in studs[name].points[2:]) == pytest.approx(roof - 0.875 - drop)
    assert max(p[1] for p in studs["ST5"].points[2:]) == pytest.approx(40 * 0.5 + 0.875)


def test_stud_between_slider_corners_keeps_full_height():
    # Spacing 45.5 puts the second stud of each side at x = 29 (and 211):
    # beyond the upper end corner 28.435 of the slider, short of the lower one.
    g = fts.calculate_slider_fink(base(gable_stud_spacing=45.5), "IMPERIAL")
    studs = g.gable_members[6:]
    assert [stud_centre(s) for s in studs] == pytest.approx([74.5, 29.0, 165.5, 211.0])
    assert points(studs[1], 2) == pytest.approx(flat([(30.75, 15.375), (27.25, 13.625)]))
    assert points(studs[3], 2) == pytest.approx(flat([(212.75, 13.625), (209.25, 15.375)]))


def test_metric_scales_with_the_unit():
    imperial = fts.calculate_slider_fink(base(), "IMPERIAL")
    metric_params = {k: (v * 25.4 if k not in ("pitch_x_12", "raised_heel") else v)
                     for k, v in base().items()}
    metric = fts.calculate_slider_fink(metric_params, "METRIC")
    assert metric.heel_type == "SLIDER_2X4"
    assert metric.slider_depth == pytest.approx(88.9)
    for a, b in zip(imperial.normal_members, metric.normal_members):
        assert a.name == b.name
        assert points(b) == pytest.approx([c * 25.4 for c in points(a)], abs=1e-6)


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"raised_heel": "NO"}, "calculate_slider_fink requires Raised Heel = YES"),
        ({"raised_heel": "Y"}, "calculate_slider_fink requires Raised Heel = YES"),
        ({"raised_heel": None, "span": None}, "calculate_slider_fink requires Raised Heel = YES"),
        ({"truss_type": "HOWE", "raised_heel": "NO"}, "Draft 21 supports the Common/Fink truss type only"),
        ({"gable_stud_spacing": None, "span": 0}, "Missing or invalid Common Truss parameter: gable_stud_spacing"),
        ({"span": 0, "web_depth": 0}, "span must be greater than zero"),
        ({"overhang_right": -1}, "Fink truss overhangs cannot be negative"),
        ({"heel_height": None}, "Missing or invalid Common Truss parameter: heel_height"),
        ({"heel_height": 6},
         "calculate_slider_fink requires a slider raised-heel configuration; "
         "the entered heel height selects WEDGE"),
        ({"heel_height": 12},
         "calculate_slider_fink requires a slider raised-heel configuration; "
         "the entered heel height selects VERTICAL"),
        ({"span": 9.3}, "The span is too short for the selected slider heel"),
    ],
)
def test_errors(changes, message):
    with pytest.raises(Error) as info:
        fts.calculate_slider_fink(base(**changes), "IMPERIAL")
    assert str(info.value) == message


def test_invalid_unit_system_reported_by_heel_resolution():
    with pytest.raises(Error, match="^The Common Truss unit system is invalid$"):
        fts.calculate_slider_fink(base(), "FEET")


def test_lower_case_yes_passes():
    assert fts.calculate_slider_fink(base(raised_heel="yes"), "IMPERIAL").heel_type == "SLIDER_2X4"


def test_tiny_stud_spacing_is_refused():
    with pytest.raises(Error) as info:
        fts.calculate_slider_fink(base(gable_stud_spacing=1e-6), "IMPERIAL")
    assert str(info.value) == "gable_stud_spacing is too small: more than 10000 gable studs per side"


def test_overflowing_dimensions_are_refused():
    with pytest.raises(Error, match="finite"):
        fts.calculate_slider_fink(
            base(span=1e308, overhang_right=1e308, gable_stud_spacing=1e308), "IMPERIAL")

