"""Stand-in for the add-on's collection manager.

Every role key gets one collection of that name, found again by name on
every call; all of them sit under one collection "tarvok_truss", which is
itself linked into the scene. A collection that has come unlinked is linked
again.
"""

import bpy

ROOT_NAME = "tarvok_truss"
ROLE_KEYS = (
    "roof_truss_collection",
    "roof_frame_collection",
    "roof_rafter_collection",
    "roof_mpc_collection",
    "roof_bolt_collection",
    "roof_sheath_collection",
    "wall_sheath_collection",
    "wall_clad_collection",
    "wall_gypsum_collection",
    "roof_batten_collection",
    "roof_clad_collection",
    "roof_gutter_collection",
    "roof_soffit_collection",
    "roof_insul_collection",
)


def _collection(name):
    found = bpy.data.collections.get(name)
    return found if found is not None else bpy.data.collections.new(name)


def _link_child(parent, child):
    if parent.children.get(child.name) is None:
        parent.children.link(child)


def ensure_collection_hierarchy(scene, preferences):
    """The fifteen target collections by role key."""
    root = _collection(ROOT_NAME)
    _link_child(scene.collection, root)
    collections = {ROOT_NAME: root}
    for key in ROLE_KEYS:
        child = _collection(key)
        _link_child(root, child)
        collections[key] = child
    return collections
