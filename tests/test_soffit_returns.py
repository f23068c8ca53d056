"""Finish fascia and soffits around hip and full roof returns: the return
datums, the return road's pieces, its checks and its mends."""

import math

import pytest
import soffit_reference as ref
from fink_examples import WORKED
from roof_examples import Reads
from soffit_examples import PHI, array_plan, geometry, member, names, params, return_plan, rows, settings

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import roof_return_planner as rrp
from tarvok_truss_core import soffit_planner as sp

Error = sp.FinkSoffitError
branch = sp._calculate_return_soffit_plan


def plan_of(g=None, a=None, p=None, r=None, **values):
    return branch(g or geometry(), a or array_plan(), p if p is not None else params(), r or return_plan(),
                  **settings(**values))


@pytest.mark.parametrize(
    "fascia_type, expected",
    [
        ("SQUARE", (-12.0 - 1.5 * math.cos(PHI), -2.75, -2.75 - 5.5 * math.cos(PHI),
                    252.0 + 1.5 * math.cos(PHI), -3.0, -3.0 - 5.5 * math.cos(PHI))),
        ("BEVEL", (-13.5, -2.75, -2.0 - 5.5, 253.5, -3.0, -1.0 - 5.5)),
        ("DROP", (-13.5, -2.75, -2.75 - 5.5, 253.5, -3.0, -3.0 - 5.5)),
        ("square", (-13.5, -2.75, -2.75 - 5.5, 253.5, -3.0, -3.0 - 5.5)),  # compared as stored
    ],
)
def test_return_fascia_datums(fascia_type, expected):
    g, r = geometry(right=(252.0, -1.0)), return_plan(fascia_type=fascia_type, fy2r=-3.0)
    assert sp._return_fascia_datums(g, r) == expected
    assert len(sp._return_fascia_datums(geometry(phi=math.pi / 2), r)) == 6  # a cosine of zero is accepted


def test_rake_ends_at_the_fascia_line():
    g, r = geometry(right=(252.0, -1.0)), return_plan(fy2r=-3.0)
    ends = sp._return_rake_endpoints(g, {"gable_overhang_front": 12, "gable_overhang_back": 12.5}, r, 5.5)
    assert list(ends) == [("LEFT", "FRONT"), ("RIGHT", "FRONT"), ("LEFT", "BACK"), ("RIGHT", "BACK")]
    run = 5.5 / math.sin(PHI)
    assert ends["LEFT", "FRONT"] == ends["LEFT", "BACK"] == ((-13.5, -2.75), (-13.5 + run, -2.75))
    assert ends["RIGHT", "FRONT"] == ends["RIGHT", "BACK"] == ((253.5, -3.0), (253.5 - run, -3.0))


def test_rake_ends_set_back_from_the_return():
    r = return_plan(phi3=0.3, zeta=0.7, returnext2mod=0.25, tcy4mod=-0.5, tcy4rmod=-0.75)
    p = {"gable_overhang_front": 24, "gable_overhang_back": 0}
    ends = sp._return_rake_endpoints(geometry(), p, r, 5.5)
    run = 5.5 / math.sin(PHI)
    for location, setback in (("FRONT", -12.0), ("BACK", 12.0)):
        z = -2.0 + setback * math.tan(0.3) + -0.5
        x = -12.0 + setback * math.tan(0.7) + 0.25
        assert ends["LEFT", location] == ((x, z), (x + run, z))
        z = -2.0 + setback * math.tan(0.3) + -0.75
        x = 252.0 - setback * math.tan(0.7) - 0.25
        assert ends["RIGHT", location] == ((x, z), (x - run, z))
    assert len(sp._return_rake_endpoints(geometry(), p, r, 5.5)) == 4


@pytest.mark.parametrize(
    "g, p, message",
    [
        (geometry(phi=0.0), {}, "Roof pitch is invalid for roof-return rake geometry"),
        (geometry(), {"gable_overhang_back": -1}, "Missing or invalid soffit parameter: gable_overhang_front"),
        (geometry(), {"gable_overhang_front": -1}, "Front gable overhang cannot be negative"),
        (geometry(), {"gable_overhang_front": 1, "gable_overhang_back": "inf"},
         "Soffit parameter is not finite: gable_overhang_back"),
        (geometry(members=()), {"gable_overhang_front": 1, "gable_overhang_back": -0.0},
         "Fink top-chord eave datums are unavailable"),
    ],
)
def test_rake_endpoint_errors(g, p, message):
    reads = Reads(p)
    with pytest.raises(Error, match="^" + message + "$"):
        sp._return_rake_endpoints(g, reads, return_plan(), 5.5)
    if g.phi == 0.0:
        assert reads.log == []


