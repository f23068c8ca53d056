"""The web-solver template as every web-type module presents it."""
import dataclasses
import importlib

import pytest

from tarvok_truss_core import fink_truss_solver as fts


def _diagonals(count):
    """W1L, W1R, ... for `count` webs per half."""
    return tuple(f"W{k}{side}" for k in range(1, count + 1) for side in "LR")


def _howe_webs(verticals):
    """KP, then each diagonal and vertical pair from the peak outward."""
    return ("KP", *_diagonals(2 * verticals))


MODULES = [
    # module, suffix, token, alias, type name, type word, error class, slider divisor, web members
    ("double_fink_truss_solver", "double_fink", "DOUBLE_FINK", "DOUBLEFINK", "Double Fink", "Double Fink",
     "DoubleFinkCalculationError", 8.0, _diagonals(4)),
    ("triple_fink_truss_solver", "triple_fink", "TRIPLE_FINK", "TRIPLEFINK", "Triple Fink", "Triple Fink",
     "TripleFinkCalculationError", 8.0, _diagonals(6)),
    ("quad_fink_truss_solver", "quad_fink", "QUAD_FINK", "QUADFINK", "Quad Fink", "Quad Fink",
     "QuadFinkCalculationError", 10.0, _diagonals(8)),
    ("howe_truss_solver", "howe", "HOWE", None, "Howe", "Howe",
     "HoweCalculationError", 8.0, ("KP", "CWL", "CWR", "SWL", "SWR")),
    ("double_howe_truss_solver", "double_howe", "DOUBLE_HOWE", "DOUBLEHOWE", "Double Howe", "Double Howe",
     "DoubleHoweCalculationError", 8.0, _howe_webs(2)),
    ("triple_howe_truss_solver", "triple_howe", "TRIPLE_HOWE", "TRIPLEHOWE", "Triple Howe", "Triple Howe",
     "TripleHoweCalculationError", 10.0, _howe_webs(3)),
    ("quad_howe_truss_solver", "quad_howe", "QUAD_HOWE", "QUADHOWE", "Quad Howe", "Quad Howe",
     "QuadHoweCalculationError", 10.0, _howe_webs(4)),
    ("penta_howe_truss_solver", "penta_howe", "PENTA_HOWE", "PENTAHOWE", "Penta Howe", "Penta Howe",
     "PentaHoweCalculationError", 12.0, _howe_webs(5)),
    ("king_truss_solver", "king", "KING_POST", "KINGPOST", "King Post", "King", "KingCalculationError", 8.0,
     ("KP",)),
    ("queen_truss_solver", "queen", "QUEEN_POST", "QUEENPOST", "Queen Post", "Queen", "QueenCalculationError", 8.0,
     ("KP", "CWL", "CWR")),
    ("fan_truss_solver", "fan", "FAN", None, "Fan", "Fan", "FanCalculationError", 8.0, _diagonals(3)),
    ("modqueen_truss_solver", "modqueen", "MOD_QUEEN", "MODQUEEN", "Mod Queen", "Mod Queen",
     "ModQueenCalculationError", 8.0, ("W1", *_diagonals(4)[2:])),
    ("modfan_truss_solver", "modfan", "MOD_FAN", "MODFAN", "Mod Fan", "Mod Fan", "ModFanCalculationError", 8.0,
     ("KP", *_diagonals(4))),
]
HEELS = [
    (None, "STANDARD", ()),
    (6.0, "WEDGE", ("WDGL", "WDGR")),
    (8.0, "SLIDER_2X4", ("SLDRL", "SLDRR")),
    (10.0, "SLIDER_2X6", ("SLDRL", "SLDRR")),
    (12.0, "VERTICAL", ("HWL", "HWR", "STL", "STR")),
]


def _module(name):
    return importlib.import_module(f"tarvok_truss_core.{name}")


