"""Names the modules bind at import: the standard facilities of the web
solvers and the roof envelope, the host's sheathing items, the module
constants that are sets, and the variadic outline helpers' signatures."""

import dataclasses
import importlib
import math
import typing

import pytest

from tarvok_truss_core._host import sheathing_settings

WEB_SOLVERS = ["double_fink", "triple_fink", "quad_fink", "howe", "double_howe", "triple_howe", "quad_howe",
               "penta_howe", "king", "queen", "fan", "modqueen", "modfan"]


def module(name):
    return importlib.import_module(f"tarvok_truss_core.{name}")


@pytest.mark.parametrize("name", [f"{t}_truss_solver" for t in WEB_SOLVERS])
def test_web_solvers_bind_the_standard_facilities_first(name):
    mod = module(name)
    assert (mod.replace, mod.math, mod.Mapping) == (dataclasses.replace, math, typing.Mapping)
    assert mod.replace is dataclasses.replace and mod.math is math and mod.Mapping is typing.Mapping
    names = list(vars(mod))
    assert names.index("replace") < names.index("math") < names.index("Mapping") < names.index("MemberProfile")


def test_roof_envelope_binds_math_dataclasses_and_mapping():
    mod = module("roof_envelope_planner")
    assert mod.math is math and mod.dataclasses is dataclasses and mod.Mapping is typing.Mapping


@pytest.mark.parametrize("name, items", [("gable_sheathing_planner", "WALL_SHEATHING_MATERIAL_ITEMS"),
                                         ("gable_cladding_planner", "WALL_CLADDING_MATERIAL_ITEMS")])
def test_gable_wall_planners_bind_the_host_items(name, items):
    assert getattr(module(name), items) is getattr(sheathing_settings, items)


SETS = [
    ("roof_envelope_planner", "_ROOF_SHEATHING_MATERIAL_IDS", {"OSB", "OSB_HORZ", "PLY", "PLY_HORZ"}),
    ("roof_envelope_planner", "_SUB_FASCIA_TYPES", {"DROP", "FLUSH", "BEVEL", "SQUARE"}),
    ("gutter_planner", "_GUTTER_STYLES", {"K5", "U6", "D5", "E7"}),
    ("gutter_planner", "_DOWNSPOUT_TYPES", {"RECTANGLE", "ROUND"}),
    ("gable_sheathing_planner", "_WALL_SHEATHING_MATERIAL_IDS",
     {item[0] for item in sheathing_settings.WALL_SHEATHING_MATERIAL_ITEMS}),
    ("gable_cladding_planner", "_WALL_CLADDING_MATERIAL_IDS",
     {item[0] for item in sheathing_settings.WALL_CLADDING_MATERIAL_ITEMS}),
    ("insulation_planner", "_INSULATION_TYPES", None),
    ("insulation_planner", "_INSULATION_MATERIALS", None),
    ("hurricane_tie_planner", "_SUPPORTED_TIES", None),
    ("soffit_planner", "_SOFFIT_TYPES", None),
    ("truss_type_router", "SUPPORTED_COMMON_TRUSS_TYPES", None),
]


@pytest.mark.parametrize("name, attribute, values", SETS, ids=[s[1] for s in SETS])
def test_module_constants_are_sets(name, attribute, values):
    value = getattr(module(name), attribute)
    assert type(value) is set and value and all(type(v) is str for v in value)
    if values is not None:
        assert value == values


@pytest.mark.parametrize("name, function", [("roof_cladding_planner", "_profile"), ("roof_batten_planner", "_profile"),
                                            ("eave_gable_framing_planner", "_profile"),
                                            ("ceiling_gypsum_planner", "_profile"),
                                            ("gutter_section_solver", "_line_points")])
def test_variadic_helpers_name_their_points(name, function):
    fn = getattr(module(name), function)
    assert fn.__doc__.splitlines()[0] == f"{function}(*points) -> object"
    with pytest.raises(TypeError):
        fn((0, 0), (1, 0), (0, 1), points=())
    assert [tuple(p) for p in fn((0, 0), (1, 0), (0, 1))] == [(0.0, 0.0), (1.0, 0.0), (0.0, 1.0)]
