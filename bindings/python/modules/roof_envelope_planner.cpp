// tarvok_truss_core.roof_envelope_planner: the two roof planes of the Common
// truss, the extent of the roof along the building and the roof sheathing.
#include <nanobind/nanobind.h>

#include "roof/envelope.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/templates/roof_module.hpp"
#include "support/records/roof_records.hpp"
#include "support/records/text_set.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

TARVOK_MODULE(roof_envelope_planner, m) {
    m.doc() = "Roof envelope of a Common truss assembly: the two roof planes, the roof's extent along the building "
              "and the roof-sheathing solids.";

    // Sets the math and dataclasses modules and typing.Mapping as attributes of this module, so
    // they are reachable as module globals the way a Python module's imports would be.
    m.attr("math") = nb::module_::import_("math");
    m.attr("dataclasses") = nb::module_::import_("dataclasses");
    m.attr("Mapping") = import_attr("typing", "Mapping");
    // The final flag is false here, as in the return planner, whereas the batten and cladding
    // planners pass true.
    init_roof_planner_module(m, roof::kEnvelopeReaders,
                             "Raised when the advanced roof parameters cannot produce a valid roof envelope.", false);
    // Both constant lists are exposed through text_set under private module names.
    m.attr("_ROOF_SHEATHING_MATERIAL_IDS") = text_set(roof::kRoofSheathingMaterialIds);
    m.attr("_SUB_FASCIA_TYPES") = text_set(roof::kSubFasciaTypes);
    define_envelope_records(m);

    // roof_return_plan is optional and defaults to None; it is still passed to the core wrapped in
    // PyValue, alongside the geometry and the parameters.
    m.def("calculate_fink_roof_envelope", [](nb::object geometry, nb::object parameters, nb::object roof_return_plan) {
        return guarded([&] {
            return envelope_record(roof::calculate_fink_roof_envelope(PyValue(geometry), PyParameters(parameters),
                                                                      PyValue(roof_return_plan)));
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "roof_return_plan"_a.none() = nb::none());
}
