"""Metal plates of a Fink truss: the normal-truss layouts of the four heel
types, the gable-end plates and the metal plan."""

import math

import pytest

from plate_examples import by_name, fink, layout, member, synthetic

from tarvok_truss_core import fink_connector_layout as fcl

Error = fcl.FinkPlateCalculationError
Q = math.pi / 2.0
SIDE = 0.5600


def approx_layout(rows):
    return [(name, *(pytest.approx(v, abs=1e-3) for v in values)) for name, *values in rows]


STANDARD = [
    ("PL1", 5.0, 1.625, 5.0, 3.0, 0.0), ("PL5", 235.0, 1.625, 5.0, 3.0, 0.0),
    ("PL2", 65.0, 32.5, 2.0, 4.0, -SIDE), ("PL4", 175.0, 32.5, 2.0, 4.0, SIDE),
    ("PL3", 120.0, 60.0, 4.0, 4.0, 0.0), ("PL6", 156.667, 3.25, 4.0, 4.0, 0.0), ("PL7", 83.333, 3.25, 4.0, 4.0, 0.0),
]
SLIDER = [
    ("PLHL", 5.0, 2.375, 6.0, 3.0, Q), ("PLHR", 235.0, 2.375, 6.0, 3.0, Q),
    ("PL2", 65.0, 32.5, 2.0, 4.0, -SIDE), ("PL4", 175.0, 32.5, 2.0, 4.0, SIDE),
    ("PLSL", 26.646, 15.486, 4.0, 3.0, -0.4636), ("PLSR", 213.354, 15.486, 4.0, 3.0, 0.4636),
    ("PL3", 120.0, 60.0, 4.0, 4.0, 0.0), ("PL6", 156.667, 3.25, 4.0, 4.0, 0.0), ("PL7", 83.333, 3.25, 4.0, 4.0, 0.0),
]
VERTICAL = [
    ("PLHL", 10.0, 3.25, 5.0, 4.0, 0.0), ("PLHR", 230.0, 3.25, 5.0, 4.0, 0.0),
    ("PLHLT", 5.0, 2.5, 4.0, 2.0, Q), ("PLHRT", 235.0, 2.5, 4.0, 2.0, Q),
    ("PL2", 63.427, 31.714, 5.0, 4.0, -0.4636), ("PL4", 176.573, 31.714, 5.0, 4.0, 0.4636),
    ("PL3", 120.0, 60.0, 4.0, 4.0, 0.0), ("PL6", 156.667, 3.25, 4.0, 4.0, 0.0), ("PL7", 83.333, 3.25, 4.0, 4.0, 0.0),
]


@pytest.mark.parametrize("function, changes, expected", [
    (fcl._standard_normal_plates, {}, STANDARD),
    (fcl._slider_normal_plates, {"heel_type": "SLIDER_2X4", "slider_depth": 3.5}, SLIDER),
    (fcl._vertical_normal_plates, {"heel_type": "VERTICAL"}, VERTICAL),
])
def test_worked_layouts(function, changes, expected):
    assert layout(function(synthetic(**changes), "IMPERIAL")) == approx_layout(expected)


@pytest.mark.parametrize("unit, heel_height, plate_height", [
    ("IMPERIAL", 5.0, 4.0), ("IMPERIAL", 5.000001, 5.0), ("METRIC", 127.0, 101.6), ("METRIC", 127.01, 127.0),
])
def test_wedge_heel_plate_height(unit, heel_height, plate_height):
    g = synthetic(heel_type="WEDGE", heel_height=heel_height)
    normal = fcl._wedge_normal_plates(g, unit)
    gable = fcl._gable_plates(g, unit)
    assert [p.name for p in normal] == ["PLHL", "PLHR", "PL2", "PL4", "PL3", "PL6", "PL7"]
    for plates in (normal, gable):
        left, right = plates[0], plates[1]
        assert (left.center_x, left.center_z) == (5.0, 3.25) and right.center_x == 235.0
        assert (left.width, left.height, right.height) == (fcl._fixed_inches(4.0, unit), plate_height, plate_height)


def test_layouts_keep_the_standard_inner_plates():
    g = synthetic(heel_type="WEDGE", slider_depth=3.5, heel_height=6.0)
    standard = by_name(fcl._standard_normal_plates(g, "IMPERIAL"))
    for function in (fcl._wedge_normal_plates, fcl._slider_normal_plates, fcl._vertical_normal_plates):
        plates = function(g, "IMPERIAL")
        assert len({p.name for p in plates}) == len(plates)
        for name in ("PL3", "PL6", "PL7"):
            assert by_name(plates)[name] == standard[name]


