/*
 * Turns straight-prism meshes, as read back from the host, into one UV pair per loop. Every rule
 * runs through map_polygons, which hands over one polygon's corner coordinates and a pointer to
 * that polygon's UV slots; the rule picks a projection by the polygon's index or its stored normal
 * and writes each corner with put_uv. The two grain rules share grain_uvs, which rotates the
 * outline plane by the grain angle and then maps a face either as a cap or as a side. Cosine, sine
 * and hypot come from the host math functions, so results follow the host's arithmetic.
 */
#include "uv_rules.hpp"

#include <algorithm>
#include <cmath>

#include "host_math.hpp"
#include "polygon_map.hpp"

namespace tarvok::scene {

std::vector<float> plate_uvs(const MeshView& mesh, double texture_width, double texture_height) {
    return map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        for (std::size_t k = 0; k < corners.size(); ++k) {
            auto [x, y, z] = corners[k];
            // The index follows plate_box's face order: faces 0 and 1 lie across Y and take x and
            // z, faces 2 and 4 lie across Z and take x and y, and faces 3 and 5 lie across X and
            // take z and y.
            if (index < 2) put_uv(uv, k, x / texture_width, z / texture_height);
            else if (index == 2 || index == 4) put_uv(uv, k, x / texture_width, y / texture_height);
            else put_uv(uv, k, z / texture_width, y / texture_height);
        }
    });
}

std::vector<float> gusset_uvs(const MeshView& mesh, double texture_width, double texture_height) {
    return map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        for (std::size_t k = 0; k < corners.size(); ++k) {
            auto [x, y, z] = corners[k];
            // Polygons 0 and 1 are the caps that prism_layout writes first and project onto X/Z;
            // every side projects onto X/Y.
            put_uv(uv, k, x / texture_width, (index < 2 ? z : y) / texture_height);
        }
    });
}

namespace {

// The grain plane of a prism: the two axes the outline spans (the grain
// angle runs from the first towards the second), the axis of its depth, and
// how its caps are told apart.
struct GrainPlane {
    // These are indices 0, 1 or 2 into a corner's (x, y, z) coordinates.
    int first, second, depth;
    bool caps_by_normal;  // a cap faces along the depth axis; else polygons 0 and 1
};

std::vector<float> grain_uvs(const MeshView& mesh, const GrainPlane& plane, double grain_angle,
                             double texture_length, double texture_width) {
    // The cosine and sine are worked out once per call, not once per polygon.
    const double c = host_cos(grain_angle);
    const double s = host_sin(grain_angle);
    // These buffers are cleared and refilled for each polygon, and the lambda captures them by
    // reference.
    std::vector<double> along, across;
    return map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        along.clear();
        across.clear();
        for (const auto& p : corners) {
            // This is a rotation by the grain angle: at angle 0, along is the first coordinate and
            // across the second; at pi/2, along is the second coordinate and across is minus the
            // first.
            along.push_back(p[plane.first] * c + p[plane.second] * s);
            across.push_back(-p[plane.first] * s + p[plane.second] * c);
        }
        bool cap = index < 2;
        if (plane.caps_by_normal) {
            auto n = normal_of(mesh, index);
            // When normals were not read back, normal_of gives (0, 0, 0); 0 >= 0 holds, so every
            // polygon is then treated as a cap.
            cap = std::fabs(n[plane.depth]) >=
                  std::max(std::fabs(n[plane.first]), std::fabs(n[plane.second]));
        }
        if (cap) {
            for (std::size_t k = 0; k < corners.size(); ++k)
                put_uv(uv, k, along[k] / texture_length, across[k] / texture_width);
            return;
        }
        if (corners.empty()) return;
        auto [amin, amax] = std::minmax_element(along.begin(), along.end());
        auto [cmin, cmax] = std::minmax_element(across.begin(), across.end());
        // A side runs with the grain when its spread along the grain is at least its spread across
        // it. For example, along spanning 10 and across 0.5 gives u = along / length; a tie also
        // counts as grain-wise.
        bool grain_wise = *amax - *amin >= *cmax - *cmin;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            double u = grain_wise ? along[k] / texture_length : across[k] / texture_width;
            // v comes from the depth coordinate, negated and divided by the texture width,
            // whichever way u was chosen.
            put_uv(uv, k, u, -corners[k][plane.depth] / texture_width);
        }
    });
}

}  // namespace

std::vector<float> wood_uvs(const MeshView& mesh, double grain_angle, double texture_length, double texture_width) {
    // X then Z span the grain plane, Y is the depth, and caps are polygons 0 and 1, which matches
    // prism_layout's face order.
    return grain_uvs(mesh, {0, 2, 1, false}, grain_angle, texture_length, texture_width);
}

std::vector<float> yz_wood_uvs(const MeshView& mesh, double grain_angle, double texture_length,
                               double texture_width) {
    // Y then Z span the grain plane, X is the depth, and caps are told apart by the stored normal
    // instead of by index.
    return grain_uvs(mesh, {1, 2, 0, true}, grain_angle, texture_length, texture_width);
}

std::array<double, 2> side_direction(const std::vector<std::array<double, 3>>& corners) {
    // All corners on one spot: no pair qualifies, whatever the order.
    bool all_same = std::all_of(corners.begin(), corners.end(), [&](const auto& c) {
        // Only X and Z are compared, so corners that differ only in Y count as one spot.
        return c[0] == corners.front()[0] && c[2] == corners.front()[2];
    });
    if (all_same) return {0.0, 0.0};
    // Each corner is paired with every corner, itself included; a pair with itself has length 0
    // and is passed over.
    for (const auto& first : corners) {
        for (const auto& second : corners) {
            double dx = second[0] - first[0];
            double dz = second[2] - first[2];
            double length = host_hypot(dx, dz);
            // The first pair farther apart than 1e-12 gives the direction, divided by its length
            // so it is a unit vector.
            if (length > 1e-12) {
                std::array<double, 2> dir{dx / length, dz / length};
                if (dir[0] != 0.0 || dir[1] != 0.0) return dir;
                break;
            }
        }
    }
    return {0.0, 0.0};
}

std::vector<float> extruded_wood_uvs(const MeshView& mesh, double texture_length, double texture_width) {
    return map_polygons(mesh, [&](std::size_t index, const auto& corners, float* uv) {
        auto [nx, ny, nz] = normal_of(mesh, index);
        // End faces are those whose normal lies mostly along Y; a zero normal (normals not read
        // back) passes this test, so every face is then an end face.
        if (std::fabs(ny) >= std::max(std::fabs(nz), std::fabs(nx))) {
            for (std::size_t k = 0; k < corners.size(); ++k)
                put_uv(uv, k, corners[k][0] / texture_width, corners[k][2] / texture_width);
            return;
        }
        auto [ex, ez] = side_direction(corners);
        for (std::size_t k = 0; k < corners.size(); ++k) {
            auto [x, y, z] = corners[k];
            // u runs along Y, the grain direction, and v is the corner's offset along the face's
            // X/Z direction; when side_direction returns (0, 0), every v is 0.
            put_uv(uv, k, y / texture_length, (x * ex + z * ez) / texture_width);
        }
    });
}

}  // namespace tarvok::scene
