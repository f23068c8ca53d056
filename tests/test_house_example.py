"""The example as a user runs it: build the house, save it, render a preview; then check the saved file in a
fresh process."""

import json
import os
import pathlib
import struct
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[1]
SCRIPT = ROOT / "examples" / "build_house.py"

# Opens the saved file and reports what the test checks, as JSON.
CHECK = r"""
import json, sys
from collections import Counter
import bpy
from tarvok_truss_core import assembly_scene_builder as B

bpy.ops.wm.open_mainfile(filepath=sys.argv[1])
objects = bpy.data.objects
assemblies = [o.name for o in objects if o.parent is None and o.get("tarvok_object_type") == "TRUSS_ASSEMBLY"]
assembly = objects[assemblies[0]]
array = B.calculate_truss_array_plan(json.loads(assembly["tarvok_parameters_json"]))
groups = sorted((o.name, o["tarvok_station"]) for o in assembly.children
                if o.get("tarvok_object_type") == "TRUSS_GROUP")
roles = Counter((o.get("tarvok_object_type"), o.get("tarvok_collection_role")) for o in objects)
scene = bpy.context.scene
house = bpy.data.collections.get("PREVIEW_HOUSE")
tarvok = bpy.data.collections["tarvok_truss"]


def world_z(objs):
    return [(o.matrix_world @ v.co).z for o in objs for v in o.data.vertices]


def closed_outward(o):
    mesh, edges = o.data, Counter()
    volume = 0.0
    for polygon in mesh.polygons:
        ring = list(polygon.vertices)
        edges.update(zip(ring, ring[1:] + ring[:1]))
        a = mesh.vertices[ring[0]].co
        for b, c in zip(ring[1:], ring[2:]):
            volume += a.dot(mesh.vertices[b].co.cross(mesh.vertices[c].co)) / 6.0
    return all(n == 1 and edges[(b, a)] == 1 for (a, b), n in edges.items()) and volume > 0.0


chords = [o for o in objects if o.get("tarvok_member_name") == "BC"]
downspouts = [o for o in objects if o.get("tarvok_object_type") == "ROOF_DOWNSPOUT"]
print(json.dumps({
    "camera": [scene.camera.name, scene.camera.type] if scene.camera else None,
    "suns": [o.name for o in objects if o.type == "LIGHT" and o.data.type == "SUN"],
    "render": [scene.render.engine, scene.cycles.device, scene.cycles.samples, scene.render.resolution_x,
               scene.render.resolution_y, scene.render.resolution_percentage],
    "house": None if house is None else {
        "at_scene_root": house.name in scene.collection.children,
        "in_assembly": house.name in [c.name for c in tarvok.children_recursive],
        "objects": sorted(o.name for o in house.objects),
        "materials": sorted({m.name for o in house.objects for m in o.data.materials}),
        "closed_outward": all(closed_outward(o) for o in house.objects),
        "tarvok_keys": sorted({k for o in house.objects for k in o.keys() if k.startswith("tarvok")}),
        "elsewhere": sorted(c.name for o in house.objects for c in o.users_collection if c != house),
        "walls_z": [min(world_z([o for o in house.objects if o.name.startswith("PREVIEW_WALL_")])),
                    max(world_z([o for o in house.objects if o.name.startswith("PREVIEW_WALL_")]))],
        "ground_z": max(world_z([house.objects["PREVIEW_GROUND"]])),
    },
    "bearing_z": min(world_z(chords)),
    "downspout_foot_z": min(world_z(downspouts)),
    "images": sorted((i.name, i.packed_file is not None, i.size[0] >= 256) for i in bpy.data.images
                     if i.get("tarvok_texture_file")),
    "assemblies": assemblies,
    "groups": groups,
    "stations": sorted((s.name, s.station) for s in array.stations),
    "types": Counter(o.get("tarvok_object_type") for o in objects),
    "return_roles": {role: n for (kind, role), n in roles.items() if kind == "ROOF_RETURN"},
    "record": {k: v for k, v in assembly.items() if k.endswith("_count")},
}))
"""

SHOWN = ["TRUSS_GROUP", "TRUSS_MEMBER", "TRUSS_CONNECTOR_PLATE", "TRUSS_HARDWARE", "HEEL_BLOCK", "ROOF_SHEATHING",
         "ROOF_CLADDING", "RIDGE_CAP", "ROOF_RETURN", "ROOF_BATTEN", "GABLE_WALL_SHEATHING", "GABLE_WALL_CLADDING",
         "EAVE_GABLE_FRAMING", "CEILING_GYPSUM", "CEILING_BATTEN", "ROOF_GUTTER", "ROOF_DOWNSPOUT", "FINISH_FASCIA",
         "SOFFIT", "CEILING_INSULATION"]


