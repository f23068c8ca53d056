"""The framing plan entry: switches, the roof-return precondition, the
components in their order on one list, and the checks of the whole plan."""

import dataclasses

import pytest
from framing_examples import ALL, OUTLOOKERS, RAKE, SUB_FASCIA, Reads, array_plan, building, envelope, geometry
from framing_examples import params, return_plan

from tarvok_truss_core import eave_gable_framing_planner as egp

Error = egp.FinkEaveGableFramingError
calc = egp.calculate_fink_eave_gable_framing_plan


def plan_of(p, g=None, a=None, e=None, unit="IMPERIAL", plan=None):
    return calc(g or geometry(), a or array_plan(), e or envelope(), p, unit, plan)


def test_everything_on_with_real_records():
    g, a, e, p = building(ALL, outlooker_structural="YES", outlooker_peak="YES")
    plan = calc(geometry=g, array_plan=a, roof_envelope=e, parameters=p, unit_system="IMPERIAL")
    assert (plan.advanced_enabled, plan.deferred_for_roof_return, plan.sub_fascia_enabled, plan.rake_board_enabled,
            plan.outlooker_enabled, plan.structural_outlookers) == (True, False, True, True, True, True)
    assert (plan.fascia_type, plan.outlooker_width, plan.outlooker_depth) == ("DROP", 3.5, 1.5)
    assert (plan.gable_factor_left, plan.gable_factor_right) == (2, 2)
    kinds = [s.kind for s in plan.solids]
    assert kinds == ["SUBFASCIA"] * 2 + ["RAKEBOARD"] * 4 + ["OUTLOOKER"] * (len(kinds) - 6)
    assert isinstance(plan.solids, tuple) and all(type(s) is egp.FramingSolid for s in plan.solids)
    # the same solids as the components make on their own
    solids = []
    egp._append_sub_fascia(solids, g, a, p)
    egp._append_rake_boards(solids, g, a, p, "DROP")
    assert egp._append_outlookers(solids, g, a, e, p, "IMPERIAL") == (3.5, 1.5, 2, 2, True)
    assert tuple(solids) == plan.solids
    with pytest.raises(dataclasses.FrozenInstanceError):
        plan.solids = ()


@pytest.mark.parametrize(
    "p, advanced, fascia_type, log",
    [
        (Reads(), False, "DROP", ["advanced_options", "sub_fascia_type"]),
        (Reads(advanced_options="NO", sub_fascia_type="foo", roof_return_option="?", outlooker_option="?"), False,
         "FOO", ["advanced_options", "sub_fascia_type"]),
        (Reads(advanced_options="yes", sub_fascia_type="drop", outlooker_structural="?"), True, "DROP",
         ["advanced_options", "roof_return_option", "sub_fascia_option", "rake_board_option", "outlooker_option",
          "sub_fascia_type"]),
    ],
)
def test_switched_off_plans(p, advanced, fascia_type, log):
    plan = plan_of(p, g=object(), a=object(), e=object())
    assert plan == egp.FinkEaveGableFramingPlan(advanced, False, False, False, False, False, fascia_type, 0.0, 0.0,
                                                0, 0, ())
    assert p.log == log


@pytest.mark.parametrize(
    "changes, message, cause",
    [
        ({"advanced_options": True}, "advanced_options must be YES or NO", None),
        ({"roof_return_option": "Y", "sub_fascia_option": "?"}, "roof_return_option must be YES or NO", None),
        ({"outlooker_structural": "?"}, "outlooker_structural must be YES or NO", None),
        ({"roof_return_option": "YES"}, "Roof-return framing requires the shared Common/Fink return plan", None),
        ({"sub_fascia_option": "NO", "sub_fascia_type": "TRIANGLE"}, "Retained sub-fascia type is invalid", None),
        ({"sub_fascia_type": "TRIANGLE"}, "Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE", None),
        ({"sub_fascia_width": None}, "Missing or invalid Phase 3 parameter: sub_fascia_width", KeyError),
        ({"rake_board_depth": "deep"}, "Missing or invalid Phase 3 parameter: rake_board_depth", ValueError),
        ({"outlooker_spacing": [24]}, "Missing or invalid Phase 3 parameter: outlooker_spacing", TypeError),
        ({"outlooker_size": "2X8"}, "Outlooker size must be 2X4 or 2X6", None),
        ({"sub_fascia_width": 1e308, "sub_fascia_depth": 1.7e308}, "Phase 3 framing produced a non-finite value",
         None),
    ],
)
def test_checks_in_order(changes, message, cause):
    with pytest.raises(Error) as info:
        plan_of(params(ALL, {"outlooker_structural": "YES"}, changes))
    assert str(info.value) == message
    if cause:
        assert type(info.value.__cause__) is cause
    else:
        assert info.value.__cause__ is None


