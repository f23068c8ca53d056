// tarvok_truss_core.modqueen_connector_layout: the metal connector plates of a Mod Queen truss.
#include "plates/plate_plan.hpp"
#include "support/host/module_def.hpp"
#include "support/templates/plate_plan_module.hpp"

TARVOK_MODULE(modqueen_connector_layout, m) {
    m.doc() = "Metal connector-plate plan of a Mod Queen truss: normal-truss plates and the gable-end plates.";
    tarvok::py::define_plate_plan_module(m, tarvok::plates::kModQueenPlates);
}
