// Manufactured heel panels: a bottom chord, a top chord, two posts and one
// diagonal web per panel, and four pairs of connector plates.
#include <cmath>
#include <numbers>

#include "heel_blocks.hpp"

namespace tarvok::heel {
namespace {

constexpr double kPi = std::numbers::pi;
// math.degrees: radians times 180 / pi.
constexpr double kRadiansToDegrees = 180.0 / kPi;
constexpr double kSteepWebDegrees = 70.0;

// Must stay identical to the text in heel_block_plan.cpp, which catches it by message to reword it
// for the back bay.
const std::string kSpacingTooSmall = "The selected truss spacing is too small for a manufactured heel panel";

// Puts a "." between a and b but nothing between b and c: ("HEELPANEL LEFT 3", "PL1", "F") gives
// "HEELPANEL LEFT 3.PL1F".
std::string joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out(a);
    out += '.';
    out += b;
    out += c;
    return out;
}

}  // namespace

Diagonal diagonal_profile(double y_min, double y_max, double z_bottom, double z_top, double web_depth) {
    // The clear run between the two posts: a bay from 0 to 22.5 with a web depth of 3.5 leaves
    // 15.5.
    const double clear_y = y_max - y_min - 2.0 * web_depth;
    const double clear_z = z_top - z_bottom;
    // An opening with no width or no height fails with the spacing message.
    if (clear_y <= kEpsilon || clear_z <= kEpsilon) fail(kSpacingTooSmall);
    // The slope of the opening's diagonal, between 0 and pi/2: a clear rise of 10 over a run of
    // 15.5 gives about 32.8 degrees.
    const double alpha = std::atan(clear_z / clear_y);

    const double y1 = y_max - web_depth;
    const double y4 = y_min + web_depth;
    Diagonal out;
    double y2 = 0.0;
    double y3 = 0.0;
    // A web below 70 degrees is cut as a clipped strip; one at 70 degrees or steeper becomes a
    // parallelogram.
    if (alpha * kRadiansToDegrees < kSteepWebDegrees) {
        // A strip centred on the opening's diagonal, clipped to the opening.
        const double half = web_depth * 0.5;
        // These are the horizontal and vertical offsets from the diagonal to the strip's edge
        // lines, each half a web depth away.
        const double dy = half / std::sin(alpha);
        const double dz = half / std::cos(alpha);
        y2 = y1 - dy;
        y3 = y4 + dy;
        const double zl = z_bottom + dz;
        const double zu = z_top - dz;
        // Six corners: along the bottom from the y1 post face back to y2, up to the y4 post face,
        // along the top to y3, and down the post face at y1 to zl.
        out.profile = {Point{y1, z_bottom}, Point{y2, z_bottom}, Point{y4, zu},
                       Point{y4, z_top},    Point{y3, z_top},    Point{y1, zl}};
    } else {
        // A parallelogram with horizontal end cuts whose outer edges pass
        // through both corners: three fixed-point passes for its slope.
        double theta = alpha;
        for (int pass = 0; pass < 3; ++pass) {
            // A cut of web_depth / sin(theta) uses up run, so the slope is recomputed from the run
            // that is left. The loop always makes three passes, with no convergence test.
            const double denominator = clear_y - web_depth / std::sin(theta);
            // Fails when the horizontal cut uses up the whole clear run.
            if (denominator <= kEpsilon) fail(kSpacingTooSmall);
            theta = std::atan(clear_z / denominator);
        }
        const double dy = web_depth / std::sin(theta);
        y2 = y1 - dy;
        y3 = y4 + dy;
        out.profile = {Point{y1, z_bottom}, Point{y2, z_bottom}, Point{y4, z_top}, Point{y3, z_top}};
    }
    // The grain runs along the line between the midpoints of the bottom and top cuts.
    const double bottom_center_y = (y1 + y2) * 0.5;
    const double top_center_y = (y4 + y3) * 0.5;
    out.grain_angle = std::atan2(z_top - z_bottom, top_center_y - bottom_center_y);
    // y1 is the inner face of the post at y_max and y4 that of the post at y_min; the two z values
    // are the chord faces the web meets.
    out.plate_points = {y1, y4, z_bottom, z_top};
    return out;
}

