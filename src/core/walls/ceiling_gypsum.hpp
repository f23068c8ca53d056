// The ceiling plan: a gypsum board under the bottom chords of the whole
// array and, optionally, ceiling battens running along the building with the
// board hung below them.
//
// Of the records it reads span, ply and buttcut of the geometry and
// array_length and gable_mode of the array plan, and only when the ceiling is
// on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../host.hpp"
#include "outline.hpp"

namespace tarvok::walls {

// parameters[key]: the key is required, a missing one is reported.
inline constexpr readers::ReaderFamily kCeilingReaders{
    .module = "ceiling_gypsum_planner",
    .error_name = "FinkCeilingGypsumError",
    .invalid_prefix = "Missing or invalid ceiling-gypsum parameter: ",
    .not_finite_prefix = "Ceiling-gypsum parameter is not finite: ",
    .degenerate = "Ceiling geometry produced a degenerate profile",
    .caught = readers::kCatchTypeValue,
    .number_reader = readers::NumberReader::Required,
    .option_reader = readers::OptionReader::Flag,
    .outlines = readers::OutlineHelpers::VarargsFloat,
    .lookup_caught = readers::kCatchAnyLookup | readers::kCatchTypeValue,
    .number_name = "_float",
    .text_keys = true,
    .sign_checks = readers::SignChecks::Float,
};
inline constexpr ErrorClass kCeilingError = kCeilingReaders.error_class();

// More REGULAR battens than this end the plan with
// "Ceiling batten spacing is too small".
inline constexpr std::int64_t kMaxCeilingBattens = 100000;

// An outline with the ceiling's rule: at least three points, not degenerate,
// counter-clockwise (reversed otherwise); "Ceiling geometry produced a
// degenerate profile".
Outline ceiling_profile(Outline points);

// (y_min, y_max) of the ceiling along the building.
std::pair<double, double> longitudinal_limits(const HostValue& geometry, const HostValue& array_plan, double inset);

Outline batten_profile(double center_x, double top_z, double width, double height);

struct GypsumSolid {
    Outline profile;
    double y_min = 0.0;
    double y_max = 0.0;
    double thickness = 0.0;
    double inset = 0.0;
};

struct BattenSolid {
    std::string name;
    const char* location = "";
    std::int64_t station_index = 0;
    Outline profile;
};

struct CeilingPlan {
    bool enabled = false;
    bool battens_enabled = false;
    double thickness = 0.0;
    double inset = 0.0;
    double batten_height = 0.0;
    double batten_width = 0.0;
    double batten_spacing = 0.0;
    std::optional<GypsumSolid> gypsum;
    std::vector<BattenSolid> battens;  // every batten spans the gypsum's y_min .. y_max
};

CeilingPlan ceiling_gypsum_plan(const HostValue& geometry, const HostValue& array_plan,
                                const Parameters& parameters, const HostValue& unit_system);

}  // namespace tarvok::walls
