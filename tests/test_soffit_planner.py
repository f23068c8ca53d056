"""Finish fascia and soffits along the eaves and gable ends (no roof return):
records, prism builders, the entry's reads and datums, and the pieces."""

import dataclasses
import itertools
import math
import types

import pytest
import soffit_reference as ref
from roof_examples import Reads
from soffit_examples import EAVE, array_plan, geometry, member, names, params, return_plan, rows

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import soffit_planner as sp

Error = sp.FinkSoffitError
calc = sp.calculate_fink_soffit_plan


def test_module_members_and_classes():
    assert sp.FinkGeometry is fts.FinkGeometry and sp.TrussArrayPlan is fts.TrussArrayPlan
    assert sp._EPSILON == 1e-09
    assert type(sp._SOFFIT_TYPES) is set and sp._SOFFIT_TYPES == {"ANGLED", "GABLE", "BOX"}
    assert Error.__bases__ == (ValueError,)
    assert Error.__doc__ == "Raised when finish-fascia/soffit parameters are invalid."
    assert sp.SoffitSolid.__doc__ == "One arbitrary planar polygon extruded along a single vector."
    assert [f.name for f in dataclasses.fields(sp.FinkSoffitPlan)] == [
        "enabled", "deferred_for_roof_return", "finish_fascia_enabled", "soffit_enabled", "soffit_type",
        "finish_fascia_material", "soffit_material", "finish_fascia_thickness", "finish_fascia_depth",
        "soffit_thickness", "soffit_offset", "soffit_extension", "solids"]


def test_solid_record_semantics():
    solid = sp.SoffitSolid("A", "SOFFIT", ((0.0, 0.0, 0.0),), (0.0, 1.0, 0.0), "M")
    assert (solid.side, solid.location) == ("", "")
    assert [f.name for f in dataclasses.fields(solid)] == [
        "name", "kind", "base", "extrusion", "material_id", "side", "location"]
    assert solid == sp.SoffitSolid("A", "SOFFIT", ((0.0, 0.0, 0.0),), (0.0, 1.0, 0.0), "M", "", "")
    assert solid != dataclasses.replace(solid, side="LEFT")
    with pytest.raises(dataclasses.FrozenInstanceError):
        solid.name = "B"
    with pytest.raises(TypeError):
        sp.SoffitSolid("A", "SOFFIT", (), (0.0, 1.0, 0.0))
    with pytest.raises(TypeError):
        sp.FinkSoffitPlan(*[False] * 12)


TRIANGLE = ((0, 0), (1, 0), (1, 1))


@pytest.mark.parametrize(
    "builder, points, expected_base, expected_extrusion",
    [
        (sp._xz_solid, TRIANGLE, ((0.0, 2.0, 0.0), (1.0, 2.0, 0.0), (1.0, 2.0, 1.0)), (0.0, -3.0, 0.0)),
        (sp._xz_solid, TRIANGLE[::-1], ((1.0, 2.0, 1.0), (1.0, 2.0, 0.0), (0.0, 2.0, 0.0)), (0.0, 3.0, 0.0)),
        (sp._xy_solid, TRIANGLE, ((0.0, 0.0, 2.0), (1.0, 0.0, 2.0), (1.0, 1.0, 2.0)), (0.0, 0.0, 3.0)),
        (sp._xy_solid, TRIANGLE[::-1], ((1.0, 1.0, 2.0), (1.0, 0.0, 2.0), (0.0, 0.0, 2.0)), (0.0, 0.0, -3.0)),
    ],
)
def test_prism_builders(builder, points, expected_base, expected_extrusion):
    solid = builder("P", "SOFFIT", points, 2, 3, "WHITE")
    assert solid == sp.SoffitSolid("P", "SOFFIT", expected_base, expected_extrusion, "WHITE", "", "")
    assert all(type(c) is float for p in solid.base for c in p) and all(type(c) is float for c in solid.extrusion)
    assert type(solid.base) is tuple
    placed = builder("P", "SOFFIT", points, 2, 3, "WHITE", side="LEFT", location="BACK")
    assert (placed.side, placed.location) == ("LEFT", "BACK")
    with pytest.raises(TypeError):  # side and location by name only
        builder("P", "SOFFIT", points, 2, 3, "WHITE", "LEFT")


