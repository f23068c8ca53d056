"""The truss type routers: the normaliser of the captured truss type, and the
truss, heel and plate-plan dispatchers over the real solver and plate modules
and over recording stand-ins put in the routers' own namespaces."""

import importlib
import subprocess
import sys
import typing

import pytest

from fink_examples import worked

from tarvok_truss_core import connector_type_router as C
from tarvok_truss_core import fink_connector_layout
from tarvok_truss_core import fink_truss_solver
from tarvok_truss_core import truss_type_router as T

# token, name stem of its modules and functions, error class, a spelling its
# own solver accepts, its run-together alias
TYPES = [
    ("FINK", "fink", "FinkCalculationError", "fink", None),
    ("KING_POST", "king", "KingCalculationError", "King Post", "KINGPOST"),
    ("QUEEN_POST", "queen", "QueenCalculationError", "queen post", "QueenPost"),
    ("HOWE", "howe", "HoweCalculationError", " Howe ", None),
    ("FAN", "fan", "FanCalculationError", "fan", None),
    ("MOD_QUEEN", "modqueen", "ModQueenCalculationError", "Mod Queen", "modqueen"),
    ("DOUBLE_FINK", "double_fink", "DoubleFinkCalculationError", "Double Fink", "DOUBLEFINK"),
    ("DOUBLE_HOWE", "double_howe", "DoubleHoweCalculationError", "double howe", "doublehowe"),
    ("MOD_FAN", "modfan", "ModFanCalculationError", "Mod Fan", "MODFAN"),
    ("TRIPLE_FINK", "triple_fink", "TripleFinkCalculationError", "Triple Fink", "TripleFink"),
    ("TRIPLE_HOWE", "triple_howe", "TripleHoweCalculationError", "triple howe", "TRIPLEHOWE"),
    ("QUAD_FINK", "quad_fink", "QuadFinkCalculationError", "Quad Fink", "quadfink"),
    ("QUAD_HOWE", "quad_howe", "QuadHoweCalculationError", "quad howe", "quadhowe"),
    ("PENTA_HOWE", "penta_howe", "PentaHoweCalculationError", "Penta Howe", "PentaHowe"),
]
TOKENS = [row[0] for row in TYPES]
by_type = pytest.mark.parametrize("token, stem, error, spelling, alias", TYPES, ids=TOKENS)


def solver(stem):
    return importlib.import_module(f"tarvok_truss_core.{stem}_truss_solver")


def plates(stem):
    return importlib.import_module(f"tarvok_truss_core.{stem}_connector_layout")


# entry, its router, the name of its target for a stem, the caller's leading arguments
ENTRIES = [
    ("calculate_common_truss", T, "calculate_{}", ()),
    ("resolve_common_heel", T, "resolve_{}_heel", ()),
    ("calculate_common_plate_plan", C, "calculate_{}_plate_plan", (object(),)),
]
by_entry = pytest.mark.parametrize("entry, router, target, lead", ENTRIES, ids=[e[0] for e in ENTRIES])


def route(entry, router, lead, parameters, unit_system="IMPERIAL"):
    return getattr(router, entry)(*lead, parameters, unit_system)


class Boom(Exception):
    pass


class Raising:
    """A value whose truth test or text conversion fails with `error`."""

    def __init__(self, error, where):
        self.error, self.where = error, where

    def __bool__(self):
        if self.where == "bool":
            raise self.error
        return True

    def __str__(self):
        raise self.error


class Text(str):
    pass


