/*
 * Turns plan geometry into MeshData for the building envelope: wall prisms, gutter and downspout
 * sweeps, and planar and insulation prisms, with every coordinate scaled by s. The sweeps place
 * one ring of section points per path point and join the rings with add_ring_faces. The winding is
 * then set by wind_ring_faces from a sign given by outline_turn or a Newell dot product.
 * gutter_frames must run first, because gutter_sweep reads one frame per path index. The downspout
 * and prism builders return their fault or false before replacing the output mesh.
 */
#include "envelope_prisms.hpp"

#include <cmath>

#include "host_math.hpp"
#include "prism.hpp"

namespace tarvok::scene {

namespace {

constexpr double kDegenerate = 1e-12;
constexpr double kTau = 6.283185307179586;  // math.tau

// The plan direction 90 degrees clockwise from a direction of travel.
std::array<double, 2> right_hand_normal(const std::array<double, 2>& t) { return {t[1], -t[0]}; }

// The Newell normal of a closed polygon, in its own order.
Point3 newell_normal(const std::vector<Point3>& base) {
    // For a counter-clockwise unit square in z = 0 the sum is (0, 0, 2): twice the area, pointing
    // to the side from which the points run counter-clockwise.
    const std::size_t n = base.size();
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [xi, yi, zi] = base[i];
        const auto [xj, yj, zj] = base[(i + 1) % n];
        nx += (yi - yj) * (zi + zj);
        ny += (zi - zj) * (xi + xj);
        nz += (xi - xj) * (yi + yj);
    }
    return {nx, ny, nz};
}

}  // namespace

MeshData wall_prism(const std::vector<Point>& outline, WallAxis axis, double depth_min, double depth_max, double s) {
    const double near = depth_min * s;
    const double far = depth_max * s;
    if (axis == WallAxis::Y) return prism_layout(outline, s, near, far);
    const int n = static_cast<int>(outline.size());
    MeshData mesh;
    // Vertices 0..n-1 form the near ring and n..2n-1 the far ring, each stored as (d, u, v)
    // scaled.
    for (double d : {near, far})
        for (const Point& p : outline) mesh.add_vertex(d, p[0] * s, p[1] * s);
    for (int i = n - 1; i >= 0; --i) mesh.face_vertices.push_back(i);
    mesh.close_face();
    for (int i = n; i < 2 * n; ++i) mesh.face_vertices.push_back(i);
    mesh.close_face();
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        mesh.face_vertices.insert(mesh.face_vertices.end(), {i, n + i, n + j, j});
        mesh.close_face();
    }
    // The caps and sides are laid out in one fixed order; wind_ring_faces then orients them by the
    // outline's turn over the depth span.
    wind_ring_faces(mesh, outline_turn(outline, far - near));
    return mesh;
}

GutterPathFault gutter_frames(const std::vector<Point>& path, std::vector<SweepFrame>& frames) {
    const std::size_t count = path.size();
    // Fewer than two points leaves frames as it was.
    if (count < 2) return GutterPathFault::Incomplete;
    std::vector<std::array<double, 2>> tangents;
    tangents.reserve(count - 1);
    for (std::size_t k = 0; k + 1 < count; ++k) {
        double dx = path[k + 1][0] - path[k][0];
        double dy = path[k + 1][1] - path[k][1];
        double length = host_hypot(dx, dy);
        if (length <= kDegenerate) return GutterPathFault::ZeroLengthSegment;
        tangents.push_back({dx / length, dy / length});
    }
    frames.clear();
    frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each end point takes its own segment's normal with miter 1, so the end rings stand
        // square.
        if (i == 0 || i + 1 == count) {
            auto [nx, ny] = right_hand_normal(tangents[i == 0 ? 0 : count - 2]);
            frames.push_back({nx, ny, 1.0});
            continue;
        }
        auto a = right_hand_normal(tangents[i - 1]);
        auto b = right_hand_normal(tangents[i]);
        // Worked example: a left turn from (1, 0) to (0, 1) gives normals (0, -1) and (1, 0),
        // bisector (0.707, -0.707) and denom 0.707, so the miter is 1.414. An offset d then lands
        // d away from both runs.
        double mx = a[0] + b[0];
        double my = a[1] + b[1];
        double mlen = host_hypot(mx, my);
        // The normals cancel when the path turns straight back, so the outgoing normal is used
        // with miter 1.
        if (mlen <= kDegenerate) {
            frames.push_back({b[0], b[1], 1.0});
            continue;
        }
        mx = mx / mlen;
        my = my / mlen;
        double denom = mx * b[0] + my * b[1];
        if (std::fabs(denom) <= kDegenerate) return GutterPathFault::InvalidMiter;
        frames.push_back({mx, my, 1.0 / denom});
    }
    return GutterPathFault::None;
}

