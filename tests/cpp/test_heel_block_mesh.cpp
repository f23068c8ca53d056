// Heel-block meshes and Y/Z wood UVs where Python cannot reach: the
// rounding of the vertex keys, a tessellator that is not Blender's, and the
// UV rule on meshes without normals or with loops out of range.
#include <cmath>
#include <limits>

#include "check.hpp"
#include "error.hpp"
#include "scene/heel_block_mesh.hpp"
#include "scene/envelope_prisms.hpp"
#include "scene/uv_rules.hpp"

using namespace tarvok;
using namespace tarvok::scene;

namespace {

HeelBlock left_block(std::int64_t segments = 4) {
    HeelBlock b;
    b.name = "HB";
    b.profile = {{0, 0}, {0, 10}, {1.5, 10}, {1.5, 0}};
    b.y_min = 0.0;
    b.y_max = 20.0;
    b.holes.push_back({{0.75, 10.0, 5.0}, 1.0, segments});
    return b;
}

// A fan over the outer rectangle only: enough to follow the mapping.
std::vector<TessellatedFace> outer_fan(const std::vector<std::vector<Point>>&) {
    TessellatedEntry a, b, c, d;
    a.position = 0;
    b.position = 1;
    c.position = 2;
    d.position = 3;
    return {{a, b, c}, {a, c, d}};
}

}  // namespace

int main() {
    // Python's round(value, 12), exact halves to even, -0.0 kept.
    CHECK(round_to_12_places(5e-13) == 0.0);
    CHECK(round_to_12_places(1.5e-12) == 2e-12);
    CHECK(round_to_12_places(2.5e-12) == 2e-12);
    CHECK(std::signbit(round_to_12_places(-1e-13)));
    CHECK(round_to_12_places(0.1234567890125) == 0.123456789012);
    CHECK(round_to_12_places(3.0000000000005) == 3.000000000001);
    CHECK(round_to_12_places(9.9999999999995) == 10.0);
    CHECK(round_to_12_places(1e300) == 1e300);
    CHECK(std::isnan(round_to_12_places(std::nan(""))));

    // Without holes the tessellator is never asked.
    HeelBlock plain = left_block();
    plain.holes.clear();
    MeshData prism = heel_block_mesh(plain, 2.0, nullptr);
    CHECK(prism.vertex_count() == 8 && prism.face_count() == 6 && prism.coords[4] == 0.0 && prism.coords[13] == 40.0);

    // The outer fan of each end, wound away from the bore, then the four
    // outline quads and the bore faces.
    MeshData holed = heel_block_mesh(left_block(), 1.0, outer_fan);
    CHECK(holed.vertex_count() == 16 && holed.face_count() == 2 + 2 + 4 + 4);
    CHECK(holed.face_vertices[0] == 2 && holed.face_vertices[2] == 0);  // (0, 1, 2) faces +X: reversed for end 0
    CHECK(holed.face_vertices[6] == 8 && holed.face_vertices[8] == 10);  // end 1 keeps (8, 9, 10)

    // A corner that rounds to the key of a ring point shares its vertex.
    HeelBlock touching = left_block();
    touching.holes[0] = {{0.75, 1.0, 1.0}, 1.0, 4};  // ring points (2, 1), (1, 0), (0, 1), (1, 2)
    touching.y_min = 1.0 + 4e-13;                     // the corner (y_min, 0) keys as (1, 0)
    CHECK(heel_block_mesh(touching, 1.0, outer_fan).vertex_count() == 2 * (4 + 3));
    touching.y_min = 1.0 + 6e-13;  // keys as (1.000000000001, 0)
    CHECK(heel_block_mesh(touching, 1.0, outer_fan).vertex_count() == 2 * (4 + 4));

    // Errors of the tessellator's answers.
    auto bad_index = [](const std::vector<std::vector<Point>>&) {
        TessellatedEntry e;
        e.position = 99;
        return std::vector<TessellatedFace>{{e, e, e}};
    };
    CHECK_THROWS_MSG(heel_block_mesh(left_block(), 1.0, bad_index), "Heel block HB tessellation returned an invalid index");
    auto nan_point = [](const std::vector<std::vector<Point>>&) {
        TessellatedEntry e;
        e.is_position = false;
        e.x = std::nan("");
        return std::vector<TessellatedFace>{{e}};
    };
    CHECK_THROWS_MSG(heel_block_mesh(left_block(), 1.0, nan_point), "Heel block HB tessellation returned an unknown vertex");
    CHECK_THROWS_MSG(heel_block_mesh(left_block(kMaxHoleSegments + 1), 1.0, outer_fan),
                     "Heel block HB has too many hole segments");
    HeelBlock three = left_block();
    three.profile.pop_back();
    CHECK_THROWS_MSG(heel_block_mesh(three, 1.0, outer_fan), "tuple index out of range");

    // A hole of no segments leaves an empty ring and no bore.
    MeshData bare = heel_block_mesh(left_block(0), 1.0, outer_fan);
    CHECK(bare.vertex_count() == 8 && bare.face_count() == 2 + 2 + 4);

    // Y/Z wood UVs: without normals every face is a cap; loops past the end
    // are skipped.
    MeshArrays arrays = MeshArrays::stored(wall_prism({{0, 0}, {40, 0}, {40, 3.5}, {0, 3.5}}, WallAxis::X, 0.0, 1.5, 1.0));
    std::vector<float> caps = yz_wood_uvs(arrays.view(), 0.0, 120.0, 5.0);
    CHECK(caps.size() == 48 && caps[2 * 10] == static_cast<float>(40.0 / 120.0) && caps[2 * 10 + 1] == 0.0f);
    arrays.loop_total.back() = 40;
    std::vector<float> clipped = yz_wood_uvs(arrays.view(), 0.0, 120.0, 5.0);
    CHECK(clipped[2 * 23] == 0.0f && clipped[2 * 23 + 1] == 0.0f);
    CHECK_THROWS_MSG(yz_wood_uvs(arrays.view(), std::numeric_limits<double>::infinity(), 120, 5), "math domain error");
    TEST_MAIN_END();
}