def test_builders_keep_points_and_the_callers_texts():
    outline = [(0, 0), (2, 0), (2, 0), (2, 1), (0, 0)]  # repeated and closing points stay
    solid = sp._xz_solid("N", "K", outline, 0.5, 1.0, "M")
    assert solid.base == ((0.0, 0.5, 0.0), (2.0, 0.5, 0.0), (2.0, 0.5, 0.0), (2.0, 0.5, 1.0), (0.0, 0.5, 0.0))
    name = ["not", "text"]
    assert sp._xy_solid(name, None, TRIANGLE, 0, 1, 7).name is name
    assert sp._xz_solid("N", "K", TRIANGLE, 0, 0, "M").extrusion == (0.0, -0.0, 0.0)  # not checked


@pytest.mark.parametrize("points", [((0, 0), (1, 0)), ((0, 0), (1, 1), (2, 2)), ((0, 0), (2e-09, 0), (0, 1)), ()])
@pytest.mark.parametrize("builder, plane", [(sp._xz_solid, "X/Z"), (sp._xy_solid, "X/Y")])
def test_degenerate_outlines(points, builder, plane):
    with pytest.raises(Error, match=f"^FASCIA_X produced a degenerate {plane} profile$"):
        builder("FASCIA_X", "FINISH_FASCIA", points, 0.0, 1.0, "M")
    assert builder("OK", "K", ((0, 0), (2.1e-09, 0), (0, 1)), 0.0, 1.0, "M").name == "OK"


def test_top_chord_eaves_returns_the_stored_points():
    first_left, right = [-12, -2], (252.0, -2.0)
    g = geometry(members=(member("TCL", (0, 0), first_left), member("TCR", right), member("TCL", (9.0, 9.0))),
                 gable_members=None)
    left_point, right_point = sp._top_chord_eaves(g)
    assert left_point is first_left and right_point is right
    for members in [(member("TCL", (0, 0)),), (member("TCR", (0, 0)), member("tcl", (0, 0))), ()]:
        with pytest.raises(Error, match="^Fink top-chord eave datums are unavailable$"):
            sp._top_chord_eaves(geometry(members=members))


def test_eave_plan_worked_example():
    plan = calc(geometry(), array_plan(), params(), "IMPERIAL")
    assert len(plan.solids) == 12
    left = plan.solids[0]
    assert left == sp.SoffitSolid("FASCIA_LEFT", "FINISH_FASCIA",
                                  ((-13.5, -15.0, -2.75), (-14.5, -15.0, -2.75), (-14.5, -15.0, -8.75),
                                   (-13.5, -15.0, -8.75)), (0.0, 267.0, 0.0), "FASCIAWHITE", "LEFT", "")
    gable_soffit = plan.solids[8]
    assert (gable_soffit.name, gable_soffit.extrusion) == ("SOFFIT_LEFT_FRONT", (0.0, 13.5, 0.0))
    assert (gable_soffit.kind, gable_soffit.material_id, gable_soffit.side, gable_soffit.location) == (
        "SOFFIT", "SOFFITWHITE", "LEFT", "FRONT")
    assert (plan.enabled, plan.deferred_for_roof_return, plan.finish_fascia_enabled, plan.soffit_enabled) == (
        True, False, True, True)
    assert (plan.soffit_type, plan.finish_fascia_material, plan.soffit_material) == (
        "GABLE", "FASCIAWHITE", "SOFFITWHITE")
    assert (plan.finish_fascia_thickness, plan.finish_fascia_depth, plan.soffit_thickness, plan.soffit_offset,
            plan.soffit_extension) == (1.0, 6.0, 0.5, 0.0, 0.0)
    assert type(plan.solids) is tuple


GEOMETRIES = {
    "even": geometry(),
    "uneven": geometry(left=(-10.0, -1.0), right=(250.5, -2.25), phi=0.61, peak_x=121.0, ply=1.75),
}


@pytest.mark.parametrize("geometry_id", GEOMETRIES)
@pytest.mark.parametrize("soffit_type, fascia_type", list(itertools.product(
    ["ANGLED", "GABLE", "BOX"], ["DROP", "BEVEL", "FLUSH", "SQUARE"])))
