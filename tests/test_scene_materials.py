"""The scene builder's material library: lumber, gypsum, gutter, soffit and
finish fascia, and the textured envelope families with their tables."""

from types import SimpleNamespace

import pytest

from tarvok_truss_core import assembly_scene_builder as B

ON = SimpleNamespace(materials_option="on")
OFF_CASES = [None, SimpleNamespace(), SimpleNamespace(materials_option="OFF")]


def names(bpy):
    return sorted(m.name for m in bpy.data.materials)


@pytest.fixture
def loader(blank_file, monkeypatch):
    """Records the image loader's calls; `loader.image = None` makes it give none."""
    state = SimpleNamespace(calls=[], image=True)
    real = B.load_packed_tarvok_image

    def load(file_name, image_name, description):
        state.calls.append((file_name, image_name, description))
        return real(file_name, image_name, description) if state.image else None

    monkeypatch.setattr(B, "load_packed_tarvok_image", load)
    return state


@pytest.mark.parametrize("preferences", OFF_CASES)
def test_materials_off_make_nothing(loader, blank_file, preferences):
    assert B._ensure_lumber_material(preferences) == (None, False)
    assert B._ensure_ceiling_gypsum_material(preferences) is None
    assert B._ensure_gutter_material(preferences, "not a colour") is None
    assert B._ensure_soffit_material(preferences, "?", "SOFFIT") is None
    assert B._ensure_wall_cladding_material(preferences, "?") == (None, None)
    assert B._ensure_insulation_material(preferences, "?") == (None, None)
    assert B._ensure_roof_sheathing_material(preferences, "?") is None
    assert B._ensure_roof_cladding_material(preferences, "?") == (None, None)
    assert B._ensure_wall_sheathing_materials(preferences, "?") == (None, None, None, None)
    assert names(blank_file) == [] and loader.calls == []


@pytest.mark.parametrize("color, expected", [
    (None, (1.0, 0.9490196078431372, 0.8, 1.0)),
    ((0.1, 0.2), (1.0, 0.9490196078431372, 0.8, 1.0)),
    ((0.1, 0.2, "0.3", 0.9), (0.1, 0.2, 0.3, 1.0)),
])
def test_lumber_colour(color, expected):
    assert B._solid_lumber_color(SimpleNamespace(lumber_color=color)) == expected
    assert B._solid_lumber_color(None) == (1.0, 0.9490196078431372, 0.8, 1.0)


def test_lumber_choice(loader, blank_file):
    bpy = blank_file
    solid, wood = B._ensure_lumber_material(SimpleNamespace(materials_option="ON", lumber_color=(0.5, 0.5, 0.5)))
    assert (solid.name, wood) == ("TARVOK_LUMBER", False) and loader.calls == []
    assert tuple(solid.diffuse_color) == (0.5, 0.5, 0.5, 1.0) and list(solid.keys()) == []
    yes = SimpleNamespace(materials_option="on", lumber_texture="yes")
    loader.image = None
    assert B._ensure_lumber_material(yes) == (solid, False) and names(bpy) == ["TARVOK_LUMBER"]
    loader.image = True
    material, wood = B._ensure_lumber_material(yes)
    assert (material.name, wood) == ("TARVOK_LUMBER_WOOD", True)
    assert loader.calls[-1] == ("LUMBERHORZ.jpg", "TARVOK_LUMBERHORZ", "lumber texture")
    assert dict(material.items()) == {"tarvok_material_type": "LUMBER_WOOD", "tarvok_material_schema": 1,
                                      "tarvok_texture_physical_size_inches": "120 x 5"}
    assert material.node_tree.nodes["TARVOK_LUMBER_PRINCIPLED"].inputs["Roughness"].default_value == 0.5


def test_gypsum(blank_file):
    material = B._ensure_ceiling_gypsum_material(ON)
    assert material.name == "TARVOK_GYPSUM" and B._ensure_ceiling_gypsum_material(ON) == material
    assert tuple(material.diffuse_color) == pytest.approx((0.9764705882352941, 0.9764705882352941, 0.996078431372549, 1))
    assert dict(material.items()) == {"tarvok_material_type": "GYPSUM", "tarvok_material_schema": 1}
    with pytest.raises(ValueError):
        B._ensure_ceiling_gypsum_material(SimpleNamespace(materials_option="ON", gypsum_color=("x", 1, 1)))