@pytest.mark.parametrize("value, expected", [
    (" Fink ", "FINK"), ("fink", "FINK"), ("king post", "KING_POST"), ("Double Fink", "DOUBLE_FINK"),
    ("quadhowe", "QUAD_HOWE"), ("QueenPost", "QUEEN_POST"), ("KINGPOST", "KING_POST"), ("PentaHowe", "PENTA_HOWE"),
    (None, "FINK"), ("", "FINK"), (0, "FINK"), (False, "FINK"), ((), "FINK"), (5, "5"), (2.5, "2.5"),
    ("Mod-Fan", "MOD-FAN"), ("mod_fan", "MOD_FAN"), ("gambrel", "GAMBREL"), ("   ", ""), ("\u3000howe\u2003", "HOWE"),
    ("king\tpost", "KING\tPOST"), ("king  post", "KING__POST"), ("stra\u00dfe", "STRASSE"),
    (Text(" double howe "), "DOUBLE_HOWE"), (Text("x y"), "X_Y"), (["a b"], "['A_B']"),
])
def test_normalisation(value, expected):
    result = T.normalize_common_truss_type(value)
    assert result == expected
    assert type(result) is str


@pytest.mark.parametrize("where", ["bool", "str"])
def test_a_failing_truth_test_or_text_conversion_comes_out_unchanged(where):
    error = Boom("no text")
    with pytest.raises(Boom) as caught:
        T.normalize_common_truss_type(Raising(error, where))
    assert caught.value is error
    for entry, router, _, lead in ENTRIES:
        with pytest.raises(Boom) as caught:
            route(entry, router, lead, {"truss_type": Raising(error, where)})
        assert caught.value is error and caught.value.__cause__ is None


def test_supported_types_are_a_plain_set_the_dispatchers_do_not_consult(monkeypatch):
    assert type(T.SUPPORTED_COMMON_TRUSS_TYPES) is set
    assert T.SUPPORTED_COMMON_TRUSS_TYPES == set(TOKENS)
    monkeypatch.setattr(T, "SUPPORTED_COMMON_TRUSS_TYPES", set())
    assert T.resolve_common_heel(worked(truss_type="HOWE"), "IMPERIAL") == solver("howe").resolve_howe_heel(
        worked(), "IMPERIAL")


@by_type
def test_every_rebound_name_is_its_owners_object(token, stem, error, spelling, alias):
    module = solver(stem)
    for name in (error, f"calculate_{stem}", f"resolve_{stem}_heel"):
        assert getattr(T, name) is getattr(module, name)
    plan = f"calculate_{stem}_plate_plan"
    assert getattr(C, plan) is getattr(plates(stem), plan)


def test_rebound_names_of_the_routers_themselves():
    assert T.Mapping is typing.Mapping and C.Mapping is typing.Mapping
    assert C.FinkPlateCalculationError is fink_connector_layout.FinkPlateCalculationError
    assert C.normalize_common_truss_type is T.normalize_common_truss_type


@by_type
def test_real_dispatch_matches_the_direct_calls(token, stem, error, spelling, alias):
    module = solver(stem)
    calculate = getattr(module, f"calculate_{stem}")
    heel = getattr(module, f"resolve_{stem}_heel")
    plan = getattr(plates(stem), f"calculate_{stem}_plate_plan")
    for value in filter(None, (spelling, alias)):
        parameters = worked(truss_type=value, plates_option="ON")
        before = dict(parameters)
        geometry = T.calculate_common_truss(parameters, "IMPERIAL")
        assert geometry == calculate(parameters, "IMPERIAL")
        assert T.resolve_common_heel(parameters, "IMPERIAL") == heel(parameters, "IMPERIAL")
        plate_plan = C.calculate_common_plate_plan(geometry, parameters, "IMPERIAL")
        assert plate_plan == plan(geometry, parameters, "IMPERIAL")
        assert plate_plan.normal_plates
        assert parameters == before


@by_entry
@by_type
def test_the_target_is_the_router_modules_attribute_at_call_time(monkeypatch, entry, router, target, lead, token,
                                                                  stem, error, spelling, alias):
    calls, result = [], object()

    def stand_in(*args, **kwargs):
        calls.append((args, kwargs))
        return result

    monkeypatch.setattr(router, target.format(stem), stand_in)
    parameters = {"truss_type": alias or spelling}
    assert route(entry, router, lead, parameters, "METRIC") is result
    assert len(calls) == 1
    args, kwargs = calls[0]
    assert kwargs == {} and len(args) == len(lead) + 2
    assert all(a is b for a, b in zip(args, (*lead, parameters)))
    assert args[-1] == "METRIC"