@pytest.fixture(params=MODULES, ids=[m[1] for m in MODULES])
def web(request):
    name, suffix, token, alias, type_name, type_word, error, slider_divisor, webs = request.param
    mod = _module(name)
    return dict(mod=mod, suffix=suffix, token=token, alias=alias, name=type_name, word=type_word,
                slider_divisor=slider_divisor, webs=webs, calculate=getattr(mod, f"calculate_{suffix}"),
                resolve=getattr(mod, f"resolve_{suffix}_heel"), error=getattr(mod, error))


def _with_heel(parameters, height):
    return dict(parameters) if height is None else {**parameters, "raised_heel": "YES", "heel_height": height}


def test_module_binds_the_fink_core_names(web):
    mod = web["mod"]
    for name in ("MemberProfile", "FinkCalculationError", "FinkGeometry", "_EPSILON", "_member_by_name",
                 "_profile", "_validate_profiles", "calculate_fink", "resolve_fink_heel"):
        assert getattr(mod, name) is getattr(fts, name)
    assert issubclass(web["error"], fts.FinkCalculationError) and web["error"] is not fts.FinkCalculationError
    assert web["error"].__module__ == mod.__name__
    assert web["error"].__doc__ == f"Raised when the captured parameters cannot produce a {web['name']} truss."


def test_functions_in_module_order(web):
    s = web["suffix"]
    guard = ["_guard_nonzero"] if s in ("triple_fink", "quad_fink") else []
    if s == "king":  # the single post, and no datums
        webs, datums = ["_king_post", "_base_members"], []
    else:
        webs, datums = ["_base_members"], [f"_{s}_datums", f"_{s}_core_members"]
    expected = ["_as_fink_parameters", "_shared_common_geometry", f"resolve_{s}_heel", *webs, *guard, *datums,
                "_wedge_members", "_slider_members", "_vertical_members", f"calculate_{s}"]
    defined = [name for name in vars(web["mod"]) if callable(getattr(web["mod"], name)) and
               not isinstance(getattr(web["mod"], name), type) and not hasattr(fts, name) and
               name not in ("replace", "Mapping")]
    assert defined == expected


@pytest.mark.parametrize("height", [8.0, 10.0])
def test_slider_reaches_the_module_divisor(web, worked_parameters, height):
    g = web["calculate"](_with_heel(worked_parameters, height), "IMPERIAL")
    left, right = g.normal_members[-2:]
    assert (left.name, right.name) == ("SLDRL", "SLDRR")
    assert left.points[3][0] == 240.0 / web["slider_divisor"]
    assert right.points[3][0] == 240.0 - 240.0 / web["slider_divisor"]


@pytest.mark.parametrize("height, heel_type, heel_members", HEELS)
def test_member_sets_by_heel_type(web, worked_parameters, height, heel_type, heel_members):
    parameters = _with_heel(worked_parameters, height)
    g = web["calculate"](parameters, "IMPERIAL")
    fink = fts.calculate_fink(parameters, "IMPERIAL")
    names = [m.name for m in g.normal_members]
    assert names == ["BC", "TCL", "TCR", *web["webs"], *heel_members]
    assert g.heel_type == heel_type
    # Chords, dimensions and the gable-end set are the Fink truss's own.
    assert dataclasses.replace(g, normal_members=fink.normal_members) == fink
    assert g.normal_members[:3] == fink.normal_members[:3]


def _blanks_doubled(name):
    # A one-word name gets a blank inside it.
    return name.replace(" ", "  ") if " " in name else f"{name[0]} {name[1:]}"


SPELLINGS = [
    ("absent", lambda w: None, True),  # the module's own token
    ("name", lambda w: w["name"], True),
    ("padded lower case", lambda w: f"  {w['name'].lower()}  ", True),
    ("underscored", lambda w: w["name"].replace(" ", "_"), True),
    ("token", lambda w: w["token"], True),
    ("run together", lambda w: (w["alias"] or w["token"]).lower(), True),
    ("hyphenated", lambda w: w["name"].replace(" ", "-") if " " in w["name"] else f"{w['name']}-", False),
    ("blanks doubled", lambda w: _blanks_doubled(w["name"]), False),
    ("longer word", lambda w: w["token"] + "S", False),
    ("second word", lambda w: f"{w['name'].lower()} truss", False),
    ("another type", lambda w: "FINK", False),
    ("none", lambda w: "none", False),
]


