"""Rake boards under the rake edges of both gables: the three ways their
lower ends are cut, their extent along the building and the checks.

The stand-in truss has sin 0.6, cos 0.8 and its ridge top at (120, 95); the
boards are 4 deep (plumb 5, along the level 4 / 0.6)."""

import math
import types

import pytest
from framing_examples import RAKE, array_plan, geometry, params, return_plan

from tarvok_truss_core import eave_gable_framing_planner as egp

Error = egp.FinkEaveGableFramingError
RUN = 4 / 0.6  # depth / sin: the level end cut


def approx(points):
    return [pytest.approx(p, abs=1e-9) for p in points]


def boards(fascia_type="DROP", plan=None, mode="ON", p=None, **changes):
    solids = []
    g = geometry(left_eave=(-12.0, -4.0), right_eave=(252.0, -4.0), **changes)
    egp._append_rake_boards(solids, g, array_plan(gable_mode=mode), RAKE if p is None else p, fascia_type, plan)
    return solids


@pytest.mark.parametrize(
    "fascia_type, left, right",
    [
        # plumb ends: the bottom edge 5 below the top edge
        ("DROP", [(-12, -9), (120, 90), (120, 95), (-12, -4)], [(252, -4), (120, 95), (120, 90), (252, -9)]),
        ("square", [(-12, -9), (120, 90), (120, 95), (-12, -4)], [(252, -4), (120, 95), (120, 90), (252, -9)]),
        # square ends: the bottom points 4 off the slope, square to it
        ("SQUARE", [(-9.6, -7.2), (122.4, 91.8), (120, 95), (-12, -4)],
         [(252, -4), (120, 95), (117.6, 91.8), (249.6, -7.2)]),
    ],
)
def test_ends_without_a_return(fascia_type, left, right):
    solids = boards(fascia_type)
    assert [s.name for s in solids] == ["RAKEBOARD_LEFT_FRONT", "RAKEBOARD_RIGHT_FRONT", "RAKEBOARD_LEFT_BACK",
                                        "RAKEBOARD_RIGHT_BACK"]
    lf, rf, lb, rb = solids
    assert approx(lf.profile) == left and approx(rf.profile) == right
    assert lb.profile == lf.profile and rb.profile == rf.profile
    assert [(s.kind, s.side, s.location) for s in solids] == [
        ("RAKEBOARD", "LEFT", "FRONT"), ("RAKEBOARD", "RIGHT", "FRONT"),
        ("RAKEBOARD", "LEFT", "BACK"), ("RAKEBOARD", "RIGHT", "BACK")]
    assert [s.grain_angle for s in solids] == [lf.grain_angle, -lf.grain_angle] * 2 and lf.grain_angle > 0
    assert all((s.panel_index, s.structural) == (0, False) for s in solids)


def test_return_with_overhangs_reaching_the_extension_ends_on_the_fascia_datums():
    plan = return_plan(extension=12.0, fascia_width=1.5, fy2l=-5.0, fy2r=-6.0, zeta=0.3)
    lf, rf, lb, rb = boards("SQUARE", plan)  # the sub-fascia type has no effect here
    assert approx(lf.profile) == [(-13.5 + RUN, -5), (120, 90), (120, 95), (-13.5, -5)]
    assert approx(rf.profile) == [(253.5, -6), (120, 95), (120, 90), (253.5 - RUN, -6)]
    assert (lb.profile, rb.profile) == (lf.profile, rf.profile)


def test_return_with_a_shorter_overhang_puts_every_end_on_the_hip_line():
    # front 24 against an extension of 12: setback -12 carries the front ends out and down the hip line
    plan = return_plan(extension=12.0, phi3=math.atan(0.5), zeta=math.atan(0.25), returnext2mod=0.5, tcy4mod=0.25,
                       tcy4rmod=-0.25, fascia_width=99.0)
    lf, rf, lb, rb = boards(plan=plan, p=params(RAKE, gable_overhang_front=24, gable_overhang_back=0))
    assert approx(lf.profile) == [(-14.5 + RUN, -9.75), (120, 90), (120, 95), (-14.5, -9.75)]
    assert approx(lb.profile) == [(-8.5 + RUN, 2.25), (120, 90), (120, 95), (-8.5, 2.25)]
    assert approx(rf.profile) == [(254.5, -10.25), (120, 95), (120, 90), (254.5 - RUN, -10.25)]
    assert approx(rb.profile) == [(248.5, 1.75), (120, 95), (120, 90), (248.5 - RUN, 1.75)]


@pytest.mark.parametrize(
    "mode, changes, front, back",
    [
        ("ON", {}, (-15.0, -13.5), (490.5, 492.0)),
        ("OFF", {"gable_overhang_front": 0, "gable_overhang_back": 6}, (-3.0, -1.5), (484.5, 486.0)),
        ("FRONT", {}, (-15.0, -13.5), None),
    ],
)
def test_extent_along_the_building(mode, changes, front, back):
    solids = boards(mode=mode, p=params(RAKE, changes))
    assert [(s.y_min, s.y_max) for s in solids] == [front] * 2 + ([back] * 2 if back else [])


def test_flat_roof_is_accepted_without_a_return_only():
    lf = boards(phi=0.0)[0]
    assert approx(lf.profile) == [(-12, -8), (120, 90), (120, 94), (-12, -4)]
    with pytest.raises(Error, match="^Roof-return rake geometry requires a sloped roof$"):
        boards(plan=return_plan(), phi=0.0)


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"gable_overhang_front": None}, "Missing or invalid Phase 3 parameter: gable_overhang_front"),
        ({"gable_overhang_front": -1, "gable_overhang_back": "x"}, "Front gable overhang cannot be negative"),
        ({"gable_overhang_back": "-inf"}, "Phase 3 parameter is not finite: gable_overhang_back"),
        ({"rake_board_width": 0}, "Rake-board width must be greater than zero"),
        ({"rake_board_depth": -2}, "Rake-board depth must be greater than zero"),
        ({"rake_board_depth": 1e-12}, "Phase 3 framing produced a degenerate profile"),
    ],
)
def test_checks_in_order_append_nothing(changes, message):
    solids = []
    with pytest.raises(Error) as info:
        egp._append_rake_boards(solids, geometry(), array_plan(), params(RAKE, changes), "DROP")
    assert str(info.value) == message and solids == []


def test_return_plan_fields_fail_as_the_host_reports_them():
    with pytest.raises(AttributeError):
        boards(plan=types.SimpleNamespace(enabled=True, extension=12.0))
    with pytest.raises(ValueError, match="math domain error"):
        boards(plan=return_plan(phi3=float("inf")))
    solids = []
    with pytest.raises(Error, match="^Fink top-chord eave datums are unavailable$"):
        egp._append_rake_boards(solids, geometry(normal_members=()), array_plan(), RAKE, "DROP")
