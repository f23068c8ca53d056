"""Inputs the roof-return tests start from.

`geometry()` is a duck-typed truss (slope 6/12: tangent 0.5) whose top-chord
tails end at heights 10 (left) and 10 (right), 12 in overhangs, 1.5 in ply,
3.5 in lumber; `array()` a 240 in array with gable ends at both ends.
`building()` gives real records of the package for a whole-plan run."""

import math
from types import SimpleNamespace

from fink_examples import worked


def member(name, *points):
    return SimpleNamespace(name=name, points=tuple(points))


def geometry(left_z=10.0, right_z=10.0, **changes):
    values = dict(span=240.0, pitch=6.0, phi=math.atan(0.5), overhang_left=12.0, overhang_right=12.0, ply=1.5,
                  web_depth=3.5, top_chord_depth=3.5, peak_x=120.0, peak_y=60.0,
                  normal_members=(member("BC", (0.0, 0.0), (240.0, 0.0), (240.0, 3.5)),
                                  member("TCL", (0.0, 3.0), (-12.0, left_z)),
                                  member("TCR", (240.0, 3.0), (252.0, right_z))))
    values.update(changes)
    return SimpleNamespace(**values)


def array(**changes):
    values = dict(array_length=240.0, spacing=24.0, gable_mode="ON")
    values.update(changes)
    return SimpleNamespace(**values)


# An enabled hip return over the worked-example truss, every layer on.
RETURN = {
    "building_length": 240, "truss_spacing": 24, "gable_end_trusses": "YES",
    "advanced_options": "YES", "roof_return_option": "YES", "roof_return_type": "Hip",
    "roof_return_pitch": 6, "roof_return_extension": 12, "roof_return_length": 48,
    "sub_fascia_option": "YES", "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5, "rake_board_width": 1.5,
    "roof_sheathing_option": "YES", "roof_sheathing_thickness": 0.5,
    "roof_cladding_option": "YES", "roof_cladding_thickness": 0.25, "roof_cladding_extension": 1.0,
    "roof_batten_option": "YES", "roof_batten_height": 0.75, "counter_batten_option": "YES",
    "counter_batten_height": 0.5,
    "gable_overhang_front": 6, "gable_overhang_back": 6,
}


def building(**changes):
    """(geometry, array plan, parameters) of the worked truss with a return."""
    from tarvok_truss_core import fink_truss_solver as fts

    params = worked(RETURN, **changes)
    return fts.calculate_fink(params, "IMPERIAL"), fts.calculate_truss_array_plan(params), params
