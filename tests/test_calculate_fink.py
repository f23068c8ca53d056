"""The public road to a Fink truss, and how any parameters object is read."""
import math

import pytest

from tarvok_truss_core import fink_truss_solver as fts

Err = fts.FinkCalculationError


def test_standard_heel_result_equals_the_heel_solver(worked_parameters):
    g = fts.calculate_fink(worked_parameters, "IMPERIAL")
    assert g == fts.calculate_standard_fink(worked_parameters, "IMPERIAL")
    assert g.heel_type == "STANDARD"
    assert [m.name for m in g.normal_members] == ["BC", "TCL", "TCR", "CWL", "CWR", "SWL", "SWR"]


@pytest.mark.parametrize("height, heel_type", [(6.0, "WEDGE"), (8.0, "SLIDER_2X4"), (10.0, "SLIDER_2X6"), (12.0, "VERTICAL")])
def test_dispatch_by_heel_type(worked_parameters, height, heel_type):
    g = fts.calculate_fink({**worked_parameters, "raised_heel": "YES", "heel_height": height}, "IMPERIAL")
    assert g.heel_type == heel_type
    assert g.heel_height == height


def test_lower_case_unit_system_gives_inch_sizes(worked_parameters):
    # Every fixed size is taken in the unit the caller named, whatever its case.
    assert fts.calculate_fink(worked_parameters, "imperial") == fts.calculate_fink(worked_parameters, "IMPERIAL")
    raised = {**worked_parameters, "raised_heel": "YES", "heel_height": 6.0}
    assert fts.calculate_fink(raised, "imperial") == fts.calculate_fink(raised, "IMPERIAL")


def test_truss_type_checked_first():
    with pytest.raises(Err, match="^Draft 21 supports the Common/Fink truss type only$"):
        fts.calculate_fink({"truss_type": "HOWE"}, "IMPERIAL")


def test_keyword_arguments(worked_parameters):
    assert fts.calculate_fink(parameters=worked_parameters, unit_system="IMPERIAL").span == 240.0


def test_parameters_without_get_let_attribute_error_through():
    class OnlyItems:
        def __getitem__(self, key):
            return 1.0

    with pytest.raises(AttributeError):
        fts.calculate_fink(OnlyItems(), "IMPERIAL")


def test_values_are_read_lazily_through_the_callers_mapping(worked_parameters):
    reads = []

    class Recording(dict):
        def __getitem__(self, key):
            reads.append(key)
            return super().__getitem__(key)

    fts.resolve_fink_heel(Recording(worked_parameters), "IMPERIAL")
    assert reads == ["pitch_x_12", "top_chord_depth", "bottom_chord_depth"]


@pytest.mark.parametrize(
    "key, value",
    [("span", "wide"), ("span", None), ("span", math.nan), ("span", 1e308), ("pitch_x_12", 1e308),
     ("web_depth", 1e308), ("gable_stud_spacing", 1e-300), ("overhang_left", 1e308), ("ply_thickness", -1),
     ("top_chord_depth", 1e200), ("span", [1, 2])],
)
def test_bad_values_give_a_clear_error_never_nan(worked_parameters, key, value):
    parameters = {**worked_parameters, key: value}
    try:
        g = fts.calculate_fink(parameters, "IMPERIAL")
    except Err:
        return
    for member in g.normal_members + g.gable_members:
        assert all(math.isfinite(c) for point in member.points for c in point)


def test_parameters_are_not_changed(worked_parameters):
    before = dict(worked_parameters)
    fts.calculate_fink(worked_parameters, "IMPERIAL")
    assert worked_parameters == before
