/*
 * Checks an outline's signed area and puts it in counter-clockwise order. A near-zero area raises
 * an error built from the caller's label.
 */
#include "outline.hpp"

#include <algorithm>
#include <cmath>

namespace tarvok::walls {

double checked_area(const ErrorClass& error, const Outline& points, std::string_view label) {
    const double area = readers::area(points);
    if (std::fabs(area) <= kEpsilon) fail(error, std::string(label) + " produced a degenerate profile");
    return area;
}

void orient(const ErrorClass& error, Outline& points, std::string_view label) {
    // A zero area has already failed, so only a negative area (or a NaN one) is reversed.
    if (!(checked_area(error, points, label) > 0.0)) std::reverse(points.begin(), points.end());
}

}  // namespace tarvok::walls
