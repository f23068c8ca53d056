"""Target collections, linking and empties, and the headless collection
manager behind them."""

import pytest

from tarvok_truss_core import assembly_scene_builder as B
from tarvok_truss_core._host import collection_manager, preferences

KEYS = ["tarvok_truss", "roof_truss_collection", "roof_frame_collection", "roof_rafter_collection",
        "roof_mpc_collection", "roof_bolt_collection", "roof_sheath_collection", "wall_sheath_collection",
        "wall_clad_collection", "wall_gypsum_collection", "roof_batten_collection", "roof_clad_collection",
        "roof_gutter_collection", "roof_soffit_collection", "roof_insul_collection"]
OVERRIDES = ["assembly", "content", "framing", "roof_rafter", "plate", "hardware", "sheath", "wall_sheath",
             "wall_clad", "wall_gypsum", "batten", "clad", "gutter", "soffit", "insulation"]


class RecordingMapping(dict):
    def __init__(self, *args):
        super().__init__(*args)
        self.read = []

    def __getitem__(self, key):
        self.read.append(key)
        return super().__getitem__(key)


@pytest.fixture
def host(monkeypatch):
    calls = []
    mapping = RecordingMapping({key: f"collection {key}" for key in KEYS})
    prefs = object()

    def ensure_collection_hierarchy(scene, preferences):
        calls.append((scene, preferences))
        return mapping

    monkeypatch.setattr(B, "get_preferences", lambda context: prefs)
    monkeypatch.setattr(B, "ensure_collection_hierarchy", ensure_collection_hierarchy)
    return calls, mapping, prefs


CONTEXT = type("Context", (), {"scene": "the scene"})()


def test_collections_in_role_order_then_the_preferences(host):
    calls, mapping, prefs = host
    result = B._truss_collections(CONTEXT)
    assert result == (*(f"collection {key}" for key in KEYS), prefs)
    assert mapping.read == KEYS
    assert calls == [("the scene", prefs)]


def test_overrides_by_name_and_by_position(host):
    calls, mapping, prefs = host
    every = {f"{role}_collection_override": f"own {role}" for role in OVERRIDES}
    assert B._truss_collections(CONTEXT, **every)[:15] == tuple(f"own {role}" for role in OVERRIDES)
    assert mapping.read == [] and len(calls) == 1
    by_position = B._truss_collections(CONTEXT, "own content", None, "")
    assert by_position[:5] == ("collection tarvok_truss", "own content", "collection roof_frame_collection",
                               "collection roof_rafter_collection", "")


def test_missing_key_is_the_mappings_own_error(host):
    calls, mapping, prefs = host
    del mapping["roof_frame_collection"], mapping["roof_insul_collection"]
    with pytest.raises(KeyError, match="roof_frame_collection"):
        B._truss_collections(CONTEXT)


def test_no_preferences_and_the_manager_is_never_called(host, monkeypatch):
    calls, mapping, prefs = host
    monkeypatch.setattr(B, "get_preferences", lambda context: None)
    with pytest.raises(B.FinkGeometryError, match="^Tarvok Truss preferences are unavailable$") as error:
        B._truss_collections(CONTEXT, **{f"{r}_collection_override": r for r in OVERRIDES})
    assert error.value.__cause__ is None and calls == []


def test_stand_in_hierarchy(blank_file):
    bpy = blank_file
    result = B._truss_collections(bpy.context)
    root = bpy.data.collections["tarvok_truss"]
    assert result[0] == root and result[-1] is preferences.PREFERENCES
    assert [c.name for c in result[1:15]] == KEYS[1:]
    assert set(root.children[:]) == set(result[1:15])
    assert bpy.context.scene.collection.children.get("tarvok_truss") == root

    root.children.unlink(result[5])
    bpy.context.scene.collection.children.unlink(root)
    again = collection_manager.ensure_collection_hierarchy(bpy.context.scene, preferences.PREFERENCES)
    assert list(again.values()) == list(result[:15])
    assert result[5].name in root.children and bpy.context.scene.collection.children.get("tarvok_truss")
    assert len(bpy.data.collections) == 15


@pytest.mark.parametrize("asked, size", [(0.01, 0.05), (0.05, 0.05), (2.0, 2.0), (float("nan"), 0.05)])
def test_new_empty(blank_file, asked, size):
    bpy = blank_file
    collection = bpy.data.collections.new("C")
    empty = B._new_empty(collection, "TRUSS_1", asked)
    assert (empty.name, empty.data, empty.empty_display_type, empty.parent) == ("TRUSS_1", None, "PLAIN_AXES", None)
    assert empty.empty_display_size == pytest.approx(size)
    assert list(collection.objects) == [empty] and list(empty.keys()) == []


def test_new_empty_that_cannot_be_linked_is_removed(blank_file):
    bpy = blank_file
    with pytest.raises(AttributeError):
        B._new_empty("not a collection", "TRUSS_1", 1.0)
    assert len(bpy.data.objects) == 0


def test_link_object(blank_file):
    bpy = blank_file
    collection = bpy.data.collections.new("C")
    obj = bpy.data.objects.new("O", None)
    assert B._link_object(collection, obj) is None
    assert list(collection.objects) == [obj]
    with pytest.raises(RuntimeError):
        B._link_object(collection, obj)
