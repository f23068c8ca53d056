"""The value readers and outline helpers each roof planner carries under its
own names, error class and message texts."""

import collections
import types

import pytest

from tarvok_truss_core import eave_gable_framing_planner as egp
from tarvok_truss_core import roof_batten_planner as rbp
from tarvok_truss_core import roof_cladding_planner as rcp
from tarvok_truss_core import roof_envelope_planner as rep
from tarvok_truss_core import soffit_planner as sp

Family = collections.namedtuple("Family", "module error invalid not_finite degenerate number option area outline")

ENVELOPE = Family(rep, rep.FinkRoofEnvelopeError, "Missing or invalid Common Truss roof parameter: ",
                  "Common Truss roof parameter is not finite: ", "Roof sheathing produced a degenerate profile",
                  rep._required_float, rep._option, rep._profile_area, rep._ordered_profile)
CLADDING = Family(rcp, rcp.FinkRoofCladdingError, "Missing or invalid roof-cladding parameter: ",
                  "Roof-cladding parameter is not finite: ", "Roof cladding produced a degenerate profile",
                  rcp._float, rcp._yes, rcp._area, rcp._profile)
BATTEN = Family(rbp, rbp.FinkRoofBattenError, "Missing or invalid roof-batten parameter: ",
                "Roof-batten parameter is not finite: ", "Roof batten produced a degenerate profile",
                rbp._float, rbp._yes, rbp._area, rbp._profile)
FRAMING = Family(egp, egp.FinkEaveGableFramingError, "Missing or invalid Phase 3 parameter: ",
                 "Phase 3 parameter is not finite: ", "Phase 3 framing produced a degenerate profile",
                 egp._float, egp._yes, egp._profile_area, egp._profile)
SOFFIT = Family(sp, sp.FinkSoffitError, "Missing or invalid soffit parameter: ", "Soffit parameter is not finite: ",
                None, sp._float, sp._yes, sp._xz_area, None)
FAMILIES = [ENVELOPE, CLADDING, BATTEN, FRAMING, SOFFIT]
ids = ["envelope", "cladding", "batten", "framing", "soffit"]


def test_each_module_exposes_only_its_own_members():
    assert not hasattr(rep, "_float") and not hasattr(rep, "_yes") and not hasattr(rep, "_add")
    assert not hasattr(rcp, "_required_float") and not hasattr(rcp, "_option") and not hasattr(rcp, "_ordered_profile")
    assert not hasattr(sp, "_required_float") and not hasattr(sp, "_area") and not hasattr(sp, "_profile")
    with pytest.raises(TypeError):  # the soffit planner's number reader has no default
        sp._float({}, "k", 1.0)
    assert not any(hasattr(egp, name) for name in ("_required_float", "_option", "_area", "_ordered_profile", "_add"))
    for f in FAMILIES:
        assert issubclass(f.error, ValueError) and f.error.__bases__ == (ValueError,)
        assert f.module._EPSILON == 1e-09


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
@pytest.mark.parametrize("value, expected", [(" 2.5 ", 2.5), (3, 3.0), (True, 1.0), ("-1e2", -100.0)])
def test_number_reader_converts_like_float(f, value, expected):
    result = f.number({"k": value}, "k")
    assert result == expected and type(result) is float


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
@pytest.mark.parametrize(
    "parameters, cause",
    [({}, KeyError), ({"k": None}, TypeError), ({"k": "abc"}, ValueError), (None, TypeError), ([], TypeError)],
)
def test_number_reader_chains_key_type_and_value_errors(f, parameters, cause):
    with pytest.raises(f.error) as info:
        f.number(parameters, "k")
    assert str(info.value) == f.invalid + "k"
    assert type(info.value.__cause__) is cause


class IndexErrorMapping(dict):
    def __getitem__(self, key):
        raise IndexError("no such slot")


class BrokenMapping(dict):
    def __getitem__(self, key):
        raise RuntimeError("disk on fire")


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
@pytest.mark.parametrize(
    "parameters, passing",
    [({"k": 10**400}, OverflowError), (IndexErrorMapping(), IndexError), (BrokenMapping(), RuntimeError)],
)
def test_number_reader_lets_other_errors_pass(f, parameters, passing):
    with pytest.raises(passing):
        f.number(parameters, "k")


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
@pytest.mark.parametrize("value", ["inf", "nan", " -Infinity", float("nan")])
def test_number_reader_refuses_non_finite_without_cause(f, value):
    with pytest.raises(f.error) as info:
        f.number({"k": value}, "k")
    assert str(info.value) == f.not_finite + "k"
    assert info.value.__cause__ is None


