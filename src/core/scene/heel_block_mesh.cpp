/*
 * Builds the closed mesh of a heel block. A block without holes goes straight to the prism layout;
 * a holed block is built by holed_block. For each of its two end edges, holed_block lays out the
 * end rectangle and the hole rings in that face's (y, v) plane, makes their vertices through
 * EndVertices, and has fill_end turn the tessellator's triangles into faces. The four side faces
 * joining the two rectangles and the bore quads joining matching ring points come after both ends,
 * because they reuse the vertex indices the ends recorded. Every face is wound by oriented_face
 * toward an explicit outward or inward direction.
 */
#include "heel_block_mesh.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <numbers>
#include <utility>

#include "error.hpp"
#include "host_math.hpp"
#include "prism.hpp"

namespace tarvok::scene {

namespace {

// Every block failure raised here uses this class; kIndexError is used for a too-short profile and
// is nested inside the geometry error for a bad tessellator position.
constexpr ErrorClass kGeometryError{"assembly_scene_builder", "FinkGeometryError"};
constexpr ErrorClass kIndexError{"builtins", "IndexError"};
// Hole-axis and end-edge lengths at or below this count as degenerate.
constexpr double kTiny = 1e-12;

// The block name is joined straight to `what`, so each `what` passed in begins with a space.
[[noreturn]] void block_error(const HeelBlock& block, const char* what) {
    throw CoreError(kGeometryError, "Heel block " + block.name + what);
}

// One hole face of the block: the end edge from `lower` to `upper` of the
// profile, extruded from y_min to y_max.
struct EndFrame {
    // `lower` is the profile point where v = 0, `height` is the end edge's length and the v extent
    // of the rectangle loop, and `vdir` is the unit direction of the edge in x/z with a zero y
    // component.
    Point lower;
    double height = 0.0;
    Vec3 vdir{};
};

// The vertices of one end, found again by their rounded (y, v) key.
class EndVertices {
public:
    // Only references to the mesh and frame are kept, so both must outlive this object; in
    // holed_block all three are locals of one loop pass.
    EndVertices(MeshData& mesh, const EndFrame& frame, double scale) : mesh_(mesh), frame_(frame), scale_(scale) {}

