// Placement result → scales and the assembly matrix; the target collections.
#include <cmath>

#include "scene/material_tables.hpp"
#include "support/scene/scene_builder.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;

namespace {

nb::object attribute(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }
// Subscription, so a missing key raises KeyError, which reading can turn into the geometry error.
nb::object item(nb::handle obj, const char* key) { return check(PyObject_GetItem(obj.ptr(), text(key).ptr())); }
// get gives None for a missing key instead of raising.
nb::object get(nb::handle obj, const char* key) {
    return check(PyObject_CallMethod(obj.ptr(), "get", "s", key));
}

// Runs `reads`; a key, type or value error becomes FinkGeometryError(message)
// chained to it; other errors pass unchanged.
template <class F>
void reading(const ModuleGlobals& g, const char* message, F&& reads, bool key_errors = true) {
    try {
        guarded(reads);
    } catch (nb::python_error& e) {
        // With key_errors false a KeyError passes through unchanged; geometry_error never returns,
        // so the bare throw is reached only for the errors not listed.
        if ((key_errors && e.matches(PyExc_KeyError)) || e.matches(PyExc_TypeError) || e.matches(PyExc_ValueError))
            geometry_error(g, message, e.value());
        throw;
    }
}

// Blender units per parameter unit: a span of 24 with span_blender_units 7.3152 gives 0.3048.
double parameter_scale(const ModuleGlobals& g, nb::handle result) {
    double span = 0.0, blender_span = 0.0;
    reading(g, "The Common Truss placement result is incomplete", [&] {
        nb::object parameters = item(result, "parameters");
        nb::object dimensions = item(result, "dimensions");
        span = py_float(item(parameters, "span"));
        blender_span = py_float(item(dimensions, "span_blender_units"));
    });
    // Non-positive spans are rejected first; NaN passes these comparisons and is caught by
    // isfinite below, as is an infinite ratio.
    if (span <= 0.0 || blender_span <= 0.0) geometry_error(g, "The Common Truss placement span is invalid");
    double scale = blender_span / span;
    if (!std::isfinite(span) || !std::isfinite(blender_span) || !std::isfinite(scale))
        geometry_error(g, "The Common Truss placement span is invalid");
    return scale;
}

// Blender units per meter, taken as the reciprocal of meters per unit: a Blender span of 10 and
// 7.3152 meters give 0.73152 meters per unit and a scale of about 1.367.
double asset_scale(const ModuleGlobals& g, nb::handle result) {
    double blender_span = 0.0, meter_span = 0.0;
    reading(g, "The Common Truss placement meter scale is incomplete", [&] {
        nb::object dimensions = item(result, "dimensions");
        blender_span = py_float(item(dimensions, "span_blender_units"));
        meter_span = py_float(item(dimensions, "span_meters"));
    });
    const char* invalid = "The Common Truss placement meter scale is invalid";
    if (blender_span <= 0.0 || meter_span <= 0.0) geometry_error(g, invalid);
    double meters_per_unit = meter_span / blender_span;
    if (!std::isfinite(meters_per_unit) || meters_per_unit <= 0.0) geometry_error(g, invalid);
    double scale = 1.0 / meters_per_unit;
    if (!std::isfinite(scale)) geometry_error(g, invalid);
    return scale;
}

std::size_t length(nb::handle seq) {
    Py_ssize_t n = PyObject_Length(seq.ptr());
    if (n < 0) throw_host_error();
    return static_cast<std::size_t>(n);
}

// Every value of a matrix, row by row, finite once stored in single precision.
bool finite_matrix(nb::handle matrix) {
    for (const HostValuePtr& row : PyValue(nb::borrow(matrix)).iterate())
        for (const HostValuePtr& v : row->iterate())
            if (!finite_single(v->to_float())) return false;
    return true;
}

nb::object placement_matrix(const ModuleGlobals& g, nb::handle result) {
    // A missing key yields None, which fails the Sequence test and is reported as a missing
    // matrix.
    nb::object rows = get(result, "placement_matrix");
    if (!isinstance_of(rows, g["Sequence"]) || length(rows) != 4)
        geometry_error(g, "The Common Truss placement matrix is missing");
    const char* invalid = "The Common Truss placement matrix is invalid";
    // Rows are copied into a list of float tuples before Matrix sees them; conversion carries on
    // after a non-finite value, and the flag is only acted on after the loop.
    nb::object built = check(PyList_New(0));
    bool finite = true;
    reading(g, invalid, [&] {
        for (const HostValuePtr& row : PyValue(rows).iterate()) {
            nb::object values = check(PyList_New(0));
            for (const HostValuePtr& v : row->iterate()) {
                double f = v->to_float();
                finite = finite && finite_single(f);
                if (PyList_Append(values.ptr(), nb::float_(f).ptr()) < 0) throw_host_error();
            }
            if (PyList_Append(built.ptr(), check(PyList_AsTuple(values.ptr())).ptr()) < 0) throw_host_error();
        }
    }, false);
    if (!finite) geometry_error(g, invalid);
    nb::object matrix;
    // Type and value errors from Matrix construction become the invalid-matrix error.
    reading(g, invalid, [&] { matrix = g["Matrix"](check(PyList_AsTuple(built.ptr()))); }, false);
    // Row lengths were not checked while copying, so rows of any length other than 4 are only
    // rejected here, after Matrix has been built.
    bool square = length(matrix) == 4;
    for (const HostValuePtr& row : PyValue(matrix).iterate()) {
        if (!square) break;
        square = length(object_of(*row)) == 4;
    }
    if (!square) geometry_error(g, "The Common Truss placement matrix must be 4x4");
    return matrix;
}

// The matrix as plain nested lists of floats, row by row.
nb::object matrix_rows(nb::handle matrix) {
    nb::object out = check(PyList_New(0));
    for (const HostValuePtr& row : PyValue(nb::borrow(matrix)).iterate()) {
        nb::object values = check(PyList_New(0));
        for (const HostValuePtr& v : row->iterate())
            if (PyList_Append(values.ptr(), nb::float_(v->to_float()).ptr()) < 0) throw_host_error();
        if (PyList_Append(out.ptr(), values.ptr()) < 0) throw_host_error();
    }
    return out;
}

nb::object assembly_matrix(const ModuleGlobals& g, nb::handle placement_result) {
    nb::object parameters = get(placement_result, "parameters");
    if (!isinstance_of(parameters, g["Mapping"]))
        geometry_error(g, "The Common Truss placement parameters are missing");
    // unit_system defaults to "IMPERIAL" and is upper-cased first, so "metric" is accepted.
    nb::object unit_system =
        upper_of(check(PyObject_CallMethod(placement_result.ptr(), "get", "ss", "unit_system", "IMPERIAL")));
    if (!text_is(unit_system, "IMPERIAL") && !text_is(unit_system, "METRIC"))
        geometry_error(g, "The Common Truss unit system is invalid");
    nb::object geometry;
    try {
        geometry = g["calculate_common_truss"](parameters, unit_system);
    } catch (nb::python_error& e) {
        // Only FinkCalculationError becomes FinkGeometryError, with the same message and chained
        // to it; other errors propagate unchanged.
        if (isinstance_of(e.value(), g["FinkCalculationError"])) geometry_error(g, py_str(e.value()), e.value());
        throw;
    }
    // Ply and buttcut are scaled into Blender units with the span's factor; a ply of 1.5 at a
    // scale of 0.0254 gives 0.0381.
    nb::object scale = nb::float_(parameter_scale(g, placement_result));
    double ply = py_float(multiply(attribute(geometry, "ply"), scale));
    double buttcut = py_float(multiply(attribute(geometry, "buttcut"), scale));
    const char* invalid = "The Common Truss placement matrix is invalid";
    if (!finite_single(ply) || !finite_single(buttcut)) geometry_error(g, invalid);
    // The correction is the right-hand factor, so the offset by (0, ply, buttcut) applies before
    // the placement; the product is checked again for finiteness.
    nb::object correction = attribute(g["Matrix"], "Translation")(nb::make_tuple(0.0, ply, buttcut));
    nb::object placement = placement_matrix(g, placement_result);
    nb::object product = check(PyNumber_MatrixMultiply(placement.ptr(), correction.ptr()));
    if (!finite_matrix(product)) geometry_error(g, invalid);
    return product;
}

// Count of override arguments; the result tuple holds one collection per role and then the
// preferences in the last slot.
constexpr int kRoleCount = 15;

nb::object truss_collections(const ModuleGlobals& g, nb::handle context, const nb::handle (&by_argument)[kRoleCount]) {
    nb::object preferences = g["get_preferences"](context);
    if (preferences.is_none()) geometry_error(g, "Tarvok Truss preferences are unavailable");
    nb::object collections = g["ensure_collection_hierarchy"](attribute(context, "scene"), preferences);
    // Overrides are paired with argument names by index: by_argument[a] belongs to arguments[a],
    // and a role takes it when that name equals its override_name and the value is not None, else
    // the hierarchy's entry under role.key.
    auto arguments = tarvok::scene::collection_override_arguments();
    nb::object out = check(PyTuple_New(kRoleCount + 1));
    int position = 0;
    for (const auto& role : tarvok::scene::collection_roles()) {
        nb::handle override_value;
        for (int a = 0; a < kRoleCount; ++a)
            if (std::string_view(arguments[a]) == role.override_name) override_value = by_argument[a];
        nb::object chosen = override_value.is_none() ? item(collections, role.key) : nb::borrow(override_value);
        // PyTuple_SET_ITEM takes over the reference, hence release().
        PyTuple_SET_ITEM(out.ptr(), position++, chosen.release().ptr());
    }
    PyTuple_SET_ITEM(out.ptr(), kRoleCount, preferences.release().ptr());
    return out;
}

}  // namespace

