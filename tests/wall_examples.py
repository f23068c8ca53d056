"""Records the wall and ceiling tests start from: the example gable (pitch
3/4: cosine 0.8, tangent 0.75; span 96; top chord 3.2 deep, 4 plumb; butt
cut 5) and a 240 in array with gable ends at both ends."""

import math
from types import SimpleNamespace


def gable(**changes):
    values = dict(phi=math.atan(0.75), span=96.0, peak_x=48.0, peak_y=36.0, top_chord_depth=3.2, buttcut=5.0,
                  ply=1.5)
    values.update(changes)
    return SimpleNamespace(**values)


def array(**changes):
    values = dict(array_length=240.0, gable_mode="ON")
    values.update(changes)
    return SimpleNamespace(**values)
