// Which heel a Common truss gets: standard, wedge, 2x4 or 2x6 slider, or a
// vertical heel web, by the entered heel height against the largest height
// each construction serves.
#include <cmath>
#include <numbers>

#include "../text.hpp"
#include "fink.hpp"

namespace tarvok::fink {

namespace {

// Exactly one of unit_value and unit_upper_in must be non-null; the two public wrappers below each
// pass one of them. The checks run in a fixed order, so the first failure is the one reported.
// Each construction serves heel heights up to its own limit, and the first limit that covers the
// entered height decides the type.
FinkHeelPlan resolve(const Parameters& parameters, const HostValue* unit_value, const std::string* unit_upper_in) {
    if (upper_choice(parameters, "truss_type", "FINK") != "FINK")
        fail("Draft 21 supports the Common/Fink truss type only");

    const double pitch = required_float(parameters, "pitch_x_12");
    const double top_chord_depth = required_float(parameters, "top_chord_depth");
    const double bottom_chord_depth = required_float(parameters, "bottom_chord_depth");
    if (pitch <= 0.0) fail("pitch_x_12 must be greater than zero");
    if (top_chord_depth <= 0.0 || bottom_chord_depth <= 0.0)
        fail("Top- and bottom-chord depths must be greater than zero");

    // The unit check comes after the pitch and depth checks, so a bad pitch is reported ahead of a
    // bad unit.
    const std::string unit_system = unit_value ? unit_value->upper_text() : *unit_upper_in;
    if (unit_system != "IMPERIAL" && unit_system != "METRIC") fail("The Common Truss unit system is invalid");

    const double phi = std::atan(pitch / 12.0);
    const double cos_phi = std::cos(phi);
    // This uses std::tan(phi) rather than the quotient pitch / 12 that the solvers use.
    const double tan_phi = std::tan(phi);
    if (std::fabs(cos_phi) <= kEpsilon || std::fabs(tan_phi) <= kEpsilon)
        fail("The selected pitch cannot produce a valid heel");

    const double buttcut_standard = fixed_inches(0.25, unit_system);
    const double scarf_minimum = fixed_inches(4.0, unit_system);
    const double slider_2x4_depth = fixed_inches(3.5, unit_system);
    const double slider_2x6_depth = fixed_inches(5.5, unit_system);

    // The first term is the top chord's vertical thickness at the heel. Example: pitch 12 gives
    // cos_phi ≈ 0.7071, so a chord 3.5 deep stands ≈ 4.95 tall before the butt cut is added.
    const double standard_height = top_chord_depth / cos_phi + buttcut_standard;
    const double wedge_limit = top_chord_depth / cos_phi + bottom_chord_depth;
    // A slider adds its own depth measured vertically and the full bottom chord, less the rise of
    // the roof over the minimum scarf length.
    const double slider_2x4_limit =
        top_chord_depth / cos_phi + slider_2x4_depth / cos_phi - tan_phi * scarf_minimum + bottom_chord_depth;
    const double slider_2x6_limit =
        top_chord_depth / cos_phi + slider_2x6_depth / cos_phi - tan_phi * scarf_minimum + bottom_chord_depth;
    if (!std::isfinite(standard_height) || !std::isfinite(wedge_limit) || !std::isfinite(slider_2x4_limit) ||
        !std::isfinite(slider_2x6_limit))
        fail("The selected pitch and chord depths cannot produce a valid heel");

    const std::string raised_heel = upper_choice(parameters, "raised_heel", "NO");
    FinkHeelPlan plan;
    plan.standard_height = standard_height;
    plan.wedge_limit = wedge_limit;
    plan.slider_2x4_limit = slider_2x4_limit;
    plan.slider_2x6_limit = slider_2x6_limit;
    // A standard heel never reads heel_height; its height and butt cut are fixed by the chord
    // depth and the pitch.
    if (raised_heel == "NO") {
        plan.heel_type = "STANDARD";
        plan.heel_height = standard_height;
        plan.buttcut = buttcut_standard;
        return plan;
    }
    if (raised_heel != "YES") fail("Raised Heel must be YES or NO");

    const double heel_height = required_float(parameters, "heel_height");
    // The test is strict, so a height equal to the standard height fails; the message shows the
    // standard height with four decimals.
    if (heel_height <= standard_height)
        fail("Entered heel height must be greater than the standard heel height (" + fixed_text(standard_height, 4) +
             ")");
    // The butt cut is the part of the heel height left under the top chord's vertical thickness.
    const double buttcut = heel_height - top_chord_depth / cos_phi;
    if (!std::isfinite(buttcut)) fail("The entered heel height cannot produce a valid heel");

    plan.heel_height = heel_height;
    plan.buttcut = buttcut;
    // Each limit is inclusive, so a height exactly at wedge_limit gets a wedge.
    if (heel_height <= wedge_limit) {
        plan.heel_type = "WEDGE";
        const double phi_degrees = phi * (180.0 / std::numbers::pi);
        // The deeper wedge is chosen only when the butt cut exceeds half the bottom chord and the
        // roof is steeper than 30°, which is a pitch above about 6.93 in 12.
        plan.wedge_depth = (buttcut > bottom_chord_depth * 0.5 && phi_degrees > 30.0) ? fixed_inches(5.5, unit_system)
                                                                                        : fixed_inches(3.5, unit_system);
    } else if (heel_height <= slider_2x4_limit) {
        plan.heel_type = "SLIDER_2X4";
        plan.slider_depth = slider_2x4_depth;
    } else if (heel_height <= slider_2x6_limit) {
        plan.heel_type = "SLIDER_2X6";
        plan.slider_depth = slider_2x6_depth;
    } else {
        plan.heel_type = "VERTICAL";
    }
    return plan;
}

}  // namespace

FinkHeelPlan resolve_fink_heel(const Parameters& parameters, const HostValue& unit_system) {
    return resolve(parameters, &unit_system, nullptr);
}

FinkHeelPlan resolve_fink_heel_upper(const Parameters& parameters, const std::string& unit_upper) {
    return resolve(parameters, nullptr, &unit_upper);
}

}  // namespace tarvok::fink
