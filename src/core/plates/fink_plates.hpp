// The plate plans of a Fink truss: metal plates for every heel type and
// plywood gussets, and the plan entry that chooses between them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plates.hpp"

namespace tarvok::plates {

// ---- joints of the Fink web ----

// Panel points of the Fink webs and the tilt of the side webs from the
// vertical. Reads span, scarf_total, phi, bottom_chord_top. Fails with "The
// Fink side-web plate rotation is undefined" when y2 - y7 is within kEpsilon
// of zero.
struct CommonJoints {
    double x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0, x6 = 0.0, x7 = 0.0, y7 = 0.0;
    double side_rotation = 0.0;
};
CommonJoints common_joints(const HostValue& geometry);

// ---- metal plates of the normal truss, one layout per heel type ----

std::vector<MetalPlate> standard_normal_plates(const HostValue& geometry, std::string_view unit_system);
std::vector<MetalPlate> wedge_normal_plates(const HostValue& geometry, std::string_view unit_system);
std::vector<MetalPlate> slider_normal_plates(const HostValue& geometry, std::string_view unit_system);
std::vector<MetalPlate> vertical_normal_plates(const HostValue& geometry, std::string_view unit_system);

MetalPlatePlan calculate_fink_metal_plate_plan(const HostValue& geometry, const Parameters& parameters,
                                               const HostValue& unit_system);

// ---- gusset outlines ----

// A gusset outline built point by point: each point must be finite, a point
// within kEpsilon (per axis) of the last one kept is dropped, and on finish a
// closing repeat of the first point is dropped; at least three points with an
// area above kEpsilon must remain. Messages name the gusset.
class WoodOutline {
public:
    explicit WoodOutline(std::string name) : name_(std::move(name)) {}
    void add(double x, double z);
    WoodPlate finish() &&;

private:
    std::string name_;
    std::vector<Point> kept_;
};
WoodPlate wood_plate(std::string name, const std::vector<Point>& points);

bool points_close(const Point& point1, const Point& point2);
// Signed shoelace area: positive for an anticlockwise outline.
double polygon_area(const std::vector<Point>& points);
// (span - x, z) for each point, in the same order.
std::vector<Point> mirror_points(const std::vector<Point>& points, double span);
// The first of geometry.normal_members whose str(name) is `name` (the member
// object itself); "The completed Fink geometry is missing member <name>".
HostValuePtr normal_member(const HostValue& geometry, std::string_view name);

// ---- gusset lengths: heel, top-chord/web, peak, bottom-chord/web ----

using WoodLengths = std::array<double, 4>;
inline constexpr const char* kWoodLengthKeys[4] = {"wood_heel_plate_length", "wood_tc_web_plate_length",
                                                   "wood_peak_plate_length", "wood_bc_web_plate_length"};
WoodLengths wood_dimension_defaults(const HostValue& geometry, std::string_view unit_system);
WoodLengths wood_dimensions(const HostValue& geometry, const Parameters& parameters, std::string_view unit_system,
                            bool validate_positive);

// ---- gussets of the normal truss ----

struct WoodCommonValues {
    double x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x7 = 0.0, y7 = 0.0, theta1 = 0.0, theta2 = 0.0;
};
WoodCommonValues wood_common_values(const HostValue& geometry);

using Quad = std::array<Point, 4>;
Quad standard_wood_tc_plate(const HostValue& geometry, double tc_web_length, double x2, double y2, double theta2);

// What the vertical-heel gussets read of the members "SWL" and "STL": the
// upper peak-side corner of the side web and the strut's corner on it, as the
// outlines hold them, and the strut angle abs(float(grain_angle)).
struct VerticalWoodContext {
    HostValuePtr swx4, swy4, strx4, stry4;
    double theta3 = 0.0;
};
VerticalWoodContext vertical_wood_context(const HostValue& geometry);
Quad vertical_wood_tc_plate(const HostValue& geometry, double tc_web_length, double theta2,
                            std::string_view unit_system);

std::vector<WoodPlate> wood_heel_plates(const HostValue& geometry, double heel_length, std::string_view unit_system);
std::vector<WoodPlate> wood_normal_plates(const HostValue& geometry, double heel_length, double tc_web_length,
                                          double peak_length, double bc_web_length, std::string_view unit_system);

WoodPlatePlan calculate_fink_wood_plate_plan(const HostValue& geometry, const Parameters& parameters,
                                             const HostValue& unit_system);

// ---- the Fink plan entry: metal or wood by "plate_type" ----

using FinkPlatePlan = std::variant<MetalPlatePlan, WoodPlatePlan>;
FinkPlatePlan calculate_fink_plate_plan(const HostValue& geometry, const Parameters& parameters,
                                        const HostValue& unit_system);

}  // namespace tarvok::plates
