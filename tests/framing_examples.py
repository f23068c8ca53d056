"""Inputs the eave and gable framing tests start from: stand-ins read by
attribute (a 3/4 slope, sin 0.6 and cos 0.8, on a 240 span with 12 eave
overhangs; top chords ending at the eave points (-10, 2) and (250, 2)) and
real records of the worked example truss on a 480 building."""

import math
import types

from fink_examples import worked
from roof_examples import Reads, params  # noqa: F401 (shared with the framing tests)

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import roof_envelope_planner as rep

SLOPE = math.atan2(0.6, 0.8)


def member(name, *points):
    return types.SimpleNamespace(name=name, points=tuple(points))


def geometry(left_eave=(-10.0, 2.0), right_eave=(250.0, 2.0), **changes):
    values = dict(phi=SLOPE, span=240.0, peak_x=120.0, peak_y=90.0, top_chord_depth=4.0, ply=1.5,
                  overhang_left=12.0, overhang_right=12.0, gable_factor_left=0, gable_factor_right=0,
                  normal_members=(member("BC", (0.0, 0.0), (240.0, 0.0), (240.0, 3.5)),
                                  member("TCL", (120.0, 90.0), (0.0, 0.0), left_eave),
                                  member("TCR", (120.0, 90.0), (240.0, 0.0), right_eave)))
    values.update(changes)
    return types.SimpleNamespace(**values)


def array_plan(**changes):
    values = dict(array_length=480.0, spacing=24.0, ply=1.5, gable_mode="ON", truss_count=19)
    values.update(changes)
    return types.SimpleNamespace(**values)


def plane(side, eave_x):
    return types.SimpleNamespace(side=side, eave=(eave_x, 0.0))


def envelope(*planes):
    return types.SimpleNamespace(roof_planes=planes or (plane("LEFT", -12.0), plane("RIGHT", 252.0)))


def return_plan(**changes):
    values = dict(enabled=True, extension=24.0, phi3=SLOPE, zeta=0.0, returnext2=0.0, returnext2mod=0.0,
                  tcy4mod=0.0, tcy4rmod=0.0, fascia_width=0.0, fy2l=0.0, fy2r=0.0)
    values.update(changes)
    return types.SimpleNamespace(**values)


SUB_FASCIA = {"sub_fascia_option": "YES", "sub_fascia_type": "DROP", "sub_fascia_width": 2.0,
              "sub_fascia_depth": 6.0}
RAKE = {"rake_board_option": "YES", "gable_overhang_front": 12.0, "gable_overhang_back": 12.0,
        "rake_board_width": 1.5, "rake_board_depth": 4.0}
OUTLOOKERS = {"outlooker_option": "YES", "gable_overhang_front": 12.0, "gable_overhang_back": 12.0,
              "outlooker_spacing": 24.0, "outlooker_size": "2X4", "outlooker_orientation": "HORIZONTAL"}
ALL = params({"advanced_options": "YES"}, SUB_FASCIA, RAKE, OUTLOOKERS)


def building(*layers, **changes):
    """The worked example truss, its array plan and roof envelope on a 480
    building with gable ends, computed from the same parameters."""
    p = worked({"building_length": 480, "truss_spacing": 24, "gable_end_trusses": "YES"}, *layers, **changes)
    g = fts.calculate_fink(p, "IMPERIAL")
    return g, fts.calculate_truss_array_plan(p), rep.calculate_fink_roof_envelope(g, p, None), p