@pytest.mark.parametrize("heel_type, width", [("SLIDER_2X4", 6.0 * 25.4), ("SLIDER_2X6", 7.0 * 25.4)])
def test_slider_metric_sizes(heel_type, width):
    g = synthetic(heel_type=heel_type, slider_depth=88.9, span=6096.0, scarf_total=254.0, bottom_chord_top=82.55)
    plates = by_name(fcl._slider_normal_plates(g, "METRIC"))
    gable = by_name(fcl._gable_plates(g, "METRIC"))
    for heel in (plates["PLHL"], gable["PLHL"]):
        assert (heel.width, heel.height, heel.rotation) == (width, 3.0 * 25.4, Q)
    assert plates["PLHL"].center_z == gable["PLHL"].center_z
    assert (plates["PLSL"].width, plates["PLSL"].height) == (4.0 * 25.4, 3.0 * 25.4)
    assert (plates["PL2"].width, plates["PL2"].height) == (2.0 * 25.4, 4.0 * 25.4)
    left, right = plates["PLSL"], plates["PLSR"]
    assert (right.center_x, right.center_z, right.rotation) == (6096.0 - left.center_x, left.center_z, -left.rotation)


@pytest.mark.parametrize("depth", [None, 0.0, -1.0])
def test_slider_needs_a_depth(depth):
    with pytest.raises(Error, match="^The slider Fink plate calculation requires a slider depth$"):
        fcl._slider_normal_plates(synthetic(heel_type="SLIDER_2X4", slider_depth=depth), "IMPERIAL")


def test_slider_tiny_depth_is_accepted():
    assert len(fcl._slider_normal_plates(synthetic(heel_type="SLIDER_2X6", slider_depth=1e-12), "IMPERIAL")) == 9


def test_vertical_metric_sizes_and_mirror():
    g = synthetic(heel_type="VERTICAL")
    plates = by_name(fcl._vertical_normal_plates(g, "METRIC"))
    assert (plates["PLHL"].width, plates["PLHL"].height) == (5.0 * 25.4, 4.0 * 25.4)
    assert (plates["PLHLT"].width, plates["PLHLT"].height, plates["PLHRT"].rotation) == (4.0 * 25.4, 2.0 * 25.4, Q)
    left, right = plates["PL2"], plates["PL4"]
    assert right.center_x == 240.0 - left.center_x and right.center_z == left.center_z
    assert (left.rotation, right.rotation) == (-g.phi, g.phi)


@pytest.mark.parametrize("changes", [
    {"span": 20.0},                      # span twice the scarf: the side web has no run
    {"span": 20.0 + 1e-8},               # a run of 1e-8 / 12
    {"bottom_chord_top": 32.5 + 0.5 * (250.0 / 3.0 - 65.0)},  # side web parallel to the top chord
])
def test_vertical_side_web_plate_center_undefined(changes):
    with pytest.raises(Error, match="^The vertical Fink side-web plate center is undefined$"):
        fcl._vertical_normal_plates(synthetic(heel_type="VERTICAL", **changes), "IMPERIAL")


# ---- gable-end plates ----

KP = member("KP", (121.75, 3.25), (121.75, 59.125), (120.0, 60.0), (118.25, 59.125), (118.25, 3.25))
ST1 = member("ST1", (28.25, 3.25), (31.75, 3.25), (31.75, 15.875), (28.25, 14.125))


def studs(*names):
    return tuple(member(n, (0.0, 0.0), (1.0, 0.0), (1.0, 2.0), (0.0, 2.0)) for n in names)


def test_gable_worked_example():
    g = synthetic(gable_members=(member("BC", (0, 0), (1, 0), (1, 1)), KP, ST1))
    assert layout(fcl._gable_plates(g, "IMPERIAL")) == [
        ("PLHL", 5.0, 1.625, 4.0, 3.0, 0.0), ("PLHR", 235.0, 1.625, 4.0, 3.0, 0.0),
        ("PLPT", 120.0, 60.0, 4.0, 4.0, 0.0), ("PLPB", 120.0, 3.25, 1.5, 4.0, 0.0),
        ("STT1", 30.0, 15.0, 1.5, 4.0, 0.0), ("STB1", 30.0, 3.25, 1.5, 4.0, 0.0),
    ]


@pytest.mark.parametrize("heel_type, names, z", [
    ("SLIDER_2X6", ["PLHL", "PLHR"], 2.375),
    ("VERTICAL", ["PLHL", "PLHR", "PLHLT", "PLHRT"], 2.5),
])
def test_gable_heel_plates(heel_type, names, z):
    plates = fcl._gable_plates(synthetic(heel_type=heel_type, gable_members=(KP,)), "IMPERIAL")
    assert [p.name for p in plates] == names + ["PLPT", "PLPB"]
    assert plates[len(names) - 1].center_z == pytest.approx(z)
    assert all(p.rotation == Q for p in plates[:len(names)])
    assert plates[1].center_x == 235.0


