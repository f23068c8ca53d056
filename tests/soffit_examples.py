"""Inputs the soffit planner tests start from: a 6/12 truss on a 240 span as a
duck-typed stand-in (eave points (-12, -2) and (252, -2), peak (120, 60)), a
240 array, the parameters of a GABLE soffit on a DROP sub-fascia, and the
return plan of a HIP return at the main pitch."""

import math
import types

PHI = math.atan(0.5)


def member(name, *points):
    return types.SimpleNamespace(name=name, points=tuple(points))


def geometry(left=(-12.0, -2.0), right=(252.0, -2.0), members=None, **changes):
    values = dict(span=240.0, phi=PHI, ply=1.5, top_chord_depth=3.5, peak_x=120.0, peak_y=60.0, overhang_left=12.0,
                  overhang_right=12.0)
    values.update(changes)
    if members is None:
        members = (member("BC", (0.0, 0.0), (240.0, 0.0), (120.0, 3.5)),
                   member("TCL", (0.0, 0.0), (120.0, 60.0), left),
                   member("TCR", (240.0, 0.0), (120.0, 60.0), right))
    return types.SimpleNamespace(normal_members=members, **values)


def array_plan(**changes):
    values = dict(array_length=240.0, gable_mode="ON")
    values.update(changes)
    return types.SimpleNamespace(**values)


EAVE = {
    "advanced_options": "YES", "sub_fascia_option": "YES", "rake_board_option": "YES",
    "finish_fascia_option": "YES", "soffit_option": "YES", "soffit_type": "GABLE",
    "finish_fascia_thickness": 1.0, "finish_fascia_depth": 6.0, "soffit_thickness": 0.5, "soffit_offset": 0.0,
    "soffit_extension": 0.0, "sub_fascia_type": "DROP", "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5,
    "rake_board_depth": 5.5, "gable_overhang_front": 12.0, "gable_overhang_back": 12.0,
}


def params(*layers, **changes):
    """EAVE, then the layers and the changes merged in order; a value of None removes the key."""
    merged = dict(EAVE)
    for layer in (*layers, changes):
        merged.update(layer)
    return {k: v for k, v in merged.items() if v is not None}


def return_plan(**changes):
    """An enabled HIP return at the main pitch: extension 12, length 40, DROP sub-fascia 1.5 x 5.5."""
    values = dict(enabled=True, return_type="HIP", pitch=6.0, phi3=PHI, zeta=math.pi / 4, extension=12.0,
                  length=40.0, returnext2mod=0.0, tcy4mod=0.0, tcy4rmod=0.0, fascia_type="DROP", fascia_width=1.5,
                  fascia_depth=5.5, fy2l=-2.75, fy2r=-2.75)
    values.update(changes)
    return types.SimpleNamespace(**values)


def settings(**changes):
    """The ten values the entry hands to the return road."""
    values = dict(finish_enabled=True, soffit_enabled=True, soffit_type="BOX", finish_material="FASCIAWHITE",
                  soffit_material="SOFFITWHITE", ff_thk=1.0, ff_depth=6.0, soffit_thk=0.5, soffit_offset=0.0,
                  soffit_ext=0.0)
    values.update(changes)
    return values


def rows(plan):
    """The solids as plain tuples, in order."""
    return [(s.name, s.kind, s.base, s.extrusion, s.side, s.location) for s in plan.solids]


def names(plan):
    return [s.name for s in plan.solids]
