// Defines a whole web-solver module (Double Fink, Howe, ...) from the core's
// descriptor of its web type: the names it binds from the Fink truss core,
// its error class and its functions, in the module's order.
#pragma once

#include <nanobind/nanobind.h>

#include "web/web_solver.hpp"

namespace tarvok::py {

void define_web_solver_module(nanobind::module_& m, const web::WebDescriptor& desc);

}  // namespace tarvok::py
