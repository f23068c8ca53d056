/*
 * Defines the PlanarPrismSolid and FinkRoofReturnPlan classes in the roof-return module, and
 * builds their instances from roof_return core values. It also reads host points and polygons into
 * core vectors. define_return_records must run before any builder, because it sets the two
 * file-level shapes that make relies on. Solids become records, are grouped into tuples, and those
 * tuples fill the last five plan fields. solids_list gives a list instead.
 */
#include "support/records/return_records.hpp"

#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

using roof_return::Polygon;
using roof_return::PrismSolid;
using roof_return::Solids;
using roof_return::Vec2;
using roof_return::Vec3;

namespace {

// Both shapes start empty until define_return_records sets them. An empty shape has zero names, so
// make rejects any nonempty value list with a SystemError.
RecordShape g_solid;
RecordShape g_plan;

PyObject* text(const std::string& s) { return new_text(std::string_view(s)); }

// Returns nullptr after freeing the partial tuple, a form that make accepts and turns into a
// raised error.
PyObject* polygon_new(const Polygon& polygon) {
    PyObject* t = PyTuple_New(static_cast<Py_ssize_t>(polygon.size()));
    if (!t) return nullptr;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        PyObject* p = new_triple(polygon[i]);
        if (!p) {
            Py_DECREF(t);
            return nullptr;
        }
        PyTuple_SET_ITEM(t, static_cast<Py_ssize_t>(i), p);
    }
    return t;
}

nb::object solids_tuple(const Solids& solids) {
    nb::object t = check(PyTuple_New(static_cast<Py_ssize_t>(solids.size())));
    for (std::size_t i = 0; i < solids.size(); ++i)
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(i), solid_record(solids[i]).release().ptr());
    return t;
}

}  // namespace

void define_return_records(nb::module_& m) {
    // One empty string object serves as the default for several fields. Defaults only matter when
    // Python code calls the constructor, since solid_record always passes all ten values.
    nb::str empty("");
    // The four fields without defaults come first, as make_dataclass requires.
    g_solid.set(define_record(
        m, "PlanarPrismSolid",
        {{"name", {}}, {"kind", {}}, {"base", {}}, {"extrusion", {}}, {"side", empty}, {"location", empty},
         {"collection_role", empty}, {"material_id", empty}, {"support_offset", nb::float_(0.0)},
         {"source", empty}},
        "One planar base polygon of (x, y, z) points extruded by an explicit vector, with its name, kind, side, "
        "location, collection role, material id, support offset and source."));
    // 37 fields, none with a default. plan_record must pass exactly 37 values in this order.
    g_plan.set(define_record(
        m, "FinkRoofReturnPlan",
        {{"enabled", {}},
         {"return_type", {}},
         {"pitch", {}},
         {"phi3", {}},
         {"phihip2", {}},
         {"extension", {}},
         {"length", {}},
         {"minimum_length", {}},
         {"returnext2", {}},
         {"returnexthip", {}},
         {"phihip", {}},
         {"zeta", {}},
         {"tcy4mod", {}},
         {"tcy4rmod", {}},
         {"returnext2mod", {}},
         {"abar", {}},
         {"hipoffsetx", {}},
         {"bbar", {}},
         {"ebar", {}},
         {"fbar", {}},
         {"fascia_type", {}},
         {"fascia_width", {}},
         {"fascia_depth", {}},
         {"fy1l", {}},
         {"fy2l", {}},
         {"fy1r", {}},
         {"fy2r", {}},
         {"left_common_x", {}},
         {"right_common_x", {}},
         {"full_spacing_source_length", {}},
         {"full_actual_boundary_span", {}},
         {"main_roof_requires_shaping", {}},
         {"framing_solids", {}},
         {"return_sheathing_solids", {}},
         {"main_sheathing_solids", {}},
         {"return_cladding_solids", {}},
         {"main_cladding_solids", {}}},
        "A roof-return plan: the return type, its angles, runs, hip-cut offsets and sub-fascia datums, and the "
        "solids of the return framing, the return layers and the main roof layers shaped around the return."));
}

const RecordShape& solid_shape() { return g_solid; }

