"""Stand-in for the add-on's hardware assets.

Each hurricane-tie asset is one small mesh in metres, shared by every tie of
that asset and marked with ``tarvok_asset_category`` "HARDWARE". The mesh is
looked up by name on every call (a rollback may have removed it) and made
again when missing.
"""

import bpy


class HardwareAssetError(Exception):
    """Raised for a hardware asset id the add-on does not know."""


# Bent strap of each clip: (width along x, depth along y, height along z) in metres.
_ASSETS = {
    "H1": (0.045, 0.038, 0.120),
    "H10A": (0.045, 0.038, 0.160),
    "H2.5A": (0.030, 0.038, 0.130),
    "H2.5A_R": (0.030, 0.038, 0.130),
}


def _strap(width, depth, height, mirrored):
    """An L-shaped strap: a vertical leg on the truss face and a foot on the wall plate."""
    t = 0.0015
    side = -1.0 if mirrored else 1.0
    outline = [(0.0, 0.0), (depth, 0.0), (depth, t), (t, t), (t, height), (0.0, height)]
    vertices = [(side * x, y, z) for x in (0.0, width) for y, z in outline]
    n = len(outline)
    faces = [tuple(range(n)), tuple(range(2 * n - 1, n - 1, -1))]
    faces += [(i, (i + 1) % n, n + (i + 1) % n, n + i) for i in range(n)]
    if mirrored:
        faces = [tuple(reversed(f)) for f in faces]
    return vertices, faces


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
    vertices, faces = _strap(*_ASSETS[asset_id], mirrored=asset_id.endswith("_R"))
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(vertices, [], faces)
    mesh.validate(clean_customdata=False)
    mesh.update(calc_edges=True)
    mesh["tarvok_asset_category"] = "HARDWARE"
    mesh["tarvok_asset_id"] = asset_id
    return mesh
