"""Ceiling gypsum and ceiling battens: switches, check order, the board and
the batten layout, the batten count bound, records and finiteness."""

import dataclasses
import math
from types import SimpleNamespace

import pytest
from fink_examples import WORKED

from tarvok_truss_core import ceiling_gypsum_planner as cg
from tarvok_truss_core import fink_truss_solver as fts

Error = cg.FinkCeilingGypsumError
plan_of = cg.calculate_fink_ceiling_gypsum_plan

BOARD = {"advanced_options": "YES", "ceiling_gypsum_option": "YES", "ceiling_gypsum_thickness": 0.5,
         "ceiling_gypsum_inset": 0.0, "ceiling_batten_height": 0.75, "ceiling_batten_width": 3.5,
         "ceiling_batten_spacing": 24.0}
BATTENS = dict(BOARD, ceiling_batten_option="YES")


def geometry(span=100.0, ply=1.5, buttcut=5.0):
    # Only what the planner may read.
    return SimpleNamespace(span=span, ply=ply, buttcut=buttcut)


def array(length=240.0, mode="ON"):
    return SimpleNamespace(array_length=length, gable_mode=mode)


@pytest.mark.parametrize("params", [
    {"ceiling_gypsum_option": "junk"},
    {"advanced_options": "no", "ceiling_gypsum_option": "YES"},
    {"advanced_options": "YES", "ceiling_gypsum_option": "NO", "ceiling_gypsum_thickness": "junk"},
])
def test_ceiling_off(params):
    assert plan_of(None, None, params, "metric") == cg.FinkCeilingGypsumPlan(False, False, 0.0, 0.0, 0.0, 0.0, 0.0,
                                                                            None, ())


@pytest.mark.parametrize("unit", ["SI", None, "IMPERIAL "])
def test_unit_system_is_checked_even_when_off(unit):
    with pytest.raises(Error, match="^Unsupported ceiling-gypsum unit system$"):
        plan_of(None, None, {}, unit)


def test_board_without_battens():
    plan = plan_of(geometry(), array(), dict(BOARD, ceiling_batten_height=-1, ceiling_batten_width=0), "Imperial")
    assert (plan.enabled, plan.battens_enabled, plan.battens) == (True, False, ())
    assert (plan.batten_height, plan.batten_width, plan.batten_spacing) == (-1.0, 0.0, 24.0)
    assert plan.gypsum == cg.CeilingGypsumSolid("GYPSUM_CEILING", ((0.0, -5.5), (100.0, -5.5), (100.0, -5.0),
                                                                   (0.0, -5.0)), -1.5, 238.5, 0.5, 0.0)


@pytest.mark.parametrize("width, centres, right_centre", [
    (3.5, [24.0, 48.0, 72.0, 96.0], 98.25),  # the last REGULAR batten overlaps RIGHT
    (4.0, [24.0, 48.0, 72.0], 98.0),         # remaining 28 is not above 28: the loop stops
    (80.0, [], 60.0),                        # no room for a REGULAR batten; LEFT and RIGHT overlap
])
def test_batten_layout(width, centres, right_centre):
    plan = plan_of(geometry(), array(), dict(BATTENS, ceiling_batten_width=width), "IMPERIAL")
    battens = plan.battens
    assert [(b.location, b.station_index) for b in battens] == (
        [("LEFT", 0)] + [("REGULAR", k) for k in range(1, len(centres) + 1)] + [("RIGHT", len(centres) + 1)])
    assert [b.name for b in battens[1:-1]] == [f"CEILING_BATTEN_{k:03d}" for k in range(1, len(centres) + 1)]
    assert (battens[0].name, battens[-1].name) == ("CEILING_BATTEN_LEFT", "CEILING_BATTEN_RIGHT")
    half = width * 0.5
    for b, centre in zip(battens, [half] + centres + [right_centre]):
        assert b.profile == ((centre - half, -5.75), (centre + half, -5.75), (centre + half, -5.0),
                             (centre - half, -5.0))
        assert (b.y_min, b.y_max, b.grain_angle) == (-1.5, 238.5, 0.0)
    # With battens the board hangs one batten height lower.
    assert plan.gypsum.profile == ((0.0, -6.25), (100.0, -6.25), (100.0, -5.75), (0.0, -5.75))


def test_inset_and_gable_mode_set_the_limits():
    on = plan_of(geometry(), array(), dict(BOARD, ceiling_gypsum_inset=2.0), "METRIC").gypsum
    front = plan_of(geometry(), array(mode="FRONT"), dict(BOARD, ceiling_gypsum_inset=2.0), "METRIC").gypsum
    assert (on.y_min, on.y_max) == (0.5, 236.5)
    assert (front.y_min, front.y_max) == (0.5, 238.5)
    assert on.profile[0] == (2.0, -5.5) and on.profile[1] == (98.0, -5.5)


