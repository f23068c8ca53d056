"""Connector plates as Blender objects: metal plates, plywood gussets, their
materials, and the clean-up of partial output."""

import math
from types import SimpleNamespace

import pytest
from scene_helpers import corner_uvs, data_snapshot

from tarvok_truss_core import connector_scene_objects as C

METAL_KEYS = ["tarvok_object_type", "tarvok_generated", "tarvok_plate_name", "tarvok_plate_side", "tarvok_plate_type",
              "tarvok_truss_name", "tarvok_plate_width", "tarvok_plate_height", "tarvok_plate_thickness",
              "tarvok_plate_rotation_radians"]


def metal(name="PL1", center_x=10.0, center_z=2.0, width=4.0, height=6.0, rotation=0.5):
    return SimpleNamespace(name=name, center_x=center_x, center_z=center_z, width=width, height=height,
                           rotation=rotation)


def wood(name="PL1", points=((0, 0), (1, 0), (1, 1), (0, 1))):
    return SimpleNamespace(name=name, points=points)


@pytest.fixture
def truss(blank_file):
    bpy = blank_file
    collection = bpy.data.collections.new("Plates")
    bpy.context.scene.collection.children.link(collection)
    parent = bpy.data.objects.new("TRUSS_1", None)
    collection.objects.link(parent)
    return bpy, collection, parent


def test_box_mesh_data():
    vertices, faces = C._plate_box_mesh_data(2, 4, 6)
    assert vertices == [(-1.0, -3.0, 2.0), (1.0, -3.0, 2.0), (1.0, -3.0, -2.0), (-1.0, -3.0, -2.0),
                        (-1.0, 3.0, 2.0), (1.0, 3.0, 2.0), (1.0, 3.0, -2.0), (-1.0, 3.0, -2.0)]
    assert faces == [(3, 2, 1, 0), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]


def test_metal_plates(truss):
    bpy, collection, parent = truss
    material = bpy.data.materials.new("M")
    front, back = C.create_fink_metal_plate_objects(collection, parent, "TRUSS_1", [metal()], 2.0, 1.5, 0.04,
                                                    material, (2.0, 1.375))
    assert [(o.name, o.data.name) for o in (front, back)] == [("TRUSS_1.PL1F", "TRUSS_1.PL1F.MESH"),
                                                              ("TRUSS_1.PL1B", "TRUSS_1.PL1B.MESH")]
    assert all(o.parent == parent and list(o.users_collection) == [collection] for o in (front, back))
    assert tuple(front.location) == pytest.approx((20.0, -3.04, 4.0))
    assert tuple(back.location) == pytest.approx((20.0, 0.04, 4.0))
    assert tuple(front.rotation_euler) == pytest.approx((0.0, 0.5, 0.0))
    assert list(front.keys()) == METAL_KEYS
    assert [front[k] for k in METAL_KEYS] == ["TRUSS_CONNECTOR_PLATE", True, "PL1", "FRONT", "METAL", "TRUSS_1",
                                              4.0, 6.0, 0.04, 0.5]
    ys = sorted({v.co.y + front.location.y for v in front.data.vertices})
    assert ys == pytest.approx([(-1.5 - 0.04) * 2, -1.5 * 2])
    assert list(front.data.materials) == [material]
    # broad face 0 at y = -b: x / width, z / height
    corners = corner_uvs(front.data, 0)
    assert [c for co, _ in corners for c in co] == pytest.approx([-4.0, -0.04, -6.0, 4.0, -0.04, -6.0,
                                                                  4.0, -0.04, 6.0, -4.0, -0.04, 6.0])
    assert [c for _, uv in corners for c in uv] == pytest.approx([-2.0, -6 / 1.375, 2.0, -6 / 1.375,
                                                                  2.0, 6 / 1.375, -2.0, 6 / 1.375])
    assert corner_uvs(front.data, 2)[0][1] == pytest.approx((-2.0, -0.04 / 1.375))  # x, y
    assert corner_uvs(front.data, 3)[0][1] == pytest.approx((6 / 2.0, -0.04 / 1.375))  # z, y


@pytest.mark.parametrize("points", [((0, 0), (1, 0), (1, 1), (0, 1)), ((0, 1), (1, 1), (1, 0), (0, 0))],
                         ids=["counter-clockwise", "clockwise"])
