"""Type A roof battens: main battens up the slope, counter battens along the
building, their spacing and stations."""

import dataclasses
import itertools
import math
import types

import pytest
from fink_examples import WORKED
from roof_examples import BATTENS, ENVELOPE_ALL, LEFT, Reads, array_plan, envelope, geometry, params, plane

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import roof_batten_planner as rbp
from tarvok_truss_core import roof_envelope_planner as rep

Error = rbp.FinkRoofBattenError
calc = rbp.calculate_fink_roof_batten_plan
distances = rbp._regular_main_distances
centers = rbp._counter_centers


def running(step, n):
    out, d = [], step
    for _ in range(n):
        out.append(d)
        d = d + step
    return tuple(out)


@pytest.mark.parametrize(
    "args, expected",
    [
        ((100, 1.5, 24, 0, 0, False, False), (24.0, (24.0, 48.0, 72.0, 96.0))),
        ((100, 1.5, 24, 0, 0, True, False), (24.0, (24.0, 48.0, 72.0, 96.0))),
        ((100, 1.5, 24, 0, 2, True, False), (24.0, (24.0, 48.0, 72.0))),
        ((100, 1.5, 24, 0, 2, False, False), (24.0, (24.0, 48.0, 72.0, 96.0))),
        ((101.5, 1.5, 24, 0, 0, True, True), (20.0, (20.0, 40.0, 60.0, 80.0))),
        ((97.5, 1.5, 24, 0, 0, True, True), (19.2, running(19.2, 4))),
        ((5, 2, 10, 0, 0, True, True), (3.0, ())),
        ((10, 1.5, 24, 0, 0, False, False), (24.0, ())),
        ((-10, 1.5, 24, 5, 0, False, False), (24.0, ())),
    ],
)
def test_regular_distances(args, expected):
    assert distances(*args) == expected


@pytest.mark.parametrize("args", [(3.5, 1.5, 24, 1, 1, True, True), (3.0, 1.5, 24, 1, 1, True, True)])
def test_peak_to_eave_needs_a_usable_run(args):
    with pytest.raises(Error, match="^Peak-to-eave batten spacing has no usable roof run$"):
        distances(*args)


W = 2.0**-10  # a narrow batten, so the count is the spacing's alone


@pytest.mark.parametrize(
    "args, count",
    [
        ((10000 + W + 0.5, W, 1.0, 0, 0, False, False), 10000),  # the last one that fits
        ((10000 + W, W, 1.0, 0, 0, True, True), 10000),  # usable / spacing exactly 10000: 10001 spaces
    ],
)
def test_regular_count_cap_boundary(args, count):
    assert len(distances(*args)[1]) == count


@pytest.mark.parametrize(
    "args",
    [
        (10001 + W + 0.5, W, 1.0, 0, 0, False, False),
        (10000.001 + W, W, 1.0, 0, 0, True, True),
        (100, 1.5, 1e-9, 0, 0, False, False),
        (100, 1.5, 1e-300, 0, 0, True, True),
        (math.inf, 1.5, 24, 0, 0, True, True),
        (math.inf, 1.5, 24, 0, 0, False, False),
    ],
)
def test_spacing_too_small(args):
    with pytest.raises(Error, match="^Batten spacing is too small$"):
        distances(*args)


ON3 = dict(gable_mode="ON", truss_count=3, spacing=24.0, ply=1.5, array_length=96.0)
TRUSSES = (("TRUSS", 1, 22.5), ("TRUSS", 2, 46.5), ("TRUSS", 3, 70.5))
FLUSH = (("GABLE_FRONT", 0, 0.25), ("GABLE_BACK", 0, 92.75))
RAKES = {"gable_overhang_front": 12, "gable_overhang_back": 12, "rake_board_option": "YES"}


