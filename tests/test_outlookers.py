"""Structural outlookers: the gable-end top chords cut at the gable slider,
lowered inner pieces, king post and studs."""

import dataclasses
import math

import pytest

from fink_examples import WORKED

from tarvok_truss_core import fink_truss_solver as fts

Error = fts.FinkCalculationError

BASE = dict(WORKED)
ON = {
    "advanced_options": "YES", "outlooker_option": "YES", "outlooker_structural": "YES",
    "outlooker_spacing": 24, "outlooker_size": "2X4", "outlooker_orientation": "HORIZONTAL",
}


def params(**extra):
    p = dict(BASE)
    p.update(ON)
    p.update(extra)
    return p


@pytest.fixture(scope="module")
def standard():
    return fts.calculate_standard_fink(dict(BASE), "IMPERIAL")


def apply(geometry, **extra):
    return fts._apply_structural_outlooker_gable_members(geometry, params(**extra), "IMPERIAL")


def names(members):
    return [m.name for m in members]


def member(members, name):
    return next(m for m in members if m.name == name)


def stud_centre(stud):
    return (stud.points[0][0] + stud.points[1][0]) / 2


def stud_drop(stud, geometry):
    """How far the stud's outer upper corner lies below the chord underside at full height."""
    centre = stud_centre(stud)
    tan_phi = math.tan(geometry.phi)
    half = geometry.web_depth / 2
    if centre < geometry.peak_x:
        full = centre * tan_phi + half * tan_phi
    else:
        full = (geometry.span - centre) * tan_phi - half * tan_phi
    return full - stud.points[2][1]


def assert_points(actual, expected, tol=1e-3):
    assert len(actual) == len(expected)
    for a, e in zip(actual, expected):
        assert a == pytest.approx(e, abs=tol)


# ---- small helpers ----

@pytest.mark.parametrize("value, expected", [
    (0.625, 1), (1.5, 2), (0.49, 0), (2.5, 3), (-2.5, -2), (-2.6, -3), (0, 0),
])
def test_kelvo_round_positive_rounds_half_up_to_int(value, expected):
    result = fts._kelvo_round_positive(value)
    assert result == expected and type(result) is int


@pytest.mark.parametrize("value", [float("nan"), float("inf")])
def test_kelvo_round_positive_refuses_non_finite(value):
    with pytest.raises((ValueError, OverflowError)):
        fts._kelvo_round_positive(value)


@pytest.mark.parametrize("size, orientation, unit, expected", [
    ("2X4", "HORIZONTAL", "IMPERIAL", (3.5, 1.5)),
    ("2X4", "VERTICAL", "IMPERIAL", (1.5, 3.5)),
    ("2x6", "vertical", "METRIC", (38.1, 139.7)),
    ("2X6", "HORIZONTAL", "IMPERIAL", (5.5, 1.5)),
])
def test_outlooker_dimensions(size, orientation, unit, expected):
    p = {"outlooker_size": size, "outlooker_orientation": orientation}
    assert fts._outlooker_dimensions(p, unit) == pytest.approx(expected)


def test_outlooker_dimensions_defaults_to_flat_2x4():
    assert fts._outlooker_dimensions({}, "IMPERIAL") == (3.5, 1.5)


@pytest.mark.parametrize("p, message", [
    ({"outlooker_size": "2X8", "outlooker_orientation": "DIAGONAL"}, "Outlooker size must be 2X4 or 2X6"),
    ({"outlooker_size": "2X6", "outlooker_orientation": "DIAGONAL"},
     "Outlooker orientation must be HORIZONTAL or VERTICAL"),
])
def test_outlooker_dimensions_errors(p, message):
    with pytest.raises(Error, match=f"^{message}$"):
        fts._outlooker_dimensions(p, "IMPERIAL")


@pytest.mark.parametrize("p, expected", [
    ({"advanced_options": "yes", "outlooker_option": "Yes", "outlooker_structural": "YES"}, True),
    ({"advanced_options": "YES", "outlooker_option": "YES"}, False),
    ({"advanced_options": "NO", "outlooker_option": "YES", "outlooker_structural": "YES"}, False),
    ({"advanced_options": "YES", "outlooker_option": "YES ", "outlooker_structural": "YES"}, False),
    ({}, False),
])
def test_structural_outlookers_active(p, expected):
    assert fts._structural_outlookers_active(p) is expected