def test_batten_names_pad_to_three_digits_only():
    plan = plan_of(geometry(span=1240.0), array(), dict(BATTENS, ceiling_batten_spacing=1.0,
                                                        ceiling_batten_width=0.5), "IMPERIAL")
    assert plan.battens[7].name == "CEILING_BATTEN_007"
    assert plan.battens[1234].name == "CEILING_BATTEN_1234"


@pytest.mark.parametrize("span, count", [(100001.0, 100000), (100002.0, None)])
def test_regular_batten_count_is_bounded(span, count):
    params = dict(BATTENS, ceiling_batten_spacing=1.0, ceiling_batten_width=0.5)
    if count is None:
        with pytest.raises(Error, match="^Ceiling batten spacing is too small$"):
            plan_of(geometry(span=span), array(), params, "IMPERIAL")
    else:
        battens = plan_of(geometry(span=span), array(), params, "IMPERIAL").battens
        assert len(battens) == count + 2 and battens[-1].station_index == count + 1


def test_spacing_too_small_to_change_the_remaining_width_ends():
    with pytest.raises(Error, match="^Ceiling batten spacing is too small$"):
        plan_of(geometry(span=1e6), array(), dict(BATTENS, ceiling_batten_spacing=1e-12), "IMPERIAL")


@pytest.mark.parametrize("changes, geo, plan_array, message, cause", [
    ({"advanced_options": "y"}, geometry(), array(), "advanced_options must be YES or NO", None),
    ({"ceiling_gypsum_option": 1}, geometry(), array(), "ceiling_gypsum_option must be YES or NO", None),
    ({"ceiling_gypsum_thickness": None}, geometry(), array(),
     "Missing or invalid ceiling-gypsum parameter: ceiling_gypsum_thickness", KeyError),
    ({"ceiling_gypsum_thickness": "nan", "ceiling_gypsum_inset": -1}, geometry(), array(),
     "Ceiling-gypsum parameter is not finite: ceiling_gypsum_thickness", None),
    ({"ceiling_gypsum_thickness": 0, "ceiling_gypsum_inset": -1}, geometry(), array(),
     "Ceiling gypsum thickness must be greater than zero", None),
    ({"ceiling_gypsum_inset": "a", "ceiling_batten_option": "?"}, geometry(), array(),
     "Missing or invalid ceiling-gypsum parameter: ceiling_gypsum_inset", ValueError),
    ({"ceiling_gypsum_inset": -1, "ceiling_batten_option": "?"}, geometry(), array(),
     "Ceiling gypsum inset cannot be negative", None),
    ({"ceiling_batten_option": "?", "ceiling_batten_height": None}, geometry(), array(),
     "ceiling_batten_option must be YES or NO", None),
    ({"ceiling_batten_option": "NO", "ceiling_batten_height": None}, geometry(), array(),
     "Missing or invalid ceiling-gypsum parameter: ceiling_batten_height", KeyError),
    ({"ceiling_batten_width": [1], "ceiling_batten_height": -1}, geometry(), array(),
     "Missing or invalid ceiling-gypsum parameter: ceiling_batten_width", TypeError),
    ({"ceiling_batten_height": -1, "ceiling_batten_width": 0}, geometry(), array(),
     "Ceiling batten height must be greater than zero", None),
    ({"ceiling_batten_width": 0, "ceiling_batten_spacing": 0}, geometry(), array(),
     "Ceiling batten width must be greater than zero", None),
    ({"ceiling_batten_spacing": -24}, geometry(span=0.0), array(), "Ceiling batten spacing must be greater than zero",
     None),
    ({"ceiling_gypsum_inset": 50}, geometry(), array(length=0.0), "Ceiling gypsum has no valid spanwise width", None),
    ({"ceiling_gypsum_inset": 10}, geometry(), array(length=20.0),
     "Ceiling gypsum has no valid building-direction length", None),
    ({"ceiling_gypsum_inset": 10}, geometry(), array(length=10.0, mode="FRONT"),
     "Ceiling gypsum has no valid building-direction length", None),
    ({"ceiling_gypsum_thickness": 1e-12}, geometry(), array(), "Ceiling geometry produced a degenerate profile",
     None),
    ({"ceiling_batten_height": 1e-12}, geometry(), array(), "Ceiling geometry produced a degenerate profile", None),
])
def test_check_order(changes, geo, plan_array, message, cause):
    params = {k: v for k, v in dict(BATTENS, **changes).items() if v is not None}
    with pytest.raises(Error) as info:
        plan_of(geo, plan_array, params, "IMPERIAL")
    assert str(info.value) == message
    assert (info.value.__cause__ is None) if cause is None else isinstance(info.value.__cause__, cause)


