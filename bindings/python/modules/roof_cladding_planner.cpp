// tarvok_truss_core.roof_cladding_planner: the roof-cladding sheets on the two
// roof planes and the ridge cap.
#include <nanobind/nanobind.h>

#include "roof/cladding.hpp"
#include "roof/layer_offsets.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_def.hpp"
#include "support/templates/roof_module.hpp"
#include "support/records/roof_records.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

TARVOK_MODULE(roof_cladding_planner, m) {
    m.doc() = "Roof cladding of the main roof: one sheet on each roof plane of the envelope and the ridge cap.";

    // Sets up the module from the cladding reader table and the text of its planner error, with
    // the same true flag as the batten planner.
    init_roof_planner_module(m, roof::kCladdingReaders,
                             "Raised when the roof-cladding settings cannot produce a valid cladding plan.", true);
    // The cladding record definitions are added right after setup, before any function is bound.
    define_cladding_records(m);

    // Uses the cladding layer family together with the roof envelope; the return planner's
    // _support_offset takes only parameters and its own layer family.
    m.def("_support_offset", [](nb::object roof_envelope, nb::object parameters) {
        return guarded([&] {
            return roof::support_offset(roof::kCladdingLayers, PyValue(roof_envelope), PyParameters(parameters));
        });
    }, "roof_envelope"_a.none(), "parameters"_a.none());

    m.def("_finish_fascia_offset", [](nb::object parameters) {
        return guarded([&] { return roof::finish_fascia_offset(roof::kCladdingLayers, PyParameters(parameters)); });
    }, "parameters"_a.none());

    // Unlike the batten planner, which passes std::nullopt, this form converts ff_offset with
    // py_float and passes the number on, so None gets no special meaning here.
    m.def("_longitudinal_limits", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                     nb::object ff_offset) {
        return guarded([&] {
            auto [y_min, y_max] = roof::longitudinal_limits(roof::kCladdingLayers, PyValue(geometry),
                                                            PyValue(array_plan), PyParameters(parameters),
                                                            py_float(ff_offset));
            return nb::make_tuple(y_min, y_max);
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "ff_offset"_a.none());

    // Returns the core's answer for the cladding layer family, worked out from the parameters
    // alone.
    m.def("_true_return_requires_shaping", [](nb::object parameters) {
        return guarded([&] {
            return roof::true_return_requires_shaping(roof::kCladdingLayers, PyParameters(parameters));
        });
    }, "parameters"_a.none());

    // Builds the ridge cap outline from the geometry record and five numbers, each converted with
    // py_float before the core call.
    m.def("_ridge_cap_profile", [](nb::object geometry, nb::object ridge_z, nb::object support_offset,
                                   nb::object cladding_thickness, nb::object width, nb::object thickness) {
        return guarded([&] {
            return outline_object(roof::ridge_cap_profile(PyValue(geometry), py_float(ridge_z),
                                                          py_float(support_offset), py_float(cladding_thickness),
                                                          py_float(width), py_float(thickness)));
        });
    }, "geometry"_a.none(), "ridge_z"_a.none(), "support_offset"_a.none(), "cladding_thickness"_a.none(),
       "width"_a.none(), "thickness"_a.none());

    // roof_return_plan defaults to None and is still wrapped in PyValue, so the core receives a
    // None value, not a missing argument, when no return plan is given.
    m.def("calculate_fink_roof_cladding_plan", [](nb::object geometry, nb::object array_plan, nb::object roof_envelope,
                                                  nb::object parameters, nb::object, nb::object roof_return_plan) {
        return guarded([&] {
            return cladding_plan_record(roof::calculate_fink_roof_cladding_plan(
                PyValue(geometry), PyValue(array_plan), PyValue(roof_envelope), PyParameters(parameters),
                PyValue(roof_return_plan)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "roof_envelope"_a.none(), "parameters"_a.none(),
       "unit_system"_a.none(), "roof_return_plan"_a.none() = nb::none());
}
