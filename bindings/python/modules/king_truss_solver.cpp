// tarvok_truss_core.king_truss_solver: the King post web type.
#include "support/host/module_def.hpp"
#include "support/templates/web_solver_module.hpp"
#include "web/post_family.hpp"

TARVOK_MODULE(king_truss_solver, m) {
    m.doc() = "Common truss with a single king post web on the chords and heel of the Fink truss core.";
    // Every binding of this module comes from the shared web-solver template; only the King solver
    // descriptor passed here differs.
    tarvok::py::define_web_solver_module(m, tarvok::web::kKingSolver);
}
