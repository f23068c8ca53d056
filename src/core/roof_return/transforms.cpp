/*
 * Geometric helpers for the return solids: turning points and vectors about a vertical axis,
 * mirroring, moving and offsetting polygons. make_solid runs both checks on a base and extrusion
 * before packing them with their tags into a PrismSolid.
 */
#include "transforms.hpp"

#include <cmath>
#include <utility>

#include "../host_math.hpp"

namespace tarvok::roof_return {

// Turns in the xy plane about origin and keeps z. For example, (1, 0, 5) turned a quarter turn
// about (0, 0) becomes (0, 1, 5), up to rounding.
Vec3 rotate_z_point(const Vec3& point, double angle, const Vec2& origin) {
    const double dx = point[0] - origin[0];
    const double dy = point[1] - origin[1];
    const double c = host_cos(angle);
    const double s = host_sin(angle);
    return {(origin[0] + dx * c) - dy * s, (origin[1] + dx * s) + dy * c, point[2]};
}

Vec3 rotate_z_vector(const Vec3& vector, double angle) {
    const double c = host_cos(angle);
    const double s = host_sin(angle);
    return {vector[0] * c - vector[1] * s, vector[0] * s + vector[1] * c, vector[2]};
}

Vec3 translate_point(const Vec3& point, const Vec3& vector) {
    return {point[0] + vector[0], point[1] + vector[1], point[2] + vector[2]};
}

Polygon transform_base(const Polygon& base, std::optional<double> mirror_y_about, double rotation,
                       const Vec2& rotation_origin, const Vec3& translation) {
    Polygon out;
    out.reserve(base.size());
    // p is a copy, so base is left unchanged. Mirroring maps y to 2m - y; with m 5, y 2 becomes 8.
    for (Vec3 p : base) {
        if (mirror_y_about) p[1] = 2.0 * *mirror_y_about - p[1];
        out.push_back(translate_point(rotate_z_point(p, rotation, rotation_origin), translation));
    }
    return out;
}

// A vector has no position, so mirroring only negates y and nothing is translated.
Vec3 transform_vector(const Vec3& vector, bool mirror_y, double rotation) {
    Vec3 v = vector;
    if (mirror_y) v[1] = -v[1];
    return rotate_z_vector(v, rotation);
}

Polygon shift_base(const Polygon& base, double dx, double dy, double dz) {
    Polygon out;
    out.reserve(base.size());
    for (const Vec3& p : base) out.push_back({p[0] + dx, p[1] + dy, p[2] + dz});
    return out;
}

// The shift is distance times the normal's own length, so a non-unit normal moves the points by a
// different amount.
Polygon shift_polygon_along_normal(const Polygon& base, const Vec3& normal, double distance) {
    Polygon out;
    out.reserve(base.size());
    for (const Vec3& p : base)
        out.push_back({p[0] + normal[0] * distance, p[1] + normal[1] * distance, p[2] + normal[2] * distance});
    return out;
}

Vec3 scaled(const Vec3& normal, double length) { return {normal[0] * length, normal[1] * length, normal[2] * length}; }

void check_point_count(const std::string& name, std::size_t point_count) {
    if (point_count < 3) fail(name + " has fewer than three base points");
}

void check_extrusion(const std::string& name, const Vec3& extrusion) {
    const double length =
        std::sqrt((extrusion[0] * extrusion[0] + extrusion[1] * extrusion[1]) + extrusion[2] * extrusion[2]);
    if (length <= kEpsilon) fail(name + " has zero extrusion");
}

PrismSolid make_solid(std::string name, std::string kind, Polygon base, const Vec3& extrusion, SolidTags tags) {
    check_point_count(name, base.size());
    check_extrusion(name, extrusion);
    // The tag fields are moved into the solid only after both checks have passed.
    return PrismSolid{std::move(name),           std::move(kind),         std::move(base),
                      extrusion,                 std::move(tags.side),    std::move(tags.location),
                      std::move(tags.collection_role), std::move(tags.material_id), tags.support_offset,
                      std::move(tags.source)};
}

}  // namespace tarvok::roof_return
