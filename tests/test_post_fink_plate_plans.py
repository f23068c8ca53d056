"""King post, Queen post, Mod Queen, Double and Triple Fink plate plans worked
by hand on a stand-in truss: span 360, heel joints at 12 and 348, tan(phi) =
0.5, a 3.5 in web, the bottom chord's top at 3.25; the Queen post's guard of
its web-plate angle; King post's plan without any web solver."""

import math
import subprocess
import sys

import pytest

from plate_examples import synthetic

from tarvok_truss_core import double_fink_connector_layout as dfl
from tarvok_truss_core import double_fink_truss_solver as dfs
from tarvok_truss_core import fink_connector_layout as fcl
from tarvok_truss_core import king_connector_layout as kl
from tarvok_truss_core import modqueen_connector_layout as mql
from tarvok_truss_core import queen_connector_layout as ql
from tarvok_truss_core import triple_fink_connector_layout as tfl

PHI = math.atan(0.5)
Q = math.pi * 0.5
ON = {"plates_option": "ON"}


def truss(**changes):
    values = dict(span=360.0, scarf_total=12.0, peak_x=180.0, peak_y=90.0)
    values.update(changes)
    return synthetic(**values)


def layout(plan):
    return [(p.name, p.center_x, p.center_z, p.width, p.height, p.rotation) for p in plan.normal_plates]


def approx_layout(expected):
    return [(name, pytest.approx(numbers, abs=1e-9)) for name, *numbers in expected]


def named(plates):
    return [(name, numbers) for name, *numbers in plates]


def square(name, x, z, rotation=0.0):
    return (name, x, z, 4.0, 4.0, rotation)


def queen_standard():
    angle = math.atan((178.25 - 96.0) / (48.0 - 3.25))
    return [("PL1", 6.0, 1.625, 5.0, 3.0, 0.0), ("PL5", 354.0, 1.625, 5.0, 3.0, 0.0),
            ("PL2", 96.0, 48.0, 2.0, 4.0, -angle), ("PL4", 264.0, 48.0, 2.0, 4.0, angle),
            square("PL3", 180.0, 90.0), ("PL6", 180.0, 3.25, 7.0, 4.0, 0.0)]


def modqueen_slider():
    angle = math.atan((96.0 - 68.0) / (34.0 - 3.25))
    sin, cos = math.sin(PHI), math.cos(PHI)
    slider = (45.0 - 3.5 * sin - 2.0 * cos, 19.75 + 3.5 * cos - 2.0 * sin)
    return [("PLHL", 6.0, 2.375, 6.0, 3.0, Q), ("PLHR", 354.0, 2.375, 6.0, 3.0, Q),
            ("PL2", 68.0, 34.0, 2.0, 4.0, -angle), ("PL4", 292.0, 34.0, 2.0, 4.0, angle),
            ("PLSL", *slider, 4.0, 3.0, -PHI), ("PLSR", 360.0 - slider[0], slider[1], 4.0, 3.0, PHI),
            square("PL4", 180.0, 90.0), square("PL3", 124.0, 62.0, -PHI), square("PL5", 236.0, 62.0, PHI),
            square("PL8", 264.0, 3.25), ("PL9", 180.0, 3.25, 8.0, 4.0, 0.0), square("PL10", 96.0, 3.25)]


def double_fink_vertical():
    d = dfs._double_fink_datums(truss(heel_type="VERTICAL"))
    return [("PLHL", 12.0, 3.25, 5.0, 4.0, 0.0), ("PLHR", 348.0, 3.25, 5.0, 4.0, 0.0),
            ("PLHLT", 6.0, 3.0, 4.0, 2.0, Q), ("PLHRT", 354.0, 3.0, 4.0, 2.0, Q),
            ("PL2", d["w4x3"], d["w4y3"], 5.0, 4.0, -PHI), ("PL4", 360.0 - d["w4x3"], d["w4y3"], 5.0, 4.0, PHI),
            square("PL4", 180.0, 90.0), square("PL3", 124.0, 62.0, -PHI), square("PL5", 236.0, 62.0, PHI),
            square("PL8", 280.8, 3.25), square("PL9", 213.6, 3.25), square("PL10", 146.4, 3.25),
            square("PL11", 79.2, 3.25)]


