"""The roof-return plan: switches, derived numbers, the plan record, check
order, front/back symmetry, and what bad input gets."""

import dataclasses
import math

import pytest
from return_examples import RETURN, array, building, geometry

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import roof_return_planner as rr

Error = rr.FinkRoofReturnError
plan_of = rr.calculate_fink_roof_return_plan
TUPLES = ("framing_solids", "return_sheathing_solids", "main_sheathing_solids", "return_cladding_solids",
          "main_cladding_solids")


def numbers(plan):
    """Every float of a plan, the solids' coordinates included."""
    for field in dataclasses.fields(plan):
        value = getattr(plan, field.name)
        if isinstance(value, float):
            yield value
        elif field.name in TUPLES:
            for s in value:
                yield from (c for p in s.base for c in p)
                yield from s.extrusion
                yield s.support_offset


def test_records_and_module_names():
    assert issubclass(Error, ValueError) and Error.__bases__ == (ValueError,)
    assert rr._EPSILON == 1e-09 and rr._SQRT2 == 1.41421356237
    assert rr.FinkGeometry is fts.FinkGeometry and rr.TrussArrayPlan is fts.TrussArrayPlan
    fields = [f.name for f in dataclasses.fields(rr.FinkRoofReturnPlan)]
    assert len(fields) == 37 and fields[:3] == ["enabled", "return_type", "pitch"] and fields[-5:] == list(TUPLES)
    assert all(f.default is dataclasses.MISSING for f in dataclasses.fields(rr.FinkRoofReturnPlan))
    with pytest.raises(dataclasses.FrozenInstanceError):
        rr.PlanarPrismSolid("A", "B", (), ()).name = "C"


@pytest.mark.parametrize("params, fascia_type", [
    ({}, "DROP"),
    ({"advanced_options": "NO", "roof_return_option": "maybe", "sub_fascia_type": "bevel"}, "BEVEL"),
    ({"advanced_options": "YES", "roof_return_option": "no", "sub_fascia_type": "odd one"}, "ODD ONE"),
])
def test_disabled_plan(params, fascia_type):
    plan = plan_of(None, None, params, "IMPERIAL")
    expected = [False, "NONE"] + [0.0] * 18 + [fascia_type] + [0.0] * 10 + [False] + [()] * 5
    assert plan == rr.FinkRoofReturnPlan(*expected)


def test_switches_are_checked_in_order():
    with pytest.raises(Error, match="^roof_return_option must be YES or NO$"):
        plan_of(None, None, {"advanced_options": "yes", "roof_return_option": "maybe"}, "IMPERIAL")
    with pytest.raises(Error, match="^advanced_options must be YES or NO$"):
        plan_of(None, None, {"advanced_options": True}, "IMPERIAL")


def test_equal_pitches():
    g, a, p = building()
    plan = plan_of(g, a, p, "METRIC")
    assert plan.enabled and plan.return_type == "HIP" and plan.pitch == 6.0
    assert plan.returnext2 == plan.extension == 12.0 and plan.zeta == pytest.approx(math.pi / 4)
    assert [plan.tcy4mod, plan.tcy4rmod, plan.returnext2mod, plan.abar, plan.hipoffsetx, plan.bbar, plan.ebar,
            plan.fbar] == [0.0] * 8
    assert plan.minimum_length == 25.5
    assert plan == plan_of(g, a, p, "anything")
    assert plan_of(g, a, dict(p, roof_return_length=25.5 - 5e-10), "IMPERIAL").length == 25.5 - 5e-10
    with pytest.raises(Error, match=r"^Roof return length is too short; minimum is 25\.5000$"):
        plan_of(g, a, dict(p, roof_return_length=25.499), "IMPERIAL")


