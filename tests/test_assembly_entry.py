"""The assembly builder's entry points: placement checks, the calculation road, the JSON entry and the
build preparation."""

import json
import math

import pytest
from assembly_examples import SMALL, house, placement, snapshot

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core._host import hardware_asset_loader, preferences

NOT_COMMON = "The placement result is not a Common Truss"
NO_PARAMETERS = "The Common Truss placement parameters are missing"
BAD_UNIT = "The Common Truss unit system is invalid"


@pytest.mark.parametrize("changes, message", [
    (dict(family_id=...), NOT_COMMON),
    (dict(family_id="common"), NOT_COMMON),
    (dict(family_id="HIP", unit_system="FEET"), NOT_COMMON),
    (dict(parameters=..., unit_system="FEET"), NO_PARAMETERS),
    (dict(parameters=[("span", 240)]), NO_PARAMETERS),
    (dict(unit_system="FEET"), BAD_UNIT),
    (dict(unit_system=["IMPERIAL"]), BAD_UNIT),
    (dict(unit_system=None), BAD_UNIT),
])
def test_placement_checks(blank_file, changes, message):
    result = placement()
    result.update(changes)
    result = {k: v for k, v in result.items() if v is not ...}
    before = snapshot(blank_file)
    with pytest.raises(B.FinkGeometryError, match=f"^{message}$") as error:
        B.create_common_fink_assembly(blank_file.context, result)
    assert error.value.__cause__ is None and snapshot(blank_file) == before


ROAD = [
    ("calculate_common_truss", "FinkCalculationError", lambda p, u: (p, u), {}),
    ("calculate_truss_array_plan", "FinkCalculationError", lambda p, u: (p,), {}),
    ("calculate_common_plate_plan", "FinkPlateCalculationError", lambda p, u: ("geometry", p, u), {}),
    ("calculate_fink_tie_plan", "FinkTieCalculationError", lambda p, u: ("geometry", p, u), {}),
    ("calculate_fink_roof_return_plan", "FinkRoofReturnError", lambda p, u: ("geometry", "array", p, u), {}),
    ("calculate_fink_roof_envelope", "FinkRoofEnvelopeError", lambda p, u: ("geometry", p, "return"), {}),
    ("calculate_fink_gable_sheathing_plan", "FinkGableSheathingError", lambda p, u: ("geometry", "array", p), {}),
    ("calculate_fink_gable_cladding_plan", "FinkGableCladdingError", lambda p, u: ("geometry", "array", p), {}),
    ("calculate_fink_eave_gable_framing_plan", "FinkEaveGableFramingError",
     lambda p, u: ("geometry", "array", "envelope", p, u, "return"), {}),
    ("calculate_fink_heel_block_plan", "FinkHeelBlockError", lambda p, u: ("geometry", "array", p, u),
     {"plates_enabled": "plates.enabled", "plate_thickness": "plates.thickness"}),
    ("calculate_fink_roof_batten_plan", "FinkRoofBattenError", lambda p, u: ("geometry", "array", "envelope", p, u),
     {}),
    ("calculate_fink_roof_cladding_plan", "FinkRoofCladdingError",
     lambda p, u: ("geometry", "array", "envelope", p, u, "return"), {}),
    ("calculate_fink_ceiling_gypsum_plan", "FinkCeilingGypsumError", lambda p, u: ("geometry", "array", p, u), {}),
    ("calculate_fink_gutter_plan", "FinkGutterError", lambda p, u: ("geometry", "array", "envelope", p, u, "return"),
     {}),
    ("calculate_fink_soffit_plan", "FinkSoffitError", lambda p, u: ("geometry", "array", p, u, "return"), {}),
    ("calculate_fink_insulation_plan", "FinkInsulationError", lambda p, u: ("geometry", "array", p, u), {}),
]


@pytest.fixture
def road(monkeypatch):
    """Every calculation replaced by a recorder that returns a stand-in plan; yields the calls."""
    from types import SimpleNamespace

    calls = []
    results = {"calculate_common_truss": "geometry", "calculate_truss_array_plan": "array",
               "calculate_fink_roof_return_plan": "return", "calculate_fink_roof_envelope": "envelope"}
    plates = SimpleNamespace(enabled="plates.enabled", thickness="plates.thickness")

    def recorder(name):
        def call(*args, **kwargs):
            calls.append((name, args, kwargs))
            if name == "calculate_common_plate_plan":
                return plates
            return results.get(name, name)
        return call

    for name, *_ in ROAD:
        monkeypatch.setattr(B, name, recorder(name))
    return calls


def test_road_order_and_arguments(blank_file, road, monkeypatch):
    monkeypatch.setattr(B, "_parameter_scale_to_blender_units", lambda result: 1 / 0)
    result = placement(unit_system="metric")
    with pytest.raises(ZeroDivisionError):
        B.create_common_fink_assembly(blank_file.context, result)
    parameters = result["parameters"]
    assert [name for name, *_ in road] == [name for name, *_ in ROAD]
    for (name, args, kwargs), (_, _, expected, expected_kwargs) in zip(road, ROAD):
        assert args == expected(parameters, "METRIC") and kwargs == expected_kwargs, name
        assert parameters in args and all(a is parameters for a in args if isinstance(a, dict))


