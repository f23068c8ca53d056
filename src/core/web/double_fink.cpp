// Double Fink webs: two W shapes, one on each side of the peak.
//
// The top chord between the two scarf points is divided into six equal panels
// (panel points x2, x3, the peak x4, x5, x6), the bottom chord into five (x11,
// x10, x9, x8 from the left). Per half four diagonal webs zigzag between the
// chords; W1 meets the peak, W4 is the outermost.
#include <cmath>
#include <numbers>

#include "fink_family.hpp"

namespace tarvok::web {
namespace {

using fink::kEpsilon;
using fink::profile;

constexpr double kPi = std::numbers::pi;

bool unusable(double value) { return !(std::fabs(value) > kEpsilon); }

[[noreturn]] void web_fail(const std::string& what) {
    fail(kDoubleFinkSolver, "The selected dimensions produce an invalid Double Fink " + what);
}

}  // namespace

Datums double_fink_datums(const FinkGeometry& geometry) {
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_depth = geometry.web_depth;
    const double web_half = web_depth * 0.5;
    const double span = geometry.span;
    const double scarf = geometry.scarf_total;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bottom_z = geometry.bottom_chord_top;

    const double ltcp = (span - 2.0 * scarf) / 6.0;
    const double lbcp = (span - 2.0 * scarf) / 5.0;

    const double x2 = scarf + ltcp;
    const double x3 = scarf + 2.0 * ltcp;
    const double x4 = peak_x;
    const double x5 = span - x3;
    const double x6 = span - x2;

    const double x11 = scarf + lbcp;
    const double x8 = span - x11;
    const double x10 = scarf + 2.0 * lbcp;
    const double x9 = span - x10;

    const double y2 = tan_phi * x2;
    const double y3 = tan_phi * x3;

    // W1: from x10 up to the peak, rising towards the peak.
    const double theta1_run = peak_x - x10;
    if (unusable(theta1_run)) web_fail("W1 run");
    const double theta1 = std::atan((peak_y - bottom_z) / theta1_run);
    const double sin_theta1 = std::sin(theta1);
    const double cos_theta1 = std::cos(theta1);
    const double sin_theta1_phi = std::sin(theta1 - phi);
    if (unusable(sin_theta1) || unusable(cos_theta1) || unusable(sin_theta1_phi)) web_fail("W1 web");
    const double w1y2 = peak_y - web_half / cos_theta1;
    const double w1x3 = x10 + web_half / sin_theta1;
    const double w1y5 = bottom_z + web_half / cos_theta1;
    const double w1x6 = peak_x - std::cos(phi) * web_half / sin_theta1_phi;
    const double w1y6 = peak_y - std::sin(phi) * web_half / sin_theta1_phi;

    // W2: from x10 up to x3, rising towards the heel.
    const double theta2_run = x10 - x3;
    if (unusable(theta2_run)) web_fail("W2 run");
    const double theta2 = std::atan((y3 - bottom_z) / theta2_run);
    const double sin_theta2 = std::sin(theta2);
    const double cos_theta2 = std::cos(theta2);
    const double w2_corner = std::cos(kPi * 0.5 - theta2 - phi);
    if (unusable(sin_theta2) || unusable(cos_theta2) || unusable(w2_corner)) web_fail("W2 web");
    const double w2x2 = x10 - web_half / sin_theta2;
    const double w2y3 = y3 - web_half / cos_theta2;
    const double w2x5 = x3 + std::cos(phi) * web_half / w2_corner;
    const double w2y5 = y3 + std::sin(phi) * web_half / w2_corner;
    const double w2y6 = bottom_z + web_half / cos_theta2;

    // W3: from x11 up to x3, rising towards the peak.
    const double theta3_run = x3 - x11;
    if (unusable(theta3_run)) web_fail("W3 run");
    const double theta3 = std::atan((y3 - bottom_z) / theta3_run);
    const double sin_theta3 = std::sin(theta3);
    const double cos_theta3 = std::cos(theta3);
    const double sin_theta3_phi = std::sin(theta3 - phi);
    if (unusable(sin_theta3) || unusable(cos_theta3) || unusable(sin_theta3_phi)) web_fail("W3 web");
    const double w3y2 = y3 - web_half / cos_theta3;
    const double w3x3 = x11 + web_half / sin_theta3;
    const double w3y5 = bottom_z + web_half / cos_theta3;
    const double w3x6 = x3 - std::cos(phi) * web_half / sin_theta3_phi;
    const double w3y6 = y3 - std::sin(phi) * web_half / sin_theta3_phi;

    // W4: from x11 up to x2, rising towards the heel; cut along the top chord.
    const double theta4_run = x11 - x2;
    if (unusable(theta4_run)) web_fail("W4 run");
    const double theta4 = std::atan((y2 - bottom_z) / theta4_run);
    const double sin_theta4 = std::sin(theta4);
    const double cos_theta4 = std::cos(theta4);
    const double w4_corner = std::cos(kPi * 0.5 - theta4 - phi);
    if (unusable(sin_theta4) || unusable(cos_theta4) || unusable(w4_corner)) web_fail("W4 web");
    const double w4x2 = x11 - web_half / sin_theta4;
    const double w4x3 = x2 - std::cos(phi) * web_half / w4_corner;
    const double w4y3 = y2 - std::sin(phi) * web_half / w4_corner;
    const double w4x4 = x2 + std::cos(phi) * web_half / w4_corner;
    const double w4y4 = y2 + std::sin(phi) * web_half / w4_corner;
    const double w4y5 = bottom_z + web_half / cos_theta4;

    Datums d;
    d.add("x2", x2);
    d.add("y2", y2);
    d.add("x3", x3);
    d.add("y3", y3);
    d.add("x4", x4);
    d.add("x5", x5);
    d.add("x6", x6);
    d.add("x8", x8);
    d.add("x9", x9);
    d.add("x10", x10);
    d.add("x11", x11);
    d.add("theta1", theta1);
    d.add("w1y2", w1y2);
    d.add("w1x3", w1x3);
    d.add("w1y5", w1y5);
    d.add("w1x6", w1x6);
    d.add("w1y6", w1y6);
    d.add("theta2", theta2);
    d.add("w2x2", w2x2);
    d.add("w2y3", w2y3);
    d.add("w2x5", w2x5);
    d.add("w2y5", w2y5);
    d.add("w2y6", w2y6);
    d.add("theta3", theta3);
    d.add("w3y2", w3y2);
    d.add("w3x3", w3x3);
    d.add("w3y5", w3y5);
    d.add("w3x6", w3x6);
    d.add("w3y6", w3y6);
    d.add("theta4", theta4);
    d.add("w4x2", w4x2);
    d.add("w4x3", w4x3);
    d.add("w4y3", w4y3);
    d.add("w4x4", w4x4);
    d.add("w4y4", w4y4);
    d.add("w4y5", w4y5);
    return d;
}

Members double_fink_core_members(const FinkGeometry& geometry) {
    const Datums d = double_fink_datums(geometry);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;
    auto k = [&d](const char* key) { return d.at(key); };

    Members out;
    out.reserve(8);
    out.push_back(profile("W1L",
                          {{peak_x, peak_y}, {peak_x, k("w1y2")}, {k("w1x3"), bz}, {k("x10"), bz},
                           {k("x10"), k("w1y5")}, {k("w1x6"), k("w1y6")}},
                          k("theta1")));
    out.push_back(profile("W1R",
                          {{peak_x, peak_y}, {peak_x, k("w1y2")}, {span - k("w1x3"), bz}, {k("x9"), bz},
                           {k("x9"), k("w1y5")}, {span - k("w1x6"), k("w1y6")}},
                          -k("theta1")));
    out.push_back(profile("W2L",
                          {{k("x10"), bz}, {k("w2x2"), bz}, {k("x3"), k("w2y3")}, {k("x3"), k("y3")},
                           {k("w2x5"), k("w2y5")}, {k("x10"), k("w2y6")}},
                          -k("theta2")));
    out.push_back(profile("W2R",
                          {{k("x9"), bz}, {span - k("w2x2"), bz}, {span - k("x3"), k("w2y3")},
                           {span - k("x3"), k("y3")}, {span - k("w2x5"), k("w2y5")}, {k("x9"), k("w2y6")}},
                          k("theta2")));
    out.push_back(profile("W3L",
                          {{k("x3"), k("y3")}, {k("x3"), k("w3y2")}, {k("w3x3"), bz}, {k("x11"), bz},
                           {k("x11"), k("w3y5")}, {k("w3x6"), k("w3y6")}},
                          k("theta3")));
    out.push_back(profile("W3R",
                          {{k("x5"), k("y3")}, {k("x5"), k("w3y2")}, {span - k("w3x3"), bz}, {k("x8"), bz},
                           {k("x8"), k("w3y5")}, {span - k("w3x6"), k("w3y6")}},
                          -k("theta3")));
    out.push_back(profile("W4L",
                          {{k("x11"), bz}, {k("w4x2"), bz}, {k("w4x3"), k("w4y3")}, {k("w4x4"), k("w4y4")},
                           {k("x11"), k("w4y5")}},
                          -k("theta4")));
    out.push_back(profile("W4R",
                          {{k("x8"), bz}, {span - k("w4x2"), bz}, {span - k("w4x3"), k("w4y3")},
                           {span - k("w4x4"), k("w4y4")}, {k("x8"), k("w4y5")}},
                          k("theta4")));
    return out;
}

constinit const WebDescriptor kDoubleFinkSolver{
    "double_fink_truss_solver",
    "double_fink",
    "DOUBLE_FINK",
    "DOUBLEFINK",
    "Double Fink",
    "Double Fink",
    "DoubleFinkCalculationError",
    "Raised when the captured parameters cannot produce a Double Fink truss.",
    8.0,
    &double_fink_datums,
    &double_fink_core_members,
    &wedge_members,
    &slider_members,
    &vertical_members,
    HeelStrutKeys{"w4x3", "w4y3", "theta4"},
    false,
};

}  // namespace tarvok::web
