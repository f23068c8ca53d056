import pytest


@pytest.fixture
def fink():
    from tarvok_truss_core import fink_truss_solver

    return fink_truss_solver


@pytest.fixture
def worked_parameters():
    """The worked example truss: 240 in span, 6/12 pitch, 2x4 lumber."""
    return {
        "span": 240,
        "pitch_x_12": 6,
        "overhang_left": 12,
        "overhang_right": 12,
        "top_chord_depth": 3.5,
        "bottom_chord_depth": 3.5,
        "web_depth": 3.5,
        "ply_thickness": 1.5,
        "gable_stud_spacing": 16,
    }
