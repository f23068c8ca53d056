// Small helpers every calculation of the truss leans on: inch sizes, required
// numbers, point comparison, outline building and checking.
#include <cmath>

#include "fink.hpp"

namespace tarvok::fink {

double fixed_inches(double value_inches, std::string_view unit_system) {
    if (unit_system == "IMPERIAL") return value_inches;
    return value_inches * 25.4;
}

// Host lookup, type, value and overflow errors become a Fink error naming the key, with the cause
// attached. Other errors pass through, and a value that reads but is non-finite is then rejected.
double required_float(const Parameters& parameters, std::string_view key) {
    const std::string invalid = "Missing or invalid Common Truss parameter: " + std::string(key);
    double value = 0.0;
    try {
        value = parameters.item(key)->to_float();
    } catch (const CoreError& e) {
        if (!e.is_host()) throw;
        switch (e.host_kind()) {
            case HostErrorKind::Lookup:
            case HostErrorKind::Type:
            case HostErrorKind::Value:
            case HostErrorKind::Overflow:
                throw CoreError(kFinkError, invalid, e);
            default:
                throw;
        }
    }
    if (!std::isfinite(value)) fail("Common Truss parameter is not finite: " + std::string(key));
    return value;
}

bool points_close(const Point& a, const Point& b) {
    return std::fabs(a[0] - b[0]) <= kEpsilon && std::fabs(a[1] - b[1]) <= kEpsilon;
}

// Consecutive points within kEpsilon collapse into one, and a closing point equal to the first is
// dropped. At least three distinct corners must remain.
MemberProfile profile(std::string name, const std::vector<Point>& points, double grain_angle) {
    std::vector<Point> clean;
    clean.reserve(points.size());
    for (const Point& p : points) {
        if (clean.empty() || !points_close(clean.back(), p)) clean.push_back(p);
    }
    if (clean.size() > 1 && points_close(clean.front(), clean.back())) clean.pop_back();
    if (clean.size() < 3) fail("Member " + name + " has fewer than three profile points");
    for (const Point& p : clean) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            fail("Member " + name + " has a profile point that is not finite");
    }
    if (!std::isfinite(grain_angle)) fail("Member " + name + " has a grain angle that is not finite");
    return MemberProfile{std::move(name), std::move(clean), grain_angle};
}

// This is the shoelace sum, with the last point wrapping back to the first. The result is positive
// for counterclockwise order.
double polygon_area(const std::vector<Point>& points) {
    double area = 0.0;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % n];
        area += p[0] * q[1] - q[0] * p[1];
    }
    return area * 0.5;
}

// The sign is ignored, so either winding passes. Only an absolute area at or below kEpsilon fails.
void validate_profiles(const std::vector<MemberProfile>& profiles) {
    for (const MemberProfile& m : profiles) {
        if (std::fabs(polygon_area(m.points)) <= kEpsilon) fail("Member " + m.name + " produced a degenerate profile");
    }
}

// The first member with the name wins. The returned reference points into the vector, so it stays
// valid only while that vector is unchanged.
const MemberProfile& member_by_name(const std::vector<MemberProfile>& members, std::string_view name) {
    for (const MemberProfile& m : members)
        if (m.name == name) return m;
    fail("Calculated Fink geometry is missing member " + std::string(name));
}

}  // namespace tarvok::fink
