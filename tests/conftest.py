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


@pytest.fixture
def blank_file():
    """A fresh, empty Blender file (factory settings, no objects); yields bpy."""
    import bpy

    bpy.ops.wm.read_factory_settings(use_empty=True)
    yield bpy
    bpy.ops.wm.read_factory_settings(use_empty=True)
