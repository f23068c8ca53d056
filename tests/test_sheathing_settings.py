"""The sheathing-settings stand-in and how the gable-wall planners reach it:
once, at their first import, through the package's `_host` modules, so a
host that puts its own module in place is the one they read."""

import subprocess
import sys
import textwrap

from tarvok_truss_core import gable_cladding_planner as gc
from tarvok_truss_core import gable_sheathing_planner as gs
from tarvok_truss_core._host import sheathing_settings as settings

SHEATHING_IDS = {"OSB", "OSB_HORZ", "OSB_VERT", "OSB_TYVEK", "OSB_FELT", "PLY", "PLY_HORZ", "PLY_VERT", "ZIP_716",
                 "ZIP_12", "DENSGLASS"}
CLADDING_IDS = {"HARDI_CM_HM", "HARDI_CM_KB", "HARDI_CM_CR", "HARDI_CM_BB", "HARDI_CM_NG", "HARDI_CM_SB",
                "BRICK_RED", "WOOD_SHINGLES", "STUCCO_LIGHT_TAN"}


def test_stand_in_holds_the_scene_materials_as_enum_items():
    for items, ids in ((settings.WALL_SHEATHING_MATERIAL_ITEMS, SHEATHING_IDS),
                       (settings.WALL_CLADDING_MATERIAL_ITEMS, CLADDING_IDS)):
        assert [item[0] for item in items] == sorted(ids, key=[item[0] for item in items].index)
        assert {item[0] for item in items} == ids and len(items) == len(ids)
        assert all(len(item) == 3 and all(isinstance(text, str) and text for text in item) for item in items)


def test_planners_keep_the_ids_as_sets():
    assert gs._WALL_SHEATHING_MATERIAL_IDS == set(SHEATHING_IDS)
    assert gc._WALL_CLADDING_MATERIAL_IDS == set(CLADDING_IDS)
    assert type(gs._WALL_SHEATHING_MATERIAL_IDS) is set


SUBSTITUTE = textwrap.dedent("""
    import sys, types
    from types import SimpleNamespace as NS
    host = types.ModuleType("tarvok_truss_core._host.sheathing_settings")
    items = [["ply", "x"], ("CEDAR",), "OSB_FELT"]
    host.WALL_SHEATHING_MATERIAL_ITEMS = iter(items)  # iterable once
    sys.modules[host.__name__] = host
    from tarvok_truss_core import gable_sheathing_planner as gs
    items.append(("LATE",))
    print(sorted(gs._WALL_SHEATHING_MATERIAL_IDS))
    geometry = NS(phi=0.5, span=96.0, peak_x=48.0, peak_y=26.0, top_chord_depth=3.5, buttcut=1.0, ply=1.5)
    params = {"advanced_options": "YES", "gable_wall_sheathing_option": "YES", "gable_wall_sheathing_thickness": 0.5}
    for material in ("cedar", "osb", "late"):
        try:
            plan = gs.calculate_fink_gable_sheathing_plan(
                geometry, NS(array_length=96.0, gable_mode="ON"), dict(params, gable_wall_sheathing_material=material))
            print(material, "accepted", plan.panels[0].material_id)
        except gs.FinkGableSheathingError as e:
            print(material, "refused", e)
    try:
        from tarvok_truss_core import gable_cladding_planner
    except ImportError as e:
        print("cladding", type(e).__name__, e.__cause__, "WALL_CLADDING_MATERIAL_ITEMS" in str(e))
""")


def test_a_host_module_put_in_place_before_the_first_import_is_the_one_read():
    run = subprocess.run([sys.executable, "-c", SUBSTITUTE], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        "['CEDAR', 'O', 'ply']",
        "cedar accepted CEDAR",
        "osb refused Unsupported wall sheathing material: OSB",
        "late refused Unsupported wall sheathing material: LATE",
        "cladding ImportError None True",
    ]


def test_without_the_host_module_the_planners_do_not_load():
    script = textwrap.dedent("""
        import sys
        sys.modules["tarvok_truss_core._host.sheathing_settings"] = None
        for name in ("gable_sheathing_planner", "gable_cladding_planner"):
            try:
                __import__("tarvok_truss_core." + name)
            except ImportError as e:
                print(name, type(e).__name__, e.__cause__, "tarvok_truss_core." + name in sys.modules)
        from tarvok_truss_core import ceiling_gypsum_planner
        print("ceiling loads")
    """)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == ["gable_sheathing_planner ModuleNotFoundError None False",
                                       "gable_cladding_planner ModuleNotFoundError None False", "ceiling loads"]
