"""Shared inputs of the heel-block, hurricane-tie and insulation tests."""
import math
from types import SimpleNamespace

# The 6/12 worked truss of the heel-block outlines: tan phi 0.5, 2x4 top
# chord, 1.5 in ply, bearing underside 4 in below the chord line, 240 in span.
BLOCK_TRUSS = dict(phi=math.atan(0.5), top_chord_depth=3.5, ply=1.5, buttcut=4.0, span=240.0, web_depth=3.5,
                   heel_height=7.913)

# Nominal bays: 240 in of building, trusses at 24 in, 1.5 in ply.
ARRAY_240 = dict(spacing=24.0, ply=1.5, array_length=240.0, gable_mode="ON", truss_count=9)

# The 40-truss building: span 288, 6/12, building 984 at 24 in, gable ends
# on, 2x4 lumber, a vertical raised heel of 18 in.
BUILDING = {
    "span": 288, "pitch_x_12": 6, "overhang_left": 12, "overhang_right": 12, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16,
    "building_length": 984, "truss_spacing": 24, "gable_end_trusses": "YES", "raised_heel": "YES",
    "heel_height": 18,
}

HEEL_ON = {"advanced_options": "YES", "heel_block_option": "YES"}


def record(base, **changes):
    """A record read by attribute: the base fields with changes; a change to
    None leaves the field out."""
    values = dict(base, **changes)
    return SimpleNamespace(**{k: v for k, v in values.items() if v is not None})


class Untouchable:
    """A record that fails the test when any attribute is read."""

    def __getattr__(self, name):
        raise AssertionError(f"attribute {name} was read")