def test_overflow_and_missing_get_pass_through():
    with pytest.raises(OverflowError):
        plan_of(geometry(), array(), dict(BATTENS, ceiling_gypsum_thickness=10**400), "IMPERIAL")
    with pytest.raises(AttributeError):
        plan_of(geometry(), array(), [("advanced_options", "YES")], "IMPERIAL")


@pytest.mark.parametrize("geo, changes", [
    (geometry(span=math.inf), BOARD),
    (geometry(buttcut=1e308), dict(BOARD, ceiling_gypsum_thickness=1e308)),
])
def test_non_finite_plan_is_refused(geo, changes):
    with pytest.raises(Error, match="^Ceiling geometry produced a non-finite value$"):
        plan_of(geo, array(), changes, "IMPERIAL")


def test_real_records():
    truss = fts.calculate_fink(WORKED, "IMPERIAL")
    plan_array = fts.calculate_truss_array_plan({"building_length": 240, "truss_spacing": 24, "ply_thickness": 1.5})
    plan = plan_of(truss, plan_array, dict(BATTENS, ceiling_gypsum_inset=0.3), "IMPERIAL")
    assert (plan.gypsum.y_min, plan.gypsum.y_max) == (0.3 - truss.ply, plan_array.array_length - 0.3 - truss.ply)
    top = -truss.buttcut
    assert plan.battens[-1].profile[0] == (truss.span - 0.3 - 3.5 * 0.5 - 1.75, top - 0.75)


def test_helpers():
    assert cg._profile((0, 0), (1, 1), (1, 0)) == ((1.0, 0.0), (1.0, 1.0), (0.0, 0.0))
    assert cg._batten_profile(10, 0, 2, 1) == ((9.0, -1.0), (11.0, -1.0), (11.0, 0.0), (9.0, 0.0))
    assert cg._area(((0, 0), (2, 0), (2, 1))) == 1.0
    assert cg._longitudinal_limits(geometry(), array(mode="FRONT"), 1.0) == (-0.5, 238.5)
    for points in (((0, 0), (1, 0)), ((0, 0), (1, 0), (2, 0))):
        with pytest.raises(Error, match="^Ceiling geometry produced a degenerate profile$"):
            cg._profile(*points)
    with pytest.raises(TypeError):
        cg._profile(points=((0, 0), (1, 0), (1, 1)))
    with pytest.raises(ValueError, match="too many values to unpack"):
        cg._profile((0, 0, 0), (1, 0), (1, 1))
    assert cg._yes({}, "k") is False and cg._yes({}, "k", "yes") is True
    value = -0.0
    assert cg._nonnegative(value, "x") is value
    with pytest.raises(Error, match="^Inset cannot be negative$"):
        cg._nonnegative(-1e-300, "Inset")
    with pytest.raises(Error, match="^Gap must be greater than zero$"):
        cg._positive(0, "Gap")
    with pytest.raises(Error) as info:
        cg._float({}, "ceiling_gypsum_inset")
    assert isinstance(info.value.__cause__, KeyError)


def test_records():
    for cls, fields in (
        (cg.CeilingGypsumSolid, ["name", "profile", "y_min", "y_max", "thickness", "inset"]),
        (cg.CeilingBattenSolid, ["name", "location", "station_index", "profile", "y_min", "y_max", "grain_angle"]),
        (cg.FinkCeilingGypsumPlan, ["enabled", "battens_enabled", "thickness", "inset", "batten_height",
                                    "batten_width", "batten_spacing", "gypsum", "battens"]),
    ):
        assert cls.__module__ == "tarvok_truss_core.ceiling_gypsum_planner"
        assert [f.name for f in dataclasses.fields(cls)] == fields
        assert all(f.default is dataclasses.MISSING for f in dataclasses.fields(cls))
    assert cg._EPSILON == 1e-09 and issubclass(Error, ValueError)
    assert cg.FinkGeometry is fts.FinkGeometry and cg.TrussArrayPlan is fts.TrussArrayPlan
    plan = plan_of(geometry(), array(), BATTENS, "IMPERIAL")
    assert plan == plan_of(geometry(), array(), BATTENS, "IMPERIAL") and isinstance(plan.battens, tuple)
    with pytest.raises(dataclasses.FrozenInstanceError):
        plan.battens[0].station_index = 3
