"""Hurricane ties fit the truss at every heel: outside the lumber, on the building side of the bearing line, seated
on the wall plate, clear of the roof layers above, with the hardware's own material."""

import bpy  # noqa: F401  (makes mathutils importable)
import pytest
from assembly_examples import house
from scene_helpers import mesh_arrays, solid_faults
from mathutils.bvhtree import BVHTree

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core import truss_type_router
from tarvok_truss_core._host import hardware_asset_loader

TOL = 1e-6  # Blender units (metres here)
# Heel heights of the example's 6/12, 2x4 truss that give each heel type (None: no raised heel).
HEELS = {"STANDARD": None, "WEDGE": 7.0, "SLIDER_2X4": 9.0, "SLIDER_2X6": 11.0, "VERTICAL": 18.0}
ROOF_LAYERS = {"ROOF_SHEATHING", "ROOF_BATTEN", "ROOF_CLADDING", "RIDGE_CAP", "ROOF_RETURN"}


def world_points(obj, space=None):
    """The object's vertices in world space, or in the local space of the object `space`."""
    matrix = obj.matrix_world if space is None else space.matrix_world.inverted() @ obj.matrix_world
    return [matrix @ v.co for v in obj.data.vertices]


def world_tree(objects):
    """One BVH tree over the polygons of `objects`, in world space."""
    vertices, polygons = [], []
    for obj in objects:
        base = len(vertices)
        vertices += world_points(obj)
        polygons += [[base + i for i in p.vertices] for p in obj.data.polygons]
    return BVHTree.FromPolygons(vertices, polygons)


def inside_outline(x, z, outline):
    """Whether (x, z) lies inside the closed outline by more than TOL (even-odd rule, edge distance)."""
    inside = False
    n = len(outline)
    for k in range(n):
        (x1, z1), (x2, z2) = outline[k], outline[(k + 1) % n]
        dx, dz = x2 - x1, z2 - z1
        length2 = dx * dx + dz * dz
        t = 0.0 if length2 == 0.0 else max(0.0, min(1.0, ((x - x1) * dx + (z - z1) * dz) / length2))
        if (x - x1 - t * dx) ** 2 + (z - z1 - t * dz) ** 2 <= TOL * TOL:
            return False  # on the outline
        if (z1 > z) != (z2 > z) and x < x1 + (z - z1) * dx / dz:
            inside = not inside
    return inside


def in_lumber(point, member):
    """Whether a point of the truss group's space lies inside the member's prism (its first ring is the
    outline at one face, the second ring the other face)."""
    coords = [v.co for v in member.data.vertices]
    n = len(coords) // 2
    low, high = sorted((coords[0].y, coords[n].y))
    if not low + TOL < point.y < high - TOL:
        return False
    return inside_outline(point.x, point.z, [(c.x, c.z) for c in coords[:n]])


@pytest.mark.parametrize("heel", list(HEELS))
@pytest.mark.parametrize("tie_type", ["H1", "H10A", "H2.5A"])
def test_ties_fit_the_truss(blank_file, tie_type, heel):
    bpy = blank_file
    changes = dict(tie_type=tie_type, building_length=72)
    if HEELS[heel] is not None:
        changes.update(raised_heel="YES", heel_height=HEELS[heel])
    placement = house(**changes)
    assert truss_type_router.calculate_common_truss(placement["parameters"], "IMPERIAL").heel_type == heel
    B.create_common_fink_assembly(bpy.context, placement)
    bpy.context.view_layer.update()  # world matrices of the new objects
    asset = "H2.5A" if tie_type == "H2.5A" and heel == "STANDARD" else tie_type + ("_R" if tie_type == "H2.5A" else "")

    objects = bpy.data.objects
    roof = world_tree([o for o in objects if o.get("tarvok_object_type") in ROOF_LAYERS])
    ties = [o for o in objects if o.get("tarvok_object_type") == "TRUSS_HARDWARE"]
    assert ties and {t["tarvok_asset_id"] for t in ties} == {asset}
    for tie in ties:
        group = tie.parent
        members = [o for o in group.children if o.get("tarvok_object_type") == "TRUSS_MEMBER"]
        bottom = next(m for m in members if m["tarvok_member_name"] == "BC")
        x = [v.co.x for v in bottom.data.vertices]
        span_low, span_high = min(x), max(x)
        bearing = min(v.co.z for v in bottom.data.vertices)  # the bearing underside, on the wall plate
        points = world_points(tie, group)

        assert not [(p, m.name) for p in points for m in members if in_lumber(p, m)]
        if tie["tarvok_hardware_side"] == "LEFT":
            assert min(p.x for p in points) >= span_low - TOL
        else:
            assert max(p.x for p in points) <= span_high + TOL
        assert min(p.z for p in points) == pytest.approx(bearing, abs=TOL)
        assert world_tree([tie]).overlap(roof) == []
        assert [m.name for m in tie.data.materials] == [hardware_asset_loader.MATERIAL_NAME]
        assert tie.material_slots[0].link == "DATA"


def test_clips_are_closed_solids_on_the_truss_face(blank_file):
    """Each clip is closed and wound outward; the flange of a centre-plane clip lies on the face at x = +0.75 in,
    a face clip's at x <= 0."""
    for asset_id, face in [("H1", 0.75 * 0.0254), ("H10A", 0.75 * 0.0254), ("H2.5A", 0.0), ("H2.5A_R", 0.0)]:
        mesh = hardware_asset_loader.load_hardware_mesh(asset_id)
        repeated, unpaired, volume = solid_faults(*mesh_arrays(mesh))
        assert repeated == unpaired == 0 and volume > 0.0
        x = [v.co.x for v in mesh.vertices]
        y = [v.co.y for v in mesh.vertices]
        if face:
            assert min(x) == pytest.approx(face)
        else:
            assert max(x) == pytest.approx(0.0, abs=1e-12)
        assert max(y) == 0.0 and min(y) < -0.03 and min(v.co.z for v in mesh.vertices) == 0.0
        material = mesh.materials[0]
        assert material.metallic == 1.0 and material["tarvok_asset_category"] == "HARDWARE"
        assert hardware_asset_loader.load_hardware_mesh(asset_id).materials[0] == material  # one, shared
    assert len(blank_file.data.materials) == 1
