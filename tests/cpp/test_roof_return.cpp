// The roof-return plan on the plain host: the core alone, without Python.
#include <cmath>

#include "check.hpp"
#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "plain_host.hpp"
#include "roof_return/plan.hpp"
#include "roof_return/transforms.hpp"

using namespace tarvok;
namespace rr = tarvok::roof_return;

namespace {

// A 240 span Fink with every input the roof return needs. No roof_return_type is set, so the plan
// reports HIP.
PlainParameters hip_return() {
    return {{"span", 240.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
            {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5}, {"ply_thickness", 1.5},
            {"gable_stud_spacing", 16.0}, {"building_length", 240.0}, {"truss_spacing", 24.0},
            {"gable_end_trusses", "YES"}, {"advanced_options", "YES"}, {"roof_return_option", "YES"},
            {"roof_return_pitch", 8.0}, {"roof_return_extension", 12.0}, {"roof_return_length", 40.0},
            {"sub_fascia_option", "YES"}, {"sub_fascia_width", 1.5}, {"sub_fascia_depth", 5.5},
            {"rake_board_width", 1.5}, {"roof_sheathing_option", "YES"}, {"roof_sheathing_thickness", 0.5}};
}

// The geometry runs through the full Fink core first and is then wrapped as a plain record, so the
// plan reads it by attribute like a host object.
void check_plan_on_plain_records() {
    PlainParameters p = hip_return();
    const auto unit = make_plain_value("IMPERIAL");
    const fink::FinkGeometry g = fink::calculate_fink(p, *unit);
    const HostValuePtr geometry = make_plain_value(fink::plain_geometry(g));
    const HostValuePtr array =
        make_plain_value(plain_object({{"array_length", 240.0}, {"spacing", 24.0}, {"gable_mode", "ON"}}));
    // The truss and the array are seen through views over host values, while the parameters stay a
    // plain map.
    const rr::ReturnPlan plan =
        rr::calculate_fink_roof_return_plan(rr::TrussView(*geometry), rr::RecordView(*array), p);
    CHECK(plan.enabled && plan.return_type == "HIP");
    // With these inputs the minimum return length is 30, so the requested 40 passes.
    CHECK(tarvok_test::near(plan.minimum_length, 30.0) && tarvok_test::near(plan.cut.returnext2mod, 0.5));
    CHECK(plan.framing_solids.size() == 24 && plan.return_sheathing_solids.size() == 8);
    CHECK(plan.main_sheathing_solids.size() == 2 && plan.return_cladding_solids.empty());
    for (const rr::PrismSolid& s : plan.framing_solids) CHECK(s.source == rr::kReturnSource && s.base.size() == 4);

    // One unit under the minimum raises, and the minimum is printed with four decimals.
    p.set("roof_return_length", 29.0);
    CHECK_THROWS_MSG(rr::calculate_fink_roof_return_plan(rr::TrussView(*geometry), rr::RecordView(*array), p),
                     "Roof return length is too short; minimum is 30.0000");
    // The length is restored so that only the spacing can fail next. 240 at 1e-4 spacing would
    // need about 2.4 million rafters per side, far over the 10000 cap.
    p.set("roof_return_length", 40.0);
    p.set("roof_return_type", "FULL");
    const HostValuePtr dense =
        make_plain_value(plain_object({{"array_length", 240.0}, {"spacing", 1e-4}, {"gable_mode", "FRONT"}}));
    CHECK_THROWS_MSG(rr::calculate_fink_roof_return_plan(rr::TrussView(*geometry), rr::RecordView(*dense), p),
                     "Roof return needs more than 10000 common rafters per side");
}

// Two base points are refused. An extrusion of 1e-9 counts as zero while 2e-9 passes, so the zero
// threshold lies between them.
void check_solid_builder() {
    CHECK_THROWS_MSG(rr::make_solid("S", "K", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {}),
                     "S has fewer than three base points");
    CHECK_THROWS_MSG(rr::make_solid("S", "K", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1e-9, 0, 0}, {}),
                     "S has zero extrusion");
    const rr::PrismSolid s = rr::make_solid("S", "K", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {2e-9, 0, 0}, {});
    CHECK(s.source == rr::kReturnSource && s.extrusion[0] == 2e-9);
}

}  // namespace

// The exit status comes straight from the shared failure counter.
int main() {
    check_plan_on_plain_records();
    check_solid_builder();
    return tarvok_test::failures == 0 ? 0 : 1;
}
