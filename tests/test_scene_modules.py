"""The scene modules as the host meets them: what they import, and the
headless stand-ins of the host modules."""

import math
import subprocess
import sys
import textwrap

import pytest

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core import connector_scene_objects as C
from tarvok_truss_core import constants, fink_truss_solver
from tarvok_truss_core import hurricane_tie_scene_objects as H
from tarvok_truss_core._host import hardware_asset_loader, material_assets, wood_uv


def test_imported_names_are_their_owners_objects():
    import json

    import bpy
    import mathutils

    assert B.MemberProfile is fink_truss_solver.MemberProfile
    assert B.FinkCalculationError is fink_truss_solver.FinkCalculationError
    assert B.FinkTieGeometryError is H.FinkTieGeometryError
    assert B.create_fink_metal_plate_objects is C.create_fink_metal_plate_objects
    assert B.ensure_wood_plate_material is C.ensure_wood_plate_material
    assert B.load_packed_tarvok_image is material_assets.load_packed_tarvok_image is C.load_packed_tarvok_image
    assert B.prism_grain_axis is wood_uv.prism_grain_axis
    assert (B.bpy, B.Matrix, B.json, B.math) == (bpy, mathutils.Matrix, json, math)
    assert B.ADDON_VERSION_STRING == constants.ADDON_VERSION_STRING
    assert H.load_hardware_mesh is hardware_asset_loader.load_hardware_mesh
    from tarvok_truss_core import fink_connector_layout, heel_block_planner, hurricane_tie_planner

    assert C.MetalPlateSpec is fink_connector_layout.MetalPlateSpec
    assert B.FinkPlateCalculationError is fink_connector_layout.FinkPlateCalculationError
    assert B.HeelPanelPlate is heel_block_planner.HeelPanelPlate
    assert B.calculate_fink_tie_plan is hurricane_tie_planner.calculate_fink_tie_plan
    from tarvok_truss_core import roof_cladding_planner, roof_envelope_planner

    assert B.RoofSheathingPlane is roof_envelope_planner.RoofSheathingPlane
    assert B.RidgeCapSolid is roof_cladding_planner.RidgeCapSolid
    from tarvok_truss_core import connector_type_router, truss_type_router

    assert B.calculate_common_truss is truss_type_router.calculate_common_truss
    assert B.normalize_common_truss_type is truss_type_router.normalize_common_truss_type
    assert B.calculate_common_plate_plan is connector_type_router.calculate_common_plate_plan


MISSING_HOST_MODULE = """
import sys
sys.modules["tarvok_truss_core._host.{host}"] = None
try:
    import tarvok_truss_core.{module}
except ImportError as error:
    print(type(error).__name__, error.name)
"""


@pytest.mark.parametrize("module, host", [
    ("assembly_scene_builder", "collection_manager"),
    ("assembly_scene_builder", "preferences"),
    ("connector_scene_objects", "material_assets"),
    ("hurricane_tie_scene_objects", "hardware_asset_loader"),
])
def test_a_missing_host_module_fails_the_import(module, host):
    code = textwrap.dedent(MISSING_HOST_MODULE.format(module=module, host=host))
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert run.stdout.split() == ["ModuleNotFoundError", f"tarvok_truss_core._host.{host}"], run.stderr


def test_names_are_looked_up_at_call_time(blank_file, monkeypatch):
    monkeypatch.delattr(B, "Matrix")
    with pytest.raises(NameError, match="name 'Matrix' is not defined"):
        B._placement_matrix({"placement_matrix": [[1, 0, 0, 0]] * 4})


def test_images_are_generated_once_and_found_by_name(blank_file):
    bpy = blank_file
    material = bpy.data.materials.new("TARVOK_ROOF_CLADDING_DB")
    material.diffuse_color = (0.42, 0.36, 0.29, 1.0)
    image = material_assets.load_packed_tarvok_image("Cambridge_Dual_Black.jpg", "TARVOK_ROOF_CLADDING_DB_IMAGE",
                                                     "roof cladding texture")
    assert material_assets.load_packed_tarvok_image("x.jpg", "TARVOK_ROOF_CLADDING_DB_IMAGE", "y") == image
    assert tuple(image.generated_color) == pytest.approx((0.42, 0.36, 0.29, 1.0))
    assert len(bpy.data.images) == 1


@pytest.mark.parametrize("asset_id", ["H1", "H10A", "H2.5A", "H2.5A_R"])
def test_hardware_meshes(blank_file, asset_id):
    bpy = blank_file
    mesh = hardware_asset_loader.load_hardware_mesh(asset_id)
    assert mesh["tarvok_asset_category"] == "HARDWARE" and hardware_asset_loader.load_hardware_mesh(asset_id) == mesh
    size = max(abs(c) for v in mesh.vertices for c in v.co)
    assert 0.01 < size < 0.5  # metres
    bpy.data.meshes.remove(mesh)
    assert hardware_asset_loader.load_hardware_mesh(asset_id)["tarvok_asset_category"] == "HARDWARE"


def test_unknown_hardware_asset():
    with pytest.raises(hardware_asset_loader.HardwareAssetError, match="^Unknown hardware asset: H9$"):
        hardware_asset_loader.load_hardware_mesh("H9")
    assert issubclass(hardware_asset_loader.HardwareAssetError, Exception)


@pytest.mark.parametrize("base, extrusion, axis", [
    (((0, 0, 0), (10, 0, 0), (10, 0, 2), (0, 0, 2)), (0, 1.5, 0), (10.0, 0.0, 0.0)),
    (((0, 0, 0), (0, 1.5, 0), (0, 1.5, 3.5), (0, 0, 3.5)), (0, 0, 0), (0.0, 0.0, 3.5)),
    (((0, 0, 0), (1, 0, 0), (1, 0, 1)), (0, 96, 0), (0.0, 96.0, 0.0)),
])
def test_grain_axis_is_the_longest_edge_or_the_extrusion(base, extrusion, axis):
    assert wood_uv.prism_grain_axis(base, extrusion, "FASCIA3") == axis
