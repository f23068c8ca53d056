"""Checks shared by the web-type tests."""
import pytest

from tarvok_truss_core import fink_truss_solver as fts


def raises_exactly(cls, message, fn, *args):
    """Calls fn(*args), expecting exactly `cls` (not a subclass, not the base
    class) with `message`; returns the error."""
    with pytest.raises(fts.FinkCalculationError) as info:
        fn(*args)
    assert type(info.value) is cls, f"raised {type(info.value).__name__}, expected {cls.__name__}"
    assert str(info.value) == message
    return info.value


def flat(points):
    """(x, z) pairs as one list of coordinates."""
    return [c for p in points for c in p]
