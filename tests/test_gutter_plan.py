"""The gutter plan: switches and validated values, straight and wrapped
gutters, downspouts, the order of its checks and what it reads."""
import math
import types

import pytest

from gutter_examples import (DOWNSPOUTS, GUTTERS, K5_LETTERS, LEFT_EAVE, RIGHT_EAVE, WRAPPED, Reads, array_plan,
                             envelope, geometry, params, plane, return_plan)
from tarvok_truss_core import fink_truss_solver, gutter_section_solver, roof_envelope_planner, roof_return_planner
from tarvok_truss_core import gutter_planner as gp

Error = gp.FinkGutterError


def plan(parameters, unit="IMPERIAL", g=None, a=None, env=None, ret=None):
    return gp.calculate_fink_gutter_plan(g or geometry(), a or array_plan(), env or envelope(), parameters, unit, ret)


class Untouchable:
    """An input that must not be read: any attribute read fails the test."""

    def __getattr__(self, name):
        raise AssertionError("read " + name)


class OnlyEnabled:
    def __init__(self):
        self.enabled = True

    def __getattr__(self, name):
        raise AssertionError("read " + name)


# ---- records and module ----

def test_module_names_and_records():
    assert gp.FinkGeometry is fink_truss_solver.FinkGeometry
    assert gp.TrussArrayPlan is fink_truss_solver.TrussArrayPlan
    assert gp.FinkRoofEnvelope is roof_envelope_planner.FinkRoofEnvelope
    assert gp.FinkRoofReturnPlan is roof_return_planner.FinkRoofReturnPlan
    assert gp.solve_gutter_profile is gutter_section_solver.solve_gutter_profile
    assert Error.__bases__ == (ValueError,)
    assert Error.__doc__ == "Raised when gutter parameters cannot produce valid geometry."
    assert gp._EPSILON == 1e-09
    assert gp._GUTTER_STYLES == {"K5", "U6", "D5", "E7"} and gp._DOWNSPOUT_TYPES == {"RECTANGLE", "ROUND"}
    solid = gp.GutterSolid("LEFT_GUTTER", "LEFT", "K5", ((0.0, 0.0),), 0.0, 1.0, "FFFFFF")
    assert solid.anchor_x == 0.0 and solid.path_xy == ()
    assert solid == gp.GutterSolid("LEFT_GUTTER", "LEFT", "K5", ((0.0, 0.0),), 0.0, 1.0, "FFFFFF", 0.0, ())
    with pytest.raises(AttributeError):
        solid.y_min = 2.0
    with pytest.raises(TypeError):
        gp.DownspoutSolid("DSP_LEFT_FRONT", "LEFT", "FRONT", "ROUND", (), 0.0, 1.0, 1.0, 1.0)


# ---- disabled plans ----

@pytest.mark.parametrize(
    "changes",
    [dict(advanced_options="NO", gutter_option="bogus"), dict(advanced_options="yes", gutter_option="no"),
     dict(advanced_options=None)],
)
def test_disabled_plan_validates_and_reads_nothing_else(changes):
    p = Reads(params(dict(gutter_type="u6", gutter_material="##0a0B0c", gutter_option="NO"), **changes))
    result = gp.calculate_fink_gutter_plan(None, None, None, p, "metric")
    assert result == gp.FinkGutterPlan(False, False, "U6", "0A0B0C", 0.0, 0.0, (), ())
    assert p.log[-2:] == ["gutter_type", "gutter_material"] and len(p.log) <= 4


def test_disabled_plan_defaults():
    result = gp.calculate_fink_gutter_plan(Untouchable(), Untouchable(), Untouchable(), {}, "IMPERIAL", Untouchable())
    assert (result.enabled, result.style, result.material_id) == (False, "K5", "FFFFFF")


