// The gusset outlines of a normal Fink truss at its joints: the web angles,
// the top-chord/web gusset (square across the side web, or, with a vertical
// heel, closed down to the heel strut) and the heel gussets.
#include <cmath>
#include <numbers>

#include "../host_math.hpp"
#include "fink_plates.hpp"

namespace tarvok::plates {

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<Point> as_points(const Quad& quad) { return std::vector<Point>(quad.begin(), quad.end()); }

}  // namespace

WoodCommonValues wood_common_values(const HostValue& geometry) {
    const CommonJoints j = common_joints(geometry);
    const double theta1_denominator = j.x3 - j.x7;
    const double theta2_denominator = j.x7 - j.x2;
    // Joints that share an x would put a near-zero divisor in either quotient, so both divisors
    // are checked before any atan.
    if (std::fabs(theta1_denominator) <= kEpsilon || std::fabs(theta2_denominator) <= kEpsilon)
        fail("The Fink wood-gusset web angles are undefined");
    WoodCommonValues v;
    v.x2 = j.x2;
    v.y2 = j.y2;
    v.x3 = j.x3;
    v.y3 = j.y3;
    v.x7 = j.x7;
    v.y7 = j.y7;
    v.theta1 = std::atan((j.y3 - j.y7) / theta1_denominator);
    v.theta2 = std::atan((j.y2 - j.y7) / theta2_denominator);
    return v;
}

// Builds the chord/web gusset for a non-vertical heel. Points 1 and 2 are where the side web's two
// faces cross the chord's top edge. Points 3 and 4 lie across the web, tc_web_length down it from
// joint 2. The web runs down along (cos theta2, -sin theta2) and the chord rises along (cos phi,
// sin phi).
Quad standard_wood_tc_plate(const HostValue& geometry, double tc_web_length, double x2, double y2, double theta2) {
    const double phi = float_attr(geometry, "phi");
    const double web_half = float_attr(geometry, "web_depth") / 2.0;
    const double t = float_attr(geometry, "top_chord_depth");
    // The cross product of those two directions is -sin(phi + theta2), so a near-zero value means
    // the web runs parallel to the top edge. At phi + theta2 = pi/2 the divisor is 1, and (pxc,
    // pyc) lies t up the web from joint 2.
    const double denominator = std::sin(phi + theta2);
    if (std::fabs(denominator) <= kEpsilon) fail("The Fink wood TC/web gusset intersection is undefined");
    // The side web's centre line meets the chord's top edge at (pxc, pyc).
    const double pxc = x2 - t / denominator * std::cos(theta2);
    const double pyc = y2 + t / denominator * std::sin(theta2);
    // A half-width measured square to the web spans web_half / sin(phi + theta2) along an edge
    // that crosses the web at that angle.
    const Point p1{pxc - web_half / denominator * std::cos(phi), pyc - web_half / denominator * std::sin(phi)};
    const Point p2{pxc + web_half / denominator * std::cos(phi), pyc + web_half / denominator * std::sin(phi)};
    // (sin theta2, cos theta2) is the unit normal of the web direction, so points 3 and 4 make the
    // far edge square across the web.
    const Point p3{x2 + tc_web_length * std::cos(theta2) + web_half * std::sin(theta2),
                   y2 - tc_web_length * std::sin(theta2) + web_half * std::cos(theta2)};
    const Point p4{x2 + tc_web_length * std::cos(theta2) - web_half * std::sin(theta2),
                   y2 - tc_web_length * std::sin(theta2) - web_half * std::cos(theta2)};
    return {p1, p2, p3, p4};
}

