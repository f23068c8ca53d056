"""Stand-in for the add-on's packed texture images.

No texture files ship with the package: each requested image is a small
image generated in the open file under the requested name, and found again
by that name on later calls. Its colour is the viewport colour of the
material the image is made for (the image name is the material name with
"_IMAGE" appended, or one of the plate and lumber images below), so a
rendered preview reads like the viewport.
"""

import bpy

SIZE = 16
_TINTS = {
    "TARVOK_METAL_MPC": (0.65, 0.65, 0.65, 1.0),
    "TARVOK_WOOD_PLYWOOD2": (0.82, 0.7, 0.5, 1.0),
    "TARVOK_LUMBERHORZ": (1.0, 0.9490196078431372, 0.8, 1.0),
}
_GREY = (0.5, 0.5, 0.5, 1.0)


def _tint(image_name):
    if image_name in _TINTS:
        return _TINTS[image_name]
    if image_name.endswith("_IMAGE"):
        material = bpy.data.materials.get(image_name[: -len("_IMAGE")])
        if material is not None:
            return tuple(material.diffuse_color)
    return _GREY


def load_packed_tarvok_image(file_name, image_name, description):
    """The image named `image_name`, generated on first use."""
    image = bpy.data.images.get(image_name)
    if image is None:
        image = bpy.data.images.new(image_name, SIZE, SIZE)
        image.generated_color = _tint(image_name)
        image["tarvok_texture_file"] = file_name
        image["tarvok_texture_description"] = description
    return image
