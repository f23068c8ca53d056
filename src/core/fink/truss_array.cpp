// The truss array along the building: how many trusses stand between the
// front and back ends, where each one stands, which of them are gable-end
// trusses and which the user removed.
//
// The building runs along local Y from its front end (station 0.0) to its
// back end (station `array_length`). A truss occupies one ply from its
// station, so the back end truss stands at `array_length` - `ply`, and
// numbered truss n of a gabled array is centred on n * `spacing`.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../text.hpp"
#include "fink.hpp"

namespace tarvok::fink {
namespace {

constexpr double kEndClearancePlies = 1.5;

const std::string kInvalidNumber = "Invalid removed truss number: ";

// One removed number, converted by the host. Returns false when the item is
// dropped (zero or negative).
bool item_number(const HostValue& item, RemovedNumber& number) {
    HostInt converted;
    try {
        converted = item.to_int();
    } catch (const CoreError& e) {
        if (!e.is_host()) throw;
        // An unsuitable type or value is the user's typing; anything else
        // (an infinite real number, say) passes unchanged.
        if (e.host_kind() == HostErrorKind::Type || e.host_kind() == HostErrorKind::Value)
            throw CoreError(kFinkError, kInvalidNumber + item.text(), e);
        throw;
    }
    // Outside 64 bits: a huge negative number is dropped like any other; a
    // huge positive one is kept exactly (it removes no station).
    if (converted.overflow < 0) return false;
    number = RemovedNumber{converted.value, converted.overflow > 0 ? converted.digits : std::string()};
    return number.big() || number.value > 0;
}

}  // namespace

std::vector<RemovedNumber> parse_removed_truss_numbers(const HostValue& value) {
    if (value.is_none() || value.equals_text("") || value.equals_text("empty")) return {};

    std::vector<HostValuePtr> raw_values;
    if (value.is_text()) raw_values = value.split(",");
    else if (value.is_sequence()) raw_values = value.items();
    else fail("Removed truss numbers must be a list or comma-separated string");

    std::set<RemovedNumber> removed;
    RemovedNumber number;
    for (const HostValuePtr& item : raw_values) {
        if (item->is_none() || item->equals_text("")) continue;
        if (item_number(*item, number)) removed.insert(number);
    }
    return {removed.begin(), removed.end()};
}

TrussArrayPlan calculate_truss_array_plan(const Parameters& parameters) {
    const double array_length = required_float(parameters, "building_length");
    const double spacing = required_float(parameters, "truss_spacing");
    const double ply = required_float(parameters, "ply_thickness");

    if (std::min({array_length, spacing, ply}) <= 0.0)
        fail("Building length, truss spacing and ply must be positive");
    if (spacing > array_length - ply * kEndClearancePlies)
        fail("Building length is too short for the selected truss spacing");

    // Numbered trusses between the two end trusses. Together with the two
    // ends there are base_count + 2 trusses along the building; a quotient
    // above the cap already means more than the cap allows.
    const double quotient = array_length / spacing;
    const std::string too_many = "truss_spacing is too small: more than " + std::to_string(kMaxArrayTrusses) +
                                 " trusses along the building";
    if (!(quotient <= static_cast<double>(kMaxArrayTrusses))) fail(too_many);
    std::int64_t base_count = floor_to_int(quotient);
    const double remainder = (quotient - static_cast<double>(base_count)) * spacing;
    // The last numbered truss must stand at least one ply clear of the back
    // end truss.
    if (remainder < ply * kEndClearancePlies) base_count = base_count - 1;
    if (base_count < 1) fail("The selected building length does not allow a valid truss array");
    if (base_count + 2 > kMaxArrayTrusses) fail(too_many);

    const std::string raw_gable_mode = upper_choice(parameters, "gable_end_trusses", "NO");
    std::string gable_mode = "OFF";
    if (raw_gable_mode == "YES" || raw_gable_mode == "ON") gable_mode = "ON";
    else if (raw_gable_mode == "FRONT") gable_mode = "FRONT";

    const std::vector<RemovedNumber> removed = parse_removed_truss_numbers(*parameters.get("removed_truss_numbers"));
    auto is_removed = [&](std::int64_t n) {
        return std::binary_search(removed.begin(), removed.end(), RemovedNumber{n, {}});
    };
    auto numbered = [](std::int64_t n, double station) {
        return TrussStation{"TRUSS_" + std::to_string(n), station, "NORMAL", n};
    };

    std::vector<TrussStation> stations;
    const double back_station = array_length - ply;
    std::int64_t truss_count = 0;
    if (gable_mode == "ON" || gable_mode == "FRONT") {
        truss_count = base_count;
        const double first_station = spacing - ply / 2.0;
        stations.reserve(static_cast<std::size_t>(truss_count) + 2);
        stations.push_back(TrussStation{"TRUSS_GABLE_END_1", 0.0, "GABLE", std::nullopt});
        if (gable_mode == "ON")
            stations.push_back(TrussStation{"TRUSS_GABLE_END_2", back_station, "GABLE", std::nullopt});
        for (std::int64_t n = 1; n <= truss_count; ++n) {
            if (is_removed(n)) continue;
            stations.push_back(numbered(n, first_station + static_cast<double>(n - 1) * spacing));
        }
        // The back end always carries a truss, however few numbered ones
        // stand before it.
        if (gable_mode == "FRONT")
            stations.push_back(TrussStation{"TRUSS_TERMINAL", back_station, "NORMAL", std::nullopt});
    } else {
        // Without gable ends the two end trusses are numbered as well.
        truss_count = base_count + 2;
        stations.reserve(static_cast<std::size_t>(truss_count));
        for (std::int64_t n = 1; n <= truss_count; ++n) {
            if (is_removed(n)) continue;
            double station;
            if (n == 1) station = 0.0;
            else if (n == truss_count) station = back_station;
            else station = static_cast<double>(n - 1) * spacing - ply / 2.0;
            stations.push_back(numbered(n, station));
        }
    }

    // Along the building; on a tie the front gable end first, the back gable
    // end last, the others by name.
    auto order = [](const std::string& name) -> std::int64_t {
        if (name == "TRUSS_GABLE_END_1") return -2;
        if (name == "TRUSS_GABLE_END_2") return 1000000000;
        return 0;
    };
    std::stable_sort(stations.begin(), stations.end(), [&](const TrussStation& a, const TrussStation& b) {
        return std::forward_as_tuple(a.station, order(a.name), a.name) <
               std::forward_as_tuple(b.station, order(b.name), b.name);
    });

    TrussArrayPlan plan;
    plan.array_length = array_length;
    plan.spacing = spacing;
    plan.ply = ply;
    plan.gable_mode = gable_mode;
    plan.truss_count = truss_count;
    plan.uses_removal_array = !removed.empty();
    plan.removed_truss_numbers = removed;
    plan.stations = std::move(stations);
    return plan;
}

}  // namespace tarvok::fink
