// tarvok_truss_core.gutter_planner: the two eave gutters, straight or wrapped
// round the roof returns, and the four downspouts.
#include <nanobind/nanobind.h>

#include "gutter/gutter_plan.hpp"
#include "support/host/error_bridge.hpp"
#include "support/records/gutter_records.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"
#include "support/records/text_set.hpp"
#include "support/templates/roof_module.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

using gutter::kGutterReaders;

// A 2-tuple of the point's first two coordinates.
nb::object pair_object(const gutter::PlanPoint& p) { return nb::make_tuple(p[0], p[1]); }

// A tuple of the host values' Python objects. inc_ref is needed because PyTuple_SET_ITEM takes
// over a reference. A null tuple from PyTuple_New raises the pending Python error.
nb::object objects_tuple(const std::vector<HostValuePtr>& values) {
    nb::object t = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(values.size())));
    if (!t.is_valid()) throw nb::python_error();
    for (std::size_t i = 0; i < values.size(); ++i)
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(i), object_of(*values[i]).inc_ref().ptr());
    return t;
}

// A list of (first, second) coordinate pairs, one per point and in the line's order.
nb::object points_list(const gutter::PlanLine& line) {
    nb::list out;
    for (const gutter::PlanPoint& p : line) out.append(pair_object(p));
    return out;
}

}  // namespace