def test_gable_metric_sizes():
    g = synthetic(heel_type="VERTICAL", gable_members=studs("ST1"))
    sizes = {p.name: (p.width, p.height) for p in fcl._gable_plates(g, "METRIC")}
    inches = {"PLHL": (4.0, 1.5), "PLHR": (4.0, 1.5), "PLHLT": (4.0, 1.5), "PLHRT": (4.0, 1.5),
              "PLPT": (4.0, 4.0), "PLPB": (1.5, 4.0), "STT1": (1.5, 4.0), "STB1": (1.5, 4.0)}
    assert sizes == {name: (w * 25.4, h * 25.4) for name, (w, h) in inches.items()}
    standard = fcl._gable_plates(synthetic(), "METRIC")[0]
    assert (standard.width, standard.height) == (4.0 * 25.4, 3.0 * 25.4)


@pytest.mark.parametrize("members, z", [
    ((), 60.0),
    ((member("KP", (-2.0, 0.0), (2.0, 0.0), (1.0, 50.0)),), 60.0),
    ((member("KP", (0.0, 0.0), (2.0, 0.0), (1e-09, 50.0), (0.0, 40.0)),), 50.0),
    ((member("KP", (0.0, 0.0), (2.0, 0.0), (-2e-09, 50.0), (0.0, 40.0)),), 40.0),
    ((member("KP", (0.0, 30.0), (2.0, 0.0), (1.0, 1.0)), member("KP", (0.0, 55.0), (1, 0), (1, 1))), 30.0),
])
def test_gable_peak_plate_follows_the_king_post_apex(members, z):
    plates = by_name(fcl._gable_plates(synthetic(peak_x=0.0, gable_members=members), "IMPERIAL"))
    assert (plates["PLPT"].center_x, plates["PLPT"].center_z) == (0.0, z)


def test_gable_studs_by_name():
    members = (member("STL", (0, 0), (1, 0), (1, 1), (0, 1), (0, 0.5)), *studs("ST05", "ST2", "ST", "ST1A", "st3"))
    plates = [p.name for p in fcl._gable_stud_plates(synthetic(gable_members=members), "IMPERIAL")]
    assert plates == ["PLPB", "STT05", "STB05", "STT2", "STB2"]


def test_gable_stud_with_five_points_fails():
    members = (*studs("ST1"), member("ST3", (0, 0), (1, 0), (1, 1), (0, 1), (0, 0.5)))
    with pytest.raises(Error, match="^Gable stud ST3 must contain four profile points$"):
        fcl._gable_plates(synthetic(gable_members=members), "IMPERIAL")


def test_gable_without_studs_ends_with_the_king_post_foot():
    assert fcl._gable_plates(synthetic(gable_members=(KP,)), "IMPERIAL")[-1].name == "PLPB"


@pytest.mark.parametrize("heel_type", ["standard", "SLIDER", None])
def test_gable_unsupported_heel_type(heel_type):
    with pytest.raises(Error) as info:
        fcl._gable_plates(synthetic(heel_type=heel_type), "IMPERIAL")
    assert str(info.value) == f"Unsupported Fink heel type for gable plates: {heel_type}"


# ---- the metal plan ----

@pytest.fixture(scope="module")
def standard_fink():
    return fink()


def test_metal_plan_of_the_fink_truss(standard_fink):
    plan = fcl.calculate_fink_metal_plate_plan(standard_fink, {"plates_option": "on"}, "IMPERIAL")
    assert (plan.enabled, plan.plate_type, plan.thickness) == (True, "METAL", 0.0575)
    assert [p.name for p in plan.normal_plates] == ["PL1", "PL5", "PL2", "PL4", "PL3", "PL6", "PL7"]
    assert plan.normal_plates[0] == fcl.MetalPlateSpec("PL1", 3.25, 1.625, 5.0, 3.0, 0.0)
    assert plan.normal_plates[6] == fcl.MetalPlateSpec("PL7", 6.5 + 227.0 / 3.0, 3.25, 4.0, 4.0, 0.0)
    assert [p.name for p in plan.gable_plates] == ["PLHL", "PLHR", "PLPT", "PLPB"] + [
        f"ST{tb}{n}" for n in range(1, 13) for tb in "TB"]
    assert plan.gable_plates[4] == fcl.MetalPlateSpec("STT1", 104.0, 52.0, 1.5, 4.0, 0.0)
    assert plan.gable_plates == fcl._gable_plates(standard_fink, "IMPERIAL")


