"""Records and error classes of the heel-block, hurricane-tie and insulation
planners: frozen dataclasses owned by their module, fields in order, only
the vent hole's segment count defaulted."""
import dataclasses
import subprocess
import sys
from types import SimpleNamespace

import pytest

from tarvok_truss_core import fink_truss_solver, heel_block_planner, hurricane_tie_planner, insulation_planner

RECORDS = [
    (heel_block_planner, "HeelBlockHole", ["center", "axis", "radius", "segments"]),
    (heel_block_planner, "HeelBlockSolid",
     ["name", "side", "location", "panel_index", "orientation", "profile", "y_min", "y_max", "holes"]),
    (heel_block_planner, "HeelPanelMember",
     ["name", "panel_name", "member_name", "side", "location", "panel_index", "profile", "x_min", "x_max",
      "grain_angle"]),
    (heel_block_planner, "HeelPanelPlate",
     ["name", "panel_name", "plate_name", "face", "side", "location", "panel_index", "profile", "x_min", "x_max"]),
    (heel_block_planner, "FinkHeelBlockPlan",
     ["enabled", "orientation", "manufactured_panels", "holes_enabled", "hole_diameter", "blocks", "panel_members",
      "panel_plates"]),
    (hurricane_tie_planner, "HurricaneTieSpec", ["name", "asset_id", "side", "location", "rotation_z"]),
    (hurricane_tie_planner, "FinkTiePlan", ["enabled", "tie_type", "tie_inset", "normal_ties", "gable_ties"]),
    (insulation_planner, "InsulationSolid",
     ["name", "insulation_type", "base", "extrusion", "material_id", "bay_role"]),
    (insulation_planner, "FinkInsulationPlan",
     ["enabled", "insulation_type", "material_id", "depth", "heel_height", "solids"]),
]


@pytest.mark.parametrize("module, name, fields", RECORDS, ids=[r[1] for r in RECORDS])
def test_records_are_frozen_dataclasses_with_their_fields(module, name, fields):
    cls = getattr(module, name)
    assert dataclasses.is_dataclass(cls) and cls.__dataclass_params__.frozen
    assert cls.__module__ == module.__name__
    assert [f.name for f in dataclasses.fields(cls)] == fields
    defaults = {f.name: f.default for f in dataclasses.fields(cls) if f.default is not dataclasses.MISSING}
    assert defaults == ({"segments": 24} if name == "HeelBlockHole" else {})
    values = list(range(len(fields)))
    a, b = cls(*values), cls(*values)
    assert a == b and hash(a) == hash(b) and a != cls(*values[:-1], -1)
    with pytest.raises(dataclasses.FrozenInstanceError):
        setattr(a, fields[0], 1)


def test_records_built_by_the_planners_compare_with_records_built_by_hand():
    hole = heel_block_planner._block_holes(
        SimpleNamespace(phi=0.5, ply=1.5, span=240.0), "VERTICAL", "LEFT", ((0.0, -4.0), (0.0, 4.0)), 0.0, 12.0, 2.0,
        (0.5,))[0]
    assert hole == heel_block_planner.HeelBlockHole((0.75, 6.0, 0.0), (1.0, 0.0, 0.0), 1.0)
    assert vars(hole) == {"center": (0.75, 6.0, 0.0), "axis": (1.0, 0.0, 0.0), "radius": 1.0, "segments": 24}
    assert dataclasses.replace(hole, radius=2.0).radius == 2.0


@pytest.mark.parametrize("module, error", [
    (heel_block_planner, "FinkHeelBlockError"),
    (hurricane_tie_planner, "FinkTieCalculationError"),
    (insulation_planner, "FinkInsulationError"),
])
def test_error_classes_are_value_errors_of_their_module(module, error):
    cls = getattr(module, error)
    assert issubclass(cls, ValueError) and cls.__module__ == module.__name__


def test_module_constants():
    assert heel_block_planner._EPSILON == insulation_planner._EPSILON == 1e-09
    assert not hasattr(hurricane_tie_planner, "_EPSILON")
    assert hurricane_tie_planner._SUPPORTED_TIES == {"H1", "H2.5A", "H10A"}
    assert insulation_planner._INSULATION_TYPES == {"BATT", "BLOWN", "NONE"}
    assert insulation_planner._INSULATION_MATERIALS == {"PFG", "YFG", "BFG", "RKW", "CLL"}
    for constant in (hurricane_tie_planner._SUPPORTED_TIES, insulation_planner._INSULATION_TYPES,
                     insulation_planner._INSULATION_MATERIALS):
        assert type(constant) is set
    assert insulation_planner.FinkGeometry is fink_truss_solver.FinkGeometry
    assert insulation_planner.TrussArrayPlan is fink_truss_solver.TrussArrayPlan


def test_heel_and_tie_planners_import_nothing_of_the_package():
    code = ("import sys; from tarvok_truss_core import heel_block_planner, hurricane_tie_planner; "
            "print(sorted(m for m in sys.modules if m.startswith('tarvok_truss_core.')))")
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    assert out.strip() == "['tarvok_truss_core.heel_block_planner', 'tarvok_truss_core.hurricane_tie_planner']"
