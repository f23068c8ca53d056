// Ceiling insulation laid on the ceiling plane (z = -buttcut): one continuous
// blown layer over the whole array, or one batt per nominal truss bay. Every
// solid shares one cross-section in the X/Z plane, placed at a station along
// Y and extruded along Y.
//
// The truss and the array plan are read by attribute, lazily. The outline
// keeps its point order (it is never reordered); the extrusion's sign follows
// its winding.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../host.hpp"
#include "../lazy_record.hpp"
#include "../readers/param_readers.hpp"

namespace tarvok::insulation {

using Point = std::array<double, 2>;  // (x, z)
using Vec3 = std::array<double, 3>;

using readers::kEpsilon;
// parameters[key]: the key is required, a missing one is reported.
inline constexpr readers::ReaderFamily kInsulationReaders{
    .module = "insulation_planner",
    .error_name = "FinkInsulationError",
    .invalid_prefix = "Missing or invalid ceiling-insulation parameter: ",
    .not_finite_prefix = "Ceiling-insulation parameter is not finite: ",
    .caught = readers::kCatchTypeValue,
    .number_reader = readers::NumberReader::Required,
    .option_reader = readers::OptionReader::Flag,
    .outlines = readers::OutlineHelpers::None,
    .lookup_caught = readers::kCatchAnyLookup | readers::kCatchTypeValue,
    .number_name = "_float",
    .text_keys = true,
    .sign_checks = readers::SignChecks::None,
};
inline constexpr ErrorClass kInsulationError = kInsulationReaders.error_class();

inline constexpr std::array<const char*, 3> kInsulationTypes{"BATT", "BLOWN", "NONE"};
inline constexpr std::array<const char*, 5> kInsulationMaterials{"PFG", "YFG", "BFG", "RKW", "CLL"};

struct InsulationSolid {
    std::string name;
    std::string insulation_type;
    std::vector<Vec3> base;
    Vec3 extrusion{};
    std::string material_id;
    std::string bay_role;
};

struct FinkInsulationPlan {
    bool enabled = false;
    std::string insulation_type;
    std::string material_id;
    double depth = 0.0;
    double heel_height = 0.0;
    std::vector<InsulationSolid> solids;
};

bool yes(const Parameters& parameters, std::string_view key, std::string_view default_text);
// parameters[key] as a finite float; the key is required.
double required_float(const Parameters& parameters, std::string_view key);
// Reads span, buttcut, heel_height and, for a depth above the heel, phi.
std::vector<Point> insulation_profile(LazyRecord& geometry, double depth);

// Base points and extrusion of one solid (the texts are the caller's).
struct Prism {
    std::vector<Vec3> base;
    Vec3 extrusion{};
};
// `name` only names the failures.
Prism solid_prism(std::string_view name, const std::vector<Point>& profile, double y0, double length);

FinkInsulationPlan calculate_fink_insulation_plan(const HostValue& geometry, const HostValue& array_plan,
                                                  const Parameters& parameters);

}  // namespace tarvok::insulation
