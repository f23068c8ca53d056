// The walk every UV rule makes over a mesh as the host reads it back: the
// coordinates of each polygon's loop vertices, in loop order.
#pragma once

#include <array>
#include <vector>

#include "mesh_data.hpp"

namespace tarvok::scene {

// Calls `rule(polygon index, corners, uv out)` for every polygon with the
// coordinates of its loops' vertices; `uv` points at the polygon's first pair.
// Polygons whose loops run past the end are left out.
template <class Rule>
std::vector<float> map_polygons(const MeshView& mesh, Rule&& rule) {
    std::vector<float> uv(2 * mesh.loop_count, 0.0f);
    std::vector<std::array<double, 3>> corners;
    for (std::size_t p = 0; p < mesh.polygon_count; ++p) {
        long start = mesh.loop_start[p];
        long total = mesh.loop_total[p];
        if (start < 0 || total < 0 || static_cast<std::size_t>(start + total) > mesh.loop_count) continue;
        corners.clear();
        for (long l = start; l < start + total; ++l) corners.push_back(vertex_of(mesh, mesh.loop_vertex[l]));
        rule(p, corners, uv.data() + 2 * start);
    }
    return uv;
}

inline void put_uv(float* uv, std::size_t corner, double u, double v) {
    uv[2 * corner] = static_cast<float>(u);
    uv[2 * corner + 1] = static_cast<float>(v);
}

// The polygon's normal as the host holds it; (0, 0, 0) when not read back.
inline std::array<double, 3> normal_of(const MeshView& mesh, std::size_t polygon) {
    if (!mesh.normals) return {0.0, 0.0, 0.0};
    const float* n = mesh.normals + 3 * polygon;
    return {static_cast<double>(n[0]), static_cast<double>(n[1]), static_cast<double>(n[2])};
}

}  // namespace tarvok::scene