@pytest.mark.parametrize("p, expected", [
    ({}, (-12.0, 252.0)),
    ({"sub_fascia_option": "NO", "sub_fascia_width": "bad"}, (-12.0, 252.0)),
    ({"sub_fascia_option": "YES", "sub_fascia_type": "FLUSH", "sub_fascia_width": 2}, (-12.0, 252.0)),
    ({"sub_fascia_option": "YES", "sub_fascia_width": 2}, (-14.0, 254.0)),
    ({"sub_fascia_option": "yes", "sub_fascia_type": "bevel", "sub_fascia_width": 2}, (-14.0, 254.0)),
])
def test_fascia_datums(standard, p, expected):
    assert fts._structural_fascia_eave_datums(standard, p) == pytest.approx(expected)


def test_square_fascia_datum_moves_by_width_times_cos():
    # pitch 9 in 12: cos(phi) = 0.8
    geometry = fts.calculate_standard_fink(dict(BASE, pitch_x_12=9), "IMPERIAL")
    p = {"sub_fascia_option": "YES", "sub_fascia_type": "SQUARE", "sub_fascia_width": 2}
    assert fts._structural_fascia_eave_datums(geometry, p) == pytest.approx((-13.6, 253.6))


@pytest.mark.parametrize("p, message", [
    ({"sub_fascia_option": "YES", "sub_fascia_type": "FLUSH", "sub_fascia_width": 0},
     "Sub-fascia width must be greater than zero"),
    ({"sub_fascia_option": "YES", "sub_fascia_type": "ROUND", "sub_fascia_width": 1},
     "Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE"),
    ({"sub_fascia_option": "YES", "sub_fascia_type": "ROUND"},
     "Missing or invalid Common Truss parameter: sub_fascia_width"),
])
def test_fascia_datum_errors(standard, p, message):
    with pytest.raises(Error, match=f"^{message}$"):
        fts._structural_fascia_eave_datums(standard, p)


# ---- the pass ----

@pytest.mark.parametrize("switches", [
    {},
    {"advanced_options": "YES", "outlooker_option": "YES"},
    {"advanced_options": "YES", "outlooker_option": "NO", "outlooker_structural": "YES"},
])
def test_pass_off_returns_the_same_record(standard, switches):
    p = dict(BASE, outlooker_spacing=0, **switches)
    assert fts._apply_structural_outlooker_gable_members(standard, p, "IMPERIAL") is standard


def test_worked_example_horizontal(standard):
    result = apply(standard)
    gable = result.gable_members
    assert names(gable) == ["BC", "TCL1", "TCL2", "TCR1", "TCR2", "KP"] + [f"ST{n}" for n in range(1, 13)]
    assert (result.gable_factor_left, result.gable_factor_right) == (2, 2)
    assert type(result.gable_factor_left) is int
    assert result.gable_slider_left == pytest.approx(29.367, abs=1e-3)
    assert result.gable_slider_right == pytest.approx(210.633, abs=1e-3)
    # Same formula, same operation order: bit-identical slider.
    cos_phi = math.cos(standard.phi)
    assert result.gable_slider_left == -12.0 - 0.5 * 3.5 * cos_phi + 2 * 24.0 * cos_phi

    assert_points(member(gable, "TCL1").points,
                  [(-12.0, -6.0), (30.933, 15.466), (29.367, 18.597), (-12.0, -2.087)])
    assert_points(member(gable, "TCL2").points,
                  [(31.603, 14.125), (120, 58.323), (120, 62.236), (30.038, 17.255)])
    assert member(gable, "TCL2").grain_angle == standard.phi
    assert member(gable, "TCR2").grain_angle == -standard.phi
    assert_points(member(gable, "TCR2").points,
                  [(240 - 31.603, 14.125), (120, 58.323), (120, 62.236), (240 - 30.038, 17.255)])
    assert_points(member(gable, "KP").points,
                  [(121.75, 3.25), (121.75, 57.448), (120, 58.323), (118.25, 57.448), (118.25, 3.25)])
    assert_points(member(gable, "ST1").points[2:], [(105.75, 51.198), (102.25, 49.448)])
    assert_points(member(gable, "ST6").points[2:], [(25.75, 12.875), (22.25, 11.125)])
    assert_points(member(gable, "ST12").points[2:], [(217.75, 11.125), (214.25, 12.875)])
    centres = [sum(p[0] for p in member(gable, f"ST{n}").points) / 4 for n in range(1, 13)]
    assert centres == pytest.approx([104, 88, 72, 56, 40, 24, 136, 152, 168, 184, 200, 216])
    # Normal trusses, the bottom chord and the other fields are untouched.
    assert result.normal_members == standard.normal_members
    assert gable[0] == member(standard.gable_members, "BC")
    assert dataclasses.replace(result, gable_members=standard.gable_members, gable_factor_left=0,
                               gable_factor_right=0, gable_slider_left=0.0, gable_slider_right=0.0) == standard


