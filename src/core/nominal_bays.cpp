/*
 * Lays out nominal bays from count, spacing and ply, and bounds the truss count before any layout.
 */
#include "nominal_bays.hpp"

#include <algorithm>

namespace tarvok::bays {

const char* location_text(BayLocation location) {
    switch (location) {
        case BayLocation::Regular: return "REGULAR";
        case BayLocation::Front: return "FRONT";
        case BayLocation::Back: return "BACK";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::int64_t checked_truss_count(const HostValue& truss_count, const ErrorClass& error) {
    const HostInt count = truss_count.to_index();
    // A value beyond int64 sets overflow; a negative count within range passes and yields no
    // interior bays.
    if (count.overflow != 0 || count.value > kMaxTrussCount || count.value < -kMaxTrussCount)
        throw CoreError(error, "The truss count of the truss array plan is out of range");
    return count.value;
}

std::vector<NominalBay> nominal_bays(double spacing, double ply, std::int64_t truss_count, bool gable_ends,
                                     double array_length) {
    // Example: 10 trusses with gable ends, spacing 24 and ply 1.5 give 9 interior bays, the first
    // at 23.25 and each 22.5 long. The front bay is 21.75 long, and the back bay runs from 239.25
    // for array_length - 242.25.
    const std::int64_t interior = std::max<std::int64_t>(gable_ends ? truss_count - 1 : truss_count - 3, 0);
    const double back_index = static_cast<double>(gable_ends ? truss_count : truss_count - 2);

    std::vector<NominalBay> out;
    out.reserve(static_cast<std::size_t>(interior) + 2);
    const double first = spacing - ply * 0.5;
    const double length = spacing - ply;
    for (std::int64_t k = 1; k <= interior; ++k)
        out.push_back({BayLocation::Regular, k, first + static_cast<double>(k - 1) * spacing, length});
    out.push_back({BayLocation::Front, 0, 0.0, spacing - ply * 1.5});
    out.push_back({BayLocation::Back, 0, back_index * spacing - ply * 0.5,
                   array_length - back_index * spacing - ply * 1.5});
    return out;
}

}  // namespace tarvok::bays
