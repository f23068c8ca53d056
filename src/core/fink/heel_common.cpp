// The steps every Fink heel solver shares: inputs, roof angle, the web layout
// between the scarf points, the chord and web outlines, the gable king post
// and studs, and the common result fields.
#include "heel_common.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tarvok::fink::heel {

namespace {

constexpr double kPi = std::numbers::pi;

// Expects at least one value, because it reads the first one unchecked; each caller passes three.
// The result is the smallest absolute value, so a single term close to zero is enough to fail.
double smallest_magnitude(std::initializer_list<double> values) {
    double smallest = std::fabs(*values.begin());
    for (double v : values) smallest = std::min(smallest, std::fabs(v));
    return smallest;
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

// This repeats the first test of heel resolution, so a solver that is called directly rejects
// other truss types in the same way.
void check_truss_type(const Parameters& parameters) {
    if (upper_choice(parameters, "truss_type", "FINK") != "FINK")
        fail("Draft 21 supports the Common/Fink truss type only");
}

std::string raised_heel_text(const Parameters& parameters) {
    return upper_choice(parameters, "raised_heel", "NO");
}

// All nine reads happen before any range test, so a failed read always comes ahead of a range
// failure.
FinkInputs read_fink_inputs(const Parameters& parameters) {
    FinkInputs in;
    in.span = required_float(parameters, "span");
    in.pitch = required_float(parameters, "pitch_x_12");
    in.overhang_left = required_float(parameters, "overhang_left");
    in.overhang_right = required_float(parameters, "overhang_right");
    in.top_chord_depth = required_float(parameters, "top_chord_depth");
    in.bottom_chord_depth = required_float(parameters, "bottom_chord_depth");
    in.web_depth = required_float(parameters, "web_depth");
    in.ply = required_float(parameters, "ply_thickness");
    in.gable_stud_spacing = required_float(parameters, "gable_stud_spacing");

    // The array order decides which message is reported when several values are bad: span is
    // checked first and gable_stud_spacing last. The overhangs are left out because zero is
    // allowed for them.
    const std::pair<const char*, double> positive_values[] = {
        {"span", in.span},
        {"pitch_x_12", in.pitch},
        {"top_chord_depth", in.top_chord_depth},
        {"bottom_chord_depth", in.bottom_chord_depth},
        {"web_depth", in.web_depth},
        {"ply_thickness", in.ply},
        {"gable_stud_spacing", in.gable_stud_spacing},
    };
    for (const auto& [key, value] : positive_values) {
        if (value <= 0.0) fail(std::string(key) + " must be greater than zero");
    }
    if (in.overhang_left < 0.0 || in.overhang_right < 0.0) fail("Fink truss overhangs cannot be negative");
    return in;
}

// Example: pitch 6 gives tan_phi = 0.5 and phi ≈ 0.4636 rad.
PitchAngles pitch_angles(double pitch) {
    PitchAngles a;
    a.phi = std::atan(pitch / 12.0);
    // This is kept as the exact quotient instead of tan(phi), which can differ in the last bit;
    // heel resolution uses std::tan(phi) instead.
    a.tan_phi = pitch / 12.0;
    a.cos_phi = std::cos(a.phi);
    a.sin_phi = std::sin(a.phi);
    return a;
}

// Every x on the right side is the left-side value mirrored as span - x, so both halves are
// symmetric. Example: span 240 and scarf_total 6 give top panels of 57 and bottom panels of 76, so
// x2 = 63, y2 = 31.5, x3 = 120, y3 = 60, x7 = 82 and x6 = 158.
FinkWebLayout layout_fink_webs(const FinkInputs& in, const PitchAngles& a, double buttcut, double scarf_total) {
    FinkWebLayout w;
    const double span = in.span;
    const double phi = a.phi;
    const double tan_phi = a.tan_phi;
    const double cos_phi = a.cos_phi;
    const double sin_phi = a.sin_phi;
    w.buttcut = buttcut;
    w.scarf_total = scarf_total;

    // Panels: the top chords in four, the bottom chord in three, between the
    // two scarf points.
    w.top_panel_length = (span - 2.0 * scarf_total) / 4.0;
    w.bottom_panel_length = (span - 2.0 * scarf_total) / 3.0;
    w.l12 = w.top_panel_length + scarf_total;
    w.l17 = w.bottom_panel_length + scarf_total;
    w.x2 = w.l12;
    w.y2 = tan_phi * w.x2;
    w.x3 = span / 2.0;
    w.y3 = tan_phi * w.x3;
    w.x7 = w.l17;
    // y7 is the height of the bottom chord's top face. A larger butt cut lowers it, and at heights
    // above it the webs meet the chord.
    w.y7 = in.bottom_chord_depth - buttcut;
    w.x6 = span - w.x7;

    // Half web width and the top-chord edges (top_chord_depth * hyp / 12 is
    // the vertical depth of a top chord).
    const double web_half = in.web_depth / 2.0;
    w.web_half = web_half;
    // hyp / 12 equals 1 / cos(phi), so top_chord_depth * hyp / 12 is the vertical thickness of the
    // chord. Example: pitch 6 gives hyp = √180 ≈ 13.416, so a 3.5 chord is ≈ 3.913 thick
    // vertically.
    w.hyp = std::sqrt(in.pitch * in.pitch + 144.0);
    // The chord underside lies on the line y = x * tan_phi through the origin, so the overhang
    // tips sit below zero.
    w.overhang_y_left = -in.overhang_left * tan_phi;
    w.top_y_peak = w.y3 + in.top_chord_depth * w.hyp / 12.0;
    w.top_y_left = w.overhang_y_left + in.top_chord_depth * w.hyp / 12.0;
    w.overhang_x_right = in.overhang_right + span;
    w.overhang_y_right = -in.overhang_right * tan_phi;
    w.top_y_right = w.overhang_y_right + in.top_chord_depth * w.hyp / 12.0;

    // Central web: centre line from the third point (x7, y7) to the peak.
    const double central_run = w.x3 - w.x7;
    // The run is exactly zero when x7 equals x3, that is when scarf_total is half the span and the
    // bottom panels shrink to nothing.
    if (central_run == 0.0) fail("The selected dimensions produce an invalid central-web intersection");
    w.theta1 = std::atan((w.y3 - w.y7) / central_run);
    w.theta1_sin = std::sin(w.theta1);
    w.theta1_cos = std::cos(w.theta1);
    w.theta1_phi_sin = std::sin(w.theta1 - phi);
    // A sine or cosine near zero would send the edge offsets below toward infinity, so nearly flat
    // or nearly vertical webs are refused here and not later as non-finite geometry.
    if (smallest_magnitude({w.theta1_sin, w.theta1_cos, w.theta1_phi_sin}) <= kEpsilon)
        fail("The selected dimensions produce an invalid central-web intersection");
    // An edge that lies web_half away from the centre line is shifted web_half / cos(theta1)
    // vertically and web_half / sin(theta1) horizontally, which places the web's corners on the
    // vertical x3 and on the chord face y7.
    w.central_y_peak = w.y3 - web_half / w.theta1_cos;
    w.central_x_bottom = w.x7 + web_half / w.theta1_sin;
    w.central_y_bottom = w.y7 + web_half / w.theta1_cos;
    // This is the point where the web's upper edge meets the top-chord underside, web_half /
    // sin(theta1 - phi) along the chord from the peak. The offset grows without limit as the web's
    // slope approaches the roof's slope.
    w.central_x_top = w.x3 - cos_phi * web_half / w.theta1_phi_sin;
    w.central_y_top = w.y3 - sin_phi * web_half / w.theta1_phi_sin;
    w.central_x_bottom_right = span - w.central_x_bottom;
    w.central_x_top_right = span - w.central_x_top;

    // Side web: centre line from the third point up to the quarter point.
    const double side_run = w.x7 - w.x2;
    // Normally x7 > x2, because the bottom panel is longer than the top panel, so the side web
    // leans up and to the left from the third point to the quarter point.
    if (side_run == 0.0) fail("The selected dimensions produce an invalid side-web intersection");
    w.theta2 = std::atan((w.y2 - w.y7) / side_run);
    w.theta2_sin = std::sin(w.theta2);
    w.theta2_cos = std::cos(w.theta2);
    // This equals sin(theta2 + phi), where theta2 + phi is the angle between the side web, which
    // leans left, and the top chord, which rises to the right. Its inverse scales the half-width
    // into the web's distance along the chord on each side of (x2, y2).
    w.diagonal_denominator = std::cos(kPi / 2.0 - w.theta2 - phi);
    if (smallest_magnitude({w.theta2_sin, w.theta2_cos, w.diagonal_denominator}) <= kEpsilon)
        fail("The selected dimensions produce an invalid side-web intersection");
    w.side_x_bottom_inner = w.x7 - web_half / w.theta2_sin;
    w.side_x_top_left = w.x2 - cos_phi * web_half / w.diagonal_denominator;
    w.side_y_top_left = w.y2 - sin_phi * web_half / w.diagonal_denominator;
    w.side_x_top_right = w.x2 + cos_phi * web_half / w.diagonal_denominator;
    w.side_y_top_right = w.y2 + sin_phi * web_half / w.diagonal_denominator;
    w.side_y_bottom_outer = w.y7 + web_half / w.theta2_cos;
    w.side_x_bottom_inner_right = span - w.side_x_bottom_inner;
    w.side_x_top_left_right = span - w.side_x_top_left;
    w.side_x_top_right_right = span - w.side_x_top_right;
    return w;
}

// Each outline goes around its member's corners, and its grain angle follows the member's centre
// line. Every right-hand member mirrors the left one and negates the angle.
std::vector<MemberProfile> chord_and_web_members(const FinkInputs& in, const PitchAngles& a,
                                                 const FinkWebLayout& w) {
    std::vector<MemberProfile> out;
    out.reserve(6);
    // This is the underside from the overhang tip up to the peak, then the vertical cut at x3,
    // then back along the upper edge to a vertical tip cut.
    out.push_back(profile("TCL",
                          {{-in.overhang_left, w.overhang_y_left},
                           {w.x3, w.y3},
                           {w.x3, w.top_y_peak},
                           {-in.overhang_left, w.top_y_left}},
                          a.phi));
    out.push_back(profile("TCR",
                          {{w.overhang_x_right, w.overhang_y_right},
                           {w.x3, w.y3},
                           {w.x3, w.top_y_peak},
                           {w.overhang_x_right, w.top_y_right}},
                          -a.phi));
    out.push_back(profile("CWL",
                          {{w.x3, w.y3},
                           {w.x3, w.central_y_peak},
                           {w.central_x_bottom, w.y7},
                           {w.x7, w.y7},
                           {w.x7, w.central_y_bottom},
                           {w.central_x_top, w.central_y_top}},
                          w.theta1));
    out.push_back(profile("CWR",
                          {{w.x3, w.y3},
                           {w.x3, w.central_y_peak},
                           {w.central_x_bottom_right, w.y7},
                           {w.x6, w.y7},
                           {w.x6, w.central_y_bottom},
                           {w.central_x_top_right, w.central_y_top}},
                          -w.theta1));
    // The grain angle is -theta2 because this web leans the opposite way to the central web on the
    // same side.
    out.push_back(profile("SWL",
                          {{w.x7, w.y7},
                           {w.side_x_bottom_inner, w.y7},
                           {w.side_x_top_left, w.side_y_top_left},
                           {w.side_x_top_right, w.side_y_top_right},
                           {w.x7, w.side_y_bottom_outer}},
                          -w.theta2));
    out.push_back(profile("SWR",
                          {{w.x6, w.y7},
                           {w.side_x_bottom_inner_right, w.y7},
                           {w.side_x_top_left_right, w.side_y_top_left},
                           {w.side_x_top_right_right, w.side_y_top_right},
                           {w.x6, w.side_y_bottom_outer}},
                          w.theta2));
    return out;
}

MemberProfile king_post(const PitchAngles& a, const FinkWebLayout& w) {
    // Both upper corners sit on the chord underside web_half away from the peak line, and the
    // pitch is the same on both sides, so they share one height. The apex is the peak point
    // itself.
    const double king_top_side = w.y3 - w.web_half * a.tan_phi;
    return profile("KP",
                   {{w.x3 + w.web_half, w.y7},
                    {w.x3 + w.web_half, king_top_side},
                    {w.x3, w.y3},
                    {w.x3 - w.web_half, king_top_side},
                    {w.x3 - w.web_half, w.y7}},
                   kPi / 2.0);
}

void append_gable_studs(std::vector<MemberProfile>& gable, const FinkInputs& in, const PitchAngles& a,
                        const FinkWebLayout& w, const StudDrop& drop) {
    const double spacing = in.gable_stud_spacing;
    const double tan_phi = a.tan_phi;
    const double web_half = w.web_half;
    // A stud is placed only while the remaining run exceeds one spacing plus half a stud. This
    // keeps the outer face of the last stud inside the scarf point.
    const double panel_max = spacing + web_half;

    // Both halves count down the same run by the same spacing, so they get the
    // same number of studs. Count first: a spacing tiny against the run would
    // otherwise build an unbounded number of studs (or never finish when the
    // subtraction no longer changes the run).
    {
        double span_remaining = w.x3 - w.scarf_total;
        long count = 0;
        // Example: span 240, scarf 6, spacing 24 and web_half 1.75 give a start of 114 and a limit
        // of 25.75. The loop counts 4 studs, at x = 96, 72, 48, 24 on the left and 144, 168, 192,
        // 216 on the right, named ST1–ST4 and then ST5–ST8.
        while (span_remaining > panel_max) {
            if (++count > kMaxGableStudsPerSide)
                fail("gable_stud_spacing is too small: more than " + std::to_string(kMaxGableStudsPerSide) +
                     " gable studs per side");
            // If the spacing is below the rounding step of span_remaining, this subtraction leaves
            // the value unchanged, and only the counter above stops the loop.
            span_remaining = span_remaining - spacing;
        }
    }

    // With an empty drop, every stud reaches the chord underside. Otherwise both upper points move
    // down by the returned amount.
    auto lowered = [&](bool left_side, double last_x) { return drop ? drop(left_side, last_x) : 0.0; };

    long panel_index = 1;
    // Left half, from the peak outwards.
    double span_remaining = w.x3 - w.scarf_total;
    double last_x = w.x3 - spacing;
    while (span_remaining > panel_max) {
        // roof_y is the chord underside at the centre line. The upper corners are offset by
        // ±web_half * tan_phi so that they lie on the slope, and on this side the right-hand
        // corner is the higher one.
        const double roof_y = last_x * tan_phi;
        const double offset = lowered(true, last_x);
        gable.push_back(profile("ST" + std::to_string(panel_index),
                                {{last_x - web_half, w.y7},
                                 {last_x + web_half, w.y7},
                                 {last_x + web_half, roof_y + web_half * tan_phi - offset},
                                 {last_x - web_half, roof_y - web_half * tan_phi - offset}},
                                kPi / 2.0));
        span_remaining = span_remaining - spacing;
        last_x = last_x - spacing;
        panel_index = panel_index + 1;
    }
    // Right half, from the peak outwards; the numbering runs on.
    span_remaining = w.x3 - w.scarf_total;
    last_x = w.x3 + spacing;
    while (span_remaining > panel_max) {
        // On the right side the underside falls as x grows, so it is measured from the far end,
        // and the higher corner is the left-hand one.
        const double roof_y = (in.span - last_x) * tan_phi;
        const double offset = lowered(false, last_x);
        gable.push_back(profile("ST" + std::to_string(panel_index),
                                {{last_x - web_half, w.y7},
                                 {last_x + web_half, w.y7},
                                 {last_x + web_half, roof_y - web_half * tan_phi - offset},
                                 {last_x - web_half, roof_y + web_half * tan_phi - offset}},
                                kPi / 2.0));
        span_remaining = span_remaining - spacing;
        last_x = last_x + spacing;
        panel_index = panel_index + 1;
    }
}

// Takes both member lists by value and moves them into the result. The wedge and slider depths and
// the other heel-specific fields keep their defaults.
FinkGeometry make_fink_geometry(const FinkInputs& in, const PitchAngles& a, const FinkWebLayout& w,
                                double heel_height, std::vector<MemberProfile> normal_members,
                                std::vector<MemberProfile> gable_members) {
    FinkGeometry g;
    g.span = in.span;
    g.pitch = in.pitch;
    g.phi = a.phi;
    g.overhang_left = in.overhang_left;
    g.overhang_right = in.overhang_right;
    g.top_chord_depth = in.top_chord_depth;
    g.bottom_chord_depth = in.bottom_chord_depth;
    g.web_depth = in.web_depth;
    g.ply = in.ply;
    g.buttcut = w.buttcut;
    g.heel_height = heel_height;
    g.scarf_total = w.scarf_total;
    g.peak_x = w.x3;
    g.peak_y = w.y3;
    g.bottom_chord_top = w.y7;
    g.normal_members = std::move(normal_members);
    g.gable_members = std::move(gable_members);
    return g;
}

// Runs after every outline has been built, so an overflow anywhere in the solver is caught in one
// place.
void ensure_finite_geometry(const FinkGeometry& g) {
    const double fields[] = {g.span,      g.pitch,          g.phi,         g.overhang_left, g.overhang_right,
                             g.top_chord_depth, g.bottom_chord_depth, g.web_depth, g.ply,  g.buttcut,
                             g.heel_height, g.scarf_total,  g.peak_x,      g.peak_y,        g.bottom_chord_top,
                             g.wedge_depth.value_or(0.0), g.slider_depth.value_or(0.0)};
    bool ok = std::all_of(std::begin(fields), std::end(fields), finite);
    for (const auto* set : {&g.normal_members, &g.gable_members}) {
        for (const MemberProfile& m : *set) {
            // Because of short-circuiting, once one value has failed the remaining values are
            // skipped, but the loops still run to the end.
            ok = ok && finite(m.grain_angle);
            for (const Point& p : m.points) ok = ok && finite(p[0]) && finite(p[1]);
        }
    }
    if (!ok) fail("The selected dimensions produce non-finite Fink geometry");
}

}  // namespace tarvok::fink::heel
