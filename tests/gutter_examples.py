"""Inputs the gutter planner tests start from.

A 6/12 roof on a 288 span with 12 overhangs and 1.5 ply on a 360 long array,
as duck-typed stand-ins for the truss, the array plan, the roof envelope and
the return plan, and parameter layers: K5 gutters, rectangular downspouts."""

import math
import types

from roof_examples import Reads, params  # noqa: F401  (re-exported for the gutter tests)

PHI = math.atan(0.5)
K5_LETTERS = dict(a=6.0, b=5.0, c=5.0, d=1.0, e=1.0, r=1.0)


def geometry(**changes):
    values = dict(span=288.0, pitch=6.0, phi=PHI, overhang_left=12.0, overhang_right=12.0, ply=1.5, buttcut=0.25)
    values.update(changes)
    return types.SimpleNamespace(**values)


def array_plan(**changes):
    values = dict(array_length=360.0, gable_mode="ON")
    values.update(changes)
    return types.SimpleNamespace(**values)


def plane(side, eave):
    return types.SimpleNamespace(side=side, eave=eave)


LEFT_EAVE = (-12.75, 0.5)
RIGHT_EAVE = (300.75, 0.5)


def envelope(*planes):
    return types.SimpleNamespace(roof_planes=planes or (plane("LEFT", LEFT_EAVE), plane("RIGHT", RIGHT_EAVE)))


def return_plan(**changes):
    values = dict(enabled=True, return_type="HIP", length=40.0, extension=12.0)
    values.update(changes)
    return types.SimpleNamespace(**values)


GUTTERS = {
    "advanced_options": "YES", "gutter_option": "YES", "gutter_type": "K5", "gutter_material": "#a0b1c2",
    "gutter_extension": 2.0, "gutter_vertical_offset": 0.5,
    **{"gutter_k5_" + k: v for k, v in K5_LETTERS.items()},
    "gable_overhang_front": 12.0, "gable_overhang_back": 12.0,
}

DOWNSPOUTS = {
    "downspout_option": "YES", "downspout_type": "RECTANGLE", "downspout_length": 96.0, "downspout_diameter": 3.0,
    "downspout_depth": 2.0, "downspout_width": 3.0,
}

# Rake board and finish fascia on a sub-fascia, returns of 12 wrapped round.
WRAPPED = {
    "roof_return_option": "YES", "roof_return_extension": 12.0, "gutter_wrap_roof_returns": "FULL",
    "rake_board_option": "YES", "rake_board_width": 1.5, "sub_fascia_option": "YES",
    "finish_fascia_option": "YES", "finish_fascia_thickness": 0.75, "sub_fascia_type": "DROP",
}
