// Prisms of an outline in the Y/Z plane extruded along X (the members and
// plates of manufactured heel panels), and their wood-grain UVs.
#pragma once

#include <vector>

#include "mesh_data.hpp"

namespace tarvok::scene {

// First ring (x_min * s, y * s, z * s), second ring at x_max, in outline
// order; the x_min cap reversed, the x_max cap in order, then one side quad
// (i, n + i, n + j, j) per outline edge. Nothing is tested or re-wound.
MeshData x_prism(const std::vector<Point>& yz_outline, double x_min, double x_max, double scale);

// Wood grain in the Y/Z plane at `grain_angle` (radians from +Y towards +Z):
// along = y cos + z sin, across = -y sin + z cos, depth = x. Faces whose
// normal has |nx| >= max(|ny|, |nz|) (a zero normal included) map along /
// length, across / width; the others along / length when they run along the
// grain (ties included), else across / width, and -depth / width.
std::vector<float> yz_wood_uvs(const MeshView& mesh, double grain_angle, double texture_length,
                               double texture_width);

}  // namespace tarvok::scene
