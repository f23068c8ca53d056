// tarvok_truss_core.roof_batten_planner: Type A roof battens with counter
// battens on the two roof planes.
#include <nanobind/nanobind.h>

#include <optional>

#include "readers/param_readers.hpp"
#include "roof/battens.hpp"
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

namespace {

// Wraps the borrowed host object in a PyValue that takes its own reference, then reads it as a
// point with readers::point_of; the caller's handle keeps its reference.
readers::Point point(nb::handle obj) { return readers::point_of(PyValue(nb::borrow(obj))); }

// None becomes an empty optional so the core can tell an omitted value from zero; any other object
// goes through py_float, so an explicit 0 stays a present 0.0.
std::optional<double> optional_number(nb::handle obj) {
    if (obj.is_none()) return std::nullopt;
    return py_float(obj);
}

}  // namespace

TARVOK_MODULE(roof_batten_planner, m) {
    m.doc() = "Type A roof battens of a Common truss roof: eave, regular and peak battens along the building and "
              "counter battens up the slope.";

    // Sets up the module from the batten reader table and the docstring of its planner error; the
    // final flag is true here and in the cladding planner, and false in the envelope and return
    // planners.
    init_roof_planner_module(m, roof::kBattenReaders,
                             "Raised when Type A roof-batten settings cannot produce valid framing.", true);
    define_batten_records(m);

    // Every parameter below is declared .none(), so nanobind accepts None for it and the
    // conversion helpers inside guarded decide what a value means. This form passes std::nullopt
    // as the last argument of longitudinal_limits and returns the limits as a (y_min, y_max)
    // tuple.
    m.def("_longitudinal_limits", [](nb::object geometry, nb::object array_plan, nb::object parameters) {
        return guarded([&] {
            auto [y_min, y_max] = roof::longitudinal_limits(roof::kBattenLayers, PyValue(geometry), PyValue(array_plan),
                                                            PyParameters(parameters), std::nullopt);
            return nb::make_tuple(y_min, y_max);
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none());

    // Builds the main batten outline from four points and five numbers; station_distance and
    // peak_offset default to None, which optional_number turns into empty optionals.
    m.def("_main_profile", [](nb::object eave_support, nb::object ridge_support, nb::object tangent, nb::object normal,
                              nb::object width, nb::object height, nb::object eave_offset, nb::object station_distance,
                              nb::object peak_offset) {
        return guarded([&] {
            return outline_object(roof::main_profile(point(eave_support), point(ridge_support), point(tangent),
                                                     point(normal), py_float(width), py_float(height),
                                                     py_float(eave_offset), optional_number(station_distance),
                                                     optional_number(peak_offset)));
        });
    }, "eave_support"_a.none(), "ridge_support"_a.none(), "tangent"_a.none(), "normal"_a.none(), "width"_a.none(),
       "height"_a.none(), "eave_offset"_a.none(), "station_distance"_a.none() = nb::none(),
       "peak_offset"_a.none() = nb::none());

    m.def("_counter_profile", [](nb::object lower_eave, nb::object lower_ridge, nb::object normal, nb::object height) {
        return guarded([&] {
            return outline_object(roof::counter_profile(point(lower_eave), point(lower_ridge), point(normal),
                                                        py_float(height)));
        });
    }, "lower_eave"_a.none(), "lower_ridge"_a.none(), "normal"_a.none(), "height"_a.none());

    // The two flags are read by host truthiness, so any truthy object counts as true. The result
    // is (effective, distances), with the distances copied in core order into a tuple; an empty
    // distance list gives an empty tuple.
    m.def("_regular_main_distances", [](nb::object slope_run, nb::object width, nb::object spacing,
                                        nb::object eave_offset, nb::object peak_offset, nb::object peak_enabled,
                                        nb::object peak_to_eave) {
        return guarded([&] {
            auto [effective, distances] = roof::regular_main_distances(
                py_float(slope_run), py_float(width), py_float(spacing), py_float(eave_offset), py_float(peak_offset),
                PyValue(peak_enabled).truth(), PyValue(peak_to_eave).truth());
            nb::list out;
            for (double d : distances) out.append(d);
            return nb::make_tuple(effective, nb::tuple(out));
        });
    }, "slope_run"_a.none(), "width"_a.none(), "spacing"_a.none(), "eave_offset"_a.none(), "peak_offset"_a.none(),
       "peak_enabled"_a.none(), "peak_to_eave"_a.none());

    // Each counter center becomes a (location, station_index, center) tuple, kept in the order
    // counter_centers returns them.
    m.def("_counter_centers", [](nb::object array_plan, nb::object parameters, nb::object counter_width) {
        return guarded([&] {
            nb::list out;
            for (const roof::CounterCenter& c :
                 roof::counter_centers(PyValue(array_plan), PyParameters(parameters), py_float(counter_width)))
                out.append(nb::make_tuple(c.location, c.station_index, c.center));
            return nb::tuple(out);
        });
    }, "array_plan"_a.none(), "parameters"_a.none(), "counter_width"_a.none());

    // The core plan is wrapped in a batten plan record; geometry, array plan and envelope are
    // handed over as host values for the core to read.
    m.def("calculate_fink_roof_batten_plan", [](nb::object geometry, nb::object array_plan, nb::object roof_envelope,
                                                nb::object parameters, nb::object) {
        return guarded([&] {
            return batten_plan_record(roof::calculate_fink_roof_batten_plan(
                PyValue(geometry), PyValue(array_plan), PyValue(roof_envelope), PyParameters(parameters)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "roof_envelope"_a.none(), "parameters"_a.none(),
       "unit_system"_a.none());
}