@pytest.mark.parametrize("material_id, text, rgb", [
    ("#ff8000", "FF8000", (1.0, 128 / 255, 0.0)),
    ("##FF8000", "FF8000", (1.0, 128 / 255, 0.0)),
    ("FF8000AA", "FF8000AA", (1.0, 128 / 255, 0.0)),
    ("+F 1 F", "+F 1 F", (15 / 255, 1 / 255, 15 / 255)),
])
def test_gutter_colours(blank_file, material_id, text, rgb):
    material = B._ensure_gutter_material(ON, material_id)
    assert material.name == "TARVOK_GUTTER" and [m.name for m in blank_file.data.materials] == ["TARVOK_GUTTER"]
    assert material["tarvok_gutter_color"] == text
    assert tuple(material.diffuse_color)[:3] == pytest.approx(rgb)
    assert list(material.keys()) == ["tarvok_material_type", "tarvok_material_schema", "tarvok_gutter_color"]


@pytest.mark.parametrize("material_id", ["FFF", "FFFF", None, "GG0000", "FF00ZZ", ""])
def test_gutter_colour_refusals(blank_file, material_id):
    with pytest.raises(B.FinkGeometryError, match="^The gutter material color is invalid$") as error:
        B._ensure_gutter_material(ON, material_id)
    assert isinstance(error.value.__cause__, ValueError) and names(blank_file) == []


def test_soffit_and_finish_fascia(blank_file):
    fascia = B._ensure_soffit_material(ON, "fasciawhite", "FINISH_FASCIA")
    soffit = B._ensure_soffit_material(ON, "SoffitWhite", "SOFFIT")
    assert (fascia.name, soffit.name) == ("TARVOK_FINISH_FASCIA", "TARVOK_SOFFIT")
    assert dict(fascia.items()) == {"tarvok_material_type": "FINISH_FASCIA", "tarvok_material_schema": 1,
                                    "tarvok_material_id": "FASCIAWHITE"}
    assert tuple(soffit.diffuse_color) == (1.0, 1.0, 1.0, 1.0)
    for material_id, kind, message in [("FASCIAWHITE", "SOFFIT", "Unsupported soffit material: FASCIAWHITE"),
                                       ("soffitwhite", "FINISH_FASCIA",
                                        "Unsupported finish_fascia material: SOFFITWHITE")]:
        with pytest.raises(B.FinkGeometryError, match=f"^{message}$"):
            B._ensure_soffit_material(ON, material_id, kind)


# One row per family: the ensure call, its material, id, size text, size, colour and image.
FAMILIES = [
    (B._ensure_wall_cladding_material, "brick_red", "TARVOK_WALL_CLADDING_BRICK_RED", "BRICK_RED", "58 x 37",
     (58.0, 37.0), (0.8, 0.8, 0.8, 1.0), ("BRICK_RED.jpg", "gable wall cladding texture"), "TARVOK_WALL_CLAD", 0.65),
    (B._ensure_insulation_material, "CLL", "TARVOK_INSULATION_CLL", "CLL", "22.5 x 45.0", (22.5, 45.0),
     (1.0, 0.75, 0.78, 1.0), ("CELLULOSE.jpg", "ceiling insulation texture"), "TARVOK_INSUL", 0.65),
    (B._ensure_roof_cladding_material, "db", "TARVOK_ROOF_CLADDING_DB", "DB", "55.2 x 35.372", (55.2, 35.372),
     (0.42, 0.36, 0.29, 1.0), ("Cambridge_Dual_Black.jpg", "roof cladding texture"), "TARVOK_ROOF_CLAD", 0.55),
]


@pytest.mark.parametrize("ensure, material_id, name, stored_id, size_text, size, color, image, prefix, roughness",
                         FAMILIES)