// Reads the corners the vertical-heel gussets depend on: the side web's fourth profile point and
// the strut's second-to-last point. Both are kept as host values until used, together with the
// strut's grain angle without its sign. The read fails with fewer than 4 web or 5 strut points, or
// with an angle within kEpsilon of zero.
VerticalWoodContext vertical_wood_context(const HostValue& geometry) {
    const HostValuePtr side_web = normal_member(geometry, "SWL");
    const HostValuePtr strut = normal_member(geometry, "STL");
    const char* incomplete = "The vertical Fink timber profiles are incomplete for wood gussets";
    const std::vector<HostValuePtr> web_points = side_web->attr("points")->iterate();
    if (web_points.size() < 4) fail(incomplete);
    const std::vector<HostValuePtr> strut_points = strut->attr("points")->iterate();
    if (strut_points.size() < 5) fail(incomplete);

    VerticalWoodContext c;
    std::vector<HostValuePtr> corner = web_points[3]->unpack(2);
    c.swx4 = std::move(corner[0]);
    c.swy4 = std::move(corner[1]);
    std::vector<HostValuePtr> strut_corner = strut_points[strut_points.size() - 2]->unpack(2);
    c.strx4 = std::move(strut_corner[0]);
    c.stry4 = std::move(strut_corner[1]);
    c.theta3 = std::fabs(strut->attr("grain_angle")->to_float());
    if (c.theta3 <= kEpsilon) fail("The vertical Fink strut angle is undefined for wood gussets");
    return c;
}

// gamma2 = pi/2 - phi makes (cos gamma2, -sin gamma2) the chord's downward normal. length2 is half
// the plate length less one inch, so in inch units a 16 plate gives 7.
Quad vertical_wood_tc_plate(const HostValue& geometry, double tc_web_length, double theta2,
                            std::string_view unit_system) {
    const double phi = float_attr(geometry, "phi");
    const double gamma2 = kPi / 2.0 - phi;
    const double one_inch = fixed_inches(1.0, unit_system);
    const double length2 = tc_web_length * 0.5 - one_inch;
    const VerticalWoodContext c = vertical_wood_context(geometry);
    const double theta3 = c.theta3;

    // The web direction dotted with that normal is cos(gamma2 - theta2). Stepping length2 /
    // cos(...) along the web therefore puts point 3 exactly length2 below the web corner, measured
    // along the normal.
    const double cosine_difference = std::cos(gamma2 - theta2);
    if (std::fabs(cosine_difference) <= kEpsilon) fail("The vertical Fink wood TC/web gusset projection is undefined");
    // Point 3 down the side web's face, point 2 above it on the chord's top
    // edge, point 1 tc_web_length down that edge towards the heel.
    const double p3x = c.swx4->to_float() + length2 * (std::cos(theta2) / cosine_difference);
    const double p3y = c.swy4->to_float() - length2 * (std::sin(theta2) / cosine_difference);
    const double top_chord_depth = float_attr(geometry, "top_chord_depth");
    double p2x = p3x - (top_chord_depth + length2) * std::cos(gamma2);
    double p2y = p3y + (top_chord_depth + length2) * std::sin(gamma2);
    const double p1x = p2x - tc_web_length * std::cos(phi);
    const double p1y = p2y - tc_web_length * std::sin(phi);

    // Point 4: down the chord's normal from point 1 onto the strut's lower edge.
    const double dx = c.strx4->to_float() - p1x;
    if (std::fabs(dx) <= kEpsilon) fail("The vertical Fink wood TC/web gusset strut projection is undefined");
    const double stry4 = c.stry4->to_float();
    const double length4 = host_hypot(dx, stry4 - p1y);
    // The signed angle of the strut corner as seen from point 1: a corner left
    // of point 1 (dx < 0) lies in the other half-plane, which the quotient's
    // arctangent alone would fold back onto this one.
    const double zeta2 = dx > 0.0 ? std::atan((p1y - stry4) / dx) : std::atan2(p1y - stry4, dx);
    // This divisor vanishes when the strut line runs along the chord normal, which leaves no point
    // 4.
    const double length3_denominator = std::sin(kPi / 2.0 + phi - theta3);
    if (std::fabs(length3_denominator) <= kEpsilon)
        fail("The vertical Fink wood TC/web gusset closing edge is undefined");
    // This is the law of sines in the triangle formed by point 1, the strut corner and point 4,
    // where point 4 lies on the line through the corner rising at theta3. With phi = 0 it reduces
    // to dx * tan(theta3) - (stry4 - p1y), the drop from point 1 to that line.
    const double length3 = length4 * std::sin(zeta2 + theta3) / length3_denominator;
    const double p4x = p1x + length3 * std::cos(gamma2);
    const double p4y = p1y - length3 * std::sin(gamma2);

    // A side web steeper than the chord's normal: point 2 follows the web's
    // face up to the top edge instead.
    if (theta2 > gamma2) {
        // A step of (depth + length2) / cos(theta2 - gamma2) along the web gives the same rise
        // along the normal as the straight climb.
        const double correction_denominator = std::cos(theta2 - gamma2);
        if (std::fabs(correction_denominator) <= kEpsilon)
            fail("The vertical Fink wood TC/web gusset correction is undefined");
        const double corrected_length = (float_attr(geometry, "top_chord_depth") + length2) / correction_denominator;
        p2x = p3x - corrected_length * std::cos(theta2);
        p2y = p3y + corrected_length * std::sin(theta2);
    }
    return {Point{p1x, p1y}, Point{p2x, p2y}, Point{p3x, p3y}, Point{p4x, p4y}};
}

