"""Whole builds: the assembly empty and its design record, the envelope and heel objects, the truss stations,
the selection, and the rollback of a failed build."""

import datetime as real_datetime
import json
import uuid as real_uuid
from collections import Counter

import pytest
from assembly_examples import SMALL, house, placement, snapshot

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core import hurricane_tie_scene_objects as HT
from tarvok_truss_core._host import preferences

ALWAYS = [
    "tarvok_object_type", "tarvok_assembly_uuid", "tarvok_schema_version", "tarvok_generator_version",
    "tarvok_collection_name", "tarvok_content_collection_name", "tarvok_frame_collection_name",
    "tarvok_roof_rafter_collection_name", "tarvok_plate_collection_name", "tarvok_hardware_collection_name",
    "tarvok_sheath_collection_name", "tarvok_wall_sheath_collection_name", "tarvok_wall_clad_collection_name",
    "tarvok_wall_gypsum_collection_name", "tarvok_batten_collection_name", "tarvok_clad_collection_name",
    "tarvok_gutter_collection_name", "tarvok_soffit_collection_name", "tarvok_insulation_collection_name",
    "tarvok_family", "tarvok_truss_type", "tarvok_heel_type", "tarvok_plates_option", "tarvok_plate_type",
    "tarvok_plate_thickness", "tarvok_ties_option", "tarvok_tie_type", "tarvok_tie_inset", "tarvok_geometry_schema",
    "tarvok_roof_return_schema", "tarvok_roof_return_option", "tarvok_roof_return_type", "tarvok_roof_return_pitch",
    "tarvok_roof_return_extension", "tarvok_roof_return_length", "tarvok_roof_return_minimum_length",
    "tarvok_roof_return_returnext2", "tarvok_roof_return_returnext2mod", "tarvok_roof_return_framing_count",
    "tarvok_roof_return_sheathing_count", "tarvok_roof_return_main_sheathing_count",
    "tarvok_roof_return_cladding_count", "tarvok_roof_return_main_cladding_count",
    "tarvok_roof_return_full_spacing_source_length", "tarvok_roof_return_full_actual_boundary_span",
    "tarvok_roof_sheathing_option", "tarvok_roof_sheathing_material", "tarvok_roof_envelope_schema",
    "tarvok_roof_front_y", "tarvok_roof_back_y", "tarvok_roof_fascia_type", "tarvok_roof_fascia_extension",
    "tarvok_roof_rake_extension", "tarvok_gable_sheathing_schema", "tarvok_gable_sheathing_option",
    "tarvok_gable_sheathing_2_option", "tarvok_gable_sheathing_panel_count", "tarvok_gable_cladding_schema",
    "tarvok_gable_cladding_option", "tarvok_gable_cladding_material", "tarvok_gable_cladding_thickness",
    "tarvok_gable_cladding_gap", "tarvok_gable_cladding_count", "tarvok_eave_gable_framing_schema",
    "tarvok_eave_gable_framing_deferred", "tarvok_eave_gable_framing_count", "tarvok_structural_outlookers",
    "tarvok_heel_block_schema", "tarvok_heel_block_option", "tarvok_heel_block_orientation",
    "tarvok_heel_block_kind", "tarvok_heel_block_count", "tarvok_heel_block_holes", "tarvok_heel_block_hole_diameter",
    "tarvok_roof_batten_schema", "tarvok_roof_batten_option", "tarvok_roof_batten_count",
    "tarvok_counter_batten_option", "tarvok_roof_batten_peak_effective", "tarvok_roof_cladding_schema",
    "tarvok_roof_cladding_option", "tarvok_roof_cladding_deferred", "tarvok_roof_cladding_material",
    "tarvok_roof_cladding_count", "tarvok_ridge_cap_option", "tarvok_ridge_cap_count", "tarvok_ceiling_gypsum_schema",
    "tarvok_ceiling_gypsum_option", "tarvok_ceiling_gypsum_count", "tarvok_ceiling_batten_option",
    "tarvok_ceiling_batten_count", "tarvok_gutter_schema", "tarvok_gutter_option", "tarvok_gutter_deferred",
    "tarvok_gutter_style", "tarvok_gutter_material", "tarvok_gutter_count", "tarvok_downspout_count",
    "tarvok_soffit_schema", "tarvok_soffit_deferred", "tarvok_finish_fascia_option", "tarvok_soffit_option",
    "tarvok_soffit_type", "tarvok_soffit_count", "tarvok_insulation_schema", "tarvok_ceiling_insulation_option",
    "tarvok_ceiling_insulation_type", "tarvok_ceiling_insulation_material", "tarvok_ceiling_insulation_depth",
    "tarvok_ceiling_insulation_heel_height", "tarvok_ceiling_insulation_count", "tarvok_array_flavor",
    "tarvok_gable_mode", "tarvok_truss_count", "tarvok_parameters_json", "tarvok_placement_json",
    "tarvok_base_matrix_json",
]
WOOD_KEYS = ["tarvok_wood_heel_plate_length", "tarvok_wood_tc_web_plate_length", "tarvok_wood_peak_plate_length",
             "tarvok_wood_bc_web_plate_length"]


