"""Soffit cut of the top-chord tails: square tail ends and level soffit cuts."""

import dataclasses
import math

import pytest

from fink_examples import WORKED

from tarvok_truss_core import fink_truss_solver as fts

Error = fts.FinkCalculationError

BASE = dict(WORKED)
DROP_OFFSET = {
    "advanced_options": "YES", "sub_fascia_option": "YES", "sub_fascia_type": "DROP",
    "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5, "soffit_cut_mode": "OFFSET", "soffit_cut": 4.0,
}


def truss(**extra):
    return fts.calculate_standard_fink(dict(BASE, **extra), "IMPERIAL")


@pytest.fixture(scope="module")
def standard():
    return truss()


def member(members, name):
    return next(m for m in members if m.name == name)


def cut(profile, side, geometry, **extra):
    return fts._apply_soffit_cut_to_top_chord(profile, side=side, geometry=geometry,
                                              parameters=dict(DROP_OFFSET, **extra))


def assert_points(actual, expected, tol=1e-3):
    assert len(actual) == len(expected)
    for a, e in zip(actual, expected):
        assert a == pytest.approx(e, abs=tol)


def test_worked_example_offset_cut(standard):
    tcl = member(standard.normal_members, "TCL")
    result = cut(tcl, "LEFT", standard)
    assert result.name == "TCL" and result.grain_angle == tcl.grain_angle
    assert_points(result.points, [(-12.0, -4.337), (-8.674, -4.337), *tcl.points[1:]])
    # cut_z and delta_x as written: the same operations give the same bits.
    tan_phi = math.tan(standard.phi)
    cut_z = tcl.points[3][1] - 1.5 * tan_phi - 5.5 + 4.0
    assert result.points[0] == (-12.0, cut_z)
    assert result.points[1] == (-12.0 + 1.0 * ((cut_z - -6.0) / tan_phi), cut_z)


def test_flush_mode_below_the_tail_returns_the_same_profile(standard):
    tcl = member(standard.normal_members, "TCL")
    assert cut(tcl, "LEFT", standard, soffit_cut_mode="FLUSH") is tcl


def test_short_overhang_cut_stops_at_the_bearing_line():
    geometry = truss(overhang_left=4.0)
    tcl = member(geometry.normal_members, "TCL")
    assert_points(tcl.points[::3], [(-4.0, -2.0), (-4.0, 1.913)])
    result = cut(tcl, "LEFT", geometry, soffit_cut=4.5)
    assert_points(result.points, [(-4.0, 0.163), (0.0, 0.163), (0.0, 0.0), *tcl.points[1:]])


def test_right_side_mirrors(standard):
    tcr = member(standard.normal_members, "TCR")
    result = cut(tcr, "right", standard)
    assert_points(result.points, [(252.0, -4.337), (248.674, -4.337), *tcr.points[1:]])
    short = truss(overhang_right=4.0)
    tcr = member(short.normal_members, "TCR")
    result = cut(tcr, "RIGHT", short, soffit_cut=4.5)
    assert_points(result.points[:3], [(244.0, 0.163), (240.0, 0.163), (240.0, 0.0)])


def test_each_side_uses_its_own_overhang():
    geometry = truss(overhang_left=12.0, overhang_right=4.0)
    left = cut(member(geometry.normal_members, "TCL"), "LEFT", geometry, soffit_cut=4.5)
    right = cut(member(geometry.normal_members, "TCR"), "RIGHT", geometry, soffit_cut=4.5)
    assert len(left.points) == 5 and len(right.points) == 6


def test_square_tail(standard):
    tcl = member(standard.normal_members, "TCL")
    p = {"advanced_options": "YES", "sub_fascia_type": "SQUARE", "soffit_cut_mode": "BOGUS"}
    result = fts._apply_soffit_cut_to_top_chord(tcl, side="LEFT", geometry=standard, parameters=p)
    assert_points(result.points, [(-10.435, -5.217), *tcl.points[1:]])
    # The end face is square to the chord.
    (x0, z0), (x3, z3) = result.points[0], result.points[3]
    assert (x3 - x0) * math.cos(standard.phi) + (z3 - z0) * math.sin(standard.phi) == pytest.approx(0.0, abs=1e-12)
    tcr = member(standard.normal_members, "TCR")
    right = fts._apply_soffit_cut_to_top_chord(tcr, side="RIGHT", geometry=standard, parameters=p)
    assert right.points[0] == pytest.approx((250.435, -5.217), abs=1e-3)


