// Checks of the gutter planner's C++ surface over plain host objects: the
// plan a C++ caller gets, the routing example, and the failures of the
// section solver turned into the planner's own error.
#include <cmath>
#include <cstring>
#include <string>

#include "check.hpp"
#include "gutter/gutter_plan.hpp"
#include "plain_host.hpp"

using namespace tarvok;
using namespace tarvok::gutter;

namespace {

PlainValue pair(double x, double z) { return PlainValue::List{x, z}; }

PlainParameters gutter_parameters() {
    return PlainParameters{{"advanced_options", "YES"}, {"gutter_option", "YES"}, {"gutter_type", "k5"},
                           {"gutter_extension", 2.0}, {"gutter_vertical_offset", 0.5}, {"gutter_k5_a", 6.0},
                           {"gutter_k5_b", 5.0}, {"gutter_k5_c", 5.0}, {"gutter_k5_d", 1.0}, {"gutter_k5_e", 1.0},
                           {"gutter_k5_r", 1.0}, {"gable_overhang_front", 12.0}, {"gable_overhang_back", 12.0},
                           {"downspout_option", "YES"}, {"downspout_type", "ROUND"}, {"downspout_length", 96.0},
                           {"downspout_diameter", 3.0}};
}

}  // namespace

int main() {
    const auto geometry = make_plain_record({{"span", 288.0}, {"phi", std::atan(0.5)}, {"overhang_left", 0.0},
                                             {"overhang_right", 0.0}, {"ply", 1.5}, {"buttcut", 0.25}});
    const auto array_plan = make_plain_record({{"array_length", 360.0}, {"gable_mode", "ON"}});
    const auto envelope = make_plain_record(
        {{"roof_planes", PlainValue::List{plain_object({{"side", "LEFT"}, {"eave", pair(-0.75, 5.5)}}),
                                          plain_object({{"side", "RIGHT"}, {"eave", pair(288.75, 5.5)}})}}});
    const auto none = make_plain_value({});
    const auto unit = make_plain_value("imperial");

    // A straight plan with round downspouts.
    const PlainParameters p = gutter_parameters();
    const FinkGutterPlan plan = calculate_fink_gutter_plan(*geometry, *array_plan, *envelope, p, *unit, *none);
    CHECK(plan.enabled && plan.style == GutterStyle::K5 && plan.material_id == "FFFFFF");
    CHECK(plan.gutters.size() == 2 && plan.gutters[0].y_min == -3.5 && plan.gutters[1].y_max == 360.5);
    CHECK(plan.gutters[0].anchor_x == -0.75 && plan.gutters[0].path_xy.empty());
    CHECK(std::strcmp(plan.section_type, "ROUND") == 0 && plan.section_depth == 3.0 && plan.section_width == 3.0);
    CHECK(plan.downspouts.size() == 4 && plan.downspouts[1].y_center == 357.0 && plan.downspouts[2].centerline == 1);
    // The left line as in the routing example, with a round section of 3: the foot at (-1.5 - 1, -96.25).
    const PlanLine& left = plan.centerlines.at(0);
    CHECK(left.size() == 28 && left.front() == (PlanPoint{-3.25, 0.0}) && left[1] == (PlanPoint{-3.25, -3.0}));
    CHECK(left.back() == (PlanPoint{-2.5, -96.25}));

    // Wrapped round a hip return: six points per path, both paths in the Y range.
    PlainParameters wrapped = gutter_parameters();
    wrapped.set("roof_return_option", "YES");
    wrapped.set("roof_return_extension", 12.0);
    wrapped.set("gutter_wrap_roof_returns", "FULL");
    wrapped.set("rake_board_width", 1.5);
    const auto hip = make_plain_record({{"enabled", 1}, {"return_type", "HIP"}, {"length", 40.0}, {"extension", 12.0}});
    const FinkGutterPlan wrap = calculate_fink_gutter_plan(*geometry, *array_plan, *envelope, wrapped, *unit, *hip);
    CHECK(wrap.gutters[0].path_xy.size() == 6 && wrap.gutters[1].path_xy.size() == 6);
    CHECK(wrap.gutters[0].y_min == -13.5 && wrap.gutters[0].y_max == 370.5);
    CHECK(wrap.gutters[0].path_xy.front() == (PlanPoint{40.0, -1.5}));

    // Returns on without a plan, and a section the solver cannot draw.
    CHECK_THROWS_MSG(calculate_fink_gutter_plan(*geometry, *array_plan, *envelope, wrapped, *unit, *none),
                     "Roof-return gutter geometry requires the shared return plan");
    GutterLetters huge{1.7e308, 5.0, 5.0, 1.0, 1.0, 1.0};
    try {
        gutter_profile(GutterStyle::K5, huge, false, 0.0, 0.0);
        CHECK(false);
    } catch (const CoreError& e) {
        CHECK(std::string(e.what()) == kNonFinitePlan && std::strcmp(e.error_class().name, "FinkGutterError") == 0);
        CHECK(e.core_cause() && std::strcmp(e.core_cause()->error_class().name, "ValueError") == 0);
    }
    CHECK_THROWS_MSG(sample_arc({0.0, 0.0}, 1.0, 0.0, 1.0, 100001), "Arc segments must be between 1 and 100000");
    CHECK(sample_arc({0.0, 0.0}, 1.0, 0.0, 1.0, 1).size() == 2);
    TEST_MAIN_END();
}
