// The gutter sections as C++ callers (the gutter planner) use them, and the
// host's hypot that their arcs depend on.
#include <cmath>
#include <limits>

#include "check.hpp"
#include "gutter/gutter_section.hpp"
#include "host_math.hpp"

using namespace tarvok;
using namespace tarvok::gutter;

namespace {

// Host error classes are compared by module and class name, not by C++ type.
bool is_value_error(const CoreError& e) {
    return std::string(e.error_class().module) == "builtins" && std::string(e.error_class().name) == "ValueError";
}

}  // namespace

int main() {
    // The host's hypot rounds differently from the C library's here.
    CHECK(host_hypot(0x1.504b215c4c796p-1, 0x1.59cd34e686ff2p-1) == 0x1.e25c6435959fap-1);
    CHECK(host_hypot(-0x1.47487a84b6c7cp-1, 0x1.31a16ae6222b4p-1) == 0x1.bfcca2c64283ap-1);
    CHECK(host_hypot(3.0, -4.0) == 5.0);
    CHECK(host_hypot(0.0, 0.0) == 0.0);
    // An infinite argument wins over NaN. Without an infinity, the NaN propagates.
    CHECK(host_hypot(std::numeric_limits<double>::infinity(), std::nan("")) == std::numeric_limits<double>::infinity());
    CHECK(std::isnan(host_hypot(1.0, std::nan(""))));
    // Subnormal inputs keep their precision: 3e-320 and 4e-320 give exactly 5e-320.
    CHECK(host_hypot(3e-320, 4e-320) == 5e-320);

    // Styles by token; typed letters are clamped at zero as the host's are.
    CHECK(parse_style_token("U6") == GutterStyle::U6);
    // Tokens match exactly, with no case folding and no trimming.
    CHECK(!parse_style_token("u6") && !parse_style_token("K5 "));
    // Only a, b and r are set. The other letters keep their defaults.
    GutterLetters u6;
    u6.a = 1.0;
    u6.b = 0.5;
    u6.r = 3.0;
    GutterSection s = solve_gutter_profile(GutterStyle::U6, u6);
    // The outline is closed, so its last point repeats the first.
    CHECK(s.outline.size() == 69);
    CHECK(s.outline.front() == (Point{0.0, 4.0}) && s.outline.back() == s.outline.front());
    CHECK(s.bounds == (std::array<double, 4>{0.0, 0.0, 6.5, 4.0}));
    CHECK(s.dimensions.size() == 4 && s.dimensions[1].label == "2R = 6.0000");
    // With r clamped to zero, no arc points are sampled and only five outline points remain.
    u6.r = -3.0;
    CHECK(solve_gutter_profile(GutterStyle::U6, u6).outline.size() == 5);

    GutterLetters k5;
    k5.a = 6.0, k5.b = 5.0, k5.c = 5.0, k5.d = 1.0, k5.e = 1.0, k5.r = 1.0;
    CHECK(solve_gutter_profile(GutterStyle::K5, k5).outline.size() == 82);
    // A NaN letter is also read as zero: the D dimension shows 0.0000 and starts at 5.0.
    k5.d = std::nan("");
    const GutterSection lip = solve_gutter_profile(GutterStyle::K5, k5);
    CHECK(lip.dimensions[3].label == "D = 0.0000" && lip.dimensions[3].start == 5.0);

    // Non-finite sections are the host's ValueError with one message.
    k5.c = std::numeric_limits<double>::infinity();
    // Caught by hand to check the ValueError class as well as the message.
    bool refused = false;
    try {
        solve_gutter_profile(GutterStyle::K5, k5);
    } catch (const CoreError& e) {
        refused = is_value_error(e) && std::string(e.what()) == kNonFiniteSection;
    }
    CHECK(refused);
    GutterLetters e7;
    // Each letter is finite, but values near the double limit still make a non-finite section,
    // which gets the same message.
    e7.a = 1e308, e7.b = 1e308, e7.c = 6.0, e7.d = 1.0, e7.e = 1.0;
    CHECK_THROWS_MSG(solve_gutter_profile(GutterStyle::E7, e7), kNonFiniteSection);

    // Sample counts.
    CHECK(arc_points({1.0, 2.0}, 0.0, 0.0, 1.0, 0) == (Outline{{1.0, 2.0}}));
    CHECK_THROWS_MSG(arc_points({0.0, 0.0}, 1.0, 0.0, 1.0, 0), "Arc segments must be between 1 and 100000");
    // One past kMaxArcSegments is refused with the same range message as zero.
    CHECK_THROWS_MSG(arc_points({0.0, 0.0}, 1.0, 0.0, 1.0, kMaxArcSegments + 1),
                     "Arc segments must be between 1 and 100000");
    // svg_arc_points takes its count as a double. So it has its own upper-bound message, and a NaN
    // count fails in the float-to-integer conversion.
    CHECK_THROWS_MSG(svg_arc_points({0.0, 0.0}, {1.0, 1.0}, 1.0, arc_flags(false, true), 100001.0),
                     "Arc segments must be at most 100000");
    CHECK_THROWS_MSG(svg_arc_points({0.0, 0.0}, {1.0, 1.0}, 1.0, arc_flags(false, true), std::nan("")),
                     "cannot convert float NaN to integer");
    // With the default count, changing the first flag from false to true raises the point count
    // from 33 to 97.
    CHECK(svg_arc_points({0.0, 0.0}, {1.0, 1.0}, 1.0, arc_flags(false, true)).size() == 33);
    CHECK(svg_arc_points({0.0, 0.0}, {1.0, 1.0}, 1.0, arc_flags(true, true)).size() == 97);
    // A zero radius gives just the straight segment from start to end.
    CHECK(svg_arc_points({0.0, 0.0}, {1.0, 1.0}, 0.0, arc_flags(true, true)) == (Outline{{0.0, 0.0}, {1.0, 1.0}}));
    TEST_MAIN_END();
}