@pytest.mark.parametrize(
    "colour, cause, cause_text",
    [("abc", None, None), ("#12345", None, None), ("#1234567", None, None), ("######", None, None),
     ("GGGGGG", ValueError, "invalid literal for int() with base 16: 'GGGGGG'"),
     ("12 456", ValueError, "invalid literal for int() with base 16: '12 456'"),
     ("0x12ab", ValueError, "'0X12AB' is not six hexadecimal digits"),
     ("+12345", ValueError, "'+12345' is not six hexadecimal digits"),
     ("1_2345", ValueError, "'1_2345' is not six hexadecimal digits"),
     (" 1234 ", ValueError, "' 1234 ' is not six hexadecimal digits"),
     ("12'45x", ValueError, "invalid literal for int() with base 16: \"12'45X\""),
     ("ÀÀÀÀÀÀ", ValueError, "invalid literal for int() with base 16: 'ÀÀÀÀÀÀ'")],
)
def test_colour_must_be_six_hexadecimal_digits(colour, cause, cause_text):
    with pytest.raises(Error, match="^Gutter material must be a six-digit hex color$") as info:
        gp.calculate_fink_gutter_plan(None, None, None, {"gutter_material": colour}, "IMPERIAL")
    if cause is None:
        assert info.value.__cause__ is None
    else:
        assert type(info.value.__cause__) is cause and str(info.value.__cause__) == cause_text
        try:
            int(colour.upper(), 16)
            assert "is not six" in cause_text  # the host reads it: our own cause
        except ValueError as host:
            assert str(host) == cause_text  # the host refuses it: its own message


# ---- straight gutters and downspouts ----

def test_straight_plan():
    result = plan(params(GUTTERS, DOWNSPOUTS))
    assert (result.enabled, result.deferred_for_wrapped_return, result.style, result.material_id) == (
        True, False, "K5", "A0B1C2")
    assert (result.gutter_extension, result.vertical_offset) == (2.0, 0.5)
    left, right = result.gutters
    assert (left.name, left.side, right.name, right.side) == ("LEFT_GUTTER", "LEFT", "RIGHT_GUTTER", "RIGHT")
    assert (left.y_min, left.y_max) == (right.y_min, right.y_max) == (-3.5, 360.5)
    assert (left.anchor_x, right.anchor_x) == (LEFT_EAVE[0], RIGHT_EAVE[0])
    assert left.path_xy == right.path_xy == ()
    assert left.profile == gp._gutter_profile("K5", K5_LETTERS, "LEFT", LEFT_EAVE[0], 0.0)
    assert right.profile == gp._gutter_profile("K5", K5_LETTERS, "RIGHT", RIGHT_EAVE[0], 0.0)
    assert left.material_id == right.material_id == "A0B1C2" and left.style == "K5"

    names = [(d.name, d.side, d.end, d.y_center) for d in result.downspouts]
    assert names == [("DSP_LEFT_FRONT", "LEFT", "FRONT", 0.0), ("DSP_LEFT_BACK", "LEFT", "BACK", 357.0),
                     ("DSP_RIGHT_FRONT", "RIGHT", "FRONT", 0.0), ("DSP_RIGHT_BACK", "RIGHT", "BACK", 357.0)]
    lf, lb, rf, rb = result.downspouts
    assert lf.centerline is lb.centerline and rf.centerline is rb.centerline
    assert lf.centerline == gp._downspout_path("LEFT", geometry(), LEFT_EAVE, GUTTERS, "K5", 5.0, 5.0, 2.0, 96.0,
                                               "IMPERIAL", 0.5)
    assert rf.centerline == gp._downspout_path("RIGHT", geometry(), RIGHT_EAVE, GUTTERS, "K5", 5.0, 5.0, 2.0, 96.0,
                                               "IMPERIAL", 0.5)
    assert (lf.section_type, lf.section_depth, lf.section_width, lf.diameter, lf.material_id) == (
        "RECTANGLE", 2.0, 3.0, 3.0, "A0B1C2")


def test_round_downspouts_read_no_rectangle_sizes():
    p = Reads(params(GUTTERS, DOWNSPOUTS, downspout_type="round", downspout_depth="bad", downspout_width=None))
    result = plan(p)
    assert {(d.section_type, d.section_depth, d.section_width, d.diameter) for d in result.downspouts} == {
        ("ROUND", 3.0, 3.0, 3.0)}
    assert [k for k in p.log if k.startswith("downspout")] == ["downspout_option", "downspout_type",
                                                               "downspout_length", "downspout_diameter"]


def test_downspouts_off_reads_no_downspout_key():
    p = Reads(params(GUTTERS, downspout_type="SQUARE"))
    result = plan(p)
    assert len(result.gutters) == 2 and result.downspouts == ()
    assert [k for k in p.log if k.startswith("downspout")] == ["downspout_option"]


