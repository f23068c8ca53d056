// Hurricane ties: the two clips at the bearings of every normal truss, in
// truss-local coordinates. The truss is read by attribute only, and only
// when ties are on.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../fink/fink.hpp"
#include "../host.hpp"
#include "../readers/param_readers.hpp"

namespace tarvok::ties {

// parameters.get(key, default); a failure while getting the value is
// reported as a failed conversion is.
inline constexpr readers::ReaderFamily kTieReaders{
    .module = "hurricane_tie_planner",
    .error_name = "FinkTieCalculationError",
    .invalid_prefix = "Missing or invalid hurricane-tie parameter: ",
    .not_finite_prefix = "Hurricane-tie parameter is not finite: ",
    .caught = readers::kCatchTypeValue,
    .number_reader = readers::NumberReader::Get,
    .option_reader = readers::OptionReader::None,
    .outlines = readers::OutlineHelpers::None,
    .lookup_caught = readers::kCatchAnyLookup | readers::kCatchTypeValue,
    .number_name = "_finite_float",
    .text_keys = true,
    .sign_checks = readers::SignChecks::None,
};
inline constexpr ErrorClass kTieError = kTieReaders.error_class();

// The tie types a plan accepts.
inline constexpr std::array<const char*, 3> kSupportedTies{"H1", "H2.5A", "H10A"};

struct HurricaneTieSpec {
    std::string name;
    std::string asset_id;
    std::string side;
    std::array<double, 3> location{};
    double rotation_z = 0.0;
};

struct FinkTiePlan {
    bool enabled = false;
    std::string tie_type;
    double tie_inset = 0.0;
    std::vector<HurricaneTieSpec> normal_ties;
    // gable ties: always none
};

// value_inches unchanged for exactly "IMPERIAL", else times 25.4.
using fink::fixed_inches;
double finite_float(const Parameters& parameters, std::string_view key, double default_value);
FinkTiePlan calculate_fink_tie_plan(const HostValue& geometry, const Parameters& parameters,
                                    const HostValue& unit_system);

}  // namespace tarvok::ties
