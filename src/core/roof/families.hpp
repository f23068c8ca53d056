// The reader families and layer families of the roof planners and the
// roof-return planner: their error classes, message texts and the members each
// module exposes.
#pragma once

#include "../readers/param_readers.hpp"
#include "layer_offsets.hpp"

namespace tarvok::roof {

using readers::kEpsilon;

extern const readers::ReaderFamily kEnvelopeReaders;  // roof_envelope_planner
extern const readers::ReaderFamily kCladdingReaders;  // roof_cladding_planner
extern const readers::ReaderFamily kBattenReaders;    // roof_batten_planner
extern const readers::ReaderFamily kReturnReaders;    // roof_return_planner

extern const LayerFamily kCladdingLayers;
extern const LayerFamily kBattenLayers;
extern const LayerFamily kReturnLayers;  // no longitudinal limits

}  // namespace tarvok::roof
