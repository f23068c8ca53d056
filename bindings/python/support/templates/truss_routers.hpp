// The two truss type routers: one normaliser of the captured truss type, and
// the dispatch of a truss calculation, a heel resolution or a plate plan to
// the module of one of the fourteen Common web types.
#pragma once

#include <nanobind/nanobind.h>

namespace tarvok::py {

// truss_type_router: the solver modules' names, the supported types, the
// normaliser and the truss and heel dispatchers.
void define_truss_type_router(nanobind::module_& m);

// connector_type_router: the plate modules' names, the normaliser of
// truss_type_router and the plate-plan dispatcher.
void define_connector_type_router(nanobind::module_& m);

}  // namespace tarvok::py
