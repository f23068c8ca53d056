/*
 * Builds the straight prisms as MeshData. An outline is first put in counter-clockwise order by
 * its shoelace sum. prism_layout then lays it out as two rings of vertices along Y, and
 * add_ring_faces gives it two caps and one side quad per edge. wind_ring_faces finally turns every
 * face outward, using the sign from outline_turn. member_prism and gusset_prism differ only in the
 * Y range they hand to prism_layout, while plate_box writes its eight vertices and six faces
 * directly. Faces always come caps first, then sides, so polygons 0 and 1 of these meshes are the
 * caps.
 */
#include "prism.hpp"

#include <algorithm>

namespace tarvok::scene {

double shoelace_sum(const std::vector<Point>& outline) {
    const std::size_t n = outline.size();
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Point& a = outline[k];
        // The modulo closes the outline, so the last edge runs from the final point back to the
        // first; an empty outline skips the loop and sums to 0.
        const Point& b = outline[(k + 1) % n];
        sum += a[0] * b[1] - b[0] * a[1];
    }
    return sum;
}

std::vector<Point> counter_clockwise(const std::vector<Point>& outline) {
    std::vector<Point> out(outline);
    // Only a negative sum reverses. For example, (0,0),(0,1),(1,1),(1,0) sums to 0 - 1 - 1 + 0 =
    // -2, so it comes back as (1,0),(1,1),(0,1),(0,0).
    if (shoelace_sum(outline) < 0.0) std::reverse(out.begin(), out.end());
    return out;
}

MeshData prism_layout(const std::vector<Point>& outline, double s, double y_first, double y_second) {
    const int n = static_cast<int>(outline.size());
    MeshData mesh;
    // Two rings of three coordinates each make 6 doubles per outline point.
    mesh.coords.reserve(6 * outline.size());
    // Two caps of n indices plus n quads of 4 make 6n face indices.
    mesh.face_vertices.reserve(6 * outline.size());
    for (double y : {y_first, y_second})
        for (const Point& p : outline) mesh.add_vertex(p[0] * s, y, p[1] * s);
    add_ring_faces(mesh, 2, n);
    // For a counter-clockwise outline (positive sum) and positive travel, the turn is negative, so
    // the side quads are the faces reversed; member_prism and gusset_prism both travel upward.
    wind_ring_faces(mesh, outline_turn(outline, y_second - y_first));
    return mesh;
}

void add_ring_faces(MeshData& mesh, int rings, int n) {
    // This is the index of the last ring's first vertex; with two rings it is n.
    const int last = (rings - 1) * n;
    for (int i = 0; i < n; ++i) mesh.face_vertices.push_back(i);
    mesh.close_face();
    // The last ring is listed backwards so that, before winding, the two caps face opposite ways.
    for (int i = last + n - 1; i >= last; --i) mesh.face_vertices.push_back(i);
    mesh.close_face();
    for (int r = 0; r + 1 < rings; ++r) {
        const int base = r * n, next = (r + 1) * n;
        for (int i = 0; i < n; ++i) {
            // j wraps to 0, so the final quad joins the last outline point to the first.
            int j = (i + 1) % n;
            mesh.face_vertices.insert(mesh.face_vertices.end(), {base + i, base + j, next + j, next + i});
            mesh.close_face();
        }
    }
}

void reverse_faces(MeshData& mesh, std::size_t first, std::size_t last) {
    // The loop also stops at face_count, so a `last` past the end reaches only the faces that
    // exist.
    for (std::size_t k = first; k < last && k < mesh.face_count(); ++k) {
        auto begin = mesh.face_vertices.begin() + mesh.face_offsets[k];
        auto end = mesh.face_vertices.begin() + mesh.face_offsets[k + 1];
        // The first vertex stays in place and the rest are reversed; faces of one or two vertices
        // are left as they are.
        if (end - begin > 2) std::reverse(begin + 1, end);
    }
}

void wind_ring_faces(MeshData& mesh, double turn) {
    // A zero turn, from a zero-area outline or zero travel, leaves every face as listed.
    if (turn > 0.0) reverse_faces(mesh, 0, 2);
    else if (turn < 0.0) reverse_faces(mesh, 2, mesh.face_count());
}

MeshData member_prism(const std::vector<Point>& outline, double scale, double ply) {
    double depth = ply * scale;
    // The member runs from -ply * scale up to y = 0, so its face at y = 0 is the second ring.
    return prism_layout(counter_clockwise(outline), scale, -depth, 0.0);
}

MeshData plate_box(double width, double height, double thickness) {
    double a = width / 2.0;
    double c = height / 2.0;
    double b = thickness / 2.0;
    MeshData mesh;
    // Vertices 0 to 3 lie on y = -b and vertices 4 to 7 on y = +b, each set going (-a, c), (a, c),
    // (a, -c), (-a, -c) in X/Z.
    mesh.add_vertex(-a, -b, c);
    mesh.add_vertex(a, -b, c);
    mesh.add_vertex(a, -b, -c);
    mesh.add_vertex(-a, -b, -c);
    mesh.add_vertex(-a, b, c);
    mesh.add_vertex(a, b, c);
    mesh.add_vertex(a, b, -c);
    mesh.add_vertex(-a, b, -c);
    // Faces 0 and 1 are the broad y = -b and y = +b faces, faces 2 and 4 lie on z = +c and z = -c,
    // and faces 3 and 5 on x = +a and x = -a; plate_uvs picks its projection by exactly this
    // order.
    static constexpr int kFaces[6][4] = {{3, 2, 1, 0}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& face : kFaces) {
        mesh.face_vertices.insert(mesh.face_vertices.end(), std::begin(face), std::end(face));
        mesh.close_face();
    }
    return mesh;
}

MeshData gusset_prism(const std::vector<Point>& outline, double scale, double thickness) {
    // h is half the scaled thickness, so the gusset is centred on y = 0.
    double h = thickness * scale / 2.0;
    return prism_layout(counter_clockwise(outline), scale, -h, h);
}

}  // namespace tarvok::scene