@pytest.mark.parametrize("f", [CLADDING, BATTEN], ids=ids[1:3])
def test_float_default_goes_through_get(f):
    assert f.number({}, "k", 4) == 4.0
    assert f.number({"k": "7"}, "k", 4) == 7.0
    with pytest.raises(f.error, match="^" + f.invalid + "k$") as info:
        f.number({"k": None}, "k", 4.0)  # present but None: the default is not used
    assert type(info.value.__cause__) is TypeError
    with pytest.raises(AttributeError):  # a mapping without get
        f.number(types.SimpleNamespace(__getitem__=None), "k", 1.0)
    seen = []

    class Recording(dict):
        def get(self, key, default=None):
            seen.append((key, default))
            return default

    marker = object()
    with pytest.raises(f.error):
        f.number(Recording(), "k", marker)
    assert seen == [("k", marker)]


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
@pytest.mark.parametrize(
    "parameters, expected",
    [({}, "NO"), ({"k": "yes"}, "YES"), ({"k": "No"}, "NO")],
)
def test_option_readers(f, parameters, expected):
    result = f.option(parameters, "k")
    assert result == (expected if f is ENVELOPE else expected == "YES")
    assert f.option({}, "k", "yes") == (True if f is not ENVELOPE else "YES")


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
@pytest.mark.parametrize("value", ["Yes ", " NO", True, None, 1, ""])
def test_option_readers_refuse_anything_else_unstripped(f, value):
    with pytest.raises(f.error) as info:
        f.option({"k": value}, "k")
    assert str(info.value) == "k must be YES or NO"
    assert info.value.__cause__ is None


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
def test_option_reader_failures_pass(f):
    class NoStr:
        def __str__(self):
            raise LookupError("no text")

    with pytest.raises(LookupError):
        f.option({"k": NoStr()}, "k")
    with pytest.raises(AttributeError):
        f.option(object(), "k")


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
def test_range_tests_return_the_value_given(f):
    m = f.module
    value = 1e-12
    assert m._positive(value, "Width") is value
    for v in (0.0, -0.0, 3):
        assert m._nonnegative(v, "Width") is v
    nan = float("nan")
    assert m._positive(nan, "Width") is nan and m._nonnegative(nan, "Width") is nan
    for bad in (0.0, -1.0, -0.0):
        with pytest.raises(f.error, match="^Sheathing width must be greater than zero$"):
            m._positive(bad, "Sheathing width")
    with pytest.raises(f.error, match="^Front gable overhang cannot be negative$"):
        m._nonnegative(-1e-300, "Front gable overhang")
    with pytest.raises(TypeError):
        m._positive("3", "Width")


SQUARE = ((0, 0), (1, 0), (1, 1), (0, 1))


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
@pytest.mark.parametrize(
    "points, expected",
    [(SQUARE, 1.0), (SQUARE[::-1], -1.0), ((), 0.0), (((1, 2),), 0.0), (((0, 0), (3, 4)), 0.0),
     (((0, 0), (4, 0), (0, 3)), 6.0), ([[0.5, 0.5], [2.5, 0.5], [2.5, 1.5]], 1.0)],
)
def test_signed_area(f, points, expected):
    assert f.area(points) == expected
    if f is SOFFIT:
        assert sp._xy_area(points) == expected


@pytest.mark.parametrize("f", FAMILIES, ids=ids)
def test_signed_area_needs_a_sized_sequence(f):
    with pytest.raises(TypeError):
        f.area(p for p in SQUARE)
    with pytest.raises(TypeError):
        f.area(((0, 0), ("1", 0), (1, 1)))


@pytest.mark.parametrize("f", [CLADDING, BATTEN], ids=ids[1:3])
def test_profile_orientation_and_conversion(f):
    ccw = ((0, 0), (4, 0), (0, 3))
    assert f.outline(*ccw) == ((0.0, 0.0), (4.0, 0.0), (0.0, 3.0))
    assert f.outline(*ccw[::-1]) == ((0.0, 0.0), (4.0, 0.0), (0.0, 3.0))
    assert f.outline(("1", "2"), [5, 2], iter((5, 6))) == ((1.0, 2.0), (5.0, 2.0), (5.0, 6.0))
    assert all(type(c) is float for p in f.outline(*ccw) for c in p)
    kept = f.outline((0, 0), (4, 0), (4, 0), (0, 3), (0, 0))  # repeated and closing points stay
    assert kept == ((0.0, 0.0), (4.0, 0.0), (4.0, 0.0), (0.0, 3.0), (0.0, 0.0))
    with pytest.raises(TypeError):
        f.outline(points=ccw)


@pytest.mark.parametrize("f", [CLADDING, BATTEN], ids=ids[1:3])
@pytest.mark.parametrize(
    "points",
    [((0, 0), (1, 1), (2, 2)), ((0, 0), (1, 0)), (), ((0, 0), (2e-09, 0), (0, 1)), ((0, 0), (0, 1), (2e-09, 0))],
)
def test_profile_degenerate(f, points):
    with pytest.raises(f.error, match="^" + f.degenerate + "$"):
        f.outline(*points)


@pytest.mark.parametrize("f", [CLADDING, BATTEN], ids=ids[1:3])
@pytest.mark.parametrize("bad, error", [((1, 2, 3), ValueError), ((1,), ValueError), (5, TypeError), (("a", 1), ValueError), ((None, 1), TypeError)])
def test_profile_point_errors_pass(f, bad, error):
    with pytest.raises(error):
        f.outline((0, 0), bad, (0, 1))


def test_ordered_profile_returns_the_point_objects():
    a, b, c, d = [0, 0], [4, 0], [4, 1], [0, 1]
    kept = rep._ordered_profile(a, b, c, d)
    assert kept == (a, b, c, d) and all(x is y for x, y in zip(kept, (a, b, c, d)))
    flipped = rep._ordered_profile(d, c, b, a)
    assert all(x is y for x, y in zip(flipped, (a, b, c, d)))
    tiny = 1e-09  # area exactly 1e-09: within the tolerance
    for points in (((0, 0), (tiny, 0), (tiny, 1), (0, 1)), ((0, 1), (tiny, 1), (tiny, 0), (0, 0))):
        with pytest.raises(rep.FinkRoofEnvelopeError, match="^Roof sheathing produced a degenerate profile$"):
            rep._ordered_profile(*points)


def test_add_uses_host_arithmetic_and_defaults():
    assert rbp._add((1, 2), (3, 4)) == (4, 6)
    assert rbp._add((1.0, 2.0), (3.0, 4.0), 0.5) == (2.5, 4.0)
    assert rcp._add((1, 2), (3, 4), -2) == (-5, -6)
    with pytest.raises(TypeError):
        rcp._add((1, 2), (3, 4))
    with pytest.raises(TypeError):
        rbp._add((1, 2), (None, 4))
