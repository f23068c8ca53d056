"""Build a house's roof from a placement result and save it as a .blend file, ready to render.

    python examples/build_house.py [--json FILE] [--blend OUT.blend] [--render] [--png OUT.png]
                                   [--size WIDTH HEIGHT] [--samples N]

The placement result (by default examples/house_30x40.json, next to this
script) is built into an empty Blender file with materials and wood-grain
lumber switched on. For the picture only, the house the roof sits on is added
in a collection of its own ("PREVIEW_HOUSE", outside the assembly's
collections): four plain walls under the bearing lines and the gable trusses,
from the ground to the underside of the bearing, and a ground plane at the
foot of the downspouts. A camera, a sun and the render settings (Cycles on the
CPU, the preview's size and samples) are added, and the file is saved, so it
opens ready to render. With --render the script also renders the preview PNG.
The path of every file written is printed once, one per line.
"""

import argparse
import contextlib
import math
import os
import pathlib
import sys

import bpy
from mathutils import Vector

from tarvok_truss_core import assembly_scene_builder
from tarvok_truss_core._host import preferences

HERE = pathlib.Path(__file__).resolve().parent
INCH = 0.0254  # metres
WALL_THICKNESS = 5.5 * INCH  # a 2x6 wall
GROUND_THICKNESS = 0.1  # the ground is a slab, so every mesh of the file is a closed solid
HOUSE_COLLECTION = "PREVIEW_HOUSE"
HOUSE_COLOR = (0.62, 0.58, 0.52, 1.0)
SKY = (0.55, 0.65, 0.8)
SKY_STRENGTH = 0.5  # the sun, not the sky, sets the shading


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--json", type=pathlib.Path, default=HERE / "house_30x40.json",
                        help="placement result to build (JSON text)")
    parser.add_argument("--blend", type=pathlib.Path, default=pathlib.Path("house_30x40.blend"),
                        help="Blender file to write")
    parser.add_argument("--render", action="store_true", help="also render the PNG preview")
    parser.add_argument("--png", type=pathlib.Path, default=pathlib.Path("house_30x40.png"), help="preview to write")
    parser.add_argument("--size", type=int, nargs=2, default=(640, 360), metavar=("WIDTH", "HEIGHT"),
                        help="preview size in pixels")
    parser.add_argument("--samples", type=int, default=16, help="Cycles samples of the preview")
    return parser.parse_args(argv)


@contextlib.contextmanager
def blender_output_silenced():
    """Blender's own messages on standard output (it names the files it writes) are dropped."""
    sys.stdout.flush()
    saved = os.dup(1)
    try:
        with open(os.devnull, "w") as null:
            os.dup2(null.fileno(), 1)
        yield
    finally:
        os.dup2(saved, 1)
        os.close(saved)


