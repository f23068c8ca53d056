// tarvok_truss_core.double_fink_truss_solver: the Double Fink web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/fink_family.hpp"

// Registers the shared web-solver functions on this module, parameterised by the Double Fink
// solver descriptor of the Fink web family.
TARVOK_MODULE(double_fink_truss_solver, m) {
    m.doc() = "Common truss with Double Fink webs on the chords and heel of the Fink truss core.";
    tarvok::py::define_web_solver_module(m, tarvok::web::kDoubleFinkSolver);
}
