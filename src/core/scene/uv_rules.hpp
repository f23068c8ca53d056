// UV rules of the straight prisms, over a mesh as the host reads it back.
// Every rule returns one (u, v) pair per loop, in loop order; the values are
// worked out in double precision from the stored single-precision
// coordinates and normals and stored as singles, as the host does.
#pragma once

#include <vector>

#include "mesh_data.hpp"

namespace tarvok::scene {

// The early return of every UV rule: a texture size is used only when both
// sizes are greater than zero (a size that is not a number counts as unusable).
inline bool texture_sizes_usable(double first, double second) { return first > 0.0 && second > 0.0; }

// Connector-plate box: broad faces (0, 1) x/width, z/height; faces 2 and 4
// x/width, y/height; every other face z/width, y/height.
std::vector<float> plate_uvs(const MeshView& mesh, double texture_width, double texture_height);

// Plywood gusset: caps (0, 1) x/width, z/height; sides x/width, y/height.
std::vector<float> gusset_uvs(const MeshView& mesh, double texture_width, double texture_height);

// Wood grain in the X/Z plane at `grain_angle` (radians from +X towards +Z;
// an infinite angle is the host's "math domain error"):
// caps along/length, across/width; sides along/length when they run along
// the grain (ties included), else across/width, and -y/width.
std::vector<float> wood_uvs(const MeshView& mesh, double grain_angle, double texture_length, double texture_width);

// The same grain rule in the Y/Z plane (radians from +Y towards +Z), depth
// along X, for prisms extruded along X: caps are the faces whose normal has
// |nx| >= max(|ny|, |nz|) (a zero normal included); sides give -x/width.
std::vector<float> yz_wood_uvs(const MeshView& mesh, double grain_angle, double texture_length,
                               double texture_width);

// Wood grain along Y: end faces (|ny| >= max(|nz|, |nx|)) x/width, z/width;
// side faces y/length and the offset along the face's X/Z direction / width.
std::vector<float> extruded_wood_uvs(const MeshView& mesh, double texture_length, double texture_width);

// The X/Z direction of a side face: the first pair of its corners (first
// corner in order, then every second corner in order) farther apart than
// 1e-12 (by the host's own hypot), as a unit vector; (0, 0) when no pair is.
std::array<double, 2> side_direction(const std::vector<std::array<double, 3>>& corners);

}  // namespace tarvok::scene