class FixedClock:
    @staticmethod
    def now():
        return real_datetime.datetime(2024, 1, 31, 17, 45, 2)


@pytest.fixture
def materials_on(monkeypatch):
    monkeypatch.setattr(preferences.PREFERENCES, "materials_option", "ON")
    monkeypatch.setattr(preferences.PREFERENCES, "lumber_texture", "YES")


def plans_of(result):
    """The truss, array, plate and tie plans the build computes for `result`."""
    p, unit = result["parameters"], result.get("unit_system", "IMPERIAL").upper()
    geometry = B.calculate_common_truss(p, unit)
    return geometry, B.calculate_truss_array_plan(p), B.calculate_common_plate_plan(geometry, p, unit), \
        B.calculate_fink_tie_plan(geometry, p, unit)


def test_minimal_build(blank_file, monkeypatch):
    bpy = blank_file
    monkeypatch.setattr(B, "datetime", FixedClock)
    other = bpy.data.objects.new("OTHER", None)
    bpy.context.scene.collection.objects.link(other)
    other.select_set(True)
    result = placement()
    assembly = B.create_common_fink_assembly(bpy.context, result)
    geometry, array, _, _ = plans_of(result)
    scale = 240 * 0.0254 / 240
    assert assembly.name == "TRUSS_ASSEMBLY_20240131174502" and assembly.parent is None
    assert assembly.empty_display_type == "PLAIN_AXES" and assembly.empty_display_size == 0.25
    assert [c.name for c in assembly.users_collection] == ["tarvok_truss"] and "tarvok_generated" not in assembly
    assert list(assembly.keys()) == ALWAYS
    assert [list(r) for r in assembly.matrix_world] == \
        [list(r) for r in B.canonical_common_fink_assembly_matrix(result)]
    groups = {o.name: o for o in assembly.children}
    assert sorted(groups) == sorted(s.name for s in array.stations)
    for station in array.stations:
        group = groups[station.name]
        assert group["tarvok_object_type"] == "TRUSS_GROUP" and group["tarvok_generated"] is True
        assert group["tarvok_geometry_kind"] == station.geometry_kind and group["tarvok_station"] == station.station
        assert group.get("tarvok_truss_number") == station.truss_number
        assert list(group.keys())[-1] == ("tarvok_station" if station.truss_number is None else "tarvok_truss_number")
        assert tuple(group.location) == pytest.approx((0.0, station.station * scale, 0.0))
        assert group.matrix_parent_inverse.is_identity and group.users_collection[0].name == "roof_truss_collection"
        assert group.empty_display_size == pytest.approx(3.5 * scale)
        profiles = geometry.gable_members if station.geometry_kind == "GABLE" else geometry.normal_members
        members = sorted(group.children, key=lambda o: o.name)
        assert [m.name for m in members] == sorted(f"{station.name}.{p.name}" for p in profiles)
        for member, profile in zip(members, sorted(profiles, key=lambda p: p.name)):
            n = len(profile.points)
            assert (len(member.data.vertices), len(member.data.polygons)) == (2 * n, n + 2)
            assert member.matrix_parent_inverse.is_identity and not member.data.materials and not member.data.uv_layers
    assert [o.name for o in bpy.context.selected_objects] == [assembly.name]
    assert bpy.context.view_layer.objects.active == assembly


def test_keyword_options(blank_file):
    bpy = blank_file
    other = bpy.data.objects.new("OTHER", None)
    bpy.context.scene.collection.objects.link(other)
    other.select_set(True)
    bpy.context.view_layer.objects.active = other
    content = bpy.data.collections.new("CONTENT")
    assembly = B.create_common_fink_assembly(bpy.context, placement(), select_result=0, assembly_name="Barn",
                                             temporary=[1], collection_override=content)
    assert assembly.name == "Barn" and assembly["tarvok_object_type"] == "TRUSS_ASSEMBLY_TEMP"
    assert assembly["tarvok_content_collection_name"] == "CONTENT" and len(content.objects) > len(assembly.children)
    assert {c.name for o in assembly.children for c in o.users_collection} == {"CONTENT"}
    assert [o.name for o in bpy.context.selected_objects] == ["OTHER"]
    assert bpy.context.view_layer.objects.active == other


