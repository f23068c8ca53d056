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


HEEL_MEMBERS = {"WDGL", "WDGR", "SLDRL", "SLDRR", "HWL", "HWR", "STL", "STR"}


def _orientation(p, q, r):
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])


def crosses_itself(points):
    """True when two edges of the closed outline that share no point cross properly."""
    n = len(points)
    for i in range(n):
        for j in range(i + 2, n):
            if (i, j) == (0, n - 1):
                continue
            a, b, c, d = points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]
            if _orientation(a, b, c) * _orientation(a, b, d) < 0 and _orientation(c, d, a) * _orientation(c, d, b) < 0:
                return True
    return False


def first_folded_web(members):
    """The name, without its side letter, of the first web (heel members left
    out) of (name, points, ...) rows whose outline crosses itself; None when
    none does."""
    for name, points, *_ in members:
        if name not in HEEL_MEMBERS and crosses_itself(points):
            return name[:-1] if name[-1] in "LR" else name
    return None
