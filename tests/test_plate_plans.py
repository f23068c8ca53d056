"""The plate plans of every web type but Fink, through the frame they share:
settings and the disabled plan, setting and geometry errors in their order,
the plates of each heel recipe, and what each module binds."""

import dataclasses
import math
import subprocess
import sys
import typing
from types import SimpleNamespace

import pytest

from plate_plan_types import HEEL_HEIGHTS, TYPES

from tarvok_truss_core import fink_connector_layout as fcl

Error = fcl.FinkPlateCalculationError
ON = {"plates_option": "ON"}
QUARTER = math.pi * 0.5
HEELS = list(HEEL_HEIGHTS)
COUNT_OF = {"STANDARD": 0, "WEDGE": 1, "SLIDER_2X4": 2, "SLIDER_2X6": 2, "VERTICAL": 3}


def by_type(types=TYPES):
    return pytest.mark.parametrize("t", types, ids=[t.suffix for t in types])


WITH_DATUMS = [t for t in TYPES if t.solver]


def plate_tuple(p):
    return (p.name, p.center_x, p.center_z, p.width, p.height, p.rotation)


# ---- settings and the disabled plan ----

@by_type()
@pytest.mark.parametrize("parameters, unit, expected", [
    ({"plates_option": "YES"}, "IMPERIAL", ("METAL", 0.06)),
    ({"plates_option": "on "}, "IMPERIAL", ("METAL", 0.06)),
    ({}, "IMPERIAL", ("METAL", 0.06)),
    ({"plates_option": "on", "plate_type": "wood"}, "IMPERIAL", ("WOOD", 0.06)),
    ({}, "metric", ("METAL", 0.06 * 25.4)),
    ({"plate_thickness": -1, "plate_type": None}, "Imperial", ("NONE", -1.0)),
])
def test_disabled_plan_never_reads_the_geometry(t, parameters, unit, expected):
    plan = t.calculate(None, parameters, unit)
    assert plan == fcl.FinkMetalPlatePlan(False, *expected, (), ())


@by_type()
@pytest.mark.parametrize("parameters, unit, message", [
    (dict(ON, plate_type="steel"), "IMPERIAL", "Unsupported {word} connector-plate type: STEEL"),
    (dict(ON, plate_type=None), "IMPERIAL", "Unsupported {word} connector-plate type: NONE"),
    (ON, "SI", "The connector-plate unit system is invalid"),
    (ON, None, "The connector-plate unit system is invalid"),
    (dict(ON, plate_thickness=0), "IMPERIAL", "Metal connector-plate thickness must be greater than zero"),
    (dict(ON, plate_thickness=float("inf")), "METRIC", "Connector-plate parameter is not finite: plate_thickness"),
])
def test_setting_errors_come_before_the_geometry(t, parameters, unit, message):
    with pytest.raises(Error) as info:
        t.calculate(None, parameters, unit)
    assert str(info.value) == message.format(word=t.word)


@by_type()
def test_bad_thickness_fails_even_with_plates_off(t):
    with pytest.raises(Error, match="^Missing or invalid connector-plate parameter: plate_thickness$") as info:
        t.calculate(None, {"plate_thickness": "abc"}, "IMPERIAL")
    assert type(info.value.__cause__) is ValueError


# ---- errors of the geometry, in their order ----

@by_type()
@pytest.mark.parametrize("heel, changes, message", [
    ("SLIDER_2X4", {"slider_depth": None}, "The {word} slider plate geometry is incomplete"),
    ("STANDARD", {"heel_type": "BOX"}, "Unsupported {word} heel type for metal plates: BOX"),
    ("VERTICAL", {"heel_type": "Vertical"}, "Unsupported Fink heel type for gable plates: Vertical"),
    ("WEDGE", {"heel_type": "wedge"}, "Unsupported Fink heel type for gable plates: wedge"),
])
def test_geometry_errors(t, heel, changes, message):
    g = dataclasses.replace(t.truss(heel), **changes)
    with pytest.raises(Error) as info:
        t.calculate(g, ON, "IMPERIAL")
    assert str(info.value) == message.format(word=t.word)


@by_type()
def test_a_missing_field_is_the_hosts_attribute_error(t):
    g = SimpleNamespace(**{f.name: getattr(t.truss(), f.name) for f in dataclasses.fields(t.truss())})
    del g.scarf_total
    with pytest.raises(AttributeError, match="scarf_total"):
        t.calculate(g, ON, "IMPERIAL")


@by_type(WITH_DATUMS)
def test_datums_errors_come_first_in_the_solvers_class(t):
    g = dataclasses.replace(t.truss(), bottom_chord_top=1e300, heel_type="BOX", slider_depth=None)
    with pytest.raises(Exception) as expected:
        t.datums(g)
    with pytest.raises(type(expected.value)) as info:
        t.calculate(g, ON, "IMPERIAL")
    assert type(info.value) is type(expected.value) and not isinstance(info.value, Error)
    assert str(info.value) == str(expected.value) and info.value.__cause__ is None
    assert t.calculate(g, {"plates_option": "OFF"}, "IMPERIAL").enabled is False


# ---- the plates ----

