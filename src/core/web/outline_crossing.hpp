// Whether a member outline folds over itself.
//
// An outline of n points P0 ... Pn-1 (closed by joining the last point to the
// first) crosses itself when two of its edges that share no point cross
// properly: each edge's end points lie strictly on opposite sides of the
// other edge's line. Touching and collinear edges do not count. Edges i and j
// (j >= i + 2) are tested, except the first and the last edge, which meet at
// P0.
#pragma once

#include <vector>

#include "../fink/records.hpp"

namespace tarvok::web {

// (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x), in exactly that
// order: positive when r lies left of the line from p to q.
double orientation(const fink::Point& p, const fink::Point& q, const fink::Point& r);

// True when the two segments (a, b) and (c, d) cross properly.
bool segments_cross(const fink::Point& a, const fink::Point& b, const fink::Point& c, const fink::Point& d);

// True when some pair of non-adjacent edges of the closed outline cross.
bool outline_crosses_itself(const std::vector<fink::Point>& outline);

}  // namespace tarvok::web