def png_size(path):
    header = path.read_bytes()[:24]
    assert header[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", header[16:24])


def check_saved(blend):
    check = subprocess.run([sys.executable, "-c", CHECK, str(blend)], capture_output=True, text=True,
                           env=dict(os.environ), timeout=300)
    assert check.returncode == 0, check.stderr[-3000:]
    return json.loads(check.stdout.splitlines()[-1])


def ready_to_render(found, size, samples):
    assert found["camera"] == ["PREVIEW_CAMERA", "CAMERA"] and found["suns"] == ["PREVIEW_SUN"]
    assert found["render"] == ["CYCLES", "CPU", samples, *size, 100]


def test_the_saved_file_is_ready_to_render_without_a_render(tmp_path):
    blend = tmp_path / "house.blend"
    run = subprocess.run([sys.executable, str(SCRIPT), "--blend", str(blend), "--size", "320", "180",
                          "--samples", "8"], capture_output=True, text=True, cwd=tmp_path, env=dict(os.environ),
                         timeout=600)
    assert run.returncode == 0, run.stderr[-3000:]
    assert run.stdout.splitlines() == [str(blend)]
    assert not (tmp_path / "house_30x40.png").exists()
    ready_to_render(check_saved(blend), (320, 180), 8)


def test_build_house_example(tmp_path):
    blend, png = tmp_path / "house.blend", tmp_path / "house.png"
    run = subprocess.run([sys.executable, str(SCRIPT), "--blend", str(blend), "--render", "--png", str(png),
                          "--size", "160", "90", "--samples", "4"], capture_output=True, text=True, cwd=tmp_path,
                         env=dict(os.environ), timeout=600)
    assert run.returncode == 0, run.stderr[-3000:]
    lines = run.stdout.splitlines()
    assert lines.index(str(blend)) < lines.index(str(png)) == len(lines) - 1
    assert [sum(path.name in line for line in lines) for path in (blend, png)] == [1, 1]  # each path once
    assert png_size(png) == (160, 90)

    found = check_saved(blend)
    ready_to_render(found, (160, 90), 4)
    house = found["house"]
    assert house["objects"] == ["PREVIEW_GROUND", "PREVIEW_WALL_BACK", "PREVIEW_WALL_FRONT", "PREVIEW_WALL_LEFT",
                                "PREVIEW_WALL_RIGHT"]
    assert (house["at_scene_root"], house["in_assembly"], house["elsewhere"], house["tarvok_keys"]) == (
        True, False, [], [])
    assert len(house["materials"]) == 1 and house["closed_outward"]
    assert house["walls_z"] == pytest.approx([found["downspout_foot_z"], found["bearing_z"]], abs=1e-6)
    assert house["ground_z"] == pytest.approx(found["downspout_foot_z"], abs=1e-6)
    assert found["images"] and all(packed and large for _, packed, large in found["images"])
    assert len(found["assemblies"]) == 1
    assert found["groups"] == found["stations"] and len(found["groups"]) == 21
    types, record, roles = found["types"], found["record"], found["return_roles"]
    assert [t for t in SHOWN if not types.get(t)] == []
    assert record["tarvok_truss_count"] == types["TRUSS_GROUP"] - 2  # the two gable ends
    counted = {"tarvok_gable_sheathing_panel_count": "GABLE_WALL_SHEATHING",
               "tarvok_gable_cladding_count": "GABLE_WALL_CLADDING",
               "tarvok_eave_gable_framing_count": "EAVE_GABLE_FRAMING", "tarvok_roof_batten_count": "ROOF_BATTEN",
               "tarvok_ridge_cap_count": "RIDGE_CAP", "tarvok_ceiling_gypsum_count": "CEILING_GYPSUM",
               "tarvok_ceiling_batten_count": "CEILING_BATTEN", "tarvok_gutter_count": "ROOF_GUTTER",
               "tarvok_downspout_count": "ROOF_DOWNSPOUT", "tarvok_ceiling_insulation_count": "CEILING_INSULATION",
               "tarvok_heel_block_count": "HEEL_BLOCK"}
    assert {k: record[k] for k in counted} == {k: types.get(t, 0) for k, t in counted.items()}
    assert record["tarvok_soffit_count"] == types["FINISH_FASCIA"] + types["SOFFIT"]
    assert record["tarvok_roof_return_framing_count"] == roles.get("ROOF_RAFTER", 0) + roles.get("ROOF_FRAME", 0)
    assert record["tarvok_roof_return_sheathing_count"] + record["tarvok_roof_return_main_sheathing_count"] == \
        roles.get("ROOF_SHEATH", 0)
    assert record["tarvok_roof_cladding_count"] == types.get("ROOF_CLADDING", 0) + roles.get("ROOF_CLAD", 0)
