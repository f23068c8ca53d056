"""Envelope objects: names, hierarchy, custom properties and materials of
every family, the list creators over their plans, their errors, and the
clean-up that leaves nothing of a failed call."""

import json
import math
from types import SimpleNamespace as NS

import pytest
from scene_helpers import data_snapshot

from tarvok_truss_core import assembly_scene_builder as B

Error = B.FinkGeometryError
BOX = ((0.0, 0.0), (1.5, 0.0), (1.5, 5.5), (0.0, 5.5))
BOX_JSON = "[[0.0, 0.0], [1.5, 0.0], [1.5, 5.5], [0.0, 5.5]]"
BASE = ((0.0, 0.0, 0.0), (12.0, 0.0, 0.0), (12.0, 1.5, 0.0), (0.0, 1.5, 0.0))
BASE_JSON = "[[0.0, 0.0, 0.0], [12.0, 0.0, 0.0], [12.0, 1.5, 0.0], [0.0, 1.5, 0.0]]"


@pytest.fixture
def scene(blank_file):
    bpy = blank_file
    collection = bpy.data.collections.new("ENVELOPE")
    bpy.context.scene.collection.children.link(collection)
    assembly = B._new_empty(collection, "ASSEMBLY", 1.0)
    return bpy, collection, assembly, bpy.data.materials.new("M")


def record(**fields):
    return NS(**fields)


def plane(side="LEFT", profile=((0.0, 0.0), (8.0, 6.0), (7.4, 6.8), (-0.6, 0.8))):
    return record(side=side, profile=profile, front_y=-12.0, back_y=372.0, thickness=0.5, normal=(-0.6, 0.8))


def wall_panel(name="GABLE_SHEATHING_FRONT", axis="Y", material_id="OSB"):
    return record(name=name, location="FRONT", layer=1, axis=axis, profile=BOX, depth_min=-2.0, depth_max=-1.5,
                  exterior_face="MIN", thickness=0.5, material_id=material_id)


def wall_cladding(name="GABLE_CLADDING_FRONT", axis="Y"):
    return record(name=name, location="HEEL_RIGHT_KELVO", axis=axis, profile=BOX, depth_min=-2.5, depth_max=-2.0,
                  exterior_face="MIN", thickness=0.5, material_id="LAP", material_vertical_offset=1.0,
                  material_horizontal_offset=0.0)


def framing(name="SUBFASCIA_LEFT", kind="SUBFASCIA", profile=BOX):
    return record(name=name, kind=kind, profile=profile, y_min=-12.0, y_max=372.0, grain_angle=0.25, side="LEFT",
                  location="EAVE", panel_index=3, structural=True)


def batten(name="ROOF_BATTEN_LEFT_001", kind="MAIN", profile=BOX):
    return record(name=name, kind=kind, side="LEFT", location="REGULAR", station_index=1, profile=profile, y_min=0.0,
                  y_max=360.0, grain_angle=0.6435)


def gypsum(profile=BOX):
    return record(name="GYPSUM_CEILING", profile=profile, y_min=0.0, y_max=360.0, thickness=0.5, inset=0.25)


def ceiling_batten(name="CEILING_BATTEN_001", profile=BOX):
    return record(name=name, location="REGULAR", station_index=1, profile=profile, y_min=0.0, y_max=360.0,
                  grain_angle=0.0)


def gutter(name="LEFT_GUTTER", path_xy=()):
    return record(name=name, side="LEFT", style="K5", profile=BOX, y_min=0.0, y_max=240.0, material_id="FFFFFF",
                  anchor_x=-12.0, path_xy=path_xy)


def downspout(name="DSP_LEFT_FRONT", centerline=((-14.0, 0.0), (-14.0, -96.0))):
    return record(name=name, side="LEFT", end="FRONT", section_type="RECTANGLE", centerline=centerline, y_center=2.0,
                  section_depth=2.0, section_width=3.0, diameter=3.0, material_id="FFFFFF")


def return_piece(name="HIP_RAFTER1_FRONT", role="ROOF_RAFTER", kind="RETURN_HIP_RAFTER1", base=BASE,
                 extrusion=(0.0, 0.0, 3.5)):
    return record(name=name, kind=kind, base=base, extrusion=extrusion, side="LEFT", location="FRONT",
                  collection_role=role, material_id="", support_offset=0.0, source="TARVOK_RETURN_SOLIDS")


def soffit(name="SOFFIT_LEFT", kind="SOFFIT", extrusion=(0.0, 0.0, 0.5)):
    return record(name=name, kind=kind, base=BASE, extrusion=extrusion, material_id="SOFFITWHITE", side="LEFT",
                  location="")


def insulation(name="INSUL1", base=BASE):
    return record(name=name, insulation_type="BATT", base=base, extrusion=(0.0, 0.0, 6.0), material_id="PFG",
                  bay_role="INTERIOR")


def sheet(name="CLADDING_LEFT", profile=((0.0, 0.0), (8.0, 6.0), (7.4, 6.8), (-0.6, 0.8))):
    return record(name=name, side="LEFT", profile=profile, y_min=-2.0, y_max=362.0, thickness=0.5, support_offset=0.75,
                  material_id="WW")


def ridge_cap(profile=BOX):
    return record(name="RIDGE_CAP", profile=profile, y_min=-2.0, y_max=362.0, width=12.0, thickness=0.1,
                  support_offset=1.25, material_id="WW")