def test_advanced_options_present_as_none_reads_as_none():
    with pytest.raises(Error, match="^advanced_options must be YES or NO$"):
        plan_of({"advanced_options": None})


def test_roof_return_precondition_comes_before_any_component():
    p = params(advanced_options="YES", roof_return_option="YES")
    for plan in (None, return_plan(enabled=False), object()):
        with pytest.raises(Error, match="^Roof-return framing requires the shared Common/Fink return plan$"):
            plan_of(p, g=object(), plan=plan)
    assert plan_of(p, g=object(), plan=return_plan()).solids == ()


def test_components_follow_an_enabled_plan_whatever_the_option_says():
    p = params({"advanced_options": "YES"}, SUB_FASCIA)
    plan = plan_of(p, plan=return_plan(extension=24.0))
    assert [(s.y_min, s.y_max) for s in plan.solids] == [(-25.5, 502.5)] * 2


@pytest.mark.parametrize("unit, size", [("imperial", (3.5, 1.5)), ("Metric", (88.9, 38.1)), (None, (88.9, 38.1))])
def test_outlooker_sizes_follow_the_upper_cased_unit(unit, size):
    plan = plan_of(params({"advanced_options": "YES"}, OUTLOOKERS), unit=unit)
    assert (plan.outlooker_width, plan.outlooker_depth) == pytest.approx(size)


def test_unit_is_read_only_for_outlookers():
    class Unreadable:
        def __str__(self):
            raise RuntimeError("unit read")

    plan = plan_of(params({"advanced_options": "YES"}, SUB_FASCIA, RAKE), unit=Unreadable())
    assert [s.name for s in plan.solids][-1] == "RAKEBOARD_RIGHT_BACK"


def test_square_sub_fascia_squares_the_rake_boards_also_without_a_sub_fascia():
    square = plan_of(params({"advanced_options": "YES"}, RAKE, sub_fascia_type="square"))
    plumb = plan_of(params({"advanced_options": "YES"}, RAKE, sub_fascia_type="BEVEL"))
    assert square.fascia_type == "SQUARE" and square.solids[0].profile != plumb.solids[0].profile
    solids = []
    egp._append_rake_boards(solids, geometry(), array_plan(), RAKE, "SQUARE")
    assert solids[0] == square.solids[0]


@pytest.mark.parametrize(
    "g, error",
    [
        (geometry(phi=float("nan")), Error),
        (geometry(phi=float("inf")), ValueError),
        (geometry(ply=10**400), OverflowError),
        (geometry(normal_members=None), TypeError),
    ],
)
def test_bad_records_never_give_non_finite_plans(g, error):
    with pytest.raises(error):
        plan_of(ALL, g=g)


def test_huge_integer_parameter_passes_its_overflow():
    with pytest.raises(OverflowError):
        plan_of(params(ALL, sub_fascia_width=10**400))


def test_a_real_return_plan_shapes_every_component():
    from return_examples import building as return_building

    from tarvok_truss_core import roof_envelope_planner as rep
    from tarvok_truss_core import roof_return_planner as rrp

    g, a, p = return_building(rake_board_option="YES", rake_board_depth=3.5, outlooker_option="YES",
                              outlooker_spacing=24)
    r = rrp.calculate_fink_roof_return_plan(g, a, p, "IMPERIAL")
    plan = calc(g, a, rep.calculate_fink_roof_envelope(g, p, r), p, "IMPERIAL", r)
    sub_fascia, rake, outlooker = plan.solids[:2], plan.solids[2:6], plan.solids[6:]
    assert {(s.y_min, s.y_max) for s in sub_fascia} == {(-r.extension - 1.5, a.array_length - 1.5 + r.extension)}
    # level end cuts on the hip line (the overhangs are shorter than the extension): first and last point
    assert all(board.profile[0][1] == board.profile[3][1] for board in rake)
    assert outlooker and all(s.kind == "OUTLOOKER" for s in outlooker)
