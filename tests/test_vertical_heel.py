"""Vertical-heel Fink truss: heel webs, fitted and scarfed heel struts."""

import math

import pytest

from fink_examples import worked

from tarvok_truss_core import fink_truss_solver as fts

Error = fts.FinkCalculationError


def base(**changes):
    return worked({"raised_heel": "YES", "heel_height": 16.0}, changes)



def member(members, name):
    return next(m for m in members if m.name == name)


def points(m):
    """The outline as one flat list x, z, x, z, ..."""
    return [c for p in m.points for c in p]


def flat(pairs):
    return [c for p in pairs for c in p]


def stud_centre(stud):
    return (stud.points[0][0] + stud.points[1][0]) / 2.0


@pytest.fixture(scope="module")
def fitted():
    return fts.calculate_vertical_fink(base(), "IMPERIAL")


@pytest.fixture(scope="module")
def scarfed():
    return fts.calculate_vertical_fink(base(heel_height=24.0), "IMPERIAL")


def test_fitted_example_dimensions(fitted):
    g = fitted
    assert g.heel_type == "VERTICAL"
    assert g.wedge_depth is None and g.slider_depth is None
    assert g.heel_height == 16.0
    assert g.buttcut == pytest.approx(12.087, abs=1e-3)
    assert g.bottom_chord_top == pytest.approx(-8.587, abs=1e-3)
    assert g.bottom_chord_top == g.bottom_chord_depth - g.buttcut
    assert g.scarf_total == 3.5
    assert (g.peak_x, g.peak_y) == (120.0, 60.0)
    assert [m.name for m in g.normal_members] == [
        "BC", "TCL", "TCR", "CWL", "CWR", "SWL", "SWR", "HWL", "HWR", "STL", "STR"]
    # Panels laid out between the heel webs' inner faces.
    assert member(g.normal_members, "SWL").points[0][0] == pytest.approx(81.167, abs=1e-3)


def test_fitted_example_outlines(fitted):
    g = fitted
    assert points(member(g.normal_members, "BC")) == pytest.approx(flat(
        [(0, -8.587), (0, -12.087), (240, -12.087), (240, -8.587)]), abs=1e-3)
    hwl = member(g.normal_members, "HWL")
    assert points(hwl) == pytest.approx(flat([(0, 0), (0, -8.587), (3.5, -8.587), (3.5, 1.75)]), abs=1e-3)
    assert hwl.grain_angle == math.pi / 2
    assert points(member(g.normal_members, "HWR")) == pytest.approx(flat(
        [(240, 0), (240, -8.587), (236.5, -8.587), (236.5, 1.75)]), abs=1e-3)
    stl = member(g.normal_members, "STL")
    assert points(stl) == pytest.approx(flat(
        [(3.5, -8.587), (3.5, -6.504), (60.185, 30.092), (61.740, 26.931), (6.726, -8.587)]), abs=1e-3)
    assert stl.grain_angle == pytest.approx(0.573, abs=1e-3)
    str_ = member(g.normal_members, "STR")
    assert str_.grain_angle == -stl.grain_angle
    assert points(str_) == pytest.approx(flat([(240 - x, z) for x, z in stl.points]), abs=1e-9)


def test_fitted_strut_edges_meet_their_corners(fitted):
    stl = member(fitted.normal_members, "STL")
    (x1, y1), (x2, y2), (x3, y3), (x4, y4), (x5, y5) = stl.points
    slope = math.tan(stl.grain_angle)
    # Within the residue of the two refinement passes, the upper edge ends in
    # the side web's corner and the lower edge in (x4, y4).
    assert y2 + slope * (x3 - x2) == pytest.approx(y3, abs=1e-4)
    assert y5 + slope * (x4 - x5) == pytest.approx(y4, abs=1e-4)
    # The head point is the side web's lower corner on the top chord.
    assert (x3, y3) == member(fitted.normal_members, "SWL").points[2]