[[noreturn]] void geometry_error(const ModuleGlobals& g, const std::string& message, nb::handle cause) {
    raise_from(g["FinkGeometryError"], message, cause);
}

void define_placement(nb::module_& m, const ModuleGlobals& g) {
    const ModuleGlobals* gp = &g;
    m.def("_parameter_scale_to_blender_units",
          bound1([gp](nb::handle result) { return parameter_scale(*gp, result); }), "result"_a.none());
    m.def("_asset_scale_to_blender_units", bound1([gp](nb::handle result) { return asset_scale(*gp, result); }),
          "result"_a.none());
    m.def("_placement_matrix", bound1([gp](nb::handle result) { return placement_matrix(*gp, result); }),
          "result"_a.none());
    m.def("_matrix_rows", bound1([](nb::handle matrix) { return matrix_rows(matrix); }), "matrix"_a.none());
    m.def("canonical_common_fink_assembly_matrix",
          bound1([gp](nb::handle placement_result) { return assembly_matrix(*gp, placement_result); }),
          "placement_result"_a.none());

    // The fifteen keyword names, in this order, fill by_argument by position, so they have to stay
    // in step with collection_override_arguments; each defaults to None, meaning the hierarchy's
    // own collection is used.
    m.def("_truss_collections",
          [gp](nb::handle context, nb::handle a0, nb::handle a1, nb::handle a2, nb::handle a3, nb::handle a4,
               nb::handle a5, nb::handle a6, nb::handle a7, nb::handle a8, nb::handle a9, nb::handle a10,
               nb::handle a11, nb::handle a12, nb::handle a13, nb::handle a14) {
              const nb::handle by_argument[kRoleCount] = {a0, a1, a2,  a3,  a4,  a5,  a6, a7,
                                                          a8, a9, a10, a11, a12, a13, a14};
              return guarded([&] { return truss_collections(*gp, context, by_argument); });
          },
          "context"_a.none(), "content_collection_override"_a.none() = nb::none(),
          "assembly_collection_override"_a.none() = nb::none(), "plate_collection_override"_a.none() = nb::none(),
          "hardware_collection_override"_a.none() = nb::none(), "framing_collection_override"_a.none() = nb::none(),
          "roof_rafter_collection_override"_a.none() = nb::none(), "sheath_collection_override"_a.none() = nb::none(),
          "wall_sheath_collection_override"_a.none() = nb::none(),
          "wall_clad_collection_override"_a.none() = nb::none(),
          "wall_gypsum_collection_override"_a.none() = nb::none(), "batten_collection_override"_a.none() = nb::none(),
          "clad_collection_override"_a.none() = nb::none(), "gutter_collection_override"_a.none() = nb::none(),
          "soffit_collection_override"_a.none() = nb::none(),
          "insulation_collection_override"_a.none() = nb::none());
}

}  // namespace tarvok::py::scene
