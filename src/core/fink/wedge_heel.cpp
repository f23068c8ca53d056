// Common truss with Fink webs whose heels are raised with a wedge block: the
// bottom chord sits lower by the raised butt cut, and a triangular wedge on
// its top face fills the gap under the top chord up to the wedge's vertical
// inner face, from which the web panels and gable studs are laid out.
#include <cmath>

#include "heel_common.hpp"

namespace tarvok::fink {

FinkGeometry calculate_wedge_fink(const Parameters& parameters, const std::string& unit_upper) {
    heel::check_truss_type(parameters);
    if (heel::raised_heel_text(parameters) != "YES") fail("calculate_wedge_fink requires Raised Heel = YES");
    const heel::FinkInputs in = heel::read_fink_inputs(parameters);

    const FinkHeelPlan heel_plan = resolve_fink_heel_upper(parameters, unit_upper);
    if (heel_plan.heel_type != "WEDGE")
        fail("calculate_wedge_fink requires the WEDGE raised-heel configuration; the entered heel height selects " +
             heel_plan.heel_type);

    const double buttcut = heel_plan.buttcut;
    if (!heel_plan.wedge_depth) fail("The wedge heel depth could not be resolved");
    const double wedge_depth = *heel_plan.wedge_depth;

    const heel::PitchAngles angles = heel::pitch_angles(in.pitch);
    // A pitch so small that pitch / 12 underflows to zero leaves no roof line.
    if (angles.tan_phi == 0.0) fail("The selected pitch cannot produce a valid heel");

    // The wedge's sloped edge and the bottom chord's heel cut both lie on the
    // top chord's underside; the scarf point is the wedge's inner face.
    const double scarf_wedge = wedge_depth / angles.tan_phi;
    double scarf_bc = (in.bottom_chord_depth - buttcut) / angles.tan_phi;
    if (scarf_bc < -kEpsilon) fail("The wedge butt cut cannot exceed the bottom-chord depth");
    if (!(scarf_bc > 0.0)) scarf_bc = 0.0;
    const double scarf_total = scarf_bc + scarf_wedge;
    if (scarf_total * 2.0 >= in.span) fail("The span is too short for the selected pitch and chord depths");

    const heel::FinkWebLayout w = heel::layout_fink_webs(in, angles, buttcut, scarf_total);
    const double span = in.span;

    std::vector<MemberProfile> normal;
    normal.reserve(9);
    normal.push_back(profile("BC",
                             {{0.0, 0.0},
                              {0.0, -buttcut},
                              {span, -buttcut},
                              {span, 0.0},
                              {span - scarf_bc, w.y7},
                              {scarf_bc, w.y7}},
                             0.0));
    for (MemberProfile& m : heel::chord_and_web_members(in, angles, w)) normal.push_back(std::move(m));
    const double wedge_y_top = w.y7 + wedge_depth;
    normal.push_back(profile("WDGL", {{scarf_bc, w.y7}, {scarf_total, w.y7}, {scarf_total, wedge_y_top}}, 0.0));
    normal.push_back(profile(
        "WDGR", {{span - scarf_bc, w.y7}, {span - scarf_total, w.y7}, {span - scarf_total, wedge_y_top}}, 0.0));

    std::vector<MemberProfile> gable(normal.begin(), normal.begin() + 3);
    gable.push_back(heel::king_post(angles, w));
    gable.push_back(normal[7]);
    gable.push_back(normal[8]);
    heel::append_gable_studs(gable, in, angles, w);

    FinkGeometry geometry =
        heel::make_fink_geometry(in, angles, w, heel_plan.heel_height, std::move(normal), std::move(gable));
    geometry.heel_type = "WEDGE";
    geometry.wedge_depth = heel_plan.wedge_depth;
    heel::ensure_finite_geometry(geometry);
    validate_profiles(geometry.normal_members);
    validate_profiles(geometry.gable_members);
    return geometry;
}

}  // namespace tarvok::fink