def build(placement_json):
    """The assembly empty of the house, built into a new empty file."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    preferences.PREFERENCES.materials_option = "ON"
    preferences.PREFERENCES.lumber_texture = "YES"
    return assembly_scene_builder.create_common_fink_assembly_from_json(bpy.context, placement_json)


def box_round(points):
    points = list(points)
    return (Vector([min(p[k] for p in points) for k in range(3)]),
            Vector([max(p[k] for p in points) for k in range(3)]))


def vertex_bounds(objects):
    """(low, high) corners of the world-space box round the vertices of `objects`."""
    return box_round(obj.matrix_world @ vertex.co for obj in objects for vertex in obj.data.vertices)


def corner_points(objects):
    """The world-space corners of the bounding boxes of `objects`."""
    return [obj.matrix_world @ Vector(corner) for obj in objects for corner in obj.bound_box]


def box_mesh(name, low, high):
    """A closed box from corner `low` to corner `high`, faces wound outward."""
    (x0, y0, z0), (x1, y1, z1) = low, high
    corners = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
               (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    return filled_mesh(name, corners, faces)


def filled_mesh(name, points, faces):
    mesh = bpy.data.meshes.new(name)
    mesh.vertices.add(len(points))
    mesh.vertices.foreach_set("co", [c for p in points for c in p])
    mesh.loops.add(sum(len(f) for f in faces))
    mesh.loops.foreach_set("vertex_index", [i for f in faces for i in f])
    mesh.polygons.add(len(faces))
    starts, start = [], 0
    for face in faces:
        starts.append(start)
        start += len(face)
    mesh.polygons.foreach_set("loop_start", starts)
    mesh.polygons.foreach_set("use_smooth", [False] * len(faces))  # flat faces, crisp box edges
    mesh.update()
    return mesh


def add_house(scene):
    """The walls and the ground under the roof (closed boxes), in their own collection with one plain material.

    The bottom chords give the bearing lines (their ends across the span), the
    outer faces of the two gable trusses (their extent along the building) and
    the underside of the bearing; the downspouts give the ground."""
    chords = [obj for obj in scene.objects if obj.get("tarvok_member_name") == "BC"]
    downspouts = [obj for obj in scene.objects if obj.get("tarvok_object_type") == "ROOF_DOWNSPOUT"]
    (x0, y0, bearing), (x1, y1, _) = vertex_bounds(chords)
    ground = vertex_bounds(downspouts)[0].z if downspouts else bearing - 96.0 * INCH
    t = WALL_THICKNESS
    walls = {
        "LEFT": ((x0, y0, ground), (x0 + t, y1, bearing)),
        "RIGHT": ((x1 - t, y0, ground), (x1, y1, bearing)),
        "FRONT": ((x0 + t, y0, ground), (x1 - t, y0 + t, bearing)),
        "BACK": ((x0 + t, y1 - t, ground), (x1 - t, y1, bearing)),
    }
    material = bpy.data.materials.new(HOUSE_COLLECTION)
    material.diffuse_color = HOUSE_COLOR
    shader = material.node_tree.nodes.get("Principled BSDF") if material.node_tree else None
    if shader is not None:
        shader.inputs["Base Color"].default_value = HOUSE_COLOR
    collection = bpy.data.collections.new(HOUSE_COLLECTION)
    scene.collection.children.link(collection)
    meshes = {f"PREVIEW_WALL_{side}": box_mesh(f"PREVIEW_WALL_{side}", *corners) for side, corners in walls.items()}
    reach = 4.0 * max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    meshes["PREVIEW_GROUND"] = box_mesh("PREVIEW_GROUND", (cx - reach, cy - reach, ground - GROUND_THICKNESS),
                                        (cx + reach, cy + reach, ground))
    for name, mesh in meshes.items():
        mesh.materials.append(material)
        collection.objects.link(bpy.data.objects.new(name, mesh))
    return collection


def frame(scene, points, aspect):
    """A camera looking at the house from the front left and a little above the eaves, placed so that the
    world-space `points` fill the picture; a sun from the camera's left, lower than the camera, that
    lights the long wall more than the ground; and a sky."""
    camera = bpy.data.objects.new("PREVIEW_CAMERA", bpy.data.cameras.new("PREVIEW_CAMERA"))
    camera.data.lens = 35.0
    direction = Vector((-1.3, -1.0, 0.36)).normalized()
    rotation = (-direction).to_track_quat("-Z", "Y")
    right, up = rotation @ Vector((1.0, 0.0, 0.0)), rotation @ Vector((0.0, 1.0, 0.0))
    half_width = 0.5 * camera.data.sensor_width / camera.data.lens * 0.92  # a small margin
    half_height = half_width / aspect if aspect >= 1.0 else half_width
    half_width = half_width if aspect >= 1.0 else half_width * aspect
    low, high = box_round(points)
    centre = (low + high) / 2.0
    corners = [p - centre for p in points]
    distance = max(max(c.dot(direction) + abs(c.dot(right)) / half_width,
                       c.dot(direction) + abs(c.dot(up)) / half_height) for c in corners)
    camera.location = centre + direction * distance
    camera.rotation_euler = rotation.to_euler()
    camera.data.clip_end = distance * 20.0
    sun = bpy.data.objects.new("PREVIEW_SUN", bpy.data.lights.new("PREVIEW_SUN", type="SUN"))
    sun.data.energy = 3.5
    sun.data.angle = math.radians(2.0)
    sun.rotation_euler = Vector((-0.85, -0.35, 0.5)).to_track_quat("Z", "Y").to_euler()
    for obj in (camera, sun):
        scene.collection.objects.link(obj)
    scene.camera = camera
    world = scene.world or bpy.data.worlds.new("PREVIEW_WORLD")
    scene.world = world
    world.color = SKY
    background = world.node_tree.nodes.get("Background") if world.node_tree else None
    if background is not None:
        background.inputs["Color"].default_value = (*SKY, 1.0)
        background.inputs["Strength"].default_value = SKY_STRENGTH


def render_settings(scene, png, size, samples):
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.resolution_percentage = 100
    scene.view_settings.view_transform = "Standard"  # plain colours, with the contrast of the sun
    scene.render.image_settings.file_format = "PNG"
    scene.render.filepath = str(png)


def main(argv=None):
    args = parse_arguments(argv)
    build(args.json.read_text())
    scene = bpy.context.scene
    bpy.context.view_layer.update()  # world matrices of the new objects
    roof = [obj for obj in scene.objects if obj.type == "MESH"]
    house = add_house(scene)
    walls = [obj for obj in house.objects if obj.name.startswith("PREVIEW_WALL_")]
    frame(scene, corner_points(roof + walls), args.size[0] / args.size[1])
    png = args.png.resolve()
    render_settings(scene, png, args.size, args.samples)
    blend = args.blend.resolve()
    with blender_output_silenced():
        bpy.ops.wm.save_as_mainfile(filepath=str(blend))
    print(blend)
    if args.render:
        with blender_output_silenced():
            bpy.ops.render.render(write_still=True)
        print(png)


if __name__ == "__main__":
    main(sys.argv[1:])
