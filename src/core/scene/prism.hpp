// Straight prisms of the scene: the prism layout shared by every outline
// extruded along Y, the member prism, the connector-plate box and the
// plywood gusset.
#pragma once

#include <vector>

#include "mesh_data.hpp"

namespace tarvok::scene {

// Twice the signed area of an outline: the sum over k of
// x_k * z_(k+1) - x_(k+1) * z_k in outline order (positive counter-clockwise).
double shoelace_sum(const std::vector<Point>& outline);

// The outline in counter-clockwise order: reversed when its shoelace sum is
// negative, kept otherwise (a zero sum keeps the given order).
std::vector<Point> counter_clockwise(const std::vector<Point>& outline);

// First ring (x * s, y_first, z * s), second ring at y_second, cap 0 in
// outline order, cap 1 reversed, then one side quad (i, j, n + j, n + i) per
// outline edge; wound outward (wind_ring_faces) for the outline's turn and
// the direction from y_first to y_second.
MeshData prism_layout(const std::vector<Point>& outline, double s, double y_first, double y_second);

// The faces of `rings` rings of n vertices each (ring r holds r * n to
// r * n + n - 1): the first ring as a cap in ring order, the last ring as a
// cap in reverse order, then for each pair of neighbouring rings one side
// quad (base + i, base + j, next + j, next + i) per ring edge, j = (i + 1) mod n.
void add_ring_faces(MeshData& mesh, int rings, int n);

// Faces [first, last) listed the other way round, keeping each face's first
// vertex: (a, b, c, d) becomes (a, d, c, b).
void reverse_faces(MeshData& mesh, std::size_t first, std::size_t last);

// Winds a mesh laid out as two caps (faces 0 and 1) and then its side faces
// outward. `turn` is the normal of cap 0 as listed dotted with the direction
// from the first ring to the last: above zero the caps face into the solid
// and are reversed, below zero the sides are, at zero nothing changes.
void wind_ring_faces(MeshData& mesh, double turn);

// The turn of a ring layout whose cap 0, as listed, faces against the
// direction of travel when its outline runs counter-clockwise (the X/Z
// outline extruded along Y, the Y/Z outline extruded along X with cap 0
// reversed, and the sweeps): minus the outline's shoelace sum times the
// signed length of travel.
inline double outline_turn(const std::vector<Point>& outline, double travel) {
    return -shoelace_sum(outline) * travel;
}

// A truss member: the counter-clockwise outline from y = -ply * scale to 0.
MeshData member_prism(const std::vector<Point>& outline, double scale, double ply);

// A connector-plate box of width, height and thickness (Blender units),
// centred on the origin: 8 vertices, 6 outward quads, broad faces first.
MeshData plate_box(double width, double height, double thickness);

// A plywood gusset: the counter-clockwise outline scaled, from y = -h to +h
// with h = thickness * scale / 2.
MeshData gusset_prism(const std::vector<Point>& outline, double scale, double thickness);

}  // namespace tarvok::scene