def test_metal_plan_in_millimetres(standard_fink):
    imperial = fcl.calculate_fink_metal_plate_plan(standard_fink, {"plates_option": "YES"}, "IMPERIAL")
    metric = fcl.calculate_fink_metal_plate_plan(fink("METRIC"), {"plates_option": "YES"}, "metric")
    assert metric.thickness == 1.4605
    for a, b in zip(imperial.normal_plates + imperial.gable_plates, metric.normal_plates + metric.gable_plates):
        assert (b.name, b.width, b.height) == (a.name, a.width * 25.4, a.height * 25.4)
        assert (b.center_x, b.center_z) == pytest.approx((a.center_x * 25.4, a.center_z * 25.4))


@pytest.mark.parametrize("heel, height, normal", [
    ("WEDGE", 6.0, ["PLHL", "PLHR", "PL2", "PL4", "PL3", "PL6", "PL7"]),
    ("SLIDER_2X4", 8.0, ["PLHL", "PLHR", "PL2", "PL4", "PLSL", "PLSR", "PL3", "PL6", "PL7"]),
    ("VERTICAL", 16.0, ["PLHL", "PLHR", "PLHLT", "PLHRT", "PL2", "PL4", "PL3", "PL6", "PL7"]),
])
def test_metal_plan_by_heel_type(heel, height, normal):
    g = fink(raised_heel="YES", heel_height=height)
    assert g.heel_type == heel
    plan = fcl.calculate_fink_metal_plate_plan(g, {"plates_option": "ON", "plate_thickness": "0.04"}, "IMPERIAL")
    assert [p.name for p in plan.normal_plates] == normal and plan.thickness == 0.04
    assert [p.name for p in plan.gable_plates[:2]] == ["PLHL", "PLHR"]


@pytest.mark.parametrize("option, enabled", [
    (None, False), ("OFF", False), ("no", False), ("true", False), (" ON", False), (1, False),
    ("on", True), ("On", True), ("yes", True), ("YES", True),
])
def test_metal_plan_option(standard_fink, option, enabled):
    parameters = {} if option is None else {"plates_option": option}
    plan = fcl.calculate_fink_metal_plate_plan(standard_fink, parameters, "IMPERIAL")
    assert plan.enabled is enabled
    assert (len(plan.normal_plates) > 0, len(plan.gable_plates) > 0) == (enabled, enabled)


def test_disabled_metal_plan_reads_no_geometry():
    plan = fcl.calculate_fink_metal_plate_plan(None, {"plate_type": "wood", "plate_thickness": 0.0}, "imperial")
    assert plan == fcl.FinkMetalPlatePlan(False, "WOOD", 0.0, (), ())
    assert fcl.calculate_fink_metal_plate_plan(None, {}, "METRIC").thickness == 1.4605


@pytest.mark.parametrize("parameters, unit, geometry_changes, message", [
    ({"plates_option": "ON"}, "FEET", {}, "The connector-plate unit system is invalid"),
    ({"plate_thickness": "thin"}, None, {}, "The connector-plate unit system is invalid"),
    ({"plate_thickness": "thin"}, "IMPERIAL", {}, "Missing or invalid connector-plate parameter: plate_thickness"),
    ({"plate_thickness": "-inf"}, "IMPERIAL", {}, "Connector-plate parameter is not finite: plate_thickness"),
    ({"plates_option": "ON", "plate_type": "WOOD", "plate_thickness": 0},
     "IMPERIAL", {}, "Wood Fink connector plates are deferred to Draft 22 Phase 2"),
    ({"plates_option": "ON", "plate_thickness": 0}, "IMPERIAL", {"heel_type": "standard"},
     "Metal connector-plate thickness must be greater than zero"),
    ({"plates_option": "ON", "plate_thickness": -1}, "IMPERIAL", {}, "Metal connector-plate thickness must be greater than zero"),
    ({"plates_option": "ON"}, "IMPERIAL", {"heel_type": "standard"}, "Unsupported Fink heel type for metal plates: standard"),
    ({"plates_option": "ON"}, "IMPERIAL", {"heel_type": "VERTICAL", "span": 20.0},
     "The vertical Fink side-web plate center is undefined"),
    ({"plates_option": "ON"}, "IMPERIAL", {"span": math.nan}, "Connector plate PL5 contains a non-finite calculation"),
    ({"plates_option": "ON"}, "IMPERIAL", {"peak_x": math.inf}, "Connector plate PLPT contains a non-finite calculation"),
])
def test_metal_plan_errors_in_check_order(parameters, unit, geometry_changes, message):
    with pytest.raises(Error) as info:
        fcl.calculate_fink_metal_plate_plan(synthetic(**geometry_changes), parameters, unit)
    assert str(info.value) == message


def test_metal_plan_passes_missing_fields_as_attribute_errors():
    with pytest.raises(AttributeError):
        fcl.calculate_fink_metal_plate_plan(None, {"plates_option": "ON"}, "IMPERIAL")