# Each family: the call (collection, assembly, material), the object name and
# its custom properties in the order written.
FAMILIES = {
    "roof sheathing": (
        lambda c, a, m: B._create_roof_sheathing_object(c, a, plane(), 0.5, m, None), "ROOF_SHEATHING_LEFT",
        [("tarvok_object_type", "ROOF_SHEATHING"), ("tarvok_generated", True), ("tarvok_roof_side", "LEFT"),
         ("tarvok_sheathing_thickness", 0.5), ("tarvok_front_y", -12.0), ("tarvok_back_y", 372.0),
         ("tarvok_profile_json", "[[0.0, 0.0], [8.0, 6.0], [7.4, 6.8], [-0.6, 0.8]]")]),
    "gable sheathing": (
        lambda c, a, m: B._create_gable_sheathing_object(c, a, wall_panel(), 0.5, (m, None, (48.0, 96.0), None)),
        "GABLE_SHEATHING_FRONT",
        [("tarvok_object_type", "GABLE_WALL_SHEATHING"), ("tarvok_generated", True),
         ("tarvok_panel_name", "GABLE_SHEATHING_FRONT"), ("tarvok_panel_location", "FRONT"),
         ("tarvok_sheathing_layer", 1), ("tarvok_sheathing_axis", "Y"), ("tarvok_exterior_face", "MIN"),
         ("tarvok_sheathing_thickness", 0.5), ("tarvok_material_id", "OSB"), ("tarvok_depth_min", -2.0),
         ("tarvok_depth_max", -1.5), ("tarvok_profile_json", BOX_JSON)]),
    "gable cladding": (
        lambda c, a, m: B._create_gable_cladding_object(c, a, wall_cladding(), 0.5, m, None), "GABLE_CLADDING_FRONT",
        [("tarvok_object_type", "GABLE_WALL_CLADDING"), ("tarvok_generated", True),
         ("tarvok_gable_cladding_name", "GABLE_CLADDING_FRONT"),
         ("tarvok_gable_cladding_location", "HEEL_RIGHT_KELVO"), ("tarvok_gable_cladding_axis", "Y"),
         ("tarvok_exterior_face", "MIN"), ("tarvok_gable_cladding_thickness", 0.5), ("tarvok_material_id", "LAP"),
         ("tarvok_depth_min", -2.5), ("tarvok_depth_max", -2.0), ("tarvok_material_vertical_offset", 1.0),
         ("tarvok_material_horizontal_offset", 0.0), ("tarvok_profile_json", BOX_JSON)]),
    "eave and gable framing": (
        lambda c, a, m: B._create_eave_gable_framing_object(c, a, framing(), 0.5, m, None), "SUBFASCIA_LEFT",
        [("tarvok_object_type", "EAVE_GABLE_FRAMING"), ("tarvok_generated", True),
         ("tarvok_framing_kind", "SUBFASCIA"), ("tarvok_framing_name", "SUBFASCIA_LEFT"), ("tarvok_side", "LEFT"),
         ("tarvok_location", "EAVE"), ("tarvok_panel_index", 3), ("tarvok_structural_outlooker", True),
         ("tarvok_y_min", -12.0), ("tarvok_y_max", 372.0), ("tarvok_profile_json", BOX_JSON),
         ("tarvok_grain_angle_radians", 0.25)]),
    "roof batten": (
        lambda c, a, m: B._create_roof_batten_object(c, a, batten(), 0.5, m, None), "ROOF_BATTEN_LEFT_001",
        [("tarvok_object_type", "ROOF_BATTEN"), ("tarvok_generated", True),
         ("tarvok_batten_name", "ROOF_BATTEN_LEFT_001"), ("tarvok_batten_kind", "MAIN"), ("tarvok_side", "LEFT"),
         ("tarvok_location", "REGULAR"), ("tarvok_station_index", 1), ("tarvok_y_min", 0.0), ("tarvok_y_max", 360.0),
         ("tarvok_profile_json", BOX_JSON), ("tarvok_grain_angle_radians", 0.6435)]),
    "ceiling gypsum": (
        lambda c, a, m: B._create_ceiling_gypsum_object(c, a, gypsum(), 0.5, m), "GYPSUM_CEILING",
        [("tarvok_object_type", "CEILING_GYPSUM"), ("tarvok_generated", True), ("tarvok_gypsum_name", "GYPSUM_CEILING"),
         ("tarvok_gypsum_thickness", 0.5), ("tarvok_gypsum_inset", 0.25), ("tarvok_y_min", 0.0),
         ("tarvok_y_max", 360.0), ("tarvok_profile_json", BOX_JSON)]),
    "ceiling batten": (
        lambda c, a, m: B._create_ceiling_batten_object(c, a, ceiling_batten(), 0.5, m, None), "CEILING_BATTEN_001",
        [("tarvok_object_type", "CEILING_BATTEN"), ("tarvok_generated", True),
         ("tarvok_ceiling_batten_name", "CEILING_BATTEN_001"), ("tarvok_location", "REGULAR"),
         ("tarvok_station_index", 1), ("tarvok_y_min", 0.0), ("tarvok_y_max", 360.0),
         ("tarvok_profile_json", BOX_JSON), ("tarvok_grain_angle_radians", 0.0)]),
    "gutter": (
        lambda c, a, m: B._create_gutter_object(c, a, gutter(), 0.5, m), "LEFT_GUTTER",
        [("tarvok_object_type", "ROOF_GUTTER"), ("tarvok_generated", True), ("tarvok_gutter_name", "LEFT_GUTTER"),
         ("tarvok_side", "LEFT"), ("tarvok_gutter_style", "K5"), ("tarvok_gutter_material", "FFFFFF"),
         ("tarvok_y_min", 0.0), ("tarvok_y_max", 240.0), ("tarvok_profile_json", BOX_JSON),
         ("tarvok_anchor_x", -12.0), ("tarvok_path_xy_json", "[]")]),
    "downspout": (
        lambda c, a, m: B._create_downspout_object(c, a, downspout(), 0.5, m), "DSP_LEFT_FRONT",
        [("tarvok_object_type", "ROOF_DOWNSPOUT"), ("tarvok_generated", True), ("tarvok_gutter_name", "DSP_LEFT_FRONT"),
         ("tarvok_side", "LEFT"), ("tarvok_end", "FRONT"), ("tarvok_downspout_type", "RECTANGLE"),
         ("tarvok_gutter_material", "FFFFFF"), ("tarvok_y_center", 2.0), ("tarvok_section_depth", 2.0),
         ("tarvok_section_width", 3.0), ("tarvok_diameter", 3.0),
         ("tarvok_centerline_json", "[[-14.0, 0.0], [-14.0, -96.0]]")]),
    "roof return": (
        lambda c, a, m: B._create_roof_return_object(c, a, return_piece(), 0.5, m), "HIP_RAFTER1_FRONT",
        [("tarvok_object_type", "ROOF_RETURN"), ("tarvok_generated", True),
         ("tarvok_roof_return_kind", "RETURN_HIP_RAFTER1"), ("tarvok_roof_return_name", "HIP_RAFTER1_FRONT"),
         ("tarvok_side", "LEFT"), ("tarvok_location", "FRONT"), ("tarvok_collection_role", "ROOF_RAFTER"),
         ("tarvok_material_id", ""), ("tarvok_support_offset", 0.0), ("tarvok_source", "TARVOK_RETURN_SOLIDS"),
         ("tarvok_base_json", BASE_JSON), ("tarvok_extrusion_json", "[0.0, 0.0, 3.5]")]),
    "soffit": (
        lambda c, a, m: B._create_soffit_object(c, a, soffit(), 0.5, None, m), "SOFFIT_LEFT",
        [("tarvok_object_type", "SOFFIT"), ("tarvok_generated", True), ("tarvok_soffit_name", "SOFFIT_LEFT"),
         ("tarvok_side", "LEFT"), ("tarvok_location", ""), ("tarvok_soffit_material", "SOFFITWHITE"),
         ("tarvok_base_json", BASE_JSON), ("tarvok_extrusion_json", "[0.0, 0.0, 0.5]")]),
    "insulation": (
        lambda c, a, m: B._create_insulation_object(c, a, insulation(), 0.5, m, None), "INSUL1",
        [("tarvok_object_type", "CEILING_INSULATION"), ("tarvok_generated", True), ("tarvok_insulation_name", "INSUL1"),
         ("tarvok_insulation_type", "BATT"), ("tarvok_insulation_material", "PFG"),
         ("tarvok_insulation_bay_role", "INTERIOR"), ("tarvok_base_json", BASE_JSON),
         ("tarvok_extrusion_json", "[0.0, 0.0, 6.0]")]),
    "roof cladding": (
        lambda c, a, m: B._create_roof_cladding_solid_object(c, a, sheet(), 0.5, m, None, 0.6435), "CLADDING_LEFT",
        [("tarvok_object_type", "ROOF_CLADDING"), ("tarvok_generated", True), ("tarvok_cladding_name", "CLADDING_LEFT"),
         ("tarvok_roof_side", "LEFT"), ("tarvok_material_id", "WW"), ("tarvok_cladding_thickness", 0.5),
         ("tarvok_support_offset", 0.75), ("tarvok_y_min", -2.0), ("tarvok_y_max", 362.0),
         ("tarvok_profile_json", "[[0.0, 0.0], [8.0, 6.0], [7.4, 6.8], [-0.6, 0.8]]")]),
    "ridge cap": (
        lambda c, a, m: B._create_ridge_cap_object(c, a, ridge_cap(), 0.5, m, None), "RIDGE_CAP",
        [("tarvok_object_type", "RIDGE_CAP"), ("tarvok_generated", True), ("tarvok_cladding_name", "RIDGE_CAP"),
         ("tarvok_material_id", "WW"), ("tarvok_ridge_cap_width", 12.0), ("tarvok_ridge_cap_thickness", 0.1),
         ("tarvok_support_offset", 1.25), ("tarvok_y_min", -2.0), ("tarvok_y_max", 362.0),
         ("tarvok_profile_json", BOX_JSON)]),
}


