"""The nominal truss bays that heel blocks and batt insulation share: the
gaps between neighbouring trusses, from the truss count, spacing, ply, gable
mode and array length alone."""
import pytest

from heel_examples import ARRAY_240, record
from tarvok_truss_core import fink_truss_solver, heel_block_planner, insulation_planner

BATT = {"advanced_options": "YES", "ceiling_insulation_option": "YES", "ceiling_insulation_depth": 4.0}
FLAT_TRUSS = dict(span=240.0, buttcut=1.5, heel_height=5.0, phi=0.5, ply=1.5)


def heel_bays(plan):
    return [(loc, i, y0, y1) for loc, i, y0, y1 in heel_block_planner._bay_specs(plan)]


def batt_bays(plan, ply=1.5):
    solids = insulation_planner.calculate_fink_insulation_plan(
        record(FLAT_TRUSS, ply=ply), plan, BATT, "IMPERIAL").solids
    return [(s.name, s.bay_role, s.base[0][1], s.base[0][1] + s.extrusion[1]) for s in solids]


REGULAR_240 = [("REGULAR", k, 23.25 + (k - 1) * 24.0, 45.75 + (k - 1) * 24.0) for k in range(1, 9)]


@pytest.mark.parametrize("gable_mode, count", [("ON", 9), ("FRONT", 9), ("OFF", 11)])
def test_bays_of_240_by_24(gable_mode, count):
    bays = heel_bays(record(ARRAY_240, gable_mode=gable_mode, truss_count=count))
    assert bays == REGULAR_240 + [("FRONT", 0, 0.0, 21.75), ("BACK", 0, 215.25, 237.0)]


@pytest.mark.parametrize("gable_mode, count, expected", [
    ("ON", 5, [("INSUL1", "INTERIOR", 23.25, 45.75), ("INSUL2", "INTERIOR", 47.25, 69.75),
               ("INSUL3", "INTERIOR", 71.25, 93.75), ("INSUL4", "INTERIOR", 95.25, 117.75),
               ("INSULF", "FRONT", 0.0, 21.75), ("INSULB", "BACK", 119.25, 141.0)]),
    ("OFF", 5, [("INSUL1", "INTERIOR", 23.25, 45.75), ("INSUL2", "INTERIOR", 47.25, 69.75),
                ("INSULF", "FRONT", 0.0, 21.75), ("INSULB", "BACK", 71.25, 141.0)]),
    # A single numbered truss ("ON") or three trusses ("OFF") leave only the
    # two end bays: no interior bay doubling the back one.
    ("ON", 1, [("INSULF", "FRONT", 0.0, 21.75), ("INSULB", "BACK", 23.25, 45.0)]),
    ("OFF", 3, [("INSULF", "FRONT", 0.0, 21.75), ("INSULB", "BACK", 23.25, 45.0)]),
    ("OFF", 2, [("INSULF", "FRONT", 0.0, 21.75), ("INSULB", "BACK", -0.75, 45.0)]),
])
def test_batt_bays(gable_mode, count, expected):
    length = 144.0 if count == 5 else 48.0
    assert batt_bays(record(ARRAY_240, gable_mode=gable_mode, truss_count=count, array_length=length)) == expected


@pytest.mark.parametrize("parameters", [
    {"building_length": 48, "truss_spacing": 24, "ply_thickness": 1.5, "gable_end_trusses": "YES"},
    {"building_length": 48, "truss_spacing": 24, "ply_thickness": 1.5, "gable_end_trusses": "NO"},
    {"building_length": 984, "truss_spacing": 24, "ply_thickness": 1.5, "gable_end_trusses": "FRONT",
     "removed_truss_numbers": "3, 7"},
    {"building_length": 1000.3, "truss_spacing": 23.7, "ply_thickness": 1.75},
])
def test_heel_blocks_and_batts_share_the_bays_of_a_real_array(parameters):
    plan = fink_truss_solver.calculate_truss_array_plan(parameters)
    heel = [(y0, y1) for _, _, y0, y1 in heel_bays(plan)]
    batts = [(y0, y1) for _, _, y0, y1 in batt_bays(plan, ply=plan.ply)]
    assert heel == batts
    assert len(heel) == max(plan.truss_count - (1 if plan.gable_mode in ("ON", "FRONT") else 3), 0) + 2
    # The back bay ends two plies short of the array's end, at the back truss.
    assert heel[-1][1] == pytest.approx(plan.array_length - 2 * plan.ply, abs=1e-9)


def test_the_bays_read_only_their_five_fields():
    plan = record(ARRAY_240, stations=None, removed_truss_numbers=None, uses_removal_array=None)
    assert heel_bays(plan)[0] == ("REGULAR", 1, 23.25, 45.75)
    with pytest.raises(AttributeError, match="array_length"):
        heel_block_planner._bay_specs(record(ARRAY_240, array_length=None))


def test_a_truss_count_must_be_an_integer():
    with pytest.raises(TypeError):
        heel_block_planner._bay_specs(record(ARRAY_240, truss_count=9.0))
    assert heel_bays(record(ARRAY_240, truss_count=True)) == [("FRONT", 0, 0.0, 21.75), ("BACK", 0, 23.25, 237.0)]


@pytest.mark.parametrize("count", [10**5 + 1, -(10**5) - 1, 10**30])
def test_a_truss_count_no_array_plan_can_hold_is_refused(count):
    with pytest.raises(heel_block_planner.FinkHeelBlockError, match="truss count of the truss array plan is out of range"):
        heel_block_planner._bay_specs(record(ARRAY_240, truss_count=count))
    with pytest.raises(insulation_planner.FinkInsulationError, match="out of range"):
        batt_bays(record(ARRAY_240, truss_count=count))
