// Type A roof battens: main battens along the building (one at the eave,
// regular ones up the slope, optionally one at the peak) and counter battens
// up the slope under them (one over each intermediate truss and one or two at
// each end of the building).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "../host.hpp"
#include "families.hpp"
#include "records.hpp"

namespace tarvok::roof {

// At most this many REGULAR battens on one roof side; a spacing that asks for
// more fails with "Batten spacing is too small".
inline constexpr std::size_t kMaxRegularBattens = 10000;
// At most this many counter battens over trusses (the truss array's own cap).
inline constexpr std::int64_t kMaxCounterTrusses = 100000;

// Inputs are read by attribute when the plan reaches them: of the geometry
// `phi` (and `ply`), of the envelope `sheathing_enabled`, `roof_planes` and
// of each plane `side`, `normal`, `eave`, `ridge`; of the array plan
// `gable_mode`, `array_length`, `truss_count`, `spacing`, `ply`.
FinkRoofBattenPlan calculate_fink_roof_batten_plan(const HostValue& geometry, const HostValue& array_plan,
                                                   const HostValue& roof_envelope, const Parameters& parameters);

// One main-batten section on the support line from `eave_support` to
// `ridge_support`: EAVE or REGULAR when `peak_offset` is absent (its eave edge
// `eave_offset` + `station_distance` up the slope), else the PEAK batten
// (its ridge edge `peak_offset` below the ridge end).
Outline main_profile(const Point& eave_support, const Point& ridge_support, const Point& tangent, const Point& normal,
                     double width, double height, double eave_offset, std::optional<double> station_distance,
                     std::optional<double> peak_offset);

// One counter-batten section, `height` thick above the line lower_eave..lower_ridge.
Outline counter_profile(const Point& lower_eave, const Point& lower_ridge, const Point& normal, double height);

// (effective spacing, distances of the REGULAR battens from the EAVE batten's
// eave-side edge, ascending).
std::pair<double, std::vector<double>> regular_main_distances(double slope_run, double width, double spacing,
                                                              double eave_offset, double peak_offset,
                                                              bool peak_enabled, bool peak_to_eave);

struct CounterCenter {
    const char* location;  // TRUSS, RAKE_FRONT, RAKE_BACK, GABLE_FRONT, GABLE_BACK
    std::int64_t station_index;
    double center;  // Y of the batten's middle
};

// The counter battens along the building; reads its keys on every call.
std::vector<CounterCenter> counter_centers(const HostValue& array_plan, const Parameters& parameters,
                                           double counter_width);

}  // namespace tarvok::roof
