// UV rules of the envelope solids, over a mesh as the host reads it back
// (single-precision coordinates, polygon normals and loops). Every rule gives
// one (u, v) pair per loop in loop order, worked out in double precision from
// the stored values and stored as singles.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "mesh_data.hpp"

namespace tarvok::scene {

// The pairs of a rule that may leave polygons alone: `written[loop]` is 0
// for the loops of a skipped polygon, which keep what the layer holds.
struct UvWrite {
    std::vector<float> uv;
    std::vector<unsigned char> written;
};

// Roof sheathing: slope = x * p + z * q with (p, q) = (+-normal_z, |normal_x|)
// (plus on the left side). Slope faces (|N.z| > 0.25 and |N.y| < 0.75)
// slope/u, y/v (horizontal: y/u, slope/v); end faces (|N.y| >= 0.75) x/u,
// z/v; edge faces y/u, z/v.
std::vector<float> roof_sheathing_uvs(const MeshView& mesh, bool left, double normal_x, double normal_z,
                                      double texture_u, double texture_v, bool horizontal);

struct TextureSize {
    double width = 0.0, height = 0.0;
    bool usable() const { return width > 0.0 && height > 0.0; }
};

// Planar projection by the dominant normal axis, ties to Y, then X:
// |ny| >= |nx| and |ny| >= |nz|: x/w, z/h; else |nx| >= |nz|: y/w, z/h; else
// x/w, y/h. `sizes` holds one texture size per polygon; a polygon whose size
// is not usable is skipped.
UvWrite dominant_axis_uvs(const MeshView& mesh, const std::vector<TextureSize>& sizes);

// Wall cladding: the caps (the faces along the extrusion axis, "Y" or "X")
// take the along-wall coordinate and z less the offsets; the other faces the
// dominant projection with ties to Z, then X.
std::vector<float> wall_cladding_uvs(const MeshView& mesh, bool axis_y, double horizontal_offset,
                                     double vertical_offset, double width, double height);

// A roof plane's projection: along = co[first] * first_factor +
// co[second] * second_factor (up the slope), transverse = co[level] (along
// the eave). Axes are 0, 1, 2 for x, y, z.
struct SlopeProjection {
    int first;
    double first_factor;
    int second;
    double second_factor;
    int level;
};

// The left (or right) main roof plane at slope angle phi: along = x * (+-cos
// phi) + z * sin phi, transverse = y.
SlopeProjection main_roof_slope(bool left, double phi);
// A return plane at the front (or back) gable end at slope angle phi3:
// along = y * (+-cos phi3) + z * sin phi3, transverse = x.
SlopeProjection return_roof_slope(bool front, double phi3);

// U = transverse / u, V = along / v when `transverse_first`, else
// U = along / u, V = transverse / v; every face alike.
std::vector<float> slope_uvs(const MeshView& mesh, const SlopeProjection& projection, double texture_u,
                             double texture_v, bool transverse_first);

// The ridge cap: y/u, x/v on every face.
std::vector<float> ridge_cap_uvs(const MeshView& mesh, double texture_u, double texture_v);

// ---- the host's single-precision vectors ----

using Vec3f = std::array<float, 3>;
// Makes a vector unit length, exactly as the host's vector type does.
using Normalizer = std::function<Vec3f(const Vec3f&)>;

// The host vector's dot product: single-precision products summed in double
// precision, last component first.
double vector_dot(const Vec3f& a, const Vec3f& b);
// a x b in single precision.
Vec3f vector_cross(const Vec3f& a, const Vec3f& b);

// The grain of a roof-return lumber piece: faces within 60 degrees of square
// to the grain (|normal . grain| < 0.5) run along it (U along the grain over
// the length, V across it in the face over the width); the others are end
// grain (U along the extrusion projected into the face, or along the face's
// longest edge, V square to it, both over the width). `grain` is unit
// length; `extrusion` is the solid's, made unit here when its squared length
// is above 1e-18. A polygon whose directions degenerate is skipped.
UvWrite return_framing_uvs(const MeshView& mesh, const Vec3f& grain, const Vec3f& extrusion,
                           const Normalizer& normalize, double texture_length, double texture_width);

}  // namespace tarvok::scene
