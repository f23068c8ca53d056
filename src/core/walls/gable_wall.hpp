// The outlines both gable-wall planners (sheathing and cladding) lay their
// layers on: the gable-end wall in the X/Z plane and the raised-heel strip of
// a side wall in the Y/Z plane, and the prism a layer makes of them.
//
// Records are read by attribute when needed (float() of each field):
//   gable outline: phi, buttcut, top_chord_depth, peak_y, then span, peak_x
//   heel strip:    ply, buttcut of the geometry, array_length of the array plan
#pragma once

#include <string>

#include "../error.hpp"
#include "../host.hpp"
#include "outline.hpp"

namespace tarvok::walls {

// The reader family of a gable-wall planner: parameters.get(key, default),
// only a failed conversion reported; `_option`, `_finite` and the sign
// checks `signs` bound.
constexpr readers::ReaderFamily gable_wall_readers(const char* module, const char* error_name,
                                                   const char* invalid_prefix, const char* not_finite_prefix,
                                                   readers::SignChecks signs) {
    return {
        .module = module,
        .error_name = error_name,
        .invalid_prefix = invalid_prefix,
        .not_finite_prefix = not_finite_prefix,
        .caught = readers::kCatchTypeValue,
        .number_reader = readers::NumberReader::GetOrZero,
        .option_reader = readers::OptionReader::Text,
        .outlines = readers::OutlineHelpers::None,
        .lookup_caught = readers::kCatchNothing,
        .number_name = "_finite",
        .text_keys = true,
        .sign_checks = signs,
    };
}

// What differs between the two planners' outlines.
struct GableWallTexts {
    ErrorClass error;
    const char* pitch;        // cosine or tangent of the pitch within kEpsilon of zero
    const char* offsets;      // the triangle outline closes
    const char* gable_label;  // "<label> produced a degenerate profile"
    const char* heel_label;
    bool peak_test;  // the triangle also closes when its peak is not above the bottom edge
};

// The gable-end outline: the bearing underside moved down by bottom_offset,
// the top-chord tops moved up by top_offset; a pentagon, or a triangle when
// the sloped edges cut the bottom edge. Oriented counter-clockwise.
Outline gable_profile(const GableWallTexts& texts, const HostValue& geometry, double top_offset,
                      double bottom_offset);

// The raised-heel strip from the front face of the first truss to the back
// face of the last, bearing underside to z = 0. Oriented counter-clockwise.
Outline heel_profile(const GableWallTexts& texts, const HostValue& geometry, const HostValue& array_plan);

// One closed wall-layer prism: an outline (the gable one, or the heel strip
// when `on_heel`) swept from depth_min to depth_max along `axis`.
struct WallPrism {
    const char* name = "";
    const char* location = "";
    const char* axis = "Y";
    bool on_heel = false;
    double depth_min = 0.0;
    double depth_max = 0.0;
    const char* exterior_face = "MIN";
};

bool finite(const WallPrism& prism);

}  // namespace tarvok::walls
