// The envelope UV rules on normals the host would rarely hand back: the
// exact thresholds and ties of each rule, and the host vector arithmetic.
#include <cmath>

#include "check.hpp"
#include "scene/envelope_prisms.hpp"
#include "scene/envelope_uvs.hpp"

using namespace tarvok::scene;

namespace {

// One triangle, (1, 2, 3), (4, 5, 6), (7, 8, 9), with the given normal.
MeshArrays triangle(float nx, float ny, float nz) {
    MeshArrays m;
    m.coords = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    m.normals = {nx, ny, nz};
    m.loop_start = {0};
    m.loop_total = {3};
    m.loop_vertex = {0, 1, 2};
    return m;
}

// The UV of the triangle's second corner, (4, 5, 6).
std::array<float, 2> second(const std::vector<float>& uv) { return {uv[2], uv[3]}; }
bool is(const std::array<float, 2>& uv, double u, double v) {
    return uv[0] == static_cast<float>(u) && uv[1] == static_cast<float>(v);
}

bool near(float a, double b) { return std::fabs(a - b) < 1e-6; }

Vec3f unchanged(const Vec3f& v) { return v; }

}  // namespace

int main() {
    // Roof sheathing: |N.z| of exactly 0.25 is no slope face; |N.y| of
    // exactly 0.75 is an end face; just inside both limits is a slope face.
    // Left side, normal (-0.6, 0.8): slope = 0.8 x + 0.6 z.
    auto sheathing = [](float ny, float nz) {
        return second(roof_sheathing_uvs(triangle(0.0f, ny, nz).view(), true, -0.6, 0.8, 2.0, 4.0, false));
    };
    CHECK(is(sheathing(0.0f, 0.25f), 5 / 2.0, 6 / 4.0));             // edge face: y, z
    CHECK(is(sheathing(0.75f, 0.9f), 4 / 2.0, 6 / 4.0));             // end face: x, z
    CHECK(is(sheathing(0.7499999f, 0.2500001f), (4 * 0.8 + 6 * 0.6) / 2.0, 5 / 4.0));  // slope face
    CHECK(is(second(roof_sheathing_uvs(triangle(0, 0, 1).view(), false, 0.6, 0.8, 2.0, 4.0, true)),
             5 / 2.0, (-4 * 0.8 + 6 * 0.6) / 4.0));  // right side, horizontal

    // Dominant axis, ties to Y, then X (wall sheathing and insulation).
    auto dominant = [](float nx, float ny, float nz) {
        return second(dominant_axis_uvs(triangle(nx, ny, nz).view(), {{2.0, 4.0}}).uv);
    };
    CHECK(is(dominant(0.6f, 0.6f, 0.5f), 4 / 2.0, 6 / 4.0));  // |ny| = |nx| >= |nz|: x, z
    CHECK(is(dominant(0.1f, 0.6f, 0.6f), 4 / 2.0, 6 / 4.0));  // |ny| = |nz|: x, z
    CHECK(is(dominant(0.6f, 0.5f, 0.6f), 5 / 2.0, 6 / 4.0));  // |nx| = |nz| > |ny|: y, z
    CHECK(is(dominant(0.5f, 0.5f, 0.6f), 4 / 2.0, 5 / 4.0));  // |nz| largest: x, y
    UvWrite skipped = dominant_axis_uvs(triangle(0, 1, 0).view(), {{0.0, 4.0}});
    CHECK(skipped.written == std::vector<unsigned char>(3, 0) && skipped.uv[2] == 0.0f);
    CHECK(dominant_axis_uvs(triangle(0, 1, 0).view(), {}).written[0] == 0);  // no size: skipped

    // Wall cladding, axis Y: ties among the other faces go to Z, then X.
    auto clad = [](float nx, float ny, float nz) {
        return second(wall_cladding_uvs(triangle(nx, ny, nz).view(), true, 1.0, 2.0, 2.0, 4.0));
    };
    CHECK(is(clad(0.6f, 0.6f, 0.5f), (4 - 1.0) / 2.0, (6 - 2.0) / 4.0));  // cap: offsets
    CHECK(is(clad(0.6f, 0.1f, 0.6f), 4 / 2.0, 5 / 4.0));                  // |nz| = |nx|: x, y
    CHECK(is(clad(0.8f, 0.1f, 0.5f), 5 / 2.0, 6 / 4.0));                  // x dominant: y, z
    CHECK(is(clad(0.1f, 0.5f, 0.8f), 4 / 2.0, 5 / 4.0));                  // z dominant: x, y
    CHECK(is(second(wall_cladding_uvs(triangle(0.6f, 0.6f, 0.5f).view(), false, 1.0, 2.0, 2.0, 4.0)),
             (5 - 1.0) / 2.0, (6 - 2.0) / 4.0));  // axis X: |nx| = |ny| >= |nz| is a cap

    // The host vector's dot product sums its products in double precision,
    // the last component first.
    CHECK(vector_dot({1.0f, 1e17f, -1e17f}, {1, 1, 1}) == 1.0);
    CHECK(vector_dot({1e17f, -1e17f, 1.0f}, {1, 1, 1}) == 0.0);
    CHECK((vector_cross({1, 0, 0}, {0, 1, 0}) == Vec3f{0, 0, 1}));

    // Return lumber: a face at exactly 60 degrees to the grain is end grain
    // (U along the projected extrusion, over the width); just below it the
    // face runs along the grain (U along the grain, over the length).
    const Vec3f grain{1, 0, 0};
    auto lumber = [&](float nx, float nz) {
        return return_framing_uvs(triangle(nx, 0, nz).view(), grain, {0, 1, 0}, &unchanged, 10.0, 2.0);
    };
    std::array<float, 2> end = second(lumber(0.5f, 0.8660254f).uv);
    CHECK(end[0] == 2.5f && near(end[1], (-0.8660254 * 4 + 0.5 * 6) / 2.0));
    std::array<float, 2> along = second(lumber(0.49999997f, 0.8660254f).uv);
    CHECK(along[0] == 0.4f && near(along[1], 5 * 0.8660254 / 2.0));  // across = normal x grain = +Y
    // An extrusion no longer than 1e-9 is kept as it is; a degenerate face is skipped.
    int normalised = 0;
    Normalizer counting = [&](const Vec3f& v) {
        ++normalised;
        return v;
    };
    return_framing_uvs(triangle(0, 0, 1).view(), grain, {0, 1e-10f, 0}, counting, 10.0, 2.0);
    CHECK(normalised == 2);  // the normal, then across
    return_framing_uvs(triangle(0, 0, 1).view(), grain, {0, 1e-8f, 0}, counting, 10.0, 2.0);
    CHECK(normalised == 5);  // the extrusion too
    UvWrite flat = return_framing_uvs(triangle(0, 0, 0).view(), grain, {0, 1, 0}, &unchanged, 10.0, 2.0);
    CHECK(flat.written[0] == 0);

    // Planar prisms: no faces without a volume, whatever the scale.
    MeshData mesh;
    CHECK(!planar_prism({{0, 0, 0}, {1e-5, 0, 0}, {1e-5, 1e-5, 0}, {0, 1e-5, 0}}, {0, 0, 1e-3}, 1e9, mesh));
    CHECK(mesh.vertex_count() == 0);
    CHECK(!insulation_prism({{0, 0, 0}, {1, 0, 0}}, {0, 1, 0}, 1.0, mesh));

    TEST_MAIN_END();
}
