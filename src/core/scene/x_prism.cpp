/*
 * Extrudes an outline drawn in the Y/Z plane along X, and maps wood grain onto such prisms.
 * x_prism puts ring 0 at x_min and ring 1 at x_max. It writes the x_min cap reversed, the x_max
 * cap in order, and one side quad per edge, and it never checks which way the outline turns.
 * yz_wood_uvs walks the host's read-back polygons directly. It rotates Y/Z by the grain angle,
 * sorts each face into an end face or a side by its stored normal, and writes one UV pair per
 * loop.
 */
#include "x_prism.hpp"

#include <algorithm>
#include <cmath>

#include "host_math.hpp"

namespace tarvok::scene {

MeshData x_prism(const std::vector<Point>& yz_outline, double x_min, double x_max, double scale) {
    const int n = static_cast<int>(yz_outline.size());
    MeshData mesh;
    mesh.coords.reserve(6 * yz_outline.size());
    for (double x : {x_min, x_max})
        for (const Point& p : yz_outline) mesh.add_vertex(x * scale, p[0] * scale, p[1] * scale);
    // The x_min cap lists vertices n-1 down to 0, the reverse of the x_max cap below.
    for (int i = n - 1; i >= 0; --i) mesh.face_vertices.push_back(i);
    mesh.close_face();
    for (int i = n; i < 2 * n; ++i) mesh.face_vertices.push_back(i);
    mesh.close_face();
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // The quad goes from ring 0 to ring 1 and back, (i, n+i, n+j, j), the reverse of
        // prism_layout's side order.
        mesh.face_vertices.insert(mesh.face_vertices.end(), {i, n + i, n + j, j});
        mesh.close_face();
    }
    return mesh;
}

std::vector<float> yz_wood_uvs(const MeshView& mesh, double grain_angle, double texture_length,
                               double texture_width) {
    const double c = host_cos(grain_angle);
    const double s = host_sin(grain_angle);
    // Loops of skipped polygons keep (0, 0).
    std::vector<float> uv(2 * mesh.loop_count, 0.0f);
    std::vector<double> along, across, depth;
    for (std::size_t p = 0; p < mesh.polygon_count; ++p) {
        const long start = mesh.loop_start[p], total = mesh.loop_total[p];
        // A polygon with no loops is skipped here, so minmax_element below never sees an empty
        // list.
        if (start < 0 || total <= 0 || static_cast<std::size_t>(start + total) > mesh.loop_count) continue;
        along.clear();
        across.clear();
        depth.clear();
        for (long l = start; l < start + total; ++l) {
            auto [x, y, z] = vertex_of(mesh, mesh.loop_vertex[l]);
            along.push_back(y * c + z * s);
            across.push_back(-y * s + z * c);
            depth.push_back(x);
        }
        // Without read-back normals, all three components are 0, so the test below holds and every
        // polygon is mapped as an end face.
        const float* n = mesh.normals ? mesh.normals + 3 * p : nullptr;
        const double nx = n ? std::fabs(n[0]) : 0.0, ny = n ? std::fabs(n[1]) : 0.0, nz = n ? std::fabs(n[2]) : 0.0;
        float* out = uv.data() + 2 * start;
        // An end face takes along / length and across / width, like the caps of the X/Z grain
        // rule.
        if (nx >= std::max(ny, nz)) {
            for (std::size_t k = 0; k < along.size(); ++k) {
                out[2 * k] = static_cast<float>(along[k] / texture_length);
                out[2 * k + 1] = static_cast<float>(across[k] / texture_width);
            }
            continue;
        }
        auto [amin, amax] = std::minmax_element(along.begin(), along.end());
        auto [cmin, cmax] = std::minmax_element(across.begin(), across.end());
        // A tie counts as grain-wise: a square face spreading 2 each way takes along / length.
        const bool grain_wise = *amax - *amin >= *cmax - *cmin;
        for (std::size_t k = 0; k < along.size(); ++k) {
            out[2 * k] = static_cast<float>(grain_wise ? along[k] / texture_length : across[k] / texture_width);
            // v comes from x, negated and divided by the texture width.
            out[2 * k + 1] = static_cast<float>(-depth[k] / texture_width);
        }
    }
    return uv;
}

}  // namespace tarvok::scene
