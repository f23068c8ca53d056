// The scene core's share of one truss-member object: the member prism and
// its wood-grain UVs over the mesh as it would be read back, for every
// member of a 288 in Fink truss (2x4 lumber, 1.5 in ply), in the core alone.
// Compare with bench_scene.py, which times whole member objects in Blender.
#include <cstdio>
#include <vector>

#include "fink/fink.hpp"
#include "median_timer.hpp"
#include "plain_host.hpp"
#include "scene/prism.hpp"
#include "scene/uv_rules.hpp"

using namespace tarvok;
using tarvok_bench::median_us;

int main() {
    const PlainParameters p{{"span", 288.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
                            {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5},
                            {"ply_thickness", 1.5}, {"gable_stud_spacing", 16.0}};
    const fink::FinkGeometry g = fink::calculate_fink(p, *make_plain_value("IMPERIAL"));
    const double scale = 0.0254;
    std::vector<std::vector<scene::Point>> outlines;
    for (const auto& m : g.normal_members) outlines.emplace_back(m.points.begin(), m.points.end());

    auto prisms = [&] {
        std::size_t n = 0;
        for (const auto& o : outlines) n += scene::member_prism(o, scale, g.ply).vertex_count();
        return n;
    };
    std::vector<scene::MeshArrays> meshes;
    for (const auto& o : outlines) meshes.push_back(scene::MeshArrays::stored(scene::member_prism(o, scale, g.ply)));
    auto uvs = [&] {
        std::size_t n = 0;
        for (std::size_t i = 0; i < meshes.size(); ++i)
            n += scene::wood_uvs(meshes[i].view(), g.normal_members[i].grain_angle, 120 * scale, 5 * scale).size();
        return n;
    };
    const double members = static_cast<double>(outlines.size());
    std::printf("%zu members of one truss\n", outlines.size());
    std::printf("core   member prism        median %8.3f us per member\n", median_us(prisms) / members);
    std::printf("core   wood-grain UVs      median %8.3f us per member\n", median_us(uvs) / members);
    return 0;
}
