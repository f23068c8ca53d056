"""Truss array along the building: counts, stations, gable modes, removals."""

import math
from collections.abc import Mapping

import pytest

from tarvok_truss_core import fink_truss_solver as fts

Error = fts.FinkCalculationError


def params(length, spacing, ply, **extra):
    p = {"building_length": length, "truss_spacing": spacing, "ply_thickness": ply}
    p.update(extra)
    return p


def rows(plan):
    return [(s.name, s.station, s.geometry_kind, s.truss_number) for s in plan.stations]


NUMBERED_240 = [(f"TRUSS_{n}", n * 24.0 - 0.75, "NORMAL", n) for n in range(1, 10)]


@pytest.mark.parametrize(
    "mode, gable_mode, count, expected",
    [
        ("YES", "ON", 9,
         [("TRUSS_GABLE_END_1", 0.0, "GABLE", None)] + NUMBERED_240
         + [("TRUSS_GABLE_END_2", 238.5, "GABLE", None)]),
        ("FRONT", "FRONT", 9,
         [("TRUSS_GABLE_END_1", 0.0, "GABLE", None)] + NUMBERED_240
         + [("TRUSS_TERMINAL", 238.5, "NORMAL", None)]),
        ("OFF", "OFF", 11,
         [("TRUSS_1", 0.0, "NORMAL", 1)]
         + [(f"TRUSS_{n}", (n - 1) * 24.0 - 0.75, "NORMAL", n) for n in range(2, 11)]
         + [("TRUSS_11", 238.5, "NORMAL", 11)]),
    ],
)
def test_plan_of_240_by_24(mode, gable_mode, count, expected):
    plan = fts.calculate_truss_array_plan(params(240, 24, 1.5, gable_end_trusses=mode))
    assert isinstance(plan, fts.TrussArrayPlan)
    assert (plan.array_length, plan.spacing, plan.ply) == (240.0, 24.0, 1.5)
    assert plan.gable_mode == gable_mode
    assert plan.truss_count == count
    assert plan.uses_removal_array is False
    assert tuple(plan.removed_truss_numbers) == ()
    assert rows(plan) == expected
    assert all(isinstance(s, fts.TrussStation) for s in plan.stations)


@pytest.mark.parametrize(
    "mode, count, expected",
    [
        ("ON", 1, [("TRUSS_GABLE_END_1", 0.0, "GABLE", None), ("TRUSS_1", 23.25, "NORMAL", 1),
                   ("TRUSS_GABLE_END_2", 28.5, "GABLE", None)]),
        # A single numbered truss still gets the back end truss.
        ("FRONT", 1, [("TRUSS_GABLE_END_1", 0.0, "GABLE", None), ("TRUSS_1", 23.25, "NORMAL", 1),
                      ("TRUSS_TERMINAL", 28.5, "NORMAL", None)]),
        ("OFF", 3, [("TRUSS_1", 0.0, "NORMAL", 1), ("TRUSS_2", 23.25, "NORMAL", 2),
                    ("TRUSS_3", 28.5, "NORMAL", 3)]),
    ],
)
def test_plan_with_one_numbered_truss(mode, count, expected):
    plan = fts.calculate_truss_array_plan(params(30, 24, 1.5, gable_end_trusses=mode))
    assert plan.truss_count == count
    assert rows(plan) == expected


def test_remainder_equal_to_one_and_a_half_ply_keeps_the_truss():
    plan = fts.calculate_truss_array_plan(params(26.25, 24, 1.5))
    assert plan.truss_count == 3
    assert [s.station for s in plan.stations] == [0.0, 23.25, 24.75]


def test_stations_follow_the_formulas_bit_for_bit():
    length, spacing, ply = 1000.3, 23.7, 1.75
    on = fts.calculate_truss_array_plan(params(length, spacing, ply, gable_end_trusses="ON"))
    quotient = length / spacing
    base = math.floor(quotient)
    if (quotient - base) * spacing < ply * 1.5:
        base -= 1
    first = spacing - ply / 2.0
    assert on.truss_count == base
    assert [s.station for s in on.stations] == (
        [0.0] + [first + (n - 1) * spacing for n in range(1, base + 1)] + [length - ply])

    off = fts.calculate_truss_array_plan(params(length, spacing, ply))
    assert off.truss_count == base + 2
    assert [s.station for s in off.stations] == (
        [0.0] + [(n - 1) * spacing - ply / 2.0 for n in range(2, base + 2)] + [length - ply])


