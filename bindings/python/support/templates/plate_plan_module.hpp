// Defines a whole per-type plate module (Howe, Queen post, ...) from the
// core's descriptor of its plate plan: the names it binds from the standard
// library, from fink_connector_layout and from its web solver, and its one
// function calculate_<suffix>_plate_plan.
#pragma once

#include <nanobind/nanobind.h>

#include "plates/plate_plan.hpp"

namespace tarvok::py {

void define_plate_plan_module(nanobind::module_& m, const plates::PlatePlanDescriptor& desc);

}  // namespace tarvok::py
