"""Roof planes and roof sheathing of a Common truss."""

import dataclasses
import math
import types

import pytest
from fink_examples import WORKED
from roof_examples import ENVELOPE_ALL, PHI, Reads, geometry, params

from tarvok_truss_core import fink_truss_solver as fts
from tarvok_truss_core import roof_envelope_planner as rep

Error = rep.FinkRoofEnvelopeError
calc = rep.calculate_fink_roof_envelope


def points(profile):
    return [pytest.approx(p, abs=1e-9) for p in profile]


def test_worked_example():
    e = calc(geometry(), params(ENVELOPE_ALL))
    assert (e.advanced_enabled, e.sheathing_enabled, e.fascia_type, e.material_id) == (True, True, "SQUARE", "PLY")
    assert (e.span, e.pitch, e.phi, e.building_length) == (240.0, 9.0, PHI, 360.0)
    assert (e.front_y, e.back_y, e.rake_extension) == (-15.0, 372.0, 1.5)
    assert e.fascia_extension == pytest.approx(1.2)
    left, right = e.roof_planes
    assert (left.side, right.side) == ("LEFT", "RIGHT")
    assert points([left.eave, left.ridge, right.eave]) == [(-13.2, -5.9), (120.0, 94.0), (253.2, -5.9)]
    assert left.ridge == right.ridge
    assert left.normal == (-math.sin(PHI), math.cos(PHI)) and right.normal == (math.sin(PHI), math.cos(PHI))
    sl, sr = e.sheathing_planes
    assert points(sl.profile) == [(-13.2, -5.9), (120, 94), (119.7, 94.4), (-13.5, -5.5)]
    assert points(sr.profile) == [(253.5, -5.5), (120.3, 94.4), (120, 94), (253.2, -5.9)]
    assert sl.profile[0] == left.eave and sr.profile[3] == right.eave
    assert (sl.side, sl.front_y, sl.back_y, sl.thickness, sl.normal) == ("LEFT", -15.0, 372.0, 0.5, left.normal)


def test_points_follow_the_formulas_to_the_bit():
    g = geometry(phi=0.61, span=241.3, overhang_left=11.7, overhang_right=13.1, peak_x=120.65, peak_y=84.2,
                 top_chord_depth=3.5)
    e = calc(g, params(ENVELOPE_ALL, sub_fascia_type="DROP", sub_fascia_width=1.75, roof_sheathing_thickness=0.4375))
    tan, cos, sin = math.tan(g.phi), math.cos(g.phi), math.sin(g.phi)
    depth = g.top_chord_depth / cos
    lx = -g.overhang_left - 1.75
    rx = g.span + g.overhang_right + 1.75
    left_eave, right_eave = (lx, lx * tan + depth), (rx, (g.span - rx) * tan + depth)
    ridge = (g.peak_x, g.peak_y + depth)
    assert [p.eave for p in e.roof_planes] == [left_eave, right_eave]
    assert e.roof_planes[0].ridge == ridge
    up = lambda p, n: (p[0] + n[0] * 0.4375, p[1] + n[1] * 0.4375)
    assert e.sheathing_planes[0].profile == (left_eave, ridge, up(ridge, (-sin, cos)), up(left_eave, (-sin, cos)))
    assert e.sheathing_planes[1].profile == (up(right_eave, (sin, cos)), up(ridge, (sin, cos)), ridge, right_eave)


def test_advanced_off_reads_almost_nothing():
    p = Reads(roof_sheathing_option="YES", roof_sheathing_material="tin", building_length="120", sub_fascia_option="?")
    e = calc(geometry(), p)
    assert p.log == ["advanced_options", "building_length", "roof_sheathing_material"]
    assert (e.advanced_enabled, e.sheathing_enabled, e.fascia_type, e.fascia_extension, e.rake_extension) == (
        False, False, "NONE", 0.0, 0.0)
    assert (e.front_y, e.back_y, e.material_id, e.sheathing_planes) == (-1.5, 118.5, "TIN", ())


