// The downspout centre line: from the gutter outlet straight down, through an
// elbow onto a sloping leg back towards the wall, through a second elbow and
// down the wall to the foot.
#include <cmath>

#include "../host_math.hpp"
#include "gutter_plan.hpp"

namespace tarvok::gutter {

using namespace tarvok::readers;

namespace {

const ReaderFamily& R = kGutterReaders;

// Upper bound on elbow samples, checked before anything is reserved or computed.
constexpr std::int64_t kMaxElbowSegments = 100000;
// Distance in plan units below which join_path treats two pieces as sharing a point; measured as a
// Euclidean distance here.
constexpr double kJoinPathTolerance = 1e-07;

// Degrees to radians as the host computes it: x * (pi / 180).
double radians(double degrees) { return degrees * (3.141592653589793 / 180.0); }

[[noreturn]] void fail_segments() { fail(R, "Arc segments must be between 1 and 100000"); }

bool joins(const PlanPoint& last, const PlanPoint& first) {
    return host_hypot(last[0] - first[0], last[1] - first[1]) <= kJoinPathTolerance;
}

}  // namespace

// The angle steps linearly from start to end, and z subtracts r·sin, so increasing angles turn
// towards -z. Example: segments 2, start 0, end π gives about (cx+r, cz), (cx, cz−r), (cx−r, cz).
PlanLine sample_arc(PlanPoint center, double radius, double start_angle, double end_angle, std::int64_t segments) {
    if (segments < 1 || segments > kMaxElbowSegments) fail_segments();
    const double n = static_cast<double>(segments);
    PlanLine points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (std::int64_t index = 0; index <= segments; ++index) {
        const double a = start_angle + (end_angle - start_angle) * static_cast<double>(index) / n;
        points.push_back({center[0] + radius * host_cos(a), center[1] - radius * host_sin(a)});
    }
    return points;
}

PlanLine sample_arc(const HostValue& center, const HostValue& radius, const HostValue& start_angle,
                    const HostValue& end_angle, const HostValue* segments) {
    // Null segments uses kElbowSegments (12).
    std::int64_t count = kElbowSegments;
    if (segments) {
        // Comparison happens before integer conversion; an out-of-range count fails with the same
        // message as the typed form.
        const auto bounded = bounded_segments(*segments, kMaxElbowSegments);
        if (!bounded) fail_segments();
        count = *bounded;
    }
    // Values are converted in a fixed order (centre x, centre z, radius, start, end), so the first
    // conversion that fails is the one raised.
    std::vector<HostValuePtr> c = center.unpack(2);
    const double cx = c[0]->to_float();
    const double cz = c[1]->to_float();
    const double r = radius.to_float();
    const double a0 = start_angle.to_float();
    return sample_arc({cx, cz}, r, a0, end_angle.to_float(), count);
}

PlanLine join_path(std::initializer_list<const PlanLine*> parts) {
    PlanLine result;
    for (const PlanLine* part : parts) {
        if (part->empty()) continue;
        // Example: the drop ends at (x1, z2), and the first elbow starts at c3 + r·(cos 180°, −sin
        // 180°), which is about (x1, z2), so that first point is dropped.
        const bool merged = !result.empty() && joins(result.back(), part->front());
        result.insert(result.end(), part->begin() + (merged ? 1 : 0), part->end());
    }
    return result;
}

std::vector<HostValuePtr> join_path(const HostValue& parts) {
    // Each host point is converted only to test the join; the result keeps the caller's own
    // objects.
    return join_host_parts(parts, [](const HostValue& last, const HostValue& first) {
        return joins(point_of(last), point_of(first));
    });
}

PlanLine downspout_path(bool left, LazyRecord& geometry, const HostValue& eave, const Parameters& parameters,
                        const DownspoutRoute& route) {
    const bool imperial = route.imperial;
    const double wall_clearance = inch(1.0, imperial);
    const double initial_drop = inch(3.0, imperial);
    const double radius = inch(3.0, imperial);
    const double style_raise = route.raised_outlet ? inch(1.0, imperial) : 0.0;
    const double threshold1 = inch(1.5, imperial);
    const double threshold2 = inch(4.0, imperial);

    const double overhang = geometry.number(left ? "overhang_left" : "overhang_right");
    // The leg's slope below horizontal depends on the overhang. Imperial: under 1.5 in gives 75°,
    // under 4 in gives 45°, otherwise 15°. Metric thresholds are 38.1 mm and 101.6 mm.
    const double angle_deg = overhang < threshold1 ? 75.0 : overhang < threshold2 ? 45.0 : 15.0;
    const double angle = radians(angle_deg);
    const auto [ref_x, ref_z] = downspout_reference_anchor(left, eave, parameters, route.vertical_offset);

    const double sin_a = host_sin(angle);
    const double cos_a = host_cos(angle);
    const double tan_a = host_tan(angle);
    const double depth = route.gutter_depth;
    const double half_section = route.section_depth * 0.5;

    const double x1 = left ? ref_x - route.gutter_width * 0.5 : ref_x + route.gutter_width * 0.5;
    // The outlet starts at the gutter bottom (raised 1 inch for U6/D5); the drop ends 3 inches
    // below that bottom.
    const double z1 = ref_z - depth + style_raise;
    const double x2 = x1;
    const double z2 = ref_z - depth - initial_drop;
    // Each elbow takes up r·(1 − sin θ) horizontally and r·cos θ vertically; x3/z3 is where the
    // first elbow ends.
    const double x3 = left ? x1 + (radius - sin_a * radius) : x1 - (radius - sin_a * radius);
    const double z3 = z2 - cos_a * radius;
    // The wall line is half the downspout section plus a 1-inch clearance outside x = 0 (left) or
    // outside the span (right).
    const double x5 = left ? -half_section - wall_clearance : geometry.number("span") + half_section + wall_clearance;
    // The leg's horizontal run is the outlet-to-wall distance minus both elbows' take-up. Example:
    // left, x1 = −5, x5 = −2, r = 3, θ = 45° gives 3 + 4.243 − 6 = 1.243, and it falls 1.243·tan
    // 45° = 1.243.
    const double horizontal_offset = (left ? x5 - x1 : x1 - x5) + 2.0 * sin_a * radius - 2.0 * radius;
    const double vertical_offset2 = horizontal_offset * tan_a;
    const double z4 = z3 - vertical_offset2;
    const double z5 = z4 - cos_a * radius;
    const double x4 = left ? x5 - (radius - sin_a * radius) : x5 + (radius - sin_a * radius);
    const double x6 = x5;
    // The foot ends at −(downspout_length + buttcut).
    const double z6 = -route.downspout_length - geometry.number("buttcut");

    const PlanPoint c3{left ? x1 + radius : x1 - radius, z2};
    const PlanPoint c4{left ? x5 - radius : x5 + radius, z5};
    // Left: the first elbow sweeps 180° to 90°+θ and the second θ−90° to 0°. The right side
    // mirrors this, so each arc's ends land on x3/z3, x4/z4 and x5/z5.
    const double a3_start = left ? radians(180.0) : 0.0;
    const double a3_end = left ? radians(180.0 - (90.0 - angle_deg)) : radians(90.0 - angle_deg);
    const double a4_start = left ? radians(-(90.0 - angle_deg)) : radians(180.0 + (90.0 - angle_deg));
    const double a4_end = left ? 0.0 : radians(180.0);

    const PlanLine drop{{x1, z1}, {x2, z2}};
    const PlanLine first_elbow = sample_arc(c3, radius, a3_start, a3_end);
    const PlanLine leg{{x3, z3}, {x4, z4}};
    const PlanLine second_elbow = sample_arc(c4, radius, a4_start, a4_end);
    const PlanLine foot{{x5, z5}, {x6, z6}};
    // 2 + 13 + 2 + 13 + 2 = 32 samples. Each of the four joins falls within tolerance, so 28
    // points remain.
    return join_path({&drop, &first_elbow, &leg, &second_elbow, &foot});
}

}  // namespace tarvok::gutter