def test_worked_example_vertical(standard):
    result = apply(standard, outlooker_orientation="VERTICAL")
    gable = result.gable_members
    assert_points(member(gable, "TCL2").points, [(14.326, 3.25), (120, 56.087), (120, 60.0), (6.5, 3.25)])
    assert_points(member(gable, "TCR2").points, [(225.674, 3.25), (120, 56.087), (120, 60.0), (233.5, 3.25)])
    studs = [m for m in gable if m.name.startswith("ST")]
    assert len(studs) == 12
    for stud in studs:  # every stud lowered by the outlooker depth measured vertically
        assert stud_drop(stud, standard) == pytest.approx(3.913, abs=1e-3)


def test_vertical_orientation_can_drop_studs():
    # scarf_check 14.326: an outer stud that fitted beside the scarf no longer does.
    geometry = fts.calculate_standard_fink(dict(BASE, gable_stud_spacing=18), "IMPERIAL")
    assert len([m for m in geometry.gable_members if m.name.startswith("ST")]) == 12
    result = apply(geometry, outlooker_orientation="VERTICAL", gable_stud_spacing=18)
    assert names(result.gable_members)[6:] == [f"ST{n}" for n in range(1, 11)]
    assert stud_centre(member(result.gable_members, "ST6")) == pytest.approx(138.0)


def test_factor_correction_runs_once():
    geometry = fts.calculate_standard_fink(dict(BASE, pitch_x_12=12, overhang_left=24), "IMPERIAL")
    result = apply(geometry, pitch_x_12=12, overhang_left=24)
    assert result.gable_factor_left == 3
    assert result.gable_slider_left == pytest.approx(25.67, abs=0.01)
    assert result.gable_factor_right == 2  # 12 * 1.25 / 24 rounds to 1


def test_zero_overhang_gives_factor_one_before_correction(standard):
    geometry = dataclasses.replace(standard, overhang_left=0.0)
    result = apply(geometry)
    # 1 * 24 * cos(phi) - 1.75 * cos(phi) = 19.9 > 0: no correction
    assert result.gable_factor_left == 1


def test_metric_vertical_moves_right_cut_beyond_every_stud():
    # 240 m span: studs beyond x = 100000 mm must be lowered too (the far
    # bound is 100000 inches).
    p = dict(BASE, span=240000, overhang_left=300, overhang_right=300, top_chord_depth=89,
             bottom_chord_depth=89, web_depth=89, ply_thickness=38, gable_stud_spacing=4000)
    geometry = fts.calculate_standard_fink(p, "METRIC")
    result = fts._apply_structural_outlooker_gable_members(
        geometry, {**p, **ON, "outlooker_spacing": 600, "outlooker_orientation": "VERTICAL"}, "METRIC")
    offset = 88.9 / math.cos(geometry.phi)
    studs = [m for m in result.gable_members if m.name.startswith("ST")]
    assert max(stud_centre(s) for s in studs) > 200000
    for stud in studs:
        assert stud_drop(stud, geometry) == pytest.approx(offset)


