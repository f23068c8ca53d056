/*
 * Computes per-loop UV coordinates for envelope meshes. Each function hands a lambda to
 * map_polygons, which runs it per polygon with that polygon's index, corners and output slots, and
 * put_uv stores one corner's pair. The projection is chosen per face from its normal, or from a
 * fixed slope, grain or extrusion direction. Each coordinate is divided by the texture size, so
 * one tile spans that many units. dominant_axis_uvs and return_framing_uvs also return a per-loop
 * written mask, set only for the polygons they mapped, so skipped faces can be told apart.
 */
#include "envelope_uvs.hpp"

#include <cmath>

#include "host_math.hpp"
#include "polygon_map.hpp"

namespace tarvok::scene {

namespace {

// The loops of a polygon, marked as written.
void mark_written(const MeshView& mesh, std::size_t polygon, std::vector<unsigned char>& written) {
    // A polygon's loops are contiguous: loop_total of them from loop_start.
    for (int l = 0; l < mesh.loop_total[polygon]; ++l) written[mesh.loop_start[polygon] + l] = 1;
}

}  // namespace

std::vector<float> roof_sheathing_uvs(const MeshView& mesh, bool left, double normal_x, double normal_z,
                                      double texture_u, double texture_v, bool horizontal) {
    const double side = left ? 1.0 : -1.0;
    // slope = side * normal_z * x + |normal_x| * z. With normal_x 0.6, normal_z 0.8 and left, the
    // point (10, 0, 5) gives 8 + 3 = 11.
    const double p = side * normal_z;
    const double q = std::fabs(normal_x);
    return map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        const std::array<double, 3> normal = normal_of(mesh, index);
        const double ny = normal[1], nz = normal[2];
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const auto [x, y, z] = corners[k];
            double slope = x * p + z * q;
            // Faces mostly up or down and not mostly along y take the slope mapping; faces mostly
            // along y take x and z, and the rest take y and z.
            if (std::fabs(nz) > 0.25 && std::fabs(ny) < 0.75) {
                // horizontal swaps which texture axis runs along the slope.
                if (horizontal) put_uv(uv, k, y / texture_u, slope / texture_v);
                else put_uv(uv, k, slope / texture_u, y / texture_v);
            } else if (std::fabs(ny) >= 0.75) {
                put_uv(uv, k, x / texture_u, z / texture_v);
            } else {
                put_uv(uv, k, y / texture_u, z / texture_v);
            }
        }
    });
}

UvWrite dominant_axis_uvs(const MeshView& mesh, const std::vector<TextureSize>& sizes) {
    UvWrite out;
    out.written.assign(mesh.loop_count, 0);
    out.uv = map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        // Polygons with no usable size are skipped and stay unmarked.
        if (index >= sizes.size() || !sizes[index].usable()) return;
        const auto [w, h] = sizes[index];
        const auto [nx, ny, nz] = normal_of(mesh, index);
        const double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const auto [x, y, z] = corners[k];
            // The dominant normal axis picks the projected plane; ties favour y, then x.
            if (ay >= ax && ay >= az) put_uv(uv, k, x / w, z / h);
            else if (ax >= az) put_uv(uv, k, y / w, z / h);
            else put_uv(uv, k, x / w, y / h);
        }
        mark_written(mesh, index, out.written);
    });
    return out;
}

std::vector<float> wall_cladding_uvs(const MeshView& mesh, bool axis_y, double horizontal_offset,
                                     double vertical_offset, double width, double height) {
    return map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        const auto [nx, ny, nz] = normal_of(mesh, index);
        const double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
        // A profile face has its normal dominant along y when axis_y is set, else along x. Only
        // these faces take the offsets, measured along the wall.
        const bool profile_face = axis_y ? (ay >= ax && ay >= az) : (ax >= ay && ax >= az);
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const auto [x, y, z] = corners[k];
            const double along = axis_y ? x : y;
            if (profile_face) put_uv(uv, k, (along - horizontal_offset) / width, (z - vertical_offset) / height);
            else if (az >= ax && az >= ay) put_uv(uv, k, x / width, y / height);
            else if (ax >= ay) put_uv(uv, k, y / width, z / height);
            else put_uv(uv, k, x / width, z / height);
        }
    });
}

SlopeProjection main_roof_slope(bool left, double phi) {
    const double c = host_cos(phi);
    // Here along = cos(phi) * x (negated on the right) + sin(phi) * z, and y is transverse. With
    // cos 0.8 and sin 0.6, the left point (10, 4, 5) gives along 11 and transverse 4.
    return {0, left ? c : -c, 2, host_sin(phi), 1};
}

SlopeProjection return_roof_slope(bool front, double phi3) {
    const double sign = front ? 1.0 : -1.0;
    const double c = host_cos(phi3);
    // For a return, along mixes y (signed by front or back) with z, and x is transverse.
    return {1, sign * c, 2, host_sin(phi3), 0};
}