// Builds PL1 and its mirror PL5. Normally this is one quad from x = 0 to heel_length, running from
// the chord's top edge down to -buttcut. A vertical heel taller than 18 in is split instead: an
// upper piece web_depth wide and a full-length lower piece (PL1B, PL5B), each with its mirror.
std::vector<WoodPlate> wood_heel_plates(const HostValue& geometry, double heel_length, std::string_view unit_system) {
    const double phi = float_attr(geometry, "phi");
    const double tan_phi = std::tan(phi);
    // A depth t at pitch phi measures t / cos(phi) vertically, so at 30° a depth of 3.5 gives
    // about 4.04.
    const double top_at_heel = float_attr(geometry, "top_chord_depth") / std::cos(phi);
    const double span = float_attr(geometry, "span");
    const double bottom_z = -float_attr(geometry, "buttcut");

    const bool split = geometry.attr("heel_type")->equals_text("VERTICAL") &&
                       float_attr(geometry, "heel_height") > fixed_inches(18.0, unit_system);
    if (!split) {
        const std::vector<Point> left_points{
            {0.0, top_at_heel}, {heel_length, top_at_heel + heel_length * tan_phi}, {heel_length, bottom_z}, {0.0, bottom_z}};
        std::vector<WoodPlate> plates;
        plates.push_back(wood_plate("PL1", left_points));
        plates.push_back(wood_plate("PL5", mirror_points(left_points, span)));
        return plates;
    }

    // A tall vertical heel: an upper piece over the heel web and a lower piece
    // over the bottom chord, cut where the strut's rise reaches the gusset's
    // inner edge.
    const double theta3 = vertical_wood_context(geometry).theta3;
    const double web_depth = float_attr(geometry, "web_depth");
    // Example: bottom chord depth 3.5, heel_length 16, web_depth 3.5 and tan(theta3) = 0.25 give
    // 3.5 + 12.5 * 0.25 = 6.625.
    const double split_rise = float_attr(geometry, "bottom_chord_depth") + (heel_length - web_depth) * std::tan(theta3);
    const double source_difference = float_attr(geometry, "buttcut") - split_rise;
    const double half_limit = heel_length * 0.5 - fixed_inches(1.0, unit_system);
    // This equals max(split_z, -half_limit). With heel_length 16 in (half_limit 7) and buttcut 10,
    // split_z = -3.375 lies above -7 and is kept.
    const double top_bottom_z =
        half_limit > source_difference ? (-float_attr(geometry, "buttcut") + split_rise) : -half_limit;
    const std::vector<Point> top_left_points{
        {0.0, top_at_heel}, {web_depth, top_at_heel + web_depth * tan_phi}, {web_depth, top_bottom_z}, {0.0, top_bottom_z}};
    const double split_z = -float_attr(geometry, "buttcut") + split_rise;
    const std::vector<Point> bottom_left_points{
        {0.0, split_z}, {heel_length, split_z}, {heel_length, bottom_z}, {0.0, bottom_z}};

    std::vector<WoodPlate> plates;
    plates.push_back(wood_plate("PL1", top_left_points));
    plates.push_back(wood_plate("PL5", mirror_points(top_left_points, span)));
    plates.push_back(wood_plate("PL1B", bottom_left_points));
    plates.push_back(wood_plate("PL5B", mirror_points(bottom_left_points, span)));
    return plates;
}

