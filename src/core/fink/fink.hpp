// The Fink truss core: heel resolution, the four heel solvers, the gable-end
// outlooker pass, the soffit cut and the truss array plan.
//
// Unit systems: public entries take the caller's unit value and upper-case it
// once (`unit_upper`); everything below them receives that upper-case text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../error.hpp"
#include "../host.hpp"
#include "records.hpp"

namespace tarvok::fink {

inline constexpr double kEpsilon = 1e-09;
inline constexpr ErrorClass kFinkError{"fink_truss_solver", "FinkCalculationError"};

// Upper bounds that keep bad input from running away.
inline constexpr long kMaxGableStudsPerSide = 10000;
inline constexpr long kMaxArrayTrusses = 100000;

[[noreturn]] inline void fail(const std::string& message) { throw CoreError(kFinkError, message); }

// ---- parameter and profile helpers ----
double fixed_inches(double value_inches, std::string_view unit_system);
double required_float(const Parameters& parameters, std::string_view key);
bool points_close(const Point& a, const Point& b);
MemberProfile profile(std::string name, const std::vector<Point>& points, double grain_angle = 0.0);
double polygon_area(const std::vector<Point>& points);
void validate_profiles(const std::vector<MemberProfile>& profiles);
const MemberProfile& member_by_name(const std::vector<MemberProfile>& members, std::string_view name);

// ---- heel resolution ----
FinkHeelPlan resolve_fink_heel(const Parameters& parameters, const HostValue& unit_system);
// The same with the unit system already in upper case.
FinkHeelPlan resolve_fink_heel_upper(const Parameters& parameters, const std::string& unit_upper);

// ---- heel solvers (unit already upper-cased by the caller) ----
FinkGeometry calculate_standard_fink(const Parameters& parameters, const std::string& unit_upper);
FinkGeometry calculate_wedge_fink(const Parameters& parameters, const std::string& unit_upper);
FinkGeometry calculate_slider_fink(const Parameters& parameters, const std::string& unit_upper);
FinkGeometry calculate_vertical_fink(const Parameters& parameters, const std::string& unit_upper);

// ---- structural outlookers of the gable-end truss ----
std::int64_t kelvo_round_positive(double value);
// (width along the slope, depth square to it) of the outlooker lumber; a size
// or orientation it does not know is reported as `error`.
std::pair<double, double> outlooker_dimensions(const Parameters& parameters, std::string_view unit_system,
                                               const ErrorClass& error = kFinkError);
bool structural_outlookers_active(const Parameters& parameters);
std::pair<double, double> structural_fascia_eave_datums(const FinkGeometry& geometry, const Parameters& parameters);
// nullopt: the pass does not apply and the geometry stays as it is.
std::optional<FinkGeometry> apply_structural_outlooker_gable_members(const FinkGeometry& geometry,
                                                                     const Parameters& parameters,
                                                                     const std::string& unit_system);

// ---- soffit cut of the top-chord tails ----
// nullopt: no cut applies and the profile stays as it is.
std::optional<MemberProfile> apply_soffit_cut_to_top_chord(const MemberProfile& profile, const std::string& side,
                                                           const FinkGeometry& geometry,
                                                           const Parameters& parameters);
FinkGeometry apply_fink_soffit_cut(const FinkGeometry& geometry, const Parameters& parameters);

// ---- entry ----
FinkGeometry calculate_fink(const Parameters& parameters, const HostValue& unit_system);
FinkGeometry calculate_fink_upper(const Parameters& parameters, const std::string& unit_upper);

// ---- truss array plan ----
std::vector<RemovedNumber> parse_removed_truss_numbers(const HostValue& value);
TrussArrayPlan calculate_truss_array_plan(const Parameters& parameters);

}  // namespace tarvok::fink
