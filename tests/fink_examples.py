"""The worked-example truss the tests start from: 240 in span, 6/12 pitch,
12 in overhangs, 2x4 lumber, 1.5 in ply, gable studs at 16 in."""

WORKED = {
    "span": 240,
    "pitch_x_12": 6,
    "overhang_left": 12,
    "overhang_right": 12,
    "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5,
    "web_depth": 3.5,
    "ply_thickness": 1.5,
    "gable_stud_spacing": 16,
}


def worked(*layers, **changes):
    """The worked example with each layer's changes applied in turn; a value of
    None removes the key."""
    params = dict(WORKED)
    for layer in (*layers, changes):
        params.update(layer)
    return {k: v for k, v in params.items() if v is not None}
