// Slider-heel Fink truss: the standard Fink layout raised at each heel by a
// length of 2x4 or 2x6 lumber (the slider) that lies under the top chord from
// the heel face to one eighth of the span. The bottom chord runs uncut over
// the full span; gable studs under a slider stop on the slider's underside.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "fink.hpp"
#include "heel_common.hpp"

namespace tarvok::fink {

FinkGeometry calculate_slider_fink(const Parameters& parameters, const std::string& unit_upper) {
    heel::check_truss_type(parameters);
    if (heel::raised_heel_text(parameters) != "YES") fail("calculate_slider_fink requires Raised Heel = YES");

    const heel::FinkInputs in = heel::read_fink_inputs(parameters);

    // The heel plan decides the butt cut and the slider lumber.
    const FinkHeelPlan heel_plan = resolve_fink_heel_upper(parameters, unit_upper);
    if (heel_plan.heel_type != "SLIDER_2X4" && heel_plan.heel_type != "SLIDER_2X6")
        fail("calculate_slider_fink requires a slider raised-heel configuration; the entered heel height selects " +
             heel_plan.heel_type);

    const double buttcut = heel_plan.buttcut;
    if (!heel_plan.slider_depth) fail("The slider heel depth could not be resolved");
    const double slider_depth = *heel_plan.slider_depth;

    const heel::PitchAngles a = heel::pitch_angles(in.pitch);
    if (std::min({std::abs(a.sin_phi), std::abs(a.cos_phi), std::abs(a.tan_phi)}) <= kEpsilon)
        fail("The selected pitch cannot produce valid slider geometry");

    // Scarf: run from the heel face to where the slider's underside (parallel
    // to the top chord, one slider thickness below it) meets the bottom
    // chord's top face. The web panels and the studs are laid out from it.
    const double scarf_total = (slider_depth - a.cos_phi * (buttcut - in.bottom_chord_depth)) / a.sin_phi;
    if (scarf_total <= 0.0) fail("The selected heel height produces an invalid slider scarf");
    if (scarf_total * 2.0 >= in.span) fail("The span is too short for the selected slider heel");

    const heel::FinkWebLayout w = heel::layout_fink_webs(in, a, buttcut, scarf_total);
    const double span = in.span;
    const double y7 = w.y7;

    // Slider ends: the lower end corner at one eighth of the span, the upper
    // one a square cut of the slider depth above it, on the top chord's
    // underside.
    const double slider_x4 = span / 8.0;
    const double slider_x5 = slider_x4 - slider_depth * a.sin_phi;
    const double slider_y4 = a.tan_phi * (slider_x4 - scarf_total) + y7;
    const double slider_y5 = slider_y4 + slider_depth * a.cos_phi;
    const double slider_x4_right = span - slider_x4;
    const double slider_x5_right = span - slider_x5;

    // Normal truss: an uncut bottom chord, the shared chords and webs, then
    // the two sliders with the grain of the top chord above them.
    std::vector<MemberProfile> normal_members;
    normal_members.push_back(profile("BC", {{0.0, y7}, {0.0, -buttcut}, {span, -buttcut}, {span, y7}}, 0.0));
    for (auto& member : heel::chord_and_web_members(in, a, w)) normal_members.push_back(std::move(member));
    normal_members.push_back(profile(
        "SLDRL", {{0.0, 0.0}, {0.0, y7}, {scarf_total, y7}, {slider_x4, slider_y4}, {slider_x5, slider_y5}}, a.phi));
    normal_members.push_back(profile("SLDRR",
                                     {{span, 0.0},
                                      {span, y7},
                                      {span - scarf_total, y7},
                                      {slider_x4_right, slider_y4},
                                      {slider_x5_right, slider_y5}},
                                     -a.phi));
    const MemberProfile& slider_left = normal_members[7];
    const MemberProfile& slider_right = normal_members[8];

    // Gable-end truss: chords, king post, both sliders, then the studs; a
    // stud whose centre line lies under a slider stops on the slider's
    // underside, one slider thickness below the top chord.
    std::vector<MemberProfile> gable_members(normal_members.begin(), normal_members.begin() + 3);
    gable_members.push_back(heel::king_post(a, w));
    gable_members.push_back(slider_left);
    gable_members.push_back(slider_right);
    const double slider_vertical_offset = slider_depth / a.cos_phi;
    heel::append_gable_studs(gable_members, in, a, w, [&](bool left_side, double last_x) {
        if (left_side) return last_x < slider_x5 ? slider_vertical_offset : 0.0;
        return last_x > slider_x5_right ? slider_vertical_offset : 0.0;
    });

    FinkGeometry geometry =
        heel::make_fink_geometry(in, a, w, heel_plan.heel_height, std::move(normal_members), std::move(gable_members));
    geometry.heel_type = heel_plan.heel_type;
    geometry.slider_depth = slider_depth;
    heel::ensure_finite_geometry(geometry);
    validate_profiles(geometry.normal_members);
    validate_profiles(geometry.gable_members);
    return geometry;
}

}  // namespace tarvok::fink
