// The roof cladding: one sheet on each roof plane of the envelope, lifted off
// the plane by the layers below it, and the ridge cap over the ridge.
#pragma once

#include "../host.hpp"
#include "families.hpp"
#include "records.hpp"

namespace tarvok::roof {

// Inputs are read by attribute when the plan reaches them: of the geometry
// `phi`, `ply`, `peak_x`; of the envelope `sheathing_enabled`, `roof_planes`
// and of each plane `side`, `eave`, `normal`, `ridge`; of the array plan
// `gable_mode` and `array_length`; of the return plan only `enabled`.
FinkRoofCladdingPlan calculate_fink_roof_cladding_plan(const HostValue& geometry, const HostValue& array_plan,
                                                       const HostValue& roof_envelope, const Parameters& parameters,
                                                       const HostValue& roof_return_plan);

// The six-point chevron section of the ridge cap (reads `phi`, then `peak_x`).
Outline ridge_cap_profile(const HostValue& geometry, double ridge_z, double support_offset, double cladding_thickness,
                          double width, double thickness);

}  // namespace tarvok::roof
