// Checks of the web-solver template and the Fink-family layouts that are
// easiest to reach in C++: the two strut forms of the vertical heel on either
// side of the 10-degree switch, the wedge and slider blocks, the datums tables
// (key order and worked-example values) and the web outlines.
//
// Build (from the repository root):
//   g++ -std=c++20 -ffp-contract=off -Isrc/core tests/cpp/test_web_template.cpp
//       src/core/*.cpp src/core/fink/*.cpp src/core/web/*.cpp -o /tmp/t && /tmp/t
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "plain_host.hpp"
#include "text.hpp"
#include "web/fink_family.hpp"
#include "web/web_solver.hpp"

using namespace tarvok;
using namespace tarvok::web;

namespace {

// Every failed check adds one here, and main turns a nonzero total into exit status 1.
int g_failures = 0;

// Prints file, line and the failing expression, then goes on. One failure never stops the run.
#define CHECK(cond)                                                              \
    do {                                                                         \
        if (!(cond)) {                                                           \
            ++g_failures;                                                        \
            std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, #cond);          \
        }                                                                        \
    } while (0)

// Written as the negation of |a - e| <= tol, so a NaN on either side counts as a failure.
#define CHECK_NEAR(actual, expected, tol)                                                            \
    do {                                                                                             \
        const double a_ = (actual), e_ = (expected);                                                 \
        if (!(std::fabs(a_ - e_) <= (tol))) {                                                        \
            ++g_failures;                                                                            \
            std::printf("FAIL %s:%d: %s = %.9f, expected %.9f\n", __FILE__, __LINE__, #actual, a_, e_); \
        }                                                                                            \
    } while (0)

// Runs `fn`, expecting a CoreError of class (module, name) with `message`.
template <class Fn>
void check_error(Fn fn, const char* module, const char* name, const std::string& message, int line) {
    // A call that returns normally is a failure. A CoreError must match module, class name and
    // message exactly. Any other exception type is not caught and ends the run.
    try {
        fn();
        ++g_failures;
        std::printf("FAIL line %d: no error, expected \"%s\"\n", line, message.c_str());
    } catch (const CoreError& e) {
        const bool ok = std::strcmp(e.error_class().module, module) == 0 &&
                        std::strcmp(e.error_class().name, name) == 0 && message == e.what();
        if (!ok) {
            ++g_failures;
            std::printf("FAIL line %d: got %s.%s \"%s\", expected %s.%s \"%s\"\n", line, e.error_class().module,
                        e.error_class().name, e.what(), module, name, message.c_str());
        }
    }
}
// Wraps the expression in a lambda and discards its value, so any call can be tested. The caller's
// line is passed for the report.
#define CHECK_ERROR(expr, module, name, message) check_error([&] { (void)(expr); }, module, name, message, __LINE__)

// On a size mismatch it reports once and returns before indexing, so a short outline never reads
// past either vector.
void check_points(const MemberProfile& m, const std::vector<Point>& expected, double tol, int line) {
    if (m.points.size() != expected.size()) {
        ++g_failures;
        std::printf("FAIL line %d: %s has %zu points, expected %zu\n", line, m.name.c_str(), m.points.size(),
                    expected.size());
        return;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (int a = 0; a < 2; ++a) {
            // Each axis is compared on its own, with NaN failing as in CHECK_NEAR.
            if (!(std::fabs(m.points[i][a] - expected[i][a]) <= tol)) {
                ++g_failures;
                std::printf("FAIL line %d: %s point %zu axis %d = %.6f, expected %.6f\n", line, m.name.c_str(), i,
                            a, m.points[i][a], expected[i][a]);
            }
        }
    }
}
// The braced point list rides in __VA_ARGS__ so its inner commas survive macro expansion.
#define CHECK_POINTS(member, tol, ...) check_points(member, std::vector<Point>__VA_ARGS__, tol, __LINE__)

// Keys come back in stored order, so comparing against a list checks order as well as membership.
std::vector<std::string> keys_of(const Datums& d) {
    std::vector<std::string> out;
    for (const auto& e : d.entries()) out.push_back(e.first);
    return out;
}

std::vector<std::string> names_of(const Members& members) {
    std::vector<std::string> out;
    for (const auto& m : members) out.push_back(m.name);
    return out;
}

// The sign of the area shows the winding: each mirrored member pair is checked for opposite signs.
double signed_area(const MemberProfile& m) { return fink::polygon_area(m.points); }

// ---- a test type whose datums are set by the test ----

Datums g_strut_datums;
// Ignores the geometry and returns the datums set by set_strut_corner, so each test places the
// strut's corner directly.
Datums strut_datums(const FinkGeometry&) { return g_strut_datums; }
Members no_members(const FinkGeometry&) { return {}; }

// A descriptor for a test-only truss type. Its heel strut reads the corner from the datum keys cx
// and cy and the angle from ang. Errors carry the strut_test module and class names.
constexpr WebDescriptor kStrutTest{
    "strut_test_solver", "strut_test", "STRUT_TEST", nullptr, "Strut Test", "Strut Test",
    "StrutTestCalculationError", "Raised in tests.", 8.0, &strut_datums, &no_members, &wedge_members,
    &slider_members, &vertical_members, HeelStrutKeys{"cx", "cy", "ang"}, false,
};

// Resets the datums before adding the three keys, so no earlier test's values are left over.
void set_strut_corner(double x, double y, double angle) {
    g_strut_datums = Datums();
    g_strut_datums.add("cx", x);
    g_strut_datums.add("cy", y);
    g_strut_datums.add("ang", angle);
}

// span 240, pitch 6 in 12, web depth 3.5, top of the bottom chord at -8.0.
FinkGeometry strut_geometry() {
    // Only the fields the vertical heel builder reads are set.
    FinkGeometry g;
    g.span = 240.0;
    g.phi = std::atan(0.5);
    g.web_depth = 3.5;
    g.bottom_chord_top = -8.0;
    return g;
}

// Corner at (24, 12): from the heel web's inner face at (3.5, -8), this is a run of 20.5 and a
// rise of 20.
void test_scarfed_strut() {
    set_strut_corner(24.0, 12.0, 1.0);
    const Members m = vertical_members(kStrutTest, strut_geometry());
    CHECK((names_of(m) == std::vector<std::string>{"HWL", "HWR", "STL", "STR"}));
    // Each heel web is vertical from 0 down to -8, 3.5 wide. Its top inner corner sits at 3.5 ×
    // tan(phi) = 1.75.
    CHECK_POINTS(m[0], 1e-12, {{0.0, 0.0}, {0.0, -8.0}, {3.5, -8.0}, {3.5, 1.75}});
    CHECK_POINTS(m[1], 1e-12, {{240.0, 0.0}, {240.0, -8.0}, {236.5, -8.0}, {236.5, 1.75}});
    CHECK(m[0].grain_angle == std::numbers::pi * 0.5 && m[1].grain_angle == std::numbers::pi * 0.5);
    // A steep strut takes the six-point scarfed form.
    CHECK_POINTS(m[2], 5e-4,
                 {{3.5, -8.0}, {3.5, -5.555}, {18.859, 9.430}, {24.0, 12.0}, {24.965, 10.497}, {6.006, -8.0}});
    CHECK_POINTS(m[3], 5e-4,
                 {{236.5, -8.0}, {236.5, -5.555}, {221.141, 9.430}, {216.0, 12.0}, {215.035, 10.497},
                  {233.994, -8.0}});
    // alpha1 = atan(20 / 20.5) from the rise and run above. The strut's grain follows the line to
    // the corner exactly.
    const double alpha1 = std::atan(20.0 / 20.5);
    CHECK(m[2].grain_angle == alpha1);  // the centre line aims at the corner
    CHECK(m[3].grain_angle == -alpha1);
    // Against the 6 in 12 chord this is about 17.7 degrees, above the 10 degree switch, hence the
    // six-point form.
    CHECK_NEAR((alpha1 - std::atan(0.5)) * 180.0 / std::numbers::pi, 17.728, 5e-4);
}

// Corner (60, 30): run 56.5 and rise 38 from (3.5, -8). The angle is about 10.3 degrees below the
// chord's, so the five-point form is used.
void test_five_point_strut() {
    set_strut_corner(60.0, 30.0, 1.0);
    const Members m = vertical_members(kStrutTest, strut_geometry());
    CHECK_POINTS(m[2], 5e-4, {{3.5, -8.0}, {3.5, -5.926}, {60.0, 30.0}, {61.891, 27.055}, {6.761, -8.0}});
    CHECK_POINTS(m[3], 5e-4, {{236.5, -8.0}, {236.5, -5.926}, {180.0, 30.0}, {178.109, 27.055}, {233.239, -8.0}});
    // The grain is about 0.566 rad, mirrored on the right.
    CHECK_NEAR(m[2].grain_angle, 0.566, 5e-4);
    CHECK(m[3].grain_angle == -m[2].grain_angle);
    // One start value and exactly two refinements, not a converged angle.
    const double run = 56.5, rise = 38.0, half = 1.75;
    // Starts from the straight line to the corner, then corrects twice for half the web depth over
    // the cosine. Exact equality means the solver takes the same steps, no more.
    double t = std::atan((rise - half / std::cos(std::atan(rise / run))) / run);
    for (int i = 0; i < 2; ++i) t = std::atan((rise - half / std::cos(t)) / run);
    CHECK(m[2].grain_angle == t);
}

// Omega (the strut's angle against the top chord) just above and at or below 10 degrees.
void test_strut_switch() {
    const FinkGeometry g = strut_geometry();
    // The run from the heel web face (x = 3.5) to a corner at x = 60 is 56.5.
    const double run = 60.0 - 3.5;
    // Places the corner so the line from (3.5, -8) rises at phi plus the given angle in degrees.
    auto corner_y = [&](double degrees) {
        return g.bottom_chord_top + run * std::tan(g.phi + degrees * std::numbers::pi / 180.0);
    };
    // Just over 10 degrees gives six points, and just under gives five.
    set_strut_corner(60.0, corner_y(10.001), 1.0);
    CHECK(vertical_members(kStrutTest, g)[2].points.size() == 6);
    set_strut_corner(60.0, corner_y(9.999), 1.0);
    CHECK(vertical_members(kStrutTest, g)[2].points.size() == 5);

    // Exactly 10.0 degrees takes the five-point form: choose the pitch so
    // that the strut's angle against the top chord converts to 10.0 exactly.
    double omega = 10.0 * std::numbers::pi / 180.0;
    while (omega * (180.0 / std::numbers::pi) > 10.0) omega = std::nextafter(omega, 0.0);
    while (omega * (180.0 / std::numbers::pi) < 10.0) omega = std::nextafter(omega, 1.0);
    // Omega is nudged one ulp at a time until its conversion to degrees is exactly 10.0.
    CHECK(omega * (180.0 / std::numbers::pi) == 10.0);
    // A flat roof and a low corner keep alpha1 and phi on a grid fine enough
    // for alpha1 - phi to hit omega; try a few corner heights.
    double corner_z = 5.5, alpha1 = 0.0;
    FinkGeometry exact = g;
    bool reached = false;
    // Tries up to 16 corner heights from 5.5 in steps of 0.25. For each, phi moves one ulp at a
    // time, up to 64 steps, until alpha1 - phi equals omega exactly.
    for (int attempt = 0; attempt < 16 && !reached; ++attempt, corner_z += 0.25) {
        alpha1 = std::atan((corner_z - g.bottom_chord_top) / run);
        exact.phi = alpha1 - omega;
        for (int i = 0; i < 64 && alpha1 - exact.phi != omega; ++i)
            exact.phi = std::nextafter(exact.phi, alpha1 - exact.phi > omega ? 1.0 : 0.0);
        reached = alpha1 - exact.phi == omega;
    }
    CHECK(reached);
    // The loop's increment runs once more after the match, so the height is stepped back to the
    // one that worked.
    corner_z -= 0.25;
    set_strut_corner(60.0, corner_z, 1.0);
    // At exactly 10.0 degrees the five-point form is kept: the switch is strictly greater than 10.
    CHECK(vertical_members(kStrutTest, exact)[2].points.size() == 5);
    FinkGeometry above = exact;
    while (!((alpha1 - above.phi) * (180.0 / std::numbers::pi) > 10.0)) above.phi = std::nextafter(above.phi, 0.0);
    // Lowering phi until the angle converts above 10 flips the form back to six points.
    CHECK(vertical_members(kStrutTest, above)[2].points.size() == 6);
    // Leaves the shared datums at the five-point corner used above.
    set_strut_corner(60.0, 30.0, 1.0);
}

void test_strut_errors() {
    const FinkGeometry g = strut_geometry();
    // A corner at x = 3.5 leaves zero run from the heel web face, which is refused.
    set_strut_corner(3.5, 12.0, 1.0);  // corner on the heel web's face
    CHECK_ERROR(vertical_members(kStrutTest, g), "strut_test_solver", "StrutTestCalculationError",
                "The selected dimensions produce an invalid Strut Test heel-strut run");
    // Scarfed strut meeting a web face parallel to it.
    const double alpha1 = std::atan(20.0 / 20.5);
    // An angle of pi - alpha1 makes the web face parallel to the scarfed strut, so they never
    // meet.
    set_strut_corner(24.0, 12.0, std::numbers::pi * 0.5 - alpha1 + std::numbers::pi * 0.5);
    CHECK_ERROR(vertical_members(kStrutTest, g), "strut_test_solver", "StrutTestCalculationError",
                "The selected dimensions produce an invalid scarfed Strut Test strut");
    // Corner straight above the heel web's foot on the far side: the start
    // cosine vanishes only for a vertical line, which the run check already
    // refuses; a NaN corner is refused as an unusable run.
    set_strut_corner(std::nan(""), 12.0, 1.0);
    // A NaN x fails the same run check as a zero run.
    CHECK_ERROR(vertical_members(kStrutTest, g), "strut_test_solver", "StrutTestCalculationError",
                "The selected dimensions produce an invalid Strut Test heel-strut run");
}

// ---- wedge and slider blocks ----

FinkGeometry block_geometry() {
    // Only the fields the wedge and slider builders read are set.
    FinkGeometry g;
    g.span = 240.0;
    g.phi = std::atan(0.5);
    g.bottom_chord_depth = 3.5;
    g.buttcut = 1.5;
    g.scarf_total = 10.0;
    g.bottom_chord_top = 2.0;
    g.wedge_depth = 2.5;
    g.slider_depth = 3.5;
    return g;
}

void test_wedge_and_slider() {
    const FinkGeometry g = block_geometry();
    // The wedge is a triangle on the bottom chord top at 2. Its vertical side is at x =
    // scarf_total 10, rising by the wedge depth 2.5 to 4.5, and it is mirrored at the span 240.
    const Members w = wedge_members(kDoubleFinkSolver, g);
    CHECK_POINTS(w[0], 1e-9, {{4.0, 2.0}, {10.0, 2.0}, {10.0, 4.5}});
    CHECK_POINTS(w[1], 1e-9, {{236.0, 2.0}, {230.0, 2.0}, {230.0, 4.5}});
    CHECK(w[0].name == "WDGL" && w[1].name == "WDGR" && w[0].grain_angle == 0.0 && w[1].grain_angle == 0.0);

    const Members s8 = slider_members(kDoubleFinkSolver, g);
    // The slider climbs from (10, 2) at the 0.5 pitch to (30, 12). Its last point is offset by
    // (-1.565, 3.13), a length of 3.5 square to the chord: the slider depth.
    CHECK_POINTS(s8[0], 5e-4, {{0.0, 0.0}, {0.0, 2.0}, {10.0, 2.0}, {30.0, 12.0}, {28.435, 15.130}});
    CHECK_POINTS(s8[1], 5e-4, {{240.0, 0.0}, {240.0, 2.0}, {230.0, 2.0}, {210.0, 12.0}, {211.565, 15.130}});
    CHECK(s8[0].grain_angle == g.phi && s8[1].grain_angle == -g.phi);
    // Mirror images wind opposite ways, so their areas are exact negatives.
    CHECK(signed_area(s8[0]) == -signed_area(s8[1]));
    const Members s10 = slider_members(kQuadFinkSolver, g);
    // The quad type's slider stops at (24, 9), 14 along instead of 20.
    CHECK_POINTS(s10[0], 5e-4, {{0.0, 0.0}, {0.0, 2.0}, {10.0, 2.0}, {24.0, 9.0}, {22.435, 12.130}});

    FinkGeometry flat = g;
    flat.phi = 0.0;
    // A zero wedge depth and an unset one give the same message.
    flat.wedge_depth = 0.0;
    CHECK_ERROR(wedge_members(kTripleFinkSolver, flat), "triple_fink_truss_solver", "TripleFinkCalculationError",
                "The Triple Fink wedge depth is invalid");
    flat.wedge_depth.reset();
    CHECK_ERROR(wedge_members(kTripleFinkSolver, flat), "triple_fink_truss_solver", "TripleFinkCalculationError",
                "The Triple Fink wedge depth is invalid");
    flat.wedge_depth = 2.5;
    // With the depth valid again, the zero pitch is caught. The depth is therefore checked before
    // the pitch.
    CHECK_ERROR(wedge_members(kTripleFinkSolver, flat), "triple_fink_truss_solver", "TripleFinkCalculationError",
                "The Triple Fink wedge pitch is invalid");
    // A negative slider depth is refused under the calling type's own error class.
    flat.slider_depth = -1.0;
    CHECK_ERROR(slider_members(kQuadFinkSolver, flat), "quad_fink_truss_solver", "QuadFinkCalculationError",
                "The Quad Fink slider depth is invalid");
    // bottom_z 0: the first two slider points coincide and one is dropped.
    FinkGeometry low = g;
    low.bottom_chord_top = 0.0;
    // With the bottom chord top at 0, the first two points both sit at (0, 0), and one is dropped.
    CHECK(slider_members(kDoubleFinkSolver, low)[0].points.size() == 4);
}

// ---- datums ----

// span 240, pitch 6 in 12, web depth 3.5, scarf 6.5, peak (120, 60), bottom chord top 3.25.
FinkGeometry example_geometry() {
    // The shared example: peak (120, 60) on a 240 span at 6 in 12, so 6.5 of scarf leaves a clear
    // run of 227.
    FinkGeometry g;
    g.span = 240.0;
    g.phi = std::atan(0.5);
    g.web_depth = 3.5;
    g.scarf_total = 6.5;
    g.peak_x = 120.0;
    g.peak_y = 60.0;
    g.bottom_chord_top = 3.25;
    return g;
}

void test_double_fink_datums() {
    // A 300 span at 7 in 12, so peak_y is 150 × 7 / 12 = 87.5.
    FinkGeometry g;
    g.phi = std::atan(7.0 / 12.0);
    g.web_depth = 3.5;
    g.span = 300.0;
    g.scarf_total = 6.25;
    g.peak_x = 150.0;
    g.peak_y = 87.5;
    g.bottom_chord_top = 3.5;
    const Datums d = double_fink_datums(g);
    // The full key list in its exact order.
    const std::vector<std::string> keys{
        "x2",   "y2",   "x3",     "y3",   "x4",   "x5",   "x6",   "x8",     "x9",   "x10",  "x11",  "theta1",
        "w1y2", "w1x3", "w1y5",   "w1x6", "w1y6", "theta2", "w2x2", "w2y3", "w2x5", "w2y5", "w2y6", "theta3",
        "w3y2", "w3x3", "w3y5",   "w3x6", "w3y6", "theta4", "w4x2", "w4x3", "w4y3", "w4x4", "w4y4", "w4y5"};
    CHECK(keys_of(d) == keys);
    const std::vector<std::pair<const char*, double>> values{
        {"x2", 54.167},    {"y2", 31.597},   {"x3", 102.083},  {"y3", 59.549},   {"x4", 150.0},
        {"x5", 197.917},   {"x6", 245.833},  {"x8", 236.250},  {"x9", 178.750},  {"x10", 121.250},
        {"x11", 63.750},   {"theta1", 1.241}, {"w1y2", 82.096}, {"w1x3", 123.100}, {"w1x6", 147.689},
        {"w1y6", 86.152},  {"theta2", 1.241}, {"w2x2", 119.401}, {"w2x5", 103.625}, {"w2y6", 8.908},
        {"theta3", 0.971}, {"w3x3", 65.870},  {"w3x6", 98.556}, {"theta4", 1.242}, {"w4x2", 61.901},
        {"w4x3", 52.625},  {"w4y3", 30.698},  {"w4x4", 55.709}, {"w4y4", 32.497}, {"w4y5", 8.921}};
    // Each value is checked to within half a thousandth.
    for (const auto& [k, v] : values) CHECK_NEAR(d.at(k), v, 5e-4);
    // x4 is the peak station exactly, not just to within the tolerance.
    CHECK(d.at("x4") == g.peak_x);

    const Members m = double_fink_core_members(g);
    CHECK((names_of(m) == std::vector<std::string>{"W1L", "W1R", "W2L", "W2R", "W3L", "W3R", "W4L", "W4R"}));
    // W4L has five points and W1L six. The first two points are shared by the W1 pair.
    CHECK(m[6].points.size() == 5 && m[0].points.size() == 6);
    CHECK(m[0].points[0] == m[1].points[0] && m[0].points[1] == m[1].points[1]);
    // W1 takes +theta1 on the left and W2 takes -theta2, so the grain signs alternate between web
    // pairs.
    CHECK(m[0].grain_angle == d.at("theta1") && m[1].grain_angle == -d.at("theta1"));
    CHECK(m[2].grain_angle == -d.at("theta2") && m[3].grain_angle == d.at("theta2"));

    FinkGeometry collapsed = g;
    // A scarf of 150 on each side of a 300 span leaves no clear run.
    collapsed.scarf_total = 150.0;  // no clear span
    CHECK_ERROR(double_fink_datums(collapsed), "double_fink_truss_solver", "DoubleFinkCalculationError",
                "The selected dimensions produce an invalid Double Fink W1 run");
    FinkGeometry flat = g;
    // With the peak down at the bottom chord top, the datums still compute, but building the W1
    // web fails.
    flat.peak_y = flat.bottom_chord_top;
    CHECK_ERROR(double_fink_core_members(flat), "double_fink_truss_solver", "DoubleFinkCalculationError",
                "The selected dimensions produce an invalid Double Fink W1 web");
}

void test_triple_fink_datums() {
    const FinkGeometry g = example_geometry();
    const Datums d = triple_fink_datums(g);
    const std::vector<std::string> keys{
        "x2",     "y2",   "x3",   "y3",   "x4",   "y4",   "x5",     "y5",   "x6",   "x7",   "x8",
        "x10",    "x11",  "x12",  "x13",  "x14",  "x15",  "theta1", "w1y2", "w1x3", "w1y5", "w1x6",
        "w1y6",   "theta2", "w2x2", "w2y3", "w2x5", "w2y5", "w2y6", "theta3", "w3y2", "w3x3", "w3y5",
        "w3x6",   "w3y6", "theta4", "w4x2", "w4y3", "w4x5", "w4y5", "w4y6", "theta5", "w5y2", "w5x3",
        "w5y5",   "w5x6", "w5y6", "theta6", "w6x2", "w6x3", "w6y3", "w6x4", "w6y4", "w6y5"};
    CHECK(keys_of(d) == keys);
    const std::vector<std::pair<const char*, double>> values{
        {"x2", 34.875},  {"x3", 63.25},    {"x4", 91.625},   {"x5", 120.0},
        {"x15", 38.929}, {"x13", 103.786}, {"x12", 136.214}, {"x10", 201.071},
        {"w6x3", 33.282}, {"w6y3", 16.641}};
    for (const auto& [k, v] : values) CHECK_NEAR(d.at(k), v, 5e-4);
    // x13 is the scarf plus three sevenths of the clear span: 6.5 + 3 × 227 / 7 = 103.786.
    CHECK_NEAR(d.at("x13"), 6.5 + 3.0 * (227.0 / 7.0), 1e-12);
    // Four of the six web angles share atan(3.5), while W3 and W5 have their own.
    for (const char* k : {"theta1", "theta2", "theta4", "theta6"}) CHECK_NEAR(d.at(k), std::atan(3.5), 1e-12);
    CHECK_NEAR(d.at("theta3"), std::atan(2.1), 1e-12);
    CHECK_NEAR(d.at("theta5"), std::atan(7.0 / 6.0), 1e-12);

    const Members m = triple_fink_core_members(g);
    CHECK((names_of(m) == std::vector<std::string>{"W1L", "W1R", "W2L", "W2R", "W3L", "W3R", "W4L", "W4R", "W5L",
                                                   "W5R", "W6L", "W6R"}));
    // W1L runs from the peak down to the bottom chord and back up, six points in all.
    CHECK_POINTS(m[0], 5e-4,
                 {{120.0, 60.0}, {120.0, 53.63}, {105.606, 3.25}, {103.786, 3.25}, {103.786, 9.62},
                  {117.877, 58.938}});
    CHECK_POINTS(m[10], 5e-4, {{38.929, 3.25}, {37.109, 3.25}, {33.282, 16.641}, {36.468, 18.234}, {38.929, 9.62}});
    CHECK_POINTS(m[11], 5e-4,
                 {{201.071, 3.25}, {202.891, 3.25}, {206.718, 16.641}, {203.532, 18.234}, {201.071, 9.62}});
    CHECK_NEAR(m[10].grain_angle, -std::atan(3.5), 1e-12);
    // Area magnitudes for the six web pairs. Left members wind negative and right members
    // positive.
    const double areas[] = {194.0, 144.1, 155.9, 92.4, 122.3, 45.8};
    for (int k = 0; k < 6; ++k) {
        CHECK_NEAR(signed_area(m[2 * k]), -areas[k], 0.05);
        CHECK_NEAR(signed_area(m[2 * k + 1]), areas[k], 0.05);
    }

    FinkGeometry collapsed = g;
    // A scarf of 120 on each side uses up the whole 240 span.
    collapsed.scarf_total = 120.0;
    CHECK_ERROR(triple_fink_datums(collapsed), "triple_fink_truss_solver", "TripleFinkCalculationError",
                "The selected dimensions produce an invalid Triple Fink W1 run");
    FinkGeometry flat = g;
    flat.peak_y = flat.bottom_chord_top;
    // A flat peak is caught already in the triple type's datums, unlike the double type, where it
    // fails in the members.
    CHECK_ERROR(triple_fink_datums(flat), "triple_fink_truss_solver", "TripleFinkCalculationError",
                "The selected dimensions produce an invalid Triple Fink W1 web");
    // Values whose magnitude is above 1e-9 pass unchanged, whatever their sign. 1e-9 itself is
    // refused, with the given text as the whole message.
    CHECK(guard_nonzero(kTripleFinkSolver, -0.5, "m") == -0.5);
    CHECK(guard_nonzero(kTripleFinkSolver, 1.1e-09, "m") == 1.1e-09);
    CHECK_ERROR(guard_nonzero(kTripleFinkSolver, 1e-09, "m"), "triple_fink_truss_solver",
                "TripleFinkCalculationError", "m");
}

void test_quad_fink_datums() {
    const FinkGeometry g = example_geometry();
    // The top chord points step by (120 - 6.5) / 5 = 22.7 from the scarf: x2 = 29.2, and y2 = 29.2
    // × 0.5 = 14.6.
    const Datums d = quad_fink_datums(g);
    const std::vector<std::string> keys{
        "x2",   "y2",   "x3",     "y3",   "x4",   "y4",   "x5",   "y5",     "x6",   "y6",   "x7",   "x8",
        "x9",   "x10",  "x12",    "x13",  "x14",  "x15",  "x16",  "x17",    "x18",  "x19",  "theta1", "w1y2",
        "w1x3", "w1y5", "w1x6",   "w1y6", "theta2", "w2x2", "w2y3", "w2x5", "w2y5", "w2y6", "theta3", "w3y2",
        "w3x3", "w3y5", "w3x6",   "w3y6", "theta4", "w4x2", "w4y3", "w4x5", "w4y5", "w4y6", "theta5", "w5y2",
        "w5x3", "w5y5", "w5x6",   "w5y6", "theta6", "w6x2", "w6y3", "w6x5", "w6y5", "w6y6", "theta7", "w7y2",
        "w7x3", "w7y5", "w7x6",   "w7y6", "theta8", "w8x2", "w8x3", "w8y3", "w8x4", "w8y4", "w8y5"};
    CHECK(keys_of(d) == keys);
    // The bottom stations step by 227 / 9 = 25.222 from the scarf, so x19 = 31.722.
    const std::vector<std::pair<const char*, double>> values{
        {"x2", 29.2},     {"x3", 51.9},     {"x4", 74.6},     {"x5", 97.3},     {"x6", 120.0},
        {"x7", 142.7},    {"x10", 210.8},   {"x19", 31.722},  {"x18", 56.944},  {"x17", 82.167},
        {"x16", 107.389}, {"x15", 132.611}, {"x12", 208.278}, {"y2", 14.6},     {"y5", 48.65},
        {"w1y2", 51.933}, {"w1x3", 109.182}, {"w1y5", 11.317}, {"w1x6", 117.983}, {"w1y6", 58.992},
        {"w8x2", 29.930}, {"w8x3", 27.587}, {"w8y3", 13.793}, {"w8x4", 30.813}, {"w8y4", 15.407},
        {"w8y5", 11.317}};
    for (const auto& [k, v] : values) CHECK_NEAR(d.at(k), v, 5e-4);
    for (const char* k : {"theta1", "theta2", "theta4", "theta6", "theta8"}) CHECK_NEAR(d.at(k), std::atan(4.5), 1e-12);
    CHECK_NEAR(d.at("theta3"), std::atan(3.0), 1e-12);
    CHECK_NEAR(d.at("theta5"), std::atan(27.0 / 14.0), 1e-12);
    CHECK_NEAR(d.at("theta7"), std::atan(1.125), 1e-12);
    // x6 and y6 land exactly on the peak.
    CHECK(d.at("x6") == g.peak_x && d.at("y6") == g.peak_y);

    const Members m = quad_fink_core_members(g);
    // Sixteen webs, W1L through W8R, left member first in each pair.
    CHECK(m.size() == 16 && m[15].name == "W8R" && m[14].name == "W8L" && m[3].name == "W2R");
    CHECK_POINTS(m[0], 5e-4,
                 {{120.0, 60.0}, {120.0, 51.933}, {109.182, 3.25}, {107.389, 3.25}, {107.389, 11.317},
                  {117.983, 58.992}});
    CHECK_POINTS(m[14], 5e-4, {{31.722, 3.25}, {29.930, 3.25}, {27.587, 13.793}, {30.813, 15.407}, {31.722, 11.317}});
    CHECK_POINTS(m[15], 5e-4,
                 {{208.278, 3.25}, {210.070, 3.25}, {212.413, 13.793}, {209.187, 15.407}, {208.278, 11.317}});
    CHECK_NEAR(m[15].grain_angle, std::atan(4.5), 1e-12);
    // Area magnitudes for the eight web pairs, with the same sign rule as the triple type.
    const double areas[] = {188.1, 149.0, 156.3, 108.3, 125.4, 67.6, 97.7, 33.5};
    for (int k = 0; k < 8; ++k) {
        CHECK_NEAR(signed_area(m[2 * k]), -areas[k], 0.05);
        CHECK_NEAR(signed_area(m[2 * k + 1]), areas[k], 0.05);
    }

    FinkGeometry zero_depth = g;
    zero_depth.web_depth = 0.0;
    // A zero web depth collapses W1L. The error comes from the base Fink class, not the quad
    // type's own.
    CHECK_ERROR(quad_fink_core_members(zero_depth), "fink_truss_solver", "FinkCalculationError",
                "Member W1L has fewer than three profile points");
}

// The vertical heel builders of the three types read their own keys.
void test_fink_family_struts() {
    const FinkGeometry g = example_geometry();
    const struct {
        const WebDescriptor* desc;
        Datums (*datums)(const FinkGeometry&);
        const char* x;
        const char* y;
    } cases[] = {{&kDoubleFinkSolver, &double_fink_datums, "w4x3", "w4y3"},
                 {&kTripleFinkSolver, &triple_fink_datums, "w6x3", "w6y3"},
                 {&kQuadFinkSolver, &quad_fink_datums, "w8x3", "w8y3"}};
    // Each type's strut must pass exactly through the corner named by its own datum keys, checked
    // with exact equality on a stored point.
    for (const auto& c : cases) {
        const Members m = vertical_members(*c.desc, g);
        const Datums d = c.datums(g);
        CHECK((names_of(m) == std::vector<std::string>{"HWL", "HWR", "STL", "STR"}));
        bool reaches = false;
        for (const Point& p : m[2].points) reaches = reaches || (p[0] == d.at(c.x) && p[1] == d.at(c.y));
        CHECK(reaches);
    }
}

// ---- entry through the Fink core ----

PlainParameters fink_parameters() {
    // The worked Fink inputs again, without any truss type or heel option.
    return PlainParameters{{"span", 240.0},          {"pitch_x_12", 6.0},       {"overhang_left", 12.0},
                           {"overhang_right", 12.0}, {"top_chord_depth", 3.5},  {"bottom_chord_depth", 3.5},
                           {"web_depth", 3.5},       {"ply_thickness", 1.5},    {"gable_stud_spacing", 16.0}};
}

void test_entry() {
    PlainParameters p = fink_parameters();
    // The stored truss type and the name passed to calculate_web are given in different spellings,
    // and the call succeeds.
    p.set("truss_type", "QUAD_FINK");
    // Baseline from the plain Fink core, for comparison with the quad entry.
    const FinkGeometry fink_result = fink::calculate_fink_upper(as_fink_parameters(p), "IMPERIAL");
    const FinkGeometry r = calculate_web(kQuadFinkSolver, p, "QUADFINK", "IMPERIAL");
    std::vector<std::string> expected{"BC", "TCL", "TCR"};
    for (int k = 1; k <= 8; ++k) {
        expected.push_back(tarvok::numbered("W", k, "L"));
        expected.push_back(tarvok::numbered("W", k, "R"));
    }
    // The chords come first, then each web pair left before right.
    CHECK(names_of(r.normal_members) == expected);
    // The gable members and the bottom chord are exactly those of the plain Fink core.
    CHECK(r.gable_members == fink_result.gable_members);
    CHECK(r.normal_members[0] == fink_result.normal_members[0]);
    // With no raised heel, the heel type is STANDARD.
    CHECK(r.span == fink_result.span && r.heel_type == "STANDARD");

    // The hyphenated name and plain FINK are both refused by the Double Fink entry with the same
    // message.
    CHECK_ERROR(calculate_web(kDoubleFinkSolver, p, "DOUBLE-FINK", "IMPERIAL"), "double_fink_truss_solver",
                "DoubleFinkCalculationError", "calculate_double_fink requires Truss Type = Double Fink");
    CHECK_ERROR(calculate_web(kDoubleFinkSolver, p, "FINK", "IMPERIAL"), "double_fink_truss_solver",
                "DoubleFinkCalculationError", "calculate_double_fink requires Truss Type = Double Fink");

    PlainParameters bad = fink_parameters();
    // A zero pitch fails inside the Fink core.
    bad.set("pitch_x_12", 0.0);
    try {
        (void)calculate_web(kTripleFinkSolver, bad, "TRIPLE_FINK", "IMPERIAL");
        CHECK(false);
    } catch (const CoreError& e) {
        // The Fink core's failure is rewrapped as the triple type's error, with the original as
        // core cause and the same message.
        CHECK(std::strcmp(e.error_class().name, "TripleFinkCalculationError") == 0);
        CHECK(e.core_cause() != nullptr);
        CHECK(e.core_cause() && std::strcmp(e.core_cause()->error_class().name, "FinkCalculationError") == 0);
        CHECK(e.core_cause() && std::string(e.core_cause()->what()) == e.what());
    }

    // Every raised heel of the template.
    const struct {
        double heel_height;
        std::vector<std::string> tail;
    } heels[] = {{7.0, {"WDGL", "WDGR"}}, {9.0, {"SLDRL", "SLDRR"}}, {10.0, {"SLDRL", "SLDRR"}}, {14.0, {"HWL", "HWR", "STL", "STR"}}};
    for (const auto& h : heels) {
        PlainParameters raised = fink_parameters();
        raised.set("raised_heel", "YES");
        raised.set("heel_height", h.heel_height);
        try {
            const FinkGeometry t = calculate_web(kDoubleFinkSolver, raised, "DOUBLE_FINK", "IMPERIAL");
            const auto names = names_of(t.normal_members);
            // The first 11 names are the three chords and the eight Double Fink webs, so the tail
            // holds only the heel members.
            const std::vector<std::string> tail(names.begin() + 11, names.end());
            // The chosen heel type is printed for each height.
            std::printf("heel %.1f -> %s\n", h.heel_height, t.heel_type.c_str());
            CHECK(tail == h.tail);
        } catch (const CoreError& e) {
            // Any error here counts as a failure, with its message printed.
            std::printf("heel %.1f: %s\n", h.heel_height, e.what());
            CHECK(false);
        }
    }
}

}  // namespace

int main() {
    test_scarfed_strut();
    test_five_point_strut();
    test_strut_switch();
    test_strut_errors();
    test_wedge_and_slider();
    test_double_fink_datums();
    test_triple_fink_datums();
    test_quad_fink_datums();
    test_fink_family_struts();
    test_entry();
    // Any failure makes the exit status 1, after the total is printed.
    if (g_failures != 0) {
        std::printf("%d check(s) failed\n", g_failures);
        return 1;
    }
    std::printf("all checks passed\n");
    return 0;
}
