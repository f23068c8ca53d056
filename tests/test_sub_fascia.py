"""The sub-fascia boards along both eaves: the four cross-sections, the
extent along the building and the checks."""

import math
import types

import pytest
from framing_examples import RAKE, Reads, array_plan, geometry, params, return_plan

from tarvok_truss_core import eave_gable_framing_planner as egp

Error = egp.FinkEaveGableFramingError
BOARD = {"sub_fascia_width": 2.0, "sub_fascia_depth": 6.0}


def approx(points):
    return [pytest.approx(p, abs=1e-12) for p in points]


def append(g=None, a=None, p=None, plan=None):
    solids = []
    fascia_type = egp._append_sub_fascia(solids, g or geometry(), a or array_plan(), BOARD if p is None else p, plan)
    return fascia_type, solids


@pytest.mark.parametrize(
    "fascia_type, phi, left, right",
    [
        ("DROP", math.atan(0.5), [(-10, 1), (-12, 1), (-12, -5), (-10, -5)],
         [(250, -5), (252, -5), (252, 1), (250, 1)]),
        ("BEVEL", math.atan(0.5), [(-10, 2), (-12, 1), (-12, -4), (-10, -4)],
         [(250, -4), (252, -4), (252, 1), (250, 2)]),
        ("square", math.atan2(0.6, 0.8), [(-10, 2), (-11.6, 0.8), (-8, -4), (-6.4, -2.8)],
         [(246.4, -2.8), (248, -4), (251.6, 0.8), (250, 2)]),
        ("FLUSH", 0.7, [(-10, 2), (-12, 2), (-12, -4), (-10, -4)], [(250, -4), (252, -4), (252, 2), (250, 2)]),
        *[(t, 0.0, [(-10, 2), (-12, 2), (-12, -4), (-10, -4)], [(250, -4), (252, -4), (252, 2), (250, 2)])
          for t in ("DROP", "BEVEL", "SQUARE")],
    ],
)
def test_cross_sections(fascia_type, phi, left, right):
    result, solids = append(g=geometry(phi=phi), p=params(BOARD, sub_fascia_type=fascia_type))
    assert result == fascia_type.upper()
    assert [s.name for s in solids] == ["SUBFASCIA_LEFT", "SUBFASCIA_RIGHT"]
    assert approx(solids[0].profile) == left and approx(solids[1].profile) == right
    for s, side in zip(solids, ("LEFT", "RIGHT")):
        assert (s.kind, s.side, s.location, s.grain_angle, s.panel_index, s.structural) == (
            "SUBFASCIA", side, "", 0.0, 0, False)


def test_drop_follows_the_formulas_to_the_bit():
    phi = 0.61
    _, (left, right) = append(g=geometry(phi=phi, left_eave=(-11.3, 1.7), right_eave=(251.9, 1.9)),
                              p=params(sub_fascia_width=1.75, sub_fascia_depth=5.5))
    drop = 1.75 * math.tan(phi)
    assert left.profile == ((-11.3, 1.7 - drop), (-11.3 - 1.75, 1.7 - drop), (-11.3 - 1.75, 1.7 - drop - 5.5),
                            (-11.3, 1.7 - drop - 5.5))
    assert right.profile[0] == (251.9, 1.9 - drop - 5.5) and right.profile[2] == (251.9 + 1.75, 1.9 - drop)


@pytest.mark.parametrize(
    "changes, plan, mode, limits",
    [
        ({}, None, "ON", (-1.5, 478.5)),
        ({}, None, "FRONT", (-1.5, 478.5)),
        ({"rake_board_option": "yes", "gable_overhang_back": 18}, None, "ON", (-15.0, 498.0)),
        ({"rake_board_option": "YES", "gable_overhang_back": 18}, None, "FRONT", (-15.0, 478.5)),
        ({"rake_board_option": "YES", "gable_overhang_front": 0}, None, "OFF", (-3.0, 492.0)),
        # an enabled return plan wins; the gable keys are then not read, even malformed
        ({"rake_board_option": "maybe", "gable_overhang_front": "x"}, return_plan(), "OFF", (-25.5, 502.5)),
        ({}, return_plan(extension=24), "FRONT", (-25.5, 478.5)),
        # a disabled plan, or one without `enabled`, falls through
        ({"rake_board_option": "YES"}, return_plan(enabled=0), "ON", (-15.0, 492.0)),
        ({}, object(), "ON", (-1.5, 478.5)),
    ],
)
def test_extent_along_the_building(changes, plan, mode, limits):
    p = params(BOARD, RAKE, {"rake_board_option": None}, changes)
    _, (left, right) = append(a=array_plan(gable_mode=mode), p=p, plan=plan)
    assert (left.y_min, left.y_max) == limits == (right.y_min, right.y_max)


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"sub_fascia_type": "hip", "sub_fascia_width": None}, "Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE"),
        ({"sub_fascia_width": None}, "Missing or invalid Phase 3 parameter: sub_fascia_width"),
        ({"sub_fascia_width": "nan"}, "Phase 3 parameter is not finite: sub_fascia_width"),
        ({"sub_fascia_width": 0, "sub_fascia_depth": None}, "Sub-fascia width must be greater than zero"),
        ({"sub_fascia_depth": -1}, "Sub-fascia depth must be greater than zero"),
        ({"rake_board_option": "Y"}, "rake_board_option must be YES or NO"),
        ({"rake_board_option": "YES", "gable_overhang_front": -1}, "Front gable overhang cannot be negative"),
        ({"rake_board_option": "YES", "gable_overhang_back": []}, "Missing or invalid Phase 3 parameter: gable_overhang_back"),
        ({"rake_board_option": "YES", "rake_board_width": 0}, "Rake-board width must be greater than zero"),
    ],
)
def test_checks_in_order_append_nothing(changes, message):
    solids = ["kept"]
    with pytest.raises(Error) as info:
        egp._append_sub_fascia(solids, geometry(), array_plan(), params(BOARD, RAKE, {"rake_board_option": None}, changes))
    assert str(info.value) == message
    assert solids == ["kept"]


def test_eave_points_are_pairs_and_top_chords_are_required():
    with pytest.raises(ValueError, match="too many values to unpack"):
        append(g=geometry(left_eave=(1.0, 2.0, 3.0)))
    with pytest.raises(Error, match="^Fink top-chord eave datums are unavailable$"):
        append(g=geometry(normal_members=()))
    with pytest.raises(Error, match="^Phase 3 framing produced a degenerate profile$"):
        append(p=params(BOARD, sub_fascia_width=1e-12))


def test_return_plan_fields_fail_as_the_host_reports_them():
    with pytest.raises(AttributeError):
        append(plan=types.SimpleNamespace(enabled=True))
    with pytest.raises(ValueError):
        append(plan=return_plan(extension="far"))


def test_reads_only_what_its_case_needs():
    p = Reads(params(BOARD, sub_fascia_type="flush"))
    assert append(p=p, plan=return_plan())[0] == "FLUSH"
    assert p.log == ["sub_fascia_type", "sub_fascia_width", "sub_fascia_depth"]
    p = Reads(params(BOARD, RAKE))
    append(p=p)
    assert p.log == ["sub_fascia_type", "sub_fascia_width", "sub_fascia_depth", "rake_board_option",
                     "gable_overhang_front", "gable_overhang_back", "rake_board_width"]
