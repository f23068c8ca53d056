"""Inputs the roof planner tests start from.

A 9/12 roof (cos 0.8, sin 0.6) on a 240 span with 12 overhangs, 1.5 ply, as
duck-typed stand-ins for the truss, the array plan and the roof envelope, and
parameter sets with every roof layer switched on."""

import math
import types

PHI = math.atan(0.75)


def geometry(**changes):
    values = dict(span=240.0, pitch=9.0, phi=PHI, top_chord_depth=3.2, ply=1.5, overhang_left=12.0,
                  overhang_right=12.0, peak_x=120.0, peak_y=90.0)
    values.update(changes)
    return types.SimpleNamespace(**values)


def array_plan(**changes):
    values = dict(array_length=360.0, gable_mode="ON", truss_count=14, spacing=24.0, ply=1.5)
    values.update(changes)
    return types.SimpleNamespace(**values)


def plane(side, eave, ridge, normal):
    return types.SimpleNamespace(side=side, eave=eave, ridge=ridge, normal=normal)


# The planes of the cladding example: eaves (0, 0) and (240, 0), ridge (120, 90).
LEFT = plane("LEFT", (0.0, 0.0), (120.0, 90.0), (-0.6, 0.8))
RIGHT = plane("RIGHT", (240.0, 0.0), (120.0, 90.0), (0.6, 0.8))


def envelope(sheathing_enabled=False, planes=(LEFT, RIGHT)):
    return types.SimpleNamespace(sheathing_enabled=sheathing_enabled, roof_planes=tuple(planes))


ENVELOPE_ALL = {
    "advanced_options": "YES", "building_length": 360,
    "sub_fascia_option": "YES", "sub_fascia_type": "SQUARE", "sub_fascia_width": 1.5,
    "rake_board_option": "YES", "gable_overhang_front": 12, "gable_overhang_back": 12, "rake_board_width": 1.5,
    "roof_sheathing_option": "YES", "roof_sheathing_thickness": 0.5, "roof_sheathing_material": "PLY",
}

CLADDING = {
    "advanced_options": "YES", "roof_cladding_option": "YES", "roof_cladding_thickness": 0.5,
    "roof_cladding_extension": 2.0, "roof_cladding_material": "ww",
}

BATTENS = {
    "advanced_options": "YES", "roof_batten_option": "YES", "roof_batten_height": 0.75, "roof_batten_width": 1.5,
    "roof_batten_spacing": 24.0, "roof_batten_offset": 0.5, "roof_batten_peak_offset": 1.0,
    "counter_batten_height": 0.75, "counter_batten_width": 1.5,
}


def params(*layers, **changes):
    """The layers merged in order, then the changes; a value of None removes the key."""
    merged = {}
    for layer in (*layers, changes):
        merged.update(layer)
    return {k: v for k, v in merged.items() if v is not None}


class Reads(dict):
    """A parameters mapping that records every key read, in order."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.log = []

    def __getitem__(self, key):
        self.log.append(key)
        return super().__getitem__(key)

    def get(self, key, default=None):
        self.log.append(key)
        return super().get(key, default)
