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
#include "../walls/readers.hpp"

namespace tarvok::ties {

inline constexpr ErrorClass kTieError{"hurricane_tie_planner", "FinkTieCalculationError"};
extern const walls::ReaderTexts kTieReaderTexts;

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
