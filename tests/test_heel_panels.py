"""Manufactured heel panels: chords, posts, the diagonal web and the plates."""
import math

import pytest

from heel_examples import BLOCK_TRUSS, record
from tarvok_truss_core import heel_block_planner as hbp

Error = hbp.FinkHeelBlockError
SPACING_TOO_SMALL = "The selected truss spacing is too small for a manufactured heel panel"


def flat(points):
    return [c for p in points for c in p]


def test_shallow_diagonal():
    profile, grain, plate_points = hbp._diagonal_profile(0.0, 24.0, 0.0, 10.0, 3.5)
    assert flat(profile) == pytest.approx(
        flat([(20.5, 0), (17.048, 0), (3.5, 7.970), (3.5, 10), (6.952, 10), (20.5, 2.030)]), abs=5e-4)
    assert grain == pytest.approx(2.506, abs=5e-4)
    assert plate_points == (20.5, 3.5, 0.0, 10.0)


def test_steep_diagonal():
    profile, grain, plate_points = hbp._diagonal_profile(0.0, 12.0, 0.0, 30.0, 1.5)
    assert flat(profile) == pytest.approx(flat([(10.5, 0), (8.954, 0), (1.5, 30), (3.046, 30)]), abs=5e-4)
    assert grain == pytest.approx(1.814, abs=5e-4)
    assert plate_points == (10.5, 1.5, 0.0, 30.0)


def degrees_of(height):
    return math.degrees(math.atan(height))


def lowest_opening_height_at_70_degrees():
    """The lowest height of a unit-wide opening whose diagonal lies at exactly 70.0 degrees."""
    height = math.tan(math.radians(70.0))
    for _ in range(200):
        if degrees_of(height) == 70.0:
            while degrees_of(math.nextafter(height, 0.0)) == 70.0:
                height = math.nextafter(height, 0.0)
            return height
        height = math.nextafter(height, math.inf if degrees_of(height) < 70.0 else 0.0)
    pytest.fail("no opening height gives exactly 70 degrees")


def test_a_diagonal_at_exactly_70_degrees_is_steep():
    height = lowest_opening_height_at_70_degrees()
    # y_max - y_min - 2 * 0.25 leaves a clear width of exactly 1.0.
    assert len(hbp._diagonal_profile(0.0, 1.5, 0.0, height, 0.25)[0]) == 4
    assert len(hbp._diagonal_profile(0.0, 1.5, 0.0, math.nextafter(height, 0.0), 0.25)[0]) == 6


@pytest.mark.parametrize("y_max, z_top, web_depth", [
    (7.0, 10.0, 3.5),    # no clear width between the posts
    (24.0, 0.0, 3.5),    # no clear height between the chords
    (4.0, 30.0, 1.5),    # steep: the web is wider than the opening
])
def test_diagonal_that_does_not_fit(y_max, z_top, web_depth):
    with pytest.raises(Error, match=f"^{SPACING_TOO_SMALL}$"):
        hbp._diagonal_profile(0.0, y_max, 0.0, z_top, web_depth)


@pytest.mark.parametrize("side, x_range", [("LEFT", (0.0, 1.5)), ("RIGHT", (238.5, 240.0))])
def test_panel_members(side, x_range):
    members, name, x_min, x_max, plate_points = hbp._panel_members_for_bay(
        record(BLOCK_TRUSS), side, "REGULAR", 2, 47.25, 69.75)
    assert name == f"HEELPANEL {side} 2"
    assert (x_min, x_max) == x_range
    assert [m.member_name for m in members] == ["BC", "TC", "RC", "LC", "W1"]
    assert [m.name for m in members] == [f"{name}.{m}" for m in ("BC", "TC", "RC", "LC", "W1")]
    by_name = {m.member_name: m for m in members}
    z4 = 3.5 / math.cos(math.atan(0.5))
    assert by_name["BC"].profile == ((47.25, -4.0), (47.25, -0.5), (69.75, -0.5), (69.75, -4.0))
    assert by_name["TC"].profile == ((47.25, z4 - 3.5), (47.25, z4), (69.75, z4), (69.75, z4 - 3.5))
    assert by_name["RC"].profile[0][0] == 47.25 and by_name["LC"].profile[-1][0] == 69.75
    assert [m.grain_angle for m in members[:4]] == [0.0, 0.0, math.pi * 0.5, math.pi * 0.5]
    assert all((m.side, m.location, m.panel_index, m.x_min, m.x_max) == (side, "REGULAR", 2, *x_range)
               for m in members)
    assert plate_points == (66.25, 50.75, -0.5, z4 - 3.5)


