// The Mod Queen web: a centre post W1 under the peak and, on each side, a W
// of three diagonals over six top-chord and four bottom-chord panels: W4 from
// the first top-chord panel point down to the bottom-chord quarter point, W3
// from there up to the second top-chord panel point, W2 from there down to
// the post's foot.
#include <cmath>
#include <numbers>

#include "post_family.hpp"
#include "post_layout.hpp"

namespace tarvok::web {

Datums modqueen_datums(const FinkGeometry& geometry) {
    const WebDescriptor& desc = kModQueenSolver;
    const LayoutFrame f(geometry);
    const double web_half = f.web_half;
    const double ltcp = (f.span - 2.0 * f.scarf) / 6.0;
    const double lbcp = (f.span - 2.0 * f.scarf) / 4.0;
    const double x2 = f.scarf + ltcp;
    const double x3 = f.scarf + 2.0 * ltcp;
    const double x10 = f.scarf + lbcp;
    const double y2 = f.tan_phi * x2;
    const double y3 = f.tan_phi * x3;
    const double cos_phi = std::cos(f.phi);
    const double sin_phi = std::sin(f.phi);

    // W2: from the second top-chord panel point down to the post's foot.
    const WebAngle w2 = web_angle(desc, y3 - f.bottom_z, (f.peak_x - x3) - web_half, f.phi, ChordJoint::CosComplement,
                                  "W2 run", "W2 web");
    // W3: from the bottom-chord quarter point up to the second panel point.
    const WebAngle w3 = web_angle(desc, y3 - f.bottom_z, x3 - x10, f.phi, ChordJoint::SinThetaMinusPhi, "W3 run",
                                  "W3 web");
    // W4: from the first top-chord panel point down to the quarter point.
    const WebAngle w4 = web_angle(desc, y2 - f.bottom_z, x10 - x2, f.phi, ChordJoint::CosComplement, "W4 run",
                                  "W4 web");
    const double w2x1 = f.peak_x - web_half;

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("x3", x3);
    d.add("y3", y3);
    d.add("x5", f.span - x3);
    d.add("x6", f.span - x2);
    d.add("x8", f.span - x10);
    d.add("x9", f.peak_x);
    d.add("x10", x10);
    d.add("w1x1", f.peak_x + web_half);
    d.add("w1y2", f.peak_y - web_half * f.tan_phi);
    d.add("w1x4", f.peak_x - web_half);
    d.add("theta2", w2.theta);
    d.add("w2x1", w2x1);
    d.add("w2x2", w2x1 - web_half / w2.sin);
    d.add("w2x3", x3);
    d.add("w2y3", y3 - web_half / w2.cos);
    d.add("w2x4", x3);
    d.add("w2y4", y3);
    d.add("w2x5", x3 + cos_phi * web_half / w2.joint);
    d.add("w2y5", y3 + sin_phi * web_half / w2.joint);
    d.add("w2x6", w2x1);
    d.add("w2y6", f.bottom_z + web_half / w2.cos);
    d.add("theta3", w3.theta);
    d.add("w3y2", y3 - web_half / w3.cos);
    d.add("w3x3", x10 + web_half / w3.sin);
    d.add("w3y5", f.bottom_z + web_half / w3.cos);
    d.add("w3x6", x3 - cos_phi * web_half / w3.joint);
    d.add("w3y6", y3 - sin_phi * web_half / w3.joint);
    d.add("theta4", w4.theta);
    d.add("w4x2", x10 - web_half / w4.sin);
    d.add("w4x3", x2 - cos_phi * web_half / w4.joint);
    d.add("w4y3", y2 - sin_phi * web_half / w4.joint);
    d.add("w4x4", x2 + cos_phi * web_half / w4.joint);
    d.add("w4y4", y2 + sin_phi * web_half / w4.joint);
    d.add("w4y5", f.bottom_z + web_half / w4.cos);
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
