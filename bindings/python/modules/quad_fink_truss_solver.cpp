// tarvok_truss_core.quad_fink_truss_solver: the Quad Fink web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/fink_family.hpp"

TARVOK_MODULE(quad_fink_truss_solver, m) {
    m.doc() = "Common truss with Quad Fink webs on the chords and heel of the Fink truss core.";
    // The Quad Fink descriptor is the only difference from the other web-type modules, which call
    // the same web-solver template.
    tarvok::py::define_web_solver_module(m, tarvok::web::kQuadFinkSolver);
}
