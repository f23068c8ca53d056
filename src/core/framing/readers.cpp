// The framing planner's parameter readers and outline helpers.
#include <algorithm>
#include <cmath>

#include "../fink/fink.hpp"
#include "../host_math.hpp"
#include "../walls/readers.hpp"
#include "framing.hpp"

namespace tarvok::framing {

namespace {

const walls::ReaderTexts kReaders{kFramingError, "Missing or invalid Phase 3 parameter: ",
                                  "Phase 3 parameter is not finite: ", walls::Lookup::Item, true};

bool close(const Point& a, const Point& b) {
    return std::fabs(a[0] - b[0]) <= kEpsilon && std::fabs(a[1] - b[1]) <= kEpsilon;
}

}  // namespace

// TEMPORARY until the shared host math carries it.
double host_tan(double x) {
    if (std::isinf(x)) throw CoreError(kValueError, "math domain error");
    return std::tan(x);
}

double read_float(const Parameters& parameters, std::string_view key) {
    return walls::read_finite(kReaders, parameters, key);
}

bool read_yes(const Parameters& parameters, std::string_view key, std::string_view default_text) {
    return walls::read_yes(kFramingError, parameters, key, default_text);
}

double positive(double value, std::string_view label) { return walls::positive(kFramingError, value, label); }
double nonnegative(double value, std::string_view label) { return walls::nonnegative(kFramingError, value, label); }

double read_positive(const Parameters& parameters, std::string_view key, std::string_view label) {
    return positive(read_float(parameters, key), label);
}
double read_nonnegative(const Parameters& parameters, std::string_view key, std::string_view label) {
    return nonnegative(read_float(parameters, key), label);
}

double fixed_inches(double value, std::string_view unit_system) {
    return unit_system == "IMPERIAL" ? value : value * 25.4;
}

double profile_area(const Profile& points) { return fink::polygon_area(points); }

Profile profile(Profile points) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (kept == 0 || !close(points[i], points[kept - 1])) points[kept++] = points[i];
    }
    points.resize(kept);
    if (points.size() > 1 && close(points.front(), points.back())) points.pop_back();
    if (points.size() < 3 || std::fabs(profile_area(points)) <= kEpsilon)
        fail("Phase 3 framing produced a degenerate profile");
    if (!(profile_area(points) > 0.0)) std::reverse(points.begin(), points.end());
    return points;
}

TopChordEaves top_chord_eaves(const HostValue& geometry) {
    const std::vector<HostValuePtr> members = geometry.attr("normal_members")->iterate();
    auto first_named = [&](std::string_view name) -> const HostValue* {
        for (const HostValuePtr& member : members)
            if (member->attr("name")->equals_text(name)) return member.get();
        return nullptr;
    };
    const HostValue* left = first_named("TCL");
    const HostValue* right = first_named("TCR");
    if (!left || !right) fail("Fink top-chord eave datums are unavailable");
    return {left->attr("points")->at(-1), right->attr("points")->at(-1)};
}

Slope read_slope(LazyRecord& geometry) {
    const double phi = geometry.number("phi");
    return {phi, host_sin(phi), host_cos(phi), host_tan(phi)};
}

bool return_enabled(const HostValue& roof_return_plan) {
    if (roof_return_plan.is_none()) return false;
    HostValuePtr enabled = roof_return_plan.attr_or_null("enabled");
    return enabled && enabled->truth();
}

}  // namespace tarvok::framing
