"""Small helpers of the scene tests: snapshots of Blender data and meshes."""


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