def test_gusset_square_in_both_windings(truss, points):
    bpy, collection, parent = truss
    vertices, faces = C._wood_plate_mesh_data(points, 1, 2)
    assert vertices == [(0.0, -1.0, 0.0), (1.0, -1.0, 0.0), (1.0, -1.0, 1.0), (0.0, -1.0, 1.0),
                        (0.0, 1.0, 0.0), (1.0, 1.0, 0.0), (1.0, 1.0, 1.0), (0.0, 1.0, 1.0)]
    assert faces == [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
    front, back = C.create_fink_wood_plate_objects(collection, parent, "T", [wood(points=points)], 1.0, 1.5, 2.0,
                                                   None, (96.0, 48.0))
    assert [tuple(v.co) for v in front.data.vertices] == vertices
    assert tuple(front.location) == (0.0, -2.5, 0.0) and tuple(back.location) == (0.0, 1.0, 0.0)
    assert tuple(front.rotation_euler) == (0.0, 0.0, 0.0)
    assert corner_uvs(front.data, 1)[0] == ((0.0, 1.0, 1.0), pytest.approx((0.0, 1 / 48)))  # cap: x, z
    assert corner_uvs(front.data, 4)[0] == ((1.0, -1.0, 1.0), pytest.approx((1 / 96, -1 / 48)))  # side: x, y


def test_gusset_properties(truss):
    bpy, collection, parent = truss
    pentagon = ((0, 0), (4, 0), (5, 2.5), (2, 4), (-1, 2))
    front, back = C.create_fink_wood_plate_objects(collection, parent, "T", [wood("PL3", pentagon)], 2.0, 1.5, 0.5,
                                                   None, None)
    assert (len(front.data.vertices), len(front.data.polygons), len(front.data.uv_layers)) == (10, 7, 0)
    assert dict(back.items()) == {
        "tarvok_object_type": "TRUSS_CONNECTOR_PLATE", "tarvok_generated": True, "tarvok_plate_name": "PL3",
        "tarvok_plate_side": "BACK", "tarvok_plate_type": "WOOD", "tarvok_truss_name": "T",
        "tarvok_plate_width": 6, "tarvok_plate_height": 4, "tarvok_plate_thickness": 0.5,
        "tarvok_plate_rotation_radians": 0.0, "tarvok_plate_point_count": 5}


@pytest.mark.parametrize("creator, spec", [(C.create_fink_metal_plate_objects, metal()),
                                           (C.create_fink_wood_plate_objects, wood())])
@pytest.mark.parametrize("uv", [None, (0.0, 1.0), (1.0, -2.0)])
def test_no_uv_layer_and_no_slot(truss, creator, spec, uv):
    bpy, collection, parent = truss
    assert creator(collection, parent, "T", [], 1.0, 1.5, 0.04, None, uv) == []
    objects = creator(collection, parent, "T", [spec], 1.0, 1.5, 0.04, None, uv)
    assert [(len(o.data.uv_layers), len(o.data.materials)) for o in objects] == [(0, 0), (0, 0)]


FAILING_THIRD = [
    (C.create_fink_metal_plate_objects, [metal("PL1"), metal("PL2"), metal("PL3", width="x")], TypeError),
    (C.create_fink_metal_plate_objects, [metal("PL1"), metal("PL2"), metal("PL3", rotation=math.nan)], ValueError),
    (C.create_fink_metal_plate_objects, [metal("PL1"), metal("PL2"), metal("PL3", center_x=1e300)], ValueError),
    (C.create_fink_wood_plate_objects, [wood("PL1"), wood("PL2"), wood("PL3", ((0, 0), (1, 0, 0)))], ValueError),
    (C.create_fink_wood_plate_objects, [wood("PL1"), wood("PL2"), wood("PL3", ((0, 0), (math.inf, 0), (1, 1)))],
     ValueError),
]


@pytest.mark.parametrize("creator, specs, error", FAILING_THIRD)
def test_failure_on_the_third_spec_leaves_the_file_as_before(truss, creator, specs, error):
    bpy, collection, parent = truss
    before = data_snapshot(bpy)
    with pytest.raises(error):
        creator(collection, parent, "T", specs, 1.0, 1.5, 0.04, None, (2.0, 1.0))
    assert data_snapshot(bpy) == before


def test_failure_on_a_back_solid_removes_every_solid(truss, monkeypatch):
    bpy, collection, parent = truss
    before = data_snapshot(bpy)
    made = []

    def create_plate_object(*args):
        if len(made) == 5:
            raise RuntimeError("sixth solid")
        made.append(C._create_plate_object.__wrapped__(*args))
        return made[-1]

    create_plate_object.__wrapped__ = C._create_plate_object
    monkeypatch.setattr(C, "_create_plate_object", create_plate_object)
    with pytest.raises(RuntimeError, match="sixth solid"):
        C.create_fink_metal_plate_objects(collection, parent, "T", [metal("A"), metal("B"), metal("C")],
                                          1.0, 1.5, 0.04, None, None)
    assert len(made) == 5 and data_snapshot(bpy) == before


def test_a_spec_that_removes_an_earlier_plate_keeps_its_own_error(truss):
    bpy, collection, parent = truss
    before = data_snapshot(bpy)

    class Saboteur:
        center_x = center_z = rotation = 0.0
        width = height = 1.0

        @property
        def name(self):
            bpy.data.objects.remove(bpy.data.objects["T.PL1F"])
            raise LookupError("plate name unavailable")

    with pytest.raises(LookupError, match="plate name unavailable"):
        C.create_fink_metal_plate_objects(collection, parent, "T", [metal(), Saboteur()], 1.0, 1.5, 0.04, None, None)
    assert data_snapshot(bpy) == before


def test_an_error_of_the_clean_up_carries_the_replaced_error(truss, monkeypatch):
    bpy, collection, parent = truss

    def refuse(ids):
        raise RuntimeError("cannot remove")

    def specs():
        yield metal()
        raise TypeError("no second spec")

    data = SimpleNamespace(meshes=bpy.data.meshes, objects=bpy.data.objects, batch_remove=refuse)
    monkeypatch.setattr(C, "bpy", SimpleNamespace(data=data, app=bpy.app))
    with pytest.raises(RuntimeError, match="cannot remove") as error:
        C.create_fink_metal_plate_objects(collection, parent, "T", specs(), 1.0, 1.5, 0.04, None, None)
    assert isinstance(error.value.__context__, TypeError) and str(error.value.__context__) == "no second spec"


def test_an_interrupt_passes_without_clean_up(truss):
    bpy, collection, parent = truss

    class Interrupting:
        @property
        def name(self):
            raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt):
        C.create_fink_metal_plate_objects(collection, parent, "T", [metal(), Interrupting()], 1.0, 1.5, 0.04,
                                          None, None)
    assert {"T.PL1F", "T.PL1B"} <= set(bpy.data.objects.keys())


