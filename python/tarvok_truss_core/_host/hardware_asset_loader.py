"""Stand-in for the add-on's hardware assets.

Each hurricane-tie asset is one small mesh in metres, shared by every tie of
that asset and marked with ``tarvok_asset_category`` "HARDWARE". The mesh is
looked up by name on every call (a rollback may have removed it) and made
again when missing.

A clip is a galvanised sheet (1.5 mm) bent to fit the insertion frame of the
tie plan: local +Z is up from the bearing underside, local -Y runs from the
bearing line into the building and local +X runs across the truss. "H1" and
"H10A" are inserted on the truss's centre plane, so their flange lies on the
truss face at x = +0.75 in (a 1.5 in ply) and the sheet stays outside the
lumber; "H2.5A" and "H2.5A_R" are inserted on a truss face and lie at x <= 0.
Every clip keeps to y <= 0 (the building side of the bearing line), rests its
seat on the wall plate (z from 0) and stays below the top chord of a standard
heel. Each mesh is a closed solid wound outward with one material slot: the
stand-in's own galvanised-steel material.
"""

import math

import bpy


class HardwareAssetError(Exception):
    """Raised for a hardware asset id the add-on does not know."""


SHEET = 0.0015  # sheet thickness, metres
_FACE = 0.75 * 0.0254  # the truss face from the centre plane of a 1.5 in ply
_BEND_SEGMENTS = 4

# Per asset: the sheet's face on the truss (x), the side the seat and lip turn
# to (+1: +x, -1: -x), the flange height, the seat width, the top lip width
# (0: none) and the length along the truss (all metres).
_ASSETS = {
    "H1": dict(face=_FACE, side=1.0, height=0.070, seat=0.035, lip=0.0, length=0.060),
    "H10A": dict(face=_FACE, side=1.0, height=0.085, seat=0.040, lip=0.016, length=0.070),
    "H2.5A": dict(face=0.0, side=-1.0, height=0.080, seat=0.030, lip=0.0, length=0.038),
    "H2.5A_R": dict(face=0.0, side=-1.0, height=0.080, seat=0.030, lip=0.0, length=0.038),
}

MATERIAL_NAME = "HARDWARE_GALVANIZED_STEEL"
_STEEL = (0.56, 0.58, 0.6, 1.0)


def _arc(cx, cz, radius, start, end):
    """Points of an arc from angle `start` to `end` (radians), both ends included."""
    return [(cx + radius * math.cos(start + (end - start) * k / _BEND_SEGMENTS),
             cz + radius * math.sin(start + (end - start) * k / _BEND_SEGMENTS)) for k in range(_BEND_SEGMENTS + 1)]


def _section(height, seat, lip):
    """The bent sheet's cross-section (x, z) for a truss face at x = 0 and the sheet on +x, counter-clockwise:
    the seat along z = 0 .. t out to x = seat, the flange up the face to `height` and, with a lip, a second bend
    turning it outward at the top. Bends have an inner radius of one sheet thickness."""
    t = SHEET
    r = 2.0 * t  # centre of the bends, one thickness in from the inner face
    points = [(seat, 0.0), (seat, t)]
    points += _arc(r, r, t, -0.5 * math.pi, -math.pi)  # inner bend at the seat
    if lip > 0.0:
        top = height - r
        points += _arc(r, top, t, math.pi, 0.5 * math.pi)  # inner bend of the lip
        points += [(lip, height - t), (lip, height)]
        points += _arc(r, top, 2.0 * t, 0.5 * math.pi, math.pi)  # outer bend of the lip
    else:
        points += [(t, height), (0.0, height)]
    points += _arc(r, r, 2.0 * t, math.pi, 1.5 * math.pi)  # outer bend at the seat
    return points


def _clip(face, side, height, seat, lip, length):
    """(vertices, faces) of a clip: its section laid across the truss and run from the bearing line (y = 0) to
    y = -length, every face wound outward."""
    section = [(face + side * x, z) for x, z in _section(height, seat, lip)]
    n = len(section)
    twice_area = sum(section[k][0] * section[k - n + 1][1] - section[k - n + 1][0] * section[k][1] for k in range(n))
    if twice_area < 0.0:
        section.reverse()
    # Counter-clockwise in (x, z) faces -Y: the ring at y = -length keeps its order, the ring at y = 0 is reversed,
    # and the sides run from that ring to the one at y = -length.
    vertices = [(x, y, z) for y in (0.0, -length) for x, z in section]
    faces = [tuple(range(n - 1, -1, -1)), tuple(range(n, 2 * n))]
    faces += [(i, (i + 1) % n, n + (i + 1) % n, n + i) for i in range(n)]
    return vertices, faces


def _steel_material():
    """The stand-in's galvanised-steel material, found by name (or by its mark) or made."""
    material = bpy.data.materials.get(MATERIAL_NAME)
    if material is not None and material.get("tarvok_asset_category") == "HARDWARE":
        return material
    for material in bpy.data.materials:  # the name was taken by another material
        if material.get("tarvok_asset_category") == "HARDWARE" and material.get("tarvok_asset_id") == "GALVANIZED":
            return material
    material = bpy.data.materials.new(MATERIAL_NAME)
    material.diffuse_color = _STEEL
    material.metallic = 1.0
    material.roughness = 0.35
    material["tarvok_asset_category"] = "HARDWARE"
    material["tarvok_asset_id"] = "GALVANIZED"
    tree = material.node_tree
    shader = tree.nodes.get("Principled BSDF") if tree is not None else None
    if shader is not None:
        shader.inputs["Base Color"].default_value = _STEEL
        shader.inputs["Metallic"].default_value = 1.0
        shader.inputs["Roughness"].default_value = 0.35
    return material


def load_hardware_mesh(asset_id):
    """The shared mesh of `asset_id`."""
    if asset_id not in _ASSETS:
        raise HardwareAssetError("Unknown hardware asset: " + str(asset_id))
    name = "TARVOK_HARDWARE_" + asset_id
    mesh = bpy.data.meshes.get(name)
    if mesh is not None and mesh.get("tarvok_asset_category") == "HARDWARE":
        return mesh
    for mesh in bpy.data.meshes:  # the name was taken by another mesh
        if mesh.get("tarvok_asset_category") == "HARDWARE" and mesh.get("tarvok_asset_id") == asset_id:
            return mesh
    vertices, faces = _clip(**_ASSETS[asset_id])
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(vertices, [], faces)
    mesh.validate(clean_customdata=False)
    mesh.update(calc_edges=True)
    mesh.materials.append(_steel_material())
    mesh["tarvok_asset_category"] = "HARDWARE"
    mesh["tarvok_asset_id"] = asset_id
    return mesh
