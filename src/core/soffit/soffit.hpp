// The soffit planner: finish fascia along the eaves and rakes and the soffits
// under the eave and gable overhangs, or their forms around hip and full roof
// returns.
//
// The truss, the array plan and the return plan are read by attribute, each
// field when a step first needs it (LazyRecord); every failure is the
// planner's error class (kSoffitReaders) unless a host failure passes as it
// is.
#pragma once

#include <string_view>
#include <utility>

#include "../host.hpp"
#include "../lazy_record.hpp"
#include "../readers/param_readers.hpp"
#include "records.hpp"

namespace tarvok::soffit {

inline constexpr double kEpsilon = 1e-09;
inline constexpr const char* kSoffitTypes[] = {"ANGLED", "GABLE", "BOX"};

extern const readers::ReaderFamily kSoffitReaders;

// ---- prism builders ----
// An X/Z outline placed at station `y`, swept along Y by `pushpull` times the
// base's right-hand unit normal; fewer than three points or an area of at
// most kEpsilon fails with name + " produced a degenerate X/Z profile".
Prism xz_prism(std::string_view name, const Outline& points, double y, double pushpull);
// An X/Y outline placed at height `z`, swept along Z the same way
// (name + " produced a degenerate X/Y profile").
Prism xy_prism(std::string_view name, const Outline& points, double z, double pushpull);
// The two steps of each builder: the outline's test and the sign of its
// normal (+1.0 or -1.0), then the placed base and its sweep `direction *
// pushpull`.
double xz_direction(std::string_view name, const Outline& points);
double xy_direction(std::string_view name, const Outline& points);
Prism xz_place(const Outline& points, double y, double sweep);
Prism xy_place(const Outline& points, double z, double sweep);

// ---- eave points ----
// The last outline point objects of the first "TCL" and the first "TCR" of
// geometry.normal_members, as stored; either member missing fails with
// "Fink top-chord eave datums are unavailable".
std::pair<HostValuePtr, HostValuePtr> top_chord_eave_points(LazyRecord& geometry);
// The same as (x, z) pairs of floats.
std::pair<Point, Point> top_chord_eaves(LazyRecord& geometry);

// ---- return datums ----
FasciaDatums return_fascia_datums(LazyRecord& geometry, LazyRecord& roof_return_plan);
// `rake_depth` > 0 is the caller's guarantee.
RakeEnds return_rake_endpoints(LazyRecord& geometry, const Parameters& p, LazyRecord& roof_return_plan,
                               double rake_depth);

// ---- plans ----
// The pieces of a roof with hip or full returns; `settings` are recorded as
// given and steer which pieces are built.
FinkSoffitPlan calculate_return_soffit_plan(LazyRecord& geometry, LazyRecord& array_plan, const Parameters& p,
                                            LazyRecord& roof_return_plan, const SoffitSettings& settings);

// The public entry; `roof_return_plan` may be the host's none.
FinkSoffitPlan calculate_fink_soffit_plan(const HostValue& geometry, const HostValue& array_plan,
                                          const Parameters& p, const HostValue& roof_return_plan);

// The last step of both roads: a plan holding a float that is not finite
// fails with "Soffit plan produced a non-finite value".
void check_finite(const FinkSoffitPlan& plan);

}  // namespace tarvok::soffit