# ---- materials ----

MATERIALS = [
    (C.ensure_metal_plate_material, "TARVOK_METAL_MPC", "TARVOK_MPC", (0.65, 0.65, 0.65, 1.0), 0.35, 0.45,
     ("METAL_CONNECTOR_PLATE", 1, "2 x 1.375"), ("METAL_MPC.jpg", "TARVOK_METAL_MPC", "connector-plate texture")),
    (C.ensure_wood_plate_material, "TARVOK_WOOD_GUSSET", "TARVOK_WOOD_GUSSET", (0.82, 0.7, 0.5, 1.0), None, 0.55,
     ("WOOD_GUSSET_PLATE", 1, "96 x 48"), ("WOOD_PLYWOOD2.jpg", "TARVOK_WOOD_PLYWOOD2", "wood-gusset texture")),
]


@pytest.mark.parametrize("ensure, name, prefix, color, metallic, roughness, properties, image", MATERIALS)
def test_plate_materials(blank_file, monkeypatch, ensure, name, prefix, color, metallic, roughness, properties,
                         image):
    bpy = blank_file
    asked = []
    loader = C.load_packed_tarvok_image
    monkeypatch.setattr(C, "load_packed_tarvok_image", lambda *a: asked.append(a) or loader(*a))
    material = ensure()
    assert ensure() == material and asked == [image, image]
    assert [m.name for m in bpy.data.materials] == [name]
    assert tuple(material.diffuse_color) == pytest.approx(color)
    nodes = material.node_tree.nodes
    assert sorted(n.name for n in nodes) == sorted(f"{prefix}_{role}" for role in ("OUTPUT", "PRINCIPLED", "IMAGE"))
    image_node, principled = nodes[f"{prefix}_IMAGE"], nodes[f"{prefix}_PRINCIPLED"]
    assert (image_node.image.name, image_node.interpolation, image_node.extension) == (image[1], "Linear", "REPEAT")
    assert tuple(nodes[f"{prefix}_OUTPUT"].location) == (430.0, 0.0) and tuple(image_node.location) == (-220.0, 0.0)
    links = [(l.from_node.name, l.from_socket.name, l.to_node.name, l.to_socket.name) for l in material.node_tree.links]
    assert links == [(f"{prefix}_IMAGE", "Color", f"{prefix}_PRINCIPLED", "Base Color"),
                     (f"{prefix}_PRINCIPLED", "BSDF", f"{prefix}_OUTPUT", "Surface")]
    assert principled.inputs["Roughness"].default_value == pytest.approx(roughness)
    if metallic is not None:
        assert principled.inputs["Metallic"].default_value == pytest.approx(metallic)
    assert [material[k] for k in material.keys()] == list(properties)


