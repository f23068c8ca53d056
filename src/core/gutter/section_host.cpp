// The gutter-section primitives and solver on loose host values: each value
// is read where the host would read it, with the host's own conversions and
// errors, and the typed functions do the geometry.
#include <cmath>

#include "gutter_section.hpp"
#include "section_draw.hpp"

namespace tarvok::gutter {

namespace {

// The value is unpacked into exactly two items before either is converted, so a value of the wrong
// length fails before a number that cannot be converted.
Point unpacked_point(const HostValue& value) {
    auto xy = value.unpack(2);
    const double x = xy[0]->to_float();
    return {x, xy[1]->to_float()};
}

// (value[0], value[1]) as floats.
Point indexed_point(const HostValue& value) {
    // X is converted before item 1 is fetched, which keeps the host's read order.
    const double x = value.at(0)->to_float();
    return {x, value.at(1)->to_float()};
}

// Equality of the two flags and the truth of the sweep, read when the arc
// is known not to be straight.
ArcFlags host_flags(const HostValue& large_arc, const HostValue& sweep) {
    // The equality test runs before the sweep's truth is read, so the host sees the two reads in
    // that order.
    const bool equal = large_arc.equals(sweep);
    return {equal, sweep.truth()};
}

}  // namespace

// Points are converted in order, and the first point that fails stops the whole list.
Outline line_points(std::span<const HostValue* const> points) {
    Outline out;
    out.reserve(points.size());
    for (const HostValue* p : points) out.push_back(unpacked_point(*p));
    return out;
}

// Range comparisons run before any integer conversion, so a count below 1 or above most is
// rejected without converting it. The converted index is checked again, and an overflow flag or a
// value out of range also gives nullopt.
std::optional<std::int64_t> bounded_segments(const HostValue& segments, std::int64_t most) {
    if (segments.compare(HostOrder::Less, 1.0) || segments.compare(HostOrder::Greater, static_cast<double>(most)))
        return std::nullopt;
    const HostInt n = segments.to_index();
    if (n.overflow != 0 || n.value < 1 || n.value > most) return std::nullopt;
    return n.value;
}

std::optional<Outline> arc_points(const HostValue& center, const HostValue& radius, const HostValue& start_angle,
                                  const HostValue& end_angle, const HostValue* segments) {
    // A NaN or non-positive radius becomes 0 and gives no points. The double overload instead
    // returns the centre alone.
    double r = radius.to_float();
    if (!(r > 0.0)) r = 0.0;
    if (r == 0.0) return std::nullopt;
    std::int64_t count = kDefaultArcSegments;
    if (segments) {
        const auto bounded = bounded_segments(*segments, kMaxArcSegments);
        if (!bounded) throw CoreError(kValueError, kArcSegmentsOutOfRange);
        count = *bounded;
    }
    // The centre and angles are converted only after the segment count has passed its check.
    const Point c = indexed_point(center);
    const double a0 = start_angle.to_float();
    const double a1 = end_angle.to_float();
    return arc_points(c, r, a0, a1, count);
}

std::optional<Outline> svg_arc_points(const HostValue& start, const HostValue& end, const HostValue& radius,
                                      const HostValue& large_arc, const HostValue& sweep,
                                      const HostValue* segments) {
    auto start_xy = start.unpack(2);
    auto end_xy = end.unpack(2);
    // A zero radius or coincident ends give nullopt here, where the double overload returns the
    // two endpoints.
    const double r = std::fabs(radius.to_float());
    if (r == 0.0) return std::nullopt;
    const Point p1{start_xy[0]->to_float(), start_xy[1]->to_float()};
    const Point p2{end_xy[0]->to_float(), end_xy[1]->to_float()};
    if (endpoint_arc_is_straight(p1, p2, r)) return std::nullopt;
    // The count stays a float, and only its upper bound is checked here. Small counts are raised
    // to 4 steps later, and a NaN count fails when the steps are converted in the primitives.
    double count = static_cast<double>(kDefaultArcSegments);
    if (segments) {
        if (segments->compare(HostOrder::Greater, static_cast<double>(kMaxArcSegments)))
            throw CoreError(kValueError, kArcSegmentsTooMany);
        count = segments->to_float();
    }
    return sample_endpoint_arc(p1, p2, r, host_flags(large_arc, sweep), count);
}

Outline screen_svg_arc_to_model(const HostValue& start, const HostValue& end, const HostValue& radius,
                                const HostValue& large_arc, const HostValue& sweep) {
    const Point p1 = indexed_point(start);
    const Point p2 = indexed_point(end);
    // The flags are read only for an arc that is not straight, because screen_arc calls the lambda
    // lazily.
    return screen_arc(p1, p2, radius.to_float(), [&] { return host_flags(large_arc, sweep); });
}

// Two neighbouring parts share a point when the last point of one and the first of the next differ
// by less than kJoinTolerance in both coordinates.
std::vector<HostValuePtr> join(const HostValue& parts) {
    return join_host_parts(parts, [](const HostValue& last, const HostValue& first) {
        return std::fabs(last.at(0)->to_float() - first.at(0)->to_float()) < kJoinTolerance &&
               std::fabs(last.at(1)->to_float() - first.at(1)->to_float()) < kJoinTolerance;
    });
}

// An unrecognised token falls back to K5 rather than failing.
GutterStyle style_of(const HostValue& style) {
    for (GutterStyle s : {GutterStyle::K5, GutterStyle::U6, GutterStyle::D5, GutterStyle::E7})
        if (style.equals_text(style_token(s))) return s;
    return GutterStyle::K5;
}

GutterLetters read_letters(GutterStyle style, const HostValue& values) {
    // Every letter is looked up and compared before any is converted, so a
    // missing or uncomparable letter is reported before a number that
    // cannot be converted.
    const std::string_view letters = style_letters(style);
    // Six slots hold the longest letter set, K5's "abcder".
    HostValuePtr raw[6];
    bool positive[6] = {};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        raw[i] = values.item(std::string_view(&letters[i], 1));
        // A letter that is not greater than zero is later stored as 0 without being converted, so
        // only positive values reach to_float.
        positive[i] = raw[i]->compare(HostOrder::Greater, 0.0);
    }
    GutterLetters out;
    for (std::size_t i = 0; i < letters.size(); ++i) out[letters[i]] = positive[i] ? raw[i]->to_float() : 0.0;
    return out;
}

// No separate clamp is needed because read_letters has already mapped non-positive letters to 0.
GutterSection solve_gutter_profile(const HostValue& style, const HostValue& values) {
    const GutterStyle s = style_of(style);
    return draw_section(s, read_letters(s, values));
}

}  // namespace tarvok::gutter
