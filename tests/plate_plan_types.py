"""The per-type plate modules as the plate-plan tests see them: one row per web
type, with the normal-plate names of each heel recipe in plan order, and
real trusses of every heel type from the type's own web solver."""

import dataclasses
import functools
import importlib

from fink_examples import worked

HEEL_HEIGHTS = {"STANDARD": None, "WEDGE": 6.0, "SLIDER_2X4": 8.0, "SLIDER_2X6": 10.0, "VERTICAL": 12.0}


@dataclasses.dataclass(frozen=True)
class PlanType:
    suffix: str
    word: str
    solver: str | None         # the web solver module whose datums the plan reads
    standard: tuple            # the standard heel plates
    pair: tuple                # the heel pair, in plan order
    fixed: tuple               # the fixed plates, in plan order
    counts: tuple              # normal plates: STANDARD, WEDGE, SLIDER, VERTICAL
    wedge_pair: tuple = None   # the heel pair of WEDGE and SLIDER heels where its names differ

    @property
    def module(self):
        return importlib.import_module(f"tarvok_truss_core.{self.suffix}_connector_layout")

    @property
    def calculate(self):
        return getattr(self.module, f"calculate_{self.suffix}_plate_plan")

    @property
    def datums_name(self):
        return f"_{self.suffix}_datums"

    @property
    def datums(self):
        """The web solver's own datums function."""
        return getattr(importlib.import_module(f"tarvok_truss_core.{self.solver}"), self.datums_name)

    def names(self, heel_type):
        """The normal plates of a heel type, in plan order, from the Parts' tables."""
        sloped = self.wedge_pair or self.pair
        if heel_type == "STANDARD":
            return [*self.standard, *self.pair, *self.fixed]
        if heel_type == "WEDGE":
            return ["PLHL", "PLHR", *sloped, *self.fixed]
        if heel_type.startswith("SLIDER"):
            return ["PLHL", "PLHR", *sloped, "PLSL", "PLSR", *self.fixed]
        return ["PLHL", "PLHR", "PLHLT", "PLHRT", *self.pair, *self.fixed]

    def truss(self, heel_type="STANDARD", unit="IMPERIAL"):
        return _truss(self.suffix, heel_type, unit)


@functools.lru_cache(maxsize=None)
def _truss(suffix, heel_type, unit):
    solver = importlib.import_module(f"tarvok_truss_core.{suffix}_truss_solver")
    height = HEEL_HEIGHTS[heel_type]
    params = worked() if height is None else worked(raised_heel="YES", heel_height=height)
    if unit == "METRIC":
        params = {k: v * 25.4 if k != "pitch_x_12" and isinstance(v, (int, float)) else v for k, v in params.items()}
    geometry = getattr(solver, f"calculate_{suffix}")(params, unit)
    assert geometry.heel_type == heel_type
    return geometry


def _howe_fixed(*top, bottom):
    return ("PL4", *top, "PL13", *bottom)


TYPES = [
    PlanType("howe", "Howe", "howe_truss_solver", ("PL1", "PL5"), ("PL6", "PL8"), ("PL3", "PL2", "PL4", "PL7"),
             (8, 8, 10, 10)),
    PlanType("double_howe", "Double Howe", "double_howe_truss_solver", ("PL1", "PL7"), ("PL8", "PL12"),
             ("PL4", "PL2", "PL3", "PL5", "PL6", "PL10", "PL9", "PL11"), (12, 12, 14, 14)),
    PlanType("triple_howe", "Triple Howe", "triple_howe_truss_solver", ("PL1", "PL7"), ("PL10", "PL16"),
             _howe_fixed("PL2", "PL3", "PL4", "PL6", "PL7", "PL8", bottom=("PL11", "PL12", "PL14", "PL15")),
             (16, 16, 18, 18)),
    PlanType("quad_howe", "Quad Howe", "quad_howe_truss_solver", ("PL1", "PL7"), ("PL10", "PL16"),
             _howe_fixed("PL2", "PL2B", "PL3", "PL4", "PL6", "PL7", "PL8", "PL8B",
                         bottom=("PL11", "PL11B", "PL12", "PL14", "PL15", "PL15B")),
             (20, 20, 22, 22)),
    PlanType("penta_howe", "Penta Howe", "penta_howe_truss_solver", ("PL1", "PL7"), ("PL10", "PL16"),
             _howe_fixed("PL2", "PL2B", "PL2C", "PL3", "PL4", "PL6", "PL7", "PL8", "PL8B", "PL8C",
                         bottom=("PL11", "PL11B", "PL11C", "PL12", "PL14", "PL15", "PL15B", "PL15C")),
             (24, 24, 26, 26)),
    PlanType("king", "King", None, ("PL1", "PL3"), ("PL4",), ("PL2",), (4, 4, 6, 6)),
    PlanType("queen", "Queen", "queen_truss_solver", ("PL1", "PL5"), ("PL2", "PL4"), ("PL3", "PL6"), (6, 6, 8, 8)),
    PlanType("fan", "Fan", "fan_truss_solver", ("PL1", "PL5"), ("PL2", "PL4"), ("PL4", "PL3", "PL5", "PL8", "PL9"),
             (9, 9, 11, 11)),
    PlanType("modqueen", "Mod Queen", "modqueen_truss_solver", ("PL1", "PL5"), ("PL2", "PL4"),
             ("PL4", "PL3", "PL5", "PL8", "PL9", "PL10"), (10, 10, 12, 12)),
    PlanType("modfan", "Mod Fan", "modfan_truss_solver", ("PL1", "PL9"), ("PL2", "PL8"),
             ("PL5", "PL4", "PL6", "PL3", "PL7", "PL10", "PL12", "PL11"), (12, 12, 14, 14), wedge_pair=("PL2", "PL4")),
    PlanType("double_fink", "Double Fink", "double_fink_truss_solver", ("PL1", "PL5"), ("PL2", "PL4"),
             ("PL4", "PL3", "PL5", "PL8", "PL9", "PL10", "PL11"), (11, 11, 13, 13)),
    PlanType("triple_fink", "Triple Fink", "triple_fink_truss_solver", ("PL1", "PL9"), ("PL2", "PL8"),
             ("PL5", "PL4", "PL6", "PL3", "PL7", *(f"PL{n}" for n in range(10, 16))), (15, 15, 17, 17)),
    PlanType("quad_fink", "Quad Fink", "quad_fink_truss_solver", ("PL1", "PL11"), ("PL2", "PL10"),
             ("PL6", "PL5", "PL7", "PL4", "PL8", "PL3", "PL9", *(f"PL{n}" for n in range(12, 20))), (19, 19, 21, 21)),
]
