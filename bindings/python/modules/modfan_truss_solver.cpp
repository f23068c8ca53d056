// tarvok_truss_core.modfan_truss_solver: the Mod Fan web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/post_family.hpp"

TARVOK_MODULE(modfan_truss_solver, m) {
    m.doc() = "Common truss with Mod Fan webs on the chords and heel of the Fink truss core.";
    // The shared web-solver template defines this module's whole interface, so only the Mod Fan
    // solver descriptor sets it apart.
    tarvok::py::define_web_solver_module(m, tarvok::web::kModFanSolver);
}