RETURN_CASES = {
    "hip": dict(),
    "hip fronts only": dict(a=dict(gable_mode="FRONT")),
    "full": dict(r=dict(return_type="full")),
    "full fronts only": dict(r=dict(return_type="Full"), a=dict(gable_mode="FRONT")),
    "hip short overhangs": dict(p=dict(gable_overhang_front=24, gable_overhang_back=0),
                                r=dict(phi3=0.42, zeta=0.74, returnext2mod=-0.3, tcy4mod=-0.15, tcy4rmod=-0.15)),
    "hip uneven eaves, square": dict(g=dict(right=(252.5, -1.25), phi=0.5), r=dict(fascia_type="SQUARE", fy2r=-2.0)),
    "full uneven eaves": dict(g=dict(right=(252.5, -1.25)), r=dict(return_type="FULL", fy2r=-2.0)),
    "full bevel, back mode 'front'": dict(r=dict(return_type="FULL", fascia_type="BEVEL"),
                                          a=dict(gable_mode="front")),
    "hip offset": dict(v=dict(soffit_offset=0.75, ff_thk=0.875)),
    "hip finish only": dict(v=dict(soffit_enabled=False)),
    "full soffit only": dict(r=dict(return_type="FULL"), v=dict(finish_enabled=0)),
}


@pytest.mark.parametrize("case", RETURN_CASES)
def test_return_pieces_follow_the_formulas_to_the_bit(case):
    c = RETURN_CASES[case]
    g, a, r = geometry(**c.get("g", {})), array_plan(**c.get("a", {})), return_plan(**c.get("r", {}))
    p, v = params(c.get("p", {})), settings(**c.get("v", {}))
    plan = branch(g, a, p, r, **v)
    expected = ref.return_solids(g, a, p, r, v["ff_thk"], v["ff_depth"], v["soffit_thk"], v["soffit_offset"],
                                 finish=bool(v["finish_enabled"]), soffit=bool(v["soffit_enabled"]))
    assert rows(plan) == expected and expected
    if case == "full uneven eaves":  # the full plates and strips keep the left heights at both ends
        assert {p[2] for s in plan.solids if s.name in ("FASCIA_FRONT", "FASCIA_BACK") for p in s.base} == {
            -2.75, -8.75}
        assert {s.name: s.base[0][2] for s in plan.solids if s.kind == "SOFFIT" and s.location == ""} == {
            "SOFFIT_LEFT": -8.25, "SOFFIT_RIGHT": -7.5}
    assert all(s.material_id == (v["finish_material"] if s.kind == "FINISH_FASCIA" else v["soffit_material"])
               for s in plan.solids)


BOTH_ENDS = {
    "HIP": ["FASCIA_LEFT", "FASCIA_RIGHT", "FASCIA_LEFT_FRONT", "FASCIA_RIGHT_FRONT", "FASCIA_LEFT_BACK",
            "FASCIA_RIGHT_BACK", "FASCIA_BOX_LEFT_FRONT", "FASCIA_BOX_RIGHT_FRONT", "FASCIA_EXT_LEFT_FRONT",
            "FASCIA_EXT_RIGHT_FRONT", "FASCIA_BOX_LEFT_BACK", "FASCIA_BOX_RIGHT_BACK", "FASCIA_EXT_LEFT_BACK",
            "FASCIA_EXT_RIGHT_BACK", "SOFFIT_LEFT", "SOFFIT_RIGHT", "SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT",
            "SOFFIT_BACK_LEFT", "SOFFIT_BACK_RIGHT"],
    "FULL": ["FASCIA_LEFT", "FASCIA_RIGHT", "FASCIA_LEFT_FRONT", "FASCIA_RIGHT_FRONT", "FASCIA_LEFT_BACK",
             "FASCIA_RIGHT_BACK", "FASCIA_FRONT", "FASCIA_BACK", "SOFFIT_FRONT", "SOFFIT_LEFT", "SOFFIT_RIGHT",
             "SOFFIT_BACK", "SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT", "SOFFIT_BACK_LEFT", "SOFFIT_BACK_RIGHT"],
}


