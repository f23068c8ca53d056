// Inside the gutter-section solver: drawing from letters already clamped.
#pragma once

#include <cmath>

#include "gutter_section.hpp"

namespace tarvok::gutter {

// An endpoint arc between y-up points whose flags describe a y-down drawing:
// mirrored, sampled at the default density, mirrored back. `flags()` is
// asked only for an arc that is not straight.
template <class Flags>
Outline screen_arc(Point start, Point end, double radius, Flags&& flags) {
    const Point mirrored_start{start.x, -start.y};
    const Point mirrored_end{end.x, -end.y};
    radius = std::fabs(radius);
    if (endpoint_arc_is_straight(mirrored_start, mirrored_end, radius)) return {start, end};
    Outline out = sample_endpoint_arc(mirrored_start, mirrored_end, radius, flags(),
                                      static_cast<double>(kDefaultArcSegments));
    for (Point& p : out) p.y = -p.y;
    return out;
}

// Outline, dimensions and bounds of a style from its clamped letters, with
// the finiteness check as the last step.
GutterSection draw_section(GutterStyle style, const GutterLetters& letters);

}  // namespace tarvok::gutter
