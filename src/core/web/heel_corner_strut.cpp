// Vertical heel members whose struts run from each heel web's top inner
// corner down to a foot on the bottom chord (the Howe family, the King post).
#include <cmath>
#include <numbers>
#include <string>

#include "web_solver.hpp"

namespace tarvok::web {
namespace {

using fink::kEpsilon;
using fink::profile;

constexpr double kPi = std::numbers::pi;

bool unusable(double value) { return !(std::fabs(value) > kEpsilon); }

}  // namespace

Members heel_corner_strut_members(const WebDescriptor& desc, const FinkGeometry& geometry, double foot_x) {
    const std::string lead = std::string("The selected dimensions produce an invalid ");
    const std::string word = desc.type_word;
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_depth = geometry.web_depth;
    const double web_half = web_depth * 0.5;
    const double span = geometry.span;
    const double bottom_z = geometry.bottom_chord_top;

    const double heel_x = web_depth;
    const double heel_top_z = tan_phi * heel_x;
    Members out = heel_webs(web_depth, tan_phi, bottom_z, span);

    // The strut's centre line: from the heel web's top inner corner down to
    // the foot on the bottom chord.
    const double strx1 = foot_x;
    const double stry1 = bottom_z;
    const double run = strx1 - heel_x;
    if (unusable(run)) fail(desc, lead + word + " heel-strut run");
    const double alpha1 = std::atan((heel_top_z - stry1) / run);

    // Point 3 of either form: the upper edge meets the top chord's underside.
    auto top_chord_point = [&](double sin_joint) {
        return Point{heel_x + (std::cos(phi) * web_half) / sin_joint, heel_top_z + (std::sin(phi) * web_half) / sin_joint};
    };

    std::vector<Point> strut;
    double theta3b = 0.0;
    if (alpha1 * (180.0 / kPi) > 10.0) {
        // Steep: the foot is scarfed along the bottom chord.
        theta3b = alpha1;
        const double cos_theta = std::cos(theta3b);
        const double sin_theta = std::sin(theta3b);
        const double sin_joint = std::sin(theta3b + phi);
        if (unusable(cos_theta) || unusable(sin_theta) || unusable(sin_joint))
            fail(desc, lead + "scarfed " + word + " strut");
        strut = {{strx1, bottom_z},
                 {strx1, bottom_z + web_half / cos_theta},
                 top_chord_point(sin_joint),
                 {heel_x, heel_top_z},
                 {heel_x, heel_top_z - web_half / cos_theta},
                 {strx1 - web_half / sin_theta, bottom_z}};
    } else {
        // Flat: the lower edge runs from the foot corner to the heel web, its
        // angle from a start value and exactly two refinements.
        theta3b = fitted_strut_angle(desc, heel_top_z - bottom_z, run, web_half, alpha1);
        const double cos_theta = std::cos(theta3b);
        const double sin_joint = std::sin(theta3b + phi);
        if (unusable(cos_theta) || unusable(sin_joint)) fail(desc, lead + word + " heel strut");
        strut = {{strx1, bottom_z},
                 {strx1, bottom_z + web_depth / cos_theta},
                 top_chord_point(sin_joint),
                 {heel_x, heel_top_z},
                 {heel_x, heel_top_z - web_half / cos_theta}};
    }

    out.push_back(profile("STL", strut, -theta3b));
    out.push_back(profile("STR", mirror_all(span, strut), theta3b));
    return out;
}

}  // namespace tarvok::web