@pytest.mark.parametrize(
    "p, message",
    [
        # The floating-point remainder falls just below 1.5 ply.
        (params(89.26, 84.76, 3.0), "The selected building length does not allow a valid truss array"),
        (params(25, 24, 1.5), "Building length is too short for the selected truss spacing"),
        (params(240, 0, 1.5), "Building length, truss spacing and ply must be positive"),
        (params(-240, 24, 1.5), "Building length, truss spacing and ply must be positive"),
        (params(240, 24, 0.0), "Building length, truss spacing and ply must be positive"),
        ({"building_length": 240, "ply_thickness": 1.5}, "Missing or invalid Common Truss parameter: truss_spacing"),
        (params(240, 24, "thick"), "Missing or invalid Common Truss parameter: ply_thickness"),
        (params("inf", 24, 1.5), "Common Truss parameter is not finite: building_length"),
    ],
)
def test_plan_failures(p, message):
    with pytest.raises(Error) as exc:
        fts.calculate_truss_array_plan(p)
    assert str(exc.value) == message


@pytest.mark.parametrize(
    "length, spacing",
    [
        (1_000_000, 10),  # 99999 numbered trusses plus both ends
        (240, 1e-6),
        (1e308, 1e-300),  # the quotient itself is infinite
    ],
)
def test_too_many_trusses_fail_cleanly(length, spacing):
    with pytest.raises(Error, match=r"^truss_spacing is too small: more than 100000 trusses along the building$"):
        fts.calculate_truss_array_plan(params(length, spacing, 1.5))


def test_largest_array_is_built():
    plan = fts.calculate_truss_array_plan(params(999_990, 10, 1.5))
    assert plan.truss_count == 100_000
    assert len(plan.stations) == 100_000
    assert plan.stations[-1] == fts.TrussStation("TRUSS_100000", 999_988.5, "NORMAL", 100_000)


@pytest.mark.parametrize(
    "extra, gable_mode",
    [
        ({"gable_end_trusses": "yes"}, "ON"),
        ({"gable_end_trusses": "on"}, "ON"),
        ({"gable_end_trusses": "front"}, "FRONT"),
        ({}, "OFF"),
        ({"gable_end_trusses": "NO"}, "OFF"),
        ({"gable_end_trusses": "maybe"}, "OFF"),
        ({"gable_end_trusses": ""}, "OFF"),
        ({"gable_end_trusses": " YES"}, "OFF"),
        ({"gable_end_trusses": "FRONT "}, "OFF"),
    ],
)
def test_gable_mode(extra, gable_mode):
    assert fts.calculate_truss_array_plan(params(240, 24, 1.5, **extra)).gable_mode == gable_mode


def names(plan):
    return [s.name for s in plan.stations]


def test_removed_trusses_leave_gaps_but_keep_the_count():
    plan = fts.calculate_truss_array_plan(
        params(240, 24, 1.5, gable_end_trusses="ON", removed_truss_numbers="3, 5"))
    assert plan.truss_count == 9
    assert plan.uses_removal_array is True
    assert tuple(plan.removed_truss_numbers) == (3, 5)
    assert "TRUSS_3" not in names(plan) and "TRUSS_5" not in names(plan)
    assert len(plan.stations) == 9
    assert names(plan)[0] == "TRUSS_GABLE_END_1" and names(plan)[-1] == "TRUSS_GABLE_END_2"


def test_removal_beyond_the_count_is_kept_but_removes_nothing():
    plain = fts.calculate_truss_array_plan(params(240, 24, 1.5, gable_end_trusses="FRONT"))
    plan = fts.calculate_truss_array_plan(
        params(240, 24, 1.5, gable_end_trusses="FRONT", removed_truss_numbers=[99]))
    assert plan.uses_removal_array is True
    assert tuple(plan.removed_truss_numbers) == (99,)
    assert plan.stations == plain.stations


def test_end_trusses_are_removable_by_number_without_gable_ends():
    plan = fts.calculate_truss_array_plan(params(240, 24, 1.5, removed_truss_numbers="1,11"))
    assert plan.truss_count == 11
    assert names(plan) == [f"TRUSS_{n}" for n in range(2, 11)]


@pytest.mark.parametrize("value", [None, "", "empty"])
def test_no_removal(value):
    plan = fts.calculate_truss_array_plan(params(240, 24, 1.5, removed_truss_numbers=value))
    assert plan.uses_removal_array is False
    assert tuple(plan.removed_truss_numbers) == ()
    assert len(plan.stations) == 11


