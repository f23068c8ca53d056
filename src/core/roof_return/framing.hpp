// The framing of a hip or full return at both gable ends: hip rafters, return
// fascia boards and return common rafters, with the numbers the plan records.
#pragma once

#include <string>

#include "../host.hpp"
#include "views.hpp"
#include "records.hpp"

namespace tarvok::roof_return {

struct Framing {
    Solids solids;
    double left_common_x = 0.0;
    double right_common_x = 0.0;
    double full_spacing_source_length = 0.0;
    double full_actual_boundary_span = 0.0;
};

// Intermediate common rafters per side, at most.
inline constexpr long kMaxCommonRafters = 10000;

// The length a return needs: its extension, the run of the first hip, a
// steeper return's shift of the first common rafters, and one ply.
double minimum_return_length(double extension, double returnext2, double returnext2mod, double ply);

Framing append_return_framing(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                              const ReturnInputs& in);

}  // namespace tarvok::roof_return
