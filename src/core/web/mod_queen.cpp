// The Mod Queen web: a centre post W1 under the peak and, on each side, a W
// of three diagonals over six top-chord and four bottom-chord panels: W4 from
// the first top-chord panel point down to the bottom-chord quarter point, W3
// from there up to the second top-chord panel point, W2 from there down to
// the post's foot.
#include <cmath>
#include <numbers>

#include "post_family.hpp"

namespace tarvok::web {

Datums modqueen_datums(const FinkGeometry& geometry) {
    const WebDescriptor& desc = kModQueenSolver;
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_half = geometry.web_depth * 0.5;
    const double span = geometry.span;
    const double scarf = geometry.scarf_total;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bottom_z = geometry.bottom_chord_top;
    constexpr double kHalfPi = std::numbers::pi * 0.5;

    const double ltcp = (span - 2.0 * scarf) / 6.0;
    const double lbcp = (span - 2.0 * scarf) / 4.0;
    const double x2 = scarf + ltcp;
    const double x3 = scarf + 2.0 * ltcp;
    const double x10 = scarf + lbcp;
    const double y2 = tan_phi * x2;
    const double y3 = tan_phi * x3;

    // W2: from the second top-chord panel point down to the post's foot.
    const double theta2_run = (peak_x - x3) - web_half;
    if (near_zero(theta2_run)) fail(desc, invalid_dimensions(desc, "W2 run"));
    const double theta2 = std::atan((y3 - bottom_z) / theta2_run);
    const double sin_theta2 = std::sin(theta2);
    const double cos_theta2 = std::cos(theta2);
    const double w2_corner = std::cos(kHalfPi - theta2 - phi);
    if (near_zero(cos_theta2) || near_zero(w2_corner) || near_zero(sin_theta2))
        fail(desc, invalid_dimensions(desc, "W2 web"));

    // W3: from the bottom-chord quarter point up to the second panel point.
    const double theta3_run = x3 - x10;
    if (near_zero(theta3_run)) fail(desc, invalid_dimensions(desc, "W3 run"));
    const double theta3 = std::atan((y3 - bottom_z) / theta3_run);
    const double sin_theta3 = std::sin(theta3);
    const double cos_theta3 = std::cos(theta3);
    const double sin_theta3_phi = std::sin(theta3 - phi);
    if (near_zero(cos_theta3) || near_zero(sin_theta3_phi) || near_zero(sin_theta3))
        fail(desc, invalid_dimensions(desc, "W3 web"));

    // W4: from the first top-chord panel point down to the quarter point.
    const double theta4_run = x10 - x2;
    if (near_zero(theta4_run)) fail(desc, invalid_dimensions(desc, "W4 run"));
    const double theta4 = std::atan((y2 - bottom_z) / theta4_run);
    const double sin_theta4 = std::sin(theta4);
    const double cos_theta4 = std::cos(theta4);
    const double w4_corner = std::cos(kHalfPi - theta4 - phi);
    if (near_zero(cos_theta4) || near_zero(w4_corner) || near_zero(sin_theta4))
        fail(desc, invalid_dimensions(desc, "W4 web"));

    const double w2x1 = peak_x - web_half;

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("x3", x3);
    d.add("y3", y3);
    d.add("x5", span - x3);
    d.add("x6", span - x2);
    d.add("x8", span - x10);
    d.add("x9", peak_x);
    d.add("x10", x10);
    d.add("w1x1", peak_x + web_half);
    d.add("w1y2", peak_y - web_half * tan_phi);
    d.add("w1x4", peak_x - web_half);
    d.add("theta2", theta2);
    d.add("w2x1", w2x1);
    d.add("w2x2", w2x1 - web_half / sin_theta2);
    d.add("w2x3", x3);
    d.add("w2y3", y3 - web_half / cos_theta2);
    d.add("w2x4", x3);
    d.add("w2y4", y3);
    d.add("w2x5", x3 + std::cos(phi) * web_half / w2_corner);
    d.add("w2y5", y3 + std::sin(phi) * web_half / w2_corner);
    d.add("w2x6", w2x1);
    d.add("w2y6", bottom_z + web_half / cos_theta2);
    d.add("theta3", theta3);
    d.add("w3y2", y3 - web_half / cos_theta3);
    d.add("w3x3", x10 + web_half / sin_theta3);
    d.add("w3y5", bottom_z + web_half / cos_theta3);
    d.add("w3x6", x3 - std::cos(phi) * web_half / sin_theta3_phi);
    d.add("w3y6", y3 - std::sin(phi) * web_half / sin_theta3_phi);
    d.add("theta4", theta4);
    d.add("w4x2", x10 - web_half / sin_theta4);
    d.add("w4x3", x2 - std::cos(phi) * web_half / w4_corner);
    d.add("w4y3", y2 - std::sin(phi) * web_half / w4_corner);
    d.add("w4x4", x2 + std::cos(phi) * web_half / w4_corner);
    d.add("w4y4", y2 + std::sin(phi) * web_half / w4_corner);
    d.add("w4y5", bottom_z + web_half / cos_theta4);
    return finite_datums(desc, std::move(d));
}

Members modqueen_core_members(const FinkGeometry& geometry) {
    const Datums d = modqueen_datums(geometry);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;
    DatumsReader v(d);
    const double x3 = v("x3"), y3 = v("y3"), x5 = v("x5"), x8 = v("x8"), x10 = v("x10");
    const double w1x1 = v("w1x1"), w1y2 = v("w1y2"), w1x4 = v("w1x4");
    const double theta2 = v("theta2"), w2x1 = v("w2x1"), w2x2 = v("w2x2"), w2x3 = v("w2x3"), w2y3 = v("w2y3");
    const double w2x4 = v("w2x4"), w2y4 = v("w2y4"), w2x5 = v("w2x5"), w2y5 = v("w2y5"), w2x6 = v("w2x6");
    const double w2y6 = v("w2y6");
    const double theta3 = v("theta3"), w3y2 = v("w3y2"), w3x3 = v("w3x3"), w3y5 = v("w3y5"), w3x6 = v("w3x6");
    const double w3y6 = v("w3y6");
    const double theta4 = v("theta4"), w4x2 = v("w4x2"), w4x3 = v("w4x3"), w4y3 = v("w4y3"), w4x4 = v("w4x4");
    const double w4y4 = v("w4y4"), w4y5 = v("w4y5");

    Members out;
    out.reserve(7);
    out.push_back(fink::profile("W1", {{w1x1, bz}, {w1x1, w1y2}, {peak_x, peak_y}, {w1x4, w1y2}, {w1x4, bz}},
                                std::numbers::pi * 0.5));
    out.push_back(fink::profile(
        "W2L", {{w2x1, bz}, {w2x2, bz}, {w2x3, w2y3}, {w2x4, w2y4}, {w2x5, w2y5}, {w2x6, w2y6}}, -theta2));
    out.push_back(fink::profile("W2R",
                                {{span - w2x1, bz}, {span - w2x2, bz}, {span - w2x3, w2y3}, {span - w2x4, w2y4},
                                 {span - w2x5, w2y5}, {span - w2x6, w2y6}},
                                theta2));
    out.push_back(fink::profile(
        "W3L", {{x3, y3}, {x3, w3y2}, {w3x3, bz}, {x10, bz}, {x10, w3y5}, {w3x6, w3y6}}, theta3));
    out.push_back(fink::profile(
        "W3R", {{x5, y3}, {x5, w3y2}, {span - w3x3, bz}, {x8, bz}, {x8, w3y5}, {span - w3x6, w3y6}}, -theta3));
    out.push_back(fink::profile("W4L", {{x10, bz}, {w4x2, bz}, {w4x3, w4y3}, {w4x4, w4y4}, {x10, w4y5}}, -theta4));
    out.push_back(fink::profile(
        "W4R", {{x8, bz}, {span - w4x2, bz}, {span - w4x3, w4y3}, {span - w4x4, w4y4}, {x8, w4y5}}, theta4));
    return out;
}

}  // namespace tarvok::web
