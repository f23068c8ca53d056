// The geometric toolkit of the returns: turning about a vertical axis,
// mirroring across a plane of constant y, moving, offsetting along a face
// normal, and the one builder of a planar prism solid.
//
// A positive angle turns +x toward +y. `transform_base` always mirrors, then
// turns, then moves; points keep their order, so a mirrored polygon winds the
// other way round (no consumer relies on the winding of a base).
#pragma once

#include <optional>
#include <string>

#include "records.hpp"

namespace tarvok::roof_return {

Vec3 rotate_z_point(const Vec3& point, double angle, const Vec2& origin = {0.0, 0.0});
Vec3 rotate_z_vector(const Vec3& vector, double angle);
Vec3 translate_point(const Vec3& point, const Vec3& vector);
Polygon transform_base(const Polygon& base, std::optional<double> mirror_y_about = std::nullopt,
                       double rotation = 0.0, const Vec2& rotation_origin = {0.0, 0.0},
                       const Vec3& translation = {0.0, 0.0, 0.0});
Vec3 transform_vector(const Vec3& vector, bool mirror_y = false, double rotation = 0.0);
Polygon shift_base(const Polygon& base, double dx = 0.0, double dy = 0.0, double dz = 0.0);
Polygon shift_polygon_along_normal(const Polygon& base, const Vec3& normal, double distance);
// Each component of `normal` times `length`.
Vec3 scaled(const Vec3& normal, double length);

// The checks of the solid builder, in this order: at least three base points
// ("<name> has fewer than three base points"), then an extrusion longer than
// 1e-09 ("<name> has zero extrusion").
void check_point_count(const std::string& name, std::size_t point_count);
void check_extrusion(const std::string& name, const Vec3& extrusion);

// Checks and builds one solid; every solid of a return plan is made here.
PrismSolid make_solid(std::string name, std::string kind, Polygon base, const Vec3& extrusion, SolidTags tags);

}  // namespace tarvok::roof_return
