"""The gutter planner's readers, the section it hangs from each eave, the run
limits along the building and the two anchors of each eave."""
import math

import pytest

from gutter_examples import K5_LETTERS, PHI, Reads, array_plan, geometry, params
from tarvok_truss_core import gutter_planner as gp
from tarvok_truss_core import gutter_section_solver as gs

Error = gp.FinkGutterError


def fails(call, message, cause=None):
    """call() raises the module's error with exactly `message`, chained to
    an error of type `cause` (None: no cause)."""
    with pytest.raises(Error) as info:
        call()
    assert str(info.value) == message
    assert (type(info.value.__cause__) if cause else info.value.__cause__) is cause


# ---- readers ----

@pytest.mark.parametrize(
    "parameters, message, cause",
    [({}, "Missing or invalid gutter parameter: k", KeyError),
     ({"k": None}, "Missing or invalid gutter parameter: k", TypeError),
     ({"k": "abc"}, "Missing or invalid gutter parameter: k", ValueError),
     ({"k": 10**400}, "Missing or invalid gutter parameter: k", OverflowError),
     ({"k": "inf"}, "Gutter parameter is not finite: k", None),
     ({"k": float("nan")}, "Gutter parameter is not finite: k", None)],
)
def test_float_reader_errors(parameters, message, cause):
    fails(lambda: gp._float(parameters, "k"), message, cause)


def test_float_reader_takes_no_default():
    assert gp._float({"k": "2.5"}, "k") == 2.5
    with pytest.raises(TypeError):
        gp._float({"k": 1}, "k", 2.0)


@pytest.mark.parametrize("value, imperial, metric", [(3.0, 3.0, 76.2), (1, 1.0, 25.4), (-0.5, -0.5, -12.7)])
def test_inch(value, imperial, metric):
    assert gp._inch(value, "IMPERIAL") == imperial and type(gp._inch(value, "IMPERIAL")) is float
    assert math.isclose(gp._inch(value, "METRIC"), metric)
    assert gp._inch(value, "imperial") == value * 25.4  # the comparison is exact


# ---- outlines ----

@pytest.mark.parametrize(
    "points, expected",
    [(((0, 0), (4, 0), (0, 3)), ((0.0, 0.0), (4.0, 0.0), (0.0, 3.0))),
     (((0, 0), (0, 3), (4, 0)), ((4.0, 0.0), (0.0, 3.0), (0.0, 0.0))),  # clockwise: reversed
     (((0, 0), (4, 0), (0, 3), (1e-09, 0)), ((0.0, 0.0), (4.0, 0.0), (0.0, 3.0))),  # closing point within 1e-09
     (((0, 0), (4, 0), (0, 3), (2e-09, 0)), ((0.0, 0.0), (4.0, 0.0), (0.0, 3.0), (2e-09, 0.0))),
     ([["1", 0], (4, 0), iter((0, 3)), (1, 0)], ((1.0, 0.0), (4.0, 0.0), (0.0, 3.0)))],
)
def test_ordered_profile(points, expected):
    result = gp._ordered_profile(points)
    assert result == expected and type(result) is tuple
    assert all(type(c) is float for p in result for c in p)


@pytest.mark.parametrize(
    "points", [((0, 0), (1, 1), (2, 2)), ((0, 0), (4, 0), (0, 0)), (), ((0, 0), (4, 0), (4, 5e-10))]
)
def test_ordered_profile_degenerate(points):
    fails(lambda: gp._ordered_profile(points), "Gutter profile is degenerate")


def test_ordered_profile_point_errors_pass():
    with pytest.raises(ValueError, match="too many values"):
        gp._ordered_profile(((0, 0, 0), (4, 0), (0, 3)))
    assert gp._profile_area(((0, 0), (4, 0), (0, 3))) == 6.0 and gp._profile_area(()) == 0.0


# ---- the section's letters and sizes ----