@pytest.mark.parametrize("make, name, properties", FAMILIES.values(), ids=FAMILIES.keys())
def test_family_objects(scene, make, name, properties):
    bpy, collection, assembly, material = scene
    obj = make(collection, assembly, material)
    assert (obj.name, obj.data.name, obj.type) == (name, name + ".MESH", "MESH")
    assert (list(obj.users_collection), obj.parent) == ([collection], assembly)
    assert obj.matrix_parent_inverse == obj.matrix_parent_inverse.Identity(4)
    assert tuple(obj.location) == (0.0, 0.0, 0.0)
    assert list(obj.items()) == properties
    assert list(obj.data.materials) == [material]
    # UVs only where sizes are given: the sheathing bundle carries its own
    assert len(obj.data.uv_layers) == (name == "GABLE_SHEATHING_FRONT")


def test_vertices_are_scaled_and_properties_are_not(scene):
    bpy, collection, assembly, material = scene
    obj = B._create_gutter_object(collection, assembly, gutter(), 0.5, None)
    assert [tuple(v.co) for v in obj.data.vertices][3:5] == [(0.0, 0.0, 2.75), (0.0, 120.0, 0.0)]
    assert (obj["tarvok_y_max"], obj["tarvok_profile_json"]) == (240.0, BOX_JSON)


def test_second_build_gets_unique_names_and_keeps_the_plan_names(scene):
    bpy, collection, assembly, material = scene
    first = B._create_eave_gable_framing_object(collection, assembly, framing(), 1.0, None, None)
    second = B._create_eave_gable_framing_object(collection, assembly, framing(), 1.0, None, None)
    assert (first.name, second.name) == ("SUBFASCIA_LEFT", "SUBFASCIA_LEFT.001")
    assert second.data.name == "SUBFASCIA_LEFT.MESH.001"
    assert second["tarvok_framing_name"] == "SUBFASCIA_LEFT" and len(second.data.materials) == 0


@pytest.mark.parametrize("make", [
    lambda c, a: B._create_roof_sheathing_object(c, a, plane(), 1.0, None, (96.0, 48.0, False)),
    lambda c, a: B._create_eave_gable_framing_object(c, a, framing(), 1.0, None, (120.0, 5.0)),
    lambda c, a: B._create_insulation_object(c, a, insulation(), 1.0, None, (48.0, 48.0)),
    lambda c, a: B._create_ridge_cap_object(c, a, ridge_cap(), 1.0, None, (48.0, 48.0)),
])
def test_an_existing_layer_is_reused(scene, make):
    bpy, collection, assembly, material = scene
    obj = make(collection, assembly)
    assert [layer.name for layer in obj.data.uv_layers] == ["UVMap"]


# ---- wood grain of framing and battens ----

