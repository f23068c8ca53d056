/*
 * Plans the two hurricane clips of a normal truss. calculate_fink_tie_plan first checks the unit
 * system and reads the tie options, returning a disabled plan when ties are off. Otherwise it
 * validates the type and inset, reads span, ply, buttcut and heel type through reference_data, and
 * places one clip at each bearing, rotated by a quarter turn in opposite directions about Z. Every
 * failure raises kTieError.
 */
#include "hurricane_ties.hpp"

#include <numbers>

namespace tarvok::ties {
namespace {

constexpr double kPi = std::numbers::pi;

[[noreturn]] void fail(const std::string& message) { throw CoreError(kTieError, message); }

bool supported(const std::string& tie_type) {
    for (const char* t : kSupportedTies)
        if (tie_type == t) return true;
    return false;
}

struct Reference {
    double span = 0.0;
    double ply = 0.0;
    double buttcut = 0.0;
    std::string heel_type;
};

// span, ply, buttcut as floats and the upper-cased heel type; a missing or
// unconvertible field is reported as missing reference data.
Reference reference_data(const HostValue& geometry) {
    Reference r;
    try {
        r.span = geometry.attr("span")->to_float();
        r.ply = geometry.attr("ply")->to_float();
        r.buttcut = geometry.attr("buttcut")->to_float();
        r.heel_type = geometry.attr("heel_type")->upper_text();
    } catch (const CoreError& e) {
        if (e.is_host() && (e.host_kind() == HostErrorKind::Attribute || e.host_kind() == HostErrorKind::Type ||
                            e.host_kind() == HostErrorKind::Value))
            throw CoreError(kTieError, "The completed Fink geometry is missing hurricane-tie reference data", e);
        throw;
    }
    return r;
}

}  // namespace

double finite_float(const Parameters& parameters, std::string_view key, double default_value) {
    return readers::float_or(kTieReaders, parameters, key, default_value);
}

FinkTiePlan calculate_fink_tie_plan(const HostValue& geometry, const Parameters& parameters,
                                    const HostValue& unit_system) {
    const std::string unit = unit_system.upper_text();
    if (unit != "IMPERIAL" && unit != "METRIC") fail("The hurricane-tie unit system is invalid");

    // Ties are on only for exactly "ON" after upper-casing. The type and inset are read, and
    // stored in the plan, even when ties are off.
    const bool on = upper_choice(parameters, "ties_option", "OFF") == "ON";
    FinkTiePlan plan;
    plan.tie_type = upper_choice(parameters, "tie_type", "H1");
    plan.tie_inset = finite_float(parameters, "tie_inset", 0.0);
    if (!on) return plan;

    if (!supported(plan.tie_type)) fail("Unsupported Fink hurricane-tie type: " + plan.tie_type);
    if (plan.tie_inset < 0.0) fail("Hurricane-tie inset cannot be negative");

    const Reference ref = reference_data(geometry);
    if (!readers::finite({ref.span, ref.ply, ref.buttcut}))
        fail("The completed Fink geometry contains non-finite tie reference data");
    if (ref.span <= 0.0 || ref.ply <= 0.0) fail("The completed Fink geometry contains invalid tie reference data");

    // A positive inset adds 0.05 inch of clearance, converted by fixed_inches for METRIC. For
    // example, imperial with inset 2 and span 288 gives x_left 2.05 and x_right 285.95.
    const double clearance = plan.tie_inset > 0.0 ? fixed_inches(0.05, unit) : 0.0;
    const double x_left = plan.tie_inset + clearance;
    const double x_right = ref.span - plan.tie_inset - clearance;
    // Both clips sit at the bearing level, buttcut below the truss origin.
    const double z = -ref.buttcut;

    std::string asset_id = plan.tie_type;
    double y_left = -ref.ply * 0.5;
    double y_right = -ref.ply * 0.5;
    // H2.5A moves the clips apart, the left one to -ply and the right one to 0. Every other type
    // centres both clips at -ply/2.
    if (plan.tie_type == "H2.5A") {
        // The raised-heel variant of the clip on every heel but the standard one.
        asset_id = ref.heel_type == "STANDARD" ? "H2.5A" : "H2.5A_R";
        y_left = -ref.ply;
        y_right = 0.0;
    }
    plan.enabled = true;
    plan.normal_ties.push_back({"Left Hurricane Clip", asset_id, "LEFT", {x_left, y_left, z}, kPi * 0.5});
    plan.normal_ties.push_back({"Right Hurricane Clip", asset_id, "RIGHT", {x_right, y_right, z}, -kPi * 0.5});
    return plan;
}

}  // namespace tarvok::ties
