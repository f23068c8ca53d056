// tarvok_truss_core.triple_fink_truss_solver: the Triple Fink web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/fink_family.hpp"

TARVOK_MODULE(triple_fink_truss_solver, m) {
    m.doc() = "Common truss with Triple Fink webs on the chords and heel of the Fink truss core.";
    // Every callable and attribute of this module comes from define_web_solver_module, driven by
    // the Triple Fink solver description.
    tarvok::py::define_web_solver_module(m, tarvok::web::kTripleFinkSolver);
}
