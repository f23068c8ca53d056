// tarvok_truss_core.connector_type_router: a connector-plate plan handed to
// the plate planner of the design's truss type.
#include "support/host/module_def.hpp"
#include "support/templates/truss_routers.hpp"

TARVOK_MODULE(connector_type_router, m) {
    m.doc() = "Connector type router: hands a connector-plate plan to the plate module of the design's Common "
              "truss type.";
    tarvok::py::define_connector_type_router(m);
}