def test_lower_case_unit_and_metric_route():
    result = plan(params(GUTTERS, DOWNSPOUTS), unit="metric")
    assert result.downspouts[0].centerline == gp._downspout_path(
        "LEFT", geometry(), LEFT_EAVE, GUTTERS, "K5", 5.0, 5.0, 2.0, 96.0, "METRIC", 0.5)


def test_disabled_return_inputs_are_not_read():
    straight = plan(params(GUTTERS, gutter_wrap_roof_returns="full"), ret=Untouchable())
    assert straight.gutters[0].path_xy == ()
    # returns on, no wrap: of the return plan only `enabled`
    on = plan(params(GUTTERS, roof_return_option="YES", roof_return_extension=12.0), ret=OnlyEnabled())
    assert on.gutters[0].path_xy == () and on.gutters[0].y_min == -12.0 - 2.0 - 1.5


# ---- wrapped gutters ----

FRONT_CORNER, BACK_CORNER, FRONT_FACE, BACK_FACE = -15.75, 372.75, -1.5, 358.5


@pytest.mark.parametrize(
    "return_type, wrap, gable_mode, left_path",
    [("HIP", "FULL", "ON", [(30.25, FRONT_FACE), (30.25, FRONT_CORNER), (-13.5, FRONT_CORNER),
                            (-13.5, BACK_CORNER), (30.25, BACK_CORNER), (30.25, BACK_FACE)]),
     ("hip", "full", "FRONT", [(30.25, FRONT_FACE), (30.25, FRONT_CORNER), (-13.5, FRONT_CORNER),
                               (-13.5, BACK_FACE)]),
     ("HIP", "HALF", "ON", [(32.25, FRONT_CORNER), (-13.5, FRONT_CORNER), (-13.5, BACK_CORNER),
                            (32.25, BACK_CORNER)]),
     ("HIP", "HALF", "FRONT", [(32.25, FRONT_CORNER), (-13.5, FRONT_CORNER), (-13.5, BACK_FACE)]),
     ("FULL", "FULL", "ON", [(144.0, FRONT_CORNER), (-13.5, FRONT_CORNER), (-13.5, BACK_CORNER),
                             (144.0, BACK_CORNER)]),
     ("Full", "HALF", "ON", [(144.0, FRONT_CORNER), (-13.5, FRONT_CORNER), (-13.5, BACK_CORNER),
                             (144.0, BACK_CORNER)]),
     ("FULL", "FULL", "FRONT", [(144.0, FRONT_CORNER), (-13.5, FRONT_CORNER), (-13.5, BACK_FACE)])],
)
def test_wrap_shapes(return_type, wrap, gable_mode, left_path):
    result = plan(params(GUTTERS, WRAPPED, gutter_wrap_roof_returns=wrap),
                  a=array_plan(gable_mode=gable_mode), ret=return_plan(return_type=return_type))
    left, right = result.gutters
    assert left.path_xy == tuple(left_path)
    assert right.path_xy == tuple((288.0 - x, y) for x, y in left_path)  # mirrored about mid-span
    ys = [y for _, y in left_path]
    assert (left.y_min, left.y_max) == (right.y_min, right.y_max) == (min(ys), max(ys))
    assert left.anchor_x == -13.5 and right.anchor_x == 301.5


def test_wrap_reads_the_rake_width_even_without_a_rake_board():
    p = params(GUTTERS, WRAPPED, rake_board_option="NO", rake_board_width=None)
    with pytest.raises(Error, match="^Missing or invalid gutter parameter: rake_board_width$"):
        plan(p, ret=return_plan())


def test_wrap_without_a_rake_board_mirrors_both_ends():
    result = plan(params(GUTTERS, WRAPPED, rake_board_option="NO", rake_board_width=1.5), ret=return_plan())
    # no board, no finish fascia on it: the corners lie the return extension past each gable face
    assert result.gutters[0].path_xy == ((28.0, -1.5), (28.0, -13.5), (-12.75, -13.5), (-12.75, 370.5),
                                         (28.0, 370.5), (28.0, 358.5))
    front = plan(params(GUTTERS, WRAPPED, rake_board_option="NO"), a=array_plan(gable_mode="FRONT"),
                 ret=return_plan())
    assert front.gutters[0].path_xy[-1] == (-12.75, 358.5)


