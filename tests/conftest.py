import pytest
from fink_examples import WORKED


@pytest.fixture
def fink():
    from tarvok_truss_core import fink_truss_solver

    return fink_truss_solver


@pytest.fixture
def worked_parameters():
    """The worked example truss: 240 in span, 6/12 pitch, 2x4 lumber."""
    return dict(WORKED)
