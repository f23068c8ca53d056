// Building blocks shared by the four Fink heel solvers (standard, wedge,
// slider, vertical). Each solver runs the same skeleton:
//
//   check_truss_type            truss type must be FINK
//   (its own raised-heel test)
//   read_fink_inputs            the nine lengths, positive / overhang checks
//   (its own butt cut and scarf; pitch_angles for phi and its functions)
//   layout_fink_webs            panels, joints, top-chord offsets, web corners
//   (its own bottom chord) + chord_and_web_members   TCL TCR CWL CWR SWL SWR
//   (its own heel members)
//   gable set: BC TCL TCR, king_post, (heel members), append_gable_studs
//   make_fink_geometry          the seventeen common result fields
//   ensure_finite_geometry      refuse inf/NaN anywhere in the result
//   validate_profiles           normal set, then gable set
//
// Every formula keeps the operation order of the reference formulas so the
// results match them bit for bit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fink.hpp"

namespace tarvok::fink::heel {

// "truss_type" (default "FINK", upper-cased, not trimmed) must be "FINK".
void check_truss_type(const Parameters& parameters);

// Text of "raised_heel" (default "NO"), upper-cased, not trimmed.
std::string raised_heel_text(const Parameters& parameters);

// The nine lengths every heel solver reads, as given.
struct FinkInputs {
    double span = 0.0;
    double pitch = 0.0;
    double overhang_left = 0.0;
    double overhang_right = 0.0;
    double top_chord_depth = 0.0;
    double bottom_chord_depth = 0.0;
    double web_depth = 0.0;
    double ply = 0.0;
    double gable_stud_spacing = 0.0;
};

// Reads "span", "pitch_x_12", "overhang_left", "overhang_right",
// "top_chord_depth", "bottom_chord_depth", "web_depth", "ply_thickness",
// "gable_stud_spacing" (all before any range test), then fails with
// "<key> must be greater than zero" for the first non-positive value of span,
// pitch, the three depths, ply and stud spacing, then with
// "Fink truss overhangs cannot be negative".
FinkInputs read_fink_inputs(const Parameters& parameters);

// Roof angle: phi = atan(pitch / 12), tan_phi = pitch / 12 (the quotient,
// not tan(phi)), cos_phi = cos(phi), sin_phi = sin(phi).
struct PitchAngles {
    double phi = 0.0;
    double tan_phi = 0.0;
    double cos_phi = 0.0;
    double sin_phi = 0.0;
};
PitchAngles pitch_angles(double pitch);

// Panels, joints, top-chord offsets and the corners of the four webs, laid
// out between the two scarf points (x = scarf_total and span - scarf_total)
// with the bottom chord's top face at y7 = bottom_chord_depth - buttcut.
struct FinkWebLayout {
    double buttcut = 0.0;
    double scarf_total = 0.0;
    // panels and joints
    double top_panel_length = 0.0, bottom_panel_length = 0.0, l12 = 0.0, l17 = 0.0;
    double x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x7 = 0.0, y7 = 0.0, x6 = 0.0;
    // member half-width and top-chord offsets
    double web_half = 0.0, hyp = 0.0;
    double overhang_y_left = 0.0, top_y_peak = 0.0, top_y_left = 0.0;
    double overhang_x_right = 0.0, overhang_y_right = 0.0, top_y_right = 0.0;
    // central webs (peak to bottom-chord third points)
    double theta1 = 0.0, theta1_sin = 0.0, theta1_cos = 0.0, theta1_phi_sin = 0.0;
    double central_y_peak = 0.0, central_x_bottom = 0.0, central_y_bottom = 0.0;
    double central_x_top = 0.0, central_y_top = 0.0;
    double central_x_bottom_right = 0.0, central_x_top_right = 0.0;
    // side webs (third points to top-chord quarter points)
    double theta2 = 0.0, theta2_sin = 0.0, theta2_cos = 0.0, diagonal_denominator = 0.0;
    double side_x_bottom_inner = 0.0;
    double side_x_top_left = 0.0, side_y_top_left = 0.0;
    double side_x_top_right = 0.0, side_y_top_right = 0.0;
    double side_y_bottom_outer = 0.0;
    double side_x_bottom_inner_right = 0.0, side_x_top_left_right = 0.0, side_x_top_right_right = 0.0;
};

// Fails with "The selected dimensions produce an invalid central-web
// intersection" / "... invalid side-web intersection" when a web's sine,
// cosine or joint term is within kEpsilon of zero (or its run is exactly zero).
FinkWebLayout layout_fink_webs(const FinkInputs& inputs, const PitchAngles& angles, double buttcut,
                               double scarf_total);

// The six outlines that every heel shares, in making order:
// TCL, TCR, CWL, CWR, SWL, SWR.
std::vector<MemberProfile> chord_and_web_members(const FinkInputs& inputs, const PitchAngles& angles,
                                                 const FinkWebLayout& layout);

// The king post "KP" of the gable-end truss, under the peak.
MemberProfile king_post(const PitchAngles& angles, const FinkWebLayout& layout);

// How far a gable stud's two upper points are lowered below the top chord's
// underside, given its side (left = true) and its centre line x (last_x).
// An empty function lowers nothing (0.0), which leaves the standard outline.
using StudDrop = std::function<double(bool left_side, double last_x)>;

// Appends the gable studs "ST1", "ST2", ...: the left half from the peak
// outwards, then the right half, numbering carried on, spaced
// gable_stud_spacing from the peak line while the outer face stays inside the
// scarf point (x3 - scarf_total). Fails, before any stud is built, with
// "gable_stud_spacing is too small: more than 10000 gable studs per side"
// when a side would get more than kMaxGableStudsPerSide studs.
void append_gable_studs(std::vector<MemberProfile>& gable, const FinkInputs& inputs, const PitchAngles& angles,
                        const FinkWebLayout& layout, const StudDrop& drop = {});

// The seventeen fields every heel solver fills; the heel fields keep their
// defaults for the caller to set.
FinkGeometry make_fink_geometry(const FinkInputs& inputs, const PitchAngles& angles, const FinkWebLayout& layout,
                                double heel_height, std::vector<MemberProfile> normal_members,
                                std::vector<MemberProfile> gable_members);

// Fails with "The selected dimensions produce non-finite Fink geometry" when
// any number of the geometry (a field or an outline coordinate) is inf or NaN.
void ensure_finite_geometry(const FinkGeometry& geometry);

}  // namespace tarvok::fink::heel
