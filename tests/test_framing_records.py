"""Records, imported classes and the outline helpers of the eave and gable
framing planner (the number and option readers are checked with the other
planner reader families)."""

import dataclasses
import types

import pytest
from framing_examples import geometry, member

from tarvok_truss_core import eave_gable_framing_planner as egp
from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import roof_envelope_planner as rep

Error = egp.FinkEaveGableFramingError


def test_module_constants_classes_and_imports():
    assert egp._EPSILON == 1e-09
    assert Error.__bases__ == (ValueError,)
    assert egp.FinkGeometry is fts.FinkGeometry
    assert egp.TrussArrayPlan is fts.TrussArrayPlan
    assert egp.FinkRoofEnvelope is rep.FinkRoofEnvelope
    assert not hasattr(egp, "left_endpoint") and not hasattr(egp, "right_endpoint")


def test_framing_solid_record():
    fields = [(f.name, f.default) for f in dataclasses.fields(egp.FramingSolid)]
    missing = dataclasses.MISSING
    assert fields == [("name", missing), ("kind", missing), ("profile", missing), ("y_min", missing),
                      ("y_max", missing), ("grain_angle", missing), ("side", ""), ("location", ""),
                      ("panel_index", 0), ("structural", False)]
    a = egp.FramingSolid("SUBFASCIA_LEFT", "SUBFASCIA", ((0.0, 0.0), (1.0, 0.0), (1.0, 1.0)), -1.5, 478.5, 0.0)
    b = egp.FramingSolid("SUBFASCIA_LEFT", "SUBFASCIA", ((0.0, 0.0), (1.0, 0.0), (1.0, 1.0)), -1.5, 478.5, 0.0)
    assert a == b and hash(a) == hash(b) and (a.side, a.location, a.panel_index, a.structural) == ("", "", 0, False)
    with pytest.raises(dataclasses.FrozenInstanceError):
        a.y_min = 0.0
    assert dataclasses.replace(a, side="LEFT") != a


def test_plan_record_has_no_defaults():
    names = [f.name for f in dataclasses.fields(egp.FinkEaveGableFramingPlan)]
    assert names == ["advanced_enabled", "deferred_for_roof_return", "sub_fascia_enabled", "rake_board_enabled",
                     "outlooker_enabled", "structural_outlookers", "fascia_type", "outlooker_width",
                     "outlooker_depth", "gable_factor_left", "gable_factor_right", "solids"]
    assert all(f.default is dataclasses.MISSING for f in dataclasses.fields(egp.FinkEaveGableFramingPlan))
    with pytest.raises(TypeError):
        egp.FinkEaveGableFramingPlan(True)


@pytest.mark.parametrize(
    "points, expected",
    [
        # a repeat and the closing point dropped; already counter-clockwise
        (((0, 0), (0, 0), (4, 0), (4, 2), (0, 0)), ((0.0, 0.0), (4.0, 0.0), (4.0, 2.0))),
        # clockwise: reversed, last point first
        (((0, 0), (0, 2), (4, 2)), ((4.0, 2.0), (0.0, 2.0), (0.0, 0.0))),
        # within the tolerance counts as a repeat; only the previous kept point is compared
        (((0, 0), (5e-10, -5e-10), (4, 0), (2, 1), (4, 0), (0, 3)),
         ((0.0, 0.0), (4.0, 0.0), (2.0, 1.0), (4.0, 0.0), (0.0, 3.0))),
        # points are read by index and converted with float()
        ((["1", "2"], (5, 2, "extra"), (5.0, 6.0)), ((1.0, 2.0), (5.0, 2.0), (5.0, 6.0))),
    ],
)
def test_profile_cleans_and_orients(points, expected):
    result = egp._profile(*points)
    assert result == expected and all(type(c) is float for p in result for c in p)


@pytest.mark.parametrize(
    "points",
    [((0, 0), (4, 0)), ((0, 0), (1, 1), (2, 2)), ((0, 0), (4, 0), (4, 0), (0, 0)), (), ((0, 0), (2e-9, 0), (0, 1))],
)
def test_profile_degenerate(points):
    with pytest.raises(Error, match="^Phase 3 framing produced a degenerate profile$"):
        egp._profile(*points)


def test_profile_takes_positional_points_only_and_lets_point_errors_pass():
    with pytest.raises(TypeError):
        egp._profile(points=((0, 0), (1, 0), (0, 1)))
    with pytest.raises(IndexError):
        egp._profile((0, 0), (1,), (0, 1))
    with pytest.raises(ValueError):
        egp._profile((0, 0), ("x", 0), (0, 1))


@pytest.mark.parametrize(
    "value, unit, expected", [(2.0, "METRIC", 50.8), (2.0, "imperial", 50.8), (2.0, "IMPERIAL", 2.0), (3, None, 76.2)]
)
def test_fixed_inches_compares_the_unit_exactly(value, unit, expected):
    assert egp._fixed_inches(value, unit) == pytest.approx(expected, abs=1e-12)


def test_top_chord_eaves_are_the_stored_last_points():
    left, right = [1.0, 2.0], (250.0, 2.0, "kept")
    g = geometry(left_eave=left, right_eave=right)
    assert all(a is b for a, b in zip(egp._top_chord_eaves(g), (left, right)))
    twice = types.SimpleNamespace(normal_members=(member("TCR", (9, 9)), member("TCL", (1, 1)), member("TCL", (2, 2))))
    assert egp._top_chord_eaves(twice) == ((1, 1), (9, 9))


@pytest.mark.parametrize("names", [("TCL",), ("TCR", "BC"), ()])
def test_top_chord_eaves_missing(names):
    g = types.SimpleNamespace(normal_members=tuple(member(n, (0, 0)) for n in names))
    with pytest.raises(Error, match="^Fink top-chord eave datums are unavailable$"):
        egp._top_chord_eaves(g)