@pytest.mark.parametrize("ensure, name, prefix", [(m[0], m[1], m[2]) for m in MATERIALS])
def test_plate_material_node_tree_is_rebuilt_only_when_a_named_node_is_missing(blank_file, ensure, name, prefix):
    material = ensure()
    nodes, links = material.node_tree.nodes, material.node_tree.links
    user = nodes.new("ShaderNodeMix")
    links.remove(links[0])
    nodes[f"{prefix}_PRINCIPLED"].inputs["Roughness"].default_value = 0.9
    ensure()
    assert nodes.get(user.name) is not None and len(links) == 1
    assert nodes[f"{prefix}_PRINCIPLED"].inputs["Roughness"].default_value != pytest.approx(0.9)
    nodes[f"{prefix}_OUTPUT"].name = "renamed"
    ensure()
    assert sorted(n.name for n in nodes) == sorted(f"{prefix}_{r}" for r in ("OUTPUT", "PRINCIPLED", "IMAGE"))
    assert len(links) == 2


@pytest.mark.parametrize("ensure, name", [(m[0], m[1]) for m in MATERIALS])
def test_plate_material_without_its_image(blank_file, monkeypatch, ensure, name):
    bpy = blank_file
    material = ensure()
    material.diffuse_color = (0.0, 0.0, 0.0, 1.0)
    monkeypatch.setattr(C, "load_packed_tarvok_image", lambda *a: None)
    assert ensure() is None
    assert tuple(bpy.data.materials[name].diffuse_color) == (0.0, 0.0, 0.0, 1.0)
    with pytest.raises(TypeError):
        ensure(1)


@pytest.mark.parametrize("plate_type, creator", [("METAL", C.create_fink_metal_plate_objects),
                                                 ("WOOD", C.create_fink_wood_plate_objects)])
def test_plans_of_the_worked_truss(truss, worked_parameters, plate_type, creator):
    layout = pytest.importorskip("tarvok_truss_core.fink_connector_layout")
    from tarvok_truss_core import fink_truss_solver

    bpy, collection, parent = truss
    assert (C.MetalPlateSpec, C.WoodPlateSpec) == (layout.MetalPlateSpec, layout.WoodPlateSpec)
    geometry = fink_truss_solver.calculate_fink(worked_parameters, "IMPERIAL")
    parameters = dict(worked_parameters, plates_option="ON", plate_type=plate_type)
    plan = layout.calculate_fink_plate_plan(geometry, parameters, "IMPERIAL")
    objects = creator(collection, parent, "TRUSS_1", plan.normal_plates, 0.0254, geometry.ply, plan.thickness,
                      None, (1.0, 1.0))
    assert [o.name for o in objects] == [f"TRUSS_1.{s.name}{side}" for s in plan.normal_plates for side in "FB"]
    assert all(len(o.data.uv_layers) == 1 and o["tarvok_plate_type"] == plate_type for o in objects)
