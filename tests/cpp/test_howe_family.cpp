// The Howe-family datums and entries as C++ callers (the plate plans) use
// them: plain function calls that raise the web type's own error class.
#include <cmath>
#include <cstring>
#include <string>

#include "check.hpp"
#include "plain_host.hpp"
#include "web/howe_family.hpp"

using namespace tarvok;
using namespace tarvok::web;

namespace {

// One row per Howe variant, holding the expected datum table size, first and last keys, web count,
// and the panel count used to force a zero-run geometry.
struct Type {
    const WebDescriptor& desc;
    DatumsFn datums;
    std::size_t keys;
    const char* first;
    const char* last;
    std::size_t webs;
    double panels;
};

// Each step up the family adds four webs and two panels. The key counts go 21, 47, 68, 87, 106.
const Type kTypes[] = {
    {kHoweSolver, &howe_datums, 21, "x2", "cwx6", 5, 4.0},
    {kDoubleHoweSolver, &double_howe_datums, 47, "x2", "w3x6", 9, 6.0},
    {kTripleHoweSolver, &triple_howe_datums, 68, "x2", "w5x6", 13, 8.0},
    {kQuadHoweSolver, &quad_howe_datums, 87, "x4_2", "w7x6", 17, 10.0},
    {kPentaHoweSolver, &penta_howe_datums, 106, "x5_2", "w9x6", 21, 12.0},
};

// Pitch 6 in 12 (phi = atan 0.5) over a 240 span. The peak height of 60 is half the span times tan
// phi.
FinkGeometry worked_geometry() {
    FinkGeometry g;
    g.phi = std::atan(0.5);
    g.web_depth = 3.5;
    g.span = 240.0;
    g.scarf_total = 8.0;
    g.peak_x = 120.0;
    g.peak_y = 60.0;
    g.bottom_chord_top = 3.5;
    return g;
}

void test_datums_tables() {
    for (const Type& t : kTypes) {
        // Checking size, front key and back key covers both the completeness and the order of the
        // table. desc.datums must be the same function pointer that the row lists.
        const Datums d = t.datums(worked_geometry());
        CHECK(d.size() == t.keys);
        CHECK(d.entries().front().first == t.first);
        CHECK(d.entries().back().first == t.last);
        CHECK(t.desc.datums == t.datums);
        CHECK(d.contains(t.desc.strut_keys.x));
    }
    // The worked example of the Triple Howe layout.
    const Datums d = triple_howe_datums(worked_geometry());
    // Lengths are compared exactly. theta1 is an angle, so it is only checked to within 5e-4.
    CHECK(d.at("x2") == 36.0 && d.at("x16") == 36.0 && d.at("w6x1") == 34.25);
    CHECK(tarvok_test::near(d.at("theta1"), 1.057, 5e-4));
}

void test_datums_errors_carry_the_type_class() {
    for (const Type& t : kTypes) {
        // A panel as long as the web depth: the first diagonal's run is zero.
        FinkGeometry g = worked_geometry();
        // A web depth equal to one panel length leaves the first diagonal no run. For Howe, that
        // is (240 - 2 x 8) / 4 = 56.
        g.web_depth = (g.span - 2.0 * g.scarf_total) / t.panels;
        try {
            (void)t.datums(g);
            // The negated string literal is always false, so reaching this line records a failure
            // labelled with "no error".
            CHECK(!"no error");
        } catch (const CoreError& e) {
            CHECK(std::strcmp(e.error_class().module, t.desc.module) == 0);
            CHECK(std::strcmp(e.error_class().name, t.desc.error_name) == 0);
            // Only the Howe row has 21 keys, so only it reports the center-web run. The other
            // variants report the W1 run.
            const std::string run = t.keys == 21 ? "center-web run" : "W1 run";
            CHECK(std::string(e.what()) ==
                  std::string("The selected dimensions produce an invalid ") + t.desc.type_word + " " + run);
        }
    }
}

void test_entries_with_every_heel() {
    const char* heels[] = {"STANDARD", "WEDGE", "SLIDER_2X4", "VERTICAL"};
    const double heights[] = {0.0, 6.0, 8.0, 12.0};
    // Extra members per heel: none for standard, two for wedge and slider, four for vertical. KP
    // is at index 3, after the first three members.
    const std::size_t extras[] = {0, 2, 2, 4};
    for (const Type& t : kTypes) {
        for (int h = 0; h < 4; ++h) {
            PlainParameters p{{"span", 240.0},          {"pitch_x_12", 6.0},      {"overhang_left", 12.0},
                              {"overhang_right", 12.0}, {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5},
                              {"web_depth", 3.5},       {"ply_thickness", 1.5},   {"gable_stud_spacing", 16.0}};
            // A height of zero leaves raised_heel unset, which must give the STANDARD heel.
            if (heights[h] > 0.0) {
                p.set("raised_heel", "YES");
                p.set("heel_height", heights[h]);
            }
            // Each variant is driven through the same calculate_web entry, using its descriptor,
            // its own token, and the unit text IMPERIAL.
            const FinkGeometry g = calculate_web(t.desc, p, t.desc.token, "IMPERIAL");
            CHECK(g.heel_type == heels[h]);
            CHECK(g.normal_members.size() == 3 + t.webs + extras[h]);
            CHECK(g.normal_members[3].name == "KP");
        }
    }
}

}  // namespace

int main() {
    test_datums_tables();
    test_datums_errors_carry_the_type_class();
    test_entries_with_every_heel();
    TEST_MAIN_END();
}
