/*
 * Builds the whole web-solver module of one Common web type from its static WebDescriptor. It
 * imports standard and Fink core names into the module and makes the type's error class a subclass
 * of FinkCalculationError. It then defines functions that convert host objects, call the
 * descriptor's core functions and convert the results back. The parameter-taking functions hand
 * the core a dict copy with truss_type forced to "FINK". The entry function first checks the
 * caller's own normalised type and passes it on separately. g_member_by_name is one file-level
 * slot shared by every module built here.
 */
#include "support/templates/web_solver_module.hpp"

#include <string>

#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"
#include "support/templates/truss_type_text.hpp"
#include "web/post_family.hpp"

namespace tarvok::py {

namespace nb = nanobind;
using namespace nb::literals;

namespace {

// What every web solver reads of a geometry, in reading order.
#define DATUMS_FIELDS "phi", "web_depth", "span", "scarf_total", "peak_x", "peak_y", "bottom_chord_top"
#define WEDGE_FIELDS "wedge_depth", "phi", "bottom_chord_depth", "buttcut", "scarf_total", "bottom_chord_top", "span"
#define SLIDER_FIELDS "slider_depth", "phi", "span", "scarf_total", "bottom_chord_top"
#define VERTICAL_FIELDS "phi", "web_depth", "span", "bottom_chord_top", "scarf_total", "peak_x", "peak_y"

// Only these two lists serve as fallbacks for own_or; the wedge and slider lists are spelled
// inline at their call sites.
constexpr const char* kDatumsFields[] = {DATUMS_FIELDS};
constexpr const char* kVerticalFields[] = {VERTICAL_FIELDS};

// A type's own list of attributes, or the template's.
web::GeometryFields own_or(web::GeometryFields own, web::GeometryFields template_fields) {
    // An empty own list means the template's fields; for example, a type with no core_fields reads
    // the seven datum fields.
    return own.empty() ? template_fields : own;
}

// Slider builders that refuse a bad lumber depth before reading anything else.
bool checks_slider_depth_first(web::HeelBuilderFn slider) {
    // The match is by function address, so a new slider builder that checks depth first must be
    // added here.
    return slider == &web::slider_members || slider == &web::post_slider_members;
}

// fink_truss_solver's lookup of a member by name, resolved at import.
ImportedObject g_member_by_name;

// A new plain dict of every entry of `parameters`, "truss_type" set to "FINK".
nb::object as_fink_parameters(nb::handle parameters) {
    // Calling dict on parameters copies a mapping or an iterable of pairs into a new dict, so
    // setting the key below never touches the caller's object.
    nb::object copy = check(PyObject_CallOneArg(reinterpret_cast<PyObject*>(&PyDict_Type), parameters.ptr()));
    // For example, {"truss_type": "howe", "span": 8} becomes {"truss_type": "FINK", "span": 8}.
    if (PyDict_SetItemString(copy.ptr(), "truss_type", nb::str("FINK").ptr()) < 0) throw_host_error();
    return copy;
}

// str(parameters.get("truss_type", token)).strip().upper().replace(" ", "_")
std::string normalised_truss_type(nb::handle parameters, const char* token) {
    nb::object get = check(PyObject_GetAttrString(parameters.ptr(), "get"));
    // A missing truss_type reads as the descriptor's token, so leaving the key out counts as
    // naming this module's own type.
    nb::object value = check(PyObject_CallFunction(get.ptr(), "ss", "truss_type", token));
    return py_str(truss_type_text(value));
}

nb::object datums_dict(const web::Datums& datums) {
    nb::dict out;
    // Each datum becomes a float under its own name, in the order entries() yields them.
    for (const auto& [key, value] : datums.entries()) out[nb::str(key.c_str(), key.size())] = nb::float_(value);
    return out;
}

// The type's web-members function: a tuple of members, or the single member
// of a type whose web is one post.
void define_web_members(nb::module_& m, const web::WebDescriptor* d) {
    m.def(d->core_members_name().c_str(), [d](nb::object geometry) {
        return guarded([&] {
            // The geometry is read with the type's own core fields or, when it has none, the datum
            // fields.
            const web::Members members = d->core_members(to_geometry(geometry, own_or(d->core_fields, kDatumsFields)));
            // A one-post web returns that member itself rather than a one-element tuple.
            return d->web_form.single ? from_member(members.front()) : from_members(members);
        });
    }, "geometry"_a.none());
}

}  // namespace

void define_web_solver_module(nb::module_& m, const web::WebDescriptor& desc) {
    const web::WebDescriptor* d = &desc;  // descriptors are static: safe to capture

    // The text helpers are interned before the entry function can run normalised_truss_type, which
    // depends on them.
    init_module_state();
    init_truss_type_text();
    // The standard facilities first, then the Fink core's names, each as
    // `import` / `from ... import` would find it.
    m.attr("replace") = import_attr("dataclasses", "replace");
    m.attr("math") = nb::module_::import_("math");
    m.attr("Mapping") = import_attr("typing", "Mapping");
    for (const char* name : {"MemberProfile", "FinkCalculationError", "FinkGeometry", "_EPSILON", "_member_by_name",
                             "_profile", "_validate_profiles", "calculate_fink", "resolve_fink_heel"})
        m.attr(name) = package_attr("fink_truss_solver", name);
    // The function object just bound is cached, so _base_members calls the Fink core's lookup
    // without a module lookup per call.
    g_member_by_name.set(m.attr("_member_by_name"));

    // Because the class derives from FinkCalculationError, an except clause for the Fink class
    // also catches this type's errors.
    define_error_class(m, desc.error_name, m.attr("FinkCalculationError"), desc.error_doc);

    m.def("_as_fink_parameters", [](nb::object parameters) { return guarded([&] { return as_fink_parameters(parameters); }); },
          "parameters"_a.none());

    m.def("_shared_common_geometry", [d](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            nb::object copy = as_fink_parameters(parameters);
            return from_geometry(web::shared_common_geometry(*d, PyParameters(copy), py_upper(unit_system)));
        });
    }, "parameters"_a.none(), "unit_system"_a.none());

    m.def(desc.heel_resolver_name().c_str(), [d](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            nb::object copy = as_fink_parameters(parameters);
            return from_heel_plan(web::resolve_web_heel(*d, PyParameters(copy), py_upper(unit_system)));
        });
    }, "parameters"_a.none(), "unit_system"_a.none());

    // The members function is defined either here or after the datums function, as
    // web_form.before_base says, so the module's definition order follows the descriptor.
    if (desc.core_members && desc.web_form.before_base) define_web_members(m, d);

    m.def("_base_members", [](nb::object geometry) {
        return guarded([&] {
            // The very member objects of the geometry, found by the Fink core's lookup.
            nb::handle lookup = g_member_by_name.get();
            nb::object members = attr(geometry, "normal_members");
            // The lookup's results are returned as found: the geometry's own member objects, in
            // BC, TCL, TCR order.
            return nb::make_tuple(lookup(members, "BC"), lookup(members, "TCL"), lookup(members, "TCR"));
        });
    }, "geometry"_a.none());

    if (desc.has_guard_nonzero) {
        m.def("_guard_nonzero", [d](nb::object value, nb::object message) {
            return guarded([&] { return web::guard_nonzero(*d, py_float(value), py_str(message)); });
        }, "value"_a.none(), "message"_a.none());
    }

    if (desc.datums) {
        m.def(desc.datums_name().c_str(), [d](nb::object geometry) {
            // Datums always read the fixed datum fields, never the type's core_fields.
            return guarded([&] { return datums_dict(d->datums(to_geometry(geometry, {DATUMS_FIELDS}))); });
        }, "geometry"_a.none());
    }

    if (desc.core_members && !desc.web_form.before_base) define_web_members(m, d);

    // The lumber depth is checked before any other attribute is read.
    m.def("_wedge_members", [d](nb::object geometry) {
        return guarded([&] {
            // Only the stock wedge builder gets the early depth check; any other builder reads all
            // wedge fields at once.
            if (d->wedge == &web::wedge_members)
                web::check_wedge_depth(*d, to_geometry(geometry, {"wedge_depth"}).wedge_depth);
            return from_members(d->wedge(*d, to_geometry(geometry, {WEDGE_FIELDS})));
        });
    }, "geometry"_a.none());
    m.def("_slider_members", [d](nb::object geometry) {
        return guarded([&] {
            if (checks_slider_depth_first(d->slider))
                web::check_slider_depth(*d, to_geometry(geometry, {"slider_depth"}).slider_depth);
            return from_members(d->slider(*d, to_geometry(geometry, {SLIDER_FIELDS})));
        });
    }, "geometry"_a.none());
    m.def("_vertical_members", [d](nb::object geometry) {
        return guarded([&] {
            return from_members(d->vertical(*d, to_geometry(geometry, own_or(d->vertical_fields, kVerticalFields))));
        });
    }, "geometry"_a.none());

    m.def(desc.entry_name().c_str(), [d](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            std::string truss_type = normalised_truss_type(parameters, d->token);
            // The type is checked on the caller's own text before the FINK copy exists, so a
            // rejected type never builds parameters.
            if (!web::accepts_truss_type(*d, truss_type)) web::fail(*d, d->type_message());
            nb::object copy = as_fink_parameters(parameters);
            // The checked type is passed next to the FINK copy, the one place in this file where
            // the caller's real type reaches the core.
            return from_geometry(web::calculate_web(*d, PyParameters(copy), truss_type, py_upper(unit_system)));
        });
    }, "parameters"_a.none(), "unit_system"_a.none());
}

}  // namespace tarvok::py