@pytest.mark.parametrize("make, grain", [
    (lambda c, a, uv: B._create_eave_gable_framing_object(c, a, framing(kind="SUBFASCIA"), 0.5, None, uv), None),
    (lambda c, a, uv: B._create_eave_gable_framing_object(c, a, framing(kind="OUTLOOKER"), 0.5, None, uv), None),
    (lambda c, a, uv: B._create_eave_gable_framing_object(c, a, framing(kind="RAKEBOARD"), 0.5, None, uv), 0.25),
    (lambda c, a, uv: B._create_eave_gable_framing_object(c, a, framing(kind="subfascia"), 0.5, None, uv), 0.25),
    (lambda c, a, uv: B._create_roof_batten_object(c, a, batten(kind="MAIN"), 0.5, None, uv), None),
    (lambda c, a, uv: B._create_roof_batten_object(c, a, batten(kind="COUNTER"), 0.5, None, uv), 0.6435),
    (lambda c, a, uv: B._create_roof_batten_object(c, a, batten(kind="main"), 0.5, None, uv), 0.6435),
    (lambda c, a, uv: B._create_ceiling_batten_object(c, a, ceiling_batten(), 0.5, None, uv), None),
])
def test_wood_grain_follows_the_kind(scene, make, grain):
    """Grain along Y (the extruded mapping) or at the solid's grain angle."""
    bpy, collection, assembly, material = scene
    mesh = make(collection, assembly, (3.0, 0.125)).data
    made = [tuple(d.uv) for d in mesh.uv_layers["UVMap"].data]
    if grain is None:
        B._assign_extruded_wood_uvs(mesh, 3.0, 0.125)
    else:
        B._assign_wood_uvs(mesh, B.MemberProfile("P", BOX, grain), 3.0, 0.125)
    assert [tuple(d.uv) for d in mesh.uv_layers["UVMap"].data] == made
    B._assign_wood_uvs(mesh, B.MemberProfile("P", BOX, 1.0), 3.0, 0.125)
    assert [tuple(d.uv) for d in mesh.uv_layers["UVMap"].data] != made
    assert len(make(collection, assembly, None).data.uv_layers) == 0


def test_replaced_uv_and_mesh_functions_are_called(scene, monkeypatch):
    bpy, collection, assembly, material = scene
    calls = []
    monkeypatch.setattr(B, "_assign_wood_uvs", lambda mesh, profile, length, width: calls.append(
        (type(profile) is B.MemberProfile, profile.name, profile.points, profile.grain_angle, length, width)))
    monkeypatch.setattr(B, "_assign_insulation_uvs", lambda mesh, w, h: calls.append(("insulation", w, h)))
    monkeypatch.setattr(B, "_framing_solid_mesh_data", lambda solid, scale: ([(0, 0, 0), (1, 0, 0), (0, 0, 1)],
                                                                            [(0, 1, 2)]))
    obj = B._create_roof_batten_object(collection, assembly, batten(kind="COUNTER"), 0.5, None, (3.0, 0.125))
    B._create_insulation_object(collection, assembly, insulation(), 0.5, None, (4.0, 8.0))
    assert calls == [(True, "ROOF_BATTEN_LEFT_001", BOX, 0.6435, 3.0, 0.125), ("insulation", 4.0, 8.0)]
    assert len(obj.data.vertices) == 3 and len(obj.data.polygons) == 1


# ---- lists ----

def test_roof_sheathing_list(scene):
    bpy, collection, assembly, material = scene
    envelope = record(sheathing_planes=(plane("LEFT"), plane("RIGHT")), material_id="OSB_HORZ", fascia_type="SQUARE",
                      fascia_extension=1.5, rake_extension=0.0)
    objects = B._create_roof_sheathing_objects(collection, assembly, envelope, 0.5, material, None)
    assert [o.name for o in objects] == ["ROOF_SHEATHING_LEFT", "ROOF_SHEATHING_RIGHT"]
    assert list(objects[1].keys())[2:] == [
        "tarvok_roof_side", "tarvok_sheathing_thickness", "tarvok_front_y", "tarvok_back_y", "tarvok_profile_json",
        "tarvok_roof_layer", "tarvok_material_id", "tarvok_fascia_type", "tarvok_fascia_extension",
        "tarvok_rake_extension"]
    assert [objects[1][k] for k in ("tarvok_roof_layer", "tarvok_material_id", "tarvok_fascia_extension")] == [
        "SHEATHING", "OSB_HORZ", 1.5]
    before = data_snapshot(bpy)
    assert B._create_roof_sheathing_objects(collection, assembly, record(sheathing_planes=()), 1.0, None, None) == []
    assert data_snapshot(bpy) == before


def test_gable_sheathing_list_looks_up_each_bundle(scene):
    bpy, collection, assembly, material = scene
    other = bpy.data.materials.new("OTHER")
    plan = record(panels=(wall_panel("GABLE_SHEATHING_FRONT"), wall_panel("HEEL_SHEATHING_R", "X", "PLY")))
    bundles = {"OSB": (material, None, (48.0, 96.0), None), "PLY": (other, material, (48.0, 96.0), (48.0, 96.0))}
    front, heel = B._create_gable_sheathing_objects(collection, assembly, plan, 0.5, bundles)
    assert (list(front.data.materials), list(heel.data.materials)) == ([material], [other, material])
    assert heel["tarvok_sheathing_axis"] == "X" and heel.data.vertices[0].co.x == pytest.approx(-1.0)


@pytest.mark.parametrize("gypsum_solid, battens, names", [
    (None, 3, ["CEILING_BATTEN_001", "CEILING_BATTEN_002", "CEILING_BATTEN_003"]),
    (gypsum(), 0, ["GYPSUM_CEILING"]),
    (gypsum(), 1, ["GYPSUM_CEILING", "CEILING_BATTEN_001"]),
    (None, 0, []),
])
def test_ceiling_list(scene, gypsum_solid, battens, names):
    bpy, collection, assembly, lumber = scene
    batten_collection = bpy.data.collections.new("BATTENS")
    board = bpy.data.materials.new("GYPSUM")
    plan = record(gypsum=gypsum_solid, battens=tuple(ceiling_batten(f"CEILING_BATTEN_{k:03d}") for k in (1, 2, 3)[:battens]))
    objects = B._create_ceiling_gypsum_objects(collection, batten_collection, assembly, plan, 1.0, board, lumber,
                                               (120.0, 5.0))
    assert [o.name for o in objects] == names
    for obj in objects:
        is_board = obj.name == "GYPSUM_CEILING"
        assert list(obj.users_collection) == [collection if is_board else batten_collection]
        assert list(obj.data.materials) == [board if is_board else lumber] and obj.parent == assembly
        assert len(obj.data.uv_layers) == (0 if is_board else 1)


