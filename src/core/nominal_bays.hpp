// The nominal truss bays along the building: the gaps between neighbouring
// trusses of a regular array, derived from the truss count, the spacing, the
// ply, the gable mode and the array length alone (stations and removed
// trusses are not consulted). Heel blocks and batt insulation are laid out on
// them.
//
// An array whose ends carry gable-end trusses ("ON", "FRONT") has a gap before
// every numbered truss but the first, so truss_count - 1 interior bays; one
// without them numbers its two end trusses as well, so truss_count - 3. Never
// fewer than none: a single numbered truss leaves only the two end bays.
#pragma once

#include <cstdint>
#include <vector>

#include "error.hpp"
#include "host.hpp"

namespace tarvok::bays {

enum class BayLocation { Regular, Front, Back };

// "REGULAR", "FRONT", "BACK"
const char* location_text(BayLocation location);

struct NominalBay {
    BayLocation location;
    std::int64_t index;  // 1, 2, ... for interior bays; 0 for the end bays
    double start;        // along Y
    double length;
};

// The largest truss count an array plan can hold.
inline constexpr std::int64_t kMaxTrussCount = 100000;

// The truss count of an array plan as an integer (operator.index: a float or a
// text is the host's TypeError, as a count of bays it is); one beyond
// kMaxTrussCount either way
// raises `error` (such an array cannot come from a truss array plan, and its
// bays would not fit in memory).
std::int64_t checked_truss_count(const HostValue& truss_count, const ErrorClass& error);

// The bays in the order interior 1 .. n, front, back. `gable_ends` is true for
// gable mode "ON" or "FRONT". Interior bay k starts at
// (spacing - ply * 0.5) + (k - 1) * spacing and is spacing - ply long; the
// front bay runs from 0.0 for spacing - ply * 1.5; the back bay starts at
// b * spacing - ply * 0.5 and runs for array_length - b * spacing - ply * 1.5,
// with b = truss_count (gable ends) or truss_count - 2.
std::vector<NominalBay> nominal_bays(double spacing, double ply, std::int64_t truss_count, bool gable_ends,
                                     double array_length);

}  // namespace tarvok::bays
