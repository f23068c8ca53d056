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

// The arrays behind a MeshView, owned: what the host reads back in bulk.
struct MeshArrays {
    std::vector<float> coords;
    std::vector<float> normals;  // empty: not read
    std::vector<int> loop_start;
    std::vector<int> loop_total;
    std::vector<int> loop_vertex;

    MeshView view() const {
        MeshView v;
        v.coords = coords.data();
        v.vertex_count = coords.size() / 3;
        v.normals = normals.empty() ? nullptr : normals.data();
        v.loop_start = loop_start.data();
        v.loop_total = loop_total.data();
        v.polygon_count = loop_start.size();
        v.loop_vertex = loop_vertex.data();
        v.loop_count = loop_vertex.size();
        return v;
    }

    // What filling a mesh from `data` stores (single-precision coordinates,
    // one polygon per face, its loops in face order), normals left out.
    static MeshArrays stored(const MeshData& data) {
        MeshArrays a;
        a.coords.assign(data.coords.begin(), data.coords.end());
        for (std::size_t k = 0; k < data.face_count(); ++k) {
            a.loop_start.push_back(data.face_offsets[k]);
            a.loop_total.push_back(data.face_offsets[k + 1] - data.face_offsets[k]);
        }
        a.loop_vertex = data.face_vertices;
        return a;
    }
};

// The coordinates of a vertex as the host hands them out (doubles of the
// stored singles); a vertex index outside the mesh reads as the origin.
inline std::array<double, 3> vertex_of(const MeshView& mesh, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertex_count) return {0.0, 0.0, 0.0};
    const float* c = mesh.coords + 3 * static_cast<std::size_t>(index);
    return {static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])};
}

}  // namespace tarvok::scene
