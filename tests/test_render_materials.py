"""What renders show: plain-colour materials render in their viewport colour while their node tree is
Blender's default one, and the generated texture images read as their material, keep their average colour
and stay in a saved file."""

from types import SimpleNamespace

import numpy as np
import pytest

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core._host import material_assets

ON = SimpleNamespace(materials_option="ON", gypsum_color=(0.2, 0.4, 0.6), lumber_color=(0.7, 0.5, 0.3))

PLAIN = [
    ("TARVOK_GUTTER", lambda: B._ensure_gutter_material(ON, "#8A8F94")),
    ("TARVOK_GYPSUM", lambda: B._ensure_ceiling_gypsum_material(ON)),
    ("TARVOK_SOFFIT", lambda: B._ensure_soffit_material(ON, "SOFFITWHITE", "SOFFIT")),
    ("TARVOK_FINISH_FASCIA", lambda: B._ensure_soffit_material(ON, "FASCIAWHITE", "FINISH_FASCIA")),
    ("TARVOK_LUMBER", lambda: B._ensure_solid_lumber_material(ON)),
]


def base_color(material):
    return tuple(material.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value)


@pytest.mark.parametrize("name, ensure", PLAIN, ids=[name for name, _ in PLAIN])
def test_plain_materials_render_their_viewport_colour(blank_file, name, ensure):
    material = ensure()
    assert material.name == name
    assert base_color(material) == pytest.approx(tuple(material.diffuse_color))
    assert material.diffuse_color[:] != pytest.approx((0.8, 0.8, 0.8, 1.0))  # not Blender's default grey


def test_the_gutter_follows_each_new_colour(blank_file):
    B._ensure_gutter_material(ON, "FF8000")
    material = B._ensure_gutter_material(ON, "0080FF")
    assert base_color(material) == pytest.approx((0.0, 128 / 255, 1.0, 1.0))
    assert tuple(material.diffuse_color) == pytest.approx(base_color(material))


@pytest.mark.parametrize("change", ["extra node", "other link"])
def test_a_changed_tree_keeps_its_colours(blank_file, change):
    material = blank_file.data.materials.new("TARVOK_GUTTER")
    tree = material.node_tree
    shader = tree.nodes["Principled BSDF"]
    shader.inputs["Base Color"].default_value = (0.1, 0.2, 0.3, 1.0)
    if change == "extra node":
        tree.nodes.new("ShaderNodeTexNoise")
    else:
        tree.links.new(shader.outputs["BSDF"], tree.nodes["Material Output"].inputs["Volume"])
    B._ensure_gutter_material(ON, "FF8000")
    assert tuple(shader.inputs["Base Color"].default_value) == pytest.approx((0.1, 0.2, 0.3, 1.0))


def test_textured_set_up_is_unchanged(blank_file):
    material, wood = B._ensure_lumber_material(SimpleNamespace(materials_option="ON", lumber_texture="YES"))
    assert wood and material.name == "TARVOK_LUMBER_WOOD"
    nodes = material.node_tree.nodes
    assert sorted(n.name for n in nodes) == ["TARVOK_LUMBER_IMAGE", "TARVOK_LUMBER_OUTPUT",
                                             "TARVOK_LUMBER_PRINCIPLED"]
    base = nodes["TARVOK_LUMBER_PRINCIPLED"].inputs["Base Color"]
    assert base.is_linked and base.links[0].from_node == nodes["TARVOK_LUMBER_IMAGE"]


# ---- generated images ----

