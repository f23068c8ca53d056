import dataclasses

import pytest

from tarvok_truss_core import fink_truss_solver as fts


def _geometry(**changes):
    values = dict(
        span=240.0, pitch=6.0, phi=0.46, overhang_left=12.0, overhang_right=12.0, top_chord_depth=3.5,
        bottom_chord_depth=3.5, web_depth=3.5, ply=1.5, buttcut=0.25, heel_height=4.16, scarf_total=6.5,
        peak_x=120.0, peak_y=60.0, bottom_chord_top=3.25,
        normal_members=(fts.MemberProfile("BC", ((0.0, 0.0), (1.0, 0.0), (1.0, 1.0))),), gable_members=(),
    )
    values.update(changes)
    return fts.FinkGeometry(**values)


def test_records_are_frozen_dataclasses_owned_by_the_module():
    for name in ("MemberProfile", "FinkHeelPlan", "FinkGeometry", "TrussStation", "TrussArrayPlan"):
        cls = getattr(fts, name)
        assert dataclasses.is_dataclass(cls)
        assert cls.__module__ == "tarvok_truss_core.fink_truss_solver"
        assert cls.__dataclass_params__.frozen
    assert fts.StandardFinkGeometry is fts.FinkGeometry
    assert fts._EPSILON == 1e-09


def test_field_order_and_defaults():
    assert [f.name for f in dataclasses.fields(fts.FinkGeometry)] == [
        "span", "pitch", "phi", "overhang_left", "overhang_right", "top_chord_depth", "bottom_chord_depth",
        "web_depth", "ply", "buttcut", "heel_height", "scarf_total", "peak_x", "peak_y", "bottom_chord_top",
        "normal_members", "gable_members", "heel_type", "wedge_depth", "slider_depth", "gable_factor_left",
        "gable_factor_right", "gable_slider_left", "gable_slider_right",
    ]
    g = _geometry()
    assert (g.heel_type, g.wedge_depth, g.slider_depth) == ("STANDARD", None, None)
    assert (g.gable_factor_left, g.gable_factor_right, g.gable_slider_left, g.gable_slider_right) == (0, 0, 0.0, 0.0)
    assert fts.FinkHeelPlan("STANDARD", 1.0, 0.25, 1.0, 2.0, 3.0, 4.0).wedge_depth is None
    assert fts.TrussStation("TRUSS_1", 0.0, "NORMAL").truss_number is None
    assert fts.MemberProfile("BC", ()).grain_angle == 0.0


def test_replace_equality_and_hash():
    g = _geometry()
    changed = dataclasses.replace(g, normal_members=())
    assert changed is not g and changed != g
    assert len(g.normal_members) == 1
    a = fts.MemberProfile("BC", ((0.0, 0.0), (1.0, 0.0)), 0.5)
    b = fts.MemberProfile("BC", ((0.0, 0.0), (1.0, 0.0)), 0.5)
    assert a == b and hash(a) == hash(b)
    with pytest.raises(dataclasses.FrozenInstanceError):
        a.name = "TC"
    assert isinstance(fts.StandardFinkGeometry(**dataclasses.asdict(g) | {"normal_members": ()}), fts.FinkGeometry)


def test_error_class_is_a_value_error():
    assert issubclass(fts.FinkCalculationError, ValueError)
    with pytest.raises(ValueError):
        fts._member_by_name((), "BC")
