"""Hurricane ties: the two clips of every normal truss."""
import math
from types import SimpleNamespace

import pytest

from heel_examples import BUILDING, Untouchable
from tarvok_truss_core import fink_truss_solver, hurricane_tie_planner as htp

Error = htp.FinkTieCalculationError
TRUSS = dict(span=288.0, ply=1.5, buttcut=0.25, heel_type="STANDARD")
ON = {"ties_option": "ON"}


def truss(**changes):
    values = dict(TRUSS, **changes)
    return SimpleNamespace(**{k: v for k, v in values.items() if v is not None})


def ties(parameters, geometry=None, unit="IMPERIAL"):
    return htp.calculate_fink_tie_plan(truss() if geometry is None else geometry, parameters, unit)


def test_worked_plan():
    plan = ties({"ties_option": "on", "tie_type": "h1", "tie_inset": 2.0}, unit="imperial")
    left, right = plan.normal_ties
    assert (plan.enabled, plan.tie_type, plan.tie_inset, plan.gable_ties) == (True, "H1", 2.0, ())
    assert left == htp.HurricaneTieSpec("Left Hurricane Clip", "H1", "LEFT", (2.05, -0.75, -0.25), math.pi * 0.5)
    assert right == htp.HurricaneTieSpec("Right Hurricane Clip", "H1", "RIGHT", (285.95, -0.75, -0.25),
                                         -math.pi * 0.5)


@pytest.mark.parametrize("unit, inset, x_left", [("METRIC", 2.0, 3.27), ("IMPERIAL", 0.0, 0.0),
                                                 ("Metric", 0.0, 0.0)])
def test_clearance_only_with_an_inset(unit, inset, x_left):
    left, right = ties(dict(ON, tie_inset=inset), unit=unit).normal_ties
    assert left.location[0] == x_left and right.location[0] == 288.0 - x_left


@pytest.mark.parametrize("tie_type, heel_type, asset, y_left, y_right", [
    ("H1", "VERTICAL", "H1", -0.75, -0.75),
    ("H10A", "WEDGE", "H10A", -0.75, -0.75),
    ("H2.5A", "standard", "H2.5A", -1.5, 0.0),
    ("H2.5A", "VERTICAL", "H2.5A_R", -1.5, 0.0),
    ("h2.5a", "WEDGE", "H2.5A_R", -1.5, 0.0),
])
def test_clip_table(tie_type, heel_type, asset, y_left, y_right):
    left, right = ties(dict(ON, tie_type=tie_type), truss(heel_type=heel_type)).normal_ties
    assert (left.asset_id, right.asset_id) == (asset, asset)
    assert (left.location[1], right.location[1]) == (y_left, y_right)


@pytest.mark.parametrize("parameters", [{}, {"ties_option": "YES"}, {"ties_option": "OFF"}])
def test_ties_off_reads_no_truss(parameters):
    plan = htp.calculate_fink_tie_plan(Untouchable(), dict(parameters, tie_type="h9", tie_inset=-3), "METRIC")
    assert plan == htp.FinkTiePlan(False, "H9", -3.0, (), ())


@pytest.mark.parametrize("parameters, geometry, unit, message, cause", [
    ({}, None, "SI", "The hurricane-tie unit system is invalid", None),
    ({"tie_inset": "abc"}, None, "IMPERIAL", "Missing or invalid hurricane-tie parameter: tie_inset", ValueError),
    ({"tie_inset": None}, None, "IMPERIAL", "Missing or invalid hurricane-tie parameter: tie_inset", TypeError),
    ({"tie_inset": "nan"}, None, "IMPERIAL", "Hurricane-tie parameter is not finite: tie_inset", None),
    (dict(ON, tie_inset="inf"), None, "IMPERIAL", "Hurricane-tie parameter is not finite: tie_inset", None),
    (dict(ON, tie_type="H9", tie_inset=-1), None, "IMPERIAL", "Unsupported Fink hurricane-tie type: H9", None),
    (dict(ON, tie_inset=-1), None, "IMPERIAL", "Hurricane-tie inset cannot be negative", None),
    (ON, truss(heel_type=None), "IMPERIAL", "The completed Fink geometry is missing hurricane-tie reference data",
     AttributeError),
    (ON, truss(ply="thick"), "IMPERIAL", "The completed Fink geometry is missing hurricane-tie reference data",
     ValueError),
    (ON, truss(span=math.inf), "IMPERIAL", "The completed Fink geometry contains non-finite tie reference data",
     None),
    (ON, truss(buttcut=math.nan), "IMPERIAL", "The completed Fink geometry contains non-finite tie reference data",
     None),
    (ON, truss(span=0.0), "IMPERIAL", "The completed Fink geometry contains invalid tie reference data", None),
    (ON, truss(ply=-1.5), "IMPERIAL", "The completed Fink geometry contains invalid tie reference data", None),
])
def test_errors_in_order(parameters, geometry, unit, message, cause):
    with pytest.raises(Error) as info:
        ties(parameters, geometry, unit)
    assert str(info.value) == message
    assert type(info.value.__cause__) is cause if cause else info.value.__cause__ is None


def test_negative_buttcut_is_accepted():
    assert ties(ON, truss(buttcut=-2.0)).normal_ties[0].location[2] == 2.0


class RaisingGet(dict):
    def __init__(self, key, error):
        super().__init__()
        self.key, self.error = key, error

    def get(self, key, default=None):
        if key == self.key:
            raise self.error
        return super().get(key, default)


@pytest.mark.parametrize("parameters, error", [
    (["not a mapping"], AttributeError),
    (RaisingGet("ties_option", TypeError("option")), TypeError),
    (RaisingGet("tie_type", ValueError("type")), ValueError),
])
def test_errors_of_the_mapping_itself_pass_unchanged(parameters, error):
    with pytest.raises(error):
        ties(parameters)


@pytest.mark.parametrize("error", [TypeError("inset"), ValueError("inset")])
def test_errors_while_getting_the_inset_are_reported(error):
    with pytest.raises(Error, match="^Missing or invalid hurricane-tie parameter: tie_inset$") as info:
        ties(RaisingGet("tie_inset", error))
    assert info.value.__cause__ is error


def test_private_readers():
    assert htp._fixed_inches(0.05, "IMPERIAL") == 0.05
    assert htp._fixed_inches(0.05, "imperial") == 0.05 * 25.4
    assert htp._finite_float({}, "tie_inset", 1.5) == 1.5
    assert htp._finite_float({"tie_inset": " 2.5 "}, "tie_inset", 0.0) == 2.5
    with pytest.raises(OverflowError):
        htp._finite_float({"tie_inset": 10**400}, "tie_inset", 0.0)


def test_clips_of_a_real_truss():
    parameters = dict(BUILDING, ties_option="ON", tie_type="H2.5A", tie_inset=2)
    geometry = fink_truss_solver.calculate_fink(parameters, "IMPERIAL")
    left, right = htp.calculate_fink_tie_plan(geometry, parameters, "IMPERIAL").normal_ties
    assert left.asset_id == "H2.5A_R"  # the 18 in heel is a vertical one
    assert left.location == (2.05, -1.5, -geometry.buttcut) and right.location == (285.95, 0.0, -geometry.buttcut)
