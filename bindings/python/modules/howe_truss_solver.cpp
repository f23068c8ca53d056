// tarvok_truss_core.howe_truss_solver: the Howe web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/howe_family.hpp"

TARVOK_MODULE(howe_truss_solver, m) {
    m.doc() = "Common truss with Howe webs on the chords and heel of the Fink truss core.";
    // All functions of the module come from define_web_solver_module, driven by web::kHoweSolver.
    tarvok::py::define_web_solver_module(m, tarvok::web::kHoweSolver);
}
