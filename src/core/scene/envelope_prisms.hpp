// Meshes of the envelope solids: wall prisms along either axis, the mitered
// gutter sweep, the downspout sweep, the planar prism wound outward and the
// insulation prism. Every routine works on plain numbers in plan units and
// gives the mesh in Blender units (plan values times the scale `s`).
#pragma once

#include <array>
#include <vector>

#include "mesh_data.hpp"

namespace tarvok::scene {

using Point3 = std::array<double, 3>;

// ---- wall sheathing and cladding ----

enum class WallAxis { Y, X };

// The outline (u, v) extruded from depth_min to depth_max along the axis:
// "Y" puts a point at (u * s, d * s, v * s) with the prism layout's faces;
// "X" at (d * s, u * s, v * s) with cap 0 reversed, cap 1 in order and the
// side quads (i, n + i, n + j, j). Both wound outward (wind_ring_faces).
MeshData wall_prism(const std::vector<Point>& outline, WallAxis axis, double depth_min, double depth_max, double s);

// ---- gutters ----

// Where an outline point at offset d from the anchor line lands around a
// path point: the point plus (nx, ny) * d * miter.
struct SweepFrame {
    double nx, ny, miter;
};

enum class GutterPathFault { None, Incomplete, ZeroLengthSegment, InvalidMiter };

// The frames of a gutter path, or its first fault: the point count, then
// every segment, then the frames point by point. The ends stand square to
// their segments (right-hand normals); a corner takes the bisector of the
// two normals with the scale that keeps both runs at their offsets; a path
// that turns straight back takes the outgoing normal.
GutterPathFault gutter_frames(const std::vector<Point>& path, std::vector<SweepFrame>& frames);

// The outline (x, z) swept along the path (x, y): one ring per path point,
// offsets measured from anchor_x, heights kept; capped first and last rings,
// wound outward.
MeshData gutter_sweep(const std::vector<Point>& outline, double anchor_x, const std::vector<Point>& path,
                      const std::vector<SweepFrame>& frames, double s);

// ---- downspouts ----

struct DownspoutSection {
    bool round;            // 24 points on a circle of `diameter`, else a rectangle's 4 corners
    double diameter;       // round only
    double depth, width;   // rectangle only: across the centre line in X/Z, and along Y
};

enum class DownspoutFault { None, Incomplete, ZeroLengthTangent };

// One ring square to the local direction of the centre line (x, z) at every
// point, at the section's own size, joined ring to ring and wound outward;
// the centre line lies at y_center. Fails on fewer than two points, then on the first point
// whose direction (to the next point, from the previous one, or across both
// neighbours) is 1e-12 or less long.
DownspoutFault downspout_sweep(const std::vector<Point>& centerline, double y_center, const DownspoutSection& section,
                               double s, MeshData& mesh);

// ---- planar prisms and insulation ----

// The base polygon and base + extrusion, every face wound outward by the
// sign of the Newell normal's dot product with the extrusion. False, with
// nothing built, when that product is 1e-12 or less in magnitude.
bool planar_prism(const std::vector<Point3>& base, const Point3& extrusion, double s, MeshData& mesh);

// The base points and the same points moved by the extrusion, with the
// prism layout's faces, wound outward by the sign of the base's Newell
// normal dotted with the extrusion. False on fewer than three base points.
bool insulation_prism(const std::vector<Point3>& base, const Point3& extrusion, double s, MeshData& mesh);

}  // namespace tarvok::scene