def test_panel_on_a_heel_too_low():
    with pytest.raises(Error, match="^The resolved heel height is too small for a manufactured heel panel$"):
        hbp._panel_members_for_bay(record(BLOCK_TRUSS, buttcut=0.0), "LEFT", "FRONT", 0, 0.0, 21.75)


@pytest.mark.parametrize("unit, scale", [("IMPERIAL", 1.0), ("METRIC", 25.4)])
def test_panel_plates(unit, scale):
    plates = hbp._panel_plates_for_bay("HEELPANEL LEFT 1", "LEFT", "REGULAR", 1, 0.0, 1.5,
                                       (20.5, 3.5, 0.0, 10.0), 3.5, 0.04, unit)
    assert [p.name for p in plates] == [f"HEELPANEL LEFT 1.PL{n}{face}" for n in range(1, 5) for face in "FB"]
    assert [(p.x_min, p.x_max) for p in plates] == [(-0.04, 0.0), (1.5, 1.54)] * 4
    extents = [(p.profile[0][0], p.profile[2][0], p.profile[0][1], p.profile[1][1]) for p in plates[::2]]
    centres = [(20.5, 0.0), (2.75 - 1.0, 0.0), (3.5, 10.0), (22.25, 10.0)]
    widths = [3.0, 2.0, 3.0, 2.0]
    for (y0, y1, z0, z1), (cy, cz), w in zip(extents, centres, widths):
        assert (y0, y1, z0, z1) == pytest.approx(
            (cy - w * scale / 2, cy + w * scale / 2, cz - 2.0 * scale, cz + 2.0 * scale))
    assert plates[0].profile == plates[1].profile
    assert {(p.panel_name, p.side, p.location, p.panel_index) for p in plates} == {("HEELPANEL LEFT 1", "LEFT", "REGULAR", 1)}


def test_imperial_plate_example():
    plates = hbp._panel_plates_for_bay("P", "LEFT", "REGULAR", 1, 0.0, 1.5, (20.5, 3.5, 0.0, 10.0), 3.5, 0.04,
                                       "IMPERIAL")
    spans = [(p.plate_name, p.profile[0][0], p.profile[2][0], p.profile[0][1], p.profile[1][1]) for p in plates[::2]]
    assert spans == [("PL1", 19.0, 22.0, -2.0, 2.0), ("PL2", 0.75, 2.75, -2.0, 2.0),
                     ("PL3", 2.0, 5.0, 8.0, 12.0), ("PL4", 21.25, 23.25, 8.0, 12.0)]


@pytest.mark.parametrize("plate_points, error, message", [
    ((1.0, 2.0, 3.0), ValueError, "not enough values to unpack (expected 4, got 3)"),
    ((1.0, 2.0, 3.0, 4.0, 5.0), ValueError, "too many values to unpack (expected 4)"),
    (None, TypeError, "cannot unpack non-iterable NoneType object"),
])
def test_plate_points_are_unpacked_by_the_interpreter(plate_points, error, message):
    with pytest.raises(error) as info:
        hbp._panel_plates_for_bay("P", "LEFT", "REGULAR", 1, 0.0, 1.5, plate_points, 3.5, 0.04, "IMPERIAL")
    assert str(info.value) == message and not isinstance(info.value, Error)