@pytest.mark.parametrize(
    "plan_changes, p, expected",
    [
        ({}, {}, TRUSSES + FLUSH),
        ({"gable_mode": "OFF", "truss_count": 5}, {}, TRUSSES + FLUSH),
        ({"gable_mode": "OFF", "truss_count": 2}, {}, FLUSH),
        ({"gable_mode": "OFF", "truss_count": 1}, {}, FLUSH),
        ({"truss_count": 0}, {}, FLUSH),
        ({}, RAKES, TRUSSES + (("RAKE_FRONT", 0, -13.25), ("RAKE_BACK", 0, 106.25), ("GABLE_FRONT", 0, -0.75),
                               ("GABLE_BACK", 0, 93.75))),
        ({"gable_mode": "FRONT"}, RAKES, TRUSSES + (("RAKE_FRONT", 0, -13.25), ("GABLE_FRONT", 0, -0.75),
                                                    ("GABLE_BACK", 0, 93.75))),
        ({}, {**RAKES, "gable_overhang_back": 0}, TRUSSES + FLUSH),
        ({}, {**RAKES, "rake_board_option": "NO"}, TRUSSES + FLUSH),  # no rake board: no counter battens beyond it
        ({}, {**RAKES, "rake_board_option": None}, TRUSSES + FLUSH),
    ],
)
def test_counter_centers(plan_changes, p, expected):
    p = {k: v for k, v in p.items() if v is not None}
    assert centers(types.SimpleNamespace(**{**ON3, **plan_changes}), p, 3.5) == expected


def test_counter_centers_read_their_keys_every_call():
    p = Reads(rake_board_width=2.0)
    centers(types.SimpleNamespace(**{**ON3, "truss_count": 0}), p, 3.5)
    assert p.log == ["gable_overhang_front", "gable_overhang_back", "rake_board_width", "rake_board_option"]


@pytest.mark.parametrize(
    "p, plan_changes, error, message",
    [
        ({"gable_overhang_front": -1, "gable_overhang_back": -1}, {}, Error, "^Front gable overhang cannot be negative$"),
        ({"gable_overhang_back": "x"}, {}, Error, "^Missing or invalid roof-batten parameter: gable_overhang_back$"),
        ({"rake_board_width": 0, "rake_board_option": "?"}, {}, Error, "^Rake-board width must be greater than zero$"),
        ({"rake_board_option": "?"}, {}, Error, "^rake_board_option must be YES or NO$"),
        ({}, {"truss_count": 100001}, Error, "^Truss array has too many trusses for counter battens$"),
        ({}, {"gable_mode": "OFF", "truss_count": 10**30}, Error, "^Truss array has too many trusses"),
        ({}, {"truss_count": "many"}, ValueError, "many"),
    ],
)
def test_counter_center_errors(p, plan_changes, error, message):
    with pytest.raises(error, match=message):
        centers(types.SimpleNamespace(**{**ON3, **plan_changes}), p, 3.5)


def test_main_and_counter_profiles():
    args = ((0.0, 0.0), (100.0, 0.0), (1.0, 0.0), (0.0, 1.0), 1.5, 0.75, 0.5)
    eave = rbp._main_profile(*args)
    assert eave == ((0.5, 0.0), (2.0, 0.0), (2.0, 0.75), (0.5, 0.75))
    assert rbp._main_profile(*args, station_distance=0) == eave
    assert rbp._main_profile(*args, 24.0)[0] == (24.5, 0.0)
    peak = rbp._main_profile(*args, station_distance=24.0, peak_offset=1.0)
    assert peak == ((97.5, 0.0), (99.0, 0.0), (99.0, 0.75), (97.5, 0.75))
    right = rbp._main_profile((100.0, 0.0), (0.0, 0.0), (-1.0, 0.0), (0.0, 1.0), 1.5, 0.75, 0.0)
    assert right == ((100.0, 0.75), (98.5, 0.75), (98.5, 0.0), (100.0, 0.0))  # reversed, upper eave first
    assert rbp._counter_profile((0, 0), (3, 4), (-0.8, 0.6), 1) == ((0.0, 0.0), (3.0, 4.0), (2.2, 4.6), (-0.8, 0.6))
    with pytest.raises(Error, match="^Roof batten produced a degenerate profile$"):
        rbp._counter_profile((0, 0), (3, 4), (0.6, 0.8), 0)