@pytest.mark.parametrize("step", range(len(ROAD)))
def test_calculation_errors_become_scene_errors(blank_file, road, monkeypatch, step):
    name, error_name, *_ = ROAD[step]
    cls = getattr(B, error_name)

    def fail(*args, **kwargs):
        raise cls("The sky is falling")

    monkeypatch.setattr(B, name, fail)
    later = [n for n, *_ in ROAD[step + 1:]]
    with pytest.raises(B.FinkGeometryError, match="^The sky is falling$") as error:
        B.create_common_fink_assembly(blank_file.context, placement())
    assert type(error.value.__cause__) is cls and not [n for n, *_ in road if n in later]


def test_other_calculation_errors_pass_unchanged(blank_file, road, monkeypatch):
    problem = KeyError("span")
    monkeypatch.setattr(B, "calculate_fink_tie_plan", lambda *a: (_ for _ in ()).throw(problem))
    with pytest.raises(KeyError) as error:
        B.create_common_fink_assembly(blank_file.context, placement())
    assert error.value is problem


@pytest.mark.parametrize("changes, message, cause", [
    (dict(truss_type="bogus"), "Unsupported Common truss type: BOGUS", "FinkCalculationError"),
    (dict(span=-5), None, "FinkCalculationError"),
    (dict(advanced_options="YES", ceiling_insulation_option="YES", ceiling_insulation_type="FOAM"),
     "Ceiling insulation type must be BATT, BLOWN, or NONE", "FinkInsulationError"),
])
def test_real_calculation_errors_leave_the_file_unchanged(blank_file, changes, message, cause):
    before = snapshot(blank_file)
    with pytest.raises(B.FinkGeometryError) as error:
        B.create_common_fink_assembly(blank_file.context, placement(dict(SMALL, **changes)))
    assert isinstance(error.value.__cause__, getattr(B, cause))
    assert str(error.value) == (message or str(error.value.__cause__))
    assert snapshot(blank_file) == before


@pytest.mark.parametrize("text, error, message", [
    ("", B.FinkGeometryError, "^The Common Truss placement result is not valid JSON$"),
    ("{'family_id': 'COMMON'}", B.FinkGeometryError, "^The Common Truss placement result is not valid JSON$"),
    (5, B.FinkGeometryError, "^The Common Truss placement result is not valid JSON$"),
    ("[]", B.FinkGeometryError, "^The Common Truss placement result must be an object$"),
    ("null", B.FinkGeometryError, "^The Common Truss placement result must be an object$"),
    ('"COMMON"', B.FinkGeometryError, "^The Common Truss placement result must be an object$"),
    ("{}", B.FinkGeometryError, f"^{NOT_COMMON}$"),
    ('{"family_id": "COMMON", "parameters": 3}', B.FinkGeometryError, f"^{NO_PARAMETERS}$"),
    ("[" * 200000, RecursionError, "recursion"),
])
def test_json_entry(blank_file, text, error, message):
    before = snapshot(blank_file)
    with pytest.raises(error, match=message) as raised:
        B.create_common_fink_assembly_from_json(blank_file.context, text)
    if "valid JSON" in message:
        assert isinstance(raised.value.__cause__, (ValueError, TypeError))
    assert snapshot(blank_file) == before


def test_json_entry_builds_with_the_defaults(blank_file, monkeypatch):
    seen = []
    original = B.create_common_fink_assembly
    monkeypatch.setattr(B, "create_common_fink_assembly", lambda *a, **k: seen.append((a, k)) or original(*a, **k))
    result = placement(unit_system=None)
    assembly = B.create_common_fink_assembly_from_json(blank_file.context, json.dumps(result).encode())
    ((context, decoded), kwargs), = seen
    assert decoded == result and kwargs == {} and assembly.select_get()
    assert assembly.name.startswith("TRUSS_ASSEMBLY_")


def test_signature():
    with pytest.raises(TypeError):
        B.create_common_fink_assembly(None, {}, None)
    with pytest.raises(TypeError):
        B.create_common_fink_assembly_from_json(None, "{}", None)


def test_unit_system_reaches_the_calculations_upper_cased(blank_file, monkeypatch):
    units = []
    original = B.calculate_common_truss
    monkeypatch.setattr(B, "calculate_common_truss", lambda p, u: units.append(u) or original(p, u))
    for unit in ("metric", None):
        result = placement(dict(SMALL, span=6096, building_length=2438.4, truss_spacing=609.6, top_chord_depth=89,
                                bottom_chord_depth=89, web_depth=89, ply_thickness=38, gable_stud_spacing=406.4,
                                overhang_left=305, overhang_right=305), unit_system=unit)
        B.create_common_fink_assembly(blank_file.context, result, select_result=False)
    assert units == ["METRIC", "IMPERIAL"]


# ---- build preparation ----

@pytest.fixture
def materials_on(monkeypatch):
    monkeypatch.setattr(preferences.PREFERENCES, "materials_option", "on")
    monkeypatch.setattr(preferences.PREFERENCES, "lumber_texture", "YES")


