// The roof envelope: the two roof planes of the Common truss in the X/Z
// section, the extent of the roof along the building and the roof-sheathing
// solids laid on the planes.
#pragma once

#include <set>
#include <string>

#include "../host.hpp"
#include "families.hpp"
#include "records.hpp"

namespace tarvok::roof {

inline constexpr const char* kRoofSheathingMaterialIds[] = {"OSB", "OSB_HORZ", "PLY", "PLY_HORZ"};
inline constexpr const char* kSubFasciaTypes[] = {"DROP", "FLUSH", "BEVEL", "SQUARE"};

// `geometry` is read by attribute (phi, ply, top_chord_depth, peak_x, peak_y,
// overhang_left, span, overhang_right, pitch, each when first needed).
// `roof_return_plan` (none, or any object) is consulted only when the
// sheathing is on: `enabled`, then `main_roof_requires_shaping`, each by its
// truth value and false when absent.
FinkRoofEnvelope calculate_fink_roof_envelope(const HostValue& geometry, const Parameters& parameters,
                                              const HostValue& roof_return_plan);

}  // namespace tarvok::roof