def test_wrap_drops_coincident_points():
    p = params(GUTTERS, WRAPPED, rake_board_option="NO", rake_board_width=0.0)
    # nothing past the gable faces: each terminal lies on the return end of its corner line
    result = plan(p, ret=return_plan(extension=0.0))
    assert result.gutters[0].path_xy == ((28.0, -1.5), (-12.75, -1.5), (-12.75, 358.5), (28.0, 358.5))
    # and the return ends on the anchor line: the later point of each pair goes
    result = plan(p, ret=return_plan(extension=0.0, length=-0.75))
    assert result.gutters[0].path_xy == ((-12.75, -1.5), (-12.75, 358.5))
    assert result.gutters[1].path_xy == ((300.75, -1.5), (300.75, 358.5))


def test_wrap_reads_the_return_plan_when_needed():
    seen = []

    class Recording:
        def __getattr__(self, name):
            seen.append(name)
            return dict(enabled=True, return_type="HIP", length=40.0, extension=12.0)[name]

    plan(params(GUTTERS, WRAPPED), ret=Recording())
    assert set(seen) == {"enabled", "extension", "return_type", "length"} and seen[:2] == ["enabled", "extension"]


# ---- errors ----

# Each fault of a later step is present too: the earlier check must win.
FAULTS = [
    (dict(unit="feet"), "Unsupported gutter unit system", None),
    (dict(gutter_type="K6"), "Gutter style must be K5, U6, D5, or E7", None),
    (dict(gutter_material="#12345"), "Gutter material must be a six-digit hex color", None),
    (dict(gutter_extension=None), "Missing or invalid gutter parameter: gutter_extension", KeyError),
    (dict(gutter_vertical_offset="inf"), "Gutter parameter is not finite: gutter_vertical_offset", None),
    (dict(gutter_k5_c=0), "gutter_k5_c must be greater than zero", None),
    (dict(gutter_k5_b=1e-10), "Gutter profile width is invalid", None),
    (dict(gutter_wrap_roof_returns="ALL"), "Gutter roof-return wrap must be NO, HALF, or FULL", None),
    (dict(roof_return_option="YES", ret=None), "Roof-return gutter geometry requires the shared return plan", None),
    (dict(env=envelope(plane("LEFT", LEFT_EAVE))), "Roof envelope is missing an eave datum", StopIteration),
    (dict(gable_overhang_front=None), "Missing or invalid gutter parameter: gable_overhang_front", KeyError),
    (dict(finish_fascia_option="YES", finish_fascia_thickness=0), "Finish-fascia thickness must be greater than zero",
     None),
    (dict(gutter_k5_a=1.7e308), "Gutter plan produced a non-finite value", ValueError),
    (dict(downspout_type="SQUARE"), "Downspout type must be RECTANGLE or ROUND", None),
    (dict(downspout_length=-1), "Downspout length must be greater than zero", None),
    (dict(downspout_width=360.0), "Downspout front/back locations overlap", None),
    (dict(g=geometry(buttcut=math.inf)), "Gutter plan produced a non-finite value", None),
]


@pytest.mark.parametrize("index", range(len(FAULTS)), ids=[f[1][:40] for f in FAULTS])
def test_error_precedence(index):
    changes = {}
    for fault, _, _ in FAULTS[index:]:
        changes.update(fault)
    special = {k: changes.pop(k) for k in ("unit", "env", "ret", "g") if k in changes}
    base = params(GUTTERS, DOWNSPOUTS, dict(sub_fascia_option="YES", rake_board_option="YES", rake_board_width=1.5))
    with pytest.raises(Error) as info:
        plan(params(base, **changes), unit=special.get("unit", "IMPERIAL"), g=special.get("g"),
             env=special.get("env"), ret=special.get("ret", return_plan()))
    _, message, cause = FAULTS[index]
    assert str(info.value) == message
    assert (type(info.value.__cause__) if cause else info.value.__cause__) is cause


@pytest.mark.parametrize("ret", [None, return_plan(enabled=False), types.SimpleNamespace(enabled=0)])
def test_returns_need_an_enabled_plan_even_without_wrapping(ret):
    with pytest.raises(Error, match="^Roof-return gutter geometry requires the shared return plan$"):
        plan(params(GUTTERS, roof_return_option="YES", roof_return_extension=1.0), ret=ret)


