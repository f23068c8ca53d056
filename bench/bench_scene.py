"""Microseconds per truss-member object through the scene builder beside the
plain-bpy floor, in one run.

Our path: `_create_member_object`, that is `_prism_mesh_data`, the glue's bulk
fill, the wood-grain UVs and seven custom properties. The floor makes the very
same meshes and properties with the plainest bpy calls: `from_pydata`,
`validate`, `update`, `objects.new`, `link`, the parent, one UV `foreach_set`
of UVs worked out beforehand, and the seven properties.

Run with the package importable (installed, or PYTHONPATH=<build>/stage).
"""
import json
import statistics
import time

import bpy

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core import fink_truss_solver

TRUSS = dict(span=288, pitch_x_12=6, overhang_left=12, overhang_right=12, top_chord_depth=3.5,
             bottom_chord_depth=3.5, web_depth=3.5, ply_thickness=1.5, gable_stud_spacing=16)
TRUSSES = 40
ROUNDS = 7
SCALE = 0.0254
WOOD_UV = (120 * SCALE, 5 * SCALE)


def fresh_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    collection = bpy.data.collections.new("Trusses")
    bpy.context.scene.collection.children.link(collection)
    return collection


def ours(collection, members, ply):
    for t in range(TRUSSES):
        parent = bpy.data.objects.new(f"TRUSS_{t}", None)
        collection.objects.link(parent)
        for profile in members:
            B._create_member_object(collection, parent, f"TRUSS_{t}", profile, SCALE, ply, None, WOOD_UV)


def floor(collection, members, prepared):
    for t in range(TRUSSES):
        truss_name = f"TRUSS_{t}"
        parent = bpy.data.objects.new(truss_name, None)
        collection.objects.link(parent)
        for profile, (vertices, faces, uv) in zip(members, prepared):
            name = f"{truss_name}.{profile.name}"
            mesh = bpy.data.meshes.new(name + ".MESH")
            mesh.from_pydata(vertices, [], faces)
            mesh.validate(clean_customdata=False)
            mesh.update(calc_edges=True)
            mesh.uv_layers.new(name="UVMap").data.foreach_set("uv", uv)
            obj = bpy.data.objects.new(name, mesh)
            collection.objects.link(obj)
            obj.parent = parent
            obj["tarvok_object_type"] = "TRUSS_MEMBER"
            obj["tarvok_generated"] = True
            obj["tarvok_member_name"] = profile.name
            obj["tarvok_truss_name"] = truss_name
            obj["tarvok_grain_angle_radians"] = profile.grain_angle
            obj["tarvok_profile_json"] = json.dumps(profile.points)
            obj["tarvok_profile_point_count"] = len(profile.points)


def timed(run, objects):
    start = time.perf_counter()
    run()
    return (time.perf_counter() - start) / objects * 1e6


def main():
    geometry = fink_truss_solver.calculate_fink(TRUSS, "IMPERIAL")
    members = geometry.normal_members
    objects = TRUSSES * len(members)

    # The floor's inputs, made once: the same mesh data and the UVs our path writes.
    collection = fresh_scene()
    parent = bpy.data.objects.new("P", None)
    prepared = []
    for profile in members:
        vertices, faces = B._prism_mesh_data(profile, SCALE, geometry.ply)
        obj = B._create_member_object(collection, parent, "P", profile, SCALE, geometry.ply, None, WOOD_UV)
        uv = [0.0] * (2 * len(obj.data.loops))
        obj.data.uv_layers["UVMap"].data.foreach_get("uv", uv)
        prepared.append((vertices, faces, uv))

    ours_us, floor_us = [], []
    for _ in range(ROUNDS):
        collection = fresh_scene()
        ours_us.append(timed(lambda: ours(collection, members, geometry.ply), objects))
        collection = fresh_scene()
        floor_us.append(timed(lambda: floor(collection, members, prepared), objects))
    ours_median, floor_median = statistics.median(ours_us), statistics.median(floor_us)
    print(f"{objects} member objects per round ({TRUSSES} trusses x {len(members)} members), {ROUNDS} rounds")
    print(f"scene builder  median {ours_median:8.1f} us per member object")
    print(f"plain bpy floor median {floor_median:8.1f} us per member object")
    print(f"ratio {ours_median / floor_median:.2f}")


if __name__ == "__main__":
    main()
