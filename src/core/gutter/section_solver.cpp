// The outlines, dimension lines and bounds of the four gutter styles.
#include <cmath>

#include "gutter_section.hpp"
#include "section_draw.hpp"

namespace tarvok::gutter {

namespace {

// This constant gives the half- and quarter-turn angles of the U6 and D5 arcs.
constexpr double kPi = 3.141592653589793;

// The label is the given prefix followed by the value as formatted by format_label_number.
SectionDimension dimension(const char* axis, double start, double end, const char* side, const char* label,
                           double value) {
    return {axis, start, end, side, label + format_label_number(value)};
}

// Ogee front: an S-curve of two equal arcs from the lip down to the front foot.
void draw_k5(const GutterLetters& l, GutterSection& s) {
    // The outline runs from the back foot up to the top, across the lip A, down D, along an
    // S-curve to (b, e), and down to the floor back at the origin.
    const double a = l.a, b = l.b, c = l.c, d = l.d, e = l.e, r = l.r;
    const Point p0{0.0, 0.0}, p1{0.0, c}, p2{a, c}, p3{a, c - d};
    // P4 is the midpoint of p3 and p5, so the two radius-r arcs meet there. With a=2, b=6, c=8,
    // d=2, e=1, p3 is (2,6), p5 is (6,1) and p4 is (4,3.5).
    const Point p4{(a + b) * 0.5, ((c - d) + e) * 0.5};
    const Point p5{b, e}, p6{b, 0.0};
    const Outline top{p0, p1, p2, p3};
    // The flags describe a y-down drawing that screen_svg_arc_to_model mirrors. Opposite sweep
    // flags on the two halves turn the curve the other way at p4, which makes the S.
    const Outline upper = screen_svg_arc_to_model(p3, p4, r, arc_flags(false, false));
    const Outline lower = screen_svg_arc_to_model(p4, p5, r, arc_flags(false, true));
    const Outline bottom{p5, p6, p0};
    // Join drops each repeated point where one part ends on the start of the next.
    s.outline = join({&top, &upper, &lower, &bottom});
    s.dimensions = {dimension("x", 0.0, a, "top", "A = ", a), dimension("x", 0.0, b, "bottom", "B = ", b),
                    dimension("y", 0.0, c, "left", "C = ", c), dimension("y", c - d, c, "right_top", "D = ", d),
                    dimension("y", 0.0, e, "right_bottom", "E = ", e)};
}

// Semicircular bowl with straight walls and a flat step in front.
void draw_u6(const GutterLetters& l, GutterSection& s) {
    const double a = l.a, b = l.b, r = l.r;
    // With r=3, a=2, b=1, the rim runs (0,5), (7,5), (7,3), (6,3). It ends at the bowl's first
    // point (2r, r).
    const Outline rim{{0.0, r + a}, {2.0 * r + b, r + a}, {2.0 * r + b, r}, {2.0 * r, r}};
    // The half circle goes from angle 0 to -pi around (r, r), that is from (2r, r) down through
    // (r, 0) to (0, r), in 64 segments.
    const Outline bowl = arc_points({r, r}, r, 0.0, -kPi, 64);
    const Outline back{{0.0, r}, {0.0, r + a}};
    s.outline = join({&rim, &bowl, &back});
    s.dimensions = {dimension("x", 2.0 * r, 2.0 * r + b, "top", "B = ", b),
                    dimension("x", 0.0, 2.0 * r, "bottom", "2R = ", 2.0 * r),
                    dimension("y", 0.0, r + a, "left", "A+R = ", r + a),
                    dimension("y", r, r + a, "right_top", "A = ", a)};
}

// Trough with rounded bottom corners under a flanged top.
void draw_d5(const GutterLetters& l, GutterSection& s) {
    const double a = l.a, b = l.b, c = l.c, d = l.d, r = l.r;
    // The top flange runs across 2A+B, down D, and in to the front wall at x = a+b, which ends at
    // height r where the front corner arc begins.
    const Point p0{0.0, c}, p1{2.0 * a + b, c}, p2{2.0 * a + b, c - d}, p3{a + b, c - d}, p4{a + b, r};
    const Point p5{(a + b) - r, 0.0}, p6{a + r, 0.0}, p7{a, r}, p8{a, c - d}, p9{0.0, c - d};
    const Outline front{p0, p1, p2, p3, p4};
    // This quarter arc runs from (a+b, r) to (a+b-r, 0), which matches p4 and p5 so that join can
    // merge them.
    const Outline front_corner = arc_points({(a + b) - r, r}, r, 0.0, -kPi * 0.5);
    const Outline floor{p5, p6};
    // This quarter arc runs from (a+r, 0) to (a, r), which matches the floor end p6 and the
    // back-wall start p7.
    const Outline back_corner = arc_points({a + r, r}, r, -kPi * 0.5, -kPi);
    const Outline back{p7, p8, p9, p0};
    s.outline = join({&front, &front_corner, &floor, &back_corner, &back});
    s.dimensions = {dimension("x", a + b, 2.0 * a + b, "top", "A = ", a),
                    dimension("x", a, a + b, "bottom", "B = ", b), dimension("y", 0.0, c, "left", "C = ", c),
                    dimension("y", c - d, c, "right_top", "D = ", d)};
}

// Straight back and front with a 45-degree bevel at the front foot.
void draw_e7(const GutterLetters& l, GutterSection& s) {
    const double a = l.a, b = l.b, c = l.c, d = l.d, e = l.e;
    // The bevel runs from (b, e) to (b-e, 0). Both legs are e long, which gives the 45 degrees.
    s.outline = {{0.0, 0.0}, {0.0, c},     {a + b, c},   {a + b, c - d},
                 {b, c - d}, {b, e},       {b - e, 0.0}, {0.0, 0.0}};
    s.dimensions = {dimension("x", b, a + b, "top", "A = ", a), dimension("x", 0.0, b, "bottom", "B = ", b),
                    dimension("y", 0.0, c, "left", "C = ", c), dimension("y", c - d, c, "right_top", "D = ", d),
                    dimension("y", 0.0, e, "right_bottom", "E = ", e)};
}

// The check covers every outline point, both ends of each dimension line, and all four bounds.
bool finite_section(const GutterSection& s) {
    for (const Point& p : s.outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    for (const SectionDimension& d : s.dimensions)
        if (!std::isfinite(d.start) || !std::isfinite(d.end)) return false;
    for (double v : s.bounds)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// Any value that the switch does not list maps to "K5".
const char* style_token(GutterStyle style) {
    switch (style) {
        case GutterStyle::U6: return "U6";
        case GutterStyle::D5: return "D5";
        case GutterStyle::E7: return "E7";
        case GutterStyle::K5: break;
    }
    return "K5";
}

// The match is exact, and unlike style_of an unknown token gives nullopt instead of a fallback.
std::optional<GutterStyle> parse_style_token(std::string_view token) {
    for (GutterStyle s : {GutterStyle::K5, GutterStyle::U6, GutterStyle::D5, GutterStyle::E7})
        if (token == style_token(s)) return s;
    return std::nullopt;
}

// K5 is the only style that uses all six letters.
std::string_view style_letters(GutterStyle style) {
    switch (style) {
        case GutterStyle::U6: return "abr";
        case GutterStyle::D5: return "abcdr";
        case GutterStyle::E7: return "abcde";
        case GutterStyle::K5: break;
    }
    return "abcder";
}

// Any character other than a to e, 'r' included, selects r.
double& GutterLetters::operator[](char letter) {
    switch (letter) {
        case 'a': return a;
        case 'b': return b;
        case 'c': return c;
        case 'd': return d;
        case 'e': return e;
        default: return r;
    }
}

// Letters are not clamped here. Both solve paths clamp before calling.
GutterSection draw_section(GutterStyle style, const GutterLetters& letters) {
    GutterSection s;
    s.style = style;
    switch (style) {
        case GutterStyle::K5: draw_k5(letters, s); break;
        case GutterStyle::U6: draw_u6(letters, s); break;
        case GutterStyle::D5: draw_d5(letters, s); break;
        case GutterStyle::E7: draw_e7(letters, s); break;
    }
    // Bounds as min()/max() over the points: a point replaces the running
    // value only when strictly beyond it.
    double min_x = s.outline.front().x, max_x = min_x;
    double min_y = s.outline.front().y, max_y = min_y;
    for (const Point& p : s.outline) {
        if (p.x < min_x) min_x = p.x;
        if (p.x > max_x) max_x = p.x;
        if (p.y < min_y) min_y = p.y;
        if (p.y > max_y) max_y = p.y;
    }
    s.bounds = {min_x, min_y, max_x, max_y};
    // The check runs after the bounds are set, so a non-finite bound is rejected too.
    if (!finite_section(s)) throw CoreError(kValueError, kNonFiniteSection);
    return s;
}

GutterSection solve_gutter_profile(GutterStyle style, const GutterLetters& letters) {
    GutterLetters clamped;
    for (char letter : style_letters(style)) {
        const double v = letters[letter];
        // Negative, zero and NaN letters all become 0, because v > 0.0 is false for each of them.
        clamped[letter] = v > 0.0 ? v : 0.0;
    }
    return draw_section(style, clamped);
}

}  // namespace tarvok::gutter
