// The roof-return plan: whether the gable ends carry hip or full returns, the
// return's angles, runs and hip-cut offsets, and every solid of the returns
// and of the main roof layers shaped around them.
#pragma once

#include "../host.hpp"
#include "views.hpp"
#include "records.hpp"

namespace tarvok::roof_return {

// Every result holds finite numbers only; a plan that would not is refused.
ReturnPlan calculate_fink_roof_return_plan(const TrussView& geometry, const RecordView& array_plan,
                                           const Parameters& parameters);

}  // namespace tarvok::roof_return