@pytest.mark.parametrize("return_type, gable_mode, count", [
    ("HIP", "ON", 20), ("FULL", "OFF", 16), ("HIP", "FRONT", 12), ("FULL", "FRONT", 10)])
def test_return_piece_order(return_type, gable_mode, count):
    plan = plan_of(a=array_plan(gable_mode=gable_mode), r=return_plan(return_type=return_type))
    expected = [n for n in BOTH_ENDS[return_type] if gable_mode != "FRONT" or "BACK" not in n]
    assert names(plan) == expected and len(expected) == count
    full = {s.name: s for s in plan.solids if s.name in ("FASCIA_FRONT", "SOFFIT_FRONT")}
    assert all(s.side == "" and s.location == "FRONT" for s in full.values())


def test_return_plan_records_the_values_as_given():
    values = settings(soffit_type="angled", finish_material=["any"], ff_thk=1, soffit_ext=7)
    plan = branch(geometry(), array_plan(), params(), return_plan(), **values)
    assert plan.soffit_type == "angled" and plan.finish_fascia_material is values["finish_material"]
    assert type(plan.finish_fascia_thickness) is int and plan.soffit_extension == 7
    assert plan.solids[0].material_id is values["finish_material"]
    same = branch(geometry(), array_plan(), params(), return_plan(), **settings())
    assert rows(plan) == rows(same)  # the style and the extension shape nothing here
    off = branch(geometry(), array_plan(), params(), return_plan(), **settings(finish_enabled=0, soffit_enabled=""))
    assert (off.enabled, off.solids, off.finish_fascia_enabled, off.deferred_for_roof_return) == (True, (), 0, False)


def test_return_road_call_shape():
    with pytest.raises(TypeError):
        branch(geometry(), array_plan(), params(), return_plan(), *settings().values())
    incomplete = settings()
    incomplete.pop("soffit_ext")
    with pytest.raises(TypeError):
        branch(geometry(), array_plan(), params(), return_plan(), **incomplete)


# Each fault in check order, tested with every later fault present.
RETURN_FAULTS = [
    ("enabled", False, "Roof-return soffit geometry requires the shared return plan"),
    ("return_type", "NONE", "Common/Fink roof-return type must be Hip or Full"),
    ("rake_board_depth", 0, "Rake-board depth must be greater than zero"),
    ("gable_overhang_front", "12 in", "Missing or invalid soffit parameter: gable_overhang_front"),
    ("gable_overhang_back", -1, "Back gable overhang cannot be negative"),
    ("phi", math.pi / 2, "Roof pitch produced invalid return soffit geometry"),
    ("normal_members", (), "Fink top-chord eave datums are unavailable"),
    ("soffit_offset", 13.5, "SOFFIT_FRONT produced a degenerate X/Y profile"),
]


@pytest.mark.parametrize("row", range(len(RETURN_FAULTS)), ids=[f[0] for f in RETURN_FAULTS])
def test_return_road_error_precedence(row):
    r, p, g, v = dict(return_type="FULL"), {}, {}, {}
    for key, value, _ in RETURN_FAULTS[row:]:
        if key in ("enabled", "return_type"):
            r[key] = value
        elif key in ("phi", "normal_members"):
            g[key] = value
        elif key == "soffit_offset":  # = extension + fascia width: the FULL front strip has no depth
            v[key] = value
        else:
            p[key] = value
    members = g.pop("normal_members", None)
    with pytest.raises(Error) as info:
        plan_of(g=geometry(members=members, **g), p=params(p), r=return_plan(**r), **v)
    assert str(info.value) == RETURN_FAULTS[row][2]
    assert (info.value.__cause__ is None) == (row != 3)


@pytest.mark.parametrize("phi", [0.0, 1e-10, math.pi / 2, math.pi])
def test_return_pitch_checked_before_any_datum(phi):
    # No eave points: any datum formed first would fail on them.
    with pytest.raises(Error, match="^Roof pitch produced invalid return soffit geometry$"):
        plan_of(g=geometry(phi=phi, members=()))