def test_scarfed_example(scarfed):
    g = scarfed
    assert g.buttcut == pytest.approx(20.087, abs=1e-3)
    assert g.bottom_chord_top == pytest.approx(-16.587, abs=1e-3)
    stl = member(g.normal_members, "STL")
    assert points(stl) == pytest.approx(flat(
        [(3.5, -16.587), (3.5, -14.320), (53.173, 26.586), (60.180, 30.090), (60.874, 28.394),
         (6.253, -16.587)]), abs=1e-3)
    assert stl.grain_angle == pytest.approx(0.689, abs=1e-3)
    # The cut end lies on the top chord's underside.
    xs, ys = stl.points[2]
    assert ys == pytest.approx(0.5 * xs, abs=1e-9)
    str_ = member(g.normal_members, "STR")
    assert len(str_.points) == 6
    assert points(str_) == pytest.approx(flat([(240 - x, z) for x, z in stl.points]), abs=1e-9)


def test_gable_set_has_heel_webs_and_no_struts(fitted):
    g = fitted
    names = [m.name for m in g.gable_members]
    assert names == ["BC", "TCL", "TCR", "KP", "HWL", "HWR"] + [f"ST{i}" for i in range(1, 15)]
    assert member(g.gable_members, "HWR") == member(g.normal_members, "HWR")
    studs = g.gable_members[6:]
    assert [stud_centre(s) for s in studs] == pytest.approx(
        [104, 88, 72, 56, 40, 24, 8, 136, 152, 168, 184, 200, 216, 232])
    # Studs reach the top chord's underside (nothing lowers them).
    stud7 = studs[6]
    assert points(stud7) == pytest.approx(flat(
        [(6.25, -8.587), (9.75, -8.587), (9.75, 4.875), (6.25, 3.125)]), abs=1e-3)


def test_metric_scales_with_the_unit(fitted):
    metric_params = {k: (v * 25.4 if k not in ("pitch_x_12", "raised_heel") else v)
                     for k, v in base().items()}
    metric = fts.calculate_vertical_fink(metric_params, "METRIC")
    assert metric.heel_type == "VERTICAL"
    for a, b in zip(fitted.normal_members, metric.normal_members):
        assert a.name == b.name
        assert points(b) == pytest.approx([c * 25.4 for c in points(a)], abs=1e-6)


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"raised_heel": None, "span": None}, "calculate_vertical_fink requires Raised Heel = YES"),
        ({"raised_heel": "NO"}, "calculate_vertical_fink requires Raised Heel = YES"),
        ({"truss_type": "KING_POST"}, "Draft 21 supports the Common/Fink truss type only"),
        ({"web_depth": "deep"}, "Missing or invalid Common Truss parameter: web_depth"),
        ({"ply_thickness": 0}, "ply_thickness must be greater than zero"),
        ({"overhang_left": -0.5}, "Fink truss overhangs cannot be negative"),
        ({"heel_height": 4.0},
         "Entered heel height must be greater than the standard heel height (4.1631)"),
        ({"heel_height": 6.0},
         "calculate_vertical_fink requires the VERTICAL raised-heel configuration; "
         "the entered heel height selects WEDGE"),
        ({"heel_height": 8.0},
         "calculate_vertical_fink requires the VERTICAL raised-heel configuration; "
         "the entered heel height selects SLIDER_2X4"),
        ({"heel_height": 11.0},
         "calculate_vertical_fink requires the VERTICAL raised-heel configuration; "
         "the entered heel height selects SLIDER_2X6"),
        ({"span": 7.0}, "The span is too short for the selected vertical heel"),
    ],
)
def test_errors(changes, message):
    with pytest.raises(Error) as info:
        fts.calculate_vertical_fink(base(**changes), "IMPERIAL")
    assert str(info.value) == message


def test_lower_case_yes_and_heel_12_pass():
    g = fts.calculate_vertical_fink(base(raised_heel="yes", heel_height=12.0), "IMPERIAL")
    assert g.heel_type == "VERTICAL"
    assert g.heel_height == 12.0


def test_tiny_stud_spacing_is_refused():
    with pytest.raises(Error) as info:
        fts.calculate_vertical_fink(base(gable_stud_spacing=1e-7), "IMPERIAL")
    assert str(info.value) == "gable_stud_spacing is too small: more than 10000 gable studs per side"


def test_overflowing_dimensions_are_refused():
    with pytest.raises(Error, match="finite"):
        fts.calculate_vertical_fink(
            base(span=1e308, overhang_right=1e308, gable_stud_spacing=1e308), "IMPERIAL")
