// Common truss with Fink webs and a standard (not raised) heel: the top chord
// rests on the bottom chord with a fixed butt cut, and the bottom chord's
// upper edge is cut along the top chord's underside up to the scarf point.
#include <cmath>

#include "heel_common.hpp"

namespace tarvok::fink {

FinkGeometry calculate_standard_fink(const Parameters& parameters, const std::string& unit_upper) {
    heel::check_truss_type(parameters);
    if (heel::raised_heel_text(parameters) == "YES") fail("calculate_standard_fink requires Raised Heel = NO");
    const heel::FinkInputs in = heel::read_fink_inputs(parameters);

    const double buttcut = fixed_inches(0.25, unit_upper);
    const heel::PitchAngles angles = heel::pitch_angles(in.pitch);
    // A pitch so small that pitch / 12 underflows to zero leaves no roof line.
    if (angles.tan_phi == 0.0) fail("The selected pitch cannot produce a valid heel");

    // Run from the heel point to where the top chord's underside reaches the
    // bottom chord's top face.
    const double scarf_total = (in.bottom_chord_depth - buttcut) / angles.tan_phi;
    if (scarf_total <= 0.0) fail("The standard butt cut must be less than the bottom-chord depth");
    if (scarf_total * 2.0 >= in.span) fail("The span is too short for the selected pitch and chord depths");

    const heel::FinkWebLayout w = heel::layout_fink_webs(in, angles, buttcut, scarf_total);
    const double span = in.span;

    std::vector<MemberProfile> normal;
    normal.reserve(7);
    normal.push_back(profile("BC",
                             {{0.0, 0.0},
                              {0.0, -buttcut},
                              {span, -buttcut},
                              {span, 0.0},
                              {span - scarf_total, w.y7},
                              {scarf_total, w.y7}},
                             0.0));
    for (MemberProfile& m : heel::chord_and_web_members(in, angles, w)) normal.push_back(std::move(m));

    std::vector<MemberProfile> gable(normal.begin(), normal.begin() + 3);
    gable.push_back(heel::king_post(angles, w));
    heel::append_gable_studs(gable, in, angles, w);

    const double heel_height = in.top_chord_depth / angles.cos_phi + buttcut;
    FinkGeometry geometry = heel::make_fink_geometry(in, angles, w, heel_height, std::move(normal), std::move(gable));
    heel::ensure_finite_geometry(geometry);
    validate_profiles(geometry.normal_members);
    validate_profiles(geometry.gable_members);
    return geometry;
}

}  // namespace tarvok::fink