def with_keys(wood=False, depth=None, schema=None):
    keys = list(ALWAYS)
    at = keys.index("tarvok_geometry_schema")
    keys[at:at] = (WOOD_KEYS if wood else []) + ([depth] if depth else [])
    if schema:
        keys.insert(keys.index("tarvok_geometry_schema") + 1, schema)
    return keys


@pytest.mark.parametrize("changes, keys", [
    (dict(plates_option="ON", ties_option="ON"), with_keys()),
    (dict(plates_option="YES", plate_type="WOOD", raised_heel="YES", heel_height=6), with_keys(True, "tarvok_wedge_depth")),
    (dict(truss_type="quad howe", raised_heel="YES", heel_height=10, plates_option="ON"),
     with_keys(depth="tarvok_slider_depth", schema="tarvok_quad_howe_schema")),
    (dict(truss_type="KingPost", plates_option="WOOD"), with_keys(schema="tarvok_king_schema")),
])
def test_record_keys(blank_file, changes, keys):
    assembly = B.create_common_fink_assembly(blank_file.context, placement(dict(SMALL, **changes)))
    assert list(assembly.keys()) == keys
    if "tarvok_quad_howe_schema" in keys:
        assert assembly["tarvok_quad_howe_schema"] == 1 and assembly["tarvok_truss_type"] == "QUAD_HOWE"


def test_record_values(blank_file, monkeypatch):
    monkeypatch.setattr(B, "uuid", type("U", (), {"uuid4": staticmethod(lambda: real_uuid.UUID(int=7))}))
    parameters = dict(SMALL, plates_option="on", ties_option="ON", zeta={"b": 1, "a": 2.0})
    result = placement(parameters, placement_matrix=[[0, -1, 0, 5], [1, 0, 0, -2], [0, 0, 1, 0.5], [0, 0, 0, 1]])
    assembly = B.create_common_fink_assembly(blank_file.context, result)
    geometry, array, plates, ties = plans_of(result)
    expected = {
        "tarvok_assembly_uuid": "00000000-0000-0000-0000-000000000007", "tarvok_schema_version": 1,
        "tarvok_generator_version": "0.1.0", "tarvok_content_collection_name": "roof_truss_collection",
        "tarvok_family": "COMMON", "tarvok_truss_type": "FINK", "tarvok_heel_type": "STANDARD",
        "tarvok_plates_option": "ON", "tarvok_plate_type": "METAL", "tarvok_plate_thickness": plates.thickness,
        "tarvok_ties_option": "ON", "tarvok_tie_type": ties.tie_type, "tarvok_geometry_schema": 26,
        "tarvok_roof_return_option": "NO", "tarvok_heel_block_kind": "BLOCK", "tarvok_heel_block_count": 0,
        "tarvok_ridge_cap_count": 0, "tarvok_ceiling_gypsum_count": 0, "tarvok_array_flavor": "NORMAL",
        "tarvok_gable_mode": array.gable_mode, "tarvok_truss_count": array.truss_count,
        "tarvok_parameters_json": json.dumps(parameters, sort_keys=True),
        "tarvok_placement_json": json.dumps(result, sort_keys=True),
        "tarvok_base_matrix_json": json.dumps([list(row) for row in assembly.matrix_world]),
    }
    assert {k: assembly[k] for k in expected} == expected
    assert '"zeta": {"a": 2.0, "b": 1}' in assembly["tarvok_parameters_json"]
    translation = tuple(assembly.matrix_world.translation)
    assert translation == pytest.approx((5 - geometry.ply * 0.0254, -2.0, 0.5 + geometry.buttcut * 0.0254))