nb::object solid_record(const PrismSolid& s) {
    // Ten values in field order. A failed polygon or triple gives nullptr, which make turns into a
    // raised error.
    return g_solid.make({text(s.name),
                         text(s.kind),
                         polygon_new(s.base),
                         new_triple(s.extrusion),
                         text(s.side),
                         text(s.location),
                         text(s.collection_role),
                         text(s.material_id),
                         PyFloat_FromDouble(s.support_offset),
                         text(s.source)});
}

nb::object solids_list(const Solids& solids) {
    // PyList_SET_ITEM steals each record's reference into the new list.
    nb::object list = check(PyList_New(static_cast<Py_ssize_t>(solids.size())));
    for (std::size_t i = 0; i < solids.size(); ++i)
        PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i), solid_record(solids[i]).release().ptr());
    return list;
}

nb::object plan_record(const roof_return::ReturnPlan& p) {
    auto f = new_float;
    // nb::bool_ refers to Py_True or Py_False, and release() hands over one reference to it.
    auto b = [](bool v) { return nb::bool_(v).release().ptr(); };
    // The five solid tuples are built before make, as owned objects. If one throws, none of the
    // floats in make's argument list has been created yet, so nothing is leaked.
    nb::object framing = solids_tuple(p.framing_solids);
    nb::object return_sheathing = solids_tuple(p.return_sheathing_solids);
    nb::object main_sheathing = solids_tuple(p.main_sheathing_solids);
    nb::object return_cladding = solids_tuple(p.return_cladding_solids);
    nb::object main_cladding = solids_tuple(p.main_cladding_solids);
    return g_plan.make({b(p.enabled),
                        text(p.return_type),
                        f(p.pitch),
                        f(p.phi3),
                        f(p.phihip2),
                        f(p.extension),
                        f(p.length),
                        f(p.minimum_length),
                        f(p.returnext2),
                        f(p.returnexthip),
                        f(p.phihip),
                        f(p.zeta),
                        f(p.cut.tcy4mod),
                        f(p.cut.tcy4rmod),
                        f(p.cut.returnext2mod),
                        f(p.cut.abar),
                        f(p.cut.hipoffsetx),
                        f(p.cut.bbar),
                        f(p.cut.ebar),
                        f(p.cut.fbar),
                        text(p.fascia.fascia_type),
                        f(p.fascia.width),
                        f(p.fascia.depth),
                        f(p.fascia.fy1l),
                        f(p.fascia.fy2l),
                        f(p.fascia.fy1r),
                        f(p.fascia.fy2r),
                        f(p.left_common_x),
                        f(p.right_common_x),
                        f(p.full_spacing_source_length),
                        f(p.full_actual_boundary_span),
                        b(p.main_roof_requires_shaping),
                        framing.release().ptr(), return_sheathing.release().ptr(),
                        main_sheathing.release().ptr(), return_cladding.release().ptr(),
                        main_cladding.release().ptr()});
}

Vec3 unpacked_vec3(nb::handle point) {
    std::vector<HostValuePtr> v = PyValue(nb::borrow(point)).unpack(3);
    return {v[0]->to_float(), v[1]->to_float(), v[2]->to_float()};
}

Vec2 unpacked_vec2(nb::handle origin) {
    std::vector<HostValuePtr> v = PyValue(nb::borrow(origin)).unpack(2);
    return {v[0]->to_float(), v[1]->to_float()};
}

Vec3 indexed_vec3(nb::handle point) {
    PyValue v{nb::borrow(point)};
    return {v.at(0)->to_float(), v.at(1)->to_float(), v.at(2)->to_float()};
}

Polygon unpacked_polygon(nb::handle points) {
    // PySequence_List reads any iterable once into a list. That gives the size for reserve, and
    // the list keeps each borrowed item alive while it is unpacked.
    nb::object list = check(PySequence_List(points.ptr()));
    Polygon out;
    const Py_ssize_t n = PyList_GET_SIZE(list.ptr());
    out.reserve(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) out.push_back(unpacked_vec3(PyList_GET_ITEM(list.ptr(), i)));
    return out;
}

// check raises the pending error when polygon_new or new_triple returns nullptr.
nb::object polygon_object(const Polygon& polygon) { return check(polygon_new(polygon)); }
nb::object vec3_object(const Vec3& v) { return check(new_triple(v)); }

}  // namespace tarvok::py
