// tarvok_truss_core.truss_type_router: the captured truss type normalised, and
// a truss calculation or heel resolution handed to the solver of its type.
#include "support/host/module_def.hpp"
#include "support/templates/truss_routers.hpp"

TARVOK_MODULE(truss_type_router, m) {
    m.doc() = "Truss type router: normalises the captured Common truss type and hands a truss calculation or a "
              "heel resolution to the solver module of that type.";
    tarvok::py::define_truss_type_router(m);
}