def test_full_build(blank_file, materials_on):
    bpy = blank_file
    result = house()
    assembly = B.create_common_fink_assembly(bpy.context, result)
    geometry, array, plates, ties = plans_of(result)
    kinds = Counter(o.get("tarvok_object_type") for o in bpy.data.objects)
    normal = [s for s in array.stations if s.geometry_kind != "GABLE"]
    gable = len(array.stations) - len(normal)
    assert kinds["TRUSS_GROUP"] == len(array.stations)
    assert kinds["TRUSS_MEMBER"] == len(normal) * len(geometry.normal_members) + gable * len(geometry.gable_members)
    assert kinds["TRUSS_CONNECTOR_PLATE"] == 2 * (len(normal) * len(plates.normal_plates) +
                                                  gable * len(plates.gable_plates))
    assert kinds["TRUSS_HARDWARE"] == len(normal) * len(ties.normal_ties) > 0
    assert kinds["HEEL_BLOCK"] == assembly["tarvok_heel_block_count"] > 0
    counted = {"ROOF_GUTTER": "tarvok_gutter_count", "ROOF_DOWNSPOUT": "tarvok_downspout_count",
               "GABLE_WALL_SHEATHING": "tarvok_gable_sheathing_panel_count",
               "GABLE_WALL_CLADDING": "tarvok_gable_cladding_count",
               "EAVE_GABLE_FRAMING": "tarvok_eave_gable_framing_count", "CEILING_BATTEN": "tarvok_ceiling_batten_count",
               "CEILING_GYPSUM": "tarvok_ceiling_gypsum_count", "CEILING_INSULATION": "tarvok_ceiling_insulation_count"}
    assert {k: kinds[k] for k in counted} == {k: assembly[key] for k, key in counted.items()}
    assert all(assembly[key] > 0 for key in counted.values())
    envelope = [o for o in assembly.children if o.get("tarvok_object_type") != "TRUSS_GROUP"]
    assert all(o.get("tarvok_generated") is True and o.data.name == o.name + ".MESH" for o in envelope)
    members = [o for o in bpy.data.objects if o.get("tarvok_object_type") == "TRUSS_MEMBER"]
    assert all(o.data.uv_layers.keys() == ["UVMap"] and o.data.materials[0].name == "TARVOK_LUMBER_WOOD"
               for o in members)
    plate_meshes = [o.data for o in bpy.data.objects if o.get("tarvok_object_type") == "TRUSS_CONNECTOR_PLATE"]
    assert all(m.materials[0].name == "TARVOK_METAL_MPC" and m.uv_layers for m in plate_meshes)


# ---- rollback ----

@pytest.fixture
def built_once(blank_file, materials_on):
    """A file holding one successful build and a collection outside the view layer."""
    bpy = blank_file
    B.create_common_fink_assembly(bpy.context, house())
    bpy.data.collections.new("LOOSE")
    return bpy, snapshot(bpy)


def fail_on_call(monkeypatch, owner, name, count, error):
    original = getattr(owner, name)
    calls = []

    def replacement(*args, **kwargs):
        calls.append(args)
        if len(calls) == count:
            raise error
        return original(*args, **kwargs)

    monkeypatch.setattr(owner, name, replacement)
    return calls


def test_tie_failure_on_the_last_normal_station(built_once, monkeypatch):
    bpy, before = built_once
    result = house()
    _, array, _, ties = plans_of(result)
    normal = sum(s.geometry_kind != "GABLE" for s in array.stations)
    fail_on_call(monkeypatch, HT, "load_hardware_mesh", normal * len(ties.normal_ties),
                 HT.HardwareAssetError("No clip left"))
    with pytest.raises(B.FinkGeometryError, match="^No clip left$") as error:
        B.create_common_fink_assembly(bpy.context, result)
    assert type(error.value.__cause__) is HT.FinkTieGeometryError
    assert type(error.value.__cause__.__cause__) is HT.HardwareAssetError
    assert snapshot(bpy) == before


class Boom(Exception):
    pass


@pytest.mark.parametrize("function", ["_heel_block_mesh_data", "_framing_solid_mesh_data"])
def test_creator_failure_part_way(built_once, monkeypatch, function):
    bpy, before = built_once
    problem = Boom("third piece")
    calls = fail_on_call(monkeypatch, B, function, 3, problem)
    with pytest.raises(Boom) as error:
        B.create_common_fink_assembly(bpy.context, house())
    assert error.value is problem and len(calls) == 3
    assert snapshot(bpy) == before


def test_failure_after_the_ties_on_a_fresh_file_leaves_no_hardware(blank_file, materials_on, monkeypatch):
    bpy = blank_file
    calls = fail_on_call(monkeypatch, HT, "load_hardware_mesh", 2, HT.HardwareAssetError("second clip"))
    with pytest.raises(B.FinkGeometryError, match="^second clip$"):
        B.create_common_fink_assembly(bpy.context, house())
    assert len(calls) == 2 and len(bpy.data.objects) == len(bpy.data.meshes) == 0
    assert bpy.data.materials and not [m.name for m in bpy.data.materials if m.get("tarvok_asset_category")]


