#include "outline.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "../fink/fink.hpp"
#include "readers.hpp"

namespace tarvok::walls {

double signed_area(const Outline& points) { return fink::polygon_area(points); }

double checked_area(const ErrorClass& error, const Outline& points, std::string_view label) {
    const double area = signed_area(points);
    if (std::fabs(area) <= kEpsilon) fail(error, std::string(label) + " produced a degenerate profile");
    return area;
}

void orient(const ErrorClass& error, Outline& points, std::string_view label) {
    if (!(checked_area(error, points, label) > 0.0)) std::reverse(points.begin(), points.end());
}

void orient_ceiling(const ErrorClass& error, Outline& points, std::string_view label) {
    if (points.size() < 3) fail(error, std::string(label) + " produced a degenerate profile");
    orient(error, points, label);
}

bool finite(const Outline& points) {
    for (const Point& p : points)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
    return true;
}

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace tarvok::walls
