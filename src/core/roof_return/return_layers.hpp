// The roof layers on the returns themselves: sheathing and cladding faces on
// the slope that falls away from each gable plane and, for a hip return, on
// the hip end at each eave corner.
#pragma once

#include <string>

#include "../host.hpp"
#include "views.hpp"
#include "records.hpp"

namespace tarvok::roof_return {

struct ReturnLayerInputs {
    std::string return_type;  // "FULL", or anything else for hip returns
    double phi3 = 0.0;
    double phihip = 0.0;   // cladding only
    double phihip2 = 0.0;  // cladding only
    double return_extension = 0.0;
    double return_length = 0.0;
    double returnext2 = 0.0;
    double returnext2mod = 0.0;
    double fy2l = 0.0;
    double fy2r = 0.0;
    double ry4l = 0.0;
    double ry4r = 0.0;
    double fascia_width = 0.0;
};

// Empty unless "roof_sheathing_option" is YES.
Solids return_sheathing_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                               const ReturnLayerInputs& in);

// Empty unless "roof_cladding_option" is YES. Faces lifted by the support
// offset and reaching past the return's eave by the cladding extension.
Solids return_cladding_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                              const ReturnLayerInputs& in);

}  // namespace tarvok::roof_return
