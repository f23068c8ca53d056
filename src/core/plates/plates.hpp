// The connector-plate core shared by every plate plan: the plate records, the
// one plate error, the plate helpers (inch sizes, plate settings, checked
// metal plates) and the plates of the gable-end truss, which are the same for
// every web type.
//
// Geometry arguments are the caller's truss record, read by attribute
// (`HostValue::attr`) when a step needs a field, and only then; nothing of it
// is copied or kept.
//
// Unit systems: an entry upper-cases the caller's value once
// (`read_plate_settings` or `plate_unit_system`); the layouts receive that
// text and compare it exactly (`fixed_inches`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../fink/records.hpp"
#include "../host.hpp"

namespace tarvok::plates {

using fink::Point;

inline constexpr double kEpsilon = 1e-09;
inline constexpr ErrorClass kPlateError{"fink_connector_layout", "FinkPlateCalculationError"};

[[noreturn]] inline void fail(const std::string& message) { throw CoreError(kPlateError, message); }

// ---- records ----

// One metal plate: centre, sides before turning, turn in radians (a positive
// angle turns the plate's height direction from +z toward +x).
struct MetalPlate {
    std::string name;
    double center_x = 0.0;
    double center_z = 0.0;
    double width = 0.0;
    double height = 0.0;
    double rotation = 0.0;
    bool operator==(const MetalPlate&) const = default;
};

// One plywood gusset outline (closes implicitly from the last point to the first).
struct WoodPlate {
    std::string name;
    std::vector<Point> points;
    bool operator==(const WoodPlate&) const = default;
};

struct MetalPlatePlan {
    bool enabled = false;
    std::string plate_type;
    double thickness = 0.0;
    std::vector<MetalPlate> normal_plates;
    std::vector<MetalPlate> gable_plates;
    bool operator==(const MetalPlatePlan&) const = default;
};

struct WoodPlatePlan {
    bool enabled = false;
    std::string plate_type;
    double thickness = 0.0;
    std::vector<WoodPlate> normal_plates;
    std::vector<WoodPlate> gable_plates;
    double heel_plate_length = 0.0;
    double tc_web_plate_length = 0.0;
    double peak_plate_length = 0.0;
    double bc_web_plate_length = 0.0;
    bool operator==(const WoodPlatePlan&) const = default;
};

// ---- helpers ----

// A size stated in inches in the unit of `unit_system`: unchanged when it is
// exactly "IMPERIAL", times 25.4 otherwise.
double fixed_inches(double value_inches, std::string_view unit_system);

// float(parameters.get(key, default_value)). A conversion failure (TypeError,
// ValueError, OverflowError) becomes "Missing or invalid connector-plate
// parameter: <key>" with that failure as its cause; a result that is not
// finite, "Connector-plate parameter is not finite: <key>". Other failures of
// the lookup pass unchanged.
double parameter_float(const Parameters& parameters, std::string_view key, double default_value);
// The same rule for a value already looked up.
double parameter_float_of(const HostValue& value, std::string_view key);

// str(unit_system).upper(), which must be "IMPERIAL" or "METRIC" ("The
// connector-plate unit system is invalid" otherwise).
std::string plate_unit_system(const HostValue& unit_system);

// The settings every plate plan reads first, in this order: the unit system,
// "plates_option" (default "OFF") and "plate_type" (default "METAL"), both
// str(v).upper() and never trimmed, then "plate_thickness" through
// parameter_float with the default `default_thickness_inches` in the unit.
struct PlateSettings {
    std::string unit_system;
    std::string option;
    std::string plate_type;
    double thickness = 0.0;
    // The Fink plans switch plates on with "ON" or "YES".
    bool on_or_yes() const { return option == "ON" || option == "YES"; }
};
PlateSettings read_plate_settings(const Parameters& parameters, const HostValue& unit_system,
                                  double default_thickness_inches);

// The checks of a metal plate: the five numbers finite (in argument order),
// then a positive width and height.
enum class PlateFault { None, NonFinite, NonPositive };
PlateFault plate_fault(double center_x, double center_z, double width, double height, double rotation);
// "Connector plate <name> contains a non-finite calculation" /
// "Connector plate <name> must have positive dimensions".
[[noreturn]] void fail_plate(std::string_view name, PlateFault fault);
// A checked metal plate: the only way a plan makes one.
MetalPlate make_plate(std::string name, double center_x, double center_z, double width, double height,
                      double rotation);

// A left-hand plate and its right-hand partner at x = span - left_x, the same
// z and size, each checked as make_plate does (the left one first).
void append_plate_pair(std::vector<MetalPlate>& plates, std::string left_name, std::string right_name, double left_x,
                       double span, double z, double width, double height, double left_rotation,
                       double right_rotation);

// ---- gable-end truss ----

// The plates of the gable-end truss: the heel plates of the geometry's
// heel_type (compared exactly as stored), "PLPT" at the king post's apex,
// then gable_stud_plates. Reads span, scarf_total, bottom_chord_top, phi,
// heel_type (heel_height for a wedge heel), gable_members (the names, up to
// "KP"), peak_y, the points of "KP" and peak_x.
std::vector<MetalPlate> gable_plates(const HostValue& geometry, std::string_view unit_system);
// "PLPB" at the king post's foot, then "STT<n>" and "STB<n>" for every member
// named "ST" followed by digits, in member order.
std::vector<MetalPlate> gable_stud_plates(const HostValue& geometry, std::string_view unit_system);

// ---- reading the caller's records ----

// float(getattr(record, field))
double float_attr(const HostValue& record, std::string_view field);

}  // namespace tarvok::plates
