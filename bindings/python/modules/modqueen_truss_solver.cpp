// tarvok_truss_core.modqueen_truss_solver: the Mod Queen web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/post_family.hpp"

TARVOK_MODULE(modqueen_truss_solver, m) {
    m.doc() = "Common truss with Mod Queen webs on the chords and heel of the Fink truss core.";
    // Bindings come from the same web-solver template as the other web types, specialised only by
    // the Mod Queen solver descriptor.
    tarvok::py::define_web_solver_module(m, tarvok::web::kModQueenSolver);
}
