"""Text that Python holds but cannot encode as UTF-8 (a lone surrogate, as
json.loads makes it from "\\ud800"), and very long text, never crash the host:
as a parameter value, and as the message of an error a duck-typed value
raises while it is read, each case ends exactly as the same case with ASCII
text in its place (the same error classes and cause chain, the same messages
with the text as Python shows it), or, where Blender itself refuses the text,
with an ordinary exception and nothing left behind.

Each case runs in a child process (a crash there fails only that case); a
child runs a group of cases and reports each one as it ends."""

import concurrent.futures
import json
import subprocess
import sys

import pytest

from assembly_examples import HOUSE, house
from fink_examples import WORKED

SURROGATE = "\ud800"
LONG = "X" * 99_999 + SURROGATE  # 100,000 characters
TEXTS = {"surrogate": SURROGATE, "long": LONG}


def ascii_twin(text):
    return text.replace(SURROGATE, "ZQZ")


# Runs the cases read from stdin one by one; one JSON line per finished case.
CHILD = r"""
import json, sys

cases = json.loads(sys.stdin.read())
bpy = None
if any(c["entry"] == "build" for c in cases):
    import bpy
    from tarvok_truss_core import assembly_scene_builder as B
    # A file that already holds one build (and so its collections).
    bpy.ops.wm.read_factory_settings(use_empty=True)
    B.create_common_fink_assembly_from_json(bpy.context, cases[0]["doc_before"])
from tarvok_truss_core import connector_type_router as C, fink_truss_solver as F, truss_type_router as R


def snapshot():
    return {kind: sorted(item.name for item in getattr(bpy.data, kind))
            for kind in ("objects", "meshes", "materials", "images", "collections")}


def remove_new(before):
    bpy.data.batch_remove([getattr(bpy.data, kind)[name] for kind, names in snapshot().items()
                           for name in names if name not in before[kind]])


def duck(method, text, value):
    def fail(*args):
        raise ValueError(text)
    if method in ("__float__", "__index__"):
        return type("Duck", (), {method: fail, "__repr__": lambda self: "Duck()"})()
    base = type(value)
    return type("Duck", (base,), {method: fail, "__hash__": base.__hash__})(value)


def run(case):
    entry, text = case["entry"], case["text"]
    if "method" in case:
        params = dict(case["params"])
        key = case["key"]
        if key == "removed_truss_numbers":
            params[key] = [duck(case["method"], text, 2)]
        else:
            params[key] = duck(case["method"], text, params[key])
        if entry == "fink":
            return F.calculate_fink(params, "IMPERIAL")
        return F.calculate_truss_array_plan(params)
    if entry == "build" and "assembly_name" in case:
        return B.create_common_fink_assembly(bpy.context, json.loads(case["doc"]), assembly_name=text)
    if entry == "build":
        return B.create_common_fink_assembly_from_json(bpy.context, case["doc"])
    unit = case.get("unit", "IMPERIAL")
    if entry == "truss":
        return R.calculate_common_truss(case["params"], unit)
    geometry = R.calculate_common_truss(case["geometry_params"], "IMPERIAL")
    return C.calculate_common_plate_plan(geometry, case["params"], unit)


for index, case in enumerate(cases):
    before = snapshot() if bpy else None
    try:
        run(case)
        report = {"outcome": "ok"}
        if bpy:
            # Where the build kept the text (the placement's JSON aside).
            report["kept_in"] = sorted({key for kind in before for item in getattr(bpy.data, kind)
                                        if item.name not in before[kind] for key in item.keys()
                                        if not key.endswith("_json") and isinstance(item[key], str)
                                        and case["text"] in item[key]})
            remove_new(before)
    except Exception as error:
        chain, messages, e = [], [], error
        while e is not None:
            chain.append(type(e).__module__ + "." + type(e).__qualname__)
            messages.append(str(e))
            e = e.__cause__
        report = {"outcome": chain, "messages": messages, "left": bool(bpy) and snapshot() != before}
    print(json.dumps(dict(report, index=index)), flush=True)
"""


def run_group(cases):
    """Reports of `cases` in order; a case that kills its child is reported by
    its exit status, and the rest run in a new child."""
    reports = []
    while len(reports) < len(cases):
        rest = cases[len(reports):]
        done = subprocess.run([sys.executable, "-c", CHILD], input=json.dumps(rest), capture_output=True,
                              text=True, timeout=600)
        lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
        reports += lines
        if len(lines) < len(rest):
            reports.append({"outcome": f"exit status {done.returncode}", "stderr": done.stderr[-2000:]})
    return reports


# ---- the table ----