def test_textured_families(loader, ensure, material_id, name, stored_id, size_text, size, color, image, prefix,
                           roughness):
    material, returned = ensure(ON, material_id)
    assert material.name == name and returned == size
    assert loader.calls == [(image[0], name + "_IMAGE", image[1])]
    assert tuple(material.diffuse_color) == pytest.approx(color)
    assert dict(material.items()) == {"tarvok_material_type": material["tarvok_material_type"],
                                      "tarvok_material_id": stored_id, "tarvok_material_schema": 1,
                                      "tarvok_texture_physical_size_inches": size_text}
    assert list(material.keys())[:2] == ["tarvok_material_type", "tarvok_material_id"]
    principled = material.node_tree.nodes[prefix + "_PRINCIPLED"]
    assert principled.inputs["Roughness"].default_value == pytest.approx(roughness)
    assert ensure(ON, material_id)[0] == material and len(loader.calls) == 2


def test_the_returned_size_is_the_tables_own_pair(blank_file):
    assert B._ensure_insulation_material(ON, "bfg")[1] is B._INSULATION_MATERIALS["BFG"][2]
    assert B._ensure_wall_sheathing_materials(ON, "OSB")[2] is B._WALL_OSB_ASSET[2]


@pytest.mark.parametrize("ensure, material_id, message", [
    (B._ensure_wall_cladding_material, "vinyl", "Unsupported wall cladding material: VINYL"),
    (B._ensure_insulation_material, "foam", "Unsupported ceiling insulation material: FOAM"),
    (B._ensure_roof_cladding_material, "xx", "Unsupported roof cladding material: xx"),
    (B._ensure_roof_sheathing_material, "osb", "Unsupported roof sheathing material: osb"),
    (B._ensure_wall_sheathing_materials, "zip_9", "Unsupported wall sheathing material: ZIP_9"),
])
def test_unknown_ids(loader, blank_file, ensure, material_id, message):
    with pytest.raises(B.FinkGeometryError, match=f"^{message}$") as error:
        ensure(ON, material_id)
    assert error.value.__cause__ is None and names(blank_file) == [] and loader.calls == []


@pytest.mark.parametrize("material_id, size_text, orientation, color", [
    ("OSB_HORZ", "96 x 96 staggered", "HORIZONTAL", (0.55, 0.38, 0.2, 1.0)),
    ("PLY", "96 x 48", "VERTICAL", (0.72, 0.53, 0.3, 1.0)),
])
def test_roof_sheathing(loader, material_id, size_text, orientation, color):
    material = B._ensure_roof_sheathing_material(ON, material_id)
    assert material.name == "TARVOK_ROOF_SHEATHING_" + material_id
    assert tuple(material.diffuse_color) == pytest.approx(color)
    assert list(material.items()) == [("tarvok_material_type", "ROOF_SHEATHING"), ("tarvok_material_id", material_id),
                                      ("tarvok_material_schema", 1),
                                      ("tarvok_texture_physical_size_inches", size_text),
                                      ("tarvok_sheet_orientation", orientation)]


def test_roof_sheathing_uv_spec_and_colours():
    assert B._roof_sheathing_uv_spec("osb_horz", 2.0) == (192.0, 192.0, True)
    assert B._roof_sheathing_uv_spec("OSB", 0.5) == (48.0, 24.0, False)
    assert B._roof_sheathing_color("PLY_HORZ") == (0.72, 0.53, 0.3, 1.0)
    assert B._roof_sheathing_color("ply") == (0.55, 0.38, 0.2, 1.0)
    assert [B._wall_sheathing_color(i) for i in ("PLY_VERT", "DENSGLASS", "ZIP_12", "OSB_TYVEK", "OSB_FELT", "X")] == [
        (0.72, 0.53, 0.3, 1.0), (0.82, 0.72, 0.38, 1.0), (0.2, 0.64, 0.3, 1.0), (0.92, 0.92, 0.92, 1.0),
        (0.12, 0.12, 0.12, 1.0), (0.55, 0.38, 0.2, 1.0)]


