// Mesh data handed between the scene core and the host: flat arrays only.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tarvok::scene {

using Point = std::array<double, 2>;  // (x, z) of an outline in the X/Z plane

// Vertices and faces of a mesh before it is filled: 3 coordinates per
// vertex, and the faces as one index list cut by `face_offsets` (face k runs
// from face_offsets[k] to face_offsets[k + 1]).
struct MeshData {
    std::vector<double> coords;
    std::vector<int> face_offsets{0};
    std::vector<int> face_vertices;

    std::size_t vertex_count() const { return coords.size() / 3; }
    std::size_t face_count() const { return face_offsets.size() - 1; }
    void add_vertex(double x, double y, double z) {
        coords.push_back(x);
        coords.push_back(y);
        coords.push_back(z);
    }
    void close_face() { face_offsets.push_back(static_cast<int>(face_vertices.size())); }
};

// A filled mesh as the host reads it back (single precision, as stored):
// vertex coordinates, polygon normals (optional), loop starts and totals of
// the polygons, and the vertex of every loop.
struct MeshView {
    const float* coords = nullptr;
    std::size_t vertex_count = 0;
    const float* normals = nullptr;
    const int* loop_start = nullptr;
    const int* loop_total = nullptr;
    std::size_t polygon_count = 0;
    const int* loop_vertex = nullptr;
    std::size_t loop_count = 0;
};

// The coordinates of a vertex as the host hands them out (doubles of the
// stored singles); a vertex index outside the mesh reads as the origin.
inline std::array<double, 3> vertex_of(const MeshView& mesh, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertex_count) return {0.0, 0.0, 0.0};
    const float* c = mesh.coords + 3 * static_cast<std::size_t>(index);
    return {static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])};
}

}  // namespace tarvok::scene
