"""Geometries the plate tests start from.

`synthetic` is the small stand-in truss of the plate examples: span 240,
heel joints at x = 10 and 230, pitch 6/12, bottom-chord top at 3.25. It is a
plain namespace, so a test sets exactly the fields a layout reads."""

import math
from types import SimpleNamespace

from fink_examples import worked

from tarvok_truss_core import fink_truss_solver as fts


def synthetic(**changes):
    values = dict(
        span=240.0, scarf_total=10.0, phi=math.atan(0.5), bottom_chord_top=3.25, heel_type="STANDARD",
        heel_height=4.0, top_chord_depth=3.5, bottom_chord_depth=3.5, web_depth=3.5, buttcut=0.25,
        slider_depth=None, peak_x=120.0, peak_y=60.0, normal_members=(), gable_members=(),
    )
    values.update(changes)
    return SimpleNamespace(**values)


def member(name, *points, grain_angle=0.0):
    return fts.MemberProfile(name, tuple(points), grain_angle)


def fink(unit="IMPERIAL", **changes):
    """The Fink truss of the worked parameters (in millimetres for METRIC)."""
    params = worked(changes)
    if unit == "METRIC":
        params = {k: v * 25.4 if k != "pitch_x_12" and isinstance(v, (int, float)) else v for k, v in params.items()}
    return fts.calculate_fink(params, unit)


def by_name(plates):
    return {p.name: p for p in plates}


def layout(plates):
    """(name, centre x, centre z, width, height, rotation) of each plate."""
    return [(p.name, p.center_x, p.center_z, p.width, p.height, p.rotation) for p in plates]
