// The Mod Fan web over eight top-chord and four bottom-chord panels: a king
// post KP under the peak and, on each side, a vertical W2 on the bottom-chord
// quarter point, a diagonal W4 from the first top-chord panel point down to
// W2's heel-side face, and two diagonals fanning down from the third panel
// point: W3 to W2's peak-side face and W1 to the king post's face.
//
// The angles count the diagonals, not the webs: theta1 belongs to W1, theta2
// to W3 and theta3 to W4.
#include <cmath>
#include <numbers>

#include "post_family.hpp"
#include "post_layout.hpp"

namespace tarvok::web {

Datums modfan_datums(const FinkGeometry& geometry) {
    const WebDescriptor& desc = kModFanSolver;
    const LayoutFrame f(geometry);
    const double web_half = f.web_half;
    const double tan_phi = f.tan_phi;
    const double cos_phi = std::cos(f.phi);
    const double sin_phi = std::sin(f.phi);
    const double span = f.span;
    const double peak_x = f.peak_x;
    const double bottom_z = f.bottom_z;
    const double ltcp = (span - 2.0 * f.scarf) / 8.0;
    const double lbcp = (span - 2.0 * f.scarf) / 4.0;
    const double x2 = f.scarf + ltcp;
    const double x3 = f.scarf + 2.0 * ltcp;
    const double x4 = f.scarf + 3.0 * ltcp;
    const double x12 = f.scarf + lbcp;
    const double y2 = tan_phi * x2;
    const double y3 = tan_phi * x3;
    const double y4 = tan_phi * x4;
    const double kpx4 = peak_x - web_half;
    const double w2x2 = x3 + web_half;

    // W1: from the third panel point down to the king post's face.
    const WebAngle w1 = web_angle(desc, y4 - bottom_z, (peak_x - x4) - web_half, f.phi, ChordJoint::SinPhiPlusTheta,
                                  "W1 run", "W1 web");
    // W3: from the third panel point down to W2's peak-side face.
    const WebAngle w3 = web_angle(desc, y4 - bottom_z, (x4 - x3) - web_half, f.phi, ChordJoint::SinThetaMinusPhi,
                                  "W3 run", "W3 web");
    // W4: from the first panel point down to W2's heel-side face.
    const WebAngle w4 = web_angle(desc, y2 - bottom_z, (x12 - x2) - web_half, f.phi, ChordJoint::CosComplement,
                                  "W4 run", "W4 web");
    const double w4x1 = x12 - web_half;

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("x3", x3);
    d.add("y3", y3);
    d.add("x4", x4);
    d.add("y4", y4);
    d.add("x5", peak_x);
    d.add("y5", f.peak_y);
    d.add("x6", span - x4);
    d.add("x7", span - x3);
    d.add("x8", span - x2);
    d.add("x9", span);
    d.add("x10", span - x12);
    d.add("x11", peak_x);
    d.add("x12", x12);
    d.add("kpx1", peak_x + web_half);
    d.add("kpy2", f.peak_y - web_half * tan_phi);
    d.add("kpx4", kpx4);
    d.add("w2x1", x3 - web_half);
    d.add("w2x2", w2x2);
    d.add("w2y3", y3 + web_half * tan_phi);
    d.add("w2y4", y3 - web_half * tan_phi);
    d.add("theta1", w1.theta);
    d.add("w1x1", kpx4);
    d.add("w1y2", bottom_z + web_half / w1.cos);
    d.add("w1x3", x4 + cos_phi * web_half / w1.joint);
    d.add("w1y3", y4 + sin_phi * web_half / w1.joint);
    d.add("w1x4", x4);
    d.add("w1y4", y4);
    d.add("w1x5", x4);
    d.add("w1y5", y4 - web_half / w1.cos);
    d.add("w1x6", kpx4 - web_half / w1.sin);
    d.add("theta2", w3.theta);
    d.add("w3x1", w2x2);
    d.add("w3y2", bottom_z + web_half / w3.cos);
    d.add("w3x3", x4 - cos_phi * web_half / w3.joint);
    d.add("w3y3", y4 - sin_phi * web_half / w3.joint);
    d.add("w3x4", x4);
    d.add("w3y4", y4);
    d.add("w3x5", x4);
    d.add("w3y5", y4 - web_half / w3.cos);
    d.add("w3x6", w2x2 + web_half / w3.sin);
    d.add("theta3", w4.theta);
    d.add("w4x1", w4x1);
    d.add("w4x2", w4x1 - web_half / w4.sin);
    d.add("w4x3", x2 - cos_phi * web_half / w4.joint);
    d.add("w4y3", y2 - sin_phi * web_half / w4.joint);
    d.add("w4x4", x2 + cos_phi * web_half / w4.joint);
    d.add("w4y4", y2 + sin_phi * web_half / w4.joint);
    d.add("w4x5", w4x1);
    d.add("w4y5", bottom_z + web_half / w4.cos);
    return finite_datums(desc, std::move(d));
}

Members modfan_core_members(const FinkGeometry& geometry) {
    const Datums d = modfan_datums(geometry);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;
    DatumsReader v(d);
    const double kpx1 = v("kpx1"), kpy2 = v("kpy2"), kpx4 = v("kpx4");
    const double w2x1 = v("w2x1"), w2x2 = v("w2x2"), w2y3 = v("w2y3"), w2y4 = v("w2y4");
    const double theta1 = v("theta1"), w1x1 = v("w1x1"), w1y2 = v("w1y2"), w1x3 = v("w1x3"), w1y3 = v("w1y3");
    const double w1x4 = v("w1x4"), w1y4 = v("w1y4"), w1x5 = v("w1x5"), w1y5 = v("w1y5"), w1x6 = v("w1x6");
    const double theta2 = v("theta2"), w3x1 = v("w3x1"), w3y2 = v("w3y2"), w3x3 = v("w3x3"), w3y3 = v("w3y3");
    const double w3x4 = v("w3x4"), w3y4 = v("w3y4"), w3x5 = v("w3x5"), w3y5 = v("w3y5"), w3x6 = v("w3x6");
    const double theta3 = v("theta3"), w4x1 = v("w4x1"), w4x2 = v("w4x2"), w4x3 = v("w4x3"), w4y3 = v("w4y3");
    const double w4x4 = v("w4x4"), w4y4 = v("w4y4"), w4x5 = v("w4x5"), w4y5 = v("w4y5");
    const double vertical = std::numbers::pi * 0.5;

    const std::vector<Point> w1{{w1x1, bz}, {w1x1, w1y2}, {w1x3, w1y3}, {w1x4, w1y4}, {w1x5, w1y5}, {w1x6, bz}};
    const std::vector<Point> w2{{w2x1, bz}, {w2x2, bz}, {w2x2, w2y3}, {w2x1, w2y4}};
    const std::vector<Point> w3{{w3x1, bz}, {w3x1, w3y2}, {w3x3, w3y3}, {w3x4, w3y4}, {w3x5, w3y5}, {w3x6, bz}};
    const std::vector<Point> w4{{w4x1, bz}, {w4x2, bz}, {w4x3, w4y3}, {w4x4, w4y4}, {w4x5, w4y5}};
    const auto mirrored = [span](const std::vector<Point>& points) { return mirrored_points(span, points); };

    Members out;
    out.reserve(9);
    out.push_back(fink::profile("KP", {{kpx1, bz}, {kpx1, kpy2}, {peak_x, peak_y}, {kpx4, kpy2}, {kpx4, bz}},
                                vertical));
    out.push_back(fink::profile("W1L", w1, -theta1));
    out.push_back(fink::profile("W1R", mirrored(w1), theta1));
    out.push_back(fink::profile("W2L", w2, vertical));
    out.push_back(fink::profile("W2R", mirrored(w2), vertical));
    out.push_back(fink::profile("W3L", w3, theta2));
    out.push_back(fink::profile("W3R", mirrored(w3), -theta2));
    out.push_back(fink::profile("W4L", w4, -theta3));
    out.push_back(fink::profile("W4R", mirrored(w4), theta3));
    return out;
}

}  // namespace tarvok::web
