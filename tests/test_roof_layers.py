"""How the roof layers stack (support offset, finish-fascia allowance), where
they run along the building, and when a roof return reshapes the main roof."""

import types

import pytest
from roof_examples import array_plan, geometry

from tarvok_truss_core import roof_batten_planner as rbp
from tarvok_truss_core import roof_cladding_planner as rcp

CladdingError = rcp.FinkRoofCladdingError
BattenError = rbp.FinkRoofBattenError
SHEATHED = types.SimpleNamespace(sheathing_enabled=True)
BARE = types.SimpleNamespace(sheathing_enabled=False)
STACK = {"roof_sheathing_thickness": 0.5, "roof_batten_option": "YES", "roof_batten_height": 1.5,
         "counter_batten_option": "YES", "counter_batten_height": 0.75}


@pytest.mark.parametrize(
    "envelope, changes, expected",
    [
        (SHEATHED, {}, 2.75),
        (SHEATHED, {"roof_batten_option": "NO", "counter_batten_height": None}, 0.5),
        (SHEATHED, {"counter_batten_option": "NO", "counter_batten_height": None}, 2.0),
        (BARE, {"roof_sheathing_thickness": None, "roof_sheathing_option": "YES"}, 2.25),
        (BARE, {"roof_batten_option": "NO", "roof_sheathing_option": "YES"}, 0.0),
        (types.SimpleNamespace(sheathing_enabled=[0]), {}, 2.75),
    ],
)
def test_support_offset(envelope, changes, expected):
    p = {**STACK, **changes}
    assert rcp._support_offset(envelope, {k: v for k, v in p.items() if v is not None}) == expected


@pytest.mark.parametrize(
    "changes, message",
    [
        ({"roof_sheathing_thickness": None}, "Missing or invalid roof-cladding parameter: roof_sheathing_thickness"),
        ({"roof_batten_height": None}, "Missing or invalid roof-cladding parameter: roof_batten_height"),
        ({"roof_batten_height": 0}, "Roof batten height must be greater than zero"),
        ({"roof_batten_option": "on"}, "roof_batten_option must be YES or NO"),
        ({"counter_batten_height": -1}, "Counter-batten height must be greater than zero"),
        ({"roof_sheathing_thickness": 0, "roof_batten_height": 0}, "Roof sheathing thickness must be greater than zero"),
    ],
)
def test_support_offset_errors(changes, message):
    p = {k: v for k, v in {**STACK, **changes}.items() if v is not None}
    with pytest.raises(CladdingError, match="^" + message + "$"):
        rcp._support_offset(SHEATHED, p)


@pytest.mark.parametrize(
    "p, expected",
    [
        ({"sub_fascia_option": "YES", "rake_board_option": "YES", "finish_fascia_option": "YES",
          "finish_fascia_thickness": 0.75}, 0.75),
        ({"sub_fascia_option": "YES", "rake_board_option": "NO", "finish_fascia_option": "YES"}, 0.0),
        ({"sub_fascia_option": "NO", "rake_board_option": "bad", "finish_fascia_option": "bad"}, 0.0),
        ({"sub_fascia_option": "YES", "rake_board_option": "YES"}, 0.0),
    ],
)
def test_finish_fascia_offset(p, expected):
    assert rcp._finish_fascia_offset(p) == expected


def test_finish_fascia_offset_errors():
    on = {"sub_fascia_option": "YES", "rake_board_option": "YES", "finish_fascia_option": "YES"}
    with pytest.raises(CladdingError, match="^Missing or invalid roof-cladding parameter: finish_fascia_thickness$"):
        rcp._finish_fascia_offset(on)
    with pytest.raises(CladdingError, match="^Finish fascia thickness must be greater than zero$"):
        rcp._finish_fascia_offset({**on, "finish_fascia_thickness": 0})


RAKE = {"rake_board_option": "YES", "gable_overhang_front": 12, "gable_overhang_back": 6, "rake_board_width": 1.5}


@pytest.mark.parametrize(
    "p, mode, cladding, batten",
    [
        ({"rake_board_option": "NO", "gable_overhang_front": -3}, "ON", (-1.5, 358.5), (-1.5, 358.5)),
        (RAKE, "ON", (-15.75, 366.75), (-15.0, 366.0)),
        (RAKE, "FRONT", (-15.75, 358.5), (-15.0, 358.5)),
        (RAKE, "OFF", (-15.75, 366.75), (-15.0, 366.0)),
    ],
)
def test_longitudinal_limits(p, mode, cladding, batten):
    assert rcp._longitudinal_limits(geometry(), array_plan(gable_mode=mode), p, 0.75) == cladding
    assert rbp._longitudinal_limits(geometry(), array_plan(gable_mode=mode), p) == batten