PanelMembers panel_members_for_bay(LazyRecord& geometry, std::string_view side, std::string_view location,
                                   std::int64_t index, double y_min, double y_max) {
    PanelMembers out;
    out.panel_name = panel_name(side, location, std::to_string(index));

    const double webd = geometry.number("web_depth");
    // Heights are measured from the bearing level at -buttcut. The top chord's top, z4, is its
    // depth over cos(phi), the vertical depth of the sloped chord.
    const double z1 = -geometry.number("buttcut");
    const double z2 = z1 + webd;
    const double top_chord_depth = geometry.number("top_chord_depth");
    const double z4 = top_chord_depth / std::cos(geometry.number("phi"));
    const double z3 = z4 - webd;
    // There must be clear height between the chords for the posts and the web.
    if (z3 <= z2) fail("The resolved heel height is too small for a manufactured heel panel");

    // Only exactly "LEFT" goes at x = 0; any other side text is placed at the span end.
    if (side == "LEFT") {
        out.x_min = 0.0;
        out.x_max = geometry.number("ply");
    } else {
        const double span = geometry.number("span");
        const double ply = geometry.number("ply");
        out.x_min = span - ply;
        out.x_max = span;
    }

    // Every member shares the panel's name, side, location, index and x extents, and is named
    // panel.member, as in "HEELPANEL LEFT 3.BC".
    auto member = [&](std::string_view member_name, Outline profile, double grain_angle) {
        out.members.push_back({joined(out.panel_name, member_name), out.panel_name, std::string(member_name),
                               std::string(side), std::string(location), index, std::move(profile), out.x_min,
                               out.x_max, grain_angle});
    };
    out.members.reserve(5);
    member("BC", rect_profile(y_min, y_max, z1, z2), 0.0);
    member("TC", rect_profile(y_min, y_max, z3, z4), 0.0);
    // Posts run vertically, so their grain angle is pi/2.
    member("RC", rect_profile(y_min, y_min + webd, z2, z3), kPi * 0.5);
    member("LC", rect_profile(y_max - webd, y_max, z2, z3), kPi * 0.5);
    // The web fills the opening between the posts and the chords, z2 to z3.
    Diagonal diagonal = diagonal_profile(y_min, y_max, z2, z3, webd);
    member("W1", std::move(diagonal.profile), diagonal.grain_angle);
    out.plate_points = diagonal.plate_points;
    return out;
}

std::vector<HeelPanelPlate> panel_plates_for_bay(std::string_view panel_name, std::string_view side,
                                                 std::string_view location, std::int64_t index, double x_min,
                                                 double x_max, const PlatePoints& plate_points, double web_depth,
                                                 double plate_thickness, std::string_view unit_system) {
    const auto& [y1, y4, z_bottom, z_top] = plate_points;
    const double half = web_depth * 0.5;
    const double wide = fixed_inches(3.0, unit_system);
    const double narrow = fixed_inches(2.0, unit_system);
    const double height = fixed_inches(4.0, unit_system);
    struct Spec {
        const char* name;
        double center_y;
        double center_z;
        double width;
    };
    // The wide 3 in plates sit where the web meets the chords, at y1 on the bottom and y4 on the
    // top. The narrow 2 in plates are centred on a post's middle: y4 - half is y_min + web_depth /
    // 2. All plates are 4 in tall, centred on the chord face.
    const Spec specs[4] = {{"PL1", y1, z_bottom, wide},
                           {"PL2", y4 - half, z_bottom, narrow},
                           {"PL3", y4, z_top, wide},
                           {"PL4", y1 + half, z_top, narrow}};

    std::vector<HeelPanelPlate> plates;
    plates.reserve(8);
    for (const Spec& spec : specs) {
        const Outline profile = rect_profile(spec.center_y - spec.width * 0.5, spec.center_y + spec.width * 0.5,
                                             spec.center_z - height * 0.5, spec.center_z + height * 0.5);
        // Each spec gives a front plate one thickness outside x_min and a back plate outside
        // x_max, both with the same outline.
        plates.push_back({joined(panel_name, spec.name, "F"), std::string(panel_name), spec.name, "F",
                          std::string(side), std::string(location), index, profile, x_min - plate_thickness, x_min});
        plates.push_back({joined(panel_name, spec.name, "B"), std::string(panel_name), spec.name, "B",
                          std::string(side), std::string(location), index, profile, x_max, x_max + plate_thickness});
    }
    return plates;
}

}  // namespace tarvok::heel