@by_type()
@pytest.mark.parametrize("heel", HEELS)
def test_names_and_order_of_the_normal_plates(t, heel):
    plan = t.calculate(t.truss(heel), ON, "imperial")
    names = [p.name for p in plan.normal_plates]
    assert names == t.names(heel)
    assert len(names) == t.counts[COUNT_OF[heel]]
    assert (plan.enabled, plan.plate_type, plan.thickness) == (True, "METAL", 0.06)


@by_type()
@pytest.mark.parametrize("heel", HEELS)
def test_every_plate_has_its_mirror_image(t, heel):
    g = t.truss(heel)
    plates = [plate_tuple(p) for p in t.calculate(g, ON, "IMPERIAL").normal_plates]
    for name, x, z, w, h, r in plates:
        image = (g.span - x, z, w, h, r if r == QUARTER else -r)
        assert any(q[1:] == pytest.approx(image, abs=1e-9) and q[2] == z for q in plates), name


@by_type()
@pytest.mark.parametrize("heel", ["STANDARD", "VERTICAL"])
def test_metric_sizes_are_the_inch_sizes_times_25_4(t, heel):
    g = t.truss(heel)
    inches = t.calculate(g, ON, "IMPERIAL")
    metric = t.calculate(g, ON, "METRIC")
    assert metric.thickness == 0.06 * 25.4
    for i, m in zip(inches.normal_plates, metric.normal_plates, strict=True):
        assert (m.name, m.center_x, m.center_z, m.rotation) == (i.name, i.center_x, i.center_z, i.rotation)
        assert (m.width, m.height) == (i.width * 25.4, i.height * 25.4)
    assert metric.gable_plates == fcl._gable_plates(g, "METRIC")
    assert inches.gable_plates == fcl._gable_plates(g, "IMPERIAL")


@by_type()
@pytest.mark.parametrize("heel, width", [("SLIDER_2X4", 6.0), ("SLIDER_2X6", 7.0)])
def test_slider_plates_sit_at_the_end_of_the_solvers_slider(t, heel, width):
    g = t.truss(heel)
    plates = {p.name: p for p in t.calculate(g, ON, "IMPERIAL").normal_plates}
    (upper_x, upper_z) = next(m for m in g.normal_members if m.name == "SLDRL").points[-1]
    centre = (upper_x - 2.0 * math.cos(g.phi), upper_z - 2.0 * math.sin(g.phi))
    assert (plates["PLSL"].center_x, plates["PLSL"].center_z) == pytest.approx(centre, abs=1e-9)
    assert (plates["PLSL"].width, plates["PLSL"].height, plates["PLSL"].rotation) == (4.0, 3.0, -g.phi)
    assert [plates[n].width for n in ("PLHL", "PLHR")] == [width, width]
    assert plates["PLHL"].center_z == g.bottom_chord_top * 0.5 + 1.5 * math.tan(g.phi)


@by_type()
@pytest.mark.parametrize("heel_height, plate_height", [(5.0, 4.0), (5.000001, 5.0)])
def test_wedge_heel_plates_grow_above_five_inches(t, heel_height, plate_height):
    g = dataclasses.replace(t.truss("WEDGE"), heel_height=heel_height)
    plhl = t.calculate(g, ON, "IMPERIAL").normal_plates[0]
    assert plate_tuple(plhl) == ("PLHL", g.scarf_total * 0.5, g.bottom_chord_top, 4.0, plate_height, 0.0)


@by_type()
def test_slider_depth_of_zero_is_laid_out(t):
    g = dataclasses.replace(t.truss("SLIDER_2X4"), slider_depth=0.0)
    assert len(t.calculate(g, ON, "IMPERIAL").normal_plates) == t.counts[2]


# ---- the modules ----

@by_type()
def test_module_binds_exactly_its_owners_objects(t):
    mod = t.module
    owned = {"FinkMetalPlatePlan", "FinkPlateCalculationError", "_fixed_inches", "_parameter_float", "_plate",
             "_gable_plates"}
    datums = {t.datums_name} if t.solver else set()
    entry = f"calculate_{t.suffix}_plate_plan"
    assert {n for n in dir(mod) if not n.startswith("__")} == {"math", "Mapping", entry, *owned, *datums}
    assert mod.math is math and mod.Mapping is typing.Mapping
    assert all(getattr(mod, n) is getattr(fcl, n) for n in owned)
    if t.solver:
        assert getattr(mod, t.datums_name) is t.datums
    plan = getattr(mod, entry)(geometry=None, parameters={}, unit_system="IMPERIAL")
    assert type(plan) is fcl.FinkMetalPlatePlan


MISSING_SOLVER = r"""
import sys
sys.modules["tarvok_truss_core.{solver}"] = None
outcomes = []
for statement in ("from tarvok_truss_core.{solver} import {datums}",
                  "from tarvok_truss_core import {suffix}_connector_layout"):
    try:
        exec(statement)
    except BaseException as e:
        outcomes.append((type(e).__name__, str(e)))
print(outcomes[0] == outcomes[1] and len(outcomes) == 2, outcomes)
"""


@by_type(WITH_DATUMS)
def test_a_missing_solver_fails_the_import(t):
    code = MISSING_SOLVER.format(solver=t.solver, datums=t.datums_name, suffix=t.suffix)
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.startswith("True"), run.stdout
