"""A whole assembly through the scene builder beside Blender's floor, in one run.

The building: the example house (every component on, materials and the
wood-grain lumber on) stretched to 40 trusses. Reported, each the median of
a few rounds on a file whose shared materials already exist:

- the build, `create_common_fink_assembly`, and the calculation road alone
  (the sixteen plan calculations);
- Blender's floor: the same objects made again with the plainest bpy calls
  from Python, from the built meshes' vertex and face lists (`from_pydata`,
  `validate`, `update`), one UV `foreach_set` per mesh, the material slots,
  the same custom properties, parents, transforms and collections;
- the build time over the floor;
- the rollback of a build that fails at its last step (the selection), beside
  one `batch_remove` of the same data-blocks.

Run with the package importable (installed, or PYTHONPATH=<build>/stage):
    python bench/bench_assembly.py
"""
import json
import pathlib
import statistics
import time

import bpy
from bench_timing import median_us

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core._host import preferences

HOUSE = pathlib.Path(__file__).resolve().parents[1] / "examples" / "house_30x40.json"
TRUSSES = 40
ROUNDS = 5


def placement():
    result = json.loads(HOUSE.read_text())
    parameters = result["parameters"]
    parameters["building_length"] = (TRUSSES - 1) * parameters["truss_spacing"]
    return result


def calculation_road(result):
    p, u = result["parameters"], result["unit_system"]
    g = B.calculate_common_truss(p, u)
    a = B.calculate_truss_array_plan(p)
    plates = B.calculate_common_plate_plan(g, p, u)
    B.calculate_fink_tie_plan(g, p, u)
    r = B.calculate_fink_roof_return_plan(g, a, p, u)
    e = B.calculate_fink_roof_envelope(g, p, r)
    B.calculate_fink_gable_sheathing_plan(g, a, p)
    B.calculate_fink_gable_cladding_plan(g, a, p)
    B.calculate_fink_eave_gable_framing_plan(g, a, e, p, u, r)
    B.calculate_fink_heel_block_plan(g, a, p, u, plates_enabled=plates.enabled, plate_thickness=plates.thickness)
    B.calculate_fink_roof_batten_plan(g, a, e, p, u)
    B.calculate_fink_roof_cladding_plan(g, a, e, p, u, r)
    B.calculate_fink_ceiling_gypsum_plan(g, a, p, u)
    B.calculate_fink_gutter_plan(g, a, e, p, u, r)
    B.calculate_fink_soffit_plan(g, a, p, u, r)
    B.calculate_fink_insulation_plan(g, a, p, u)
    return a


def built_data():
    """The objects and meshes of the file's builds (hardware meshes are the loader's, not ours)."""
    objects = [o for o in bpy.data.objects]
    meshes = [m for m in bpy.data.meshes if m.get("tarvok_asset_category") != "HARDWARE"]
    return objects, meshes


def clear():
    objects, meshes = built_data()
    bpy.data.batch_remove(ids=objects + meshes)


def timed(run):
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def capture(assembly):
    """Everything the floor needs to make the build's objects again, in creation order."""
    records = []

    def visit(obj):
        record = {"name": obj.name, "parent": obj.parent.name if obj.parent else None,
                  "collection": obj.users_collection[0].name, "properties": {k: obj[k] for k in obj.keys()},
                  "basis": None if obj.matrix_basis.is_identity else [list(r) for r in obj.matrix_basis]}
        mesh = obj.data
        if mesh is None:
            record["empty"] = (obj.empty_display_type, obj.empty_display_size)
        elif mesh.get("tarvok_asset_category") == "HARDWARE":
            record["shared_mesh"] = mesh.name
        else:
            polygons = mesh.polygons
            loops = [0] * len(mesh.loops)
            mesh.loops.foreach_get("vertex_index", loops)
            starts, totals = [0] * len(polygons), [0] * len(polygons)
            polygons.foreach_get("loop_start", starts)
            polygons.foreach_get("loop_total", totals)
            coords = [0.0] * (3 * len(mesh.vertices))
            mesh.vertices.foreach_get("co", coords)
            uv = None
            if mesh.uv_layers:
                uv = [0.0] * (2 * len(mesh.loops))
                mesh.uv_layers["UVMap"].data.foreach_get("uv", uv)
            record["mesh"] = {
                "name": mesh.name,
                "vertices": [tuple(coords[i:i + 3]) for i in range(0, len(coords), 3)],
                "faces": [tuple(loops[s:s + t]) for s, t in zip(starts, totals)],
                "uv": uv,
                "materials": [m.name for m in mesh.materials],
            }
        records.append(record)
        for child in sorted(obj.children, key=lambda o: o.name):
            visit(child)

    visit(assembly)
    return records