@pytest.mark.parametrize("gable_mode, extension, offset", [("ON", 0.0, 0.0), ("FRONT", 2.0, 0.75), ("OFF", 3.5, 1.25)])
def test_pieces_follow_the_formulas_to_the_bit(geometry_id, soffit_type, fascia_type, gable_mode, extension, offset):
    g, a = GEOMETRIES[geometry_id], array_plan(gable_mode=gable_mode, array_length=238.5)
    p = params(soffit_type=soffit_type.lower(), sub_fascia_type=fascia_type, soffit_extension=extension,
               soffit_offset=offset, gable_overhang_back=7.5, finish_fascia_material="cedar")
    plan = calc(g, a, p, "METRIC")
    assert rows(plan) == ref.eave_solids(g, a, p)
    assert {s.material_id for s in plan.solids} == {"CEDAR", "SOFFITWHITE"}
    assert all(s.material_id == ("CEDAR" if s.kind == "FINISH_FASCIA" else "SOFFITWHITE") for s in plan.solids)


FINISH = ["FASCIA_LEFT", "FASCIA_RIGHT", "FASCIA_LEFT_FRONT", "FASCIA_RIGHT_FRONT"]
FINISH_BACK = ["FASCIA_LEFT_BACK", "FASCIA_RIGHT_BACK"]
BOX_FRONT = ["FASCIA_BOX_LEFT_FRONT", "FASCIA_BOX_RIGHT_FRONT", "FASCIA_WEDGE_LEFT_FRONT", "FASCIA_WEDGE_RIGHT_FRONT"]
BOX_BACK = ["FASCIA_BOX_LEFT_BACK", "FASCIA_BOX_RIGHT_BACK", "FASCIA_WEDGE_LEFT_BACK", "FASCIA_WEDGE_RIGHT_BACK"]
MAIN = ["SOFFIT_LEFT", "SOFFIT_RIGHT"]


@pytest.mark.parametrize(
    "soffit_type, gable_mode, expected",
    [
        ("ANGLED", "ON", FINISH + FINISH_BACK + MAIN + [
            "SOFFIT_LEFT_FRONT", "SOFFIT_RIGHT_FRONT", "SOFFIT_LEFT_BACK", "SOFFIT_RIGHT_BACK"]),
        ("GABLE", "FRONT", FINISH + MAIN + ["SOFFIT_LEFT_FRONT", "SOFFIT_RIGHT_FRONT"]),
        ("BOX", "ON", FINISH + FINISH_BACK + BOX_FRONT + BOX_BACK + MAIN + [
            "SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT", "SOFFIT_BACK_LEFT", "SOFFIT_BACK_RIGHT"]),
        ("BOX", "FRONT", FINISH + BOX_FRONT + MAIN + ["SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT"]),
        ("BOX", "front", FINISH + FINISH_BACK + BOX_FRONT + BOX_BACK + MAIN + [
            "SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT", "SOFFIT_BACK_LEFT", "SOFFIT_BACK_RIGHT"]),
    ],
)
def test_piece_order(soffit_type, gable_mode, expected):
    plan = calc(geometry(), array_plan(gable_mode=gable_mode), params(soffit_type=soffit_type), "IMPERIAL")
    assert names(plan) == expected
    assert [s.kind for s in plan.solids] == ["FINISH_FASCIA" if n.startswith("FASCIA") else "SOFFIT" for n in expected]
    if gable_mode == "FRONT":
        assert all(s.location != "BACK" for s in plan.solids)
        assert plan.solids[0].extrusion == (0.0, 240.0 + 12.0 + 1.5, 0.0)  # to the back gable line


@pytest.mark.parametrize("finish, soffit, prefix", [("YES", "NO", "FASCIA"), ("NO", "YES", "SOFFIT")])
def test_one_switch_builds_only_its_pieces(finish, soffit, prefix):
    plan = calc(geometry(), array_plan(), params(finish_fascia_option=finish, soffit_option=soffit), "IMPERIAL")
    assert len(plan.solids) == 6 and all(n.startswith(prefix) for n in names(plan))