def test_wall_sheathing_zip(loader):
    base, exterior, base_size, exterior_size = B._ensure_wall_sheathing_materials(ON, "zip_716")
    assert (base.name, exterior.name, base_size, exterior_size) == (
        "TARVOK_WALL_SHEATHING_OSB", "TARVOK_WALL_SHEATHING_ZIP_716", (12.0, 9.875), (96.0, 96.0))
    assert list(base.items()) == [("tarvok_material_type", "WALL_SHEATHING"), ("tarvok_material_id", "OSB"),
                                  ("tarvok_material_role", "BASE"), ("tarvok_material_schema", 1),
                                  ("tarvok_texture_physical_size_inches", "12 x 9.875")]
    assert (exterior["tarvok_material_id"], exterior["tarvok_material_role"]) == ("ZIP_716", "EXTERIOR")
    assert tuple(exterior.diffuse_color) == pytest.approx((0.2, 0.64, 0.3, 1.0))
    assert tuple(base.diffuse_color) == pytest.approx((0.55, 0.38, 0.2, 1.0))
    assert loader.calls == [("WOOD_OSB.jpg", "TARVOK_WALL_SHEATHING_OSB_IMAGE", "wall sheathing texture"),
                            ("ZIP_716.jpg", "TARVOK_WALL_SHEATHING_ZIP_716_IMAGE", "wall sheathing texture")]
    assert B._ensure_wall_sheathing_materials(ON, "OSB_TYVEK")[0] == base and base["tarvok_material_id"] == "OSB"
    assert B._ensure_wall_sheathing_materials(ON, "PLY")[1::2] == (None, None)


def test_tables():
    assert list(B._WALL_CLADDING_MATERIALS)[0] == "HARDI_CM_HM" and len(B._WALL_CLADDING_MATERIALS) == 9
    assert B._ROOF_SHEATHING_MATERIALS["PLY"] == ("WOOD_PLYWOOD1.jpg", "TARVOK_ROOF_SHEATHING_PLY")
    assert B._ROOF_CLADDING_MATERIALS["FABRAL_5V_EG"] == ("Fabral_5V_Evergreen.jpg",
                                                          "TARVOK_ROOF_CLADDING_FABRAL_5V_EG", (24.0, 24.0))
    assert B._WALL_OSB_ASSET == ("WOOD_OSB.jpg", "TARVOK_WALL_SHEATHING_OSB", (12.0, 9.875))
    rows = B._WALL_SHEATHING_MATERIALS
    assert len(rows) == 11 and rows["ZIP_12"][0] is B._WALL_OSB_ASSET and rows["DENSGLASS"][1] is None
    assert rows["OSB_FELT"][1] == ("FELT.png", "TARVOK_WALL_SHEATHING_FELT", (36.0, 34.0))


def test_without_an_image_the_material_keeps_its_colour_and_tree(loader, blank_file):
    material, size = B._ensure_wall_cladding_material(ON, "STUCCO_LIGHT_TAN")
    image = material.node_tree.nodes["TARVOK_WALL_CLAD_IMAGE"].image
    loader.image = None
    again, size_again = B._ensure_wall_cladding_material(ON, "STUCCO_LIGHT_TAN")
    assert again == material and size_again == (24.0, 24.0)
    assert material.node_tree.nodes["TARVOK_WALL_CLAD_IMAGE"].image == image
    fresh, _ = B._ensure_insulation_material(ON, "RKW")
    assert "TARVOK_INSUL_IMAGE" not in fresh.node_tree.nodes and fresh["tarvok_material_schema"] == 1


def test_a_missing_named_node_rebuilds_the_tree_otherwise_user_nodes_stay(loader):
    material, _ = B._ensure_roof_cladding_material(ON, "WW")
    nodes = material.node_tree.nodes
    user = nodes.new("ShaderNodeMix")
    B._ensure_roof_cladding_material(ON, "WW")
    assert user.name in nodes
    nodes.remove(nodes["TARVOK_ROOF_CLAD_OUTPUT"])
    B._ensure_roof_cladding_material(ON, "WW")
    assert sorted(n.name for n in nodes) == ["TARVOK_ROOF_CLAD_IMAGE", "TARVOK_ROOF_CLAD_OUTPUT",
                                             "TARVOK_ROOF_CLAD_PRINCIPLED"]
