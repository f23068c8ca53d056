"""Every mesh of a built house is a closed solid wound outward: each edge is used once in each direction and the
signed volume in the mesh's own coordinates is positive."""
import json
import pathlib
from collections import Counter

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[1]
EXAMPLE = json.loads((ROOT / "examples" / "house_30x40.json").read_text())
# A raised (vertical) heel, wood gussets, "H2.5A" ties and full roof returns.
VARIANT = dict(raised_heel="YES", heel_height=18, plate_type="WOOD", tie_type="H2.5A", roof_return_type="Full")


def mesh_arrays(mesh):
    """(coordinates n x 3, loop starts, loop totals, loop vertices) of a mesh."""
    coords = np.empty(3 * len(mesh.vertices))
    mesh.vertices.foreach_get("co", coords)
    starts = np.empty(len(mesh.polygons), dtype=np.int64)
    totals = np.empty(len(mesh.polygons), dtype=np.int64)
    mesh.polygons.foreach_get("loop_start", starts)
    mesh.polygons.foreach_get("loop_total", totals)
    loops = np.empty(len(mesh.loops), dtype=np.int64)
    mesh.loops.foreach_get("vertex_index", loops)
    return coords.reshape(-1, 3), starts, totals, loops


def solid_faults(coords, starts, totals, loops):
    """(directed edges not used exactly once, edges without their reverse, signed volume)."""
    nxt = np.arange(len(loops)) + 1
    ends = starts + totals
    nxt[ends - 1] = starts
    edges = Counter(zip(loops.tolist(), loops[nxt].tolist()))
    repeated = sum(1 for n in edges.values() if n != 1)
    unpaired = sum(1 for a, b in edges if (b, a) not in edges)
    a = coords[loops]
    b = coords[loops[nxt]]
    # Each polygon fanned from its first corner; the volume of the tetrahedra to the origin.
    first = coords[np.repeat(loops[starts], totals)]
    volume = np.einsum("ij,ij->i", first, np.cross(a, b)).sum() / 6.0
    return repeated, unpaired, volume


@pytest.fixture(scope="module", params=["example", "variant"])
def house_meshes(request):
    """Name -> (repeated, unpaired, volume, extent) of every mesh of the house, built once per house."""
    import bpy
    from tarvok_truss_core import assembly_scene_builder
    from tarvok_truss_core._host import preferences

    placement = json.loads(json.dumps(EXAMPLE))
    if request.param == "variant":
        placement["parameters"].update(VARIANT)
    bpy.ops.wm.read_factory_settings(use_empty=True)
    preferences.PREFERENCES.materials_option = "ON"
    preferences.PREFERENCES.lumber_texture = "YES"
    try:
        assembly_scene_builder.create_common_fink_assembly_from_json(bpy.context, json.dumps(placement))
        found = {}
        for mesh in bpy.data.meshes:
            arrays = mesh_arrays(mesh)
            extent = float(np.ptp(arrays[0], axis=0).prod()) if len(arrays[0]) else 0.0
            found[mesh.name] = (*solid_faults(*arrays), extent)
        yield found
    finally:
        bpy.ops.wm.read_factory_settings(use_empty=True)


def test_every_mesh_is_a_closed_solid_wound_outward(house_meshes):
    assert len(house_meshes) > 800
    open_meshes = [name for name, (repeated, unpaired, _, _) in house_meshes.items() if repeated or unpaired]
    assert open_meshes == []
    # Volume positive and not a rounding remnant: at least a thousandth of the bounding box.
    inward = [name for name, (_, _, volume, extent) in house_meshes.items() if not volume > 1e-3 * extent]
    assert inward == []


def test_house_holds_every_kind_of_solid(house_meshes):
    """The check above covers the trusses, the envelope and the hardware of both houses."""
    names = " ".join(house_meshes)
    for part in ("TCL", "BC", "ROOF_SHEATHING", "Gutter", "Downspout", "TARVOK_HARDWARE_"):
        assert part.lower() in names.lower(), part