    // The vertex is placed from the unrounded point: x = lower.x + vdir.x * v, y = y, z = lower.z
    // + vdir.z * v, all times scale. With lower (0, 0), vdir (0, 0, 1) and scale 2, the point (3,
    // 1.5) becomes (0, 6, 3). Points that round to the same key share the first one's vertex.
    int index_of(const Point& yv) {
        // -0.0 and 0.0 are one key, as they are for the host's mapping.
        std::pair<double, double> key{round_to_12_places(yv[0]) + 0.0, round_to_12_places(yv[1]) + 0.0};
        // The proposed index is the current vertex count, which is right because add_vertex
        // appends just after; a repeated key returns the earlier index and adds nothing.
        auto [it, added] = known_.try_emplace(key, static_cast<int>(mesh_.vertex_count()));
        if (added) {
            const double v = yv[1];
            mesh_.add_vertex((frame_.lower[0] + frame_.vdir[0] * v) * scale_, yv[0] * scale_,
                             (frame_.lower[1] + frame_.vdir[2] * v) * scale_);
        }
        return it->second;
    }

private:
    MeshData& mesh_;
    const EndFrame& frame_;
    double scale_;
    std::map<std::pair<double, double>, int> known_;
};

void add_face(MeshData& mesh, const std::vector<int>& face) {
    mesh.face_vertices.insert(mesh.face_vertices.end(), face.begin(), face.end());
    mesh.close_face();
}

Vec3 negated(const Vec3& v) { return {-v[0], -v[1], -v[2]}; }

// The triangles of one end face, each corner mapped to a vertex of the mesh.
void fill_end(const HeelBlock& block, MeshData& mesh, const std::vector<std::vector<Point>>& loops,
              const std::vector<int>& flat_indices, const Vec3& desired, const Tessellator& tessellate) {
    // Concatenated in loop order, `flat` matches `flat_indices` position for position, so one
    // tessellator position indexes both.
    std::vector<Point> flat;
    for (const auto& loop : loops) flat.insert(flat.end(), loop.begin(), loop.end());
    const auto count = static_cast<std::int64_t>(flat_indices.size());
    for (const TessellatedFace& triangle : tessellate(loops)) {
        std::vector<int> face;
        face.reserve(triangle.size());
        for (const TessellatedEntry& entry : triangle) {
            if (entry.is_position) {
                std::int64_t k = entry.position;
                // A negative position counts from the end: with 10 points, -1 becomes 9, while -11
                // stays negative and is refused. A position too large for an integer and one out
                // of range get different nested messages.
                if (entry.position_fits && k < 0) k += count;
                if (!entry.position_fits || k < 0 || k >= count) {
                    const char* lookup = entry.position_fits ? "list index out of range"
                                                             : "cannot fit 'int' into an index-sized integer";
                    throw CoreError(kGeometryError, "Heel block " + block.name + " tessellation returned an invalid index",
                                    CoreError(kIndexError, lookup));
                }
                face.push_back(flat_indices[static_cast<std::size_t>(k)]);
                continue;
            }
            // A point entry maps to the nearest flat point by squared distance, the first of equal
            // minima winning because the test is strict.
            const double tx = entry.x, ty = entry.y;
            std::size_t best = 0;
            double best_distance = 0.0;
            for (std::size_t i = 0; i < flat.size(); ++i) {
                double dy = flat[i][0] - tx, dv = flat[i][1] - ty;
                double distance = dy * dy + dv * dv;
                if (i == 0 || distance < best_distance) {
                    best = i;
                    best_distance = distance;
                }
            }
            // The tolerance is relative to the point's size: for (200, 3) it is 1e-05 * 200 =
            // 0.002, so the match must lie within 0.002. The negated test also refuses a NaN
            // distance.
            double tolerance = 1e-05 * std::max({1.0, std::fabs(tx), std::fabs(ty)});
            if (flat.empty() || !(best_distance <= tolerance * tolerance))
                block_error(block, " tessellation returned an unknown vertex");
            face.push_back(flat_indices[best]);
        }
        // holed_block passes -axis for the first end and +axis for the second, so both end faces
        // point out of the block.
        add_face(mesh, oriented_face(std::move(face), mesh, desired));
    }
}

MeshData holed_block(const HeelBlock& block, double scale, const Tessellator& tessellate) {
    // Checked before any profile point is read.
    if (block.profile.size() < 4) throw CoreError(kIndexError, "tuple index out of range");
    const std::vector<Point>& p = block.profile;
    // End 0 is the edge p0 to p1 and end 1 is p3 to p2, so both run from their lower to their
    // upper point in the same sense; the axis runs from end 0's midpoint to end 1's.
    const std::pair<Point, Point> ends[2] = {{p[0], p[1]}, {p[3], p[2]}};
    Point mid[2];
    for (int e = 0; e < 2; ++e)
        mid[e] = {(ends[e].first[0] + ends[e].second[0]) * 0.5, (ends[e].first[1] + ends[e].second[1]) * 0.5};
    Vec3 axis{mid[1][0] - mid[0][0], 0.0, mid[1][1] - mid[0][1]};
    const double axis_length = host_hypot(axis[0], axis[2]);
    // The negated comparison also refuses a NaN length.
    if (!(axis_length > kTiny)) block_error(block, " has an invalid hole axis");
    axis = {axis[0] / axis_length, 0.0, axis[2] / axis_length};

    // All holes are checked before any vertex is made.
    for (const HeelHole& hole : block.holes)
        if (hole.segments > kMaxHoleSegments) block_error(block, " has too many hole segments");

    MeshData mesh;
    std::vector<int> outer_indices[2];
    std::vector<std::vector<int>> rings[2];
    Vec3 vdir0{};
    // Ring point i lies at angle -2 pi i / segments, and each bore face below uses the mid angle
    // of its two points.
    constexpr double kTurn = -2.0 * std::numbers::pi;  // one turn, clockwise in the (y, v) plane
    for (int e = 0; e < 2; ++e) {
        const auto& [lower, upper] = ends[e];
        EndFrame frame;
        frame.lower = lower;
        const double vx = upper[0] - lower[0], vz = upper[1] - lower[1];
        frame.height = host_hypot(vx, vz);
        if (!(frame.height > kTiny)) block_error(block, " has an invalid profile");
        frame.vdir = {vx / frame.height, 0.0, vz / frame.height};
        if (e == 0) vdir0 = frame.vdir;

        std::vector<std::vector<Point>> loops;
        loops.push_back({{block.y_min, 0.0}, {block.y_max, 0.0}, {block.y_max, frame.height}, {block.y_min, frame.height}});
        for (const HeelHole& hole : block.holes) {
            // The hole centre's x/z offset from `lower` is projected onto the edge direction to
            // give its v on this face; center[1] is used directly as its y.
            const double local_v = (hole.center[0] - lower[0]) * frame.vdir[0] + (hole.center[2] - lower[1]) * frame.vdir[2];
            std::vector<Point> ring;
            for (std::int64_t i = 0; i < hole.segments; ++i) {
                const double theta = kTurn * static_cast<double>(i) / static_cast<double>(hole.segments);
                ring.push_back({hole.center[1] + hole.radius * host_cos(theta), local_v + hole.radius * host_sin(theta)});
            }
            loops.push_back(std::move(ring));
        }
        // Every loop point of this end is checked before any vertex is made for it.
        for (const auto& loop : loops)
            for (const Point& yv : loop)
                if (!std::isfinite(yv[0]) || !std::isfinite(yv[1])) block_error(block, " has a coordinate that is not finite");

        // Each end gets its own EndVertices, so the two ends never share a vertex, even for equal
        // keys.
        EndVertices vertices(mesh, frame, scale);
        std::vector<int> flat_indices;
        for (std::size_t l = 0; l < loops.size(); ++l) {
            std::vector<int> indices;
            for (const Point& yv : loops[l]) indices.push_back(vertices.index_of(yv));
            flat_indices.insert(flat_indices.end(), indices.begin(), indices.end());
            // The four outer indices are kept for the side faces, and the ring indices are kept
            // per hole in hole order for the bores.
            if (l == 0) outer_indices[e] = std::move(indices);
            else rings[e].push_back(std::move(indices));
        }
        fill_end(block, mesh, loops, flat_indices, e == 0 ? negated(axis) : axis, tessellate);
    }

    // The rectangle runs (y_min, 0), (y_max, 0), (y_max, h), (y_min, h). The sides starting at
    // points 0 to 3 therefore face -vdir0, +Y, vdir0 and -Y; end 0's direction stands for both
    // ends.
    const Vec3 outside[4] = {negated(vdir0), {0.0, 1.0, 0.0}, vdir0, {0.0, -1.0, 0.0}};
    const std::vector<int>& o0 = outer_indices[0];
    const std::vector<int>& o1 = outer_indices[1];
    for (int e = 0; e < 4; ++e) {
        // The side from point 3 wraps back to point 0.
        int f = (e + 1) % 4;
        add_face(mesh, oriented_face({o0[e], o0[f], o1[f], o1[e]}, mesh, outside[e]));
    }
    for (std::size_t h = 0; h < block.holes.size(); ++h) {
        const std::int64_t segments = block.holes[h].segments;
        const std::vector<int>& r0 = rings[0][h];
        const std::vector<int>& r1 = rings[1][h];
        for (std::int64_t i = 0; i < segments; ++i) {
            const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % segments);
            // A ring point sits at y + r cos, plus vdir times r sin, so the negated direction at
            // the mid angle points toward the bore's axis. With 4 segments, face 0 uses phi =
            // -pi/4.
            const double phi = kTurn * (static_cast<double>(i) + 0.5) / static_cast<double>(segments);
            const double s = host_sin(phi);
            const Vec3 inward{-(vdir0[0] * s), -host_cos(phi), -(vdir0[2] * s)};
            add_face(mesh, oriented_face({r0[a], r0[b], r1[b], r1[a]}, mesh, inward));
        }
    }
    return mesh;
}

}  // namespace