def floor(records):
    objects = bpy.data.objects
    for record in records:
        data = None
        if "mesh" in record:
            m = record["mesh"]
            data = bpy.data.meshes.new(m["name"])
            data.from_pydata(m["vertices"], [], m["faces"])
            data.validate(clean_customdata=False)
            data.update(calc_edges=True)
            if m["uv"] is not None:
                data.uv_layers.new(name="UVMap").data.foreach_set("uv", m["uv"])
            for name in m["materials"]:
                data.materials.append(bpy.data.materials[name])
        elif "shared_mesh" in record:
            data = bpy.data.meshes[record["shared_mesh"]]
        obj = objects.new(record["name"], data)
        if "empty" in record:
            obj.empty_display_type, obj.empty_display_size = record["empty"]
        bpy.data.collections[record["collection"]].objects.link(obj)
        if record["parent"]:
            obj.parent = objects[record["parent"]]
        if record["basis"]:
            obj.matrix_basis = record["basis"]
        for key, value in record["properties"].items():
            obj[key] = value


def main():
    result = placement()
    preferences.PREFERENCES.materials_option = "ON"
    preferences.PREFERENCES.lumber_texture = "YES"
    bpy.ops.wm.read_factory_settings(use_empty=True)
    array = calculation_road(result)
    road = median_us(lambda: calculation_road(result), rounds=21, calls=10) / 1e6

    assembly = B.create_common_fink_assembly(bpy.context, result)  # the shared materials now exist
    records = capture(assembly)
    objects, meshes = built_data()
    counts = (len(objects), len(meshes))
    builds, floors, batch = [], [], []
    for _ in range(ROUNDS):
        clear()
        builds.append(timed(lambda: B.create_common_fink_assembly(bpy.context, result)))
        clear()
        floors.append(timed(lambda: floor(records)))
        ids = sum(built_data(), [])
        batch.append(timed(lambda: bpy.data.batch_remove(ids=ids)))

    loose = bpy.data.collections.new("LOOSE")  # outside the view layer: the selection fails
    rollbacks, failed = [], []
    own = B._remove_created_data

    def rollback(objects, meshes):
        rollbacks.append(timed(lambda: own(objects, meshes)))

    B._remove_created_data = rollback
    for _ in range(ROUNDS):
        start = time.perf_counter()
        try:
            B.create_common_fink_assembly(bpy.context, result, assembly_collection_override=loose)
        except RuntimeError:
            failed.append(time.perf_counter() - start)
    B._remove_created_data = own
    assert len(failed) == ROUNDS and len(bpy.data.objects) == 0

    build, floor_time = statistics.median(builds), statistics.median(floors)
    print(f"{len(array.stations)} trusses, {counts[0]} objects, {counts[1]} meshes")
    print(f"build                {build * 1e3:8.1f} ms")
    print(f"  calculation road   {road * 1e3:8.1f} ms")
    print(f"plain-bpy floor      {floor_time * 1e3:8.1f} ms")
    print(f"build / floor        {build / floor_time:8.2f}")
    print(f"failed build         {statistics.median(failed) * 1e3:8.1f} ms")
    print(f"  its rollback       {statistics.median(rollbacks) * 1e3:8.1f} ms")
    print(f"batch_remove alone   {statistics.median(batch) * 1e3:8.1f} ms")


if __name__ == "__main__":
    main()
