// The records of the gutter planner, defined in its module at import and
// built from the core's plan without their generated __init__.
#pragma once

#include <nanobind/nanobind.h>

#include "gutter/gutter_plan.hpp"

namespace tarvok::py {

namespace nb = nanobind;

// GutterSolid, DownspoutSolid, FinkGutterPlan (gutter_planner).
void define_gutter_records(nb::module_& m);
nb::object gutter_plan_record(const gutter::FinkGutterPlan& plan);

}  // namespace tarvok::py
