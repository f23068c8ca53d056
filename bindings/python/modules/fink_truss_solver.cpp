// tarvok_truss_core.fink_truss_solver: the Fink truss core and the truss
// records every other module exchanges.
#include <nanobind/nanobind.h>

#include <cmath>

#include "support/host/module_def.hpp"
#include "fink/fink.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Attributes of a geometry each pass reads, in reading order.
#define OUTLOOKER_GEOMETRY_FIELDS                                                                              \
    "phi", "overhang_left", "span", "overhang_right", "gable_members", "peak_y", "top_chord_depth",            \
        "scarf_total", "peak_x", "heel_type", "slider_depth", "bottom_chord_top", "buttcut",                   \
        "bottom_chord_depth", "web_depth"
// The soffit pass below reads its fields from this list; _apply_fink_soffit_cut also puts
// normal_members before these fields and gable_members after them.
#define FASCIA_GEOMETRY_FIELDS "overhang_left", "span", "overhang_right", "phi"
#define SOFFIT_GEOMETRY_FIELDS "overhang_left", "overhang_right", "span", "phi", "top_chord_depth"

nb::object geometry_result(const fink::FinkGeometry& g) { return from_geometry(g); }

}  // namespace

TARVOK_MODULE(fink_truss_solver, m) {
    m.doc() = "Fink truss core: heel resolution, the Fink member outlines of a normal and a gable-end truss, "
              "structural outlookers, soffit cuts and the truss array plan.";

    init_shared_objects();
    // The core's tolerance, exposed to callers.
    m.attr("_EPSILON") = fink::kEpsilon;
    define_error_class(m, "FinkCalculationError", PyExc_ValueError,
                       "Raised when a Common truss cannot be calculated from the given parameters.");

    nb::object none = nb::none();
    // Only grain_angle has a default, 0.0 radians.
    define_record(m, "MemberProfile", {{"name", {}}, {"points", {}}, {"grain_angle", nb::float_(0.0)}},
                  "One truss member outline in the truss plane: member code, closed outline of (x, z) points, "
                  "grain direction in radians.");
    define_record(m, "FinkHeelPlan",
                  {{"heel_type", {}}, {"heel_height", {}}, {"buttcut", {}}, {"standard_height", {}},
                   {"wedge_limit", {}}, {"slider_2x4_limit", {}}, {"slider_2x6_limit", {}},
                   {"wedge_depth", none}, {"slider_depth", none}},
                  "The heel configuration resolved from the parameters.");
    // Fields with defaults follow the required ones: heel_type "STANDARD", wedge and slider depths
    // None, gable factors 0 and gable sliders 0.0.
    nb::object geometry_cls = define_record(
        m, "FinkGeometry",
        {{"span", {}}, {"pitch", {}}, {"phi", {}}, {"overhang_left", {}}, {"overhang_right", {}},
         {"top_chord_depth", {}}, {"bottom_chord_depth", {}}, {"web_depth", {}}, {"ply", {}}, {"buttcut", {}},
         {"heel_height", {}}, {"scarf_total", {}}, {"peak_x", {}}, {"peak_y", {}}, {"bottom_chord_top", {}},
         {"normal_members", {}}, {"gable_members", {}}, {"heel_type", nb::str("STANDARD")},
         {"wedge_depth", none}, {"slider_depth", none}, {"gable_factor_left", nb::int_(0)},
         {"gable_factor_right", nb::int_(0)}, {"gable_slider_left", nb::float_(0.0)},
         {"gable_slider_right", nb::float_(0.0)}},
        "A calculated Common truss in the parameter unit: dimensions, the member outlines of a normal and a "
        "gable-end truss, the heel type and the gable outlooker fields.");
    // The same class object is exposed under a second name, so both names build and match the same
    // records.
    m.attr("StandardFinkGeometry") = geometry_cls;
    define_record(m, "TrussStation",
                  {{"name", {}}, {"station", {}}, {"geometry_kind", {}}, {"truss_number", none}},
                  "One truss group of the array at its place along the building.");
    // Every field is required.
    define_record(m, "TrussArrayPlan",
                  {{"array_length", {}}, {"spacing", {}}, {"ply", {}}, {"gable_mode", {}}, {"truss_count", {}},
                   {"uses_removal_array", {}}, {"removed_truss_numbers", {}}, {"stations", {}}},
                  "The trusses along the building and the decisions that placed them.");
    init_fink_records(m);

    define_fixed_inches(m);

    m.def("_required_float", [](nb::object parameters, nb::object key) {
        return guarded([&] { return fink::required_float(PyParameters(parameters), py_str(key)); });
    }, "parameters"_a.none(), "key"_a.none());

    m.def("_points_close", [](nb::object point1, nb::object point2) {
        // Both points are converted with to_point and compared by the core's points_close.
        return guarded([&] { return fink::points_close(to_point(point1), to_point(point2)); });
    }, "point1"_a.none(), "point2"_a.none());

    // grain_angle follows *points, so callers pass it by keyword; it defaults to 0.0.
    m.def("_profile", [](nb::object name, nb::args points, nb::object grain_angle) {
        return guarded([&] {
            std::vector<fink::Point> pts;
            for (nb::handle p : points) pts.push_back(to_point(p));
            double grain = py_float(grain_angle);
            // The record is built from the host name object and the profile the core made from the
            // name's text, the points and the grain.
            return member_named(name, fink::profile(py_str(name), pts, grain));
        });
    }, "name"_a.none(), "points"_a.none(), "grain_angle"_a.none() = 0.0);

    m.def("_polygon_area", [](nb::object points) {
        return guarded([&] { return fink::polygon_area(to_points(points)); });
    }, "points"_a.none());

    m.def("_validate_profiles", [](nb::object profiles) {
        guarded([&] {
            nb::object it = nb::steal(PyObject_GetIter(profiles.ptr()));
            if (!it.is_valid()) throw_host_error();
            // Each member is checked alone as a one-item list, so the first bad member raises and
            // later ones are never read.
            while (PyObject* item = PyIter_Next(it.ptr())) {
                nb::object member = nb::steal(item);
                fink::MemberProfile one;
                one.name = py_str(attr(member, "name"));
                one.points = to_points(attr(member, "points"));
                fink::validate_profiles({one});
            }
            // PyIter_Next returns null both at the end and on error; the pending error tells the
            // two apart.
            if (PyErr_Occurred()) throw_host_error();
        });
    }, "profiles"_a.none());

    m.def("resolve_fink_heel", [](nb::object parameters, nb::object unit_system) {
        return guarded([&] { return from_heel_plan(fink::resolve_fink_heel(PyParameters(parameters), PyValue(unit_system))); });
    }, "parameters"_a.none(), "unit_system"_a.none());

    m.def("calculate_standard_fink", [](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            // The unit is passed upper-cased, so "imperial" and "IMPERIAL" read alike here, unlike
            // the exact comparisons in the framing and plate modules.
            return geometry_result(fink::calculate_standard_fink(PyParameters(parameters), py_upper(unit_system)));
        });
    }, "parameters"_a.none(), "unit_system"_a.none());
    m.def("calculate_wedge_fink", [](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            return geometry_result(fink::calculate_wedge_fink(PyParameters(parameters), py_upper(unit_system)));
        });
    }, "parameters"_a.none(), "unit_system"_a.none());
    m.def("calculate_slider_fink", [](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            return geometry_result(fink::calculate_slider_fink(PyParameters(parameters), py_upper(unit_system)));
        });
    }, "parameters"_a.none(), "unit_system"_a.none());
    m.def("calculate_vertical_fink", [](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            return geometry_result(fink::calculate_vertical_fink(PyParameters(parameters), py_upper(unit_system)));
        });
    }, "parameters"_a.none(), "unit_system"_a.none());

    m.def("_kelvo_round_positive", [](nb::object value) {
        return guarded([&] {
            // floor(v + 0.5) as a host integer of any size; NaN and infinities
            // raise as the host's own conversion does.
            double v = py_float(value);
            // The sum is floored, so 2.5 gives 3 and -2.5 gives -2, since floor(-2.0) is -2.
            PyObject* r = PyLong_FromDouble(std::floor(v + 0.5));
            // python_error takes over the pending host error.
            if (!r) throw nb::python_error();
            return nb::steal(r);
        });
    }, "value"_a.none());

    m.def("_outlooker_dimensions", [](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            // Here the unit is read as its plain text by py_str, with no upper-casing.
            auto [width, depth] = fink::outlooker_dimensions(PyParameters(parameters), py_str(unit_system));
            return nb::make_tuple(width, depth);
        });
    }, "parameters"_a.none(), "unit_system"_a.none());

    m.def("_structural_outlookers_active", [](nb::object parameters) {
        return guarded([&] { return fink::structural_outlookers_active(PyParameters(parameters)); });
    }, "parameters"_a.none());

    m.def("_structural_fascia_eave_datums", [](nb::object geometry, nb::object parameters) {
        return guarded([&] {
            // The geometry is read only for the fascia fields; both eave datums come back as a
            // pair.
            auto [left, right] = fink::structural_fascia_eave_datums(to_geometry(geometry, {FASCIA_GEOMETRY_FIELDS}),
                                                                     PyParameters(parameters));
            return nb::make_tuple(left, right);
        });
    }, "geometry"_a.none(), "parameters"_a.none());

    m.def("_member_by_name", [](nb::object members, nb::object name) {
        return guarded([&]() -> nb::object {
            nb::object it = nb::steal(PyObject_GetIter(members.ptr()));
            if (!it.is_valid()) throw_host_error();
            while (PyObject* item = PyIter_Next(it.ptr())) {
                nb::object member = nb::steal(item);
                int same = PyObject_RichCompareBool(attr(member, "name").ptr(), name.ptr(), Py_EQ);
                if (same < 0) throw_host_error();
                // Returns the first member whose name attribute equals name by host ==; a
                // comparison that raises is passed on.
                if (same) return member;
            }
            if (PyErr_Occurred()) throw_host_error();
            // fink::fail ends the lambda here, since no return follows it; the message carries the
            // name looked for.
            fink::fail("Calculated Fink geometry is missing member " + py_str(name));
        });
    }, "members"_a.none(), "name"_a.none());

    m.def("_apply_structural_outlooker_gable_members", [](nb::object geometry, nb::object parameters, nb::object unit_system) {
        return guarded([&]() -> nb::object {
            PyParameters params(parameters);
            auto changed = fink::apply_structural_outlooker_gable_members(
                to_geometry(geometry, {OUTLOOKER_GEOMETRY_FIELDS}), params, py_str(unit_system));
            // When nothing changes, the same geometry object is returned. Otherwise a record with
            // the gable members, both gable factors and both gable sliders replaced takes its
            // place.
            if (!changed) return geometry;
            nb::dict changes;
            changes["gable_members"] = from_members(changed->gable_members);
            changes["gable_factor_left"] = nb::int_(changed->gable_factor_left);
            changes["gable_factor_right"] = nb::int_(changed->gable_factor_right);
            changes["gable_slider_left"] = nb::float_(changed->gable_slider_left);
            changes["gable_slider_right"] = nb::float_(changed->gable_slider_right);
            return replace_record(geometry, changes);
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none());

    m.def("_apply_soffit_cut_to_top_chord", [](nb::object profile, nb::object side, nb::object geometry, nb::object parameters) {
        return guarded([&]() -> nb::object {
            auto cut = fink::apply_soffit_cut_to_top_chord(to_member(profile), py_upper(side),
                                                           to_geometry(geometry, {SOFFIT_GEOMETRY_FIELDS}),
                                                           PyParameters(parameters));
            // When no cut applies, the given profile object itself is returned; otherwise a new
            // member record is built.
            if (!cut) return profile;
            return from_member(*cut);
        });
    }, "profile"_a.none(), nb::kw_only(), "side"_a.none(), "geometry"_a.none(), "parameters"_a.none());

    m.def("_apply_fink_soffit_cut", [](nb::object geometry, nb::object parameters) {
        return guarded([&] {
            fink::FinkGeometry g = to_geometry(geometry, {"normal_members", SOFFIT_GEOMETRY_FIELDS, "gable_members"});
            // Only normal_members and gable_members are replaced in the returned record; every
            // other field keeps the host value given.
            fink::FinkGeometry cut = fink::apply_fink_soffit_cut(g, PyParameters(parameters));
            nb::dict changes;
            changes["normal_members"] = from_members(cut.normal_members);
            changes["gable_members"] = from_members(cut.gable_members);
            return replace_record(geometry, changes);
        });
    }, "geometry"_a.none(), "parameters"_a.none());

    m.def("calculate_fink", [](nb::object parameters, nb::object unit_system) {
        // unit_system goes through as a PyValue here, while the four heel-type calculations above
        // take its upper-cased text.
        return guarded([&] { return geometry_result(fink::calculate_fink(PyParameters(parameters), PyValue(unit_system))); });
    }, "parameters"_a.none(), "unit_system"_a.none());

    m.def("parse_removed_truss_numbers", [](nb::object value) {
        return guarded([&] {
            nb::list out;
            // Each parsed number goes through removed_number, and the list is frozen into a tuple.
            for (const auto& n : fink::parse_removed_truss_numbers(PyValue(value))) out.append(removed_number(n));
            return nb::tuple(out);
        });
    }, "value"_a.none());

    m.def("calculate_truss_array_plan", [](nb::object parameters) {
        // The array plan is computed from the parameters alone, with no unit or geometry.
        return guarded([&] { return from_array_plan(fink::calculate_truss_array_plan(PyParameters(parameters))); });
    }, "parameters"_a.none());
}