def add(p, v, k=1.0):
    return (p[0] + v[0] * k, p[1] + v[1] * k)


def expected_main(roof_plane, phi, sheathing, counter, width, height, spacing, eave_offset, peak_offset, peak,
                  peak_to_eave):
    """Main-batten sections of one plane by the formulas, with the host's own hypot."""
    tangent = (math.cos(phi) if roof_plane.side == "LEFT" else -math.cos(phi), math.sin(phi))
    n, ridge = roof_plane.normal, roof_plane.ridge
    offset = sheathing + counter
    main_eave = add(roof_plane.eave, n, offset)
    main_ridge = (ridge[0], ridge[1] + offset / math.cos(phi))
    run = math.hypot(main_ridge[0] - main_eave[0], main_ridge[1] - main_eave[1])
    stations = distances(run, width, spacing, eave_offset, peak_offset, peak, peak_to_eave)[1]

    def section(lower_eave, lower_ridge):
        pts = (lower_eave, lower_ridge, add(lower_ridge, n, height), add(lower_eave, n, height))
        return pts if roof_plane.side == "LEFT" else pts[::-1]

    out = []
    for d in (0.0, *stations):
        lower = add(main_eave, tangent, eave_offset + d)
        out.append(section(lower, add(lower, tangent, width)))
    if peak:
        lower_ridge = add(main_ridge, tangent, -peak_offset)
        out.append(section(add(lower_ridge, tangent, -width), lower_ridge))
    return out


FULL = params(WORKED, ENVELOPE_ALL, BATTENS, building_length=984, truss_spacing=24, gable_end_trusses="YES",
              roof_batten_peak="YES", counter_batten_option="YES")


@pytest.fixture(scope="module")
def full_plan():
    truss = fts.calculate_fink(FULL, "IMPERIAL")
    array = fts.calculate_truss_array_plan(FULL)
    env = rep.calculate_fink_roof_envelope(truss, FULL)
    return truss, array, env, calc(truss, array, env, FULL, "IMPERIAL")


def test_end_to_end_plan(full_plan):
    truss, array, env, plan = full_plan
    assert (plan.enabled, plan.batten_type, plan.counter_enabled) == (True, "Type A", True)
    assert (plan.peak_requested, plan.peak_effective, plan.peak_to_eave) == (True, True, False)
    assert (plan.batten_height, plan.batten_width, plan.batten_spacing, plan.counter_height, plan.counter_width) == (
        0.75, 1.5, 24.0, 0.75, 1.5)
    y_range = rbp._longitudinal_limits(truss, array, FULL)
    counters = centers(array, FULL, 1.5)
    assert array.truss_count == 40 and len(counters) == 44
    for side, sign in (("LEFT", 1), ("RIGHT", -1)):
        solids = [s for s in plan.solids if s.side == side]
        mains = [s for s in solids if s.kind == "MAIN"]
        n = len(mains) - 2
        assert [s.name for s in mains] == (
            [f"ROOF_BATTEN_{side}_EAVE"] + [f"ROOF_BATTEN_{side}_{k:03d}" for k in range(1, n + 1)]
            + [f"ROOF_BATTEN_{side}_PEAK"])
        assert [(s.location, s.station_index) for s in mains] == (
            [("EAVE", 0)] + [("REGULAR", k) for k in range(1, n + 1)] + [("PEAK", 0)])
        assert {(s.y_min, s.y_max, s.grain_angle) for s in mains} == {(*y_range, 0.0)}
        roof_plane = env.roof_planes[0 if side == "LEFT" else 1]
        assert [s.profile for s in mains] == expected_main(roof_plane, truss.phi, 0.5, 0.75, 1.5, 0.75, 24.0, 0.5,
                                                           1.0, True, False)
        counter = solids[len(mains):]
        suffix = lambda loc, i: f"TRUSS_{i:03d}" if loc == "TRUSS" else loc
        assert [(s.name, s.kind, s.location, s.station_index, s.y_min, s.y_max) for s in counter] == [
            (f"COUNTER_BATTEN_{side}_{suffix(loc, i)}", "COUNTER", loc, i, c - 1.5 * 0.5, c + 1.5 * 0.5)
            for loc, i, c in counters]
        assert {s.grain_angle for s in counter} == {truss.phi if sign > 0 else math.pi - truss.phi}
        lower_eave = add(roof_plane.eave, roof_plane.normal, 0.5)
        lower_ridge = (roof_plane.ridge[0], roof_plane.ridge[1] + 0.5 / math.cos(truss.phi))
        assert {s.profile for s in counter} == {rbp._counter_profile(lower_eave, lower_ridge, roof_plane.normal, 0.75)}
    assert [s.side for s in plan.solids] == sorted((s.side for s in plan.solids), key=["LEFT", "RIGHT"].index)
    assert plan.solids[-1].name == "COUNTER_BATTEN_RIGHT_GABLE_BACK"
    assert "COUNTER_BATTEN_LEFT_RAKE_BACK" in {s.name for s in plan.solids}