@pytest.mark.parametrize(
    "value, expected",
    [
        (None, ()),
        ("", ()),
        ("empty", ()),
        ("3, 5,,7", (3, 5, 7)),
        ("4,4,2", (2, 4)),
        ("0,-2,4", (4,)),
        (" +6 ,\t1\n", (1, 6)),
        ("1_000", (1000,)),
        ("\u0663", (3,)),  # a decimal digit of another script
        ("-99999999999999999999,2", (2,)),  # negative numbers are dropped, however large
        ([2.9, 3], (2, 3)),
        ((" 8", None, "", 1, 8), (1, 8)),
        ([-(10**20), 2], (2,)),
    ],
)
def test_parse_removed_truss_numbers(value, expected):
    assert tuple(fts.parse_removed_truss_numbers(value)) == expected


@pytest.mark.parametrize(
    "value, item, cause",
    [
        ("EMPTY", "EMPTY", ValueError),
        ("1,x", "x", ValueError),
        ("1.5", "1.5", ValueError),
        ("- 5", "- 5", ValueError),
        ("5_", "5_", ValueError),
        (["seven"], "seven", ValueError),
        ([float("nan")], "nan", ValueError),
        ([1j], "1j", TypeError),
    ],
)
def test_invalid_removed_truss_number(value, item, cause):
    with pytest.raises(Error) as exc:
        fts.parse_removed_truss_numbers(value)
    assert str(exc.value) == "Invalid removed truss number: " + item
    assert exc.value.__cause__ is not None
    if cause is not None:
        assert type(exc.value.__cause__) is cause


@pytest.mark.parametrize(
    "value, expected",
    [
        ("2,99999999999999999999", (2, 99999999999999999999)),
        ([10**30, 1e20, -0.5], (10**20, 10**30)),
        ([-(10**40), 10**40, 3, "3", 10**40, 2**64, 2**63 - 1], (3, 2**63 - 1, 2**64, 10**40)),
        ([10**5000, 1], (1, 10**5000)),
    ],
)
def test_removed_numbers_of_any_size_are_kept(value, expected):
    got = fts.parse_removed_truss_numbers(value)
    assert got == expected
    assert all(type(n) is int for n in got)


def test_huge_removed_numbers_remove_no_station():
    plain = fts.calculate_truss_array_plan(params(240, 24, 1.5, gable_end_trusses="ON"))
    plan = fts.calculate_truss_array_plan(
        params(240, 24, 1.5, gable_end_trusses="ON", removed_truss_numbers=[10**30, "99999999999999999999", 3]))
    assert plan.uses_removal_array is True
    assert plan.removed_truss_numbers == (3, 99999999999999999999, 10**30)
    assert [s for s in plain.stations if s.truss_number != 3] == list(plan.stations)


def test_infinite_removed_number_is_not_reworded():
    with pytest.raises(OverflowError) as exc:
        fts.parse_removed_truss_numbers([float("inf")])
    assert not isinstance(exc.value, Error)


@pytest.mark.parametrize("value", [7, 2.5, {1, 2}])
def test_removed_numbers_must_be_a_list_or_text(value):
    with pytest.raises(Error, match=r"^Removed truss numbers must be a list or comma-separated string$"):
        fts.parse_removed_truss_numbers(value)


def test_invalid_removal_fails_the_plan():
    with pytest.raises(Error, match=r"^Invalid removed truss number: EMPTY$"):
        fts.calculate_truss_array_plan(params(240, 24, 1.5, removed_truss_numbers="EMPTY"))


class Recording(Mapping):
    def __init__(self, data):
        self.data = data
        self.read = []

    def __getitem__(self, key):
        self.read.append(key)
        return self.data[key]

    def __iter__(self):
        return iter(self.data)

    def __len__(self):
        return len(self.data)


def test_keys_are_read_in_order_and_only_when_needed():
    good = Recording(params(240, 24, 1.5, gable_end_trusses="ON", removed_truss_numbers="2"))
    fts.calculate_truss_array_plan(good)
    assert good.read == ["building_length", "truss_spacing", "ply_thickness",
                         "gable_end_trusses", "removed_truss_numbers"]

    bad = Recording(params(25, 24, 1.5, gable_end_trusses="ON", removed_truss_numbers="x"))
    with pytest.raises(Error, match="too short"):
        fts.calculate_truss_array_plan(bad)
    assert bad.read == ["building_length", "truss_spacing", "ply_thickness"]


def test_keyword_arguments():
    plan = fts.calculate_truss_array_plan(parameters=params(30, 24, 1.5))
    assert plan.truss_count == 3
    assert tuple(fts.parse_removed_truss_numbers(value="2,1")) == (1, 2)
