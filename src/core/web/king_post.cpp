// The King post web (a single post under the peak) and its vertical heel,
// whose struts climb from the post's foot to the top corner of the heel web.
#include <cmath>
#include <numbers>

#include "post_family.hpp"
#include "post_layout.hpp"

namespace tarvok::web {
namespace {

using fink::profile;

constexpr double kPi = std::numbers::pi;

}  // namespace

MemberProfile king_post(const FinkGeometry& geometry) {
    const double web_half = geometry.web_depth * 0.5;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bottom_z = geometry.bottom_chord_top;
    const double tan_phi = std::tan(geometry.phi);
    const double top_side_z = peak_y - web_half * tan_phi;
    return profile("KP",
                   {{peak_x + web_half, bottom_z},
                    {peak_x + web_half, top_side_z},
                    {peak_x, peak_y},
                    {peak_x - web_half, top_side_z},
                    {peak_x - web_half, bottom_z}},
                   kPi * 0.5);
}

Members king_vertical_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_depth = geometry.web_depth;
    const double web_half = web_depth * 0.5;
    const double span = geometry.span;
    const double bottom_z = geometry.bottom_chord_top;
    const double peak_x = geometry.peak_x;

    // Heel webs: one web depth wide against each bearing line.
    const double heel_x = web_depth;
    const double heel_top_z = tan_phi * heel_x;
    const double heel_x_right = span - heel_x;
    MemberProfile heel_left =
        profile("HWL", {{0.0, 0.0}, {0.0, bottom_z}, {heel_x, bottom_z}, {heel_x, heel_top_z}}, kPi * 0.5);
    MemberProfile heel_right = profile(
        "HWR", {{span, 0.0}, {span, bottom_z}, {heel_x_right, bottom_z}, {heel_x_right, heel_top_z}}, kPi * 0.5);

    // Strut from the king post's left face on the bottom chord up to the heel
    // web's top corner.
    const double strx1 = peak_x - web_half;
    const double stry1 = bottom_z;
    const double run = strx1 - heel_x;
    if (near_zero(run)) fail(desc, invalid_dimensions(desc, "heel-strut run"));
    const double alpha1 = std::atan((heel_top_z - stry1) / run);
    const double alpha1_degrees = alpha1 * (180.0 / kPi);

    std::vector<Point> strut;
    double theta3 = 0.0;
    if (alpha1_degrees > 10.0) {
        // Steep: the centre line runs from the foot corner to the heel web's
        // corner; the lower edge is cut along the bottom chord.
        theta3 = alpha1;
        const double cos_theta = std::cos(theta3);
        const double sin_theta = std::sin(theta3);
        const double sin_joint = std::sin(theta3 + phi);
        if (near_zero(cos_theta) || near_zero(sin_theta) || near_zero(sin_joint))
            fail(desc, std::string("The selected dimensions produce an invalid scarfed ") + desc.type_word + " strut");
        const double stry2 = stry1 + web_half / cos_theta;
        const double strx3 = heel_x + web_half * std::cos(phi) / sin_joint;
        const double stry3 = heel_top_z + web_half * std::sin(phi) / sin_joint;
        const double stry5 = heel_top_z - web_half / cos_theta;
        const double strx6 = strx1 - web_half / sin_theta;
        strut = {{strx1, stry1}, {strx1, stry2}, {strx3, stry3}, {heel_x, heel_top_z}, {heel_x, stry5},
                 {strx6, bottom_z}};
    } else {
        // Flat: the lower edge starts at the foot corner and the centre line
        // passes through the heel web's corner; its angle comes from a start
        // value and exactly two refinements.
        theta3 = fitted_strut_angle(desc, heel_top_z - stry1, run, web_half, alpha1);
        const double cos_theta = std::cos(theta3);
        const double sin_joint = std::sin(theta3 + phi);
        if (near_zero(cos_theta) || near_zero(sin_joint)) fail(desc, invalid_dimensions(desc, "heel strut"));
        // The foot corner lies on the lower edge: the upper edge is a full
        // web depth above it.
        const double stry2 = stry1 + web_depth / cos_theta;
        const double strx3 = heel_x + web_half * std::cos(phi) / sin_joint;
        const double stry3 = heel_top_z + web_half * std::sin(phi) / sin_joint;
        const double stry5 = heel_top_z - web_half / cos_theta;
        strut = {{strx1, stry1}, {strx1, stry2}, {strx3, stry3}, {heel_x, heel_top_z}, {heel_x, stry5}};
    }

    Members out;
    out.reserve(4);
    out.push_back(std::move(heel_left));
    out.push_back(std::move(heel_right));
    out.push_back(profile("STL", strut, -theta3));
    out.push_back(profile("STR", mirrored_points(span, strut), theta3));
    return out;
}

}  // namespace tarvok::web
