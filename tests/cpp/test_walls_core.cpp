// The wall and ceiling planners on the plain host, without Python: records
// read by attribute from plain records, and the failures a host reports.
#include <cmath>

#include "check.hpp"
#include "plain_host.hpp"
#include "walls/ceiling_gypsum.hpp"
#include "walls/gable_cladding.hpp"
#include "walls/gable_sheathing.hpp"

using namespace tarvok;

// The geometry is a 96 span at 9 in 12 (phi = atan(0.75), peak 36 = 48 × 0.75).
int main() {
    const auto geometry = make_plain_record({{"phi", std::atan(0.75)}, {"span", 96.0}, {"peak_x", 48.0},
                                             {"peak_y", 36.0}, {"top_chord_depth", 3.2}, {"buttcut", 5.0},
                                             {"ply", 1.5}});
    const auto array = make_plain_record({{"array_length", 240.0}, {"gable_mode", "FRONT"}});

    // The gable profile is a triangle apexed over peak_x 48. Its base is 4 in from each end of the
    // span, on y = -5.
    const walls::Outline gable = walls::gable_profile(walls::kSheathingWalls, *geometry, -12.0, 0.0);
    CHECK(gable == (walls::Outline{{4.0, -5.0}, {92.0, -5.0}, {48.0, 28.0}}));

    // The lowercase "yes" for advanced_options is accepted.
    PlainParameters p{{"advanced_options", "yes"}, {"gable_wall_sheathing_2_option", "YES"},
                      {"gable_wall_sheathing_2_thickness", 0.25}, {"raised_heel", "YES"}};
    // The material list has one entry, so every panel reads OSB.
    const walls::SheathingPlan plan = walls::gable_sheathing_plan(*geometry, *array, p, {"OSB"});
    CHECK(plan.panels.size() == 3);  // FRONT and the two heel panels of layer 2
    // Layer 2 spans exactly its 0.25 thickness, from -1.75 to -1.5.
    CHECK(plan.panels[0].prism.depth_min == -1.75 && plan.panels[0].prism.depth_max == -1.5);
    CHECK(plan.material_of(plan.panels[0]) == "OSB" && plan.gable_mode->equals_text("FRONT"));
    // No cladding options are set, so the cladding plan has no solids.
    CHECK(walls::gable_cladding_plan(*geometry, *array, p, {}).solids.empty());

    // A missing field is the host's own missing attribute, passed through.
    const auto bare = make_plain_record({{"span", 96.0}});
    bool passed = false;
    try {
        // The bare record has only a span. The heel profile's first missing field comes back as
        // the host's attribute error.
        walls::heel_profile(walls::kCladdingWalls, *bare, *array);
    } catch (const CoreError& e) {
        passed = e.is_host() && e.host_kind() == HostErrorKind::Attribute;
    }
    CHECK(passed);

    // A batten spacing of 1e-300 is refused as too small. The unit text "metric" is given in
    // lowercase.
    PlainParameters ceiling{{"advanced_options", "YES"}, {"ceiling_gypsum_option", "YES"},
                            {"ceiling_gypsum_thickness", 0.5}, {"ceiling_gypsum_inset", 0.0},
                            {"ceiling_batten_option", "YES"}, {"ceiling_batten_height", 0.75},
                            {"ceiling_batten_width", 0.5}, {"ceiling_batten_spacing", 1e-300}};
    const auto unit = make_plain_value("metric");
    CHECK_THROWS_MSG(walls::ceiling_gypsum_plan(*geometry, *array, ceiling, *unit),
                     "Ceiling batten spacing is too small");
    // With the height gone, the message names the height, not the spacing. The height is therefore
    // read before the spacing check runs.
    ceiling.erase("ceiling_batten_height");
    CHECK_THROWS_MSG(walls::ceiling_gypsum_plan(*geometry, *array, ceiling, *unit),
                     "Missing or invalid ceiling-gypsum parameter: ceiling_batten_height");
    TEST_MAIN_END();
}