@pytest.mark.parametrize("spell, accepted", [s[1:] for s in SPELLINGS], ids=[s[0] for s in SPELLINGS])
def test_truss_type_normalisation(web, worked_parameters, spell, accepted):
    parameters = dict(worked_parameters)
    spelling = spell(web)
    if spelling is not None:
        parameters["truss_type"] = spelling
    if accepted:
        assert web["calculate"](parameters, "IMPERIAL").span == 240.0
    else:
        with pytest.raises(web["error"]) as info:
            web["calculate"](parameters, "IMPERIAL")
        assert str(info.value) == f"calculate_{web['suffix']} requires Truss Type = {web['name']}"
        assert info.value.__cause__ is None


def test_none_truss_type_is_refused(web, worked_parameters):
    with pytest.raises(web["error"], match="requires Truss Type"):
        web["calculate"]({**worked_parameters, "truss_type": None}, "IMPERIAL")


def test_type_is_checked_before_anything_else(web):
    with pytest.raises(web["error"], match="requires Truss Type"):
        web["calculate"]({"truss_type": "FINK"}, "IMPERIAL")


@pytest.mark.parametrize("change, message, heel_too", [
    ({"pitch_x_12": 0}, "pitch_x_12 must be greater than zero", True),
    ({"raised_heel": "MAYBE"}, "Raised Heel must be YES or NO", True),
    ({"span": "wide"}, "Missing or invalid Common Truss parameter: span", False),  # the heel never reads the span
])
def test_fink_errors_come_back_as_the_module_class_chained(web, worked_parameters, change, message, heel_too):
    calls = [web["calculate"], web["mod"]._shared_common_geometry] + ([web["resolve"]] if heel_too else [])
    for call in calls:
        with pytest.raises(web["error"]) as info:
            call({**worked_parameters, **change}, "IMPERIAL")
        assert str(info.value) == message
        cause = info.value.__cause__
        assert type(cause) is fts.FinkCalculationError and str(cause) == message


def test_lookup_failure_keeps_its_own_chain(web, worked_parameters):
    parameters = dict(worked_parameters)
    del parameters["span"]
    with pytest.raises(web["error"]) as info:
        web["calculate"](parameters, "IMPERIAL")
    assert isinstance(info.value.__cause__.__cause__, KeyError)


def test_adapters_never_change_the_callers_mapping(web, worked_parameters):
    parameters = {**worked_parameters, "truss_type": web["name"].lower()}
    before = dict(parameters)
    copy = web["mod"]._as_fink_parameters(parameters)
    assert copy == {**before, "truss_type": "FINK"} and copy is not parameters and type(copy) is dict
    web["calculate"](parameters, "IMPERIAL")
    web["resolve"](parameters, "IMPERIAL")
    assert parameters == before
    assert web["mod"]._as_fink_parameters({}) == {"truss_type": "FINK"}


def test_heel_resolver_is_the_fink_plan(web, worked_parameters):
    parameters = {**worked_parameters, "truss_type": web["token"], "raised_heel": "YES", "heel_height": 10.0}
    assert web["resolve"](parameters, "IMPERIAL") == fts.resolve_fink_heel({**parameters, "truss_type": "FINK"}, "IMPERIAL")
    assert web["resolve"](parameters=parameters, unit_system="IMPERIAL").heel_type == "SLIDER_2X6"


def test_base_members_are_the_geometrys_own_objects(web, worked_parameters):
    g = fts.calculate_fink(worked_parameters, "IMPERIAL")
    bc, tcl, tcr = web["mod"]._base_members(g)
    assert (bc, tcl, tcr) == tuple(g.normal_members[:3])
    assert bc is g.normal_members[0]
    broken = dataclasses.replace(g, normal_members=g.normal_members[1:])
    with pytest.raises(fts.FinkCalculationError) as info:
        web["mod"]._base_members(broken)
    assert type(info.value) is fts.FinkCalculationError
    assert str(info.value) == "Calculated Fink geometry is missing member BC"