@pytest.mark.parametrize(
    "style, keys",
    [("K5", "abcder"), ("U6", "abr"), ("D5", "abcdr"), ("E7", "abcde"), ("x9", "abcde")],
)
def test_active_profile_values_reads_the_style_letters_in_order(style, keys):
    prefix = "gutter_" + style.lower() + "_"
    p = Reads({prefix + k: i + 1 for i, k in enumerate(keys)}, gutter_u6_c=0, gutter_k5_z=1)
    values = gp._active_profile_values(p, style)
    assert list(values.items()) == [(k, float(i + 1)) for i, k in enumerate(keys)]
    assert p.log == [prefix + k for k in keys]


@pytest.mark.parametrize(
    "changes, message, cause",
    [(dict(gutter_u6_r=0), "gutter_u6_r must be greater than zero", None),
     (dict(gutter_u6_a=None), "Missing or invalid gutter parameter: gutter_u6_a", KeyError),
     (dict(gutter_u6_b="-inf"), "Gutter parameter is not finite: gutter_u6_b", None)],
)
def test_active_profile_values_first_failing_letter(changes, message, cause):
    p = params(dict(gutter_u6_a=1, gutter_u6_b=2, gutter_u6_r=3), **changes)
    fails(lambda: gp._active_profile_values(p, "U6"), message, cause)


@pytest.mark.parametrize(
    "style, values, expected",
    [("K5", K5_LETTERS, (5.0, 5.0)), ("U6", dict(a=3.0, r=2.0), (5.0, 4.0)),
     ("D5", dict(a=1.0, b=4.0, c=5.0), (5.0, 6.0)), ("E7", dict(b=5.0, c=6.0, e=5.0), (6.0, 0.0)),
     ("Q1", dict(b=5.0, c=6.0, e=1.0), (6.0, 4.0))],
)
def test_profile_dimensions(style, values, expected):
    assert gp._profile_dimensions(style, values) == expected


# ---- the section hung from an anchor ----

LETTERS = {"K5": K5_LETTERS, "U6": dict(a=1.0, b=0.5, r=3.0), "D5": dict(a=1.0, b=4.0, c=5.0, d=1.0, r=1.0),
           "E7": dict(a=1.0, b=5.0, c=6.0, d=1.0, e=1.0)}


def area(points):
    return 0.5 * sum(x1 * z2 - x2 * z1 for (x1, z1), (x2, z2) in zip(points, points[1:] + points[:1]))


@pytest.mark.parametrize("style", LETTERS)
@pytest.mark.parametrize("side, anchor", [("RIGHT", (100.0, 10.0)), ("LEFT", (-100.0, 10.0))])
def test_gutter_profile_hangs_the_solver_outline(style, side, anchor):
    values = LETTERS[style]
    depth, width = gp._profile_dimensions(style, values)
    sign = -1.0 if side == "LEFT" else 1.0
    outline = gs.solve_gutter_profile(style, values)["outline"][:-1]
    placed = [(anchor[0] + sign * x, anchor[1] + y - depth) for x, y in outline]
    expected = tuple(placed if area(placed) > 0 else placed[::-1])
    profile = gp._gutter_profile(style, values, side, *anchor)
    assert profile == expected and area(profile) > 0
    assert anchor in profile  # the top of the back on the anchor
    assert min(z for _, z in profile) == anchor[1] - depth
    outward = [sign * (x - anchor[0]) for x, _ in profile]
    assert min(outward) == 0.0 and max(outward) >= width  # the back on the anchor, the lip away from the building


def test_gutter_profile_leaves_the_letters_alone():
    values = dict(K5_LETTERS, z="ignored")
    before = dict(values)
    gp._gutter_profile("K5", values, "RIGHT", 0.0, 0.0)
    assert values == before


@pytest.mark.parametrize(
    "values, cause",
    [(dict(K5_LETTERS, a=1.7e308, b=1.7e308), ValueError), (dict(K5_LETTERS, c=10**400), OverflowError)],
)
def test_gutter_profile_wraps_solver_failures(values, cause):
    fails(lambda: gp._gutter_profile("K5", values, "RIGHT", 0.0, 0.0), "Gutter plan produced a non-finite value",
          cause)


