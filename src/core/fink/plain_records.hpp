// Truss records as plain host objects, read by attribute like the host's own
// records: for native tests and benchmarks of passes that take a record.
#pragma once

#include "../plain_host.hpp"
#include "records.hpp"

namespace tarvok::fink {

PlainValue plain_points(const std::vector<Point>& points);
PlainValue plain_member(const MemberProfile& member);
// Every field of the geometry, under its record name.
PlainValue plain_geometry(const FinkGeometry& geometry);
// The array plan's fields, stations included (removed numbers beyond 64 bits
// are left out: plain values hold 64-bit integers only).
PlainValue plain_array_plan(const TrussArrayPlan& plan);

}  // namespace tarvok::fink