@pytest.mark.parametrize("extra, message", [
    ({"outlooker_spacing": 0}, "Outlooker spacing must be greater than zero"),
    ({"outlooker_spacing": None}, "Missing or invalid Common Truss parameter: outlooker_spacing"),
    ({"outlooker_size": "2X8", "outlooker_orientation": "X"}, "Outlooker size must be 2X4 or 2X6"),
    ({"outlooker_orientation": "X"}, "Outlooker orientation must be HORIZONTAL or VERTICAL"),
    ({"sub_fascia_option": "YES", "sub_fascia_width": -1}, "Sub-fascia width must be greater than zero"),
    ({"gable_stud_spacing": 0}, "Gable stud spacing must be greater than zero"),
    ({"gable_stud_spacing": "x"}, "Missing or invalid Common Truss parameter: gable_stud_spacing"),
    ({"gable_stud_spacing": 1e-3},
     "gable_stud_spacing is too small: more than 10000 gable studs per side"),
    ({"gable_stud_spacing": 1e-300},
     "gable_stud_spacing is too small: more than 10000 gable studs per side"),
    ({"outlooker_spacing": 1e-300}, "The outlooker spacing and overhang produce an invalid gable factor"),
])
def test_pass_errors(standard, extra, message):
    with pytest.raises(Error, match=f"^{message}$"):
        apply(standard, **extra)


def test_pass_refuses_a_vertical_roof(standard):
    with pytest.raises(Error, match="^The pitch cannot produce structural outlookers$"):
        apply(dataclasses.replace(standard, phi=math.pi / 2))


def test_missing_chord_is_reported(standard):
    gable = tuple(m for m in standard.gable_members if m.name != "TCR")
    with pytest.raises(Error, match="^Calculated Fink geometry is missing member TCR$"):
        apply(dataclasses.replace(standard, gable_members=gable))


def test_top_chord_of_other_shape_is_a_plain_value_error(standard):
    tcl = member(standard.gable_members, "TCL")
    five = fts._profile("TCL", *tcl.points[:2], (120.0, 61.0), *tcl.points[2:], grain_angle=tcl.grain_angle)
    gable = tuple(five if m.name == "TCL" else m for m in standard.gable_members)
    with pytest.raises(ValueError) as info:
        apply(dataclasses.replace(standard, gable_members=gable))
    assert not isinstance(info.value, Error)


def test_carried_over_members(standard):
    extra = (
        fts._profile("STL", (0, 0), (1, 0), (1, 1)),
        fts._profile("ST", (0, 0), (1, 0), (1, 1)),
        fts._profile("ST12", (0, 0), (1, 0), (1, 1)),
        fts._profile("STX1", (0, 0), (1, 0), (1, 1)),
    )
    result = apply(dataclasses.replace(standard, gable_members=standard.gable_members + extra))
    assert names(result.gable_members)[:9] == ["BC", "TCL1", "TCL2", "TCR1", "TCR2", "KP", "STL", "ST", "STX1"]
    assert names(result.gable_members)[9:] == [f"ST{n}" for n in range(1, 13)]


# ---- raised heels ----

def raised(height):
    return dict(BASE, raised_heel="YES", heel_height=height)


def test_vertical_heel_webs_are_lowered_only_for_vertical_outlookers():
    geometry = fts.calculate_fink(raised(12.0), "IMPERIAL")
    assert geometry.heel_type == "VERTICAL"
    incoming = {m.name: m for m in geometry.gable_members}
    flat = fts._apply_structural_outlooker_gable_members(geometry, dict(raised(12.0), **ON), "IMPERIAL")
    for name in ("HWL", "HWR"):
        assert member(flat.gable_members, name) == incoming[name]
    edge = fts._apply_structural_outlooker_gable_members(
        geometry, {**raised(12.0), **ON, "outlooker_orientation": "VERTICAL"}, "IMPERIAL")
    offset = 3.5 / math.cos(geometry.phi)
    for name in ("HWL", "HWR"):
        old, new = incoming[name].points, member(edge.gable_members, name).points
        assert new[0] == pytest.approx((old[0][0], old[0][1] - offset))
        assert new[-1] == pytest.approx((old[-1][0], old[-1][1] - offset))
        assert new[1:-1] == old[1:-1]
    left = member(edge.gable_members, "TCL2").points
    assert_points([left[0], left[-1]], [(0.0, -3.5 / math.cos(geometry.phi)), (0.0, 0.0)], tol=1e-9)