PARAMETERS = HOUSE["parameters"]
HOUSE_TEXT_KEYS = sorted(k for k, v in PARAMETERS.items() if isinstance(v, str))
# Text parameters the calculations read that the example leaves to their defaults.
EXTRA_TEXT_KEYS = ["raised_heel", "outlooker_structural", "removed_truss_numbers"]
ENTRY_TEXT_KEYS = {
    "truss": ["truss_type", "advanced_options", "outlooker_option", "outlooker_structural", "raised_heel",
              "sub_fascia_type", "unit_system"],
    "plates": ["truss_type", "plates_option", "plate_type", "unit_system"],
    # assembly_name: the build's own option, not a parameter.
    "build": HOUSE_TEXT_KEYS + EXTRA_TEXT_KEYS + ["unit_system", "family_id", "assembly_name"],
}
DUCK_KEYS = {
    "fink": sorted(WORKED),
    "array": ["building_length", "truss_spacing", "ply_thickness", "removed_truss_numbers"],
}
METHODS = ["__float__", "__index__", "__str__", "__eq__"]


def text_case(entry, key, text):
    if entry == "build":
        case = {"entry": entry, "text": text, "doc": json.dumps(house()), "doc_before": json.dumps(house())}
        if key == "assembly_name":
            case[key] = text
        elif key in ("unit_system", "family_id"):
            case["doc"] = json.dumps(dict(house(), **{key: text}))
        else:
            case["doc"] = json.dumps(house(**{key: text}))
        return case
    case = {"entry": entry, "text": text, "params": dict(PARAMETERS), "geometry_params": dict(PARAMETERS)}
    if key == "unit_system":
        case["unit"] = text
    else:
        case["params"][key] = text
    return case


def duck_case(entry, key, method, text):
    params = dict(PARAMETERS, **WORKED) if entry == "fink" else dict(PARAMETERS)
    return {"entry": entry, "text": text, "params": params, "key": key, "method": method}


TEXT_IDS = [(entry, key, label) for entry, keys in ENTRY_TEXT_KEYS.items() for key in keys for label in TEXTS]
DUCK_IDS = [(entry, key, method, label) for entry, keys in DUCK_KEYS.items() for key in keys for method in METHODS
            for label in TEXTS]


@pytest.fixture(scope="module")
def reports():
    """Report of every case and of its ASCII twin, by case id."""
    cases = {}
    for ident in TEXT_IDS:
        entry, key, label = ident
        cases[ident] = text_case(entry, key, TEXTS[label])
        cases[ident + ("ascii",)] = text_case(entry, key, ascii_twin(TEXTS[label]))
    for ident in DUCK_IDS:
        entry, key, method, label = ident
        cases[ident] = duck_case(entry, key, method, TEXTS[label])
        cases[ident + ("ascii",)] = duck_case(entry, key, method, ascii_twin(TEXTS[label]))
    idents = list(cases)
    # Blender cases in several children side by side, the calculations in one.
    builds = [i for i in idents if i[0] == "build"]
    groups = [[i for i in idents if i[0] != "build"]] + [builds[k::4] for k in range(4)]
    out = {}
    with concurrent.futures.ThreadPoolExecutor(len(groups)) as pool:
        for group, found in zip(groups, pool.map(lambda g: run_group([cases[i] for i in g]), groups)):
            out.update(zip(group, found))
    return out


def expected_from_twin(twin, text):
    """The twin's report with the text in place of its ASCII stand-in (shown
    by repr() or by str())."""
    if twin["outcome"] == "ok":
        return twin
    stand_in = ascii_twin(text)
    return dict(twin, messages=[m.replace(repr(stand_in), repr(text)).replace(stand_in, text)
                                for m in twin["messages"]])


def strip(report):
    return {k: v for k, v in report.items() if k != "index"}


@pytest.mark.parametrize("ident", TEXT_IDS, ids=["-".join(i) for i in TEXT_IDS])
def test_text_parameter_value(reports, ident):
    report, twin = strip(reports[ident]), strip(reports[ident + ("ascii",)])
    assert isinstance(report["outcome"], list) or report["outcome"] == "ok", report
    assert not report.get("left")
    if ident[0] == "build" and twin["outcome"] == "ok" and report["outcome"] != "ok":
        # Blender refuses the text where it becomes a property or a name:
        # Python's own error (a name's wrapped in Blender's TypeError), and
        # the build removes everything it made.
        with pytest.raises(UnicodeEncodeError) as python_own:
            TEXTS[ident[2]].encode()
        assert report["outcome"] in (["builtins.UnicodeEncodeError"], ["builtins.TypeError"])
        assert str(python_own.value) in report["messages"][0] and report["left"] is False
        return
    assert report == expected_from_twin(twin, TEXTS[ident[2]])


@pytest.mark.parametrize("ident", DUCK_IDS, ids=["-".join(i) for i in DUCK_IDS])
def test_message_of_a_duck_typed_value(reports, ident):
    report, twin = strip(reports[ident]), strip(reports[ident + ("ascii",)])
    assert report == expected_from_twin(twin, TEXTS[ident[3]])
