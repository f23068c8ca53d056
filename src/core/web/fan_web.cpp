// The Fan web: on each side of the peak three webs fan out from the
// bottom-chord third point of the clear span: a vertical W2 up to the
// top-chord panel point above it, a short diagonal W3 out to the first
// top-chord panel point and a long diagonal W1 in to the peak.
#include <cmath>
#include <numbers>

#include "post_family.hpp"
#include "post_layout.hpp"

namespace tarvok::web {

Datums fan_datums(const FinkGeometry& geometry) {
    const WebDescriptor& desc = kFanSolver;
    const LayoutFrame f(geometry);
    const double web_half = f.web_half;
    const double ltcp = (f.span - 2.0 * f.scarf) / 6.0;
    const double lbcp = (f.span - 2.0 * f.scarf) / 3.0;
    const double x2 = f.scarf + ltcp;
    const double x3 = f.scarf + 2.0 * ltcp;
    const double x9 = f.scarf + lbcp;
    const double y2 = f.tan_phi * x2;
    const double y3 = f.tan_phi * x3;

    // W1: from the bottom panel point's peak side up to the peak.
    const WebAngle w1 = web_angle(desc, f.peak_y - f.bottom_z, f.peak_x - x9 - web_half, f.phi,
                                  ChordJoint::SinThetaMinusPhi, "W1 run", "W1 web");
    // W3: from the bottom panel point's heel side up to the first panel point.
    const WebAngle w3 = web_angle(desc, y2 - f.bottom_z, x9 - x2 - web_half, f.phi, ChordJoint::CosComplement,
                                  "W3 run", "W3 web");
    const double w1x4 = x9 + web_half;
    const double w3x1 = x9 - web_half;
    const double w3_along_x = std::cos(f.phi) * web_half / w3.joint;
    const double w3_along_z = std::sin(f.phi) * web_half / w3.joint;

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("x3", x3);
    d.add("y3", y3);
    d.add("x5", f.span - x3);
    d.add("x6", f.span - x2);
    d.add("x9", x9);
    d.add("theta1", w1.theta);
    d.add("w1y2", f.peak_y - web_half / w1.cos);
    d.add("w1x3", x9 + web_half + web_half / w1.sin);
    d.add("w1x4", w1x4);
    d.add("w1x5", w1x4);
    d.add("w1y5", f.bottom_z + web_half / w1.cos);
    d.add("w1x6", f.peak_x - std::cos(f.phi) * web_half / w1.joint);
    d.add("w1y6", f.peak_y - std::sin(f.phi) * web_half / w1.joint);
    d.add("w2x1", x3 - web_half);
    d.add("w2x2", x3 + web_half);
    d.add("w2y3", y3 + web_half * f.tan_phi);
    d.add("w2y4", y3 - web_half * f.tan_phi);
    d.add("theta2", w3.theta);
    d.add("w3x1", w3x1);
    d.add("w3x2", w3x1 - web_half / w3.sin);
    d.add("w3x3", x2 - w3_along_x);
    d.add("w3y3", y2 - w3_along_z);
    d.add("w3x4", x2 + w3_along_x);
    d.add("w3y4", y2 + w3_along_z);
    d.add("w3x5", w3x1);
    d.add("w3y5", f.bottom_z + web_half / w3.cos);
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
