// Vertical-heel Fink truss: the heel is raised with a vertical heel web at
// each bearing line that carries the top chord, and a heel strut runs from the
// foot of the heel web up to the lower corner of the side web under the top
// chord. The bottom chord is a plain rectangle; the web panels and the gable
// studs are laid out between the inner faces of the two heel webs.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "fink.hpp"
#include "heel_common.hpp"

namespace tarvok::fink {

FinkGeometry calculate_vertical_fink(const Parameters& parameters, const std::string& unit_upper) {
    constexpr double pi = std::numbers::pi;

    heel::check_truss_type(parameters);
    if (heel::raised_heel_text(parameters) != "YES") fail("calculate_vertical_fink requires Raised Heel = YES");

    const heel::FinkInputs in = heel::read_fink_inputs(parameters);

    const FinkHeelPlan heel_plan = resolve_fink_heel_upper(parameters, unit_upper);
    if (heel_plan.heel_type != "VERTICAL")
        fail("calculate_vertical_fink requires the VERTICAL raised-heel configuration; the entered heel height "
             "selects " +
             heel_plan.heel_type);
    const double buttcut = heel_plan.buttcut;

    const heel::PitchAngles a = heel::pitch_angles(in.pitch);
    if (std::min({std::abs(a.tan_phi), std::abs(a.cos_phi), std::abs(a.sin_phi)}) <= kEpsilon)
        fail("The selected pitch cannot produce valid vertical-heel geometry");

    // The Fink heel joint sits on the heel web's inner face.
    const double scarf_total = in.web_depth;
    if (scarf_total * 2.0 >= in.span) fail("The span is too short for the selected vertical heel");

    const heel::FinkWebLayout w = heel::layout_fink_webs(in, a, buttcut, scarf_total);
    const double span = in.span;
    const double web_depth = in.web_depth;
    const double web_half = w.web_half;
    const double y7 = w.y7;

    // Heel webs: inner faces at web_depth from each bearing line.
    const double heel_web_x = web_depth;
    const double heel_web_x_right = span - heel_web_x;
    const double heel_web_top = a.tan_phi * heel_web_x;

    // Heel strut: a band web_depth wide from the foot corner (heel web's
    // inner face on the bottom chord) to the side web's lower corner on the
    // top chord's underside (the head point).
    const double strut_x1 = heel_web_x;
    const double strut_y1 = y7;
    const double strut_x3 = w.side_x_top_left;
    const double strut_y3 = w.side_y_top_left;
    const double strut_run = strut_x3 - strut_x1;
    if (std::abs(strut_run) <= kEpsilon) fail("The selected dimensions produce an invalid heel-strut run");
    const double alpha1 = std::atan((strut_y3 - strut_y1) / strut_run);
    const double omega = alpha1 - a.phi;
    const double omega_degrees = omega * (180.0 / pi);
    const bool scarfed_strut = omega_degrees > 10.0;

    double theta3 = 0.0;
    double strut_x2 = 0.0, strut_y2 = 0.0, strut_x4 = 0.0, strut_y4 = 0.0, strut_x5 = 0.0, strut_y5 = 0.0;
    double strut_x3_scarf = 0.0, strut_y3_scarf = 0.0;
    if (scarfed_strut) {
        // Centre line through the head point; the upper edge is cut along the
        // top chord's underside.
        theta3 = alpha1;
        const double theta3_sin = std::sin(theta3);
        const double theta3_cos = std::cos(theta3);
        const double omega_sin = std::sin(omega);
        const double strut_joint_denominator = std::cos(-pi / 2.0 + w.theta2 + theta3);
        if (std::min({std::abs(theta3_sin), std::abs(theta3_cos), std::abs(omega_sin),
                      std::abs(strut_joint_denominator)}) <= kEpsilon)
            fail("The selected dimensions produce an invalid scarfed heel strut");
        strut_x2 = web_depth;
        strut_y2 = y7 + web_half / theta3_cos;
        strut_x5 = web_depth + web_half / theta3_sin;
        strut_y5 = y7;
        strut_x3_scarf = strut_x3 - a.cos_phi * web_half / omega_sin;
        strut_y3_scarf = strut_y3 - a.sin_phi * web_half / omega_sin;
        strut_x4 = strut_x3 + std::cos(w.theta2) * web_half / strut_joint_denominator;
        strut_y4 = strut_y3 - std::sin(w.theta2) * web_half / strut_joint_denominator;
    } else {
        // Angle fitted so that the upper edge ends in the head point: a first
        // estimate and exactly two refinement passes.
        theta3 = std::atan((strut_y3 - strut_y1 - web_half / std::cos(alpha1)) / strut_run);
        for (int iteration = 0; iteration < 2; ++iteration) {
            const double theta3_cos = std::cos(theta3);
            if (std::abs(theta3_cos) <= kEpsilon) fail("The selected dimensions produce an invalid heel-strut angle");
            theta3 = std::atan((strut_y3 - strut_y1 - web_half / theta3_cos) / strut_run);
        }
        const double theta3_sin = std::sin(theta3);
        const double theta3_cos = std::cos(theta3);
        const double strut_joint_denominator = std::cos(-pi / 2.0 + w.theta2 + theta3);
        if (std::min({std::abs(theta3_sin), std::abs(theta3_cos), std::abs(strut_joint_denominator)}) <= kEpsilon)
            fail("The selected dimensions produce an invalid heel strut");
        strut_x2 = web_depth;
        strut_y2 = y7 + web_half / theta3_cos;
        strut_x5 = web_depth + web_half / theta3_sin;
        strut_y5 = y7;
        // The head point is on the upper edge, so the lower edge meets the
        // side web a full band width further down.
        strut_x4 = strut_x3 + std::cos(w.theta2) * web_depth / strut_joint_denominator;
        strut_y4 = strut_y3 - std::sin(w.theta2) * web_depth / strut_joint_denominator;
    }

    std::vector<MemberProfile> normal_members;
    normal_members.push_back(profile("BC", {{0.0, y7}, {0.0, -buttcut}, {span, -buttcut}, {span, y7}}, 0.0));
    for (auto& member : heel::chord_and_web_members(in, a, w)) normal_members.push_back(std::move(member));
    normal_members.push_back(
        profile("HWL", {{0.0, 0.0}, {0.0, y7}, {heel_web_x, y7}, {heel_web_x, heel_web_top}}, pi / 2.0));
    normal_members.push_back(
        profile("HWR", {{span, 0.0}, {span, y7}, {heel_web_x_right, y7}, {heel_web_x_right, heel_web_top}}, pi / 2.0));
    // The scarfed strut has an extra corner where its head is cut along the
    // top chord; the right strut mirrors the left one point by point.
    std::vector<Point> strut_left{{strut_x1, strut_y1}, {strut_x2, strut_y2}};
    if (scarfed_strut) strut_left.push_back({strut_x3_scarf, strut_y3_scarf});
    strut_left.insert(strut_left.end(), {{strut_x3, strut_y3}, {strut_x4, strut_y4}, {strut_x5, strut_y5}});
    std::vector<Point> strut_right;
    for (const Point& p : strut_left) strut_right.push_back({span - p[0], p[1]});
    normal_members.push_back(profile("STL", strut_left, theta3));
    normal_members.push_back(profile("STR", strut_right, -theta3));

    // Gable-end truss: chords, king post, both heel webs, then the studs,
    // which stop at the heel webs' inner faces. The struts are not in it.
    std::vector<MemberProfile> gable_members(normal_members.begin(), normal_members.begin() + 3);
    gable_members.push_back(heel::king_post(a, w));
    gable_members.push_back(normal_members[7]);
    gable_members.push_back(normal_members[8]);
    heel::append_gable_studs(gable_members, in, a, w);

    FinkGeometry geometry =
        heel::make_fink_geometry(in, a, w, heel_plan.heel_height, std::move(normal_members), std::move(gable_members));
    geometry.heel_type = "VERTICAL";
    heel::ensure_finite_geometry(geometry);
    validate_profiles(geometry.normal_members);
    validate_profiles(geometry.gable_members);
    return geometry;
}

}  // namespace tarvok::fink
