// Closed outlines of the wall and ceiling solids: signed area, orientation
// and the finiteness test every plan passes before it is returned.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../fink/records.hpp"

namespace tarvok::walls {

using fink::Point;
using Outline = std::vector<Point>;

// Signed area, counter-clockwise positive (terms added in point order).
double signed_area(const Outline& points);

// The signed area of an outline that must not be degenerate: an absolute area
// within kEpsilon raises label + " produced a degenerate profile".
double checked_area(const ErrorClass& error, const Outline& points, std::string_view label);

// Reverses `points` in place unless its area (checked as above) is positive.
void orient(const ErrorClass& error, Outline& points, std::string_view label);

// The ceiling's outline rule: at least three points, then orient as above.
void orient_ceiling(const ErrorClass& error, Outline& points, std::string_view label);

bool finite(const Outline& points);
bool finite(std::initializer_list<double> values);

}  // namespace tarvok::walls