@by_entry
def test_a_targets_error_comes_back_as_the_same_object(monkeypatch, entry, router, target, lead):
    error = Boom("target failed")

    def stand_in(*args):
        raise error

    monkeypatch.setattr(router, target.format("penta_howe"), stand_in)
    with pytest.raises(Boom) as caught:
        route(entry, router, lead, {"truss_type": "penta howe"})
    assert caught.value is error and caught.value.__cause__ is None


@by_entry
def test_a_removed_target_is_a_name_error(monkeypatch, entry, router, target, lead):
    monkeypatch.delattr(router, target.format("fan"))
    with pytest.raises(NameError, match=f"name '{target.format('fan')}' is not defined"):
        route(entry, router, lead, {"truss_type": "FAN"})


class LoggingMapping:
    def __init__(self, value):
        self.value, self.calls = value, []

    def get(self, *args, **kwargs):
        self.calls.append((args, kwargs))
        return self.value


@by_entry
def test_the_type_is_read_once_with_its_key_and_default(monkeypatch, entry, router, target, lead):
    seen = []
    monkeypatch.setattr(router, target.format("howe"), lambda *args: seen.append(args))
    parameters = LoggingMapping(" howe ")
    route(entry, router, lead, parameters)
    assert parameters.calls == [(("truss_type", "FINK"), {})]
    assert seen[0][-2] is parameters


@by_entry
def test_without_a_truss_type_the_fink_target_runs(monkeypatch, entry, router, target, lead):
    seen = []
    monkeypatch.setattr(router, target.format("fink"), lambda *args: seen.append(args) or "fink")
    assert route(entry, router, lead, {}) == "fink" and len(seen) == 1


@by_entry
def test_parameters_without_get_fail_with_the_hosts_attribute_error(entry, router, target, lead):
    with pytest.raises(AttributeError, match="'list' object has no attribute 'get'"):
        route(entry, router, lead, [("truss_type", "FINK")])


@by_entry
def test_arguments_by_keyword(monkeypatch, entry, router, target, lead):
    monkeypatch.setattr(router, target.format("fan"), lambda *args: args)
    names = ("geometry", "parameters", "unit_system")[-(len(lead) + 2):]
    parameters = {"truss_type": "fan"}
    assert getattr(router, entry)(**dict(zip(names, (*lead, parameters, "METRIC")))) == (*lead, parameters, "METRIC")
    assert T.normalize_common_truss_type(value="fan") == "FAN"


UNSUPPORTED = [("Mod-Fan", "MOD-FAN"), ("gambrel", "GAMBREL"), ("   ", ""), ("king\tpost", "KING\tPOST"),
               (5, "5"), ("king-post", "KING-POST"), ("\ud800", "\ud800")]


@pytest.mark.parametrize("value, normalised", UNSUPPORTED)
def test_unsupported_types_raise_the_routers_own_errors(value, normalised):
    for entry, router, _, lead in ENTRIES:
        with pytest.raises(Exception) as caught:
            route(entry, router, lead, {"truss_type": value})
        if router is T:
            assert type(caught.value) is fink_truss_solver.FinkCalculationError
            assert str(caught.value) == "Unsupported Common truss type: " + normalised
        else:
            assert type(caught.value) is fink_connector_layout.FinkPlateCalculationError
            assert str(caught.value) == "Unsupported Common truss type for plates: " + normalised
        assert caught.value.__cause__ is None and caught.value.__context__ is None


