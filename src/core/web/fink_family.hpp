// The Fink-family web types: Double Fink (four diagonal webs per half),
// Triple Fink (six) and Quad Fink (eight).
//
// Each type has a descriptor for the web-solver template, a datums function
// (read by the type's own web members, by the vertical heel builder and by the
// type's connector-plate plan) and a web-members function.
//
// Geometry fields read, in this order:
// - every datums function: phi, web_depth, span, scarf_total, peak_x, peak_y,
//   bottom_chord_top;
// - every web-members function: what its datums function reads, then span,
//   peak_x, peak_y, bottom_chord_top.
#pragma once

#include "web_solver.hpp"

namespace tarvok::web {

extern const WebDescriptor kDoubleFinkSolver;
extern const WebDescriptor kTripleFinkSolver;
extern const WebDescriptor kQuadFinkSolver;

// 36 keys; DoubleFinkCalculationError for an impossible web.
Datums double_fink_datums(const FinkGeometry& geometry);
// W1L, W1R, ..., W4L, W4R.
Members double_fink_core_members(const FinkGeometry& geometry);

// 54 keys; TripleFinkCalculationError for an impossible web.
Datums triple_fink_datums(const FinkGeometry& geometry);
// W1L, W1R, ..., W6L, W6R.
Members triple_fink_core_members(const FinkGeometry& geometry);

// 71 keys; QuadFinkCalculationError for an impossible web.
Datums quad_fink_datums(const FinkGeometry& geometry);
// W1L, W1R, ..., W8L, W8R.
Members quad_fink_core_members(const FinkGeometry& geometry);

}  // namespace tarvok::web
