// The Queen post web: a king post under the peak and two diagonals from the
// top-chord quarter points of the clear span down to the king post's foot.
#include <cmath>
#include <numbers>

#include "post_family.hpp"

namespace tarvok::web {

Datums queen_datums(const FinkGeometry& geometry) {
    const WebDescriptor& desc = kQueenSolver;
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_half = geometry.web_depth * 0.5;
    const double span = geometry.span;
    const double scarf = geometry.scarf_total;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bottom_z = geometry.bottom_chord_top;

    const double x2 = (span - 2.0 * scarf) / 4.0 + scarf;
    const double y2 = tan_phi * x2;
    const double kpx1 = peak_x + web_half;
    const double kpx4 = peak_x - web_half;
    const double kpy2 = peak_y - web_half * tan_phi;

    const double theta_run = kpx4 - x2;
    if (near_zero(theta_run)) fail(desc, invalid_dimensions(desc, "web run"));
    const double theta1 = std::atan((y2 - bottom_z) / theta_run);
    const double cos_theta1 = std::cos(theta1);
    const double sin_theta1 = std::sin(theta1);
    const double sin_joint = std::sin(phi + theta1);
    if (near_zero(cos_theta1) || near_zero(sin_theta1) || near_zero(sin_joint))
        fail(desc, invalid_dimensions(desc, "diagonal web"));

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("kpx1", kpx1);
    d.add("kpx4", kpx4);
    d.add("kpy2", kpy2);
    d.add("theta1", theta1);
    d.add("cwy2", bottom_z + web_half / cos_theta1);
    d.add("cwx3", x2 + std::cos(phi) * web_half / sin_joint);
    d.add("cwy3", y2 + std::sin(phi) * web_half / sin_joint);
    d.add("cwx4", x2 - std::cos(phi) * web_half / sin_joint);
    d.add("cwy4", y2 - std::sin(phi) * web_half / sin_joint);
    d.add("cwx5", kpx4 - web_half / sin_theta1);
    return finite_datums(desc, std::move(d));
}

Members queen_core_members(const FinkGeometry& geometry) {
    const Datums d = queen_datums(geometry);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;
    DatumsReader v(d);
    const double kpx1 = v("kpx1"), kpx4 = v("kpx4"), kpy2 = v("kpy2"), theta1 = v("theta1");
    const double cwy2 = v("cwy2"), cwx3 = v("cwx3"), cwy3 = v("cwy3");
    const double cwx4 = v("cwx4"), cwy4 = v("cwy4"), cwx5 = v("cwx5");

    Members out;
    out.reserve(3);
    out.push_back(fink::profile("KP", {{kpx1, bz}, {kpx1, kpy2}, {peak_x, peak_y}, {kpx4, kpy2}, {kpx4, bz}},
                                std::numbers::pi * 0.5));
    out.push_back(fink::profile("CWL", {{kpx4, bz}, {kpx4, cwy2}, {cwx3, cwy3}, {cwx4, cwy4}, {cwx5, bz}}, -theta1));
    out.push_back(fink::profile("CWR",
                                {{span - kpx4, bz}, {span - kpx4, cwy2}, {span - cwx3, cwy3}, {span - cwx4, cwy4},
                                 {span - cwx5, bz}},
                                theta1));
    return out;
}

}  // namespace tarvok::web
