"""Placement results the assembly builder tests start from: a small gable
roof in inches (240 in span over 6.096 Blender units, 96 in of building,
trusses at 24 in) and the house of the example with every component on."""

import json
import pathlib

from fink_examples import WORKED

HOUSE_FILE = pathlib.Path(__file__).resolve().parents[1] / "examples" / "house_30x40.json"
HOUSE = json.loads(HOUSE_FILE.read_text())

SMALL = dict(WORKED, building_length=96, truss_spacing=24, gable_end_trusses="YES", finish_fascia_thickness=0.75,
             finish_fascia_depth=5.5, soffit_thickness=0.375, soffit_offset=0, soffit_extension=0)
IDENTITY = [[1.0, 0.0, 0.0, 0.0], [0.0, 1.0, 0.0, 0.0], [0.0, 0.0, 1.0, 0.0], [0.0, 0.0, 0.0, 1.0]]


def placement(parameters=SMALL, **changes):
    """A placement result of `parameters`; a change to None removes its key."""
    result = {
        "family_id": "COMMON",
        "unit_system": "IMPERIAL",
        "parameters": dict(parameters),
        "placement_matrix": [list(row) for row in IDENTITY],
        "dimensions": {"span_blender_units": parameters["span"] * 0.0254, "span_meters": parameters["span"] * 0.0254},
    }
    result.update(changes)
    return {k: v for k, v in result.items() if v is not None}


def house(**changes):
    """The example house on a shorter building (a few trusses), every component on."""
    parameters = dict(HOUSE["parameters"], building_length=120)
    parameters.update(changes)
    return placement({k: v for k, v in parameters.items() if v is not None})


def snapshot(bpy):
    """Names of every object, mesh, material, image and collection of the file."""
    return {kind: sorted(item.name for item in getattr(bpy.data, kind))
            for kind in ("objects", "meshes", "materials", "images", "collections")}
