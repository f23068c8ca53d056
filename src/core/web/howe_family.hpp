// The Howe-family web types: Howe, Double, Triple, Quad and Penta Howe (one
// to five vertical webs per half, see multi_howe.hpp).
//
// Each type has a descriptor for the web-solver template, a datums function
// (read by the type's own web members, by the vertical heel builder and by the
// type's connector-plate plan; errors are the type's own class) and a
// web-members function.
//
// Geometry fields read, in this order:
// - every datums function: phi, web_depth, span, scarf_total, peak_x, peak_y,
//   bottom_chord_top;
// - every web-members function: what its datums function reads, then span,
//   peak_x, peak_y, bottom_chord_top.
#pragma once

#include "web_solver.hpp"

namespace tarvok::web {

extern const WebDescriptor kHoweSolver;
extern const WebDescriptor kDoubleHoweSolver;
extern const WebDescriptor kTripleHoweSolver;
extern const WebDescriptor kQuadHoweSolver;
extern const WebDescriptor kPentaHoweSolver;

// 21 keys; HoweCalculationError for an impossible centre web.
Datums howe_datums(const FinkGeometry& geometry);
// KP, CWL, CWR, SWL, SWR.
Members howe_core_members(const FinkGeometry& geometry);

// 47 keys; DoubleHoweCalculationError for an impossible diagonal.
Datums double_howe_datums(const FinkGeometry& geometry);
// KP, W1L, W1R, ..., W4L, W4R.
Members double_howe_core_members(const FinkGeometry& geometry);

// 68 keys; TripleHoweCalculationError for an impossible diagonal.
Datums triple_howe_datums(const FinkGeometry& geometry);
// KP, W1L, W1R, ..., W6L, W6R.
Members triple_howe_core_members(const FinkGeometry& geometry);

// 87 keys; QuadHoweCalculationError for an impossible diagonal.
Datums quad_howe_datums(const FinkGeometry& geometry);
// KP, W1L, W1R, ..., W8L, W8R.
Members quad_howe_core_members(const FinkGeometry& geometry);

// 106 keys; PentaHoweCalculationError for an impossible diagonal.
Datums penta_howe_datums(const FinkGeometry& geometry);
// KP, W1L, W1R, ..., W10L, W10R.
Members penta_howe_core_members(const FinkGeometry& geometry);

// The "VERTICAL" heel members HWL, HWR, STL, STR of the Howe family: each
// strut runs from the heel web's top inner corner down to the bottom chord at
// the heel-side face of the outermost vertical web (datums key
// desc.strut_keys.x); grain -theta (left) and +theta (right). Errors of the
// datums function pass unchanged.
// Reads: phi, web_depth, span, bottom_chord_top, then what desc.datums reads.
Members howe_vertical_members(const WebDescriptor& desc, const FinkGeometry& geometry);

}  // namespace tarvok::web