# Pairs whose hypot the C library rounds the other way.
@pytest.mark.parametrize("ridge", [(14.29667698596404, 165.09833071388576), (97.267829, 100.792341),
                                   (159.358661, 58.050338)])
def test_slope_run_is_the_hosts_hypot(ridge):
    width = 2.0**-20
    flat = envelope(planes=(plane("LEFT", (0.0, 0.0), ridge, (0.0, 1.0)),))
    p = params(BATTENS, roof_batten_width=width, roof_batten_offset=0, roof_batten_peak_offset=0,
               roof_batten_peak_to_eave="YES", roof_batten_spacing=100.0)
    plan = calc(geometry(phi=0.0), array_plan(), flat, p, "IMPERIAL")
    regular = [s for s in plan.solids if s.location == "REGULAR"]
    assert len(regular) == 1
    assert regular[0].profile[0] == ((math.hypot(*ridge) - width) / 2, 0.0)


def test_disabled_plan_reads_only_the_switches():
    p = Reads(advanced_options="NO", roof_batten_option="YES", roof_batten_type=" type b ")
    plan = calc(None, None, None, p, None)
    assert p.log == ["advanced_options", "roof_batten_type"]
    assert (plan.enabled, plan.batten_type, plan.counter_enabled, plan.peak_requested, plan.peak_effective,
            plan.peak_to_eave, plan.solids) == (False, " type b ", False, False, False, False, ())
    assert (plan.batten_height, plan.batten_width, plan.batten_spacing, plan.counter_height, plan.counter_width) == (
        0.0,) * 5
    assert calc(None, None, None, {"advanced_options": "YES"}, None).batten_type == "Type A"
    assert calc(None, None, None, {"roof_batten_type": 7}, None).batten_type == "7"


@pytest.mark.parametrize(
    "changes, check",
    [
        ({"roof_batten_type": "type a"}, lambda plan: plan.batten_type == "Type A"),
        ({"roof_batten_peak": "NO", "roof_batten_peak_to_eave": "YES"},
         lambda plan: (plan.peak_requested, plan.peak_effective) == (False, True)
         and [s.name for s in plan.solids].count("ROOF_BATTEN_LEFT_PEAK") == 1),
        ({"counter_batten_option": "NO"},
         lambda plan: all(s.kind == "MAIN" for s in plan.solids) and plan.counter_height == 0.75),
        ({"roof_sheathing_thickness": None}, lambda plan: len(plan.solids) > 0),
    ],
)
def test_plan_options(changes, check):
    env = envelope(sheathing_enabled=changes.get("roof_sheathing_thickness", 0.5) is not None)
    plan = calc(geometry(), array_plan(), env, params(BATTENS, {"roof_sheathing_thickness": 0.5}, changes), "IMPERIAL")
    assert check(plan)


def test_main_battens_sit_on_the_sheathing_without_counter_battens():
    p = params(BATTENS, roof_sheathing_thickness=0.5, counter_batten_option="NO")
    plan = calc(geometry(), array_plan(), envelope(sheathing_enabled=True), p, "IMPERIAL")
    mains = [s.profile for s in plan.solids if s.side == "LEFT"]
    assert mains == expected_main(LEFT, geometry().phi, 0.5, 0.0, 1.5, 0.75, 24.0, 0.5, 1.0, False, False)