@pytest.mark.parametrize("p", [
    {},
    {"advanced_options": "NO", "sub_fascia_type": "SQUARE"},
    {"advanced_options": "YES", "sub_fascia_option": "NO", "soffit_cut_mode": "OFFSET"},
    {"advanced_options": "YES", "sub_fascia_option": "YES", "soffit_cut_mode": "NO"},
])
def test_no_cut_returns_the_same_profile(standard, p):
    tcl = member(standard.normal_members, "TCL")
    assert fts._apply_soffit_cut_to_top_chord(tcl, side="LEFT", geometry=standard, parameters=p) is tcl


def test_zero_overhang_leaves_any_outline_alone():
    geometry = truss(overhang_left=0.0)
    odd = fts._profile("TCL", (0, 0), (1, 0), (1, 1), (0.5, 2), (0, 1))
    assert cut(odd, "LEFT", geometry) is odd


def test_lower_case_values(standard):
    tcl = member(standard.normal_members, "TCL")
    p = {k: (v.lower() if isinstance(v, str) else v) for k, v in DROP_OFFSET.items()}
    result = fts._apply_soffit_cut_to_top_chord(tcl, side="left", geometry=standard, parameters=p)
    assert result == cut(tcl, "LEFT", standard)


def test_cut_exactly_at_zero_gives_five_points(standard):
    # FLUSH sub-fascia 2.0 deep under an upper corner at 2.0: cut_z is exactly 0.0.
    tail = fts._profile("TCL", (-12.0, -6.0), (120.0, 60.0), (120.0, 64.0), (-12.0, 2.0))
    result = cut(tail, "LEFT", standard, sub_fascia_type="FLUSH", sub_fascia_depth=2.0, soffit_cut_mode="FLUSH")
    assert len(result.points) == 5
    assert result.points[1] == (-12.0 + 6.0 / math.tan(standard.phi), 0.0)


def test_cut_at_the_tolerance_above_the_lower_corner_leaves_the_tail(standard):
    tail = fts._profile("TCL", (-12.0, -6.0), (120.0, 60.0), (120.0, 64.0), (-12.0, 2.0))
    depth = 2.0 - (-6.0 + 1e-09)
    p = dict(sub_fascia_type="FLUSH", sub_fascia_depth=depth, soffit_cut_mode="FLUSH")
    assert 2.0 - depth == -6.0 + 1e-09
    assert cut(tail, "LEFT", standard, **p) is tail


@pytest.mark.parametrize("side, extra, message", [
    ("MIDDLE", {}, "Soffit-cut side must be LEFT or RIGHT"),
    ("LEFT", {"soffit_cut_mode": "DEEP"}, "Soffit Cut must be NO, FLUSH, or OFFSET"),
    ("LEFT", {"soffit_cut_mode": "DEEP", "sub_fascia_option": "NO"}, "Soffit Cut must be NO, FLUSH, or OFFSET"),
    ("LEFT", {"sub_fascia_type": "ROUND"}, "Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE"),
    ("LEFT", {"sub_fascia_width": None}, "Missing or invalid Common Truss parameter: sub_fascia_width"),
    ("LEFT", {"sub_fascia_depth": "deep"}, "Missing or invalid Common Truss parameter: sub_fascia_depth"),
    ("LEFT", {"sub_fascia_depth": 0}, "Sub-fascia width and depth must be greater than zero"),
    ("LEFT", {"sub_fascia_width": -1}, "Sub-fascia width and depth must be greater than zero"),
    ("LEFT", {"soffit_cut": None}, "Missing or invalid Common Truss parameter: soffit_cut"),
    ("LEFT", {"soffit_cut": "inf"}, "Common Truss parameter is not finite: soffit_cut"),
    ("LEFT", {"soffit_cut": -0.5}, "Soffit Cut Offset cannot be negative"),
])
def test_cut_errors(standard, side, extra, message):
    tcl = member(standard.normal_members, "TCL")
    with pytest.raises(Error, match=f"^{message}$"):
        cut(tcl, side, standard, **extra)


def test_four_points_required_for_a_positive_overhang(standard):
    five = fts._profile("TCL", (-12.0, -6.0), (120.0, 60.0), (120.0, 64.0), (0.0, 2.0), (-12.0, -2.0))
    with pytest.raises(Error, match="^Soffit-cut source member TCL must have four profile points$"):
        cut(five, "LEFT", standard)


def test_flat_pitch_is_refused(standard):
    tcl = member(standard.normal_members, "TCL")
    with pytest.raises(Error, match="^The pitch cannot produce a valid soffit cut$"):
        cut(tcl, "LEFT", dataclasses.replace(standard, phi=1e-10))