def reference(pitch3, main_pitch, phi, extension, ply, fascia_width):
    """The return's derived numbers, term by term."""
    phi3 = math.atan(pitch3 / 12.0)
    returnext2 = (pitch3 / main_pitch) * extension
    returnexthip = math.sqrt(extension * extension + returnext2 * returnext2)
    phihip = math.atan(((pitch3 / 12.0) * extension) / returnexthip)
    zeta = math.acos(min(1.0, max(-1.0, extension / returnexthip)))
    tan_phi, tan_phi3 = math.tan(phi), math.tan(phi3)
    tcy4mod = (-fascia_width) * (tan_phi - tan_phi3)
    returnext2mod = tcy4mod / tan_phi
    zeta_a = math.atan(math.tan(zeta) / math.cos(phihip))
    zeta_b = math.atan(math.tan(zeta) * math.cos(phihip))
    iota = math.atan(math.sin(zeta) * math.tan(phihip))
    kappa = math.atan(math.cos(zeta) * math.tan(phihip))
    denom = math.tan(phi3) - math.tan(kappa)
    term1 = math.cos(zeta_a) / math.cos(iota) + (math.sin(zeta_b) / math.cos(kappa)) * (
        (tan_phi - math.tan(iota)) / denom)
    abar = ply / term1
    bbar = abar * ((tan_phi - math.tan(iota)) / denom)
    return dict(phi3=phi3, phihip2=math.atan(pitch3 / (12.0 * 1.41421356237)), returnext2=returnext2,
                returnexthip=returnexthip, phihip=phihip, zeta=zeta, tcy4mod=tcy4mod, tcy4rmod=tcy4mod,
                returnext2mod=returnext2mod, abar=abar, hipoffsetx=(returnexthip - ply) * math.sin(zeta), bbar=bbar,
                ebar=extension - (returnext2 + returnext2mod - abar) / math.tan(zeta),
                fbar=(returnext2 + returnext2mod) - math.tan(zeta) * (extension - bbar),
                minimum_length=((extension + returnext2) + max(returnext2mod, 0.0)) + ply)


def test_steeper_return_pitch():
    g, a, p = building(roof_return_pitch=8, roof_return_length=40)
    plan = plan_of(g, a, p, "IMPERIAL")
    expected = reference(8.0, g.pitch, g.phi, 12.0, 1.5, 1.5)
    assert {k: getattr(plan, k) for k in expected} == expected
    assert (plan.tcy4mod, plan.returnext2mod, plan.minimum_length) == pytest.approx((0.25, 0.5, 30.0))
    with pytest.raises(Error, match=r"^Roof return length is too short; minimum is 30\.0000$"):
        plan_of(g, a, dict(p, roof_return_length=29.9), "IMPERIAL")


def test_full_and_hip_share_every_derived_number():
    g, a, p = building(roof_return_pitch=8, roof_return_length=40)
    hip = plan_of(g, a, p, "IMPERIAL")
    full = plan_of(g, a, dict(p, roof_return_type="full"), "IMPERIAL")
    assert full.return_type == "FULL" and full.full_spacing_source_length > 0.0 == hip.full_spacing_source_length
    changed = {f.name for f in dataclasses.fields(hip) if getattr(hip, f.name) != getattr(full, f.name)}
    assert changed == {"return_type", "full_spacing_source_length", "framing_solids", "return_sheathing_solids",
                       "return_cladding_solids"}


def test_shaping_follows_the_gable_overhangs():
    g, a, p = building()
    del p["gable_overhang_front"], p["gable_overhang_back"]
    assert plan_of(g, a, p, "IMPERIAL").main_roof_requires_shaping
    plan = plan_of(g, a, dict(p, gable_overhang_front=12, gable_overhang_back=12.0), "IMPERIAL")
    assert not plan.main_roof_requires_shaping and plan.main_sheathing_solids == plan.main_cladding_solids == ()
    assert rr._main_roof_requires_shaping({"gable_overhang_front": 12, "gable_overhang_back": 11.99}, 12)


def test_layer_offsets():
    on = {"roof_sheathing_option": "YES", "roof_sheathing_thickness": 0.5, "roof_batten_option": "YES",
          "roof_batten_height": 1.5, "counter_batten_option": "YES", "counter_batten_height": 0.75}
    assert rr._support_offset(on) == 2.75
    assert rr._support_offset(dict(on, roof_batten_option="NO", counter_batten_height=None)) == 0.5
    assert rr._finish_fascia_offset({"sub_fascia_option": "YES", "rake_board_option": "YES",
                                     "finish_fascia_option": "YES", "finish_fascia_thickness": 0.75}) == 0.75
    assert rr._finish_fascia_offset({"sub_fascia_option": "YES", "finish_fascia_option": "YES"}) == 0.0


