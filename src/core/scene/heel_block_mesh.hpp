// Heel blocks as closed meshes: a straight prism along Y, or, with vent
// holes, a block whose two hole faces are filled around the hole rings by
// the host's polygon tessellator and whose bores run from one face to the
// other. Faces of a holed block are wound for an explicit outward direction.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mesh_data.hpp"

namespace tarvok::scene {

using Vec3 = std::array<double, 3>;

// The right-handed cross product a × b.
Vec3 vector_cross(const Vec3& a, const Vec3& b);
// The sum of the products of paired components, up to the shorter length.
double vector_dot(const std::vector<double>& a, const std::vector<double>& b);
// True when the face through p1, p2, p3 (in that order) points against
// `desired`: the dot product of (p2 - p1) × (p3 - p1) with it is below zero.
bool faces_against(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& desired);
// `face` (vertex indices of `mesh`) in the order that faces `desired`: kept,
// or reversed as a whole when its first three vertices face against it.
// Faces of fewer than three indices are kept.
std::vector<int> oriented_face(std::vector<int> face, const MeshData& mesh, const Vec3& desired);

struct HeelHole {
    Vec3 center{};  // (x, y, z), parameter units
    double radius = 0.0;
    std::int64_t segments = 0;
};

struct HeelBlock {
    std::string name;
    // The X/Z outline. A holed block reads only its first four points.
    std::vector<Point> profile;
    double y_min = 0.0;
    double y_max = 0.0;
    std::vector<HeelHole> holes;
};

// One corner of a tessellated face: a position in the concatenated loops
// (negative positions count from the end), or a point of the plane.
struct TessellatedEntry {
    bool is_position = true;
    std::int64_t position = 0;
    bool position_fits = true;  // false: an integer beyond any position
    double x = 0.0;
    double y = 0.0;
};
using TessellatedFace = std::vector<TessellatedEntry>;
// The host's tessellator: loops of (y, v) points, the outer loop first.
using Tessellator = std::function<std::vector<TessellatedFace>(const std::vector<std::vector<Point>>& loops)>;

// Holes through a block beyond this count of ring points are refused.
inline constexpr std::int64_t kMaxHoleSegments = 4096;

// The mesh of one heel block, in Blender units (`scale` per parameter unit).
// Without holes the tessellator is not called. Failures are the scene
// builder's FinkGeometryError; a holed profile of fewer than four points is
// the host's IndexError.
MeshData heel_block_mesh(const HeelBlock& block, double scale, const Tessellator& tessellate);

// Python's round(value, 12): the value correctly rounded to twelve decimal
// places, exact halves to even.
double round_to_12_places(double value);

}  // namespace tarvok::scene
