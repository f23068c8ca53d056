// Median time of one soffit plan of a 40-truss building (span 288, 6/12,
// overhangs 12, building 936, spacing 24, gable ends at both ends) with
// finish fascia and BOX soffits on: without a return, and around a HIP and a
// FULL return (6/12, extension 12, length 40), in the core alone: the truss,
// the array and the return plan as plain objects read by attribute. Compare
// with bench_soffit.py, which times the same calls through the Python
// modules and so includes the cost of building their records.
#include <cstdio>

#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "median_timer.hpp"
#include "plain_host.hpp"
#include "roof_return/plan.hpp"
#include "soffit/soffit.hpp"

using namespace tarvok;

namespace {

PlainParameters building() {
    return {{"span", 288.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
            {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5}, {"ply_thickness", 1.5},
            {"gable_stud_spacing", 16.0}, {"building_length", 936.0}, {"truss_spacing", 24.0},
            {"gable_end_trusses", "YES"}, {"advanced_options", "YES"},
            {"sub_fascia_option", "YES"}, {"sub_fascia_type", "DROP"}, {"sub_fascia_width", 1.5},
            {"sub_fascia_depth", 5.5}, {"rake_board_option", "YES"}, {"rake_board_width", 1.5},
            {"rake_board_depth", 5.5}, {"gable_overhang_front", 12.0}, {"gable_overhang_back", 12.0},
            {"finish_fascia_option", "YES"}, {"finish_fascia_thickness", 0.75}, {"finish_fascia_depth", 7.25},
            {"soffit_option", "YES"}, {"soffit_type", "BOX"}, {"soffit_thickness", 0.5}, {"soffit_offset", 0.0},
            {"soffit_extension", 0.0}, {"roof_return_pitch", 6.0}, {"roof_return_extension", 12.0},
            {"roof_return_length", 40.0}};
}

// The fields of a return plan the soffit planner reads.
PlainValue plain_return_plan(const roof_return::ReturnPlan& r) {
    return plain_object({{"enabled", static_cast<int>(r.enabled)}, {"return_type", r.return_type},
                         {"phi3", r.phi3}, {"zeta", r.zeta}, {"extension", r.extension}, {"length", r.length},
                         {"returnext2mod", r.cut.returnext2mod}, {"tcy4mod", r.cut.tcy4mod},
                         {"tcy4rmod", r.cut.tcy4rmod}, {"fascia_type", r.fascia.fascia_type},
                         {"fascia_width", r.fascia.width}, {"fascia_depth", r.fascia.depth}, {"fy2l", r.fascia.fy2l},
                         {"fy2r", r.fascia.fy2r}});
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
        const char* option;
        const char* type;
    };
    for (const Case& c : {Case{"no return", "NO", "HIP"}, Case{"HIP return", "YES", "HIP"},
                          Case{"FULL return", "YES", "FULL"}}) {
        p.set("roof_return_option", c.option);
        p.set("roof_return_type", c.type);
        const HostValuePtr returns = make_plain_value(plain_return_plan(roof_return::calculate_fink_roof_return_plan(
            roof_return::TrussView(*geometry), roof_return::RecordView(*array), p)));
        auto plan = [&] { return soffit::calculate_fink_soffit_plan(*geometry, *array, p, *returns).solids.size(); };
        std::printf("core   soffit plan, %-12s (%2zu solids)  median %8.2f us\n", c.name, plan(),
                    tarvok_bench::median_us(plan));
    }
    return 0;
}