def test_gutter_list_makes_gutters_then_downspouts(scene):
    bpy, collection, assembly, material = scene
    plan = record(gutters=(gutter("LEFT_GUTTER"), gutter("RIGHT_GUTTER", ((0, 0), (0, 10), (10, 10)))),
                  downspouts=tuple(downspout(n) for n in ("DSP_LEFT_FRONT", "DSP_LEFT_BACK", "DSP_RIGHT_FRONT",
                                                          "DSP_RIGHT_BACK")))
    objects = B._create_gutter_objects(collection, assembly, plan, 0.5, material)
    assert [o.name for o in objects] == ["LEFT_GUTTER", "RIGHT_GUTTER", "DSP_LEFT_FRONT", "DSP_LEFT_BACK",
                                         "DSP_RIGHT_FRONT", "DSP_RIGHT_BACK"]
    assert all(list(o.data.materials) == [material] and len(o.data.uv_layers) == 0 for o in objects)
    assert objects[1]["tarvok_path_xy_json"] == "[[0, 0], [0, 10], [10, 10]]"
    assert objects[1]["tarvok_y_max"] == 240.0 and len(objects[1].data.vertices) == 12


def test_soffit_material_follows_the_kind(scene):
    bpy, collection, assembly, material = scene
    plan = record(solids=(soffit("FASCIA_LEFT", "FINISH_FASCIA"), soffit("SOFFIT_LEFT"), soffit("X", "finish_fascia")))
    objects = B._create_soffit_objects(collection, assembly, plan, 1.0, None, material)
    assert [len(o.data.materials) for o in objects] == [0, 1, 1]
    assert [o["tarvok_object_type"] for o in objects] == ["FINISH_FASCIA", "SOFFIT", "finish_fascia"]
    assert all(len(o.data.uv_layers) == 0 and o.users_collection[0] == collection for o in objects)


def test_roof_cladding_list_puts_the_ridge_cap_last(scene):
    bpy, collection, assembly, material = scene
    plan = record(cladding_solids=(sheet("CLADDING_LEFT"), sheet("CLADDING_RIGHT")), ridge_cap=ridge_cap())
    objects = B._create_roof_cladding_objects(collection, assembly, plan, 1.0, material, None)
    assert [o.name for o in objects] == ["CLADDING_LEFT", "CLADDING_RIGHT", "RIDGE_CAP"]
    assert "tarvok_roof_side" not in objects[2]
    only_cap = B._create_roof_cladding_objects(collection, assembly, record(cladding_solids=(), ridge_cap=ridge_cap()),
                                               1.0, None, None)
    assert [o.name for o in only_cap] == ["RIDGE_CAP.001"]


# ---- roof returns ----

ROLES = ["ROOF_RAFTER", "ROOF_FRAME", "ROOF_SHEATH", "ROOF_CLAD"]


def return_plan(**sequences):
    fields = dict(framing_solids=(), return_sheathing_solids=(), main_sheathing_solids=(), return_cladding_solids=(),
                  main_cladding_solids=(), phi3=0.5)
    fields.update(sequences)
    return record(**fields)


@pytest.fixture
def return_targets(scene):
    bpy, collection, assembly, material = scene
    collections = [bpy.data.collections.new(role) for role in ROLES]
    materials = [bpy.data.materials.new(name) for name in ("LUMBER", "SHEATHING", "CLADDING")]
    return bpy, assembly, collections, materials


def build_returns(targets, plan, sizes=(None, None, None), phi=0.6):
    bpy, assembly, collections, materials = targets
    return B._create_roof_return_objects(*collections, assembly, plan, 0.5, *materials, *sizes, phi)


def test_roof_return_routing(return_targets):
    bpy, assembly, collections, materials = return_targets
    plan = return_plan(
        framing_solids=(return_piece("HIP", "ROOF_RAFTER"), return_piece("FASCIA2", "ROOF_FRAME")),
        return_sheathing_solids=(return_piece("RS", "ROOF_CLAD", "RETURN_SHEATHING"),),
        main_sheathing_solids=(return_piece("MS", "ROOF_SHEATH", "MAIN_RETURN_SHAPED_SHEATHING"),),
        return_cladding_solids=(return_piece("RC", "ROOF_CLAD", "RETURN_CLADDING"),),
        main_cladding_solids=(return_piece("MC", "ROOF_RAFTER", "MAIN_RETURN_SHAPED_CLADDING"),))
    objects = build_returns(return_targets, plan, ((3.0, 0.125), (2.4, 1.2, False), (0.9, 0.6)))
    assert [o.name for o in objects] == ["HIP", "FASCIA2", "RS", "MS", "RC", "MC"]
    lumber, sheathing, cladding = materials
    assert [(o.users_collection[0].name, o.data.materials[0]) for o in objects] == [
        ("ROOF_RAFTER", lumber), ("ROOF_FRAME", lumber), ("ROOF_CLAD", cladding), ("ROOF_SHEATH", sheathing),
        ("ROOF_CLAD", cladding), ("ROOF_RAFTER", lumber)]
    assert all(len(o.data.uv_layers) == 1 for o in objects)
    assert all(o["tarvok_object_type"] == "ROOF_RETURN" and o.parent == assembly for o in objects)


@pytest.mark.parametrize("role, sizes, layered", [
    ("ROOF_SHEATH", (None, None, (0.9, 0.6)), False),
    ("ROOF_RAFTER", (None, (2.4, 1.2, False), (0.9, 0.6)), False),
    ("ROOF_FRAME", ((3.0, 0.125), None, None), True),
    ("ROOF_CLAD", (None, (2.4, 1.2, False), None), False),
])
def test_roof_return_uvs_need_their_own_size(return_targets, role, sizes, layered):
    objects = build_returns(return_targets, return_plan(framing_solids=(return_piece("P", role),)), sizes)
    assert len(objects[0].data.uv_layers) == (1 if layered else 0)


def test_roof_return_uvs_get_the_plans_phi3_and_the_horizontal_flag(return_targets, monkeypatch):
    calls = []
    monkeypatch.setattr(B, "_assign_return_roof_sheathing_uvs", lambda *args: calls.append(("sheath", *args[2:])))
    monkeypatch.setattr(B, "_assign_return_roof_cladding_uvs", lambda *args: calls.append(("clad", *args[2:])))
    plan = return_plan(main_sheathing_solids=(return_piece("MS", "ROOF_SHEATH"),),
                       main_cladding_solids=(return_piece("MC", "ROOF_CLAD"),))
    build_returns(return_targets, plan, (None, (2.4, 1.2, True), (0.9, 0.6)))
    assert calls == [("sheath", 2.4, 1.2, True, 0.6, 0.5), ("clad", 0.9, 0.6, 0.6, 0.5)]