def test_read_order_with_every_layer_on():
    p = Reads(ENVELOPE_ALL)
    calc(geometry(), p)
    assert p.log == ["advanced_options", "roof_sheathing_option", "building_length", "roof_sheathing_material",
                     "sub_fascia_option", "sub_fascia_type", "sub_fascia_width", "rake_board_option",
                     "gable_overhang_front", "gable_overhang_back", "rake_board_width", "roof_sheathing_thickness"]


@pytest.mark.parametrize(
    "fascia_type, stored, extension",
    [("DROP", "DROP", 1.5), ("bevel", "BEVEL", 1.5), ("Square", "SQUARE", 1.5 * math.cos(PHI)), ("FLUSH", "FLUSH", 1.5),
     (None, "DROP", 1.5)],
)
def test_sub_fascia_types(fascia_type, stored, extension):
    e = calc(geometry(), params(ENVELOPE_ALL, sub_fascia_type=fascia_type))
    assert (e.fascia_type, e.fascia_extension) == (stored, extension)
    assert e.roof_planes[0].eave[0] == -12.0 - extension


def test_rake_board_off_ignores_overhangs():
    e = calc(geometry(), params(ENVELOPE_ALL, rake_board_option="NO", gable_overhang_front=-5, gable_overhang_back=None))
    assert (e.front_y, e.back_y, e.rake_extension) == (-1.5, 358.5, 0.0)


class ShapingPlan:
    def __init__(self, enabled, shaping=None):
        self.enabled = enabled
        if shaping is not None:
            self.main_roof_requires_shaping = shaping


class Untouchable:
    @property
    def enabled(self):
        raise AssertionError("read")


@pytest.mark.parametrize(
    "plan, sheets",
    [(None, 2), (ShapingPlan(False, True), 2), (ShapingPlan(True, False), 2), (ShapingPlan(True), 2), (object(), 2),
     (ShapingPlan(1, "yes"), 0), (types.SimpleNamespace(enabled=True, main_roof_requires_shaping=True), 0)],
)
def test_return_plan_read_by_attribute(plan, sheets):
    e = calc(geometry(), params(ENVELOPE_ALL), plan)
    assert e.sheathing_enabled and len(e.sheathing_planes) == sheets


def test_shaped_roof_skips_sheathing_reads_and_return_plan_is_read_only_with_sheathing():
    p = params(ENVELOPE_ALL, roof_sheathing_thickness=None, roof_sheathing_material="tin")
    e = calc(geometry(), p, roof_return_plan=ShapingPlan(True, True))
    assert e.sheathing_planes == () and e.material_id == "TIN"
    calc(geometry(), params(ENVELOPE_ALL, roof_sheathing_option="NO"), Untouchable())


BASE = params(ENVELOPE_ALL)


@pytest.mark.parametrize(
    "changes, geometry_changes, message, cause",
    [
        ({"advanced_options": "maybe", "building_length": 0}, {}, "advanced_options must be YES or NO", None),
        ({"roof_sheathing_option": True, "building_length": 0}, {}, "roof_sheathing_option must be YES or NO", None),
        ({"building_length": None}, {"phi": math.pi / 2},
         "Missing or invalid Common Truss roof parameter: building_length", KeyError),
        ({"building_length": "long"}, {}, "Missing or invalid Common Truss roof parameter: building_length", ValueError),
        ({"building_length": 0}, {"phi": math.pi / 2}, "Building length must be greater than zero", None),
        ({"building_length": "nan"}, {}, "Common Truss roof parameter is not finite: building_length", None),
        ({"sub_fascia_type": "CURVED"}, {"phi": math.pi / 2}, "The selected pitch cannot produce a roof envelope", None),
        ({"sub_fascia_type": "CURVED", "rake_board_width": 0}, {}, "Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE", None),
        ({"sub_fascia_type": "FLUSH", "sub_fascia_width": 0}, {}, "Sub-fascia width must be greater than zero", None),
        ({"sub_fascia_width": None, "rake_board_option": "?"}, {},
         "Missing or invalid Common Truss roof parameter: sub_fascia_width", KeyError),
        ({"rake_board_option": "?", "gable_overhang_front": -1}, {}, "rake_board_option must be YES or NO", None),
        ({"gable_overhang_front": -1, "gable_overhang_back": None}, {}, "Front gable overhang cannot be negative", None),
        ({"gable_overhang_back": None}, {}, "Missing or invalid Common Truss roof parameter: gable_overhang_back", KeyError),
        ({"rake_board_width": 0, "roof_sheathing_thickness": 0}, {}, "Rake board width must be greater than zero", None),
        ({"rake_board_option": "NO", "building_length": 1e-10, "roof_sheathing_thickness": 0}, {},
         "The roof envelope has no valid building length", None),
        ({"roof_sheathing_thickness": 0, "roof_sheathing_material": "tin"}, {},
         "Roof sheathing thickness must be greater than zero", None),
        ({"roof_sheathing_material": "tin"}, {}, "Unsupported roof sheathing material: TIN", None),
    ],
)
def test_error_precedence(changes, geometry_changes, message, cause):
    with pytest.raises(Error) as info:
        calc(geometry(**geometry_changes), params(BASE, **changes))
    assert str(info.value) == message
    assert (type(info.value.__cause__) if info.value.__cause__ else None) is cause


