// Median time of one eave and gable framing plan for a 40-truss building
// (span 288, 6/12, building 984, spacing 24, gable ends at both ends) with
// every component on: a DROP sub-fascia, rake boards, and structural
// outlookers at 16 with the peak outlooker, in the core alone: records and
// parameters held in plain C++ objects. Compare with bench_framing.py, which
// times the same call through the Python module.
#include <cstdio>

#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "framing/framing.hpp"
#include "median_timer.hpp"
#include "roof/envelope.hpp"
#include "roof_objects.hpp"

using namespace tarvok;

int main() {
    const PlainParameters p{
        {"span", 288.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
        {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5}, {"ply_thickness", 1.5},
        {"gable_stud_spacing", 16.0}, {"building_length", 984.0}, {"truss_spacing", 24.0},
        {"gable_end_trusses", "YES"}, {"advanced_options", "YES"},
        {"sub_fascia_option", "YES"}, {"sub_fascia_type", "DROP"}, {"sub_fascia_width", 1.5},
        {"sub_fascia_depth", 5.5}, {"rake_board_option", "YES"}, {"rake_board_width", 1.5},
        {"rake_board_depth", 3.5}, {"gable_overhang_front", 12.0}, {"gable_overhang_back", 12.0},
        {"outlooker_option", "YES"}, {"outlooker_structural", "YES"}, {"outlooker_peak", "YES"},
        {"outlooker_spacing", 16.0}, {"outlooker_size", "2X4"}, {"outlooker_orientation", "HORIZONTAL"}};
    const auto unit = make_plain_value("IMPERIAL");
    const auto none = make_plain_value({});
    const fink::FinkGeometry g = fink::calculate_fink(p, *unit);
    const fink::TrussArrayPlan a = fink::calculate_truss_array_plan(p);
    const auto geometry = make_plain_value(fink::plain_geometry(g));
    const auto array = make_plain_value(tarvok::fink::plain_array_plan(a));
    const auto envelope =
        make_plain_value(tarvok_bench::plain_envelope(roof::calculate_fink_roof_envelope(*geometry, p, *none)));

    auto plan = [&] {
        return framing::calculate_framing_plan(*geometry, *array, *envelope, p, *unit, *none).solids.size();
    };
    std::printf("building: %lld trusses, gable mode %s, %zu framing solids\n", static_cast<long long>(a.truss_count),
                a.gable_mode.c_str(), plan());
    std::printf("core   framing plan   median %8.2f us\n", tarvok_bench::median_us(plan));
    return 0;
}
