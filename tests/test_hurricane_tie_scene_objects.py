"""Hurricane ties as Blender objects on the host's shared hardware meshes."""

import math
from types import SimpleNamespace

import pytest
from scene_helpers import data_snapshot

from tarvok_truss_core import hurricane_tie_scene_objects as H
from tarvok_truss_core._host import hardware_asset_loader

KEYS = ["tarvok_object_type", "tarvok_generated", "tarvok_hardware_category", "tarvok_hardware_name",
        "tarvok_asset_id", "tarvok_hardware_side", "tarvok_truss_name", "tarvok_rotation_z_radians",
        "tarvok_asset_scale"]


def tie(name="Left Hurricane Clip", asset_id="H1", side="LEFT", location=(10.0, -0.75, -3.5), rotation_z=math.pi / 2):
    return SimpleNamespace(name=name, asset_id=asset_id, side=side, location=location, rotation_z=rotation_z)


@pytest.fixture
def truss(blank_file):
    bpy = blank_file
    collection = bpy.data.collections.new("Hardware")
    parent = bpy.data.objects.new("TRUSS_2", None)
    collection.objects.link(parent)
    hardware_asset_loader.load_hardware_mesh("H1")  # the shared mesh exists before the build
    return bpy, collection, parent


def test_tie_objects(truss):
    bpy, collection, parent = truss
    left, right = H.create_fink_hurricane_tie_objects(collection, parent, "TRUSS_2",
                                                      [tie(), tie("Right Hurricane Clip", side="RIGHT")], 2.0, 1)
    assert (left.name, right.name) == ("TRUSS_2.Left Hurricane Clip", "TRUSS_2.Right Hurricane Clip")
    assert left.data is right.data and left.data.name == "TARVOK_HARDWARE_H1" and left.data.users == 2
    assert left.parent == parent and list(left.users_collection) == [collection]
    matrix = left.matrix_basis
    assert tuple(matrix.translation) == pytest.approx((20.0, -1.5, -7.0))
    assert tuple(matrix.col[0])[:3] == pytest.approx((0.0, 1.0, 0.0), abs=1e-6)  # +X turned onto +Y
    assert list(left.keys()) == KEYS
    assert [left[k] for k in KEYS] == ["TRUSS_HARDWARE", True, "HURRICANE_TIE", "Left Hurricane Clip", "H1", "LEFT",
                                       "TRUSS_2", math.pi / 2, 1.0]
    assert type(left["tarvok_asset_scale"]) is float


def test_asset_scale_scales_the_mesh(truss):
    bpy, collection, parent = truss
    (obj,) = H.create_fink_hurricane_tie_objects(collection, parent, "T", [tie(rotation_z=0.0)], 1.0, 39.37)
    assert tuple(obj.matrix_basis.to_scale()) == pytest.approx((39.37, 39.37, 39.37))


def test_no_specs_no_loader_call(truss, monkeypatch):
    bpy, collection, parent = truss
    monkeypatch.setattr(H, "load_hardware_mesh", lambda asset_id: pytest.fail("loader called"))
    assert H.create_fink_hurricane_tie_objects(collection, parent, "T", (), 1.0, 1.0) == []


def test_loader_failure_on_the_third_of_four(truss):
    bpy, collection, parent = truss
    before = data_snapshot(bpy)
    read = []

    def specs():
        for spec in (tie(), tie("B"), tie("C", asset_id="H3"), tie("D")):
            read.append(spec.name)
            yield spec

    with pytest.raises(H.FinkTieGeometryError, match="^Unknown hardware asset: H3$") as error:
        H.create_fink_hurricane_tie_objects(collection, parent, "T", specs(), 1.0, 1.0)
    assert isinstance(error.value.__cause__, H.HardwareAssetError) and read[-1] == "C"
    assert data_snapshot(bpy) == before  # the shared hardware mesh stays


@pytest.mark.parametrize("bad, message, cause", [
    (dict(location=(1.0, 2.0)), "not enough values to unpack (expected 3, got 2)", ValueError),
    (dict(location=5), "cannot unpack non-iterable int object", TypeError),
    (dict(location=(1.0, None, 2.0)), "float() argument must be a string or a real number, not 'NoneType'",
     TypeError),
    (dict(rotation_z="north"), "could not convert string to float: 'north'", ValueError),
    (dict(location=(math.nan, 0.0, 0.0)), "Hurricane tie T.B has a placement that is not finite", ValueError),
    (dict(rotation_z=math.inf), "Hurricane tie T.B has a placement that is not finite", ValueError),
])
def test_conversion_failures(truss, bad, message, cause):
    bpy, collection, parent = truss
    before = data_snapshot(bpy)
    with pytest.raises(H.FinkTieGeometryError) as error:
        H.create_fink_hurricane_tie_objects(collection, parent, "T", [tie(), tie("B", **bad)], 1.0, 1.0)
    assert str(error.value) == message and type(error.value.__cause__) is cause
    assert data_snapshot(bpy) == before


def test_scale_that_float_cannot_read(truss):
    bpy, collection, parent = truss
    with pytest.raises(H.FinkTieGeometryError, match="unsupported operand"):
        H.create_fink_hurricane_tie_objects(collection, parent, "T", [tie()], None, 1.0)


def test_other_errors_pass_unchanged_after_the_clean_up(truss):
    bpy, collection, parent = truss
    before = data_snapshot(bpy)
    no_asset = SimpleNamespace(name="B", side="LEFT", location=(0, 0, 0), rotation_z=0.0)
    with pytest.raises(AttributeError, match="asset_id"):
        H.create_fink_hurricane_tie_objects(collection, parent, "T", [tie(), no_asset], 1.0, 1.0)
    assert data_snapshot(bpy) == before


def test_error_class():
    assert issubclass(H.FinkTieGeometryError, RuntimeError)
    assert H.HardwareAssetError is hardware_asset_loader.HardwareAssetError
