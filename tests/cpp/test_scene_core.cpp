// The scene core where Python cannot reach it: UV rules on meshes the host
// would never hand back, the direction search's threshold, size texts.
#include <cmath>
#include <limits>

#include "check.hpp"
#include "error.hpp"
#include "scene/material_tables.hpp"
#include "scene/prism.hpp"
#include "scene/uv_rules.hpp"

using namespace tarvok;
using namespace tarvok::scene;


int main() {
    // A zero shoelace sum keeps the order; a negative one reverses it.
    CHECK(shoelace_sum({{0, 0}, {1, 0}, {2, 0}}) == 0.0);
    CHECK(counter_clockwise({{0, 0}, {0, 2}, {10, 2}, {10, 0}}).front() == (Point{10, 0}));
    MeshData triangle = member_prism({{0, 0}, {4, 0}, {2, 3}}, 1.0, 1.0);
    CHECK(triangle.face_count() == 5 && triangle.vertex_count() == 6);
    // Counter-clockwise from y = -1 to 0: the sides are the faces turned outward, first corner kept.
    CHECK((std::vector<int>(triangle.face_vertices.begin() + 6, triangle.face_vertices.begin() + 10) ==
           std::vector<int>{0, 3, 4, 1}));

    // The direction search: a pair no farther apart than 1e-12 does not
    // qualify; the scan goes on with the next corner.
    CHECK((side_direction({{0, 0, 0}, {1e-12, 5, 0}, {0, 7, 3e-12}}) == std::array<double, 2>{0.0, 1.0}));
    CHECK((side_direction({{0, 0, 0}, {1e-12, 1, 0}}) == std::array<double, 2>{0.0, 0.0}));
    CHECK((side_direction({{2, 0, 2}, {2, 1, 2}, {2, 2, 2}}) == std::array<double, 2>{0.0, 0.0}));

    // Loops that point outside the mesh read the origin; polygons whose loops
    // run past the end are skipped: nothing is read out of bounds.
    MeshArrays box = MeshArrays::stored(plate_box(2.0, 4.0, 6.0));
    box.loop_vertex[0] = 99;
    box.loop_total.back() = 40;
    std::vector<float> uv = plate_uvs(box.view(), 2.0, 4.0);
    CHECK(uv.size() == 48 && uv[0] == 0.0f && uv[1] == 0.0f);
    CHECK(uv[2 * 20] == 0.0f && uv[2 * 23 + 1] == 0.0f);

    // An infinite grain angle is the host's math domain error.
    MeshArrays member = MeshArrays::stored(member_prism({{0, 0}, {10, 0}, {10, 2}, {0, 2}}, 1.0, 1.5));
    CHECK_THROWS_MSG(wood_uvs(member.view(), std::numeric_limits<double>::infinity(), 120, 5), "math domain error");

    // Without normals every face of the extruded rule is an end face.
    std::vector<float> ends = extruded_wood_uvs(member.view(), 120.0, 5.0);
    CHECK(ends[2 * 11] == 2.0f && ends[2 * 11 + 1] == 0.0f);  // face 2 (0, 4, 5, 1), corner (10, -1.5, 0): x, z / width

    CHECK(!texture_sizes_usable(std::nan(""), 1.0) && !texture_sizes_usable(1.0, 0.0) && texture_sizes_usable(1e-9, 1));

    CHECK(short_size_text(5.5, 7.0) == "5.5 x 7");
    CHECK(short_size_text(12.0, 9.875) == "12 x 9.875");
    CHECK(short_size_text(72.48, 96.0) == "72.48 x 96");
    CHECK(long_size_text(48.0, 36.0) == "48.0 x 36.0");
    CHECK(long_size_text(55.2, 35.372) == "55.2 x 35.372");
    CHECK(find_wall_sheathing_row("ZIP_716")->base == &wall_osb_asset());
    CHECK(find_row(kRoofCladding.rows, "db") == nullptr);
    TEST_MAIN_END();
}
