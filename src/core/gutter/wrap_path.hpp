// Inside the gutter plan: the plan path of a gutter that turns the corner at
// each gable end and follows the roof return.
#pragma once

#include "../lazy_record.hpp"
#include "gutter_plan.hpp"

namespace tarvok::gutter {

// The datums one plan calculation works out for both paths. The records are
// read where a path first needs them: of the return plan `return_type` and
// (hip returns) `length`; of the truss `span`, the overhang of the side and
// `ply`; of the array plan `gable_mode`.
struct WrapDatums {
    LazyRecord& return_plan;
    LazyRecord& geometry;
    LazyRecord& array_plan;
    bool full_wrap = false;  // "FULL", else "HALF"
    double gutter_extension = 0.0;
    double rake_width = 0.0;  // 0.0 without a rake board
    double finish_offset = 0.0;
    double returnext = 0.0;
    double gutter_start0 = 0.0;
    double gutter_end0 = 0.0;
};

// From the front of the building to the back; consecutive points more than
// 1e-09 apart.
PlanLine wrapped_path(const WrapDatums& datums, bool left, double anchor_x);

}  // namespace tarvok::gutter