@pytest.mark.parametrize("changes, message, cause", [
    ({"roof_return_type": "HALF", "roof_return_pitch": None}, "Common/Fink Roof Return Type must be Hip or Full",
     None),
    ({"roof_return_pitch": None}, "Missing or invalid roof-return parameter: roof_return_pitch", KeyError),
    ({"roof_return_pitch": "steep"}, "Missing or invalid roof-return parameter: roof_return_pitch", ValueError),
    ({"roof_return_extension": [1]}, "Missing or invalid roof-return parameter: roof_return_extension", TypeError),
    ({"roof_return_pitch": "inf"}, "Roof-return parameter is not finite: roof_return_pitch", None),
    ({"roof_return_pitch": 0, "roof_return_extension": -1}, "Roof return pitch must be greater than zero", None),
    ({"roof_return_extension": -1, "roof_return_length": 0}, "Roof return extension cannot be negative", None),
    ({"roof_return_extension": 0, "roof_return_length": 0}, "Roof return length must be greater than zero", None),
    ({"roof_return_extension": 1e-9, "sub_fascia_option": "NO"}, "Roof return extension must be greater than zero",
     None),
    ({"sub_fascia_option": "NO", "roof_return_length": 1}, "Common/Fink Roof Returns require Structural Sub-Fascia",
     None),
    ({"roof_return_length": 1, "rake_board_width": None}, "Roof return length is too short; minimum is 25.5000",
     None),
    ({"rake_board_width": None, "rake_board_option": "NO"},
     "Missing or invalid roof-return parameter: rake_board_width", KeyError),
    ({"roof_sheathing_thickness": 0, "roof_cladding_thickness": None}, "Roof sheathing thickness must be greater "
     "than zero", None),
    ({"roof_cladding_thickness": None, "gable_overhang_front": -1},
     "Missing or invalid roof-return parameter: roof_cladding_thickness", KeyError),
    ({"counter_batten_height": "x"}, "Missing or invalid roof-return parameter: counter_batten_height", ValueError),
    ({"gable_overhang_back": -1}, "Back gable overhang cannot be negative", None),
])
def test_errors_in_order(changes, message, cause):
    g, a, p = building()
    p = {k: v for k, v in dict(p, **changes).items() if v is not None}
    with pytest.raises(Error, match=f"^{message}$") as info:
        plan_of(g, a, p, "IMPERIAL")
    assert type(info.value.__cause__) is cause if cause else info.value.__cause__ is None


def test_host_errors_pass_through():
    g, a, p = building()
    with pytest.raises(OverflowError):
        plan_of(g, a, dict(p, roof_return_pitch=10 ** 400), "IMPERIAL")
    with pytest.raises(AttributeError):
        plan_of(g, a, object(), "IMPERIAL")
    with pytest.raises(TypeError):
        plan_of(g, a, p)


def mirrored(front, array_length, ply):
    return [(x, array_length - 2 * ply - y, z) for x, y, z in front]


@pytest.mark.parametrize("changes", [
    {}, {"roof_return_pitch": 8, "roof_return_length": 60}, {"roof_return_type": "FULL", "sub_fascia_type": "FLUSH"},
    {"roof_return_pitch": 4.5, "roof_return_extension": 18, "roof_return_length": 80, "gable_end_trusses": "OFF"},
])
def test_back_solids_mirror_the_front_ones(changes):
    g, a, p = building(**changes)
    plan = plan_of(g, a, p, "IMPERIAL")
    pairs = 0
    for field in ("framing_solids", "return_sheathing_solids", "return_cladding_solids"):
        solids = {s.name: s for s in getattr(plan, field)}
        for name, front in solids.items():
            if front.location != "FRONT":
                continue
            back = solids[name.replace("_FRONT", "_BACK")]
            for p_back, p_front in zip(back.base, mirrored(front.base, a.array_length, g.ply), strict=True):
                assert p_back == pytest.approx(p_front, abs=1e-9)
            assert back.extrusion == pytest.approx((front.extrusion[0], -front.extrusion[1], front.extrusion[2]))
            pairs += 1
    assert pairs == sum(len(getattr(plan, f)) for f in ("framing_solids", "return_sheathing_solids",
                                                         "return_cladding_solids")) // 2