Vec3 vector_cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double vector_dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += a[i] * b[i];
    return sum;
}

bool faces_against(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& desired) {
    Vec3 normal =
        vector_cross({p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}, {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]});
    double dot = 0.0;
    for (int k = 0; k < 3; ++k) dot += normal[k] * desired[k];
    return dot < 0.0;
}

std::vector<int> oriented_face(std::vector<int> face, const MeshData& mesh, const Vec3& desired) {
    if (face.size() < 3) return face;
    auto at = [&](int i) {
        const double* c = mesh.coords.data() + 3 * static_cast<std::size_t>(i);
        return Vec3{c[0], c[1], c[2]};
    };
    // Only the first three vertices decide the winding, so a face is taken to be planar and its
    // first corner not degenerate.
    if (faces_against(at(face[0]), at(face[1]), at(face[2]), desired)) std::reverse(face.begin(), face.end());
    return face;
}

// Non-finite values come back unchanged. Others are printed with twelve decimals and read back:
// 0.1 + 0.2 prints as 0.300000000000 and returns 0.3. The 400-byte buffer holds the widest finite
// double's 309 integer digits plus twelve decimals.
double round_to_12_places(double value) {
    if (!std::isfinite(value)) return value;
    char text[400];
    std::snprintf(text, sizeof text, "%.12f", value);
    return std::strtod(text, nullptr);
}

MeshData heel_block_mesh(const HeelBlock& block, double scale, const Tessellator& tessellate) {
    // The y bounds are scaled here, while the profile is passed unscaled along with `scale`.
    if (block.holes.empty()) return prism_layout(block.profile, scale, block.y_min * scale, block.y_max * scale);
    return holed_block(block, scale, tessellate);
}

}  // namespace tarvok::scene