// wood_common_values runs first, so undefined web angles fail before any outline is built. The
// chord/web pair uses the vertical builder, which takes only theta2, or the standard one, which
// also takes joint 2.
std::vector<WoodPlate> wood_normal_plates(const HostValue& geometry, double heel_length, double tc_web_length,
                                          double peak_length, double bc_web_length, std::string_view unit_system) {
    const WoodCommonValues v = wood_common_values(geometry);
    const double span = float_attr(geometry, "span");
    std::vector<WoodPlate> plates = wood_heel_plates(geometry, heel_length, unit_system);

    const std::vector<Point> left_tc =
        as_points(geometry.attr("heel_type")->equals_text("VERTICAL")
                      ? vertical_wood_tc_plate(geometry, tc_web_length, v.theta2, unit_system)
                      : standard_wood_tc_plate(geometry, tc_web_length, v.x2, v.y2, v.theta2));
    plates.push_back(wood_plate("PL2", left_tc));
    plates.push_back(wood_plate("PL4", mirror_points(left_tc, span)));

    // The peak pentagon: three points on the chords' top edges, two on a
    // level line below the peak.
    const double half_peak = peak_length * 0.5;
    const double top_chord_depth = float_attr(geometry, "top_chord_depth");
    const double top_chord_vertical = top_chord_depth / std::cos(float_attr(geometry, "phi"));
    // Both top corners drop half_peak * tan(phi) from the apex and share one z. With half_peak 6
    // and tan(phi) = 0.5 they sit 3 below it.
    const double left_top_z = (v.y3 + top_chord_vertical) - half_peak * std::tan(float_attr(geometry, "phi"));
    const double right_top_z = (v.y3 + top_chord_vertical) - half_peak * std::tan(float_attr(geometry, "phi"));
    const double peak_bottom_z = v.y3 - half_peak * std::tan(v.theta1);
    const std::vector<Point> peak_points{{v.x3 - half_peak, left_top_z},
                                         {v.x3, v.y3 + top_chord_vertical},
                                         {v.x3 + half_peak, right_top_z},
                                         {v.x3 + half_peak, peak_bottom_z},
                                         {v.x3 - half_peak, peak_bottom_z}};
    plates.push_back(wood_plate("PL3", peak_points));

    const double half_bottom = bc_web_length * 0.5;
    const double bottom_chord_depth = float_attr(geometry, "bottom_chord_depth");
    // This is the top of a rectangle centred on joint 7, bc_web_length wide, lying
    // bottom_chord_depth + half_bottom * tan(theta1) above -buttcut.
    const double bottom_top_z = (bottom_chord_depth + half_bottom * std::tan(v.theta1)) - float_attr(geometry, "buttcut");
    const double bottom_z = -float_attr(geometry, "buttcut");
    const std::vector<Point> left_bottom{{v.x7 - half_bottom, bottom_top_z},
                                         {v.x7 + half_bottom, bottom_top_z},
                                         {v.x7 + half_bottom, bottom_z},
                                         {v.x7 - half_bottom, bottom_z}};
    plates.push_back(wood_plate("PL7", left_bottom));
    plates.push_back(wood_plate("PL6", mirror_points(left_bottom, span)));
    return plates;
}

}  // namespace tarvok::plates
