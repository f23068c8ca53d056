"""Roof-return builders called on their own: eave and sub-fascia datums,
transforms and the solid builder, rafters, framing, and the return and main
layers."""

import math

import pytest
from return_examples import array, geometry, member

from tarvok_truss_core import roof_return_planner as rr

Error = rr.FinkRoofReturnError
approx = pytest.approx


def close(points, expected):
    assert len(points) == len(expected)
    for p, e in zip(points, expected):
        assert p == approx(e, abs=1e-9)


# ---- eave and sub-fascia datums ----

SUB_FASCIA = {"sub_fascia_option": "YES", "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5}


@pytest.mark.parametrize("fascia_type, fy", [
    ("DROP", (9.25, 9.25, 10.25, 10.25)),
    ("bevel", (10.0, 9.25, 11.0, 10.25)),
    ("Flush", (10.0, 10.0, 11.0, 11.0)),
    ("SQUARE", (10.0, 10.0 - 0.75 * 2 / math.sqrt(5), 11.0, 11.0 - 0.75 * 2 / math.sqrt(5))),
    (None, (9.25, 9.25, 10.25, 10.25)),
])
def test_fascia_datums_by_type(fascia_type, fy):
    params = dict(SUB_FASCIA) if fascia_type is None else dict(SUB_FASCIA, sub_fascia_type=fascia_type)
    datums = rr._fascia_datums(geometry(right_z=11.0), params)
    assert datums[:3] == ((fascia_type or "DROP").upper(), 1.5, 5.5)
    assert datums[3:] == approx(fy, abs=1e-12)


@pytest.mark.parametrize("changes, message", [
    ({"sub_fascia_option": "NO"}, "Common/Fink Roof Returns require Structural Sub-Fascia"),
    ({"sub_fascia_option": None}, "Common/Fink Roof Returns require Structural Sub-Fascia"),
    ({"sub_fascia_option": "y"}, "sub_fascia_option must be YES or NO"),
    ({"sub_fascia_type": " DROP"}, "Sub-fascia type must be DROP, BEVEL, FLUSH, or SQUARE"),
    ({"sub_fascia_width": None, "sub_fascia_depth": None},
     "Missing or invalid roof-return parameter: sub_fascia_width"),
    ({"sub_fascia_depth": 0}, "Sub-fascia depth must be greater than zero"),
    ({"sub_fascia_width": "nan"}, "Roof-return parameter is not finite: sub_fascia_width"),
])
def test_fascia_datums_errors_in_order(changes, message):
    params = {k: v for k, v in dict(SUB_FASCIA, **changes).items() if v is not None}
    with pytest.raises(Error, match=f"^{message}$"):
        rr._fascia_datums(geometry(), params)


def test_top_eaves_returns_the_stored_points_and_needs_both_chords():
    left, right = (9, 10), [250, 11]
    g = geometry(normal_members=(member("TCL", (0, 0), left), member("TCR", (0, 0), right)))
    eaves = rr._top_eaves(g)
    assert eaves[0] is left and eaves[1] is right
    g.normal_members = (member("TCR", (0, 0), right),)
    with pytest.raises(Error, match="^Fink geometry is missing member TCL$"):
        rr._top_eaves(g)
    with pytest.raises(Error, match="^Fink geometry is missing member TCL$"):
        rr._fascia_datums(g, SUB_FASCIA)


# ---- transforms and the solid builder ----

def test_rotations_and_transforms():
    assert rr._rotate_z_point((2, 0, 5), math.pi / 2, (1, 0)) == approx((1, 1, 5), abs=1e-12)
    assert rr._rotate_z_point((2, 3, 5), 0.0) == (2.0, 3.0, 5.0)
    assert rr._rotate_z_vector((1, 0, 7), math.pi / 4) == approx((math.sqrt(0.5), math.sqrt(0.5), 7))
    assert rr._translate_point((1, 2, 3, "extra"), [10, 20, 30]) == (11.0, 22.0, 33.0)
    base = ((0, 3, 0), (1, 2, 3), (4, 5, 6))
    assert rr._transform_base(base) == ((0.0, 3.0, 0.0), (1.0, 2.0, 3.0), (4.0, 5.0, 6.0))
    assert rr._transform_base(base, mirror_y_about=10)[0] == (0.0, 17.0, 0.0)
    # mirror, then turn about the origin given, then move
    moved = rr._transform_base(((1, 0, 2),), mirror_y_about=1.0, rotation=math.pi / 2, rotation_origin=(1, 0),
                               translation=(10, 20, 30))
    close(moved, [(9.0, 20.0, 32.0)])
    assert rr._transform_vector((1, 2, 3), mirror_y=True) == (1.0, -2.0, 3.0)
    assert rr._shift_base(base) == rr._transform_base(base)
    assert rr._shift_base(base, 1, dz=-1)[1] == (2.0, 2.0, 2.0)
    assert rr._shift_polygon_along_normal(base, (0, 0, 1), 0.0) == rr._shift_base(base)
    assert rr._shift_polygon_along_normal(base, (0, 0.5, 2), 2.0)[0] == (0.0, 4.0, 4.0)


@pytest.mark.parametrize("call", [
    lambda: rr._rotate_z_point((1, 2), 0.0),
    lambda: rr._rotate_z_point((1, 2, 3), 0.0, (0, 0, 0)),
    lambda: rr._transform_vector((1, 2, 3, 4)),
    lambda: rr._solid("S", "K", [(0, 0, 0), (1, 0), (0, 1, 0)], (0, 0, 1)),
])
def test_points_of_the_wrong_size_are_the_hosts_unpacking_error(call):
    with pytest.raises(ValueError, match="values to unpack") as info:
        call()
    assert type(info.value) is ValueError


def test_solid_defaults_conversions_and_checks():
    s = rr._solid("S", "K", [(0, 0, 0), (1, 0, 0), (0, "1", 0)], (0, 0, 1))
    assert s == rr.PlanarPrismSolid("S", "K", ((0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0)), (0.0, 0.0, 1.0),
                                    "", "", "", "", 0.0, "TARVOK_RETURN_SOLIDS")
    assert type(s.base[0][0]) is float and type(s.extrusion[2]) is float
    assert rr._solid("S", "K", [(0, 0, 0)] * 3, (2e-9, 0, 0), support_offset=1, source="X").support_offset == 1.0
    assert rr.PlanarPrismSolid("A", "B", (), ()).source == ""
    with pytest.raises(Error, match="^7 has fewer than three base points$"):
        rr._solid(7, "K", [(0, 0, 0)] * 2, (0, 0, 0))
    with pytest.raises(Error, match="^S has zero extrusion$"):
        rr._solid("S", "K", [(0, 0, 0)] * 3, (1e-9, 0, 0))
    with pytest.raises(TypeError):
        rr._solid("S", "K", [(0, 0, 0)] * 3, (0, 0, 1), "LEFT")
    with pytest.raises(ValueError, match="could not convert"):
        rr._solid("S", "K", [(0, 0, "x")] * 3, (0, 0, 1))


# ---- rafters ----

def test_common_rafter_base_and_instances():
    base = rr._common_rafter_base(10, geometry=geometry(), return_extension=24, phi3=math.atan(0.5), ry1=100)
    close(base, [(10, -25.5, 100), (10, -25.5, 100 - 3.5 * math.sqrt(1.25)), (10, -1.5, 112 - 3.5 * math.sqrt(1.25)),
                 (10, -1.5, 112)])
    assert round(base[1][2], 2) == 96.09 and round(base[2][2], 2) == 108.09
    solids = []
    rr._append_common_rafter_instance(solids, name="R", base=base, side="left", array_plan=array(), geometry=geometry(),
                                      dx=16)
    front, back = solids
    assert (front.name, front.side, front.location, front.kind, front.collection_role) == (
        "R_LEFT_FRONT", "LEFT", "FRONT", "RETURN_COMMON_RAFTER", "ROOF_RAFTER")
    assert back.name == "R_LEFT_BACK" and front.extrusion == back.extrusion == (1.5, 0.0, 0.0)
    assert [p[:2] for p in front.base] == [(26, -25.5), (26, -25.5), (26, -1.5), (26, -1.5)]
    assert [p[:2] for p in back.base] == [(26, 262.5), (26, 262.5), (26, 238.5), (26, 238.5)]
    solids = []
    rr._append_common_rafter_instance(solids, name="R", base=base, side="Right", array_plan=array(gable_mode="FRONT"),
                                      geometry=geometry())
    assert [(s.name, s.extrusion, s.base) for s in solids] == [("R_RIGHT_FRONT", (-1.5, 0.0, 0.0), base)]


def test_axis_solid_keeps_the_side_and_appends_as_it_goes():
    solids = []
    outline = [(0, 0, 0), (1, 0, 0), (1, 0, 1)]
    kwargs = dict(name="F", kind="K", profile_front=outline, front_extrusion=(0, -1, 0), profile_back=outline,
                  array_plan=array(), side="Full", collection_role="ROOF_FRAME")
    rr._append_front_back_axis_solid(solids, back_extrusion=(0, 1, 0), **kwargs)
    assert [(s.name, s.side, s.location) for s in solids] == [("F_Full_FRONT", "Full", "FRONT"),
                                                              ("F_Full_BACK", "Full", "BACK")]
    with pytest.raises(Error, match="^F_Full_BACK has zero extrusion$"):
        rr._append_front_back_axis_solid(solids, back_extrusion=(0, 0, 0), **kwargs)
    assert [s.name for s in solids] == ["F_Full_FRONT", "F_Full_BACK", "F_Full_FRONT"]


def test_hip_rafter1_is_turned_into_the_hip_direction_and_mirrored_at_the_back():
    solids = []
    zeta = math.pi / 6
    rr._append_hip_rafter1(solids, side="left", geometry=geometry(), array_plan=array(), zeta=zeta,
                           hx1=0, hx2=0, hx3=10, hx4=10, hy1=1, hy2=-2, hy3=3, hy4=6,
                           translation_front=(-12, -3, 0.5), translation_back=(-12, 1.5, 0.5))
    front, back = solids
    assert front.name == "HIP_RAFTER1_LEFT_FRONT" and back.location == "BACK"
    # the h axis turns to the plan direction (sin zeta, cos zeta)
    close(front.base, [(-12, -3, 1.5), (-12, -3, -1.5), (-12 + 5, -3 + 10 * math.cos(zeta), 3.5),
                       (-12 + 5, -3 + 10 * math.cos(zeta), 6.5)])
    assert front.extrusion == approx((1.5 * math.cos(zeta), -1.5 * math.sin(zeta), 0.0))
    close(back.base, [(x, 237.0 - y, z) for x, y, z in front.base])
    solids = []
    rr._append_hip_rafter2(solids, side="RIGHT", geometry=geometry(), array_plan=array(gable_mode="FRONT"),
                           return_extension=12, return_length=40, h2y1=1, h2y2=2, h2y3=3, h2y4=4)
    (only,) = solids
    assert only.name == "HIP_RAFTER2_RIGHT_FRONT" and only.kind == "RETURN_HIP_RAFTER2"
    assert only.base[0] == approx((240 - 40 + 12 + 0.75 * rr._SQRT2, -13.5, 1))


# ---- framing ----

def framing(return_type, *, g=None, a=None, params=None, **changes):
    values = dict(geometry=g or geometry(), array_plan=a or array(), parameters=params or {"rake_board_width": 1.5},
                  return_type=return_type, phi3=math.atan(0.5), phihip2=math.atan(0.5 / rr._SQRT2),
                  return_extension=24.0, return_length=48.0, returnext2=10.0, returnext2mod=0.0,
                  returnexthip=26.0, phihip=0.4, zeta=math.atan(10 / 24), tcy4mod=0.0, tcy4rmod=0.0, abar=0.0,
                  hipoffsetx=0.0, fy1l=9.25, fy2l=9.25, fy1r=9.25, fy2r=9.25, fascia_width=1.5, fascia_depth=5.5)
    values.update(changes)
    return rr._append_return_framing(**values)


def rafter_number(name):
    """The number of a return common rafter, 0 for any other solid."""
    head = name.split("_")[2] if name.startswith("RETURN_COMMON_") else ""
    return int(head[6:]) if head.startswith("RAFTER") else 0


def test_hip_framing_worked_example():
    solids, left_x, right_x, source, boundary = framing("HIP", a=array(spacing=16.0))
    assert isinstance(solids, list)
    assert [s.name for s in solids] == [
        f"{kind}_{side}_{end}" for kind, side in [
            ("HIP_RAFTER1", "LEFT"), ("HIP_RAFTER1", "RIGHT"), ("HIP_RAFTER2", "LEFT"), ("HIP_RAFTER2", "RIGHT"),
            ("FASCIA2", "LEFT"), ("FASCIA3", "LEFT"), ("FASCIA2", "RIGHT"), ("FASCIA3", "RIGHT"),
            ("RETURN_COMMON_RAFTER1", "LEFT"), ("RETURN_COMMON_RAFTER1", "RIGHT"),
            ("RETURN_COMMON_RAFTER2", "LEFT"), ("RETURN_COMMON_RAFTER2", "RIGHT")]
        for end in ("FRONT", "BACK")]
    assert (left_x, right_x, source, boundary) == (-2.0, 242.0, 0.0, 244.0)
    rafters = {s.name: s.base[0][0] for s in solids if s.name.startswith("RETURN_COMMON_RAFTER2")}
    assert rafters == {"RETURN_COMMON_RAFTER2_LEFT_FRONT": 10.5, "RETURN_COMMON_RAFTER2_LEFT_BACK": 10.5,
                       "RETURN_COMMON_RAFTER2_RIGHT_FRONT": 229.5, "RETURN_COMMON_RAFTER2_RIGHT_BACK": 229.5}
    fascia = {s.name: s for s in solids}
    assert fascia["FASCIA2_LEFT_FRONT"].base == ((-13.5, -25.5, 3.75), (37.5, -25.5, 3.75), (37.5, -25.5, 9.25),
                                                 (-13.5, -25.5, 9.25))
    assert fascia["FASCIA2_LEFT_BACK"].base[0] == (-13.5, 262.5, 3.75)
    assert fascia["FASCIA3_RIGHT_FRONT"].extrusion == (0.0, 24.0, 0.0)
    assert fascia["FASCIA2_RIGHT_BACK"].extrusion == (0.0, 1.5, 0.0)


def test_full_framing_worked_example():
    g = geometry(span=360.0, overhang_right=18.0)
    solids, left_x, right_x, source, boundary = framing("FULL", g=g, return_extension=10.0, returnexthip=200 ** 0.5,
                                                        zeta=math.pi / 4)
    assert (left_x, right_x, boundary, source) == (-2.0, 368.0, 370.0, 361.75)
    names = [s.name for s in solids]
    assert len(solids) == 40 and names[4:6] == ["FASCIA2_FULL_FRONT", "FASCIA2_FULL_BACK"]
    middle = [s for s in solids if rafter_number(s.name) > 2 and s.location == "FRONT"]
    assert [s.name for s in middle] == [f"RETURN_COMMON_RAFTER{i}_LEFT_FRONT" for i in range(3, 18)]
    assert [s.base[0][0] for s in middle] == [22.0 + 24 * i for i in range(15)]


@pytest.mark.parametrize("length, spacing, rafter2, middle", [
    (35.5 + 4.5, 16.0, False, 0),       # remaining exactly 3 ply: no second rafter
    (35.5 + 17.5, 16.0, True, 1),       # remaining exactly spacing + ply: one pair
    (35.5 + 4.0, 1.0, False, 2),        # the two tests are independent
])
def test_hip_framing_rafter_tests(length, spacing, rafter2, middle):
    solids = framing("HIP", a=array(spacing=spacing, gable_mode="FRONT"), return_length=length)[0]
    names = [s.name for s in solids]
    assert ("RETURN_COMMON_RAFTER2_LEFT_FRONT" in names) == rafter2
    assert sum(rafter_number(n) > 2 for n in names if n.endswith("LEFT_FRONT")) == middle


def test_framing_reads_the_rake_board_width_and_checks_the_hip_angle_first():
    with pytest.raises(Error, match="^Missing or invalid roof-return parameter: rake_board_width$"):
        framing("HIP", params={"rake_board_option": "NO"})
    with pytest.raises(Error, match="^Roof-return hip angle is invalid$"):
        framing("HIP", params={}, phi3=0.6, zeta=0.0)


# ---- return layers ----

LAYER = dict(return_type="HIP", phi3=math.atan(0.5), return_extension=24.0, return_length=60.0, returnext2=24.0,
             returnext2mod=0.0, fy2l=9.25, fy2r=9.25, ry4l=22.0, ry4r=22.0, fascia_width=1.5)
SHEATHING = {"roof_sheathing_option": "YES", "roof_sheathing_thickness": 0.5}


def sheathing(params=SHEATHING, a=None, **changes):
    return rr._return_sheathing_solids(geometry=geometry(), array_plan=a or array(), parameters=params,
                                       **dict(LAYER, **changes))


def test_full_return_sheathing_faces():
    front, back = sheathing(return_type="FULL")
    assert (front.name, front.side, front.location, front.material_id) == ("RETURN_SHEATHING_FRONT", "FULL", "FRONT",
                                                                             "OSB")
    assert front.base == ((-13.5, -27.0, 9.25), (253.5, -27.0, 9.25), (228.0, -1.5, 22.0), (12.0, -1.5, 22.0))
    assert back.base == ((-13.5, 264.0, 9.25), (253.5, 264.0, 9.25), (228.0, 238.5, 22.0), (12.0, 238.5, 22.0))
    assert front.extrusion == (0.0, -0.5 / math.sqrt(5), 1 / math.sqrt(5))
    assert back.extrusion == (0.0, 0.5 / math.sqrt(5), 1 / math.sqrt(5))


@pytest.mark.parametrize("fascia_type, quad, tri", [
    ("DROP", ((-13.5, -27.0, 9.25), (49.5, -27.0, 9.25), (24.0, -1.5, 22.0), (12.0, -1.5, 22.0)),
     ((49.5, -27.0, 9.25), (49.5, -1.5, 9.25), (24.0, -1.5, 22.0))),
    ("flush", ((-12.0, -25.5, 9.25), (48.0, -25.5, 9.25), (24.0, -1.5, 22.0), (12.0, -1.5, 22.0)),
     ((48.0, -25.5, 9.25), (48.0, -1.5, 9.25), (24.0, -1.5, 22.0))),
])
def test_hip_return_sheathing_faces(fascia_type, quad, tri):
    solids = sheathing(dict(SHEATHING, sub_fascia_type=fascia_type, roof_sheathing_material="osb_horz"))
    assert [s.name for s in solids] == [f"RETURN_SHEATHING_{side}_{end}" for side in ("LEFT", "RIGHT")
                                        for end in ("FRONT_1", "FRONT_2", "BACK_1", "BACK_2")]
    assert solids[0].base == quad and solids[1].base == tri
    assert solids[1].extrusion == approx((0.5 / math.sqrt(5), 0.0, 1 / math.sqrt(5)))
    assert {s.material_id for s in solids} == {"OSB_HORZ"}
    assert len(sheathing(a=array(gable_mode="FRONT"))) == 4


def test_return_sheathing_off_reads_nothing_else():
    assert sheathing({"roof_sheathing_option": "NO", "roof_sheathing_thickness": "bad"}) == []
    with pytest.raises(Error, match="^Roof sheathing thickness must be greater than zero$"):
        sheathing({"roof_sheathing_option": "YES", "roof_sheathing_thickness": -1})


CLADDING = {"roof_cladding_option": "YES", "roof_cladding_thickness": 0.25}


def cladding(params, **changes):
    values = dict(LAYER, phihip=math.atan(0.5 / math.sqrt(2)), phihip2=math.atan(0.5 / math.sqrt(2)))
    values.update(changes)
    return rr._return_cladding_solids(geometry=geometry(), array_plan=array(), parameters=params, **values)


def test_return_cladding_without_extension_lies_on_the_sheathing():
    params = dict(CLADDING, **SHEATHING)
    for clad, sheath in zip(cladding(params), sheathing()):
        assert clad.name == sheath.name.replace("SHEATHING", "CLADDING") and clad.support_offset == 0.5
        n = [c / 0.5 for c in sheath.extrusion]
        close(clad.base, [[p[i] + n[i] * 0.5 for i in range(3)] for p in sheath.base])
        assert clad.extrusion == approx([c * 0.25 for c in n]) and clad.material_id == "WW"


def test_return_cladding_extension_moves_the_outer_edge_down_the_slope():
    (front, _) = cladding(dict(CLADDING, roof_cladding_extension=2.0), return_type="FULL")
    c = 2.0 * 2 / math.sqrt(5)
    rce3 = 2.0 * math.sqrt(0.8)  # (sin phi3 / sin phihip) ** 2 - 1 = 0.8
    assert front.base[0] == approx((-13.5 - rce3, -27.0 - c, 9.25 - c * 0.5))
    assert front.base[1][0] == approx(253.5 + rce3)
    assert front.base[2] == (228.0, -1.5, 22.0)


@pytest.mark.parametrize("changes, message", [
    ({"phihip": 0.0}, "Roof-return hip pitch cannot support cladding"),
    ({"phihip": 1.2}, "Roof-return cladding extension is geometrically invalid"),
    ({"phihip2": 1e-10}, "Roof-return second hip pitch cannot support cladding"),
    ({"phihip2": 1.2}, "Roof-return cladding corner extension is invalid"),
])
def test_return_cladding_slope_checks_run_without_extension(changes, message):
    with pytest.raises(Error, match=f"^{message}$"):
        cladding(CLADDING, **changes)


def test_full_return_cladding_never_looks_at_the_second_hip():
    assert len(cladding(CLADDING, return_type="FULL", phihip2=0.0)) == 2


# ---- main layers shaped around a return ----

MAIN = dict(return_extension=24.0, returnext2mod=0.0, zeta=math.pi / 4, fascia_width=1.5)
SHAPED = {"roof_sheathing_option": "YES", "roof_sheathing_thickness": 0.5, "gable_overhang_front": 6,
          "gable_overhang_back": 6, "rake_board_width": 1.5}
RIDGE = 60 + 3.5 * math.sqrt(1.25)


def test_main_sheathing_outline():
    left, right = rr._main_sheathing_solids(geometry=geometry(), array_plan=array(), parameters=SHAPED, **MAIN)
    close(left.base, [(-13.5, -27.0, 9.25), (-13.5, 264.0, 9.25), (4.5, 246.0, 18.25), (120, 246.0, RIDGE),
                      (120, -9.0, RIDGE), (4.5, -9.0, 18.25)])
    close(right.base, [(253.5, -27.0, 9.25), (253.5, 264.0, 9.25), (235.5, 246.0, 18.25), (120, 246.0, RIDGE),
                       (120, -9.0, RIDGE), (235.5, -9.0, 18.25)])
    assert (left.name, left.kind, left.location, left.source, left.material_id) == (
        "SHEATHING_LEFT", "MAIN_RETURN_SHAPED_SHEATHING", "", "TARVOK_SHAPED_LAYERS", "OSB")
    assert left.extrusion == approx((-0.5 / math.sqrt(5), 0.0, 1 / math.sqrt(5)))
    (flush, _) = rr._main_sheathing_solids(geometry=geometry(), array_plan=array(gable_mode="FRONT"),
                                           parameters=dict(SHAPED, sub_fascia_type="flush"), **MAIN)
    # A FLUSH sub-fascia moves only the ends at the return; the eave edge stays on the eave line.
    close(flush.base, [(-13.5, -25.5, 9.25), (-13.5, 238.5, 9.25), (120, 238.5, RIDGE), (120, -9.0, RIDGE),
                       (4.5, -9.0, 18.25)])


@pytest.mark.parametrize("changes", [
    {"roof_sheathing_option": "NO", "roof_sheathing_thickness": None, "rake_board_width": None},
    {"gable_overhang_front": 24, "gable_overhang_back": 24, "rake_board_width": None},
])
def test_main_sheathing_empty_before_reading_sizes(changes):
    params = {k: v for k, v in dict(SHAPED, **changes).items() if v is not None}
    assert rr._main_sheathing_solids(geometry=geometry(), array_plan=array(), parameters=params, **MAIN) == []


def test_main_cladding_is_the_sheathing_outline_lifted_and_reaching_out():
    params = dict(SHAPED, roof_cladding_option="YES", roof_cladding_thickness=0.25)
    sheath = rr._main_sheathing_solids(geometry=geometry(), array_plan=array(), parameters=params, **MAIN)
    clad = rr._main_cladding_solids(geometry=geometry(), array_plan=array(), parameters=params,
                                    phihip=math.atan(0.5 / math.sqrt(2)), **MAIN)
    for c, s in zip(clad, sheath):
        n = [v / 0.5 for v in s.extrusion]
        close(c.base, [[p[i] + n[i] * 0.5 for i in range(3)] for p in s.base])
        assert c.support_offset == 0.5 and c.name == s.name.replace("SHEATHING", "CLADDING")
    with pytest.raises(Error, match="^Main roof-return cladding projection is invalid$"):
        rr._main_cladding_solids(geometry=geometry(), array_plan=array(), parameters=params, phihip=0.0, **MAIN)
    with pytest.raises(Error, match="^Roof-return intersection cannot support cladding$"):
        rr._main_cladding_solids(geometry=geometry(), array_plan=array(), parameters=params, phihip=0.3,
                                 **dict(MAIN, zeta=0.0))


@pytest.mark.parametrize("function", [
    rr._append_return_framing, rr._return_sheathing_solids, rr._return_cladding_solids, rr._main_sheathing_solids,
    rr._main_cladding_solids,
])
def test_builders_take_keywords_only(function):
    with pytest.raises(TypeError):
        function(geometry(), array(), {})


@pytest.mark.parametrize("call", [
    lambda: rr._common_rafter_base(1.0, geometry(), 24.0, 0.4, 10.0),
    lambda: rr._append_common_rafter_instance([], "R", [], "LEFT", array(), geometry()),
    lambda: rr._append_hip_rafter2([], "LEFT"),
    lambda: rr._transform_base([], None),
    lambda: rr._transform_vector((1, 0, 0), True),
])
def test_keyword_only_arguments(call):
    with pytest.raises(TypeError):
        call()