def test_short_roof_and_long_roof():
    short = envelope(planes=(plane("LEFT", (0.0, 0.0), (4.0, 3.0), (-0.6, 0.8)),))
    plan = calc(geometry(), array_plan(), short, params(BATTENS, roof_batten_peak="YES"), "IMPERIAL")
    assert [s.location for s in plan.solids] == ["EAVE", "PEAK"]
    long = envelope(planes=(plane("LEFT", (0.0, 0.0), (1200.0, 0.0), (0.0, 1.0)),))
    plan = calc(geometry(phi=0.0), array_plan(), long, params(BATTENS, roof_batten_spacing=1.0), "IMPERIAL")
    names = [s.name for s in plan.solids]
    assert names[1] == "ROOF_BATTEN_LEFT_001" and "ROOF_BATTEN_LEFT_1000" in names
    beyond = calc(geometry(), array_plan(), short, params(BATTENS, roof_batten_offset=9.0), "IMPERIAL")
    assert beyond.solids[0].profile[0][0] > 4.0  # an EAVE batten past the ridge end, as laid out


def test_unit_system_is_not_read():
    p = params(BATTENS, counter_batten_option="YES")
    plans = [calc(geometry(), array_plan(), envelope(), p, unit) for unit in ("IMPERIAL", "METRIC", None)]
    assert plans[0] == plans[1] == plans[2]


BASE = params(BATTENS, roof_batten_peak="YES", counter_batten_option="YES", roof_sheathing_thickness=0.5)


@pytest.mark.parametrize(
    "changes, message, cause",
    [
        ({"advanced_options": "?", "roof_batten_type": "B"}, "advanced_options must be YES or NO", None),
        ({"roof_batten_option": "?", "roof_batten_type": "B"}, "roof_batten_option must be YES or NO", None),
        ({"roof_batten_type": " Type A", "roof_batten_height": None}, "Only Type A roof battens are supported", None),
        ({"roof_batten_height": None, "roof_batten_width": 0}, "Missing or invalid roof-batten parameter: roof_batten_height",
         KeyError),
        ({"roof_batten_height": 0, "roof_batten_width": 0}, "Batten height must be greater than zero", None),
        ({"roof_batten_width": -1, "roof_batten_spacing": 0}, "Batten width must be greater than zero", None),
        ({"roof_batten_spacing": 0, "roof_batten_offset": -1}, "Batten spacing must be greater than zero", None),
        ({"roof_batten_offset": -1, "roof_batten_peak_offset": -1}, "Batten offset cannot be negative", None),
        ({"roof_batten_peak_offset": -1, "roof_batten_peak": "?"}, "Peak-batten offset cannot be negative", None),
        ({"roof_batten_peak": "?", "roof_batten_peak_to_eave": "?"}, "roof_batten_peak must be YES or NO", None),
        ({"roof_batten_peak_to_eave": "?", "counter_batten_option": "?"}, "roof_batten_peak_to_eave must be YES or NO",
         None),
        ({"counter_batten_option": "?", "counter_batten_height": 0}, "counter_batten_option must be YES or NO", None),
        ({"counter_batten_option": "NO", "counter_batten_height": "nan"},
         "Roof-batten parameter is not finite: counter_batten_height", None),
        ({"counter_batten_option": "NO", "counter_batten_width": None},
         "Missing or invalid roof-batten parameter: counter_batten_width", KeyError),
        ({"roof_sheathing_thickness": 0, "rake_board_option": "?"}, "Roof sheathing thickness must be greater than zero",
         None),
        ({"rake_board_option": "YES", "gable_overhang_front": "far"},
         "Missing or invalid roof-batten parameter: gable_overhang_front", ValueError),
        ({"roof_batten_peak_to_eave": "YES", "roof_batten_offset": 200, "gable_overhang_front": -1},
         "Peak-to-eave batten spacing has no usable roof run", None),
        ({"gable_overhang_front": -1}, "Front gable overhang cannot be negative", None),
        ({"rake_board_width": 0}, "Rake-board width must be greater than zero", None),
    ],
)
def test_error_precedence(changes, message, cause):
    with pytest.raises(Error) as info:
        calc(geometry(), array_plan(), envelope(sheathing_enabled=True), params(BASE, changes), "IMPERIAL")
    assert str(info.value) == message
    assert (type(info.value.__cause__) if info.value.__cause__ else None) is cause


