// tarvok_truss_core.double_howe_truss_solver: the Double Howe web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/howe_family.hpp"

// Registers the shared web-solver functions on this module, parameterised by the Double Howe
// solver descriptor of the Howe web family.
TARVOK_MODULE(double_howe_truss_solver, m) {
    m.doc() = "Common truss with Double Howe webs on the chords and heel of the Fink truss core.";
    tarvok::py::define_web_solver_module(m, tarvok::web::kDoubleHoweSolver);
}