@pytest.mark.parametrize("values, error", [(dict(a=1.0), KeyError), (dict(K5_LETTERS, r="1"), TypeError)])
def test_gutter_profile_lets_lookup_and_type_errors_pass(values, error):
    with pytest.raises(error):
        gp._gutter_profile("K5", values, "RIGHT", 0.0, 0.0)


# ---- run limits ----

L, PLY, E, F, B, W, R = 100.0, 1.5, 2.0, 12.0, 10.0, 1.5, 24.0


def limits(rake, returns, gable_mode="ON", **changes):
    p = params(dict(rake_board_option=rake, roof_return_option=returns, gable_overhang_front=F,
                    gable_overhang_back=B, rake_board_width=W, roof_return_extension=R), **changes)
    return gp._longitudinal_limits(geometry(ply=PLY), array_plan(array_length=L, gable_mode=gable_mode), p, E)


@pytest.mark.parametrize(
    "rake, returns, gable_mode, start, length",
    [("YES", "YES", "FRONT", -R - W - E, L + R + W + E),
     ("YES", "YES", "OFF", -R - W - E, L + R * 2.0 + W * 2.0 + E * 2.0),
     ("NO", "YES", "ON", -R - E, L + R * 2.0 + E * 2.0),
     ("NO", "YES", "FRONT", -R - E, L + R + E * 2.0),  # no return at the back: only the extension
     ("YES", "NO", "FRONT", -F - W - E, L + F + W + E),
     ("YES", "NO", "ON", -F - W - E, L + F + B + W * 2.0 + E * 2.0),
     ("NO", "NO", "FRONT", -E, L + E * 2.0)],
)
def test_run_limit_rows(rake, returns, gable_mode, start, length):
    assert limits(rake, returns, gable_mode) == (start - PLY, start + length - PLY)


def test_run_limit_examples():
    assert limits("NO", "NO") == (-3.5, 100.5)
    assert limits("YES", "NO", "FRONT")[1] == L - PLY  # neither allowance nor extension at the back
    assert limits("NO", "YES", "FRONT") == (-R - E - PLY, L + E - PLY)


@pytest.mark.parametrize(
    "rake, returns, expected",
    [("NO", "NO", ["rake_board_option", "roof_return_option", "gable_overhang_front", "gable_overhang_back"]),
     ("YES", "YES", ["rake_board_option", "roof_return_option", "gable_overhang_front", "gable_overhang_back",
                     "rake_board_width", "roof_return_extension"])],
)
def test_run_limit_reads(rake, returns, expected):
    p = Reads(rake_board_option=rake, roof_return_option=returns, gable_overhang_front=1, gable_overhang_back=1,
              rake_board_width=1, roof_return_extension=1)
    gp._longitudinal_limits(geometry(), array_plan(), p, 0.0)
    assert p.log == expected


@pytest.mark.parametrize(
    "changes, message, cause",
    [(dict(rake_board_option="Y"), "rake_board_option must be YES or NO", None),
     (dict(gable_overhang_front=None), "Missing or invalid gutter parameter: gable_overhang_front", KeyError),
     (dict(gable_overhang_back=-1), "Back gable overhang cannot be negative", None),
     (dict(rake_board_width="x"), "Missing or invalid gutter parameter: rake_board_width", ValueError),
     (dict(roof_return_extension=-0.5), "Roof-return extension cannot be negative", None)],
)
def test_run_limit_errors(changes, message, cause):
    fails(lambda: limits("YES", "YES", **changes), message, cause)


def test_run_without_length():
    p = dict(gable_overhang_front=0, gable_overhang_back=0)
    fails(lambda: gp._longitudinal_limits(geometry(), array_plan(array_length=100.0), p, -50.0),
          "Gutter has no valid building-direction length")


# ---- anchors ----

