"""Every mesh of a built house is a closed solid wound outward: each edge is used once in each direction and the
signed volume in the mesh's own coordinates is positive."""
import json
import pathlib

import numpy as np
import pytest
from scene_helpers import mesh_arrays, solid_faults

ROOT = pathlib.Path(__file__).resolve().parents[1]
EXAMPLE = json.loads((ROOT / "examples" / "house_30x40.json").read_text())
# A raised (vertical) heel, wood gussets, "H2.5A" ties and full roof returns.
VARIANT = dict(raised_heel="YES", heel_height=18, plate_type="WOOD", tie_type="H2.5A", roof_return_type="Full")


@pytest.fixture(scope="module", params=["example", "variant"])
def house_meshes(request):
    """Name -> (repeated edges, unpaired edges, signed volume, bounding-box volume, object type) of every mesh of
    the house, built once per house."""
    import bpy
    from tarvok_truss_core import assembly_scene_builder
    from tarvok_truss_core._host import preferences

    placement = json.loads(json.dumps(EXAMPLE))
    if request.param == "variant":
        placement["parameters"].update(VARIANT)
    settings = preferences.PREFERENCES
    before = settings.materials_option, settings.lumber_texture
    bpy.ops.wm.read_factory_settings(use_empty=True)
    settings.materials_option, settings.lumber_texture = "ON", "YES"
    try:
        assembly_scene_builder.create_common_fink_assembly_from_json(bpy.context, json.dumps(placement))
        kinds = {o.data.name: o.get("tarvok_object_type") for o in bpy.data.objects if o.type == "MESH"}
        found = {}
        for mesh in bpy.data.meshes:
            arrays = mesh_arrays(mesh)
            extent = float(np.ptp(arrays[0], axis=0).prod()) if len(arrays[0]) else 0.0
            found[mesh.name] = (*solid_faults(*arrays), extent, kinds.get(mesh.name))
        yield found
    finally:
        settings.materials_option, settings.lumber_texture = before
        bpy.ops.wm.read_factory_settings(use_empty=True)


def test_every_mesh_is_a_closed_solid_wound_outward(house_meshes):
    assert len(house_meshes) > 800
    open_meshes = [name for name, (repeated, unpaired, *_) in house_meshes.items() if repeated or unpaired]
    assert open_meshes == []
    # Volume positive and not a rounding remnant: at least a thousandth of the bounding box.
    inward = [name for name, (_, _, volume, extent, _) in house_meshes.items() if not volume > 1e-3 * extent]
    assert inward == []


def test_house_holds_every_kind_of_solid(house_meshes):
    """The check above covers the trusses, the envelope and the hardware of both houses."""
    kinds = {kind for *_, kind in house_meshes.values()}
    assert kinds & {"HEEL_BLOCK", "HEEL_PANEL_MEMBER"}  # solid blocks with holes, or panels at the raised heel
    assert kinds >= {"TRUSS_MEMBER", "TRUSS_CONNECTOR_PLATE", "TRUSS_HARDWARE", "ROOF_SHEATHING", "ROOF_CLADDING", "RIDGE_CAP",
                     "ROOF_RETURN", "ROOF_BATTEN", "GABLE_WALL_SHEATHING", "GABLE_WALL_CLADDING",
                     "EAVE_GABLE_FRAMING", "CEILING_GYPSUM", "CEILING_BATTEN", "ROOF_GUTTER", "ROOF_DOWNSPOUT",
                     "FINISH_FASCIA", "SOFFIT", "CEILING_INSULATION"}