def test_single_return_object_defaults_and_any_role(scene):
    bpy, collection, assembly, material = scene
    obj = B._create_roof_return_object(collection, assembly, return_piece("X", "OTHER"), 1.0, None,
                                       wood_uv_dimensions=(3.0, 0.125))
    assert list(obj.users_collection) == [collection] and len(obj.data.uv_layers) == 0
    with pytest.raises(TypeError):
        B._create_roof_return_object(collection, assembly, return_piece(), 1.0, None, (3.0, 0.125))
    front = B._create_roof_return_object(collection, assembly, return_piece("RS", "ROOF_SHEATH", "RETURN_SHEATHING",
                                                                            base=((0, 0, 0), (4, 0, 0), (4, 4, 0))),
                                         1.0, None, roof_sheathing_uv_spec=(8.0, 4.0, False))
    # phi3 0.0 by default: up the slope is +Y at the front; U = y / 8, V = x / 4
    layer = front.data.uv_layers["UVMap"].data
    corners = {tuple(front.data.vertices[loop.vertex_index].co): tuple(layer[i].uv)
               for i, loop in enumerate(front.data.loops)}
    assert corners[(4.0, 4.0, 0.0)] == pytest.approx((4 / 8, 4 / 4))


@pytest.mark.parametrize("role, shown", [("roof_rafter", "roof_rafter"), ("", ""), (None, "None")])
def test_unsupported_return_role_leaves_nothing(return_targets, role, shown):
    bpy = return_targets[0]
    before = data_snapshot(bpy)
    plan = return_plan(framing_solids=(return_piece("A"), return_piece("B", "ROOF_FRAME"), return_piece("C", role)))
    with pytest.raises(Error, match=f"^Unsupported roof-return collection role: {shown}$"):
        build_returns(return_targets, plan)
    assert data_snapshot(bpy) == before


# ---- errors and clean-up ----

def bad_profile(record_of):
    return record_of(profile=((0, 0), (1, 1, 1), (1, 0)))


FAILING_LISTS = {
    "roof sheathing": lambda c, a: B._create_roof_sheathing_objects(
        c, a, record(sheathing_planes=(plane(), plane("RIGHT", ((0, 0), 5, (1, 1)))), material_id="OSB",
                     fascia_type="NONE", fascia_extension=0.0, rake_extension=0.0), 1.0, None, (96.0, 48.0, False)),
    "roof sheathing envelope field": lambda c, a: B._create_roof_sheathing_objects(
        c, a, record(sheathing_planes=(plane(),), material_id="OSB"), 1.0, None, None),
    "gable sheathing axis": lambda c, a: B._create_gable_sheathing_objects(
        c, a, record(panels=(wall_panel(), wall_panel("GABLE_SHEATHING_BACK", "Z"))), 1.0,
        {"OSB": (None, None, None, None)}),
    "gable sheathing bundle": lambda c, a: B._create_gable_sheathing_objects(
        c, a, record(panels=(wall_panel(), wall_panel("HEEL_SHEATHING_R", "X", "ZIP"))), 1.0,
        {"OSB": (None, None, None, None)}),
    "gable cladding": lambda c, a: B._create_gable_cladding_objects(
        c, a, record(solids=(wall_cladding(), wall_cladding("GABLE_CLADDING_BACK", "x"))), 1.0, None, None),
    "framing": lambda c, a: B._create_eave_gable_framing_objects(
        c, a, record(solids=(framing(), bad_profile(framing))), 1.0, None, (120.0, 5.0)),
    "roof battens": lambda c, a: B._create_roof_batten_objects(
        c, a, record(solids=(batten(), batten(kind="COUNTER", profile=None))), 1.0, None, (120.0, 5.0)),
    "ceiling": lambda c, a: B._create_ceiling_gypsum_objects(
        c, c, a, record(gypsum=gypsum(), battens=(bad_profile(ceiling_batten),)), 1.0, None, None, None),
    "gutters": lambda c, a: B._create_gutter_objects(
        c, a, record(gutters=(gutter(),), downspouts=(downspout(centerline=((0, 0),)),)), 1.0, None),
    "gutter path": lambda c, a: B._create_gutter_objects(
        c, a, record(gutters=(gutter(), gutter("RIGHT_GUTTER", ((0, 0), (0, 0)))), downspouts=()), 1.0, None),
    "soffits": lambda c, a: B._create_soffit_objects(
        c, a, record(solids=(soffit(), soffit("SOFFIT_RIGHT", extrusion=(1.0, 0.0, 0.0)))), 1.0, None, None),
    "insulation": lambda c, a: B._create_insulation_objects(
        c, a, record(solids=(insulation(), insulation("INSUL2", BASE[:2]))), 1.0, None, (48.0, 48.0)),
    "roof cladding": lambda c, a: B._create_roof_cladding_objects(
        c, a, record(cladding_solids=(sheet(),), ridge_cap=bad_profile(ridge_cap)), 1.0, None, (48.0, 48.0)),
    "roof returns": lambda c, a: B._create_roof_return_objects(
        c, c, c, c, a, return_plan(framing_solids=(return_piece(),),
                                   main_sheathing_solids=(return_piece("M", "ROOF_SHEATH", extrusion=(1, 0, 0)),)),
        1.0, None, None, None, (3.0, 0.125), (2.4, 1.2, False), None, 0.5),
}

ERRORS = {
    "roof sheathing": (TypeError, "cannot unpack non-iterable int object"),
    "roof sheathing envelope field": (AttributeError, "fascia_type"),
    "gable sheathing axis": (Error, "^Unsupported wall sheathing axis: Z$"),
    "gable sheathing bundle": (KeyError, "ZIP"),
    "gable cladding": (Error, "^Unsupported wall cladding axis: x$"),
    "framing": (ValueError, "too many values to unpack"),
    "roof battens": (TypeError, "NoneType"),
    "ceiling": (ValueError, "too many values to unpack"),
    "gutters": (Error, "^Downspout path is incomplete$"),
    "gutter path": (Error, "^Gutter RIGHT_GUTTER return path has a zero-length segment$"),
    "soffits": (Error, "^SOFFIT_RIGHT has an invalid prism extrusion$"),
    "insulation": (Error, "^Insulation INSUL2 has an invalid profile$"),
    "roof cladding": (ValueError, "too many values to unpack"),
    "roof returns": (Error, "^M has an invalid prism extrusion$"),
}