def test_slider_heel_studs_outside_the_cut_take_the_slider_depth():
    geometry = fts.calculate_fink(raised(8.0), "IMPERIAL")
    assert geometry.heel_type == "SLIDER_2X4"
    result = fts._apply_structural_outlooker_gable_members(geometry, dict(raised(8.0), **ON), "IMPERIAL")
    cos_phi = math.cos(geometry.phi)
    gsx2 = result.gable_slider_left + 3.5 * math.sin(geometry.phi)
    gsx2r = result.gable_slider_right - 3.5 * math.sin(geometry.phi)
    studs = [m for m in result.gable_members if m.name.startswith("ST") and m.name[2:].isdigit()]
    outside = 0
    for stud in studs:
        centre = stud_centre(stud)
        if centre < geometry.peak_x:
            expected = 0.0 if centre < result.gable_slider_left else 1.5 / cos_phi
            expected += 3.5 / cos_phi if centre < gsx2 else 0.0
            outside += centre < gsx2
        else:
            expected = 0.0 if centre > result.gable_slider_right else 1.5 / cos_phi
            expected += 3.5 / cos_phi if centre > gsx2r else 0.0
            outside += centre > gsx2r
        assert stud_drop(stud, geometry) == pytest.approx(expected)
    assert outside == 2
    # Slider heel on edge: inner piece from the heel point, no extra stud lowering.
    edge = fts._apply_structural_outlooker_gable_members(
        geometry, {**raised(8.0), **ON, "outlooker_orientation": "VERTICAL"}, "IMPERIAL")
    tcl2 = member(edge.gable_members, "TCL2").points
    assert len(tcl2) == 5 and tcl2[-1] == (0.0, 0.0) and tcl2[0] == (0.0, geometry.bottom_chord_top)
    for stud in [m for m in edge.gable_members if m.name.startswith("ST") and m.name[2:].isdigit()]:
        assert stud_drop(stud, geometry) == pytest.approx(3.5 / cos_phi)


def test_wedge_heel_inner_piece_starts_at_the_bottom_chord_end_cut():
    geometry = fts.calculate_fink(raised(6.0), "IMPERIAL")
    assert geometry.heel_type == "WEDGE"
    bc = member(geometry.gable_members, "BC")
    result = fts._apply_structural_outlooker_gable_members(
        geometry, {**raised(6.0), **ON, "outlooker_orientation": "VERTICAL"}, "IMPERIAL")
    tcl2 = member(result.gable_members, "TCL2").points
    assert tcl2[-1] == (bc.points[-1][0], geometry.bottom_chord_top)
    assert tcl2[-1][0] == pytest.approx(2.826, abs=1e-3)


def test_wedge_heel_without_end_cut_keeps_the_inner_piece_at_the_heel():
    heel = fts.resolve_fink_heel(raised(1.0) | {"raised_heel": "NO"}, "IMPERIAL")
    geometry = fts.calculate_fink(raised(heel.wedge_limit), "IMPERIAL")
    assert geometry.heel_type == "WEDGE"
    assert len(member(geometry.gable_members, "BC").points) == 4
    result = fts._apply_structural_outlooker_gable_members(
        geometry, {**raised(heel.wedge_limit), **ON, "outlooker_orientation": "VERTICAL"}, "IMPERIAL")
    sin_phi = math.sin(geometry.phi)
    assert_points(member(result.gable_members, "TCL2").points[::3],
                  [(3.5 / sin_phi, geometry.bottom_chord_top), (0.0, geometry.bottom_chord_top)], tol=1e-9)
    assert_points(member(result.gable_members, "TCR2").points[::3],
                  [(240 - 3.5 / sin_phi, geometry.bottom_chord_top), (240.0, geometry.bottom_chord_top)],
                  tol=1e-9)


# ---- through calculate_fink ----

def test_calculate_fink_applies_the_pass(standard):
    result = fts.calculate_fink(params(), "IMPERIAL")
    assert names(result.gable_members)[:6] == ["BC", "TCL1", "TCL2", "TCR1", "TCR2", "KP"]
    assert result.gable_factor_left == 2
    assert result.normal_members == standard.normal_members
    assert fts.calculate_fink(dict(BASE), "IMPERIAL") == standard
