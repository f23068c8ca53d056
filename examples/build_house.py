"""Build a house's roof from a placement result and save it as a .blend file.

    python examples/build_house.py [--json FILE] [--blend OUT.blend] [--render] [--png OUT.png]
                                   [--size WIDTH HEIGHT] [--samples N]

The placement result (by default examples/house_30x40.json, next to this
script) is built into an empty Blender file with materials and wood-grain
lumber switched on, and the file is saved. With --render the script adds a
camera and a sun that frame the assembly and renders a small PNG with Cycles
on the CPU. The path of every file written is printed, one per line.
"""

import argparse
import math
import pathlib
import sys

import bpy
from mathutils import Vector

from tarvok_truss_core import assembly_scene_builder
from tarvok_truss_core._host import preferences

HERE = pathlib.Path(__file__).resolve().parent


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--json", type=pathlib.Path, default=HERE / "house_30x40.json",
                        help="placement result to build (JSON text)")
    parser.add_argument("--blend", type=pathlib.Path, default=pathlib.Path("house_30x40.blend"),
                        help="Blender file to write")
    parser.add_argument("--render", action="store_true", help="also render a PNG preview")
    parser.add_argument("--png", type=pathlib.Path, default=pathlib.Path("house_30x40.png"), help="preview to write")
    parser.add_argument("--size", type=int, nargs=2, default=(640, 360), metavar=("WIDTH", "HEIGHT"),
                        help="preview size in pixels")
    parser.add_argument("--samples", type=int, default=16, help="Cycles samples of the preview")
    return parser.parse_args(argv)


def build(placement_json):
    """The assembly empty of the house, built into a new empty file."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    preferences.PREFERENCES.materials_option = "ON"
    preferences.PREFERENCES.lumber_texture = "YES"
    return assembly_scene_builder.create_common_fink_assembly_from_json(bpy.context, placement_json)


def bounds(objects):
    """(centre, radius) of the world-space bounding boxes of `objects`."""
    corners = [obj.matrix_world @ Vector(corner) for obj in objects for corner in obj.bound_box]
    low = Vector([min(c[k] for c in corners) for k in range(3)])
    high = Vector([max(c[k] for c in corners) for k in range(3)])
    return (low + high) / 2.0, (high - low).length / 2.0


def frame(scene, centre, radius):
    """A camera looking at the assembly from the front left, and a sun."""
    camera = bpy.data.objects.new("PREVIEW_CAMERA", bpy.data.cameras.new("PREVIEW_CAMERA"))
    camera.data.lens = 35.0
    camera.data.clip_end = radius * 20.0
    direction = Vector((-1.0, -1.6, 0.9)).normalized()
    distance = radius / math.sin(math.radians(22.0))
    camera.location = centre + direction * distance
    camera.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    sun = bpy.data.objects.new("PREVIEW_SUN", bpy.data.lights.new("PREVIEW_SUN", type="SUN"))
    sun.data.energy = 4.0
    sun.rotation_euler = (math.radians(50.0), math.radians(10.0), math.radians(-35.0))
    for obj in (camera, sun):
        scene.collection.objects.link(obj)
    scene.camera = camera
    world = scene.world or bpy.data.worlds.new("PREVIEW_WORLD")
    scene.world = world
    sky = (0.55, 0.65, 0.8)
    world.color = sky
    background = world.node_tree.nodes.get("Background") if world.node_tree else None
    if background is not None:
        background.inputs["Color"].default_value = (*sky, 1.0)


def render(scene, png, size, samples):
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.filepath = str(png)
    bpy.ops.render.render(write_still=True)


def main(argv=None):
    args = parse_arguments(argv)
    assembly = build(args.json.read_text())
    blend = args.blend.resolve()
    bpy.ops.wm.save_as_mainfile(filepath=str(blend))
    print(blend)
    if args.render:
        scene = bpy.context.scene
        meshes = [obj for obj in scene.objects if obj.type == "MESH"]
        frame(scene, *bounds(meshes or [assembly]))
        png = args.png.resolve()
        render(scene, png, args.size, args.samples)
        print(png)


if __name__ == "__main__":
    main(sys.argv[1:])