@pytest.mark.parametrize(
    "g, env, changes, error, message",
    [
        (geometry(phi=math.nan), envelope(), {}, Error, "^Roof batten produced a non-finite value$"),
        (geometry(phi=math.nan), envelope(), {"roof_batten_peak_to_eave": "YES"}, ValueError,
         "^cannot convert float NaN to integer$"),
        (geometry(), envelope(planes=(plane("LEFT", (-1.7e308, 0.0), (1.7e308, 0.0), (0.0, 1.0)),)), {}, Error,
         "^Batten spacing is too small$"),
        (geometry(), envelope(planes=(plane("LEFT", (0.0, 0.0), (4.0, 3.0), (1e308, 1e308)),)), {}, Error,
         "^Batten spacing is too small$"),  # a run near 1e308 asks for more battens than any roof holds
        (geometry(), envelope(planes=(plane("LEFT", (0.0, 0.0), (4.0, 3.0), (1e308, 1e308)),)),
         {"roof_batten_height": 1e10, "counter_batten_option": "NO"}, Error, "^Roof batten produced a non-finite value$"),
        (geometry(), envelope(), {"counter_batten_width": 1e308, "gable_overhang_front": 1e308,
                                  "gable_overhang_back": 1, "rake_board_option": "YES", "rake_board_width": 1e308},
         Error, "^Roof batten produced a non-finite value$"),
        (geometry(), envelope(planes=(plane("LEFT", (0.0,), (4.0, 3.0), (-0.6, 0.8)),)), {}, IndexError, None),
    ],
)
def test_bad_inputs(g, env, changes, error, message):
    with pytest.raises(error, match=message):
        calc(g, array_plan(), env, params(BASE, {"roof_sheathing_thickness": None}, changes), "IMPERIAL")


def test_endless_roof_planes_are_refused():
    env = types.SimpleNamespace(sheathing_enabled=False, roof_planes=itertools.repeat(LEFT))
    with pytest.raises(Error, match="^Roof envelope has too many roof planes$"):
        calc(geometry(), array_plan(), env, params(BATTENS), "IMPERIAL")


def test_records_and_imports():
    assert rbp.FinkRoofEnvelope is rep.FinkRoofEnvelope
    assert rbp.FinkGeometry is fts.FinkGeometry and rbp.TrussArrayPlan is fts.TrussArrayPlan
    assert rbp.FinkRoofBattenError.__doc__ == "Raised when Type A roof-batten settings cannot produce valid framing."
    assert rbp.RoofBattenSolid.__doc__ == "One assembly-level main batten or counter batten."
    assert rbp.FinkRoofBattenPlan.__doc__ == "Complete Common/Fink Type A roof-batten generation plan."
    assert [f.name for f in dataclasses.fields(rbp.RoofBattenSolid)] == [
        "name", "kind", "side", "location", "station_index", "profile", "y_min", "y_max", "grain_angle"]
    assert [f.name for f in dataclasses.fields(rbp.FinkRoofBattenPlan)] == [
        "enabled", "batten_type", "counter_enabled", "peak_requested", "peak_effective", "peak_to_eave",
        "batten_height", "batten_width", "batten_spacing", "counter_height", "counter_width", "solids"]
    plan = calc(geometry(), array_plan(), envelope(), params(BASE, counter_batten_option="NO"), "IMPERIAL")
    with pytest.raises(dataclasses.FrozenInstanceError):
        plan.solids[0].name = "X"
    assert type(plan.solids[0].station_index) is int
