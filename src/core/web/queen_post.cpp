// The Queen post web: a king post under the peak and two diagonals from the
// top-chord quarter points of the clear span down to the king post's foot.
#include <cmath>
#include <numbers>

#include "post_family.hpp"
#include "post_layout.hpp"

namespace tarvok::web {

Datums queen_datums(const FinkGeometry& geometry) {
    const WebDescriptor& desc = kQueenSolver;
    const LayoutFrame f(geometry);
    // This is the top-chord quarter point of the clear span: span 24 and scarf 1 give (24 - 2) / 4
    // + 1 = 6.5, and y2 is the chord's height there.
    const double x2 = (f.span - 2.0 * f.scarf) / 4.0 + f.scarf;
    const double y2 = f.tan_phi * x2;
    // kpx4 is the king post's left face and kpx1 its right face.
    const double kpx4 = f.peak_x - f.web_half;
    // The left diagonal: from the quarter point down to the king post's foot.
    const WebAngle a = web_angle(desc, y2 - f.bottom_z, kpx4 - x2, f.phi, ChordJoint::SinPhiPlusTheta, "web run",
                                 "diagonal web");
    // These are offsets along the top chord, in direction phi, from x2 to each face of the
    // diagonal. Dividing by sin(phi + theta) lengthens them as the diagonal meets the chord more
    // obliquely.
    const double along_x = std::cos(f.phi) * f.web_half / a.joint;
    const double along_z = std::sin(f.phi) * f.web_half / a.joint;

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("kpx1", f.peak_x + f.web_half);
    d.add("kpx4", kpx4);
    d.add("kpy2", f.peak_y - f.web_half * f.tan_phi);
    d.add("theta1", a.theta);
    // cwy2 is where the upper face meets the king post's face. cwx5 is where the lower face meets
    // the bottom chord.
    d.add("cwy2", f.bottom_z + f.web_half / a.cos);
    d.add("cwx3", x2 + along_x);
    d.add("cwy3", y2 + along_z);
    d.add("cwx4", x2 - along_x);
    d.add("cwy4", y2 - along_z);
    d.add("cwx5", kpx4 - f.web_half / a.sin);
    return finite_datums(desc, std::move(d));
}

Members queen_core_members(const FinkGeometry& geometry) {
    const Datums d = queen_datums(geometry);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;
    DatumsReader v(d);
    // Keys are read in the order they were added, so each DatumsReader search usually matches at
    // its first step.
    const double kpx1 = v("kpx1"), kpx4 = v("kpx4"), kpy2 = v("kpy2"), theta1 = v("theta1");
    const double cwy2 = v("cwy2"), cwx3 = v("cwx3"), cwy3 = v("cwy3");
    const double cwx4 = v("cwx4"), cwy4 = v("cwy4"), cwx5 = v("cwx5");

    Members out;
    out.reserve(3);
    // The king post rises from the bottom chord along both faces to kpy2 and comes to a point at
    // the peak. Its grain is vertical.
    out.push_back(fink::profile("KP", {{kpx1, bz}, {kpx1, kpy2}, {peak_x, peak_y}, {kpx4, kpy2}, {kpx4, bz}},
                                std::numbers::pi * 0.5));
    out.push_back(fink::profile("CWL", {{kpx4, bz}, {kpx4, cwy2}, {cwx3, cwy3}, {cwx4, cwy4}, {cwx5, bz}}, -theta1));
    // CWR is CWL with every x replaced by span - x and its grain sign flipped.
    out.push_back(fink::profile("CWR",
                                {{span - kpx4, bz}, {span - kpx4, cwy2}, {span - cwx3, cwy3}, {span - cwx4, cwy4},
                                 {span - cwx5, bz}},
                                theta1));
    return out;
}

}  // namespace tarvok::web