@pytest.mark.parametrize("offset", [8.0, 100.0])
def test_offset_above_the_upper_corner_is_refused(standard, offset):
    # The sub-fascia bottom lies 6.25 below the upper corner: an offset above
    # that would grow the tail instead of cutting it.
    tcl = member(standard.normal_members, "TCL")
    with pytest.raises(Error, match="^Soffit Cut Offset is too large for the top chord$"):
        cut(tcl, "LEFT", standard, soffit_cut=offset)


def test_offset_up_to_the_upper_corner_still_cuts(standard):
    tcl = member(standard.normal_members, "TCL")
    result = cut(tcl, "LEFT", standard, soffit_cut=6.25)
    # The level cut starts at the upper corner itself, so the end face is gone.
    assert len(result.points) == 4
    assert result.points[0] == pytest.approx(tcl.points[3])


# ---- the whole geometry ----

def test_geometry_pass_cuts_both_sets(standard):
    result = fts._apply_fink_soffit_cut(standard, dict(DROP_OFFSET))
    for members in (result.normal_members, result.gable_members):
        assert len(member(members, "TCL").points) == 5
        assert len(member(members, "TCR").points) == 5
    assert [m.name for m in result.normal_members] == [m.name for m in standard.normal_members]
    untouched = [m for m in result.gable_members if m.name not in ("TCL", "TCR")]
    assert untouched == [m for m in standard.gable_members if m.name not in ("TCL", "TCR")]
    assert dataclasses.replace(result, normal_members=standard.normal_members,
                               gable_members=standard.gable_members) == standard


def test_geometry_pass_without_cut_returns_an_equal_copy(standard):
    result = fts._apply_fink_soffit_cut(standard, {})
    assert result == standard and result is not standard


def test_only_exact_top_chord_names_are_cut(standard):
    tail = member(standard.normal_members, "TCL")
    extra = tuple(dataclasses.replace(tail, name=n) for n in ("TCL1", "TCL2", "tcl"))
    geometry = dataclasses.replace(standard, gable_members=standard.gable_members + extra)
    result = fts._apply_fink_soffit_cut(geometry, dict(DROP_OFFSET))
    assert len(member(result.gable_members, "TCL1").points) == 5
    for name in ("TCL2", "tcl"):
        assert member(result.gable_members, name) == dataclasses.replace(tail, name=name)


def test_left_tail_of_the_normal_set_fails_first(standard):
    bad_left = fts._profile("TCL", (-12.0, -6.0), (120.0, 60.0), (120.0, 64.0), (0.0, 2.0), (-12.0, -2.0))
    bad_right = fts._profile("TCR", (252.0, -6.0), (120.0, 60.0), (120.0, 64.0), (240.0, 2.0), (252.0, -2.0))
    normal = (bad_right, bad_left) + standard.normal_members[3:]
    with pytest.raises(Error, match="^Soffit-cut source member TCR must"):
        fts._apply_fink_soffit_cut(dataclasses.replace(standard, normal_members=normal), dict(DROP_OFFSET))
    normal = (standard.normal_members[0], bad_left, bad_right) + standard.normal_members[3:]
    with pytest.raises(Error, match="^Soffit-cut source member TCL must"):
        fts._apply_fink_soffit_cut(dataclasses.replace(standard, normal_members=normal), dict(DROP_OFFSET))


def test_calculate_fink_cuts_the_outer_gable_pieces():
    p = dict(BASE, **DROP_OFFSET, outlooker_option="YES", outlooker_structural="YES", outlooker_spacing=24)
    result = fts.calculate_fink(p, "IMPERIAL")
    names = [m.name for m in result.gable_members]
    assert names[:6] == ["BC", "TCL1", "TCL2", "TCR1", "TCR2", "KP"]
    assert_points(member(result.gable_members, "TCL1").points[:2], [(-12.0, -4.337), (-8.674, -4.337)])
    assert len(member(result.gable_members, "TCR1").points) == 5
    assert len(member(result.gable_members, "TCL2").points) == 4
    assert_points(member(result.normal_members, "TCL").points[:2], [(-12.0, -4.337), (-8.674, -4.337)])


def test_calculate_fink_reports_a_too_large_offset():
    with pytest.raises(Error, match="^Soffit Cut Offset is too large for the top chord$"):
        fts.calculate_fink({**BASE, **DROP_OFFSET, "soffit_cut": 50.0}, "IMPERIAL")