def test_box_main_soffit_outlines():
    plan = calc(geometry(), array_plan(), params(soffit_type="BOX", soffit_extension=2.0, soffit_offset=1.0), "x")
    left = next(s for s in plan.solids if s.name == "SOFFIT_LEFT")
    ys = (-15.0, -2.5, 239.5, 252.0)
    assert [p[:2] for p in left.base] == [(-13.5, ys[0]), (1.0, ys[0]), (1.0, ys[1]), (-1.0, ys[1]), (-1.0, ys[2]),
                                          (1.0, ys[2]), (1.0, ys[3]), (-13.5, ys[3])]
    assert {p[2] for p in left.base} == {-8.25} and left.extrusion == (0.0, 0.0, -0.5)
    front = calc(geometry(), array_plan(gable_mode="FRONT"), params(soffit_type="BOX", soffit_extension=2.0), "x")
    right = next(s for s in front.solids if s.name == "SOFFIT_RIGHT")
    assert len(right.base) == 6 and right.base[-1][1] == 238.5 and right.extrusion == (0.0, 0.0, -0.5)


def test_tilted_and_upright_eave_boards():
    t, d, cos_phi, sin_phi, tan_phi = 1.0, 6.0, math.cos(math.atan(0.5)), math.sin(math.atan(0.5)), math.tan(math.atan(0.5))
    fx2l, fy2l = -12.0 - 1.5 * cos_phi, -2.0 - (1.5 * tan_phi) * cos_phi  # SQUARE sub-fascia
    tilted = calc(geometry(), array_plan(), params(soffit_type="ANGLED", sub_fascia_type="SQUARE"), "x").solids[0]
    x2, z2 = fx2l - t * cos_phi, fy2l - (t * tan_phi) * cos_phi
    assert [(p[0], p[2]) for p in tilted.base] == [
        (fx2l, fy2l), (x2, z2), (x2 + d * sin_phi, z2 - d * cos_phi), (fx2l + d * sin_phi, fy2l - d * cos_phi)]
    upright = calc(geometry(), array_plan(), params(soffit_type="BOX", sub_fascia_type="SQUARE"), "x").solids[0]
    assert [(p[0], p[2]) for p in upright.base] == [(fx2l, fy2l), (fx2l - t, fy2l), (fx2l - t, fy2l - d),
                                                    (fx2l, fy2l - d)]


def test_units_are_not_read():
    plans = [calc(geometry(), array_plan(), params(), unit) for unit in ("IMPERIAL", "METRIC", object(), None)]
    assert all(plan == plans[0] for plan in plans)
    assert calc(geometry=geometry(), array_plan=array_plan(), parameters=params(), unit_system="X",
                roof_return_plan=None) == plans[0]
    with pytest.raises(TypeError):
        calc(geometry(), array_plan(), params())


# Each fault in read order; a row is tested with every later fault present too, so the first decides.
FAULTS = [
    ("advanced_options", "maybe", "advanced_options must be YES or NO", None),
    ("sub_fascia_option", "Y", "sub_fascia_option must be YES or NO", None),
    ("rake_board_option", " YES", "rake_board_option must be YES or NO", None),
    ("finish_fascia_option", 1, "finish_fascia_option must be YES or NO", None),
    ("soffit_option", None, "soffit_option must be YES or NO", None),
    ("soffit_type", None, "Soffit type must be ANGLED, GABLE, or BOX", None),
    ("finish_fascia_thickness", "absent", "Missing or invalid soffit parameter: finish_fascia_thickness", KeyError),
    ("finish_fascia_depth", "abc", "Missing or invalid soffit parameter: finish_fascia_depth", ValueError),
    ("soffit_thickness", [1.0], "Missing or invalid soffit parameter: soffit_thickness", TypeError),
    ("soffit_offset", -1e-300, "Soffit wall offset cannot be negative", None),
    ("soffit_extension", "inf", "Soffit parameter is not finite: soffit_extension", None),
    ("roof_return_option", "no ", "roof_return_option must be YES or NO", None),
    ("sub_fascia_type", "HALF", "Sub-fascia type must be DROP, BEVEL, FLUSH, or SQUARE", None),
    ("sub_fascia_width", 0, "Sub-fascia width must be greater than zero", None),
    ("sub_fascia_depth", "nan", "Soffit parameter is not finite: sub_fascia_depth", None),
    ("rake_board_depth", -2.0, "Rake-board depth must be greater than zero", None),
    ("gable_overhang_front", -0.5, "Front gable overhang cannot be negative", None),
    ("gable_overhang_back", "absent", "Missing or invalid soffit parameter: gable_overhang_back", KeyError),
    ("phi", 0.0, "Roof pitch is invalid for soffit geometry", None),
    ("normal_members", (), "Fink top-chord eave datums are unavailable", None),
    ("eave_point", None, "SOFFIT_LEFT produced a degenerate X/Z profile", None),
]