@pytest.mark.parametrize(
    "geometry_changes, error, message",
    [
        ({"span": 1.7e308, "overhang_right": 1e308}, Error, "^Roof envelope produced a non-finite value$"),
        ({"phi": float("nan")}, Error, "^Roof envelope produced a non-finite value$"),
        ({"pitch": float("inf")}, Error, "^Roof envelope produced a non-finite value$"),
        ({"top_chord_depth": 1e308, "phi": 1.5}, Error, "^Roof envelope produced a non-finite value$"),
        ({"phi": float("inf")}, ValueError, "^math domain error$"),
        ({"ply": None}, TypeError, None),
    ],
)
def test_non_finite_results_and_bad_geometry(geometry_changes, error, message):
    with pytest.raises(error, match=message):
        calc(geometry(**geometry_changes), params(BASE))


def test_geometry_is_read_lazily_by_attribute():
    with pytest.raises(Error, match="^Building length must be greater than zero$"):
        calc(object(), params(BASE, building_length=-1))
    partial = types.SimpleNamespace(phi=PHI)
    with pytest.raises(AttributeError, match="ply"):
        calc(partial, params(BASE))


def test_records():
    e = calc(geometry(), params(ENVELOPE_ALL))
    assert e == calc(geometry(), params(ENVELOPE_ALL))
    assert e != dataclasses.replace(e, material_id="OSB")
    assert [f.name for f in dataclasses.fields(rep.FinkRoofEnvelope)] == [
        "advanced_enabled", "sheathing_enabled", "span", "pitch", "phi", "building_length", "front_y", "back_y",
        "fascia_type", "fascia_extension", "rake_extension", "material_id", "roof_planes", "sheathing_planes"]
    assert [f.name for f in dataclasses.fields(rep.RoofEnvelopePlane)] == ["side", "eave", "ridge", "normal"]
    assert [f.name for f in dataclasses.fields(rep.RoofSheathingPlane)] == [
        "side", "profile", "front_y", "back_y", "thickness", "normal"]
    for record in (e, e.roof_planes[0], e.sheathing_planes[0]):
        assert type(record).__module__ == "tarvok_truss_core.roof_envelope_planner"
        with pytest.raises(dataclasses.FrozenInstanceError):
            record.side = "X"
    with pytest.raises(TypeError):
        rep.RoofEnvelopePlane("LEFT", (0, 0), (1, 1))  # every field required
    assert rep.FinkGeometry is fts.FinkGeometry
    assert rep._ROOF_SHEATHING_MATERIAL_IDS == {"OSB", "OSB_HORZ", "PLY", "PLY_HORZ"}
    assert rep._SUB_FASCIA_TYPES == {"DROP", "FLUSH", "BEVEL", "SQUARE"}


def test_calculated_truss_and_keywords():
    truss = fts.calculate_fink(dict(WORKED), "IMPERIAL")
    e = calc(parameters={"building_length": 240}, geometry=truss, roof_return_plan=None)
    depth = truss.top_chord_depth / math.cos(truss.phi)
    assert e.roof_planes[0].ridge == (truss.peak_x, truss.peak_y + depth)
    assert e.roof_planes[1].eave == (252.0, (240.0 - 252.0) * math.tan(truss.phi) + depth)