def triple_fink_standard():
    angle = math.atan((60.0 - 54.0) / (27.0 - 3.25))
    return [("PL1", 6.0, 1.625, 5.0, 3.0, 0.0), ("PL9", 354.0, 1.625, 5.0, 3.0, 0.0),
            ("PL2", 54.0, 27.0, 2.0, 4.0, -angle), ("PL8", 306.0, 27.0, 2.0, 4.0, angle),
            square("PL5", 180.0, 90.0), square("PL4", 138.0, 69.0, -PHI), square("PL6", 222.0, 69.0, PHI),
            square("PL3", 96.0, 48.0, -PHI), square("PL7", 264.0, 48.0, PHI),
            *(square(f"PL{n}", x, 3.25) for n, x in zip(range(10, 16), (300.0, 252.0, 204.0, 156.0, 108.0, 60.0)))]


def king_vertical_off_centre():
    return [("PLHL", 6.0, 3.25, 4.0, 2.0, Q), ("PLHR", 354.0, 3.25, 4.0, 2.0, Q),
            ("PLHLT", 12.0, 1.75, 4.0, 3.0, -PHI), ("PLHRT", 348.0, 1.75, 4.0, 3.0, PHI),
            ("PL4", 170.0, 3.25, 7.0, 4.0, 0.0), square("PL2", 170.0, 85.0)]


@pytest.mark.parametrize("calculate, changes, expected", [
    (ql.calculate_queen_plate_plan, {}, queen_standard),
    (mql.calculate_modqueen_plate_plan, {"heel_type": "SLIDER_2X4", "slider_depth": 3.5}, modqueen_slider),
    (dfl.calculate_double_fink_plate_plan, {"heel_type": "VERTICAL"}, double_fink_vertical),
    (tfl.calculate_triple_fink_plate_plan, {}, triple_fink_standard),
    (kl.calculate_king_plate_plan, {"heel_type": "VERTICAL", "peak_x": 170.0, "peak_y": 85.0},
     king_vertical_off_centre),
], ids=["queen STANDARD", "modqueen SLIDER_2X4", "double_fink VERTICAL", "triple_fink STANDARD", "king VERTICAL"])
def test_plans_worked_by_hand(calculate, changes, expected):
    g = truss(**changes)
    plan = calculate(g, ON, "IMPERIAL")
    assert named(layout(plan)) == approx_layout(expected())
    assert plan.gable_plates == fcl._gable_plates(g, "IMPERIAL")


# With web depth 167.999998 the king post's left face stands 1e-6 in from the
# quarter point: the Queen datums pass, and the rise below is 1e-13.
FLAT_RISE = dict(web_depth=167.999998, bottom_chord_top=math.tan(PHI) * 96.0 - 1e-13)


@pytest.mark.parametrize("heel_type", ["STANDARD", "VERTICAL", "BOX"])
def test_queen_guards_its_web_plate_angle_before_the_heel_type(heel_type):
    with pytest.raises(fcl.FinkPlateCalculationError, match="^The Queen TC/web plate rotation is invalid$"):
        ql.calculate_queen_plate_plan(truss(heel_type=heel_type, **FLAT_RISE), ON, "IMPERIAL")


def test_queen_rise_just_outside_the_guard_is_laid_out():
    g = truss(**dict(FLAT_RISE, bottom_chord_top=math.tan(PHI) * 96.0 - 1e-11))
    pl2 = ql.calculate_queen_plate_plan(g, ON, "IMPERIAL").normal_plates[2]
    assert pl2.name == "PL2" and math.isfinite(pl2.rotation) and pl2.rotation < 0.0


def test_king_imports_no_web_solver():
    code = ("import sys; from tarvok_truss_core import king_connector_layout; "
            "print(sorted(m for m in sys.modules if m.startswith('tarvok_truss_core.')))")
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "['tarvok_truss_core.fink_connector_layout', 'tarvok_truss_core.king_connector_layout']"
