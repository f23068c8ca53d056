// The post and fan web types: King post, Queen post, Fan, Mod Queen and Mod
// Fan. Each is a descriptor of the web-solver template with a few slots of
// its own:
//
// - King post: a single king post KP as its web, no datums, sliders with the
//   grain turned the other way (SLDRL -phi), and a vertical heel whose struts
//   climb from the king post's foot to the heel web's top corner.
// - Queen post: king post and two diagonals; the King post's sliders; the
//   template's vertical heel ending at the diagonal's corner.
// - Fan, Mod Queen, Mod Fan: the template's heel members throughout.
//
// The datums functions are called by the type's own web members and vertical
// heel, and by the type's connector-plate plan; each builds a new mapping on
// every call and raises the type's error class.
#pragma once

#include "web_solver.hpp"

namespace tarvok::web {

extern const WebDescriptor kKingSolver;
extern const WebDescriptor kQueenSolver;
extern const WebDescriptor kFanSolver;
extern const WebDescriptor kModQueenSolver;
extern const WebDescriptor kModFanSolver;

// ---- King post ----

// The king post KP: web_depth wide, centred under the peak, standing on the
// bottom chord and cut to both roof slopes through the peak.
// Reads: web_depth, peak_x, peak_y, bottom_chord_top, phi.
MemberProfile king_post(const FinkGeometry& geometry);
// {KP}: the King post's web members.
Members king_post_members(const FinkGeometry& geometry);

// HWL, HWR, STL, STR of a "VERTICAL" heel: each strut runs between the heel
// web's top corner and the king post's foot (heel_corner_strut_members).
// Reads: phi, web_depth, span, bottom_chord_top, peak_x.
Members king_vertical_members(const WebDescriptor& desc, const FinkGeometry& geometry);

// The template's sliders with both grains reversed: SLDRL -phi, SLDRR +phi.
// Reads what slider_members reads; the depth check comes first.
Members post_slider_members(const WebDescriptor& desc, const FinkGeometry& geometry);

// ---- web layouts ----
// Every datums function reads phi, web_depth, span, scarf_total, peak_x,
// peak_y, bottom_chord_top; every web-members function reads the same (its
// datums first). Errors are raised as the type's class.

// 12 keys; a king post and two diagonals from the quarter points to its foot.
Datums queen_datums(const FinkGeometry& geometry);
// KP, CWL, CWR.
Members queen_core_members(const FinkGeometry& geometry);

// 28 keys; three webs per half fanning out from the bottom-chord third point.
Datums fan_datums(const FinkGeometry& geometry);
// W1L, W1R, W2L, W2R, W3L, W3R.
Members fan_core_members(const FinkGeometry& geometry);

// 36 keys; a centre post and a W of three diagonals per half.
Datums modqueen_datums(const FinkGeometry& geometry);
// W1, W2L, W2R, W3L, W3R, W4L, W4R.
Members modqueen_core_members(const FinkGeometry& geometry);

// 51 keys; a king post, a vertical and three diagonals per half.
Datums modfan_datums(const FinkGeometry& geometry);
// KP, W1L, W1R, W2L, W2R, W3L, W3R, W4L, W4R.
Members modfan_core_members(const FinkGeometry& geometry);

}  // namespace tarvok::web