ON = dict(finish_fascia_option="YES", sub_fascia_option="YES", rake_board_option="YES", finish_fascia_thickness=1.0)
EAVE = (-10.0, 4.0)


@pytest.mark.parametrize(
    "changes, gutter, reference",
    [(dict(finish_fascia_option="NO", sub_fascia_type="SQUARE"), (-10.0, 3.5), (-10.0, 3.5)),
     (dict(sub_fascia_type="DROP"), (-11.0, 3.5), (-11.0, 3.5)),
     (dict(sub_fascia_type="none"), (-11.0, 3.5), (-11.0, 3.5)),
     (dict(sub_fascia_type="square"),
      (-10.0 - math.cos(PHI), 4.0 - (0.5 + math.tan(PHI) * math.cos(PHI))), (-11.0, 3.5)),
     # the finish fascia stands on the sub-fascia and beside the rake board: without either, no board
     (dict(sub_fascia_option="NO", sub_fascia_type="SQUARE"), (-10.0, 3.5), (-10.0, 3.5)),
     (dict(rake_board_option="NO"), (-10.0, 3.5), (-10.0, 3.5))],
)
def test_anchors(changes, gutter, reference):
    p = params(ON, **changes)
    assert gp._finish_fascia_anchor("LEFT", EAVE, geometry(), p, 0.5) == gutter
    assert gp._downspout_reference_anchor("LEFT", EAVE, p, 0.5) == reference
    mirrored = (-EAVE[0], EAVE[1])
    assert gp._finish_fascia_anchor("RIGHT", mirrored, geometry(), p, 0.5) == (-gutter[0], gutter[1])
    assert gp._downspout_reference_anchor("other", mirrored, p, 0.5) == (-reference[0], reference[1])


def test_square_anchor_worked_example():
    right = gp._finish_fascia_anchor("RIGHT", (0.0, 0.0), geometry(), params(ON, sub_fascia_type="SQUARE"), 0.0)
    assert math.isclose(right[0], 0.894427, rel_tol=1e-6) and math.isclose(right[1], -0.447214, rel_tol=1e-6)


@pytest.mark.parametrize(
    "changes, expected",
    [(dict(finish_fascia_option="NO"), ["finish_fascia_option"]),
     (dict(sub_fascia_option="NO"), ["finish_fascia_option", "sub_fascia_option"]),
     (dict(rake_board_option="NO"), ["finish_fascia_option", "sub_fascia_option", "rake_board_option"]),
     ({}, ["finish_fascia_option", "sub_fascia_option", "rake_board_option", "finish_fascia_thickness",
           "sub_fascia_type"])],
)
def test_gutter_anchor_reads(changes, expected):
    p = Reads(params(ON, **changes))
    gp._finish_fascia_anchor("LEFT", EAVE, geometry(), p, 0.0)
    assert p.log == expected
    p.log.clear()
    gp._downspout_reference_anchor("LEFT", EAVE, p, 0.0)
    assert p.log == [k for k in expected if k != "sub_fascia_type"]


@pytest.mark.parametrize(
    "changes, message",
    [(dict(finish_fascia_option="maybe"), "finish_fascia_option must be YES or NO"),
     (dict(sub_fascia_option=1), "sub_fascia_option must be YES or NO"),
     (dict(finish_fascia_thickness=0), "Finish-fascia thickness must be greater than zero"),
     (dict(finish_fascia_thickness="nan"), "Gutter parameter is not finite: finish_fascia_thickness")],
)
def test_anchor_errors(changes, message):
    for anchor in (lambda p: gp._finish_fascia_anchor("LEFT", EAVE, geometry(), p, 0.0),
                   lambda p: gp._downspout_reference_anchor("LEFT", EAVE, p, 0.0)):
        fails(lambda: anchor(params(ON, **changes)), message)


def test_anchor_eave_must_be_a_pair():
    with pytest.raises(ValueError, match="too many values"):
        gp._downspout_reference_anchor("LEFT", (1.0, 2.0, 3.0), {}, 0.0)
