// The drawing primitives of the gutter sections, on doubles.
#include <algorithm>
#include <cmath>

#include "../host_math.hpp"
#include "../text.hpp"
#include "gutter_section.hpp"
#include "section_draw.hpp"

namespace tarvok::gutter {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTau = 2.0 * kPi;

// Signed angle from u to v in (-pi, pi]; opposite vectors give +pi.
double vector_angle(double ux, double uy, double vx, double vy) {
    const double dot = ux * vx + uy * vy;
    const double length = host_hypot(ux, uy) * host_hypot(vx, vy);
    if (length == 0.0) return 0.0;
    // std::min/std::max keep their first argument unless the second is
    // strictly smaller/greater, so a NaN ratio comes out as 1.0.
    const double angle = std::acos(std::max(-1.0, std::min(1.0, dot / length)));
    return ux * vy - uy * vx < 0.0 ? -angle : angle;
}

// max(4, ceil(|delta| / tau * segments * 4)), with the host's errors for a
// count that is not a number or infinite.
std::int64_t endpoint_arc_steps(double delta, double segments) {
    const double steps = std::ceil(std::fabs(delta) / kTau * segments * 4.0);
    if (std::isnan(steps)) throw CoreError(kValueError, "cannot convert float NaN to integer");
    if (std::isinf(steps)) throw CoreError(kOverflowError, "cannot convert float infinity to integer");
    if (steps < 4.0) return 4;
    // |delta| < tau and segments <= kMaxArcSegments keep this far below the
    // limit; the check only guards the conversion.
    if (steps > 4.0 * static_cast<double>(kMaxArcSegments))
        throw CoreError(kValueError, kArcSegmentsTooMany);
    return static_cast<std::int64_t>(steps);
}

// steps + 1 points of a circle from `start_angle` over `span`, both ends
// included: angle_i = start_angle + span * i / steps.
Outline circle_samples(double center_x, double center_y, double radius, double start_angle, double span,
                       std::int64_t steps) {
    const double count = static_cast<double>(steps);
    Outline out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    for (std::int64_t i = 0; i <= steps; ++i) {
        const double angle = start_angle + span * static_cast<double>(i) / count;
        out.push_back({center_x + radius * host_cos(angle), center_y + radius * host_sin(angle)});
    }
    return out;
}

}  // namespace

Outline arc_points(Point center, double radius, double start_angle, double end_angle, std::int64_t segments) {
    if (!(radius > 0.0)) radius = 0.0;
    if (radius == 0.0) return {center};
    if (segments < 1 || segments > kMaxArcSegments)
        throw CoreError(kValueError, kArcSegmentsOutOfRange);
    return circle_samples(center.x, center.y, radius, start_angle, end_angle - start_angle, segments);
}

bool endpoint_arc_is_straight(Point start, Point end, double radius) {
    return radius == 0.0 ||
           (std::fabs(end.x - start.x) < kCoincidentEnds && std::fabs(end.y - start.y) < kCoincidentEnds);
}

Outline sample_endpoint_arc(Point start, Point end, double radius, ArcFlags flags, double segments) {
    if (segments > static_cast<double>(kMaxArcSegments))
        throw CoreError(kValueError, kArcSegmentsTooMany);
    const double x1 = start.x, y1 = start.y, x2 = end.x, y2 = end.y;
    // Half chord; a radius below it grows so that the chord is a diameter.
    const double dx = (x1 - x2) * 0.5;
    const double dy = (y1 - y2) * 0.5;
    const double distance_sq = dx * dx + dy * dy;
    radius = std::max(radius, std::sqrt(distance_sq));
    // Centre on the side of the chord the flags choose.
    const double numerator = std::max(0.0, radius * radius - distance_sq);
    double coefficient = std::sqrt(numerator / distance_sq);
    if (flags.large_arc_equals_sweep) coefficient = -coefficient;
    const double center_x = (x1 + x2) * 0.5 + coefficient * dy;
    const double center_y = (y1 + y2) * 0.5 + coefficient * (-dx);
    const double ux = (x1 - center_x) / radius;
    const double uy = (y1 - center_y) / radius;
    const double vx = (x2 - center_x) / radius;
    const double vy = (y2 - center_y) / radius;
    const double start_angle = vector_angle(1.0, 0.0, ux, uy);
    double delta_angle = vector_angle(ux, uy, vx, vy);
    if (!flags.sweep && delta_angle > 0.0) {
        delta_angle -= kTau;
    } else if (flags.sweep && delta_angle < 0.0) {
        delta_angle += kTau;
    }
    return circle_samples(center_x, center_y, radius, start_angle, delta_angle,
                          endpoint_arc_steps(delta_angle, segments));
}

Outline svg_arc_points(Point start, Point end, double radius, ArcFlags flags, double segments) {
    radius = std::fabs(radius);
    if (endpoint_arc_is_straight(start, end, radius)) return {start, end};
    return sample_endpoint_arc(start, end, radius, flags, segments);
}

Outline screen_svg_arc_to_model(Point start, Point end, double radius, ArcFlags flags) {
    return screen_arc(start, end, radius, [flags] { return flags; });
}

Outline join(std::initializer_list<const Outline*> parts) {
    Outline result;
    for (const Outline* part : parts) {
        if (part->empty()) continue;
        const Point& first = part->front();
        const bool shared = !result.empty() && std::fabs(result.back().x - first.x) < kJoinTolerance &&
                            std::fabs(result.back().y - first.y) < kJoinTolerance;
        result.insert(result.end(), part->begin() + (shared ? 1 : 0), part->end());
    }
    return result;
}

std::string format_label_number(double value) { return fixed_text(value, 4); }

}  // namespace tarvok::gutter
