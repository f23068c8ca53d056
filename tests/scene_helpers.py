"""Small helpers of the scene tests: snapshots of Blender data and meshes."""

from collections import Counter

import numpy as np


def data_snapshot(bpy):
    """Names of every object and mesh in the file (hardware meshes included)."""
    return sorted(o.name for o in bpy.data.objects), sorted(m.name for m in bpy.data.meshes)


def mesh_snapshot(mesh):
    """Everything a filled mesh holds that a fill can get wrong."""
    attributes = sorted((a.name, a.domain, a.data_type) for a in mesh.attributes if not a.name.startswith(".select"))
    sharp = mesh.attributes.get("sharp_face")
    return {
        "vertices": [tuple(v.co) for v in mesh.vertices],
        "edges": [tuple(e.vertices) for e in mesh.edges],
        "polygons": [(p.loop_start, p.loop_total, tuple(p.vertices)) for p in mesh.polygons],
        "loops": [(loop.vertex_index, loop.edge_index) for loop in mesh.loops],
        "normals": [tuple(p.normal) for p in mesh.polygons],
        "attributes": attributes,
        "sharp_face": [d.value for d in sharp.data] if sharp else None,
    }


def uv_of(mesh):
    """(u, v) of every loop of the layer "UVMap", in loop order."""
    return [tuple(d.uv) for d in mesh.uv_layers["UVMap"].data]


def corner_uvs(mesh, polygon):
    """[(vertex coordinates, uv)] of the loops of one polygon, in order."""
    layer = mesh.uv_layers["UVMap"].data
    poly = mesh.polygons[polygon]
    return [(tuple(mesh.vertices[mesh.loops[i].vertex_index].co), tuple(layer[i].uv)) for i in poly.loop_indices]


def signed_volume(vertices, faces):
    """The volume enclosed by faces wound outward (negative when they face inward), each face fanned from its
    first corner."""
    total = 0.0
    for face in faces:
        a = vertices[face[0]]
        for i in range(1, len(face) - 1):
            b, c = vertices[face[i]], vertices[face[i + 1]]
            total += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                      + a[2] * (b[0] * c[1] - b[1] * c[0]))
    return total / 6.0


def mesh_arrays(mesh):
    """(coordinates n x 3, loop starts, loop totals, loop vertices) of a mesh."""
    coords = np.empty(3 * len(mesh.vertices))
    mesh.vertices.foreach_get("co", coords)
    starts = np.empty(len(mesh.polygons), dtype=np.int64)
    totals = np.empty(len(mesh.polygons), dtype=np.int64)
    mesh.polygons.foreach_get("loop_start", starts)
    mesh.polygons.foreach_get("loop_total", totals)
    loops = np.empty(len(mesh.loops), dtype=np.int64)
    mesh.loops.foreach_get("vertex_index", loops)
    return coords.reshape(-1, 3), starts, totals, loops


def solid_faults(coords, starts, totals, loops):
    """(directed edges not used exactly once, edges without their reverse, signed volume)."""
    nxt = np.arange(len(loops)) + 1
    ends = starts + totals
    nxt[ends - 1] = starts
    edges = Counter(zip(loops.tolist(), loops[nxt].tolist()))
    repeated = sum(1 for n in edges.values() if n != 1)
    unpaired = sum(1 for a, b in edges if (b, a) not in edges)
    a = coords[loops]
    b = coords[loops[nxt]]
    # Each polygon fanned from its first corner; the volume of the tetrahedra to the origin.
    first = coords[np.repeat(loops[starts], totals)]
    volume = np.einsum("ij,ij->i", first, np.cross(a, b)).sum() / 6.0
    return repeated, unpaired, volume
