/*
 * Registers one plate-plan entry function on a Python module from a descriptor. It first binds the
 * module attributes the entry needs (math, typing.Mapping, six names from fink_connector_layout
 * and, when the web part has datums, its datums object), then defines the entry. That entry wraps
 * its three Python arguments, runs plates::calculate_plate_plan with the descriptor and hands the
 * result to from_metal_plan.
 */
#include "support/templates/plate_plan_module.hpp"

#include <string>

#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/records/plate_records.hpp"

namespace tarvok::py {

namespace nb = nanobind;
using namespace nb::literals;

void define_plate_plan_module(nb::module_& m, const plates::PlatePlanDescriptor& desc) {
    const plates::PlatePlanDescriptor* d = &desc;  // descriptors are static: safe to capture

    // Bound in this order, each as `import` / `from ... import` would find it;
    // a missing module or name fails the import.
    init_shared_objects();
    m.attr("math") = nb::module_::import_("math");
    m.attr("Mapping") = import_attr("typing", "Mapping");
    for (const char* name : {"FinkMetalPlatePlan", "FinkPlateCalculationError", "_fixed_inches", "_parameter_float",
                             "_plate", "_gable_plates"})
        m.attr(name) = package_attr("fink_connector_layout", name);
    init_plate_records(nb::handle());
    // The datums object is bound only when the descriptor's web part has one, under the name
    // datums_name gives, taken from the web's own module.
    if (desc.web->datums) {
        const std::string datums = desc.web->datums_name();
        m.attr(datums.c_str()) = package_attr(desc.web->module, datums.c_str());
    }

    // The Python name of the entry comes from plate_plan_entry(desc), and all three arguments
    // accept None.
    m.def(plates::plate_plan_entry(desc).c_str(), [d](nb::object geometry, nb::object parameters,
                                                       nb::object unit_system) {
        return guarded([&] {
            return from_metal_plan(
                plates::calculate_plate_plan(*d, PyValue(geometry), PyParameters(parameters), PyValue(unit_system)));
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none());
}

}  // namespace tarvok::py
