/*
 * Builds the ceiling plan: a gypsum board over the inset footprint of the truss array and, when
 * battens are on, a row of batten outlines between the chords and the board. ceiling_gypsum_plan
 * checks the unit, reads the switches and sizes, and gets the spanwise limits from the inset and
 * the lengthwise limits from longitudinal_limits. It then lowers the board by the batten height
 * and lays the battens left to right. All outlines go through ceiling_profile, and the finished
 * plan is checked for finite values.
 */
#include "ceiling_gypsum.hpp"

#include <cstdio>

namespace tarvok::walls {

namespace {

constexpr const char* kCeilingLabel = "Ceiling geometry";

// The index is zero-padded to three digits, so 7 becomes CEILING_BATTEN_007. Larger indices such
// as 1234 print in full.
std::string batten_name(std::int64_t index) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(index));
    return std::string("CEILING_BATTEN_") + digits;
}

// Covers the scalar sizes, the board outline and its Y limits, and every batten outline.
bool plan_finite(const CeilingPlan& plan) {
    if (!finite({plan.thickness, plan.inset, plan.batten_height, plan.batten_width, plan.batten_spacing}))
        return false;
    if (plan.gypsum && !(finite(plan.gypsum->profile) && finite({plan.gypsum->y_min, plan.gypsum->y_max})))
        return false;
    for (const BattenSolid& b : plan.battens)
        if (!finite(b.profile)) return false;
    return true;
}

}  // namespace

Outline ceiling_profile(Outline points) { return readers::profile(kCeilingReaders, std::move(points)); }

// With ply 1.5, inset 0.5 and array_length 240, y_min is -1.0. y_max is 238.5 in FRONT mode, which
// has no inset at the back end, and 238.0 otherwise.
std::pair<double, double> longitudinal_limits(const HostValue& geometry, const HostValue& array_plan, double inset) {
    const double ply = attr_float(geometry, "ply");
    const double y_min = inset - ply;
    double y_max = 0.0;
    if (array_plan.attr("gable_mode")->equals_text("FRONT")) {
        y_max = attr_float(array_plan, "array_length") - ply;
    } else {
        y_max = attr_float(array_plan, "array_length") - inset - ply;
    }
    if (y_max - y_min <= kEpsilon) fail(kCeilingError, "Ceiling gypsum has no valid building-direction length");
    return {y_min, y_max};
}

Outline batten_profile(double center_x, double top_z, double width, double height) {
    const double half = width * 0.5;
    return ceiling_profile({{center_x - half, top_z},
                            {center_x + half, top_z},
                            {center_x + half, top_z - height},
                            {center_x - half, top_z - height}});
}

CeilingPlan ceiling_gypsum_plan(const HostValue& geometry, const HostValue& array_plan,
                                const Parameters& parameters, const HostValue& unit_system) {
    const ErrorClass& error = kCeilingError;
    const readers::ReaderFamily& f = kCeilingReaders;
    const std::string unit = unit_system.upper_text();
    // The unit is validated before any switch is read, so an invalid unit fails even with the
    // ceiling off.
    if (unit != "IMPERIAL" && unit != "METRIC") fail(error, "Unsupported ceiling-gypsum unit system");

    CeilingPlan plan;
    if (!readers::yes(f, parameters, "advanced_options") || !readers::yes(f, parameters, "ceiling_gypsum_option"))
        return plan;
    plan.enabled = true;
    plan.thickness = readers::positive(f, readers::required_float(f, parameters, "ceiling_gypsum_thickness"),
                                       "Ceiling gypsum thickness");
    plan.inset = readers::nonnegative(f, readers::required_float(f, parameters, "ceiling_gypsum_inset"),
                                      "Ceiling gypsum inset");
    plan.battens_enabled = readers::yes(f, parameters, "ceiling_batten_option");
    // The batten sizes are required even when battens are off, but they are sign-checked only when
    // battens are on.
    plan.batten_height = readers::required_float(f, parameters, "ceiling_batten_height");
    plan.batten_width = readers::required_float(f, parameters, "ceiling_batten_width");
    plan.batten_spacing = readers::required_float(f, parameters, "ceiling_batten_spacing");
    if (plan.battens_enabled) {
        readers::positive(f, plan.batten_height, "Ceiling batten height");
        readers::positive(f, plan.batten_width, "Ceiling batten width");
        readers::positive(f, plan.batten_spacing, "Ceiling batten spacing");
    }

    const double span = attr_float(geometry, "span");
    const double x_min = plan.inset;
    const double x_max = span - plan.inset;
    if (x_max - x_min <= kEpsilon) fail(error, "Ceiling gypsum has no valid spanwise width");
    const auto [y_min, y_max] = longitudinal_limits(geometry, array_plan, plan.inset);

    const double buttcut = attr_float(geometry, "buttcut");
    // The battens hang directly from the chord bottom at -buttcut, so the board's top drops by
    // batten_height when they are on.
    const double gypsum_top_z = -buttcut - (plan.battens_enabled ? plan.batten_height : 0.0);
    const double gypsum_bottom_z = gypsum_top_z - plan.thickness;
    plan.gypsum = GypsumSolid{
        ceiling_profile({{x_min, gypsum_top_z}, {x_max, gypsum_top_z}, {x_max, gypsum_bottom_z}, {x_min, gypsum_bottom_z}}),
        y_min, y_max, plan.thickness, plan.inset};

    if (plan.battens_enabled) {
        const double top_z = -buttcut;
        const double width = plan.batten_width;
        const double height = plan.batten_height;
        const double spacing = plan.batten_spacing;
        plan.battens.push_back(
            {"CEILING_BATTEN_LEFT", "LEFT", 0, batten_profile(x_min + width * 0.5, top_z, width, height)});
        // The left batten sits flush at x_min, and regular battens follow every spacing from x_min
        // while more than spacing + width remains. Example: span 120, inset 0, spacing 24, width
        // 1.5 gives regular battens at 24, 48, 72 and 96 (indices 1 to 4), then the right batten
        // at 119.25 with index 5.
        double remaining = span - x_min * 2.0;
        const double panel_max = spacing + width;
        double translation = spacing;
        std::int64_t station_index = 1;
        while (remaining > panel_max) {
            const double center_x = x_min + translation;
            // The limit is tested before the push, so the batten that would get index 100001 fails
            // the plan.
            if (station_index > kMaxCeilingBattens) fail(error, "Ceiling batten spacing is too small");
            plan.battens.push_back(
                {batten_name(station_index), "REGULAR", station_index, batten_profile(center_x, top_z, width, height)});
            translation += spacing;
            remaining -= spacing;
            station_index += 1;
        }
        plan.battens.push_back({"CEILING_BATTEN_RIGHT", "RIGHT", station_index,
                                batten_profile(span - x_min - width * 0.5, top_z, width, height)});
    }
    if (!plan_finite(plan)) fail(error, std::string(kCeilingLabel) + " produced a non-finite value");
    return plan;
}

}  // namespace tarvok::walls