@pytest.mark.parametrize(
    "r, v, p, missing",
    [
        # An offset reaching the return's outer face: no HIP box plates (the soffits would have no depth).
        (dict(), dict(soffit_offset=13.5, soffit_enabled=False), {},
         {"FASCIA_BOX_LEFT_FRONT", "FASCIA_BOX_RIGHT_FRONT", "FASCIA_BOX_LEFT_BACK", "FASCIA_BOX_RIGHT_BACK",
          *(n for n in BOTH_ENDS["HIP"] if n.startswith("SOFFIT"))}),
        # No front gable overhang and the offset of the fascia width: no front rake soffits.
        (dict(return_type="FULL"), dict(soffit_offset=1.5), dict(gable_overhang_front=0),
         {"SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT"}),
        (dict(), dict(soffit_offset=3.0), dict(gable_overhang_front=0, gable_overhang_back=1.5),
         {"SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT", "SOFFIT_BACK_LEFT", "SOFFIT_BACK_RIGHT"}),
    ],
)
def test_return_pieces_without_length_are_left_out(r, v, p, missing):
    rt = r.get("return_type", "HIP")
    plan = plan_of(p=params(p), r=return_plan(**r), **v)
    assert names(plan) == [n for n in BOTH_ENDS[rt] if n not in missing]
    assert all(any(c != 0.0 for c in s.extrusion) for s in plan.solids)


@pytest.mark.parametrize(
    "r, g",
    [
        (dict(fy2l=math.inf), {}),
        (dict(extension=math.nan), {}),
        (dict(length=math.inf), {}),
        (dict(extension=1e308), {}),
        ({}, dict(peak_y=-math.inf)),
    ],
)
def test_non_finite_return_plans_are_refused(r, g):
    with pytest.raises(Error, match="^Soffit plan produced a non-finite value$"):
        plan_of(g=geometry(**g), r=return_plan(**r))


def test_entry_hands_over_to_the_return_road():
    p = params(roof_return_option="yes", soffit_type="angled", finish_fascia_material="cedar", soffit_extension=2)
    r = return_plan(return_type="FULL")
    plan = sp.calculate_fink_soffit_plan(geometry(), array_plan(), p, "IMPERIAL", r)
    direct = branch(geometry(), array_plan(), p, r, **settings(soffit_type="ANGLED", finish_material="CEDAR",
                                                               soffit_ext=2.0))
    assert plan == direct and names(plan) == BOTH_ENDS["FULL"]


BUILDING = dict(
    WORKED, building_length=240, truss_spacing=24, gable_end_trusses="YES", sub_fascia_type="DROP",
    rake_board_width=1.5, roof_return_option="YES", roof_return_pitch=6, roof_return_extension=12,
    roof_return_length=40)


@pytest.mark.parametrize("return_type, gable_end_trusses, count", [
    ("HIP", "YES", 20), ("Full", "YES", 16), ("hip", "FRONT", 12), ("FULL", "FRONT", 10)])
def test_public_road_with_the_return_planner(return_type, gable_end_trusses, count):
    p = params(BUILDING, roof_return_type=return_type, gable_end_trusses=gable_end_trusses, soffit_type="BOX")
    g, a = fts.calculate_fink(p, "IMPERIAL"), fts.calculate_truss_array_plan(p)
    returns = rrp.calculate_fink_roof_return_plan(g, a, p, "IMPERIAL")
    assert sp.FinkRoofReturnPlan is rrp.FinkRoofReturnPlan and type(returns) is sp.FinkRoofReturnPlan
    plan = sp.calculate_fink_soffit_plan(g, a, p, "IMPERIAL", returns)
    assert len(plan.solids) == count and plan.soffit_type == "BOX"
    assert rows(plan) == ref.return_solids(g, a, p, returns, 1.0, 6.0, 0.5, 0.0)
    # The eave boards' outer face is the return fascia's, the return's own outer face their start.
    assert plan.solids[0].base[0][:2] == (-12.0 - returns.fascia_width, -12.0 - returns.fascia_width - g.ply)
