"""Stand-in for the add-on's grain rule of planar prisms."""

import math


def _length(v):
    return math.sqrt(sum(float(c) * float(c) for c in v))


def prism_grain_axis(base, extrusion, name):
    """The longest of the extrusion and the base edges: the member's length axis."""
    best = tuple(float(c) for c in extrusion)
    points = [tuple(float(c) for c in p) for p in base]
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        edge = tuple(q - p for p, q in zip(a, b))
        if _length(edge) > _length(best):
            best = edge
    return best
