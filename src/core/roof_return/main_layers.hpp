// The main roof's sheathing and cladding cut around a return that reaches
// farther along the building than a gable overhang: one solid per roof side,
// running out to the return's outer edge along the eave and cut back along
// the hip line between that edge and the rake line.
#pragma once

#include "../host.hpp"
#include "views.hpp"
#include "records.hpp"

namespace tarvok::roof_return {

// Empty unless "roof_sheathing_option" is YES and the return shapes the main
// roof; otherwise "SHEATHING_LEFT" and "SHEATHING_RIGHT".
Solids main_sheathing_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                             const ReturnInputs& in);

// The same for "roof_cladding_option": lifted by the support offset, reaching
// past the eave and the return's outer edge by the cladding extension, the
// rake lines and cuts moved out by the finish-fascia offset.
Solids main_cladding_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                            const ReturnInputs& in);

}  // namespace tarvok::roof_return
