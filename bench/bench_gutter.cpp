// Median time of a gutter plan for a 40-truss building (936 long at 24 on
// centre, gable ends on; span 288, 6/12, overhangs 12; K5 gutters and
// rectangular downspouts), straight without returns and wrapped ("FULL")
// round a hip return, and of one gutter cross-section per style, in the core
// alone: inputs are plain C++ objects read by attribute. Compare with
// bench_gutter.py, which times the same calls through the Python modules.
#include <cstdio>

#include "fink/fink.hpp"
#include "gutter/gutter_plan.hpp"
#include "gutter/gutter_section.hpp"
#include "median_timer.hpp"
#include "roof/envelope.hpp"
#include "roof_objects.hpp"

// Every plan timed below shares one truss, array plan and envelope, all built once before any
// timing starts, so each median covers the gutter or section call alone.
int main() {
    using namespace tarvok;
    // The K5 letters set here (6, 5, 5, 1, 1, 1 for a to r) are the same values that the K5 row of
    // the section table further down uses.
    PlainParameters p{
        {"span", 288.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
        {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5}, {"ply_thickness", 1.5},
        {"gable_stud_spacing", 16.0}, {"building_length", 936.0}, {"truss_spacing", 24.0},
        {"gable_end_trusses", "YES"}, {"advanced_options", "YES"}, {"sub_fascia_option", "YES"},
        {"sub_fascia_type", "DROP"}, {"sub_fascia_width", 1.5}, {"rake_board_option", "YES"},
        {"gable_overhang_front", 12.0}, {"gable_overhang_back", 12.0}, {"rake_board_width", 1.5},
        {"finish_fascia_option", "YES"}, {"finish_fascia_thickness", 0.75},
        {"gutter_option", "YES"}, {"gutter_type", "K5"}, {"gutter_material", "#F0F0F0"},
        {"gutter_extension", 1.0}, {"gutter_vertical_offset", 0.5}, {"gutter_k5_a", 6.0}, {"gutter_k5_b", 5.0},
        {"gutter_k5_c", 5.0}, {"gutter_k5_d", 1.0}, {"gutter_k5_e", 1.0}, {"gutter_k5_r", 1.0},
        {"downspout_option", "YES"}, {"downspout_type", "RECTANGLE"}, {"downspout_length", 96.0},
        {"downspout_diameter", 3.0}, {"downspout_depth", 2.0}, {"downspout_width", 3.0}};
    const auto unit = make_plain_value("IMPERIAL");
    const fink::FinkGeometry g = fink::calculate_fink(p, *unit);
    const fink::TrussArrayPlan a = fink::calculate_truss_array_plan(p);
    // The geometry record is built by hand and holds only these ten truss fields, unlike the full
    // plain_geometry record used for the array plan and in the other benches.
    const auto geometry = make_plain_record({{"span", g.span}, {"phi", g.phi}, {"overhang_left", g.overhang_left},
                                             {"overhang_right", g.overhang_right}, {"ply", g.ply},
                                             {"buttcut", g.buttcut}, {"pitch", g.pitch},
                                             {"top_chord_depth", g.top_chord_depth}, {"peak_x", g.peak_x},
                                             {"peak_y", g.peak_y}});
    const auto array_plan = make_plain_value(tarvok::fink::plain_array_plan(a));
    // The empty value goes where a return record is expected, so the envelope and the straight
    // plan are computed with no roof return.
    const auto none = make_plain_value({});
    const auto envelope =
        make_plain_value(tarvok_bench::plain_envelope(roof::calculate_fink_roof_envelope(*geometry, p, *none)));

    const double straight = tarvok_bench::median_us([&] {
        // The lambda returns the gutter count so that each timed call yields a value that the
        // timer receives.
        return gutter::calculate_fink_gutter_plan(*geometry, *array_plan, *envelope, p, *unit, *none).gutters.size();
    });
    // The number in brackets is the station count of the array plan.
    std::printf("core   gutter plan, straight (%zu trusses)      median %8.2f us\n", a.stations.size(), straight);

    // The return settings go on a copy, so p and the straight case keep no return options; the
    // envelope built from p is reused unchanged for the wrapped case.
    PlainParameters wrapped = p;
    wrapped.set("roof_return_option", "YES");
    wrapped.set("roof_return_extension", 12.0);
    wrapped.set("gutter_wrap_roof_returns", "FULL");
    // This record takes the place of the empty value as the last argument; its extension of 12
    // matches roof_return_extension set on the copy just above.
    const auto hip = make_plain_record({{"enabled", 1}, {"return_type", "HIP"}, {"length", 40.0},
                                        {"extension", 12.0}});
    const double wrap = tarvok_bench::median_us([&] {
        return gutter::calculate_fink_gutter_plan(*geometry, *array_plan, *envelope, wrapped, *unit, *hip)
            .gutters.size();
    });
    std::printf("core   gutter plan, wrapped round a hip return  median %8.2f us\n", wrap);

    using gutter::GutterStyle;
    // Each row pairs a gutter style with its letter values, so one loop can time every style with
    // the same code.
    const struct {
        GutterStyle style;
        gutter::GutterLetters letters;
    } sections[] = {
        {GutterStyle::K5, {6.0, 5.0, 5.0, 1.0, 1.0, 1.0}},
        {GutterStyle::U6, {1.0, 0.5, 0.0, 0.0, 0.0, 3.0}},
        {GutterStyle::D5, {1.0, 4.0, 5.0, 1.0, 0.0, 1.0}},
        {GutterStyle::E7, {1.0, 5.0, 6.0, 1.0, 1.0, 0.0}},
    };
    for (const auto& s : sections) {
        // The two numbers, 201 and 500, are the same round and call counts that
        // bench_gutter_section.cpp writes out by hand.
        const double us = tarvok_bench::median_us(
            [&] { return gutter::solve_gutter_profile(s.style, s.letters).outline.size(); }, 201, 500);
        std::printf("core   solve_gutter_profile %s                 median %8.2f us\n", gutter::style_token(s.style),
                    us);
    }
    return 0;
}