@pytest.mark.parametrize("value", ["KINGPOST", "king post", " king_post "])
def test_king_post_spellings_reach_the_king_truss_and_plates(value):
    king = solver("king")
    parameters = worked(truss_type=value)
    expected = king.calculate_king(worked(truss_type="KING_POST"), "IMPERIAL")
    geometry = T.calculate_common_truss(parameters, "IMPERIAL")
    assert geometry == expected
    assert T.resolve_common_heel(parameters, "IMPERIAL") == king.resolve_king_heel(parameters, "IMPERIAL")
    assert C.calculate_common_plate_plan(geometry, parameters, "IMPERIAL") == plates("king").calculate_king_plate_plan(
        geometry, parameters, "IMPERIAL")


@pytest.mark.parametrize("value", [None, "", 0, " fink "])
def test_false_or_blank_padded_fink_types_fail_in_the_fink_core_but_plan_fink_plates(value):
    parameters = worked(truss_type="FINK")
    parameters["truss_type"] = value
    for entry in (T.calculate_common_truss, T.resolve_common_heel):
        with pytest.raises(fink_truss_solver.FinkCalculationError,
                           match="^Draft 21 supports the Common/Fink truss type only$") as caught:
            entry(parameters, "IMPERIAL")
        assert type(caught.value) is fink_truss_solver.FinkCalculationError
    geometry = fink_truss_solver.calculate_fink(worked(), "IMPERIAL")
    assert C.calculate_common_plate_plan(geometry, parameters, "IMPERIAL") == \
        fink_connector_layout.calculate_fink_plate_plan(geometry, parameters, "IMPERIAL")


def test_the_plate_planner_follows_the_parameters_not_the_geometry():
    howe_truss = solver("howe").calculate_howe(worked(), "IMPERIAL")
    parameters = {"truss_type": "Queen Post"}
    assert C.calculate_common_plate_plan(howe_truss, parameters, "IMPERIAL") == \
        plates("queen").calculate_queen_plate_plan(howe_truss, parameters, "IMPERIAL")


IMPORT_WITH_STAND_INS = r"""
import sys, types
for name, names in {stand_ins!r}.items():
    if names is None:
        sys.modules["tarvok_truss_core." + name] = None
        continue
    module = types.ModuleType("tarvok_truss_core." + name)
    for attr in names:
        setattr(module, attr, object())
    sys.modules["tarvok_truss_core." + name] = module
try:
    from tarvok_truss_core import {router}
except BaseException as e:
    print(type(e).__name__, "|", e, "|", e.__cause__, "|", "tarvok_truss_core.{router}" in sys.modules)
"""


@pytest.mark.parametrize("router, stand_ins, expected", [
    ("truss_type_router", {"queen_truss_solver": [], "howe_truss_solver": None},
     "ImportError | cannot import name 'QueenCalculationError' from 'tarvok_truss_core.queen_truss_solver' "
     "(unknown location)"),
    ("truss_type_router", {"fan_truss_solver": ["FanCalculationError", "calculate_fan"]},
     "ImportError | cannot import name 'resolve_fan_heel' from 'tarvok_truss_core.fan_truss_solver' "
     "(unknown location)"),
    ("truss_type_router", {"penta_howe_truss_solver": None},
     "ModuleNotFoundError | import of tarvok_truss_core.penta_howe_truss_solver halted; None in sys.modules"),
    ("connector_type_router", {"fink_connector_layout": ["calculate_fink_plate_plan"]},
     "ImportError | cannot import name 'FinkPlateCalculationError' from 'tarvok_truss_core.fink_connector_layout' "
     "(unknown location)"),
    ("connector_type_router", {"king_connector_layout": [], "penta_howe_connector_layout": None},
     "ImportError | cannot import name 'calculate_king_plate_plan' from 'tarvok_truss_core.king_connector_layout' "
     "(unknown location)"),
    ("connector_type_router", {"truss_type_router": None},
     "ModuleNotFoundError | import of tarvok_truss_core.truss_type_router halted; None in sys.modules"),
])
def test_a_missing_module_or_name_fails_the_import(router, stand_ins, expected):
    code = IMPORT_WITH_STAND_INS.format(stand_ins=stand_ins, router=router)
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == expected + " | None | False"