@pytest.mark.parametrize("changes, message", [
    (dict(placement_matrix=[[1, 0, 0]] * 4), "The Common Truss placement matrix must be 4x4"),
    (dict(placement_matrix=[[1, 0, 0, math.inf]] * 4), "The Common Truss placement matrix is invalid"),
    (dict(dimensions={"span_blender_units": 6.096}), "The Common Truss placement meter scale is incomplete"),
    (dict(dimensions={"span_blender_units": 0.0, "span_meters": 6.0}), "The Common Truss placement span is invalid"),
])
def test_placement_errors_come_before_the_preferences(blank_file, monkeypatch, changes, message):
    monkeypatch.setattr(B, "get_preferences", lambda context: None)
    result = house()
    result.update(changes)
    before = snapshot(blank_file)
    with pytest.raises(B.FinkGeometryError, match=f"^{message}$"):
        B.create_common_fink_assembly(blank_file.context, result)
    assert snapshot(blank_file) == before
    with pytest.raises(B.FinkGeometryError, match="^Tarvok Truss preferences are unavailable$"):
        B.create_common_fink_assembly(blank_file.context, house())


@pytest.mark.parametrize("changes, message", [
    (dict(finish_fascia_material="red", roof_cladding_material="NOPE"), "Unsupported finish_fascia material: RED"),
    (dict(soffit_material="blue", roof_cladding_material="NOPE"), "Unsupported soffit material: BLUE"),
    (dict(roof_cladding_material="NOPE"), "Unsupported roof cladding material: NOPE"),
])
def test_the_first_failing_material_decides(blank_file, materials_on, changes, message):
    before = snapshot(blank_file)["objects"]
    with pytest.raises(B.FinkGeometryError, match=f"^{message}$"):
        B.create_common_fink_assembly(blank_file.context, house(**changes))
    assert snapshot(blank_file)["objects"] == before


def test_materials_off_prepare_nothing(blank_file, monkeypatch):
    seen = []
    original = B._ensure_wall_sheathing_materials
    monkeypatch.setattr(B, "_ensure_wall_sheathing_materials", lambda p, i: seen.append(i) or original(p, i))
    assembly = B.create_common_fink_assembly(blank_file.context, house(roof_cladding_material="NOPE"))
    assert seen == ["OSB_TYVEK"]  # both gable panels carry one id
    # Only the hardware assets bring their own material.
    assert [m.name for m in blank_file.data.materials] == [hardware_asset_loader.MATERIAL_NAME]
    assert len(blank_file.data.images) == 0
    objects = [o for o in blank_file.data.objects if o.type == "MESH" and o.get("tarvok_generated")]
    meshes = [o.data for o in objects if o["tarvok_object_type"] != "TRUSS_HARDWARE"]
    assert meshes and all(len(m.materials) == 0 and len(m.uv_layers) == 0 for m in meshes)
    assert assembly["tarvok_roof_cladding_material"] == "NOPE"


def test_ties_off_need_no_metre_scale(blank_file):
    result = placement(dimensions={"span_blender_units": 6.096})
    assert B.create_common_fink_assembly(blank_file.context, result)
    with pytest.raises(B.FinkGeometryError, match="^The Common Truss placement meter scale is incomplete$"):
        B.create_common_fink_assembly(blank_file.context, placement(dict(SMALL, ties_option="ON"),
                                                                    dimensions={"span_blender_units": 6.096}))


def test_materials_and_uv_sizes_handed_to_the_creators(blank_file, materials_on, monkeypatch):
    seen = {}
    for name in ("_create_eave_gable_framing_objects", "_create_heel_block_objects", "_create_gable_sheathing_objects",
                 "_create_insulation_objects"):
        original = getattr(B, name)
        monkeypatch.setattr(B, name, lambda *a, _n=name, _o=original: seen.setdefault(_n, a) and _o(*a))
    B.create_common_fink_assembly(blank_file.context, house(heel_block_orientation="VERTICAL", raised_heel="YES",
                                                            heel_height=20, plates_option="YES", plate_type="WOOD"))
    s = 0.0254
    framing = seen["_create_eave_gable_framing_objects"]
    assert framing[4].name == "TARVOK_LUMBER_WOOD" and framing[5] == pytest.approx((120 * s, 5 * s))
    heel = seen["_create_heel_block_objects"]
    assert heel[7].name == "TARVOK_METAL_MPC" and heel[8] == pytest.approx((2.0 * s, 1.375 * s))
    bundles = seen["_create_gable_sheathing_objects"][4]
    (base, exterior, base_size, exterior_size), = bundles.values()
    assert list(bundles) == ["OSB_TYVEK"] and base_size == pytest.approx((12.0 * s, 9.875 * s))
    assert exterior.name == "TARVOK_WALL_SHEATHING_TYVEK" and exterior_size == pytest.approx((72.48 * s, 96.0 * s))
    insulation = seen["_create_insulation_objects"]
    assert insulation[4].name == "TARVOK_INSULATION_BFG" and insulation[5] == pytest.approx((22.5 * s, 22.5 * s))