@pytest.mark.parametrize("row", range(len(FAULTS)), ids=[f[0] for f in FAULTS])
def test_error_precedence(row):
    p, g = params(soffit_type="ANGLED"), {}
    for key, value, _, _ in FAULTS[row:]:
        if key in ("phi", "normal_members"):
            g[key] = value
        elif key == "eave_point":  # the ANGLED main soffit's wall end on its eave end: fx2l = -so
            g["left"] = (1.5, -2.0)
        elif value == "absent":
            p.pop(key)
        else:
            p[key] = value
    members = () if "normal_members" in g else None
    g.pop("normal_members", None)
    _, _, message, cause = FAULTS[row]
    with pytest.raises(Error) as info:
        calc(geometry(members=members, **g), array_plan(), p, "IMPERIAL")
    assert str(info.value) == message
    assert type(info.value.__cause__) is cause if cause else info.value.__cause__ is None


@pytest.mark.parametrize("switch", ["advanced_options", "sub_fascia_option", "rake_board_option", "both"])
def test_disabled_plan_reads_no_geometry(switch):
    changes = {"finish_fascia_option": "no", "soffit_option": "No"} if switch == "both" else {switch: "no"}
    p = Reads(params(changes, soffit_type="box", finish_fascia_material="cedar", soffit_offset=3,
                     roof_return_option="yes", sub_fascia_width=None))
    plan = calc(None, None, p, None, object())
    assert p.log == ["advanced_options", "sub_fascia_option", "rake_board_option", "finish_fascia_option",
                     "soffit_option", "soffit_type", "finish_fascia_material", "soffit_material",
                     "finish_fascia_thickness", "finish_fascia_depth", "soffit_thickness", "soffit_offset",
                     "soffit_extension", "roof_return_option"]
    assert (plan.enabled, plan.deferred_for_roof_return, plan.solids) == (False, False, ())
    assert (plan.finish_fascia_enabled, plan.soffit_enabled) == (switch != "both", switch != "both")
    assert (plan.soffit_type, plan.finish_fascia_material, plan.soffit_material) == ("BOX", "CEDAR", "SOFFITWHITE")
    assert (plan.finish_fascia_thickness, plan.finish_fascia_depth, plan.soffit_thickness, plan.soffit_offset,
            plan.soffit_extension) == (1.0, 6.0, 0.5, 3.0, 0.0)
    assert type(plan.soffit_offset) is float
    with pytest.raises(Error, match="^Missing or invalid soffit parameter: soffit_thickness$"):
        calc(None, None, params(changes, soffit_thickness=None), None)


def test_eave_road_read_order():
    p = Reads(params())
    calc(geometry(), array_plan(), p, "IMPERIAL")
    assert p.log[14:] == ["sub_fascia_type", "sub_fascia_width", "sub_fascia_depth", "rake_board_depth",
                          "gable_overhang_front", "gable_overhang_back"]


class Plan:
    def __init__(self, enabled):
        self.enabled = enabled


@pytest.mark.parametrize("return_plan_given", [None, Plan(False), Plan(0), Plan(())])
def test_return_road_needs_an_enabled_plan(return_plan_given):
    with pytest.raises(Error, match="^Roof-return finish-fascia/soffit geometry requires the shared return plan$"):
        calc(geometry(), array_plan(), params(roof_return_option="YES"), "IMPERIAL", return_plan_given)
    off = calc(None, None, params(roof_return_option="YES", advanced_options="NO"), "IMPERIAL", return_plan_given)
    assert off.enabled is False


