// Median time of the gable-wall sheathing, gable-wall cladding and ceiling
// gypsum plans of a 40-truss building (span 288, 6/12, raised heel 12,
// building 984, spacing 24, gable ends at both ends) with every component on,
// in the core alone: records and parameters held in plain C++ maps. Compare
// with bench_walls.py, which times the same calls through the Python modules.
#include <cstdio>

#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "median_timer.hpp"
#include "plain_host.hpp"
#include "walls/ceiling_gypsum.hpp"
#include "walls/gable_cladding.hpp"
#include "walls/gable_sheathing.hpp"

using namespace tarvok;

namespace {

PlainParameters building() {
    return {{"span", 288.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
            {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5}, {"ply_thickness", 1.5},
            {"gable_stud_spacing", 16.0}, {"raised_heel", "YES"}, {"heel_height", 12.0},
            {"building_length", 984.0}, {"truss_spacing", 24.0}, {"gable_end_trusses", "YES"},
            {"advanced_options", "YES"},
            {"gable_wall_sheathing_option", "YES"}, {"gable_wall_sheathing_2_option", "YES"},
            {"gable_wall_sheathing_thickness", 0.4375}, {"gable_wall_sheathing_2_thickness", 0.0625},
            {"gable_wall_sheathing_material", "OSB"}, {"gable_wall_sheathing_2_material", "OSB_TYVEK"},
            {"gable_wall_cladding_option", "YES"}, {"gable_wall_cladding_thickness", 0.3125},
            {"gable_wall_cladding_gap", 0.25},
            {"ceiling_gypsum_option", "YES"}, {"ceiling_gypsum_thickness", 0.5}, {"ceiling_gypsum_inset", 0.0},
            {"ceiling_batten_option", "YES"}, {"ceiling_batten_height", 0.75}, {"ceiling_batten_width", 3.5},
            {"ceiling_batten_spacing", 16.0}};
}

}  // namespace

using tarvok_bench::median_us;

int main() {
    // The parameters are never changed after this point, so a single const set serves all three
    // plans.
    const PlainParameters p = building();
    const auto unit = make_plain_value("IMPERIAL");
    // The truss and array plan are computed once, outside timing, and wrapped as plain records
    // that every plan below reads.
    const fink::FinkGeometry g = fink::calculate_fink(p, *unit);
    const fink::TrussArrayPlan a = fink::calculate_truss_array_plan(p);
    const auto geometry = make_plain_value(fink::plain_geometry(g));
    const auto array = make_plain_value(fink::plain_array_plan(a));
    // The sheathing materials chosen in the parameters, OSB and OSB_TYVEK, are both in this id
    // list given to the sheathing planner.
    const walls::MaterialIds sheathing_ids = {"OSB", "OSB_HORZ", "OSB_VERT", "OSB_TYVEK", "OSB_FELT", "PLY",
                                              "PLY_HORZ", "PLY_VERT", "ZIP_716", "ZIP_12", "DENSGLASS"};
    // This id list goes to the cladding planner, although the parameters name no cladding
    // material.
    const walls::MaterialIds cladding_ids = {"HARDI_CM_HM", "HARDI_CM_KB", "HARDI_CM_CR", "HARDI_CM_BB",
                                             "HARDI_CM_NG", "HARDI_CM_SB", "BRICK_RED", "WOOD_SHINGLES",
                                             "STUCCO_LIGHT_TAN"};

    // Each lambda runs one plan and returns one count from it, so the same lambda serves both the
    // count line and the timing.
    auto sheathing = [&] { return walls::gable_sheathing_plan(*geometry, *array, p, sheathing_ids).panels.size(); };
    auto cladding = [&] { return walls::gable_cladding_plan(*geometry, *array, p, cladding_ids).solids.size(); };
    auto ceiling = [&] { return walls::ceiling_gypsum_plan(*geometry, *array, p, *unit).battens.size(); };

    // These untimed calls give the counts that are printed; each call is independent, so their
    // evaluation order does not matter.
    std::printf("building: %lld trusses, %zu sheathing panels, %zu cladding solids, %zu ceiling battens\n",
                static_cast<long long>(a.truss_count), sheathing(), cladding(), ceiling());
    std::printf("core   gable sheathing plan   median %8.2f us\n", median_us(sheathing));
    std::printf("core   gable cladding plan    median %8.2f us\n", median_us(cladding));
    std::printf("core   ceiling gypsum plan    median %8.2f us\n", median_us(ceiling));
    // The combined case runs all three plans back to back within each timed call.
    std::printf("core   all three              median %8.2f us\n",
                median_us([&] { return sheathing() + cladding() + ceiling(); }));
    return 0;
}
