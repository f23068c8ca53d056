// The soffit planner over plain host objects (what the benchmark program
// reads): the eave points at the end of each member's outline, both roads,
// and the plan's own error class.
#include <cmath>
#include <string>

#include "check.hpp"
#include "plain_host.hpp"
#include "soffit/soffit.hpp"

using namespace tarvok;

namespace {

// A point is a two-element list (x, z), the form the planner reads from each member's outline.
PlainValue point(double x, double z) { return PlainValue::List{x, z}; }

// Each outline has two points: the origin, then the given last point. The planner reads its eave
// point from that last point.
PlainValue member(const char* name, PlainValue last) {
    return plain_object({{"name", name}, {"points", PlainValue::List{point(0.0, 0.0), std::move(last)}}});
}

}  // namespace

int main() {
    // TCL ends at (-12, -2) and TCR at (252, -2), matching the 12 overhang beyond each end of the
    // 240 span. BC's last point is set apart at (9, 9).
    auto geometry = make_plain_record(
        {{"span", 240.0}, {"phi", std::atan(0.5)}, {"ply", 1.5}, {"top_chord_depth", 3.5}, {"peak_x", 120.0},
         {"peak_y", 60.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
         {"normal_members", PlainValue::List{member("BC", point(9.0, 9.0)), member("TCL", point(-12.0, -2.0)),
                                             member("TCR", point(252.0, -2.0))}}});
    auto array = make_plain_record({{"array_length", 240.0}, {"gable_mode", "ON"}});
    // Every finish option is on, and the lowercase "gable" is reported as GABLE.
    PlainParameters p{{"advanced_options", "YES"}, {"sub_fascia_option", "YES"}, {"rake_board_option", "YES"},
                      {"finish_fascia_option", "YES"}, {"soffit_option", "YES"}, {"soffit_type", "gable"},
                      {"finish_fascia_thickness", 1.0}, {"finish_fascia_depth", 6.0}, {"soffit_thickness", 0.5},
                      {"soffit_offset", 0.0}, {"soffit_extension", 0}, {"sub_fascia_width", 1.5},
                      {"sub_fascia_depth", 5.5}, {"rake_board_depth", 5.5}, {"gable_overhang_front", 12.0},
                      {"gable_overhang_back", 12.0}};
    // An empty plain value stands for the missing shared return plan.
    auto none = make_plain_value({});

    // With no roof return, the plan has 12 solids.
    const auto plan = soffit::calculate_fink_soffit_plan(*geometry, *array, p, *none);
    CHECK(plan.enabled && plan.solids.size() == 12 && plan.settings.soffit_type == "GABLE");
    const auto& left = plan.solids[0].prism;
    CHECK(std::string(plan.solids[0].name) == "FASCIA_LEFT" && left.base.size() == 4);
    // The left fascia starts at y = -15 and runs 267 along y, ending at 252.
    CHECK(left.base[0] == (soffit::Vec3{-13.5, -15.0, -2.75}) && left.extrusion == (soffit::Vec3{0.0, 267.0, 0.0}));

    // A hip return record with the fields the soffit planner reads. Passing it adds 8 solids, 20
    // in all.
    auto hip = make_plain_record({{"enabled", 1}, {"return_type", "hip"}, {"phi3", std::atan(0.5)},
                                  {"zeta", std::atan(1.0)}, {"extension", 12.0}, {"length", 40.0},
                                  {"returnext2mod", 0.0}, {"tcy4mod", 0.0}, {"tcy4rmod", 0.0},
                                  {"fascia_type", "DROP"}, {"fascia_width", 1.5}, {"fascia_depth", 5.5},
                                  {"fy2l", -2.75}, {"fy2r", -2.75}});
    // Once the return option is on, the planner needs a real return record.
    p.set("roof_return_option", "YES");
    const auto returns = soffit::calculate_fink_soffit_plan(*geometry, *array, p, *hip);
    CHECK(returns.solids.size() == 20 && std::string(returns.solids[19].name) == "SOFFIT_BACK_RIGHT");

    // The empty value is refused as soon as the return option is set.
    CHECK_THROWS_MSG(soffit::calculate_fink_soffit_plan(*geometry, *array, p, *none),
                     "Roof-return finish-fascia/soffit geometry requires the shared return plan");
    // The return option is still on with the empty value, yet the missing thickness is reported
    // first. The settings are therefore read before the return plan is demanded.
    try {
        p.erase("soffit_thickness");
        soffit::calculate_fink_soffit_plan(*geometry, *array, p, *none);
        CHECK(false);
    } catch (const CoreError& e) {
        // The error carries the planner's own class, with the host failure kept as a core cause
        // rather than a direct host cause.
        CHECK(std::string(e.error_class().name) == "FinkSoffitError" && e.host_cause() == nullptr &&
              e.core_cause() != nullptr && e.core_cause()->is_host());
    }

    TEST_MAIN_END();
}