std::vector<float> slope_uvs(const MeshView& mesh, const SlopeProjection& projection, double texture_u,
                             double texture_v, bool transverse_first) {
    const SlopeProjection& s = projection;
    return map_polygons(mesh, [&](std::size_t, const auto& corners, float* uv) {
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const auto& co = corners[k];
            double along = co[s.first] * s.first_factor + co[s.second] * s.second_factor;
            double transverse = co[s.level];
            // transverse_first puts the transverse coordinate in u.
            if (transverse_first) put_uv(uv, k, transverse / texture_u, along / texture_v);
            else put_uv(uv, k, along / texture_u, transverse / texture_v);
        }
    });
}

std::vector<float> ridge_cap_uvs(const MeshView& mesh, double texture_u, double texture_v) {
    return map_polygons(mesh, [&](std::size_t, const auto& corners, float* uv) {
        // u follows y and v follows x; z is not used.
        for (std::size_t k = 0; k < corners.size(); ++k) put_uv(uv, k, corners[k][1] / texture_u, corners[k][0] / texture_v);
    });
}

double vector_dot(const Vec3f& a, const Vec3f& b) {
    double d = 0.0;
    // Adds z, then y, then x, rounding each product to float before the double sum, so the result
    // follows this fixed order.
    for (int i = 2; i >= 0; --i) {
        float product = a[i] * b[i];
        d += static_cast<double>(product);
    }
    return d;
}

Vec3f vector_cross(const Vec3f& a, const Vec3f& b) {
    // Each product is rounded to float before the subtraction.
    float x1 = a[1] * b[2], x2 = a[2] * b[1];
    float y1 = a[2] * b[0], y2 = a[0] * b[2];
    float z1 = a[0] * b[1], z2 = a[1] * b[0];
    return {x1 - x2, y1 - y2, z1 - z2};
}

UvWrite return_framing_uvs(const MeshView& mesh, const Vec3f& grain, const Vec3f& extrusion,
                           const Normalizer& normalize, double texture_length, double texture_width) {
    constexpr double kTiny = 1e-18;
    // A zero-length extrusion is kept as it is rather than normalized.
    Vec3f unit_extrusion = vector_dot(extrusion, extrusion) > kTiny ? normalize(extrusion) : extrusion;
    UvWrite out;
    out.written.assign(mesh.loop_count, 0);
    std::vector<Vec3f> co;
    out.uv = map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        const auto [nx, ny, nz] = normal_of(mesh, index);
        const Vec3f normal = normalize({static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)});
        co.clear();
        for (const auto& [x, y, z] : corners)
            co.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        Vec3f axis_u, axis_v;
        double divide_u = texture_width;
        // When the grain lies roughly in the face's plane (|cos| under 0.5), u runs along the
        // grain over texture_length and v runs across it within the face.
        if (std::fabs(vector_dot(normal, grain)) < 0.5) {
            Vec3f across = vector_cross(normal, grain);
            // A zero cross product, as from a zero grain, leaves the face unwritten.
            if (vector_dot(across, across) <= kTiny) return;
            axis_u = grain;
            axis_v = normalize(across);
            divide_u = texture_length;
        } else {
            // Otherwise u is the extrusion with its part along the normal removed.
            const float t = static_cast<float>(vector_dot(unit_extrusion, normal));
            for (int i = 0; i < 3; ++i) {
                float along_normal = normal[i] * t;
                axis_u[i] = unit_extrusion[i] - along_normal;
            }
            // An extrusion along the normal leaves nothing in the face plane.
            if (vector_dot(axis_u, axis_u) <= kTiny) {
                // The face's longest edge, the first of equals in loop order.
                bool kept = false;
                double best = 0.0;
                for (std::size_t k = 0; k < co.size(); ++k) {
                    const Vec3f& a = co[k];
                    const Vec3f& b = co[(k + 1) % co.size()];
                    Vec3f edge{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                    double length_squared = vector_dot(edge, edge);
                    if (length_squared > best) {
                        best = length_squared;
                        axis_u = edge;
                        kept = true;
                    }
                }
                // A face whose edges all have zero length is skipped and left unwritten.
                if (!kept || best <= kTiny) return;
            }
            axis_u = normalize(axis_u);
            axis_v = vector_cross(normal, axis_u);
            if (vector_dot(axis_v, axis_v) <= kTiny) return;
            axis_v = normalize(axis_v);
        }
        for (std::size_t k = 0; k < co.size(); ++k)
            put_uv(uv, k, vector_dot(co[k], axis_u) / divide_u, vector_dot(co[k], axis_v) / texture_width);
        mark_written(mesh, index, out.written);
    });
    return out;
}

}  // namespace tarvok::scene
