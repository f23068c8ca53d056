// Gutter cross-sections: the drawing primitives (straight runs, arcs by
// centre and angles, arcs by SVG endpoint parameters, joining of sampled
// pieces, dimension labels) and the outlines, dimension lines and bounds of
// the four gutter styles.
//
// Two layers. The typed functions work on doubles and are what C++ callers
// (the gutter planner) use. The host-facing overloads take loose host values
// and keep the host's own semantics on them (unpacking, float(), item lookup,
// comparisons, truth), then run the typed ones; where the host semantics
// hand the caller's own objects back they say so in their result.
//
// Section coordinates: x across the gutter from its back (x = 0), y up from
// its bottom (y = 0). No function here keeps state.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../host.hpp"

namespace tarvok::gutter {

struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};
using Outline = std::vector<Point>;

// Sample counts are the only loops a caller controls: bounded.
inline constexpr std::int64_t kMaxArcSegments = 100000;
inline constexpr std::int64_t kDefaultArcSegments = 32;
// Endpoints closer than this in both coordinates make an arc straight.
inline constexpr double kCoincidentEnds = 1e-12;
// Pieces whose ends lie closer than this in both coordinates share the point.
inline constexpr double kJoinTolerance = 1e-09;

inline constexpr const char* kNonFiniteSection = "Gutter section produced a non-finite value";
inline constexpr const char* kArcSegmentsOutOfRange = "Arc segments must be between 1 and 100000";
inline constexpr const char* kArcSegmentsTooMany = "Arc segments must be at most 100000";

// ---- typed primitives ----

// Arc about `center` from `start_angle` to `end_angle` (radians, not
// normalised) in `segments` equal steps, both ends included. A radius not
// greater than zero gives the centre alone. `segments` outside
// [1, kMaxArcSegments] raises ValueError.
Outline arc_points(Point center, double radius, double start_angle, double end_angle,
                   std::int64_t segments = kDefaultArcSegments);

// The two flags of an endpoint arc as the conversion uses them: whether they
// are equal (which side of the chord the centre lies on) and the sweep.
struct ArcFlags {
    bool large_arc_equals_sweep = false;
    bool sweep = false;
};
constexpr ArcFlags arc_flags(bool large_arc, bool sweep) { return {large_arc == sweep, sweep}; }

// Whether an endpoint arc of radius |r| (already made non-negative) is the
// straight segment between its ends: a zero radius or coincident ends.
bool endpoint_arc_is_straight(Point start, Point end, double radius);
// Samples of an endpoint arc that is not straight, radius non-negative:
// the centre from the endpoint-to-centre conversion (a radius below half the
// chord grows to it), then max(4, ceil(|delta| / tau * segments * 4)) steps.
// `segments` above kMaxArcSegments raises ValueError; a NaN or infinite step
// count raises as the host's integer conversion does.
Outline sample_endpoint_arc(Point start, Point end, double radius, ArcFlags flags, double segments);
// Either of the two above: {start, end} when straight.
Outline svg_arc_points(Point start, Point end, double radius, ArcFlags flags,
                       double segments = static_cast<double>(kDefaultArcSegments));
// An endpoint arc between y-up points whose flags are written for a y-down
// drawing: mirrored, sampled at the default density, mirrored back.
Outline screen_svg_arc_to_model(Point start, Point end, double radius, ArcFlags flags);

// Concatenation of pieces; a piece whose first point lies within
// kJoinTolerance of the last point gathered so far loses that first point.
Outline join(std::initializer_list<const Outline*> parts);

// A label number: fixed-point with four decimals.
std::string format_label_number(double value);

// ---- the four styles ----

enum class GutterStyle { K5, U6, D5, E7 };

const char* style_token(GutterStyle style);
// The style of an exact token ("K5", "U6", "D5", "E7"); nullopt otherwise.
std::optional<GutterStyle> parse_style_token(std::string_view token);
// The letters a style reads, in reading order.
std::string_view style_letters(GutterStyle style);

struct GutterLetters {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double e = 0.0;
    double r = 0.0;
    double& operator[](char letter);
    double operator[](char letter) const { return const_cast<GutterLetters&>(*this)[letter]; }
};

struct SectionDimension {
    const char* axis;  // "x" or "y"
    double start;
    double end;
    const char* side;  // "top", "bottom", "left", "right_top", "right_bottom"
    std::string label;
};

struct GutterSection {
    GutterStyle style = GutterStyle::K5;
    Outline outline;  // closed: the last point repeats the first
    std::vector<SectionDimension> dimensions;
    std::array<double, 4> bounds{};  // min x, min y, max x, max y
};

// The section of a style from its letters; each letter is used as given when
// it is greater than zero, as 0.0 otherwise. Raises ValueError
// (kNonFiniteSection) when a point, dimension or bound is not finite.
GutterSection solve_gutter_profile(GutterStyle style, const GutterLetters& letters);

// ---- host-facing forms ----

// A host segment count within [1, most]: compared first (any number may be
// compared), then taken as an integer the way range() takes one (a float
// fails with the host's TypeError); nullopt when out of range.
std::optional<std::int64_t> bounded_segments(const HostValue& segments, std::int64_t most);

// Each value unpacked into exactly two and float()ed.
Outline line_points(std::span<const HostValue* const> points);
// nullopt: the radius is not greater than zero and the result is the
// caller's own centre, alone.
std::optional<Outline> arc_points(const HostValue& center, const HostValue& radius, const HostValue& start_angle,
                                  const HostValue& end_angle, const HostValue* segments);
// nullopt: the arc is straight and the result is the caller's own two points.
std::optional<Outline> svg_arc_points(const HostValue& start, const HostValue& end, const HostValue& radius,
                                      const HostValue& large_arc, const HostValue& sweep,
                                      const HostValue* segments);
Outline screen_svg_arc_to_model(const HostValue& start, const HostValue& end, const HostValue& radius,
                                const HostValue& large_arc, const HostValue& sweep);
// The caller's own point objects, joined.
std::vector<HostValuePtr> join(const HostValue& parts);
// The point objects of `parts` in order: false parts and empty ones skipped,
// a part's first point left out when `repeats(last_so_far, first)`.
template <class Repeats>
std::vector<HostValuePtr> join_host_parts(const HostValue& parts, Repeats&& repeats) {
    std::vector<HostValuePtr> result;
    HostIteratorPtr it = parts.iter();
    while (HostValuePtr part = it->next()) {
        if (!part->truth()) continue;
        std::vector<HostValuePtr> points = part->iterate();
        if (points.empty()) continue;
        const bool shared = !result.empty() && repeats(*result.back(), *points.front());
        for (std::size_t i = shared ? 1 : 0; i < points.size(); ++i) result.push_back(std::move(points[i]));
    }
    return result;
}
// The style drawn for any host value: one of the four tokens by equality,
// "K5" for anything else.
GutterStyle style_of(const HostValue& style);
// The style's letters by item lookup, in reading order (a failed lookup or
// comparison passes unchanged), each clamped at zero by the host's `> 0.0`.
GutterLetters read_letters(GutterStyle style, const HostValue& values);
GutterSection solve_gutter_profile(const HostValue& style, const HostValue& values);

}  // namespace tarvok::gutter