def test_return_road_reads_none_of_the_eave_keys():
    p = Reads(params(roof_return_option="YES", sub_fascia_type="HALF", sub_fascia_width=None))
    plan = calc(geometry(), array_plan(), p, "IMPERIAL", return_plan())
    assert p.log[14:] == ["rake_board_depth", "gable_overhang_front", "gable_overhang_back",
                          "gable_overhang_front", "gable_overhang_back"]
    assert names(plan)[6:10] == ["FASCIA_BOX_LEFT_FRONT", "FASCIA_BOX_RIGHT_FRONT", "FASCIA_EXT_LEFT_FRONT",
                                 "FASCIA_EXT_RIGHT_FRONT"]


@pytest.mark.parametrize(
    "changes, expected",
    [
        # No gable overhang and an offset equal to the sub-fascia width: no gable soffits.
        (dict(gable_overhang_front=0, gable_overhang_back=0, soffit_offset=1.5), FINISH + FINISH_BACK + MAIN),
        # A BOX soffit whose offset reaches past the gable fascia line: no box boards, the wedges stay.
        (dict(soffit_type="BOX", gable_overhang_front=0, gable_overhang_back=0, soffit_offset=2.0),
         FINISH + FINISH_BACK + BOX_FRONT[2:] + BOX_BACK[2:] + MAIN),
        # Only the front overhang too short: the back pieces stay.
        (dict(soffit_type="BOX", gable_overhang_front=0.5 - 1e-09, soffit_offset=2.0),
         FINISH + FINISH_BACK + BOX_FRONT[2:] + BOX_BACK + MAIN + ["SOFFIT_BACK_LEFT", "SOFFIT_BACK_RIGHT"]),
    ],
)
def test_gable_pieces_without_length_are_left_out(changes, expected):
    plan = calc(geometry(), array_plan(), params(changes), "IMPERIAL")
    assert names(plan) == expected
    assert all(s.extrusion != (0.0, 0.0, 0.0) for s in plan.solids)


def test_gable_piece_of_length_just_above_the_tolerance_is_built():
    plan = calc(geometry(), array_plan(), params(gable_overhang_front=0, soffit_offset=1.5 - 4e-09), "IMPERIAL")
    assert names(plan)[8] == "SOFFIT_LEFT_FRONT" and plan.solids[8].extrusion[1] > 0.0


@pytest.mark.parametrize(
    "g, p",
    [
        (dict(peak_y=math.inf), {}),
        (dict(peak_x=math.nan), {}),
        (dict(left=(-12.0, math.inf)), {}),
        ({}, dict(gable_overhang_front=1e308, gable_overhang_back=1e308)),
        ({}, dict(soffit_type="BOX", sub_fascia_width=1e308)),
        (dict(span=-math.inf), dict(soffit_type="BOX", soffit_offset=1.0)),
    ],
)
def test_non_finite_plans_are_refused(g, p):
    with pytest.raises(Error, match="^Soffit plan produced a non-finite value$"):
        calc(geometry(**g), array_plan(), params(p), "IMPERIAL")


@pytest.mark.parametrize(
    "g, a, error",
    [
        (dict(phi=math.inf), {}, ValueError),
        (dict(phi="x"), {}, ValueError),
        (dict(members=(member("TCL"), member("TCR", (1, 1)))), {}, IndexError),
        (dict(members=(member("TCL", (1,)), member("TCR", (1, 1)))), {}, IndexError),
        (dict(members=(member("TCL",),)), {}, Error),
        (dict(members=5), {}, TypeError),
        ({}, dict(array_length=None), TypeError),
    ],
)
def test_bad_inputs_fail_cleanly(g, a, error):
    g_values = dict(g)
    members = g_values.pop("members", None)
    with pytest.raises(error):
        calc(geometry(members=members, **g_values), array_plan(**a), params(), "IMPERIAL")


def test_missing_fields_are_the_hosts_attribute_error():
    with pytest.raises(AttributeError):
        calc(types.SimpleNamespace(phi=0.4), array_plan(), params(), "IMPERIAL")
    with pytest.raises(AttributeError):
        calc(geometry(), types.SimpleNamespace(), params(), "IMPERIAL")


def test_every_fixture_key_is_read():
    p = Reads(EAVE)
    calc(geometry(), array_plan(), p, "IMPERIAL")
    assert set(EAVE) <= set(p.log)