def test_front_gable_only_builds_no_back_solids():
    g, a, p = building(gable_end_trusses="FRONT")
    plan = plan_of(g, a, p, "IMPERIAL")
    assert {s.location for f in TUPLES[:2] + TUPLES[3:4] for s in getattr(plan, f)} == {"FRONT"}
    assert [len(s.base) for s in plan.main_sheathing_solids] == [5, 5]


# ---- mended faults ----

def test_full_return_needs_equal_eave_heights():
    g, a, p = building(overhang_left=24, roof_return_length=60)
    assert plan_of(g, a, p, "IMPERIAL").return_type == "HIP"
    with pytest.raises(Error, match="^Full roof returns require equal left and right eave heights$"):
        plan_of(g, a, dict(p, roof_return_type="Full"), "IMPERIAL")


def test_minimum_length_counts_a_steeper_returns_rafter_shift():
    g, a, p = building(pitch_x_12=4, roof_return_pitch=12, roof_return_extension=12)
    with pytest.raises(Error, match=r"^Roof return length is too short; minimum is 52\.5000$"):
        plan_of(g, a, dict(p, roof_return_length=49.5), "IMPERIAL")
    plan = plan_of(g, a, dict(p, roof_return_length=52.5), "IMPERIAL")
    rafter = next(s for s in plan.framing_solids if s.name == "RETURN_COMMON_RAFTER1_LEFT_FRONT")
    inner_end = -g.overhang_left + plan.length - plan.extension
    assert rafter.base[0][0] + g.ply == pytest.approx(inner_end)


@pytest.mark.parametrize("return_type, a, length", [
    ("FULL", array(spacing=1e-3), 48),
    ("HIP", array(spacing=24.0), 1e9),
    ("HIP", array(spacing=0.0), 60),
])
def test_common_rafter_rows_are_capped(return_type, a, length):
    params = dict(RETURN, roof_return_type=return_type, roof_return_length=length)
    with pytest.raises(Error, match="^Roof return needs more than 10000 common rafters per side$"):
        plan_of(geometry(), a, params, "IMPERIAL")


def test_zero_main_pitch_is_refused():
    with pytest.raises(Error, match="^Main roof pitch cannot produce a return interface$"):
        plan_of(geometry(pitch=0.0), array(), RETURN, "IMPERIAL")


@pytest.mark.parametrize("changes", [
    {"span": 1e308, "overhang_right": 1e308},
    {"peak_y": float("nan")},
    {"web_depth": float("inf")},
])
def test_non_finite_results_are_refused(changes):
    with pytest.raises(Error, match="^Roof return produced a non-finite value$"):
        plan_of(geometry(**changes), array(), RETURN, "IMPERIAL")


BAD = [None, "text", "nan", float("inf"), 10 ** 400, -1, 1e308, True]


@pytest.mark.parametrize("key", sorted(set(RETURN) | {"sub_fascia_type", "roof_cladding_material",
                                                      "finish_fascia_option", "finish_fascia_thickness",
                                                      "sub_fascia_option", "rake_board_option"}))
def test_bad_parameters_never_yield_a_broken_plan(key):
    g, a, p = building()
    for bad in BAD:
        try:
            plan = plan_of(g, a, dict(p, **{key: bad}), "IMPERIAL")
        except (ValueError, TypeError, OverflowError):
            continue
        assert all(math.isfinite(v) for v in numbers(plan))


def test_geometry_without_a_top_chord():
    g = geometry()
    g.normal_members = g.normal_members[:2]
    with pytest.raises(Error, match="^Fink geometry is missing member TCR$"):
        plan_of(g, array(), RETURN, "IMPERIAL")
