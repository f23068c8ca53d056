// The Fan web: on each side of the peak three webs fan out from the
// bottom-chord third point of the clear span: a vertical W2 up to the
// top-chord panel point above it, a short diagonal W3 out to the first
// top-chord panel point and a long diagonal W1 in to the peak.
#include <cmath>
#include <numbers>

#include "post_family.hpp"

namespace tarvok::web {

Datums fan_datums(const FinkGeometry& geometry) {
    const WebDescriptor& desc = kFanSolver;
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_half = geometry.web_depth * 0.5;
    const double span = geometry.span;
    const double scarf = geometry.scarf_total;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bottom_z = geometry.bottom_chord_top;

    const double ltcp = (span - 2.0 * scarf) / 6.0;
    const double lbcp = (span - 2.0 * scarf) / 3.0;
    const double x2 = scarf + ltcp;
    const double x3 = scarf + 2.0 * ltcp;
    const double x9 = scarf + lbcp;
    const double y2 = tan_phi * x2;
    const double y3 = tan_phi * x3;

    // W1: from the bottom panel point's peak side up to the peak.
    const double theta1_run = peak_x - x9 - web_half;
    if (near_zero(theta1_run)) fail(desc, invalid_dimensions(desc, "W1 run"));
    const double theta1 = std::atan((peak_y - bottom_z) / theta1_run);
    const double cos_theta1 = std::cos(theta1);
    const double sin_theta1 = std::sin(theta1);
    const double sin_theta_phi = std::sin(theta1 - phi);
    if (near_zero(cos_theta1) || near_zero(sin_theta1) || near_zero(sin_theta_phi))
        fail(desc, invalid_dimensions(desc, "W1 web"));

    // W3: from the bottom panel point's heel side up to the first panel point.
    const double theta2_run = x9 - x2 - web_half;
    if (near_zero(theta2_run)) fail(desc, invalid_dimensions(desc, "W3 run"));
    const double theta2 = std::atan((y2 - bottom_z) / theta2_run);
    const double cos_theta2 = std::cos(theta2);
    const double sin_theta2 = std::sin(theta2);
    const double corner_denominator = std::cos(std::numbers::pi * 0.5 - theta2 - phi);
    if (near_zero(cos_theta2) || near_zero(sin_theta2) || near_zero(corner_denominator))
        fail(desc, invalid_dimensions(desc, "W3 web"));

    const double w1x4 = x9 + web_half;
    const double w3x1 = x9 - web_half;

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("x3", x3);
    d.add("y3", y3);
    d.add("x5", span - x3);
    d.add("x6", span - x2);
    d.add("x9", x9);
    d.add("theta1", theta1);
    d.add("w1y2", peak_y - web_half / cos_theta1);
    d.add("w1x3", x9 + web_half + web_half / sin_theta1);
    d.add("w1x4", w1x4);
    d.add("w1x5", w1x4);
    d.add("w1y5", bottom_z + web_half / cos_theta1);
    d.add("w1x6", peak_x - std::cos(phi) * web_half / sin_theta_phi);
    d.add("w1y6", peak_y - std::sin(phi) * web_half / sin_theta_phi);
    d.add("w2x1", x3 - web_half);
    d.add("w2x2", x3 + web_half);
    d.add("w2y3", y3 + web_half * tan_phi);
    d.add("w2y4", y3 - web_half * tan_phi);
    d.add("theta2", theta2);
    d.add("w3x1", w3x1);
    d.add("w3x2", w3x1 - web_half / sin_theta2);
    d.add("w3x3", x2 - std::cos(phi) * web_half / corner_denominator);
    d.add("w3y3", y2 - std::sin(phi) * web_half / corner_denominator);
    d.add("w3x4", x2 + std::cos(phi) * web_half / corner_denominator);
    d.add("w3y4", y2 + std::sin(phi) * web_half / corner_denominator);
    d.add("w3x5", w3x1);
    d.add("w3y5", bottom_z + web_half / cos_theta2);
    return finite_datums(desc, std::move(d));
}

Members fan_core_members(const FinkGeometry& geometry) {
    const Datums d = fan_datums(geometry);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;
    DatumsReader v(d);
    const double theta1 = v("theta1");
    const double w1y2 = v("w1y2"), w1x3 = v("w1x3"), w1x4 = v("w1x4"), w1x5 = v("w1x5"), w1y5 = v("w1y5");
    const double w1x6 = v("w1x6"), w1y6 = v("w1y6");
    const double w2x1 = v("w2x1"), w2x2 = v("w2x2"), w2y3 = v("w2y3"), w2y4 = v("w2y4");
    const double theta2 = v("theta2");
    const double w3x1 = v("w3x1"), w3x2 = v("w3x2"), w3x3 = v("w3x3"), w3y3 = v("w3y3"), w3x4 = v("w3x4");
    const double w3y4 = v("w3y4"), w3x5 = v("w3x5"), w3y5 = v("w3y5");
    const double vertical = std::numbers::pi * 0.5;

    Members out;
    out.reserve(6);
    // Both W1 start at the peak: their first two points are the same, not mirrored.
    out.push_back(fink::profile(
        "W1L", {{peak_x, peak_y}, {peak_x, w1y2}, {w1x3, bz}, {w1x4, bz}, {w1x5, w1y5}, {w1x6, w1y6}}, theta1));
    out.push_back(fink::profile("W1R",
                                {{peak_x, peak_y}, {peak_x, w1y2}, {span - w1x3, bz}, {span - w1x4, bz},
                                 {span - w1x5, w1y5}, {span - w1x6, w1y6}},
                                -theta1));
    out.push_back(fink::profile("W2L", {{w2x1, bz}, {w2x2, bz}, {w2x2, w2y3}, {w2x1, w2y4}}, vertical));
    out.push_back(fink::profile(
        "W2R", {{span - w2x1, bz}, {span - w2x2, bz}, {span - w2x2, w2y3}, {span - w2x1, w2y4}}, vertical));
    out.push_back(fink::profile(
        "W3L", {{w3x1, bz}, {w3x2, bz}, {w3x3, w3y3}, {w3x4, w3y4}, {w3x5, w3y5}}, -theta2));
    out.push_back(fink::profile("W3R",
                                {{span - w3x1, bz}, {span - w3x2, bz}, {span - w3x3, w3y3}, {span - w3x4, w3y4},
                                 {span - w3x5, w3y5}},
                                theta2));
    return out;
}

}  // namespace tarvok::web
