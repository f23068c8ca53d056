/*
 * Starts a roof planner module's init. Shared module state is set up first, the Fink truss classes
 * are read from it, and the error class and reader family are bound last.
 */
#include "support/templates/roof_module.hpp"

#include "support/host/error_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/host/param_readers.hpp"
#include "roof/families.hpp"

namespace tarvok::py {

void init_roof_planner_module(nb::module_& m, const readers::ReaderFamily& readers, const char* error_doc,
                              bool on_envelope) {
    init_module_state();
    m.attr("FinkGeometry") = fink_records().geometry.get();
    // The envelope classes are bound only for a planner that lays a layer on the envelope; the
    // others get FinkGeometry alone.
    if (on_envelope) {
        m.attr("TrussArrayPlan") = fink_records().array_plan.get();
        m.attr("FinkRoofEnvelope") = package_attr("roof_envelope_planner", "FinkRoofEnvelope");
    }
    m.attr("_EPSILON") = roof::kEpsilon;
    define_error_class(m, readers.error_name, PyExc_ValueError, error_doc);
    define_reader_family(m, readers);
}

}  // namespace tarvok::py