def test_record_failure(built_once):
    bpy, before = built_once
    with pytest.raises(TypeError, match="set is not JSON serializable"):
        B.create_common_fink_assembly(bpy.context, house(note={1, 2}))
    assert snapshot(bpy) == before


def test_selection_failure_is_not_wrapped(built_once):
    bpy, before = built_once
    with pytest.raises(RuntimeError) as error:
        B.create_common_fink_assembly(bpy.context, house(),
                                      assembly_collection_override=bpy.data.collections["LOOSE"])
    assert type(error.value) is RuntimeError
    assert snapshot(bpy) == before


def test_failed_rollback_keeps_the_original_error_as_context(built_once, monkeypatch):
    bpy, before = built_once
    cleanup = ValueError("cleanup failed")
    monkeypatch.setattr(B, "_remove_created_data", lambda objects, meshes: (_ for _ in ()).throw(cleanup))
    with pytest.raises(ValueError) as error:
        B.create_common_fink_assembly(bpy.context, house(note={1, 2}))
    assert error.value is cleanup and isinstance(error.value.__context__, TypeError)


def test_interrupts_pass_without_rollback(blank_file, monkeypatch):
    bpy = blank_file
    monkeypatch.setattr(B, "_create_member_object", lambda *a: (_ for _ in ()).throw(KeyboardInterrupt()))
    with pytest.raises(KeyboardInterrupt):
        B.create_common_fink_assembly(bpy.context, placement())
    assert [o.get("tarvok_object_type") for o in bpy.data.objects] == ["TRUSS_ASSEMBLY", "TRUSS_GROUP"]


def test_failed_build_on_a_fresh_file(blank_file, materials_on):
    bpy = blank_file
    with pytest.raises(TypeError):
        B.create_common_fink_assembly(bpy.context, house(note={1, 2}))
    assert len(bpy.data.objects) == len(bpy.data.meshes) == 0
    assert "TARVOK_LUMBER_WOOD" in bpy.data.materials  # prepared materials are shared data of the file


def test_remove_created_data(blank_file):
    bpy = blank_file

    def mesh(name, hardware=False):
        m = bpy.data.meshes.new(name)
        if hardware:
            m["tarvok_asset_category"] = "HARDWARE"
        return m

    def obj(name, data):
        o = bpy.data.objects.new(name, data)
        bpy.context.scene.collection.objects.link(o)
        return o

    own, shared, tie_mesh, outside_tie = mesh("OWN"), mesh("SHARED"), mesh("TIE", True), mesh("TIE_OUT", True)
    mesh("ORPHAN_TIE", True)
    mesh("ORPHAN")
    steel, kept_steel, plain = (bpy.data.materials.new(n) for n in ("STEEL", "KEPT_STEEL", "PLAIN"))
    steel["tarvok_asset_category"] = kept_steel["tarvok_asset_category"] = "HARDWARE"
    tie_mesh.materials.append(steel)
    tie_mesh.materials.append(steel)
    outside_tie.materials.append(kept_steel)
    tie_mesh.materials.append(kept_steel)
    keep, keep_tie = obj("KEEP", shared), obj("KEEP_TIE", outside_tie)
    empty, member, other, tie1, tie2 = (obj("EMPTY", None), obj("MEMBER", own), obj("OTHER", shared),
                                        obj("TIE1", tie_mesh), obj("TIE2", tie_mesh))
    gone_object, gone_mesh = obj("GONE", None), mesh("GONE_MESH")
    bpy.data.batch_remove(ids=[gone_object, gone_mesh])
    B._remove_created_data([empty, None, member, other, tie1, tie2, gone_object, member],
                           (None, own, shared, gone_mesh))
    assert sorted(o.name for o in bpy.data.objects) == ["KEEP", "KEEP_TIE"]
    assert sorted(m.name for m in bpy.data.meshes) == ["ORPHAN", "SHARED", "TIE_OUT"]
    # A hardware material goes with the last mesh that used it; other materials stay.
    assert sorted(m.name for m in bpy.data.materials) == ["KEPT_STEEL", "PLAIN"]
    assert keep.data == shared and keep_tie.data == outside_tie
    B._remove_created_data([], [])
    assert len(bpy.data.meshes) == 3