IMAGES = [  # file, image name, tint, the axis the pattern runs along (0: rows of the image, 1: columns)
    ("LUMBERHORZ.jpg", "TARVOK_LUMBERHORZ", (1.0, 0.9490196078431372, 0.8), 1),
    ("WOOD_PLYWOOD2.jpg", "TARVOK_WOOD_PLYWOOD2", (0.82, 0.7, 0.5), 1),
    ("WOOD_OSB.jpg", "TARVOK_ROOF_SHEATHING_OSB_IMAGE", (0.7, 0.55, 0.35), None),
    ("HARDIPLANK_CEDARMILL_HEATHERED_MOSS.jpg", "TARVOK_WALL_CLADDING_HARDI_CM_HM_IMAGE", (0.8, 0.8, 0.8), 1),
    ("BRICK_RED.jpg", "TARVOK_WALL_CLADDING_BRICK_RED_IMAGE", (0.8, 0.8, 0.8), None),
    ("Cambridge_Weatherwood.jpg", "TARVOK_ROOF_CLADDING_WW_IMAGE", (0.42, 0.36, 0.29), None),
    ("Fabral_5V_Evergreen.jpg", "TARVOK_ROOF_CLADDING_FABRAL_5V_EG_IMAGE", (0.42, 0.36, 0.29), 0),
    ("METAL_MPC.jpg", "TARVOK_METAL_MPC", (0.65, 0.65, 0.65), None),
    ("PINK_FIBERGLASS.jpg", "TARVOK_INSULATION_PFG_IMAGE", (1.0, 0.75, 0.78), None),
]


def pixels(image):
    width, height = image.size
    values = np.empty(width * height * 4, dtype=np.float32)
    image.pixels.foreach_get(values)
    return values.reshape(height, width, 4)


@pytest.mark.parametrize("file_name, image_name, tint, along", IMAGES, ids=[i[1] for i in IMAGES])
def test_generated_images(blank_file, file_name, image_name, tint, along):
    bpy = blank_file
    if image_name.endswith("_IMAGE"):
        bpy.data.materials.new(image_name[: -len("_IMAGE")]).diffuse_color = (*tint, 1.0)
    image = material_assets.load_packed_tarvok_image(file_name, image_name, "a texture")
    assert image.name == image_name and image.size[0] >= 256 and image.size[1] >= 256
    assert (image["tarvok_texture_file"], image["tarvok_texture_description"]) == (file_name, "a texture")
    assert image.packed_file is not None
    rgba = pixels(image)
    assert rgba[..., :3].reshape(-1, 3).mean(axis=0) == pytest.approx(tint, abs=1.5 / 255)
    assert np.all(rgba[..., 3] == 1.0)
    shade = rgba[..., :3].mean(axis=2)
    assert shade.std() > 0.01  # not one flat colour
    if along is not None:  # grain, courses and ribs: little change along them, much across them
        change = np.abs(np.diff(shade, axis=1 - along)).mean()
        assert np.abs(np.diff(shade, axis=along)).mean() < 0.6 * change
    assert material_assets.load_packed_tarvok_image("other.jpg", image_name, "other") == image
    assert len(bpy.data.images) == 1


@pytest.mark.parametrize("file_name", ["LUMBERHORZ.jpg", "WOOD_OSB.jpg", "WOOD_PLY_HORZ.jpg", "TYVEK.jpg"])
def test_images_tile_without_seams(blank_file, file_name):
    shade = pixels(material_assets.load_packed_tarvok_image(file_name, "X", "x"))[..., 0]
    inner = np.abs(np.diff(shade, axis=0)).mean(), np.abs(np.diff(shade, axis=1)).mean()
    assert np.abs(shade[0] - shade[-1]).mean() < 3 * inner[0]
    assert np.abs(shade[:, 0] - shade[:, -1]).mean() < 3 * inner[1]


def test_images_stay_in_a_saved_file(blank_file, tmp_path):
    bpy = blank_file
    image = material_assets.load_packed_tarvok_image("WOOD_OSB.jpg", "TARVOK_WOOD_OSB", "osb")
    image.use_fake_user = True
    before = pixels(image)
    path = str(tmp_path / "images.blend")
    bpy.ops.wm.save_as_mainfile(filepath=path)
    bpy.ops.wm.open_mainfile(filepath=path)
    assert np.abs(pixels(bpy.data.images["TARVOK_WOOD_OSB"]) - before).max() <= 1.0 / 255
