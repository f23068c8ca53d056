"""Placement results: scales, the placement matrix, its rows and the
assembly matrix, with every refusal in its order."""

import math
from types import SimpleNamespace

import pytest

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core import fink_truss_solver

IDENTITY = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
TURN_Z = [[0, -1, 0, 0], [1, 0, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]


ABSENT = object()


def placement(**changes):
    """A valid placement result; a key set to ABSENT is left out."""
    result = {
        "family_id": "COMMON",
        "parameters": {"span": 100},
        "unit_system": "IMPERIAL",
        "dimensions": {"span_blender_units": 200.0, "span_meters": 2.54},
        "placement_matrix": IDENTITY,
    }
    result.update(changes)
    return {k: v for k, v in result.items() if v is not ABSENT}


@pytest.fixture
def truss(monkeypatch):
    """A stand-in truss calculation: records its calls, returns ply 1.5 and butt cut 0.25."""
    calls = []

    def calculate_common_truss(parameters, unit_system):
        calls.append((parameters, unit_system))
        return SimpleNamespace(ply=1.5, buttcut=0.25)

    monkeypatch.setattr(B, "calculate_common_truss", calculate_common_truss, raising=False)
    return calls


def test_scales():
    assert B._parameter_scale_to_blender_units(placement()) == 2.0
    assert B._parameter_scale_to_blender_units(placement(parameters={"span": "240"},
                                                         dimensions={"span_blender_units": 240})) == 1.0
    assert B._asset_scale_to_blender_units(placement(dimensions={"span_blender_units": 1.0, "span_meters": 1.0})) == 1.0
    assert B._asset_scale_to_blender_units(placement()) == 1.0 / (2.54 / 200.0)


INCOMPLETE = "The Common Truss placement result is incomplete"
SPAN = "The Common Truss placement span is invalid"
METER_INCOMPLETE = "The Common Truss placement meter scale is incomplete"
METER = "The Common Truss placement meter scale is invalid"


@pytest.mark.parametrize("result, message, cause", [
    (placement(parameters=ABSENT), INCOMPLETE, KeyError),
    (placement(dimensions=ABSENT), INCOMPLETE, KeyError),
    (placement(parameters=None), INCOMPLETE, TypeError),
    (placement(parameters={}), INCOMPLETE, KeyError),
    (placement(parameters=[1]), INCOMPLETE, TypeError),
    (placement(parameters={"span": None}), INCOMPLETE, TypeError),
    (placement(parameters={"span": "x"}), INCOMPLETE, ValueError),
    (placement(dimensions={"span_blender_units": "y"}), INCOMPLETE, ValueError),
    (placement(parameters={"span": 0}), SPAN, None),
    (placement(dimensions={"span_blender_units": -1}), SPAN, None),
    (placement(parameters={"span": 0}, dimensions={"span_blender_units": "y"}), INCOMPLETE, ValueError),
    (placement(parameters={"span": math.nan}), SPAN, None),
    (placement(parameters={"span": math.inf}), SPAN, None),
    (placement(dimensions={"span_blender_units": math.inf}), SPAN, None),
    (placement(parameters={"span": 1e-300}, dimensions={"span_blender_units": 1e300}), SPAN, None),
])
def test_parameter_scale_refusals(result, message, cause):
    with pytest.raises(B.FinkGeometryError) as error:
        B._parameter_scale_to_blender_units(result)
    assert str(error.value) == message
    assert type(error.value.__cause__) is cause if cause else error.value.__cause__ is None


@pytest.mark.parametrize("dimensions, message, cause", [
    ({"span_blender_units": 1.0}, METER_INCOMPLETE, KeyError),
    ({"span_meters": "m", "span_blender_units": 1.0}, METER_INCOMPLETE, ValueError),
    ({"span_meters": 1.0, "span_blender_units": 0.0}, METER, None),
    ({"span_meters": -1.0, "span_blender_units": 1.0}, METER, None),
    ({"span_meters": math.nan, "span_blender_units": 1.0}, METER, None),
    ({"span_meters": math.inf, "span_blender_units": 1.0}, METER, None),
    ({"span_meters": 1e-300, "span_blender_units": 1e300}, METER, None),
    ({"span_meters": 1e-310, "span_blender_units": 1.0}, METER, None),
])
def test_asset_scale_refusals(dimensions, message, cause):
    with pytest.raises(B.FinkGeometryError) as error:
        B._asset_scale_to_blender_units(placement(dimensions=dimensions))
    assert str(error.value) == message
    assert type(error.value.__cause__) is cause if cause else error.value.__cause__ is None


def test_a_value_that_float_cannot_hold_passes_unchanged():
    with pytest.raises(OverflowError):
        B._parameter_scale_to_blender_units(placement(parameters={"span": 10**400}))


MISSING = "The Common Truss placement matrix is missing"
INVALID = "The Common Truss placement matrix is invalid"
NOT_4X4 = "The Common Truss placement matrix must be 4x4"


@pytest.mark.parametrize("rows, message, cause", [
    (ABSENT, MISSING, None),
    (None, MISSING, None),
    (IDENTITY[:3], MISSING, None),
    ({0: 1, 1: 2, 2: 3, 3: 4}, MISSING, None),
    ([[1, 0, 0, 0], [0, 1, "x", 0], [0, 0, 1, 0], [0, 0, 0, 1]], INVALID, ValueError),
    ([[1, 0, 0, 0], None, [0, 0, 1, 0], [0, 0, 0, 1]], INVALID, TypeError),
    ([[1, 0, 0, 0], [0, 1], [0, 0, 1, 0], [0, 0, 0, 1]], INVALID, TypeError),
    ([[1, 0, 0]] * 4, NOT_4X4, None),
    ([[1, 0, 0, 0], [0, 1, math.nan, 0], [0, 0, 1, 0], [0, 0, 0, 1]], INVALID, None),
    ([[1, 0, 0, math.inf], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]], INVALID, None),
    ([[1, 0, 0, 1e300], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]], INVALID, None),
    ("abcd", INVALID, ValueError),
])
def test_placement_matrix_refusals(rows, message, cause):
    with pytest.raises(B.FinkGeometryError) as error:
        B._placement_matrix(placement(placement_matrix=rows))
    assert str(error.value) == message
    assert type(error.value.__cause__) is cause if cause else error.value.__cause__ is None


