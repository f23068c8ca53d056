// Median time of the heel-block, hurricane-tie and ceiling-insulation plans
// of a 40-truss building (span 288 in, 6/12, building 984 in, trusses at
// 24 in, gable ends on, vertical raised heel 18 in), in the core alone: the
// truss and the array plan are handed over as plain records read by
// attribute. Compare with bench_heel.py, which times the same calls through
// the Python modules.
#include <cstdio>

#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "heel/heel_blocks.hpp"
#include "insulation/insulation.hpp"
#include "median_timer.hpp"
#include "plain_host.hpp"
#include "ties/hurricane_ties.hpp"

using namespace tarvok;

namespace {

// The building has an 18 in raised heel with heel blocks with holes, H2.5A ties inset 2 and 12 in
// batt insulation; it sets no heel-block orientation of its own.
PlainParameters building() {
    return PlainParameters{{"span", 288.0},           {"pitch_x_12", 6.0},         {"overhang_left", 12.0},
                           {"overhang_right", 12.0},  {"top_chord_depth", 3.5},    {"bottom_chord_depth", 3.5},
                           {"web_depth", 3.5},        {"ply_thickness", 1.5},      {"gable_stud_spacing", 16.0},
                           {"building_length", 984.0}, {"truss_spacing", 24.0},    {"gable_end_trusses", "YES"},
                           {"raised_heel", "YES"},    {"heel_height", 18.0},       {"advanced_options", "YES"},
                           {"heel_block_option", "YES"}, {"heel_block_holes", "YES"}, {"ties_option", "ON"},
                           {"tie_type", "H2.5A"},     {"tie_inset", 2.0},          {"ceiling_insulation_option", "YES"},
                           {"ceiling_insulation_type", "BATT"}, {"ceiling_insulation_depth", 12.0}};
}

// The truss is converted to a plain record so the planners read it by attribute, as they would
// read the host's record.
HostValuePtr geometry_record(const fink::FinkGeometry& g) { return make_plain_value(fink::plain_geometry(g)); }

HostValuePtr array_record(const fink::TrussArrayPlan& a) { return make_plain_value(fink::plain_array_plan(a)); }

}  // namespace

int main() {
    // Every median in this file uses 101 rounds of 50 calls each, in place of the timer's
    // defaults.
    auto median_us = [](const std::function<std::size_t()>& call) { return tarvok_bench::median_us(call, 101, 50); };
    PlainParameters p = building();
    const auto unit = make_plain_value("IMPERIAL");
    const fink::FinkGeometry g = fink::calculate_fink(p, *unit);
    const fink::TrussArrayPlan a = fink::calculate_truss_array_plan(p);
    const HostValuePtr geometry = geometry_record(g);
    const HostValuePtr array_plan = array_record(a);
    // These two values are passed as the last two arguments of both heel-block calls.
    const HostValuePtr plates_on = make_plain_value(1);
    const HostValuePtr thickness = make_plain_value(0.04);

    // Two copies differ only in heel_block_orientation; p keeps no orientation and feeds the tie
    // and insulation plans.
    PlainParameters angled = building();
    angled.set("heel_block_orientation", "ANGLED");
    PlainParameters vertical = building();
    vertical.set("heel_block_orientation", "VERTICAL");

    auto blocks = [&] {
        return heel::calculate_fink_heel_block_plan(*geometry, *array_plan, angled, *unit, *plates_on, *thickness)
            .blocks.size();
    };
    // The vertical case is counted by its panel plates, while the angled case is counted by its
    // blocks.
    auto panels = [&] {
        return heel::calculate_fink_heel_block_plan(*geometry, *array_plan, vertical, *unit, *plates_on, *thickness)
            .panel_plates.size();
    };
    auto ties = [&] { return ties::calculate_fink_tie_plan(*geometry, p, *unit).normal_ties.size(); };
    auto batts = [&] { return insulation::calculate_fink_insulation_plan(*geometry, *array_plan, p).solids.size(); };

    // Each plan is run once outside timing to get the count shown in the label; the order in which
    // printf's arguments are evaluated does not change the result.
    std::printf("core   heel blocks with holes   (%zu blocks) median %8.2f us\n", blocks(), median_us(blocks));
    std::printf("core   heel panels with plates  (%zu plates) median %8.2f us\n", panels(), median_us(panels));
    std::printf("core   hurricane ties                       median %8.2f us\n", median_us(ties));
    std::printf("core   batt insulation          (%zu solids) median %8.2f us\n", batts(), median_us(batts));
    // The combined case times all four plans run back to back within one call, and its count is
    // the sum of the four results.
    std::printf("core   all four together                    median %8.2f us\n",
                median_us([&] { return blocks() + panels() + ties() + batts(); }));
    return 0;
}