def test_longitudinal_limits_add_left_to_right():
    p = {"rake_board_option": "YES", "gable_overhang_front": 0.1, "gable_overhang_back": 0.1, "rake_board_width": 0.2}
    g, a = geometry(ply=0.3), array_plan(array_length=0.7)
    assert rcp._longitudinal_limits(g, a, p, 0.7) == (-0.1 - 0.2 - 0.3 - 0.7, 0.7 + 0.1 + 0.2 + 0.7 - 0.3)
    assert rbp._longitudinal_limits(g, a, p) == (-0.1 - 0.2 - 0.3, 0.7 + 0.1 + 0.2 - 0.3)


@pytest.mark.parametrize(
    "changes, mode, message",
    [
        ({"gable_overhang_back": None}, "FRONT", "Missing or invalid roof-{m} parameter: gable_overhang_back"),
        ({"gable_overhang_front": -1, "gable_overhang_back": "x"}, "ON", "Front gable overhang cannot be negative"),
        ({"gable_overhang_back": -1, "rake_board_width": 0}, "ON", "Back gable overhang cannot be negative"),
        ({"rake_board_width": 0}, "ON", "Rake-board width must be greater than zero"),
        ({"rake_board_width": "inf"}, "ON", "Roof-{M} parameter is not finite: rake_board_width"),
    ],
)
def test_longitudinal_limit_errors(changes, mode, message):
    p = {k: v for k, v in {**RAKE, **changes}.items() if v is not None}
    with pytest.raises(CladdingError, match="^" + message.format(m="cladding", M="cladding") + "$"):
        rcp._longitudinal_limits(geometry(), array_plan(gable_mode=mode), p, 0.0)
    with pytest.raises(BattenError, match="^" + message.format(m="batten", M="batten") + "$"):
        rbp._longitudinal_limits(geometry(), array_plan(gable_mode=mode), p)


def test_empty_building_direction():
    short = array_plan(array_length=5e-10)
    with pytest.raises(CladdingError, match="^Roof cladding has no valid building-direction length$"):
        rcp._longitudinal_limits(geometry(), short, {}, 5.0)
    with pytest.raises(BattenError, match="^Roof battens have no valid building-direction length$"):
        rbp._longitudinal_limits(geometry(), short, {})
    # Rake board on, gable mode FRONT: the back end stays at the last truss.
    front = array_plan(array_length=-20.0, gable_mode="FRONT")
    with pytest.raises(BattenError, match="building-direction"):
        rbp._longitudinal_limits(geometry(), front, RAKE)


@pytest.mark.parametrize(
    "p, expected",
    [
        ({"roof_return_option": "NO", "roof_return_extension": "bad", "gable_overhang_front": "bad"}, False),
        ({"roof_return_option": "YES", "roof_return_extension": 12, "gable_overhang_front": 12,
          "gable_overhang_back": 12}, False),
        ({"roof_return_option": "YES", "roof_return_extension": 12, "gable_overhang_front": 12,
          "gable_overhang_back": 11.99}, True),
        ({"roof_return_option": "YES", "roof_return_extension": 0, "gable_overhang_front": 0}, False),
        ({"roof_return_option": "YES", "roof_return_extension": 6}, True),
    ],
)
def test_return_shaping(p, expected):
    assert rcp._true_return_requires_shaping(p) is expected


@pytest.mark.parametrize(
    "p, message",
    [
        ({"roof_return_option": "YES"}, "Missing or invalid roof-cladding parameter: roof_return_extension"),
        ({"roof_return_option": "YES", "roof_return_extension": -1}, "Roof return extension cannot be negative"),
        ({"roof_return_option": "YES", "roof_return_extension": 1, "gable_overhang_front": -1,
          "gable_overhang_back": -1}, "Front gable overhang cannot be negative"),
        ({"roof_return_option": "YES", "roof_return_extension": 1, "gable_overhang_front": 2,
          "gable_overhang_back": None}, "Missing or invalid roof-cladding parameter: gable_overhang_back"),
    ],
)
def test_return_shaping_errors(p, message):
    with pytest.raises(CladdingError, match="^" + message + "$"):
        rcp._true_return_requires_shaping(p)