@pytest.mark.parametrize("make", FAILING_LISTS.values(), ids=FAILING_LISTS.keys())
def test_a_failing_list_leaves_nothing(scene, make, request):
    bpy, collection, assembly, material = scene
    error, message = ERRORS[request.node.callspec.id]
    before = data_snapshot(bpy)
    with pytest.raises(error, match=message):
        make(collection, assembly)
    assert data_snapshot(bpy) == before


def test_a_failing_single_creator_leaves_what_came_before_nothing(scene, monkeypatch):
    bpy, collection, assembly, material = scene
    made = []
    real = B._create_eave_gable_framing_object

    def second_fails(*args):
        if made:
            raise RuntimeError("second solid")
        made.append(real(*args))
        return made[-1]

    monkeypatch.setattr(B, "_create_eave_gable_framing_object", second_fails)
    before = data_snapshot(bpy)
    with pytest.raises(RuntimeError, match="second solid"):
        B._create_eave_gable_framing_objects(collection, assembly, record(solids=(framing(), framing("B"))), 1.0,
                                             None, None)
    assert data_snapshot(bpy) == before and len(made) == 1


def test_clean_up_skips_what_is_already_gone(scene, monkeypatch):
    bpy, collection, assembly, material = scene
    real = B._create_gutter_object

    def remove_then_fail(*args):
        if args[2].name == "RIGHT_GUTTER":
            bpy.data.objects.remove(bpy.data.objects["LEFT_GUTTER"])
            raise RuntimeError("late")
        return real(*args)

    monkeypatch.setattr(B, "_create_gutter_object", remove_then_fail)
    before = data_snapshot(bpy)
    with pytest.raises(RuntimeError, match="late"):
        B._create_gutter_objects(collection, assembly, record(gutters=(gutter(), gutter("RIGHT_GUTTER")), downspouts=()),
                                 1.0, None)
    assert data_snapshot(bpy) == before


BAD_RECORDS = {
    "None profile": lambda c, a, m: B._create_eave_gable_framing_object(c, a, framing(profile=None), 1.0, None, None),
    "None limit": lambda c, a, m: B._create_roof_batten_object(c, a, record(**{**vars(batten()), "y_max": None}), 1.0,
                                                            None, None),
    "missing field": lambda c, a, m: B._create_ceiling_batten_object(c, a, record(name="B", profile=BOX, y_min=0, y_max=1),
                                                                  1.0, None, None),
    "text scale": lambda c, a, m: B._create_gutter_object(c, a, gutter(), "1", None),
    "text coordinate": lambda c, a, m: B._create_eave_gable_framing_object(c, a, framing(profile=((0, 0), ("1", 0), (1, 1))),
                                                                        1.0, None, None),
    "nan coordinate": lambda c, a, m: B._create_ridge_cap_object(c, a, ridge_cap(((0, 0), (math.nan, 0), (1, 1))), 1.0,
                                                              None, None),
    "huge coordinate": lambda c, a, m: B._create_soffit_object(c, a, soffit(extrusion=(0, 0, 1e300)), 1.0, None, None),
    "repeated points": lambda c, a, m: B._create_downspout_object(c, a, downspout(centerline=((0, 0), (0, 0))), 1.0,
                                                               None),
    "zero extrusion": lambda c, a, m: B._create_roof_return_object(c, a, return_piece(extrusion=(0, 0, 0)), 1.0, None),
    "short bundle": lambda c, a, m: B._create_gable_sheathing_object(c, a, wall_panel(), 1.0, (None, None)),
    "bad size": lambda c, a, m: B._create_insulation_object(c, a, insulation(), 1.0, None, ("wide", 2.0)),
    "no exterior polygon": lambda c, a, m: B._create_gable_sheathing_object(
        c, a, record(**{**vars(wall_panel()), "profile": (), "exterior_face": "MAX"}), 1.0,
        (m, m, (1.0, 1.0), None)),
    "not a material": lambda c, a, m: B._create_gable_cladding_object(c, a, wall_cladding(), 1.0, object(), None),
}


@pytest.mark.parametrize("make", BAD_RECORDS.values(), ids=BAD_RECORDS.keys())
def test_bad_records_get_an_error_and_leave_nothing(scene, make):
    bpy, collection, assembly, material = scene
    before = data_snapshot(bpy)
    with pytest.raises((TypeError, ValueError, AttributeError, IndexError, Error)):
        make(collection, assembly, material)
    assert data_snapshot(bpy) == before


# ---- plans of the planners ----

