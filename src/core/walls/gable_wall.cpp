/*
 * Computes the outlines that wall layers are swept from. gable_profile uses the pitch angle phi
 * and the truss geometry, and heel_profile uses ply, buttcut and array_length. Both pass through
 * orient, which rejects a near-zero area and reverses a clockwise outline.
 */
#include "gable_wall.hpp"

#include <cmath>

namespace tarvok::walls {

Outline gable_profile(const GableWallTexts& texts, const HostValue& geometry, double top_offset,
                      double bottom_offset) {
    const double phi = attr_float(geometry, "phi");
    const double cos_phi = std::cos(phi);
    const double tan_phi = std::tan(phi);
    // A cosine near zero would blow up the chord depth, and a tangent near zero would blow up
    // left_x.
    if (std::fabs(cos_phi) <= kEpsilon || std::fabs(tan_phi) <= kEpsilon) fail(texts.error, texts.pitch);

    const double bottom_z = -attr_float(geometry, "buttcut") - bottom_offset;
    // The vertical depth of the sloped chord: a depth of 3.5 with cos_phi 0.8 gives 4.375.
    const double top_chord_normal_depth = attr_float(geometry, "top_chord_depth") / cos_phi;
    const double shoulder_z = top_chord_normal_depth + top_offset;
    const double peak_z = (attr_float(geometry, "peak_y") + top_chord_normal_depth) + top_offset;

    Outline points;
    // The sloped edges meet the bottom line at x = (bottom_z - shoulder_z) / tan_phi. For example,
    // bottom 2, shoulder 1 and tan 0.5 give left_x 2 and right_x = span - 2.
    if (shoulder_z < bottom_z) {
        const double left_x = (bottom_z - shoulder_z) / tan_phi;
        const double right_x = attr_float(geometry, "span") - left_x;
        if (right_x - left_x <= kEpsilon) fail(texts.error, texts.offsets);
        if (texts.peak_test && peak_z <= bottom_z + kEpsilon) fail(texts.error, texts.offsets);
        points = {{left_x, bottom_z}, {right_x, bottom_z}, {attr_float(geometry, "peak_x"), peak_z}};
    } else {
        const double span = attr_float(geometry, "span");
        points = {{0.0, bottom_z}, {span, bottom_z}, {span, shoulder_z}, {attr_float(geometry, "peak_x"), peak_z},
                  {0.0, shoulder_z}};
    }
    orient(texts.error, points, texts.gable_label);
    return points;
}

Outline heel_profile(const GableWallTexts& texts, const HostValue& geometry, const HostValue& array_plan) {
    const double ply = attr_float(geometry, "ply");
    const double buttcut = attr_float(geometry, "buttcut");
    const double back = attr_float(array_plan, "array_length") - ply;
    Outline points = {{-ply, -buttcut}, {back, -buttcut}, {back, 0.0}, {-ply, 0.0}};
    orient(texts.error, points, texts.heel_label);
    return points;
}

bool finite(const WallPrism& prism) { return finite({prism.depth_min, prism.depth_max}); }

}  // namespace tarvok::walls
