// The framing planner on the plain host, without Python: the whole plan from
// plain records, and the failures a host reports.
#include <cmath>

#include "check.hpp"
#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "framing/framing.hpp"
#include "plain_host.hpp"

using namespace tarvok;

int main() {
    // Turns on every option the framing plan reads: sub fascia, rake boards, and outlookers at 24
    // including the peak.
    PlainParameters p{{"span", 240.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
                      {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5},
                      {"ply_thickness", 1.5}, {"gable_stud_spacing", 16.0}, {"advanced_options", "YES"},
                      {"sub_fascia_option", "YES"}, {"sub_fascia_width", 1.5}, {"sub_fascia_depth", 5.5},
                      {"rake_board_option", "YES"}, {"rake_board_width", 1.5}, {"rake_board_depth", 3.5},
                      {"gable_overhang_front", 12.0}, {"gable_overhang_back", 12.0}, {"outlooker_option", "YES"},
                      {"outlooker_spacing", 24.0}, {"outlooker_peak", "YES"}};
    // The unit is a plain text value. The Fink result is rewrapped as a plain record, so the
    // planner reads it by attribute.
    const auto unit = make_plain_value("imperial");
    const fink::FinkGeometry g = fink::calculate_fink(p, *unit);
    const auto geometry = make_plain_value(fink::plain_geometry(g));
    // With gable_mode FRONT, only the front gable gets outlookers, as the solid count below shows.
    const auto array = make_plain_record(
        {{"array_length", 480.0}, {"spacing", 24.0}, {"ply", 1.5}, {"gable_mode", "FRONT"}, {"truss_count", 19}});
    // Builds a roof-plane record with a side label and an eave point (x, 0). A plane missing for
    // one side is reported by that side's name.
    auto plane = [](const char* side, double x) {
        return plain_object({{"side", side}, {"eave", PlainValue::List{x, 0.0}}});
    };
    const auto envelope = make_plain_record({{"roof_planes", PlainValue::List{plane("LEFT", -13.5),
                                                                              plane("RIGHT", 253.5)}}});
    const auto none = make_plain_value({});

    const framing::FramingPlan plan = framing::calculate_framing_plan(*geometry, *array, *envelope, p, *unit, *none);
    CHECK(plan.fascia_type == "DROP" && plan.outlookers.width == 3.5 && plan.outlookers.left.rounded == 1.0);
    // The first four solids are not outlookers, so index 4 is the first left outlooker and the
    // back of the list is the last right one.
    CHECK(plan.solids.size() == 2 + 2 + 2 * 6);  // front gable only: five stations and the peak a side
    CHECK(plan.solids[4].name == "OUTLOOKER_LEFT_FRONT_1" && plan.solids.back().name == "OUTLOOKER_RIGHT_FRONT_6");
    CHECK(plan.solids[0].y_min == -15.0 && plan.solids[0].y_max == 478.5);

    // A factor beyond 64 bits compares as the integer it stands for.
    framing::GableFactor huge;
    // 1e300 is far beyond any 64-bit integer. reached_by must not wrap or clamp it into a small
    // count.
    huge.rounded = 1e300;
    CHECK(!huge.reached_by(10000));
    framing::GableFactor one;
    // A factor rounded to zero still needs a count of at least one.
    one.rounded = 0.0;
    CHECK(one.reached_by(1) && !one.reached_by(0));

    // A missing plane is the host's KeyError naming the side.
    const auto left_only = make_plain_record({{"roof_planes", PlainValue::List{plane("LEFT", -13.5)}}});
    // Caught by hand because the error class name must be checked as well as the message.
    bool key_error = false;
    try {
        framing::calculate_framing_plan(*geometry, *array, *left_only, p, *unit, *none);
    } catch (const CoreError& e) {
        key_error = std::string(e.error_class().name) == "KeyError" && std::string(e.what()) == "RIGHT";
    }
    CHECK(key_error);

    // The spacing is positive and finite, so it passes the value checks but is still refused as
    // too small.
    p.set("outlooker_spacing", 1e-300);
    CHECK_THROWS_MSG(framing::calculate_framing_plan(*geometry, *array, *envelope, p, *unit, *none),
                     "Outlooker spacing is too small");
    // outlooker_spacing is still 1e-300 here, so the missing-parameter error has to come before
    // the spacing check.
    p.erase("sub_fascia_depth");
    CHECK_THROWS_MSG(framing::calculate_framing_plan(*geometry, *array, *envelope, p, *unit, *none),
                     "Missing or invalid Phase 3 parameter: sub_fascia_depth");
    TEST_MAIN_END();
}
