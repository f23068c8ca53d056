"""Gutters hang on the finish fascia and the roof layers reach the eave line for every sub-fascia type,
checked on the example house built in Blender."""

import json
import pathlib

import bpy  # noqa: F401  (makes mathutils importable)
import pytest
from mathutils import Vector
from mathutils.bvhtree import BVHTree

from tarvok_truss_core import assembly_scene_builder as B

HOUSE = json.loads((pathlib.Path(__file__).resolve().parents[1] / "examples" / "house_30x40.json").read_text())
# Returns that reach past the gable overhangs, so that they shape the main roof layers.
SHAPING = {"roof_return_extension": 24, "roof_return_length": 72}


def build(bpy, **changes):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    house = json.loads(json.dumps(HOUSE))
    house["parameters"].update(changes)
    B.create_common_fink_assembly_from_json(bpy.context, json.dumps(house))
    bpy.context.view_layer.update()
    return [obj for obj in bpy.data.objects if obj.type == "MESH"]


def world_points(obj):
    return [obj.matrix_world @ vertex.co for vertex in obj.data.vertices]


def tree(objects):
    points, faces = [], []
    for obj in objects:
        faces += [[len(points) + i for i in polygon.vertices] for polygon in obj.data.polygons]
        points += world_points(obj)
    return BVHTree.FromPolygons(points, faces)


def of_type(objects, kind):
    return [obj for obj in objects if obj.get("tarvok_object_type") == kind]


# How far the gutter's back lies inside the finish fascia's outer face, in metres: none, but for the SQUARE
# sub-fascia, whose finish fascia is tilted with it.
@pytest.mark.parametrize("sub_fascia_type, inset", [("DROP", 0.0), ("BEVEL", 0.0), ("FLUSH", 0.0),
                                                    ("SQUARE", 0.002)])
def test_the_gutter_back_meets_the_finish_fascia(blank_file, sub_fascia_type, inset):
    objects = build(blank_file, sub_fascia_type=sub_fascia_type)
    gutters, fascias = of_type(objects, "ROOF_GUTTER"), of_type(objects, "FINISH_FASCIA")
    gutter_tree, fascia_tree = tree(gutters), tree(fascias)
    points = [p for g in gutters for p in world_points(g)]
    low = Vector([min(p[k] for p in points) for k in range(3)])
    high = Vector([max(p[k] for p in points) for k in range(3)])
    middle = (low + high) / 2.0  # mid-eave, half-way up the gutter
    for outward in (Vector((-1.0, 0.0, 0.0)), Vector((1.0, 0.0, 0.0))):
        back = gutter_tree.ray_cast(middle, outward)[0]  # from inside the building out onto the gutter's back
        face = fascia_tree.ray_cast(middle + 10.0 * outward, -outward)[0]  # from outside onto the fascia
        assert back is not None and face is not None
        assert (back - face).dot(-outward) == pytest.approx(inset, abs=2e-5)


def eave_edges(objects, layer):
    """Left and right eave x of the main roof layer ("SHEATHING" or "CLADDING"), shaped or not."""
    main = [obj for obj in objects
            if obj.get("tarvok_object_type") == f"ROOF_{layer}"
            or obj.get("tarvok_roof_return_kind") == f"MAIN_RETURN_SHAPED_{layer}"]
    xs = [p.x for obj in main for p in world_points(obj)]
    return min(xs), max(xs)


@pytest.mark.parametrize("sub_fascia_type", ["DROP", "FLUSH"])
def test_shaped_main_layers_end_on_the_eave_line(blank_file, sub_fascia_type):
    plain = build(blank_file, sub_fascia_type=sub_fascia_type, roof_return_option="NO")
    edges = {layer: eave_edges(plain, layer) for layer in ("SHEATHING", "CLADDING")}
    sub_fascia = [p.x for obj in plain if obj.name.startswith("SUBFASCIA_") for p in world_points(obj)]
    assert edges["SHEATHING"][0] < min(sub_fascia) and edges["SHEATHING"][1] > max(sub_fascia)
    shaped = build(blank_file, sub_fascia_type=sub_fascia_type, **SHAPING)
    assert any(obj.get("tarvok_roof_return_kind") == "MAIN_RETURN_SHAPED_SHEATHING" for obj in shaped)
    for layer, (left, right) in edges.items():
        assert eave_edges(shaped, layer) == pytest.approx((left, right), abs=1e-6)