MeshData gutter_sweep(const std::vector<Point>& outline, double anchor_x, const std::vector<Point>& path,
                      const std::vector<SweepFrame>& frames, double s) {
    MeshData mesh;
    mesh.coords.reserve(3 * path.size() * outline.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto [px, py] = path[i];
        const SweepFrame& f = frames[i];
        for (const auto& [x, z] : outline) {
            // Only x is offset along the frame and z keeps its height; an outline x equal to
            // anchor_x sits on the path.
            double offset = (x - anchor_x) * f.miter;
            mesh.add_vertex((px + f.nx * offset) * s, (py + f.ny * offset) * s, z * s);
        }
    }
    add_ring_faces(mesh, static_cast<int>(path.size()), static_cast<int>(outline.size()));
    // Each ring lies on the right-hand normal and Z, so it travels along the
    // path (every miter is positive).
    wind_ring_faces(mesh, outline_turn(outline, 1.0));
    return mesh;
}

DownspoutFault downspout_sweep(const std::vector<Point>& centerline, double y_center, const DownspoutSection& section,
                               double s, MeshData& mesh) {
    const std::size_t count = centerline.size();
    if (count < 2) return DownspoutFault::Incomplete;
    std::vector<std::array<double, 2>> across;
    across.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The first point looks forward, the last looks backward, and inner points span both
        // neighbours.
        const Point& from = centerline[i == 0 ? 0 : i - 1];
        const Point& to = centerline[i + 1 == count ? i : i + 1];
        double dx = to[0] - from[0];
        double dz = to[1] - from[1];
        double length = host_hypot(dx, dz);
        if (length <= kDegenerate) return DownspoutFault::ZeroLengthTangent;
        double tx = dx / length;
        double tz = dz / length;
        // The tangent turned a quarter turn in the x-z plane; a centre line heading straight down,
        // (0, -1), gives (1, 0).
        across.push_back({-tz, tx});
    }
    std::vector<std::array<double, 2>> offsets;
    if (section.round) {
        const int n = 24;
        double r = section.diameter * 0.5;
        for (int k = 0; k < n; ++k) {
            double theta = kTau * k / n;
            offsets.push_back({host_cos(theta) * r, host_sin(theta) * r});
        }
    } else {
        double hd = section.depth * 0.5;
        double hw = section.width * 0.5;
        offsets = {{hd, hw}, {-hd, hw}, {-hd, -hw}, {hd, -hw}};
    }
    // Reached only after every tangent has passed, so a fault leaves the caller's mesh untouched.
    mesh = MeshData();
    mesh.coords.reserve(3 * count * offsets.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto [x, z] = centerline[i];
        const auto [ux, uz] = across[i];
        // a moves across the centre line in x-z, and b moves along y from y_center.
        for (const auto& [a, b] : offsets) mesh.add_vertex((x + ux * a) * s, (y_center + b) * s, (z + uz * a) * s);
    }
    add_ring_faces(mesh, static_cast<int>(count), static_cast<int>(offsets.size()));
    // Each ring lies on (-tz, 0, tx) and Y, so it travels along the centre line.
    wind_ring_faces(mesh, outline_turn(offsets, 1.0));
    return DownspoutFault::None;
}

bool planar_prism(const std::vector<Point3>& base, const Point3& extrusion, double s, MeshData& mesh) {
    const int n = static_cast<int>(base.size());
    const auto [ex0, ex1, ex2] = extrusion;
    const auto [nx, ny, nz] = newell_normal(base);
    double dot = nx * ex0 + ny * ex1 + nz * ex2;
    // An extrusion lying in the base plane gives no volume; returning false leaves mesh untouched.
    if (std::fabs(dot) <= kDegenerate) return false;
    mesh = MeshData();
    for (const auto& [x, y, z] : base) mesh.add_vertex(x * s, y * s, z * s);
    for (const auto& [x, y, z] : base) mesh.add_vertex((x + ex0) * s, (y + ex1) * s, (z + ex2) * s);
    // A positive dot means the Newell normal already points along the extrusion, so the base cap
    // is reversed to face away and the top cap is kept in order. A negative dot flips both caps
    // and the side quads.
    const bool counter_clockwise = dot > 0.0;
    for (int k = 0; k < n; ++k) mesh.face_vertices.push_back(counter_clockwise ? n - 1 - k : k);
    mesh.close_face();
    for (int k = 0; k < n; ++k) mesh.face_vertices.push_back(counter_clockwise ? n + k : 2 * n - 1 - k);
    mesh.close_face();
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        if (counter_clockwise) mesh.face_vertices.insert(mesh.face_vertices.end(), {i, j, n + j, n + i});
        else mesh.face_vertices.insert(mesh.face_vertices.end(), {i, n + i, n + j, j});
        mesh.close_face();
    }
    return true;
}

bool insulation_prism(const std::vector<Point3>& base, const Point3& extrusion, double s, MeshData& mesh) {
    // There is no in-plane check here: a zero dot still builds the mesh and passes that zero to
    // wind_ring_faces.
    if (base.size() < 3) return false;
    const auto [dx, dy, dz] = extrusion;
    mesh = MeshData();
    for (const auto& [x, y, z] : base) mesh.add_vertex(x * s, y * s, z * s);
    for (const auto& [x, y, z] : base) mesh.add_vertex((x + dx) * s, (y + dy) * s, (z + dz) * s);
    add_ring_faces(mesh, 2, static_cast<int>(base.size()));
    const auto [nx, ny, nz] = newell_normal(base);
    wind_ring_faces(mesh, nx * dx + ny * dy + nz * dz);
    return true;
}

}  // namespace tarvok::scene