def test_real_plans_become_objects(scene):
    from fink_examples import WORKED
    from roof_examples import BATTENS, CLADDING, ENVELOPE_ALL, params

    from tarvok_truss_core import ceiling_gypsum_planner, fink_truss_solver, gable_cladding_planner
    from tarvok_truss_core import gable_sheathing_planner, insulation_planner, roof_batten_planner
    from tarvok_truss_core import roof_cladding_planner, roof_envelope_planner

    p = params(WORKED, ENVELOPE_ALL, BATTENS, CLADDING, building_length=360, truss_spacing=24,
               gable_end_trusses="YES", counter_batten_option="YES", gable_wall_sheathing_option="YES",
               gable_wall_sheathing_thickness=0.5, gable_wall_cladding_option="YES",
               gable_wall_cladding_thickness=0.5, ceiling_gypsum_option="YES", ceiling_gypsum_thickness=0.5,
               ceiling_gypsum_inset=0.0, ceiling_batten_option="YES", ceiling_batten_height=0.75,
               ceiling_batten_width=3.5, ceiling_batten_spacing=24.0, ceiling_insulation_option="YES",
               ceiling_insulation_depth=12.0)
    truss = fink_truss_solver.calculate_fink(p, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(p)
    envelope = roof_envelope_planner.calculate_fink_roof_envelope(truss, p)
    plans = {
        "battens": roof_batten_planner.calculate_fink_roof_batten_plan(truss, array, envelope, p, "IMPERIAL"),
        "cladding": roof_cladding_planner.calculate_fink_roof_cladding_plan(truss, array, envelope, p, "IMPERIAL"),
        "walls": gable_sheathing_planner.calculate_fink_gable_sheathing_plan(truss, array, p),
        "siding": gable_cladding_planner.calculate_fink_gable_cladding_plan(truss, array, p),
        "ceiling": ceiling_gypsum_planner.calculate_fink_ceiling_gypsum_plan(truss, array, p, "IMPERIAL"),
        "insulation": insulation_planner.calculate_fink_insulation_plan(truss, array, p, "IMPERIAL"),
    }
    bpy, collection, assembly, material = scene
    s = 0.0254
    made = [
        (B._create_roof_sheathing_objects(collection, assembly, envelope, s, material, (96 * s, 48 * s, False)),
         [f"ROOF_SHEATHING_{q.side}" for q in envelope.sheathing_planes]),
        (B._create_roof_batten_objects(collection, assembly, plans["battens"], s, material, (120 * s, 5 * s)),
         [b.name for b in plans["battens"].solids]),
        (B._create_roof_cladding_objects(collection, assembly, plans["cladding"], s, material, (40 * s, 30 * s)),
         [c.name for c in plans["cladding"].cladding_solids]),
        (B._create_gable_sheathing_objects(collection, assembly, plans["walls"], s,
                                           {q.material_id: (material, None, (48 * s, 96 * s), None)
                                            for q in plans["walls"].panels}),
         [q.name for q in plans["walls"].panels]),
        (B._create_gable_cladding_objects(collection, assembly, plans["siding"], s, material, (48 * s, 48 * s)),
         [q.name for q in plans["siding"].solids]),
        (B._create_ceiling_gypsum_objects(collection, collection, assembly, plans["ceiling"], s, material, material,
                                          (120 * s, 5 * s)),
         ["GYPSUM_CEILING"] + [b.name for b in plans["ceiling"].battens]),
        (B._create_insulation_objects(collection, assembly, plans["insulation"], s, material, (48 * s, 48 * s)),
         [q.name for q in plans["insulation"].solids]),
    ]
    for objects, names in made:
        assert names and [o.name for o in objects] == names
        assert all(o.parent == assembly and o["tarvok_generated"] for o in objects)
        assert [len(o.data.uv_layers) for o in objects] == [int(n != "GYPSUM_CEILING") for n in names]


def test_real_return_and_framing_plans_become_objects(scene):
    from return_examples import building

    from tarvok_truss_core import eave_gable_framing_planner, roof_envelope_planner, roof_return_planner

    assert B.PlanarPrismSolid is roof_return_planner.PlanarPrismSolid
    assert B.FramingSolid is eave_gable_framing_planner.FramingSolid
    truss, array, p = building(rake_board_option="YES", rake_board_depth=3.5, outlooker_option="YES",
                               outlooker_spacing=24)
    returns = roof_return_planner.calculate_fink_roof_return_plan(truss, array, p, "IMPERIAL")
    envelope = roof_envelope_planner.calculate_fink_roof_envelope(truss, p, returns)
    framing_plan = eave_gable_framing_planner.calculate_fink_eave_gable_framing_plan(truss, array, envelope, p,
                                                                                       "IMPERIAL", returns)
    bpy, collection, assembly, material = scene
    targets = [bpy.data.collections.new(role) for role in ROLES]
    s = 0.0254
    pieces = B._create_roof_return_objects(*targets, assembly, returns, s, material, material, material,
                                           (120 * s, 5 * s), (96 * s, 48 * s, False), (40 * s, 30 * s), truss.phi)
    names = [solid.name for sequence in ("framing_solids", "return_sheathing_solids", "main_sheathing_solids",
                                         "return_cladding_solids", "main_cladding_solids")
             for solid in getattr(returns, sequence)]
    assert len(names) > 5 and [o.name for o in pieces] == names
    assert {o.users_collection[0].name for o in pieces} == set(ROLES)
    assert all(len(o.data.uv_layers) == 1 and len(o.data.polygons) >= 5 for o in pieces)
    boards = B._create_eave_gable_framing_objects(collection, assembly, framing_plan, s, material, (120 * s, 5 * s))
    assert [o.name for o in boards] == [solid.name for solid in framing_plan.solids] and len(boards) > 6
    assert {o["tarvok_framing_kind"] for o in boards} == {"SUBFASCIA", "RAKEBOARD", "OUTLOOKER"}


def test_a_real_soffit_plan_becomes_objects(scene):
    from soffit_examples import array_plan, geometry, params

    from tarvok_truss_core import soffit_planner

    plan = soffit_planner.calculate_fink_soffit_plan(geometry(), array_plan(), params(), "IMPERIAL", None)
    bpy, collection, assembly, material = scene
    finish = bpy.data.materials.new("FINISH")
    objects = B._create_soffit_objects(collection, assembly, plan, 0.0254, finish, material)
    assert len(objects) > 2 and [o.name for o in objects] == [s.name for s in plan.solids]
    assert [o.data.materials[0] for o in objects] == [finish if s.kind == "FINISH_FASCIA" else material
                                                      for s in plan.solids]
    assert {o["tarvok_object_type"] for o in objects} == {"FINISH_FASCIA", "SOFFIT"}


@pytest.mark.parametrize("wrapped", [False, True])
def test_a_real_gutter_plan_becomes_objects(scene, wrapped):
    import gutter_examples as ex

    from tarvok_truss_core import gutter_planner

    assert B.GutterSolid is gutter_planner.GutterSolid and B.DownspoutSolid is gutter_planner.DownspoutSolid
    layers = (ex.GUTTERS, ex.DOWNSPOUTS, ex.WRAPPED) if wrapped else (ex.GUTTERS, ex.DOWNSPOUTS)
    parameters = {key: value for layer in layers for key, value in layer.items()}
    plan = gutter_planner.calculate_fink_gutter_plan(ex.geometry(), ex.array_plan(), ex.envelope(), parameters,
                                                     "IMPERIAL", ex.return_plan() if wrapped else None)
    bpy, collection, assembly, material = scene
    objects = B._create_gutter_objects(collection, assembly, plan, 0.0254, material)
    solids = plan.gutters + plan.downspouts
    assert len(plan.gutters) == 2 and [o.name for o in objects] == [s.name for s in solids]
    for obj, gutter_solid in zip(objects, plan.gutters):
        rings = max(len(gutter_solid.path_xy), 2)
        assert bool(gutter_solid.path_xy) == wrapped
        assert len(obj.data.vertices) == rings * len(gutter_solid.profile)
        assert obj["tarvok_path_xy_json"] == json.dumps(gutter_solid.path_xy)