def test_no_non_finite_value_leaves_with_downspouts_off():
    with pytest.raises(Error, match="^Gutter plan produced a non-finite value$"):
        plan(params(GUTTERS), g=geometry(ply=math.inf))
    with pytest.raises(Error, match="^Gutter plan produced a non-finite value$"):
        plan(params(GUTTERS), env=envelope(plane("LEFT", (-math.inf, 0.0)), plane("RIGHT", RIGHT_EAVE)))


@pytest.mark.parametrize(
    "changes, inputs",
    [(dict(gutter_extension=10**400), {}), (dict(gutter_k5_r=float("nan")), {}),
     (dict(roof_return_option="YES", roof_return_extension=1e308), {}),
     (dict(downspout_length=1e308, downspout_width=1e-300), {}),
     ({}, dict(a=array_plan(array_length=1e308))), ({}, dict(a=array_plan(array_length=-1e308))),
     ({}, dict(env=envelope(plane("LEFT", (1e308, 1e308)), plane("RIGHT", (-1e308, -1e308))))),
     ({}, dict(g=geometry(overhang_left=math.nan, span=-1e308))), (dict(gutter_type=None), {}),
     (dict(gutter_material=b"FFFFFF"), {}), (dict(gutter_k5_a=True), {})],
)
def test_bad_input_gets_the_modules_error_or_a_finite_plan(changes, inputs):
    try:
        result = plan(params(GUTTERS, DOWNSPOUTS, changes), ret=return_plan(), **inputs)
    except Error:
        return
    values = [result.gutter_extension, result.vertical_offset]
    for g in result.gutters:
        values += [g.y_min, g.y_max, g.anchor_x] + [c for p in g.profile + g.path_xy for c in p]
    for d in result.downspouts:
        values += [d.y_center] + [c for p in d.centerline for c in p]
    assert all(math.isfinite(v) for v in values)


@pytest.mark.parametrize(
    "parameters, inputs, error",
    [(None, {}, AttributeError), ([], {}, AttributeError), (params(GUTTERS), dict(env=types.SimpleNamespace()),
                                                             AttributeError),
     (params(GUTTERS), dict(env=envelope(plane("LEFT", (1.0,)), plane("RIGHT", RIGHT_EAVE))), ValueError),
     (params(GUTTERS), dict(g=types.SimpleNamespace(span=288.0)), AttributeError)],
)
def test_host_errors_pass(parameters, inputs, error):
    with pytest.raises(error):
        plan(parameters, **inputs)


def test_endless_roof_planes_are_refused():
    import itertools

    endless = types.SimpleNamespace(roof_planes=itertools.repeat(plane("RIGHT", RIGHT_EAVE)))
    with pytest.raises(Error, match="^Roof envelope has too many roof planes$"):
        plan(params(GUTTERS), env=endless)


def test_calculated_inputs_end_to_end():
    from tarvok_truss_core import fink_truss_solver as fts

    p = {"span": 288.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
         "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
         "building_length": 936.0, "truss_spacing": 24.0, "gable_end_trusses": "YES", "sub_fascia_width": 1.5,
         "sub_fascia_depth": 5.5, "roof_return_type": "HIP", "roof_return_pitch": 6.0, "roof_return_length": 40.0,
         **params(GUTTERS, DOWNSPOUTS, WRAPPED)}
    g = fts.calculate_fink(p, "IMPERIAL")
    a = fts.calculate_truss_array_plan(p)
    returns = roof_return_planner.calculate_fink_roof_return_plan(g, a, p, "IMPERIAL")
    env = roof_envelope_planner.calculate_fink_roof_envelope(g, p, returns)
    result = gp.calculate_fink_gutter_plan(g, a, env, p, "IMPERIAL", returns)
    left, right = result.gutters
    left_eave = next(pl.eave for pl in env.roof_planes if pl.side == "LEFT")
    assert left.anchor_x == left_eave[0] - 0.75 and len(left.path_xy) == len(right.path_xy) == 6
    assert left.path_xy[0] == (returns.length - g.overhang_left + 1.5 + 0.75, -g.ply)
    assert (left.y_min, left.y_max) == (-12.0 - 1.5 - 0.75 - g.ply, a.array_length + 12.0 + 1.5 + 0.75 - g.ply)
    assert [d.y_center for d in result.downspouts] == [0.0, a.array_length - 3.0] * 2
