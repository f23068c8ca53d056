/*
 * Appends return rafter and fascia solids to the caller's list, each as a FRONT instance and,
 * unless the array is front-only, a BACK instance. Hip rafters start as a raw profile in the plane
 * x = xvalue. transform_base then turns each one about a plan pivot and translates it, mirroring
 * the back copy first. Common rafters are shifted and mirrored directly. Every name is a prefix,
 * the side and the location joined, for example "HIP_RAFTER1_LEFT_FRONT".
 */
#include "rafters.hpp"

#include <cctype>
#include <cmath>
#include <numbers>

#include "../host_math.hpp"
#include "transforms.hpp"

namespace tarvok::roof_return {

namespace {

std::string located(const std::string& prefix, const std::string& side, const char* location) {
    std::string out = prefix;
    out += side;
    out += '_';
    out += location;
    return out;
}

// Material and support offset keep their defaults, and the source stays kReturnSource.
SolidTags rafter_tags(const std::string& side, const char* location) {
    SolidTags t;
    t.side = side;
    t.location = location;
    t.collection_role = "ROOF_RAFTER";
    return t;
}

// The FRONT instance of a hip rafter turned by `front_angle` about
// (xvalue, 0) and, with a back gable end, the BACK instance: the raw profile
// mirrored about (array_length - ply) * 0.5 and turned by `back_angle` about
// (xvalue, array_length - ply).
void append_hip_pair(Solids& solids, const std::string& prefix, const char* kind, const std::string& side,
                     const RecordView& array_plan, const TrussView& geometry, double xvalue, const Polygon& raw,
                     const Vec3& extrusion, double front_angle, double back_angle, const Vec3& translation_front,
                     const Vec3& translation_back) {
    // The front instance is not mirrored and pivots at (xvalue, 0). The extrusion is turned by the
    // same angle so it stays square to the profile.
    solids.push_back(make_solid(located(prefix, side, "FRONT"), kind,
                                transform_base(raw, std::nullopt, front_angle, {xvalue, 0.0}, translation_front),
                                transform_vector(extrusion, false, front_angle), rafter_tags(side, "FRONT")));
    if (front_only(array_plan)) return;
    const double ply = geometry.number("ply");
    const double array_length = array_plan.number("array_length");
    // Example: array_length 240 and ply 1.5 mirror about y = 119.25, and the back instance pivots
    // at y = 238.5. The extrusion gets the mirror flag to match.
    const double m = (array_length - ply) * 0.5;
    solids.push_back(make_solid(located(prefix, side, "BACK"), kind,
                                transform_base(raw, m, back_angle, {xvalue, array_length - ply}, translation_back),
                                transform_vector(extrusion, true, back_angle), rafter_tags(side, "BACK")));
}

}  // namespace

std::string upper(std::string text) {
    // Each char is cast through unsigned char before toupper, so negative char values do not make
    // the call undefined.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void append_hip_rafter1(Solids& solids, const std::string& side_text, const TrussView& geometry,
                        const RecordView& array_plan, double zeta, const HipProfile& p,
                        const Vec3& translation_front, const Vec3& translation_back) {
    const std::string side = upper(side_text);
    const bool left = side == "LEFT";
    // The left rafter lies at x = 0 and the right at x = span. Each is extruded by ply toward the
    // inside of the building.
    const double xvalue = left ? 0.0 : geometry.number("span");
    const Polygon raw{{xvalue, p.h1, p.v1}, {xvalue, p.h2, p.v2}, {xvalue, p.h3, p.v3}, {xvalue, p.h4, p.v4}};
    const double ply = geometry.number("ply");
    const Vec3 extrusion = left ? Vec3{ply, 0.0, 0.0} : Vec3{-ply, 0.0, 0.0};
    // The back angle is the negated front angle because the back profile has already been
    // mirrored.
    const double front_angle = left ? -zeta : zeta;
    const double back_angle = left ? zeta : -zeta;
    append_hip_pair(solids, "HIP_RAFTER1_", "RETURN_HIP_RAFTER1", side, array_plan, geometry, xvalue, raw, extrusion,
                    front_angle, back_angle, translation_front, translation_back);
}

void append_hip_rafter2(Solids& solids, const std::string& side_text, const TrussView& geometry,
                        const RecordView& array_plan, double return_extension, double return_length,
                        const std::array<double, 4>& h2y) {
    const std::string side = upper(side_text);
    const bool left = side == "LEFT";
    const double xvalue = left ? 0.0 : geometry.number("span");
    const double ply = geometry.number("ply");
    const double h2x1 = 0.0;
    // The hip runs at 45 degrees, so its length in plan is extension * kSqrt2, less ply. Example:
    // extension 12 and ply 1.5 give about 15.47.
    const double h2x3 = return_extension * kSqrt2 - ply;
    const Polygon raw{{xvalue, h2x1, h2y[0]}, {xvalue, h2x1, h2y[1]}, {xvalue, h2x3, h2y[2]}, {xvalue, h2x3, h2y[3]}};
    const Vec3 extrusion = left ? Vec3{ply, 0.0, 0.0} : Vec3{-ply, 0.0, 0.0};
    const double quarter = std::numbers::pi / 4.0;
    const double front_angle = left ? quarter : -quarter;
    const double back_angle = left ? -quarter : quarter;
    // The rafter is placed return_length in from the eave edge, less half a ply measured along the
    // diagonal. The front copy sits at y = -extension - ply and the back copy at y = extension.
    const double tx = left ? (return_length - geometry.number("overhang_left")) - (ply * 0.5) * kSqrt2
                           : (-return_length + geometry.number("overhang_right")) + (ply * 0.5) * kSqrt2;
    append_hip_pair(solids, "HIP_RAFTER2_", "RETURN_HIP_RAFTER2", side, array_plan, geometry, xvalue, raw, extrusion,
                    front_angle, back_angle, {tx, -return_extension - ply, 0.0}, {tx, return_extension, 0.0});
}

void append_front_back_axis_solid(Solids& solids, const std::string& name, const std::string& kind,
                                  const Polygon& profile_front, const Vec3& front_extrusion,
                                  const Polygon& profile_back, const Vec3& back_extrusion,
                                  const RecordView& array_plan, const std::string& side,
                                  const std::string& collection_role) {
    const std::string prefix = name + "_";
    SolidTags tags;
    tags.side = side;
    tags.location = "FRONT";
    tags.collection_role = collection_role;
    // The tags are copied for the front solid, then relabelled "BACK" and moved into the back
    // solid.
    solids.push_back(make_solid(located(prefix, side, "FRONT"), kind, profile_front, front_extrusion, tags));
    if (front_only(array_plan)) return;
    tags.location = "BACK";
    solids.push_back(make_solid(located(prefix, side, "BACK"), kind, profile_back, back_extrusion, std::move(tags)));
}

Polygon common_rafter_base(double xvalue, const TrussView& geometry, double return_extension, double phi3,
                           double ry1) {
    const double ply = geometry.number("ply");
    // The profile runs from y = -extension - ply to y = -ply. The bottom edge sits the web depth
    // below the top, measured vertically on phi3. Both edges rise extension * tan(phi3); for
    // example, 12 at tan 0.5 rises 6.
    const double rx1 = -return_extension - ply;
    const double rx2 = rx1;
    const double rx3 = rx1 + return_extension;
    const double rx4 = rx1 + return_extension;
    const double ry2 = ry1 - geometry.number("web_depth") / host_cos(phi3);
    const double ry4 = ry1 + return_extension * host_tan(phi3);
    const double ry3 = ry2 + return_extension * host_tan(phi3);
    return {{xvalue, rx1, ry1}, {xvalue, rx2, ry2}, {xvalue, rx3, ry3}, {xvalue, rx4, ry4}};
}

void append_common_rafter_instance(Solids& solids, const std::string& name, const Polygon& base,
                                   const std::string& side_text, const RecordView& array_plan,
                                   const TrussView& geometry, double dx) {
    const std::string side = upper(side_text);
    const double ply = geometry.number("ply");
    const Vec3 extrusion = side == "LEFT" ? Vec3{ply, 0.0, 0.0} : Vec3{-ply, 0.0, 0.0};
    const std::string prefix = name + "_";
    solids.push_back(make_solid(located(prefix, side, "FRONT"), "RETURN_COMMON_RAFTER", shift_base(base, dx), extrusion,
                                rafter_tags(side, "FRONT")));
    if (front_only(array_plan)) return;
    // The back copy maps y to 2m - y. Example: array_length 240 and ply 1.5 give m = 118.5, so y =
    // -13.5 maps to 250.5. dx is added while mirroring rather than through shift_base.
    const double mirror_about = array_plan.number("array_length") * 0.5 - ply;
    Polygon back;
    back.reserve(base.size());
    for (const Vec3& p : base) back.push_back({p[0] + dx, 2.0 * mirror_about - p[1], p[2]});
    solids.push_back(make_solid(located(prefix, side, "BACK"), "RETURN_COMMON_RAFTER", std::move(back), extrusion,
                                rafter_tags(side, "BACK")));
}

}  // namespace tarvok::roof_return
