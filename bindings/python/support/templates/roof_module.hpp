// The start of every roof planner module's init.
#pragma once

#include <nanobind/nanobind.h>

#include "readers/param_readers.hpp"

namespace tarvok::py {

// Resolves the shared state, binds the truss classes the module names
// (FinkGeometry; TrussArrayPlan and FinkRoofEnvelope too for a planner that
// lays a layer on the envelope), its `_EPSILON`, its error class (a direct
// subclass of ValueError named by the reader family) and its reader family.
void init_roof_planner_module(nanobind::module_& m, const readers::ReaderFamily& readers, const char* error_doc,
                              bool on_envelope);

}  // namespace tarvok::py