def test_placement_matrix_and_its_rows():
    matrix = B._placement_matrix(placement(placement_matrix=[[str(v) for v in row] for row in TURN_Z]))
    assert isinstance(matrix, B.Matrix)
    rows = B._matrix_rows(matrix)
    assert rows == [[float(v) for v in row] for row in TURN_Z]
    assert all(type(v) is float for row in rows for v in row)
    with pytest.raises(AttributeError):
        B._placement_matrix([1, 2])


@pytest.mark.parametrize("rows, translation", [
    (IDENTITY, (0.0, 3.0, 0.5)),
    (TURN_Z, (-3.0, 0.0, 0.5)),
])
def test_assembly_matrix(truss, rows, translation):
    matrix = B.canonical_common_fink_assembly_matrix(placement(placement_matrix=rows, unit_system="metric"))
    assert tuple(matrix.translation) == translation
    assert [list(r)[:3] for r in matrix][:3] == [[float(v) for v in r[:3]] for r in rows[:3]]
    assert truss == [({"span": 100}, "METRIC")]


@pytest.mark.parametrize("changes, message", [
    (dict(parameters=None), "The Common Truss placement parameters are missing"),
    (dict(parameters=[("span", 100)], unit_system="FEET"), "The Common Truss placement parameters are missing"),
    (dict(unit_system=" METRIC"), "The Common Truss unit system is invalid"),
    (dict(unit_system=None), "The Common Truss unit system is invalid"),
    (dict(placement_matrix=ABSENT), MISSING),
    (dict(dimensions={"span_blender_units": 0}, placement_matrix=ABSENT), SPAN),
])
def test_assembly_matrix_check_order(truss, changes, message):
    with pytest.raises(B.FinkGeometryError, match=f"^{message}$"):
        B.canonical_common_fink_assembly_matrix(placement(**changes))
    assert len(truss) == (1 if message in (MISSING, SPAN) else 0)


def test_absent_unit_system_is_imperial(truss):
    B.canonical_common_fink_assembly_matrix(placement(unit_system=ABSENT))
    assert truss[0][1] == "IMPERIAL"


def test_calculation_errors_become_geometry_errors(monkeypatch):
    def failing(parameters, unit_system):
        raise fink_truss_solver.FinkCalculationError("Span must be positive")

    monkeypatch.setattr(B, "calculate_common_truss", failing, raising=False)
    with pytest.raises(B.FinkGeometryError, match="^Span must be positive$") as error:
        B.canonical_common_fink_assembly_matrix(placement())
    assert isinstance(error.value.__cause__, fink_truss_solver.FinkCalculationError)

    def other(parameters, unit_system):
        raise KeyError("span")

    monkeypatch.setattr(B, "calculate_common_truss", other, raising=False)
    with pytest.raises(KeyError):
        B.canonical_common_fink_assembly_matrix(placement())


@pytest.mark.parametrize("truss_values", [dict(ply=1e300, buttcut=0.25), dict(ply=math.nan, buttcut=0.25)])
def test_assembly_matrix_never_holds_a_value_that_is_not_finite(monkeypatch, truss_values):
    monkeypatch.setattr(B, "calculate_common_truss", lambda p, u: SimpleNamespace(**truss_values), raising=False)
    with pytest.raises(B.FinkGeometryError, match=f"^{INVALID}$"):
        B.canonical_common_fink_assembly_matrix(placement())


def test_error_class():
    assert issubclass(B.FinkGeometryError, RuntimeError)
    assert B.FinkGeometryError.__doc__ == "Raised when a placement result cannot be converted into Blender geometry."
