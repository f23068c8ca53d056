// The framing plan: the switches of the three components, the roof-return
// precondition, the components in their order on one list of solids.
#include <cmath>
#include <utility>

#include "framing.hpp"

namespace tarvok::framing {

namespace {

// Tests each value with std::isfinite, so NaN and both infinities count as not finite.
bool finite(double v) { return std::isfinite(v); }

// True only when the outlooker width and depth, every solid's Y limits and grain angle, and every
// profile coordinate are finite; one bad value anywhere rejects the whole plan. It dereferences
// each solid's profile, so every component must give each solid one.
bool plan_finite(const FramingPlan& plan) {
    if (!finite(plan.outlookers.width) || !finite(plan.outlookers.depth)) return false;
    for (const FramingSolid& solid : plan.solids) {
        if (!finite(solid.y_min) || !finite(solid.y_max) || !finite(solid.grain_angle)) return false;
        for (const Point& p : *solid.profile)
            if (!finite(p[0]) || !finite(p[1])) return false;
    }
    return true;
}

}  // namespace

FramingPlan calculate_framing_plan(const HostValue& geometry, const HostValue& array_plan,
                                   const HostValue& roof_envelope, const Parameters& parameters,
                                   const HostValue& unit_system, const HostValue& roof_return_plan) {
    FramingPlan plan;
    // Every switch below is ANDed with this flag, so when advanced_options is not YES all flags
    // stay false and, by short-circuit, their parameters are never read.
    const bool advanced = read_yes(parameters, "advanced_options");
    const bool return_option = advanced && read_yes(parameters, "roof_return_option");
    plan.sub_fascia_enabled = advanced && read_yes(parameters, "sub_fascia_option");
    plan.rake_board_enabled = advanced && read_yes(parameters, "rake_board_option");
    plan.outlooker_enabled = advanced && read_yes(parameters, "outlooker_option");
    plan.outlookers.structural = plan.outlooker_enabled && read_yes(parameters, "outlooker_structural");
    // Read before the early return, so a plan that has advanced options off still carries the
    // requested type, upper-cased but not validated.
    plan.fascia_type = upper_choice(parameters, "sub_fascia_type", "DROP");
    if (!advanced) return plan;
    plan.advanced_enabled = true;

    // Checked before any component runs, so no solids are built when the option asks for a return
    // that the plan does not provide.
    if (return_option && !return_enabled(roof_return_plan))
        fail("Roof-return framing requires the shared Common/Fink return plan");

    LazyRecord truss(geometry);
    LazyRecord array(array_plan);
    // With sub-fascia on, its validated type replaces the one read above. With it off, the type
    // read above must still be valid, because the rake boards use it to choose square ends.
    if (plan.sub_fascia_enabled) {
        plan.fascia_type = append_sub_fascia(plan.solids, truss, array, parameters, roof_return_plan);
    } else if (!is_fascia_type(plan.fascia_type)) {
        fail("Retained sub-fascia type is invalid");
    }
    if (plan.rake_board_enabled)
        append_rake_boards(plan.solids, truss, array, parameters, plan.fascia_type == "SQUARE", roof_return_plan);
    if (plan.outlooker_enabled)
        plan.outlookers = append_outlookers(plan.solids, truss, array, roof_envelope, parameters,
                                            unit_system.upper_text(), roof_return_plan);
    if (!plan_finite(plan)) fail("Phase 3 framing produced a non-finite value");
    return plan;
}

}  // namespace tarvok::framing
