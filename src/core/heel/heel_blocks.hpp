// Heel blocking between the trusses above both bearings: a solid heel block
// (with vent holes in the regular bays) or, for a tall vertical heel, a framed
// manufactured heel panel with its connector plates, per nominal truss bay and
// heel.
//
// The planner reads the truss and the array plan by attribute only, lazily:
// what a call never reaches is never read. Block outlines keep the point order
// given here (the scene side relies on it) and are never re-oriented.
//
// Unit systems: the plan entry upper-cases its unit once; every function
// below it receives a unit text and compares it with "IMPERIAL" exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../fink/fink.hpp"
#include "../host.hpp"
#include "../lazy_record.hpp"
#include "../nominal_bays.hpp"
#include "../readers/param_readers.hpp"

namespace tarvok::heel {

using Point = std::array<double, 2>;  // (x, z) or (y, z)
using Vec3 = std::array<double, 3>;
using Outline = std::vector<Point>;

using readers::kEpsilon;
// parameters.get(key, default); only a failed conversion is reported.
inline constexpr readers::ReaderFamily kHeelReaders{
    .module = "heel_block_planner",
    .error_name = "FinkHeelBlockError",
    .invalid_prefix = "Missing or invalid heel-block parameter: ",
    .not_finite_prefix = "Heel-block parameter is not finite: ",
    .caught = readers::kCatchTypeValue,
    .number_reader = readers::NumberReader::Get,
    .option_reader = readers::OptionReader::None,
    .outlines = readers::OutlineHelpers::None,
    .lookup_caught = readers::kCatchNothing,
    .number_name = "_parameter_float",
    .text_keys = true,
    .sign_checks = readers::SignChecks::None,
};
inline constexpr ErrorClass kHeelBlockError = kHeelReaders.error_class();

[[noreturn]] inline void fail(const std::string& message) { throw CoreError(kHeelBlockError, message); }

struct HeelBlockHole {
    Vec3 center{};
    Vec3 axis{};
    double radius = 0.0;
    std::int64_t segments = 24;
};

struct HeelBlockSolid {
    std::string name;
    std::string side;
    std::string location;
    std::int64_t panel_index = 0;
    std::string orientation;
    Outline profile;
    double y_min = 0.0;
    double y_max = 0.0;
    std::vector<HeelBlockHole> holes;
};

struct HeelPanelMember {
    std::string name;
    std::string panel_name;
    std::string member_name;
    std::string side;
    std::string location;
    std::int64_t panel_index = 0;
    Outline profile;
    double x_min = 0.0;
    double x_max = 0.0;
    double grain_angle = 0.0;
};

struct HeelPanelPlate {
    std::string name;
    std::string panel_name;
    std::string plate_name;
    std::string face;
    std::string side;
    std::string location;
    std::int64_t panel_index = 0;
    Outline profile;
    double x_min = 0.0;
    double x_max = 0.0;
};

struct FinkHeelBlockPlan {
    bool enabled = false;
    std::string orientation;
    bool manufactured_panels = false;
    bool holes_enabled = false;
    double hole_diameter = 0.0;
    std::vector<HeelBlockSolid> blocks;
    std::vector<HeelPanelMember> panel_members;
    std::vector<HeelPanelPlate> panel_plates;
};

// One bay: location text, index, extent along Y.
struct Bay {
    bays::BayLocation location;
    std::int64_t index;
    double y_min;
    double y_max;
};

// ---- records, readers and bays ----
// value_inches unchanged for exactly "IMPERIAL", else times 25.4.
using fink::fixed_inches;
double parameter_float(const Parameters& parameters, std::string_view key, double default_value);
// Reads spacing, ply, truss_count, gable_mode and array_length, in this order.
std::vector<Bay> bay_specs(LazyRecord& array_plan);
// "HEELBLOCK LEFT 3", "HEELBLOCK RIGHT FRONT"; `index_text` is the decimal index.
std::string block_name(std::string_view side, std::string_view location, std::string_view index_text);
std::string panel_name(std::string_view side, std::string_view location, std::string_view index_text);
Outline rect_profile(double y1, double y2, double z1, double z2);

// ---- solid blocks and vent holes ----
std::vector<double> hole_fractions(double spacing, std::string_view unit_system);
// `vertical`: orientation "VERTICAL"; `left`: side "LEFT".
Outline block_profile(LazyRecord& geometry, bool vertical, bool left);

// Where the holes of one block go across the bay: centre (x, z) and axis.
struct HoleLine {
    double x = 0.0;
    double z = 0.0;
    Vec3 axis{};
};
// `partner` is the outline's second point for a vertical block, its third
// for an angled one.
HoleLine hole_line(LazyRecord& geometry, bool vertical, bool left, const Point& first, const Point& partner);
std::vector<HeelBlockHole> block_holes(const HoleLine& line, double y_min, double y_max, double diameter,
                                       const std::vector<double>& fractions);

// ---- manufactured heel panels ----
struct PlatePoints {
    double y1 = 0.0;
    double y4 = 0.0;
    double z_bottom = 0.0;
    double z_top = 0.0;
};

struct Diagonal {
    Outline profile;
    double grain_angle = 0.0;
    PlatePoints plate_points;
};
Diagonal diagonal_profile(double y_min, double y_max, double z_bottom, double z_top, double web_depth);

struct PanelMembers {
    std::vector<HeelPanelMember> members;
    std::string panel_name;
    double x_min = 0.0;
    double x_max = 0.0;
    PlatePoints plate_points;
};
PanelMembers panel_members_for_bay(LazyRecord& geometry, std::string_view side, std::string_view location,
                                   std::int64_t index, double y_min, double y_max);
std::vector<HeelPanelPlate> panel_plates_for_bay(std::string_view panel_name, std::string_view side,
                                                 std::string_view location, std::int64_t index, double x_min,
                                                 double x_max, const PlatePoints& plate_points, double web_depth,
                                                 double plate_thickness, std::string_view unit_system);

// ---- entry ----
// `plates_enabled` (its truth value) and `plate_thickness` (float()) are read
// only when heel panels are made, the thickness only when plates are on.
FinkHeelBlockPlan calculate_fink_heel_block_plan(const HostValue& geometry, const HostValue& array_plan,
                                                 const Parameters& parameters, const HostValue& unit_system,
                                                 const HostValue& plates_enabled, const HostValue& plate_thickness);

}  // namespace tarvok::heel
