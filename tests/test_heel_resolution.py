import pytest

from tarvok_truss_core import fink_truss_solver as fts

Err = fts.FinkCalculationError


def _params(pitch=6, depth=3.5, **extra):
    return {"pitch_x_12": pitch, "top_chord_depth": depth, "bottom_chord_depth": depth, **extra}


@pytest.mark.parametrize(
    "pitch, standard, wedge, s2x4, s2x6",
    [(6, 4.163, 7.413, 9.326, 11.562), (8, 4.456, 7.706, 9.246, 11.650), (24, 8.076, 11.326, 11.152, 15.625)],
)
def test_limits(pitch, standard, wedge, s2x4, s2x6):
    plan = fts.resolve_fink_heel(_params(pitch), "IMPERIAL")
    got = (plan.standard_height, plan.wedge_limit, plan.slider_2x4_limit, plan.slider_2x6_limit)
    assert got == pytest.approx((standard, wedge, s2x4, s2x6), abs=5e-4)


def test_standard_plan_ignores_heel_height():
    plan = fts.resolve_fink_heel(_params(heel_height="garbage"), "IMPERIAL")
    assert (plan.heel_type, plan.buttcut, plan.wedge_depth, plan.slider_depth) == ("STANDARD", 0.25, None, None)
    assert plan.heel_height == plan.standard_height


@pytest.mark.parametrize(
    "pitch, height, heel_type, wedge_depth, slider_depth",
    [
        (6, 6.0, "WEDGE", 3.5, None),
        (8, 7.0, "WEDGE", 5.5, None),
        (6, 8.0, "SLIDER_2X4", None, 3.5),
        (6, 10.0, "SLIDER_2X6", None, 5.5),
        (6, 12.0, "VERTICAL", None, None),
        (24, 11.5, "SLIDER_2X6", None, 5.5),
    ],
)
def test_raised_heel_selection(pitch, height, heel_type, wedge_depth, slider_depth):
    plan = fts.resolve_fink_heel(_params(pitch, raised_heel="yes", heel_height=height), "imperial")
    assert (plan.heel_type, plan.wedge_depth, plan.slider_depth) == (heel_type, wedge_depth, slider_depth)
    assert plan.heel_height == height


def test_limit_itself_takes_the_lower_construction():
    wedge_limit = fts.resolve_fink_heel(_params(), "IMPERIAL").wedge_limit
    plan = fts.resolve_fink_heel(_params(raised_heel="YES", heel_height=wedge_limit), "IMPERIAL")
    assert plan.heel_type == "WEDGE"


def test_metric_sizes_and_lower_case_unit():
    plan = fts.resolve_fink_heel(_params(depth=88.9), "metric")
    assert plan.standard_height == pytest.approx(105.743, abs=5e-4)
    assert plan.wedge_limit == pytest.approx(188.293, abs=5e-4)
    assert plan.buttcut == pytest.approx(6.35)


@pytest.mark.parametrize(
    "parameters, unit, message",
    [
        (_params(truss_type="FINK "), "IMPERIAL", "Draft 21 supports the Common/Fink truss type only"),
        (_params(pitch=0), "bogus", "pitch_x_12 must be greater than zero"),
        ({"pitch_x_12": -1, "top_chord_depth": 3.5}, "IMPERIAL", "Missing or invalid Common Truss parameter: bottom_chord_depth"),
        (_params(depth=0), "IMPERIAL", "Top- and bottom-chord depths must be greater than zero"),
        (_params(), "FURLONGS", "The Common Truss unit system is invalid"),
        (_params(pitch=1e-09), "IMPERIAL", "The selected pitch cannot produce a valid heel"),
        (_params(raised_heel=None), "IMPERIAL", "Raised Heel must be YES or NO"),
        (_params(raised_heel="YES"), "IMPERIAL", "Missing or invalid Common Truss parameter: heel_height"),
        (_params(raised_heel="YES", heel_height=4.0), "IMPERIAL",
         "Entered heel height must be greater than the standard heel height (4.1631)"),
    ],
)
def test_errors_in_check_order(parameters, unit, message):
    with pytest.raises(Err) as info:
        fts.resolve_fink_heel(parameters, unit)
    assert str(info.value) == message


def test_truss_type_in_lower_case_is_accepted():
    assert fts.resolve_fink_heel(_params(truss_type="fink"), "IMPERIAL").heel_type == "STANDARD"


def test_heel_height_equal_to_standard_fails():
    standard = fts.resolve_fink_heel(_params(), "IMPERIAL").standard_height
    with pytest.raises(Err, match=r"standard heel height \(4\.1631\)"):
        fts.resolve_fink_heel(_params(raised_heel="YES", heel_height=standard), "IMPERIAL")
