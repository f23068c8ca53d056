// The roof layers on the returns themselves: sheathing and cladding faces on
// the slope that falls away from each gable plane and, for a hip return, on
// the hip end at each eave corner.
#pragma once

#include <string>

#include "../host.hpp"
#include "views.hpp"
#include "records.hpp"

namespace tarvok::roof_return {

// Empty unless "roof_sheathing_option" is YES.
Solids return_sheathing_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                               const ReturnInputs& in);

// Empty unless "roof_cladding_option" is YES. Faces lifted by the support
// offset and reaching past the return's eave by the cladding extension.
Solids return_cladding_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                              const ReturnInputs& in);

}  // namespace tarvok::roof_return
