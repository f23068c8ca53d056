/*
 * Holds the bindings the gable-wall and ceiling planners share. init_planner_module sets up module
 * state and binds the truss record classes. bind_material_ids imports a host list and derives its
 * id set. define_gable_wall_module runs both, adds the error class and reader family, then defines
 * four profile helpers. Each helper body runs inside guarded and converts points with point_items,
 * outline_of and outline_tuple.
 */
#include "support/templates/wall_planners.hpp"

#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/host/param_readers.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

using namespace nb::literals;

void init_planner_module(nb::module_& m) {
    init_module_state();
    m.attr("_EPSILON") = walls::kEpsilon;
    m.attr("FinkGeometry") = fink_records().geometry.get();
    m.attr("TrussArrayPlan") = fink_records().array_plan.get();
}

walls::MaterialIds bind_material_ids(nb::module_& m, const char* items_name, const char* ids_name) {
    nb::object items = package_attr("_host.sheathing_settings", items_name);
    m.attr(items_name) = items;
    nb::object iterator = nb::steal(PyObject_GetIter(items.ptr()));
    // A host list that cannot be iterated leaves its error set, and that error fails the import.
    if (!iterator.is_valid()) throw nb::python_error();
    nb::list ids;
    // PyIter_Next returns null both at the end and on an error, so the PyErr_Occurred check after
    // the loop tells the two apart.
    while (PyObject* item = PyIter_Next(iterator.ptr())) {
        nb::object owned = nb::steal(item);
        nb::object index = nb::steal(PyLong_FromLong(0));
        // item[0] is read with a plain subscript, so any subscriptable item works; an item without
        // index 0 fails the import.
        PyObject* id = index.is_valid() ? PyObject_GetItem(owned.ptr(), index.ptr()) : nullptr;
        if (!id) throw nb::python_error();
        ids.append(nb::steal(id));
    }
    if (PyErr_Occurred()) throw nb::python_error();
    // Duplicates collapse here: items ("a", ...), ("a", ...), (3, ...) give {"a", 3}.
    nb::object id_set = nb::steal(PySet_New(ids.ptr()));
    if (!id_set.is_valid()) throw nb::python_error();
    m.attr(ids_name) = id_set;

    walls::MaterialIds accepted;
    // Only text ids reach the returned set, so from {"a", 3} the caller gets just "a", while the
    // module attribute keeps both.
    for (nb::handle id : id_set)
        if (PyUnicode_Check(id.ptr())) accepted.insert(py_str(id));
    return accepted;
}

nb::object outline_tuple(const walls::Outline& points) { return from_points(points); }

nb::list point_items(nb::handle points) {
    return nb::steal<nb::list>(check(PySequence_List(points.ptr())).release());
}

walls::Outline outline_of(nb::handle items) {
    walls::Outline out;
    for (nb::handle p : items) out.push_back(to_point(p));
    return out;
}

walls::MaterialIds define_gable_wall_module(nb::module_& m, const GableWallModule& desc) {
    const walls::GableWallTexts* t = &desc.walls;  // the texts are static: safe to capture

    init_planner_module(m);
    walls::MaterialIds accepted = bind_material_ids(m, desc.items_name, desc.ids_name);
    define_error_class(m, desc.readers.error_name, PyExc_ValueError, desc.error_doc);
    define_reader_family(m, desc.readers);

    m.def("_profile_area", [](nb::object points) { return guarded([&] { return float_points_area(points); }); },
          "points"_a.none());

    // The very sequence when it runs counter-clockwise, else a new tuple of
    // the same points, last first.
    m.def("_ordered_profile", [t](nb::object points, nb::object label) {
        return guarded([&]() -> nb::object {
            nb::list items = point_items(points);
            // Only a positive area keeps the caller's own object; any other area that checked_area
            // returns falls through to the reversal.
            const double area = walls::checked_area(t->error, outline_of(items), py_str(label));
            if (area > 0.0) return points;
            // The list is a fresh copy from PySequence_List, so reversing it leaves the caller's
            // sequence unchanged.
            if (PyList_Reverse(items.ptr()) < 0) throw_host_error();
            return nb::tuple(items);
        });
    }, "points"_a.none(), "label"_a.none());

    m.def("_gable_profile", [t](nb::object geometry, nb::object top_offset, nb::object bottom_offset) {
        return guarded([&] {
            // Both offsets are converted before walls::gable_profile runs, so an offset that is
            // not a number fails before the core sees the geometry.
            const double top = py_float(top_offset);
            const double bottom = py_float(bottom_offset);
            return outline_tuple(walls::gable_profile(*t, PyValue(geometry), top, bottom));
        });
    }, "geometry"_a.none(), "top_offset"_a.none(), "bottom_offset"_a.none());

    m.def("_heel_profile", [t](nb::object geometry, nb::object array_plan) {
        return guarded([&] { return outline_tuple(walls::heel_profile(*t, PyValue(geometry), PyValue(array_plan))); });
    }, "geometry"_a.none(), "array_plan"_a.none());
    return accepted;
}

}  // namespace tarvok::py
