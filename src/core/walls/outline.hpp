// Closed outlines of the wall and ceiling solids: orientation with the
// caller's label, and the shared pieces the wall and ceiling planners use
// (tolerance, finiteness test, field reads).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../fink/records.hpp"
#include "../readers/param_readers.hpp"

namespace tarvok::walls {

using fink::Point;
using Outline = std::vector<Point>;
using readers::attr_float;  // float(getattr(record, name)), host failures unchanged
using readers::finite;
using readers::kEpsilon;

[[noreturn]] inline void fail(const ErrorClass& error, const std::string& message) { throw CoreError(error, message); }

// The signed area of an outline that must not be degenerate: an absolute area
// within kEpsilon raises label + " produced a degenerate profile".
double checked_area(const ErrorClass& error, const Outline& points, std::string_view label);

// Reverses `points` in place unless its area (checked as above) is positive.
void orient(const ErrorClass& error, Outline& points, std::string_view label);

}  // namespace tarvok::walls
