// Median time of the roof-return plan of a 40-truss building (span 288, 6/12,
// 12 in overhangs, building 984, spacing 24, gable ends at both ends) with
// every layer on (sheathing, cladding with extension, battens and counter
// battens, finish fascia, gable overhangs shorter than the return extension
// so the main layers are shaped), for a hip return with equal pitches, a hip
// return with a steeper return pitch and a full return, in the core alone:
// records and parameters held in plain C++ maps. Compare with
// bench_returns.py, which times the same calls through the Python module.
#include <cstdio>

#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "median_timer.hpp"
#include "plain_host.hpp"
#include "roof_return/plan.hpp"

using namespace tarvok;

namespace {

PlainParameters building() {
    return {{"span", 288.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
            {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5}, {"ply_thickness", 1.5},
            {"gable_stud_spacing", 16.0}, {"building_length", 984.0}, {"truss_spacing", 24.0},
            {"gable_end_trusses", "YES"}, {"advanced_options", "YES"}, {"roof_return_option", "YES"},
            {"roof_return_type", "HIP"}, {"roof_return_pitch", 6.0}, {"roof_return_extension", 24.0},
            {"roof_return_length", 96.0}, {"sub_fascia_option", "YES"}, {"sub_fascia_type", "DROP"},
            {"sub_fascia_width", 1.5}, {"sub_fascia_depth", 5.5}, {"rake_board_option", "YES"},
            {"rake_board_width", 1.5}, {"finish_fascia_option", "YES"}, {"finish_fascia_thickness", 0.75},
            {"roof_sheathing_option", "YES"}, {"roof_sheathing_thickness", 0.5}, {"roof_cladding_option", "YES"},
            {"roof_cladding_thickness", 0.25}, {"roof_cladding_extension", 1.5}, {"roof_batten_option", "YES"},
            {"roof_batten_height", 0.75}, {"counter_batten_option", "YES"}, {"counter_batten_height", 0.75},
            {"gable_overhang_front", 12.0}, {"gable_overhang_back", 12.0}};
}

std::size_t solid_count(const roof_return::ReturnPlan& plan) {
    return plan.framing_solids.size() + plan.return_sheathing_solids.size() + plan.main_sheathing_solids.size() +
           plan.return_cladding_solids.size() + plan.main_cladding_solids.size();
}

}  // namespace

int main() {
    PlainParameters p = building();
    const auto unit = make_plain_value("IMPERIAL");
    const fink::FinkGeometry g = fink::calculate_fink(p, *unit);
    const fink::TrussArrayPlan a = fink::calculate_truss_array_plan(p);
    const HostValuePtr geometry = make_plain_value(fink::plain_geometry(g));
    const HostValuePtr array = make_plain_value(fink::plain_array_plan(a));

    std::printf("building: %lld trusses\n", static_cast<long long>(a.truss_count));
    struct Case {
        const char* name;
        const char* type;
        double pitch;
    };
    for (const Case& c : {Case{"hip return, equal pitches", "HIP", 6.0}, Case{"hip return, steeper return", "HIP", 8.0},
                          Case{"full return", "FULL", 6.0}}) {
        p.set("roof_return_type", c.type);
        p.set("roof_return_pitch", c.pitch);
        auto plan = [&] {
            return solid_count(roof_return::calculate_fink_roof_return_plan(
                roof_return::TrussView(*geometry), roof_return::RecordView(*array), p));
        };
        std::printf("core   %-28s %3zu solids  median %8.2f us\n", c.name, plan(), tarvok_bench::median_us(plan));
    }
    return 0;
}
