// Metal plates of a normal Fink truss, one layout per heel type, and the
// Fink metal-plate plan.
//
// Every layout shares the panel points of common_joints and the inner plates
// "PL3" (peak), "PL6" and "PL7" (bottom-chord web joints); they differ at the
// heels and at the side-web joints of the top chords ("PL2", "PL4").
#include <cmath>
#include <numbers>

#include "fink_plates.hpp"

namespace tarvok::plates {

namespace {

constexpr double kPi = std::numbers::pi;

// Binds the unit system once, so that sizes read as inch(4.0) inside each layout.
struct Inches {
    std::string_view unit_system;
    double operator()(double value) const { return fixed_inches(value, unit_system); }
};

// "PL2" and "PL4" along the side webs, 2 in by 4 in.
void append_side_web_plates(std::vector<MetalPlate>& plates, const CommonJoints& j, Inches inch) {
    // The two plates tilt by the same side-web angle in opposite directions, mirroring the left
    // and right webs.
    plates.push_back(make_plate("PL2", j.x2, j.y2, inch(2.0), inch(4.0), -j.side_rotation));
    plates.push_back(make_plate("PL4", j.x4, j.y4, inch(2.0), inch(4.0), j.side_rotation));
}

// "PL3" at the peak, then "PL6" (right) and "PL7" (left) on the bottom chord, 4 in square.
void append_inner_plates(std::vector<MetalPlate>& plates, const CommonJoints& j, Inches inch) {
    // "PL6" and "PL7" both sit on bottom_chord_top, at x6 and x7.
    plates.push_back(make_plate("PL3", j.x3, j.y3, inch(4.0), inch(4.0), 0.0));
    plates.push_back(make_plate("PL6", j.x6, j.y7, inch(4.0), inch(4.0), 0.0));
    plates.push_back(make_plate("PL7", j.x7, j.y7, inch(4.0), inch(4.0), 0.0));
}

}  // namespace

// With span 360 and scarf_total 12, x2 = 12 + 336 / 4 = 96, x3 = 180, x4 = 264, x7 = 12 + 336 / 3
// = 124 and x6 = 236. The top-chord points take their heights from tan(phi), and the bottom-chord
// points from bottom_chord_top.
CommonJoints common_joints(const HostValue& geometry) {
    const double span = float_attr(geometry, "span");
    const double scarf_total = float_attr(geometry, "scarf_total");
    const double tan_phi = std::tan(float_attr(geometry, "phi"));
    CommonJoints j;
    j.x2 = scarf_total + (span - 2.0 * scarf_total) / 4.0;
    j.y2 = tan_phi * j.x2;
    j.x3 = span / 2.0;
    j.y3 = tan_phi * j.x3;
    j.x4 = span - j.x2;
    j.y4 = j.y2;
    j.x7 = scarf_total + (span - 2.0 * scarf_total) / 3.0;
    j.x6 = span - j.x7;
    j.y7 = float_attr(geometry, "bottom_chord_top");
    // The denominator is the rise of the side web. side_rotation is the web's tilt from the
    // vertical, so a web with no rise would divide by zero.
    const double denominator = j.y2 - j.y7;
    if (std::fabs(denominator) <= kEpsilon) fail("The Fink side-web plate rotation is undefined");
    // For the numbers above, the tilt is atan(28 / (96 tan(phi) - y7)).
    j.side_rotation = std::atan((j.x7 - j.x2) / denominator);
    return j;
}

std::vector<MetalPlate> standard_normal_plates(const HostValue& geometry, std::string_view unit_system) {
    const Inches inch{unit_system};
    const CommonJoints j = common_joints(geometry);
    const double scarf = float_attr(geometry, "scarf_total");
    const double span = float_attr(geometry, "span");
    std::vector<MetalPlate> plates;
    // The standard heel pair is 5 in by 3 in, centred at half the height of bottom_chord_top over
    // x = scarf / 2.
    append_plate_pair(plates, "PL1", "PL5", scarf / 2.0, span, j.y7 / 2.0, inch(5.0), inch(3.0), 0.0, 0.0);
    append_side_web_plates(plates, j, inch);
    append_inner_plates(plates, j, inch);
    return plates;
}

std::vector<MetalPlate> wedge_normal_plates(const HostValue& geometry, std::string_view unit_system) {
    const Inches inch{unit_system};
    const CommonJoints j = common_joints(geometry);
    const double scarf = float_attr(geometry, "scarf_total");
    const double span = float_attr(geometry, "span");
    const double heel_plate_height = float_attr(geometry, "heel_height") <= inch(5.0) ? inch(4.0) : inch(5.0);
    std::vector<MetalPlate> plates;
    append_plate_pair(plates, "PLHL", "PLHR", scarf / 2.0, span, j.y7, inch(4.0), heel_plate_height, 0.0, 0.0);
    append_side_web_plates(plates, j, inch);
    append_inner_plates(plates, j, inch);
    return plates;
}

std::vector<MetalPlate> slider_normal_plates(const HostValue& geometry, std::string_view unit_system) {
    const Inches inch{unit_system};
    const CommonJoints j = common_joints(geometry);
    const HostValuePtr depth = geometry.attr("slider_depth");
    // A None depth becomes 0 and then fails on the next line, as does any negative depth.
    const double slider_depth = depth->is_none() ? 0.0 : depth->to_float();
    if (slider_depth <= 0.0) fail("The slider Fink plate calculation requires a slider depth");
    const double span = float_attr(geometry, "span");
    const double scarf = float_attr(geometry, "scarf_total");
    const double phi = float_attr(geometry, "phi");

    const double heel_width = geometry.attr("heel_type")->equals_text("SLIDER_2X4") ? inch(6.0) : inch(7.0);
    const double heel_height = inch(3.0);
    const double heel_z = j.y7 / 2.0 + (heel_height / 2.0) * std::tan(phi);

    // The slider plate sits half a plate width down the slope from the
    // slider's upper corner (slx5, sly5).
    const double slx4 = span / 8.0;
    // The slider's upper corner lies one slider depth off the top-chord point over span / 8,
    // measured at right angles to the slope.
    const double slx5 = slx4 - slider_depth * std::sin(phi);
    const double sly4 = std::tan(phi) * (slx4 - scarf) + j.y7;
    const double sly5 = sly4 + slider_depth * std::cos(phi);
    const double slider_plate_width = inch(4.0);
    // From that corner, the plate centre moves half the plate width back down the slope.
    const double slider_x = slx5 - (slider_plate_width / 2.0) * std::cos(phi);
    const double slider_z = sly5 - (slider_plate_width / 2.0) * std::sin(phi);

    std::vector<MetalPlate> plates;
    // The plates are stored in this order: heel pair, side-web plates, slider pair, inner plates.
    append_plate_pair(plates, "PLHL", "PLHR", scarf / 2.0, span, heel_z, heel_width, heel_height, kPi / 2.0, kPi / 2.0);
    append_side_web_plates(plates, j, inch);
    // The right slider plate sits at span - slider_x, with the opposite tilt.
    append_plate_pair(plates, "PLSL", "PLSR", slider_x, span, slider_z, slider_plate_width, inch(3.0), -phi, phi);
    append_inner_plates(plates, j, inch);
    return plates;
}

std::vector<MetalPlate> vertical_normal_plates(const HostValue& geometry, std::string_view unit_system) {
    const Inches inch{unit_system};
    const CommonJoints j = common_joints(geometry);
    const double span = float_attr(geometry, "span");
    const double scarf = float_attr(geometry, "scarf_total");
    const double phi = float_attr(geometry, "phi");
    const double web_half = float_attr(geometry, "web_depth") / 2.0;

    // Where the heel-side face of the left side web crosses the top-chord line.
    // A side web without run (span twice the scarf) has no angle to cross at.
    if (std::fabs(j.x7 - j.x2) <= kEpsilon) fail("The vertical Fink side-web plate center is undefined");
    // theta2 is the side web's angle from the horizontal.
    const double theta2 = std::atan((j.y2 - j.y7) / (j.x7 - j.x2));
    // This equals sin(theta2 + phi), which is zero when the web runs parallel to the top chord.
    const double diagonal_denominator = std::cos(kPi / 2.0 - theta2 - phi);
    if (std::fabs(diagonal_denominator) <= kEpsilon) fail("The vertical Fink side-web plate center is undefined");
    // The centre moves from the joint (x2, y2) back along the top chord by web_half / sin(theta2 +
    // phi), to where the web's face crosses the chord line.
    const double swx3 = j.x2 - (std::cos(phi) * web_half) / diagonal_denominator;
    const double swy3 = j.y2 - (std::sin(phi) * web_half) / diagonal_denominator;

    std::vector<MetalPlate> plates;
    // The lower heel pair is centred at scarf itself, not at scarf / 2, and is 5 in by 4 in. The
    // upper pair, 4 in by 2 in, sits on the chord height over scarf / 2.
    append_plate_pair(plates, "PLHL", "PLHR", scarf, span, j.y7, inch(5.0), inch(4.0), 0.0, 0.0);
    append_plate_pair(plates, "PLHLT", "PLHRT", scarf / 2.0, span, (scarf / 2.0) * std::tan(phi), inch(4.0), inch(2.0),
                      kPi / 2.0, kPi / 2.0);
    // These "PL2" and "PL4" take the place of append_side_web_plates in this layout, tilted along
    // the top chords.
    append_plate_pair(plates, "PL2", "PL4", swx3, span, swy3, inch(5.0), inch(4.0), -phi, phi);
    append_inner_plates(plates, j, inch);
    return plates;
}

MetalPlatePlan calculate_fink_metal_plate_plan(const HostValue& geometry, const Parameters& parameters,
                                               const HostValue& unit_system) {
    // The default thickness of 0.0575 in is converted to the unit system before it is offered as
    // the default.
    const PlateSettings s = read_plate_settings(parameters, unit_system, 0.0575);
    MetalPlatePlan plan;
    // A disabled plan is returned with its type and thickness filled in but no plates, and without
    // the type and thickness checks below.
    plan.enabled = s.on_or_yes();
    plan.plate_type = s.plate_type;
    plan.thickness = s.thickness;
    if (!plan.enabled) return plan;
    // When the plan is enabled, only the METAL type goes on; any other plate type fails here.
    if (s.plate_type != "METAL") fail("Wood Fink connector plates are deferred to Draft 22 Phase 2");
    if (s.thickness <= 0.0) fail("Metal connector-plate thickness must be greater than zero");

    const HostValuePtr heel_type = geometry.attr("heel_type");
    if (heel_type->equals_text("STANDARD")) {
        plan.normal_plates = standard_normal_plates(geometry, s.unit_system);
    } else if (heel_type->equals_text("WEDGE")) {
        plan.normal_plates = wedge_normal_plates(geometry, s.unit_system);
    } else if (heel_type->equals_text("SLIDER_2X4") || heel_type->equals_text("SLIDER_2X6")) {
        plan.normal_plates = slider_normal_plates(geometry, s.unit_system);
    } else if (heel_type->equals_text("VERTICAL")) {
        plan.normal_plates = vertical_normal_plates(geometry, s.unit_system);
    } else {
        fail("Unsupported Fink heel type for metal plates: " + heel_type->text());
    }
    // Gable plates are built for every heel type accepted above, in the same unit system.
    plan.gable_plates = gable_plates(geometry, s.unit_system);
    return plan;
}

}  // namespace tarvok::plates