TARVOK_MODULE(gutter_planner, m) {
    m.doc() = "Gutters of a Common truss assembly: a gutter of one of four cross-section styles along each eave, "
              "straight or wrapped round the roof returns, and four downspouts routed down the walls.";

    // Shared roof-planner setup from the gutter readers and the error text.
    init_roof_planner_module(m, kGutterReaders, "Raised when gutter parameters cannot produce valid geometry.", true);
    // Re-exports the roof-return plan type and the section solver under the same names, so callers
    // can reach them through this module.
    m.attr("FinkRoofReturnPlan") = package_attr("roof_return_planner", "FinkRoofReturnPlan");
    m.attr("solve_gutter_profile") = package_attr("gutter_section_solver", "solve_gutter_profile");
    // The four style codes accepted here, the same four the section solver draws.
    m.attr("_GUTTER_STYLES") = text_set(std::array{"K5", "U6", "D5", "E7"});
    m.attr("_DOWNSPOUT_TYPES") = text_set(std::array{"RECTANGLE", "ROUND"});
    define_gutter_records(m);

    // Imperial applies only when unit_system is the text "IMPERIAL". Any other value, including
    // None, is treated as non-imperial.
    m.def("_inch", [](nb::object value, nb::object unit_system) {
        return guarded([&] {
            const bool imperial = PyValue(unit_system).equals_text("IMPERIAL");
            return gutter::inch(py_float(value), imperial);
        });
    }, "value"_a.none(), "unit_system"_a.none());

    // style must provide a lower() method, whose text is passed to the planner. The returned dict
    // has one single-character key per planner letter, in the order of those letters.
    m.def("_active_profile_values", [](nb::object parameters, nb::object style) {
        return guarded([&] {
            const std::string lower = py_str(style.attr("lower")());
            const std::string_view letters = gutter::planner_letters(PyValue(style));
            const gutter::GutterLetters values =
                gutter::active_profile_values(PyParameters(parameters), letters, lower);
            nb::dict out;
            // nb::str(&letter, 1) builds a one-character string from the char. It does not rely on
            // a terminator.
            for (char letter : letters) out[nb::str(&letter, 1)] = values[letter];
            return out;
        });
    }, "parameters"_a.none(), "style"_a.none());

    // Returns the profile's depth and width, in that order.
    m.def("_profile_dimensions", [](nb::object style, nb::object values) {
        return guarded([&] {
            auto [depth, width] = gutter::profile_dimensions(PyValue(style), PyValue(values));
            return nb::make_tuple(depth, width);
        });
    }, "style"_a.none(), "values"_a.none());

    m.def("_gutter_profile", [](nb::object style, nb::object values, nb::object side, nb::object anchor_x,
                                nb::object anchor_z) {
        return guarded([&] {
            // The solver gets a fresh copy of the letters.
            PyObject* copy = PyObject_CallOneArg(reinterpret_cast<PyObject*>(&PyDict_Type), values.ptr());
            if (!copy) throw_host_error();
            const PyValue values_copy(nb::steal(copy));
            // Only the text "LEFT" selects the left side; anything else is treated as the right
            // side.
            const bool left = PyValue(side).equals_text("LEFT");
            const double x = py_float(anchor_x);
            const double z = py_float(anchor_z);
            return from_points(
                gutter::gutter_profile(PyValue(style), values_copy, PyValue(values), left, x, z));
        });
    }, "style"_a.none(), "values"_a.none(), "side"_a.none(), "anchor_x"_a.none(), "anchor_z"_a.none());

    m.def("_longitudinal_limits", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                     nb::object gutter_extension) {
        return guarded([&] {
            // The wrapped values are named locals, so they last for the whole call that the
            // LazyRecord wrappers are used in.
            const PyValue g(geometry), a(array_plan);
            LazyRecord geometry_record(g), array_record(a);
            auto [y_min, y_max] = gutter::longitudinal_limits(geometry_record, array_record, PyParameters(parameters),
                                                              py_float(gutter_extension));
            // Returns the lower and upper y limits as a pair.
            return nb::make_tuple(y_min, y_max);
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "gutter_extension"_a.none());

    // The side is left only for the text "LEFT". The anchor point comes back as a 2-tuple.
    m.def("_finish_fascia_anchor", [](nb::object side, nb::object eave, nb::object geometry, nb::object parameters,
                                      nb::object vertical_offset) {
        return guarded([&] {
            const PyValue g(geometry);
            LazyRecord geometry_record(g);
            return pair_object(gutter::finish_fascia_anchor(PyValue(side).equals_text("LEFT"), PyValue(eave),
                                                            geometry_record, PyParameters(parameters),
                                                            py_float(vertical_offset)));
        });
    }, "side"_a.none(), "eave"_a.none(), "geometry"_a.none(), "parameters"_a.none(), "vertical_offset"_a.none());

    // Like _finish_fascia_anchor but without geometry. The result is the point returned by the
    // planner, as a pair.
    m.def("_downspout_reference_anchor", [](nb::object side, nb::object eave, nb::object parameters,
                                            nb::object vertical_offset) {
        return guarded([&] {
            return pair_object(gutter::downspout_reference_anchor(PyValue(side).equals_text("LEFT"), PyValue(eave),
                                                                  PyParameters(parameters),
                                                                  py_float(vertical_offset)));
        });
    }, "side"_a.none(), "eave"_a.none(), "parameters"_a.none(), "vertical_offset"_a.none());

    // segments defaults to gutter::kElbowSegments. It is passed by address, so the sampler reads
    // the caller's value.
    m.def("_sample_arc", [](nb::object center, nb::object radius, nb::object start_angle, nb::object end_angle,
                            nb::object segments) {
        return guarded([&] {
            const PyValue count(segments);
            return points_list(gutter::sample_arc(PyValue(center), PyValue(radius), PyValue(start_angle),
                                                  PyValue(end_angle), &count));
        });
    }, "center"_a.none(), "radius"_a.none(), "start_angle"_a.none(), "end_angle"_a.none(),
       "segments"_a.none() = gutter::kElbowSegments);

    // Joins the parts and returns the pieces as a tuple of their Python objects.
    m.def("_join_path", [](nb::object parts) {
        return guarded([&] { return objects_tuple(gutter::join_path(PyValue(parts))); });
    }, "parts"_a.none());

    // Gathers the scalar arguments into one DownspoutRoute, then passes the side flag, geometry,
    // eave and parameters to the path planner.
    m.def("_downspout_path", [](nb::object side, nb::object geometry, nb::object eave, nb::object parameters,
                                nb::object style, nb::object gutter_depth, nb::object gutter_width,
                                nb::object section_depth, nb::object downspout_length, nb::object unit_system,
                                nb::object vertical_offset) {
        return guarded([&] {
            const PyValue style_value(style);
            gutter::DownspoutRoute route;
            // raised_outlet is set only for the U6 and D5 styles. K5, E7 and any other text leave
            // it false.
            route.raised_outlet = style_value.equals_text("U6") || style_value.equals_text("D5");
            route.gutter_depth = py_float(gutter_depth);
            route.gutter_width = py_float(gutter_width);
            route.section_depth = py_float(section_depth);
            route.downspout_length = py_float(downspout_length);
            route.imperial = PyValue(unit_system).equals_text("IMPERIAL");
            route.vertical_offset = py_float(vertical_offset);
            const PyValue g(geometry);
            LazyRecord geometry_record(g);
            return from_points(gutter::downspout_path(PyValue(side).equals_text("LEFT"), geometry_record,
                                                           PyValue(eave), PyParameters(parameters), route));
        });
    }, "side"_a.none(), "geometry"_a.none(), "eave"_a.none(), "parameters"_a.none(), "style"_a.none(),
       "gutter_depth"_a.none(), "gutter_width"_a.none(), "section_depth"_a.none(), "downspout_length"_a.none(),
       "unit_system"_a.none(), "vertical_offset"_a.none());

    // roof_return_plan defaults to None. The plan comes back as the record built by
    // gutter_plan_record.
    m.def("calculate_fink_gutter_plan", [](nb::object geometry, nb::object array_plan, nb::object roof_envelope,
                                           nb::object parameters, nb::object unit_system,
                                           nb::object roof_return_plan) {
        return guarded([&] {
            return gutter_plan_record(gutter::calculate_fink_gutter_plan(
                PyValue(geometry), PyValue(array_plan), PyValue(roof_envelope), PyParameters(parameters),
                PyValue(unit_system), PyValue(roof_return_plan)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "roof_envelope"_a.none(), "parameters"_a.none(),
       "unit_system"_a.none(), "roof_return_plan"_a.none() = nb::none(),
       "Both eave gutters and, when asked, the four downspouts of a Common truss assembly.");
}
