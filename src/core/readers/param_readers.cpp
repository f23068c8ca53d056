/*
 * Implements the shared reader family, raising every failure under the calling family's error
 * class. Number reads go through checked_float, which converts only the host failure kinds
 * selected by the family's masks and then rejects non-finite results. The outline helpers drop
 * repeated points, reject degenerate polygons and return the rest counter-clockwise. Member
 * lookups walk geometry.normal_members and return the first match.
 */
#include "param_readers.hpp"

#include <algorithm>
#include <cmath>

#include "../fink/fink.hpp"
#include "../host_math.hpp"

namespace tarvok::readers {

void fail(const ReaderFamily& f, const std::string& message) { throw CoreError(f.error_class(), message); }

void fail_yes_no(const ReaderFamily& f, std::string_view key) { fail(f, std::string(key) + kYesNoSuffix); }
void fail_not_positive(const ReaderFamily& f, std::string_view label) {
    fail(f, std::string(label) + kNotPositiveSuffix);
}
void fail_negative(const ReaderFamily& f, std::string_view label) { fail(f, std::string(label) + kNegativeSuffix); }

namespace {

// Non-host errors are never converted. A lookup failure is caught by kCatchAnyLookup, or by
// kCatchMissingKey only when it is a missing key. Each other kind needs its own bit, and unlisted
// kinds are never caught.
bool caught_by(unsigned caught, const CoreError& error) {
    if (!error.is_host()) return false;
    switch (error.host_kind()) {
        case HostErrorKind::Lookup:
            return (caught & kCatchAnyLookup) || ((caught & kCatchMissingKey) && error.host_missing_key());
        case HostErrorKind::Type:
            return caught & kCatchType;
        case HostErrorKind::Value:
            return caught & kCatchValue;
        case HostErrorKind::Overflow:
            return caught & kCatchOverflow;
        default:
            return false;
    }
}

}  // namespace

bool catches(const ReaderFamily& f, const CoreError& error) { return caught_by(f.caught, error); }

bool catches_lookup(const ReaderFamily& f, const CoreError& error) {
    // kCatchAsConversion makes the read reuse the conversion mask. With the defaults, a missing
    // key is converted but an IndexError is not.
    return caught_by(f.lookup_caught == kCatchAsConversion ? f.caught : f.lookup_caught, error);
}

void check_finite(const ReaderFamily& f, std::string_view key, double value) {
    if (!std::isfinite(value)) fail(f, std::string(f.not_finite_prefix) + std::string(key));
}

double required_float(const ReaderFamily& f, const Parameters& p, std::string_view key) {
    return checked_float(f, key, [&] { return p.item(key); });
}

double float_or(const ReaderFamily& f, const Parameters& p, std::string_view key, double default_value) {
    return checked_float(f, key, [&] { return p.get(key, default_value); });
}

// The match is exact, so " YES" fails. The returned literals outlive the call.
const char* checked_option(const ReaderFamily& f, std::string_view key, std::string_view upper) {
    if (upper == "YES") return "YES";
    if (upper == "NO") return "NO";
    fail_yes_no(f, key);
}

const char* option(const ReaderFamily& f, const Parameters& p, std::string_view key, std::string_view default_text) {
    return checked_option(f, key, upper_choice(p, key, default_text));
}

bool yes(const ReaderFamily& f, const Parameters& p, std::string_view key, std::string_view default_text) {
    return std::string_view(option(f, p, key, default_text)) == "YES";
}

// NaN compares false and passes, while -0.0 <= 0.0 holds, so -0.0 fails.
double positive(const ReaderFamily& f, double value, std::string_view label) {
    if (value <= 0.0) fail_not_positive(f, label);
    return value;
}

double nonnegative(const ReaderFamily& f, double value, std::string_view label) {
    if (value < 0.0) fail_negative(f, label);
    return value;
}

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

bool finite(const std::vector<Point>& points) {
    for (const Point& p : points)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
    return true;
}

double area(const std::vector<Point>& points) { return fink::polygon_area(points); }

std::vector<Point> profile(const ReaderFamily& f, std::vector<Point> points) {
    if (points.size() < 3 || std::fabs(area(points)) <= kEpsilon) fail(f, f.degenerate);
    // After the degenerate check the area is nonzero, so a negative area is reversed to give
    // counter-clockwise order.
    if (!(area(points) > 0.0)) std::reverse(points.begin(), points.end());
    return points;
}

// Only one closing point is dropped, judged by Euclidean distance, whereas cleaned_profile uses
// points_close.
std::vector<Point> closed_profile(const ReaderFamily& f, std::vector<Point> points) {
    if (points.size() >= 2 &&
        host_hypot(points.front()[0] - points.back()[0], points.front()[1] - points.back()[1]) <= kEpsilon)
        points.pop_back();
    return profile(f, std::move(points));
}

// Compacts in place: each point is compared with the last kept point, not with its original
// neighbour. Example: A, A' (near A), B, A'' (near A) becomes A, B, A''. A'' is then dropped as a
// closing repeat, leaving two points, which profile rejects.
std::vector<Point> cleaned_profile(const ReaderFamily& f, std::vector<Point> points) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (kept == 0 || !fink::points_close(points[i], points[kept - 1])) points[kept++] = points[i];
    }
    points.resize(kept);
    if (points.size() > 1 && fink::points_close(points.front(), points.back())) points.pop_back();
    return profile(f, std::move(points));
}

std::array<Point, 4> ordered_profile(const ReaderFamily& f, const Point& lower_eave, const Point& lower_ridge,
                                     const Point& upper_ridge, const Point& upper_eave) {
    std::array<Point, 4> points{lower_eave, lower_ridge, upper_ridge, upper_eave};
    if (ordered_profile_forward(f, points)) return points;
    return {upper_eave, upper_ridge, lower_ridge, lower_eave};
}

bool ordered_profile_forward(const ReaderFamily& f, const std::array<Point, 4>& points) {
    const double a = area({points.begin(), points.end()});
    if (std::fabs(a) <= kEpsilon) fail(f, f.degenerate);
    return a > 0.0;
}

// Compares through the host's own equality with the given host value; the overload below compares
// with C++ text.
HostValuePtr member_by_name(const ReaderFamily& f, const HostValue& geometry, const HostValue& name) {
    HostIteratorPtr members = geometry.attr("normal_members")->iter();
    while (HostValuePtr member = members->next()) {
        if (member->attr("name")->equals(name)) return member;
    }
    fail(f, std::string(f.missing_member_prefix) + name.text());
}

HostValuePtr member_by_name(const ReaderFamily& f, const HostValue& geometry, std::string_view name) {
    const HostIteratorPtr members = geometry.attr("normal_members")->iter();
    while (HostValuePtr member = members->next()) {
        if (member->attr("name")->equals_text(name)) return member;
    }
    fail(f, std::string(f.missing_member_prefix) + std::string(name));
}

double attr_float(const HostValue& obj, std::string_view name) { return obj.attr(name)->to_float(); }

// Reads only indices 0 and 1, so any further components are ignored.
Point point_of(const HostValue& point) { return Point{point.at(0)->to_float(), point.at(1)->to_float()}; }

Point attr_point(const HostValue& obj, std::string_view name) { return point_of(*obj.attr(name)); }

}  // namespace tarvok::readers
