"""Readers and outline helpers the two gable-wall planners each carry, with
their own texts: sheathing and cladding differ only where listed here."""

import math

import pytest
from wall_examples import array, gable

from tarvok_truss_core import gable_cladding_planner as clad
from tarvok_truss_core import gable_sheathing_planner as sheath

SHEATHING = dict(
    module=sheath, error=sheath.FinkGableSheathingError,
    invalid="Missing or invalid Common Truss gable-sheathing parameter: ",
    not_finite="Common Truss gable-sheathing parameter is not finite: ",
    pitch="The selected pitch cannot produce gable-wall sheathing",
    offsets="The gable-wall sheathing offsets remove the complete profile",
    gable_label="Gable-wall sheathing", heel_label="Raised-heel wall sheathing",
)
CLADDING = dict(
    module=clad, error=clad.FinkGableCladdingError,
    invalid="Missing or invalid Common Truss wall-cladding parameter: ",
    not_finite="Common Truss wall-cladding parameter is not finite: ",
    pitch="The selected pitch cannot produce gable-wall cladding",
    offsets="The wall-cladding vertical offsets remove the complete gable profile",
    gable_label="Gable wall cladding", heel_label="Raised-heel wall cladding",
)


@pytest.fixture(params=[SHEATHING, CLADDING], ids=["sheathing", "cladding"])
def wall(request):
    return request.param


def test_module_declarations(wall):
    m = wall["module"]
    assert m._EPSILON == 1e-09
    assert issubclass(wall["error"], ValueError)
    from tarvok_truss_core import fink_truss_solver as fts

    assert m.FinkGeometry is fts.FinkGeometry and m.TrussArrayPlan is fts.TrussArrayPlan
    assert hasattr(sheath, "_positive") and not hasattr(clad, "_positive")


@pytest.mark.parametrize("params, default, expected", [
    ({}, "NO", "NO"),
    ({"k": "yes"}, "NO", "YES"),
    ({"k": "No"}, "YES", "NO"),
    ({}, "yes", "YES"),
])
def test_option_reads(wall, params, default, expected):
    assert wall["module"]._option(params, "k", default) == expected


@pytest.mark.parametrize("value", ["Yes ", 1, None, "Y"])
def test_option_refuses(wall, value):
    with pytest.raises(wall["error"], match="^advanced_options must be YES or NO$"):
        wall["module"]._option({"advanced_options": value}, "advanced_options")


@pytest.mark.parametrize("params, expected", [({}, 0.0), ({"k": "0.5"}, 0.5), ({"k": " -2e1 "}, -20.0), ({"k": 3}, 3.0)])
def test_finite_reads(wall, params, expected):
    assert wall["module"]._finite(params, "k") == expected


def test_finite_takes_the_callers_default(wall):
    assert wall["module"]._finite({}, "k", 2.5) == 2.5
    with pytest.raises(wall["error"]) as info:
        wall["module"]._finite({}, "k", "abc")
    assert isinstance(info.value.__cause__, ValueError)


@pytest.mark.parametrize("value, which, cause", [
    ("abc", "invalid", ValueError),
    (None, "invalid", TypeError),
    ([1.0], "invalid", TypeError),
    ("inf", "not_finite", None),
    ("nan", "not_finite", None),
    (float("-inf"), "not_finite", None),
])
def test_finite_refuses(wall, value, which, cause):
    key = "gable_wall_sheathing_thickness"
    with pytest.raises(wall["error"]) as info:
        wall["module"]._finite({key: value}, key)
    assert str(info.value) == wall[which] + key
    if cause is None:
        assert info.value.__cause__ is None
    else:
        assert type(info.value.__cause__) is cause


@pytest.mark.parametrize("parameters, error", [({"k": 10**400}, OverflowError), (None, AttributeError)])
def test_finite_lets_other_python_errors_through(wall, parameters, error):
    with pytest.raises(error) as info:
        wall["module"]._finite(parameters, "k")
    assert not isinstance(info.value, wall["error"])


def test_positive_of_the_sheathing_planner():
    with pytest.raises(sheath.FinkGableSheathingError, match="^Wall sheathing thickness must be greater than zero$"):
        sheath._positive(0.0, "Wall sheathing thickness")
    value = 1e-12
    assert sheath._positive(value, "x") is value


def test_profile_area(wall):
    square = ((0, 0), (1, 0), (1, 1), (0, 1))
    m = wall["module"]
    assert m._profile_area(square) == 1.0
    assert m._profile_area(square[::-1]) == -1.0
    assert m._profile_area(()) == 0.0


def test_ordered_profile(wall):
    m = wall["module"]
    ccw = [(0, 0), (1, 0), (1, 1)]
    assert m._ordered_profile(ccw, "x") is ccw
    cw = ((0, 0), (1, 1), (1, 0))
    assert m._ordered_profile(cw, "x") == ((1, 0), (1, 1), (0, 0))
    with pytest.raises(wall["error"], match="^Strip produced a degenerate profile$"):
        m._ordered_profile(((0, 0), (1, 0), (0, 1e-9)), "Strip")  # area 5e-10


@pytest.mark.parametrize("top, bottom, expected", [
    (0, 0, ((0, -5), (96, -5), (96, 4), (48, 40), (0, 4))),
    (0, 2, ((0, -7), (96, -7), (96, 4), (48, 40), (0, 4))),
    # The shoulders reach the bottom edge: five points all the same.
    (-9, 0, ((0, -5), (96, -5), (96, -5), (48, 31), (0, -5))),
    (-12, 0, ((4, -5), (92, -5), (48, 28))),
])
def test_gable_profile(wall, top, bottom, expected):
    assert wall["module"]._gable_profile(gable(), top, bottom) == expected


def test_gable_profile_top_offset_at_the_shoulders_keeps_its_area(wall):
    m = wall["module"]
    assert m._profile_area(m._gable_profile(gable(), -9, 0)) == 1728.0


@pytest.mark.parametrize("geometry, top, which", [
    (gable(phi=0.0), 0, "pitch"),
    (gable(phi=math.pi / 2), 0, "pitch"),
    (gable(), -45, "offsets"),
])
def test_gable_profile_refuses(wall, geometry, top, which):
    with pytest.raises(wall["error"]) as info:
        wall["module"]._gable_profile(geometry, top, 0)
    assert str(info.value) == wall[which]


def test_peak_test_is_the_claddings_own():
    low_peak = gable(peak_y=2.0)  # triangle 4 .. 92 wide, peak at z = -6, below the bottom edge
    assert sheath._gable_profile(low_peak, -12, 0) == ((48, -6), (92, -5), (4, -5))
    with pytest.raises(clad.FinkGableCladdingError, match="^" + CLADDING["offsets"] + "$"):
        clad._gable_profile(low_peak, -12, 0)


def test_heel_profile(wall):
    m = wall["module"]
    assert m._heel_profile(gable(), array()) == ((-1.5, -5), (238.5, -5), (238.5, 0), (-1.5, 0))
    assert m._heel_profile(gable(buttcut=-5.0), array()) == ((-1.5, 0), (238.5, 0), (238.5, 5), (-1.5, 5))
    for geometry, plan in ((gable(buttcut=0.0), array()), (gable(), array(array_length=0.0))):
        with pytest.raises(wall["error"]) as info:
            m._heel_profile(geometry, plan)
        assert str(info.value) == wall["heel_label"] + " produced a degenerate profile"


def test_missing_record_fields_raise_attribute_error(wall):
    with pytest.raises(AttributeError):
        wall["module"]._gable_profile(object(), 0, 0)
