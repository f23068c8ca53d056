/*
 * Converts the roof planners' envelope, cladding and batten plans into instances of the record
 * classes each module defines at import. The three define functions create those classes and store
 * them in g_classes, and the record functions look them up there, so a module must call the
 * matching define function before it builds any record. Every field value is made as a new
 * reference and handed to new_record. Some records share host objects: all roof planes share the
 * first plane's ridge pair, each sheathing plane shares a roof plane's normal, and consecutive
 * battens with equal profiles share one tuple.
 */
#include "roof_records.hpp"

#include "module_state.hpp"
#include "record_bridge.hpp"

namespace tarvok::py {

namespace {

// One class handle per record type, filled by the define functions below and read by the record
// builders.
struct RoofClasses {
    ImportedObject envelope_plane, sheathing_plane, envelope;
    ImportedObject cladding_solid, ridge_cap, cladding_plan;
    ImportedObject batten_solid, batten_plan;
};
RoofClasses g_classes;  // this module's own classes (one copy per extension module)

// New references for new_record.
PyObject* f(double v) { return PyFloat_FromDouble(v); }
// Maps the flag to 1 or 0, giving a new reference to one of the two bool singletons.
PyObject* b(bool v) { return PyBool_FromLong(v ? 1 : 0); }
// Takes the full 64-bit range, so station indices are not narrowed.
PyObject* i(std::int64_t v) { return PyLong_FromLongLong(v); }
// Passes the length explicitly instead of relying on a terminating zero, so the whole string,
// including any embedded zero bytes, is kept.
PyObject* s(const std::string& v) { return PyUnicode_FromStringAndSize(v.data(), static_cast<Py_ssize_t>(v.size())); }
PyObject* s(const char* v) { return PyUnicode_FromString(v); }
// Only the first two coordinates are read: a point {1.5, 2.0} becomes the float tuple (1.5, 2.0).
PyObject* pair(const roof::Point& p) { return Py_BuildValue("(dd)", p[0], p[1]); }
// Gives away one reference. Because the argument is a copy, the caller's own object keeps its
// reference, and that is how one object ends up in several records.
PyObject* own(nb::object o) { return o.release().ptr(); }

// A tuple of the records `make` builds from each element.
template <class T, class Make>
nb::object tuple_of(const std::vector<T>& items, Make&& make) {
    // The tuple is sized up front and filled in element order; PyTuple_SET_ITEM takes over each
    // record's released reference.
    nb::object t = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(items.size())));
    if (!t.is_valid()) throw nb::python_error();
    for (std::size_t k = 0; k < items.size(); ++k)
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(k), make(items[k]).release().ptr());
    return t;
}

}  // namespace

// Builds the (x, z) pairs in outline order; an empty outline gives an empty tuple.
nb::object outline_object(const roof::Outline& outline) {
    nb::object t = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(outline.size())));
    if (!t.is_valid()) throw nb::python_error();
    for (std::size_t k = 0; k < outline.size(); ++k) {
        PyObject* p = pair(outline[k]);
        if (!p) throw nb::python_error();
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(k), p);
    }
    return t;
}

// The three classes are stored in g_classes, where envelope_record looks them up.
void define_envelope_records(nb::module_& m) {
    g_classes.envelope_plane.set(define_record(
        m, "RoofEnvelopePlane", {{"side", {}}, {"eave", {}}, {"ridge", {}}, {"normal", {}}},
        "One roof plane of the section: its side, the (x, z) eave and ridge points of the roof surface and its "
        "unit normal, up and away from the truss."));
    g_classes.sheathing_plane.set(define_record(
        m, "RoofSheathingPlane",
        {{"side", {}}, {"profile", {}}, {"front_y", {}}, {"back_y", {}}, {"thickness", {}}, {"normal", {}}},
        "One roof-sheathing solid: a four-point counter-clockwise X/Z section extruded along Y."));
    g_classes.envelope.set(define_record(
        m, "FinkRoofEnvelope",
        {{"advanced_enabled", {}}, {"sheathing_enabled", {}}, {"span", {}}, {"pitch", {}}, {"phi", {}},
         {"building_length", {}}, {"front_y", {}}, {"back_y", {}}, {"fascia_type", {}}, {"fascia_extension", {}},
         {"rake_extension", {}}, {"material_id", {}}, {"roof_planes", {}}, {"sheathing_planes", {}}},
        "The roof envelope of a Common truss assembly: the two roof planes, the extent of the roof along the "
        "building and the roof-sheathing solids."));
}

nb::object envelope_record(const roof::FinkRoofEnvelope& e) {
    // Both planes share one ridge point; a sheathing solid carries its plane's very normal.
    nb::object ridge = e.roof_planes.empty() ? nb::none() : nb::steal(pair(e.roof_planes.front().ridge));
    // An empty plane list gives None, which is valid; only a failed pair creation throws here.
    if (!ridge.is_valid()) throw nb::python_error();
    // Holds each roof plane's normal, in plane order, for the sheathing loop below.
    std::vector<nb::object> normals;
    nb::object planes = tuple_of(e.roof_planes, [&](const roof::RoofEnvelopePlane& p) {
        nb::object normal = nb::steal(pair(p.normal));
        if (!normal.is_valid()) throw nb::python_error();
        normals.push_back(normal);
        return new_record(g_classes.envelope_plane.get(),
                          {{"side", s(p.side)}, {"eave", pair(p.eave)}, {"ridge", own(ridge)}, {"normal", own(normal)}});
    });
    // Sheathing plane k takes roof plane k's normal object, which depends on the planes tuple
    // being built first; for those planes their own normal field is not read. Sheathing planes
    // past the last roof plane build a new pair from their own normal: with two roof planes and
    // three sheathing planes, only the third does.
    std::size_t index = 0;
    nb::object sheathing = tuple_of(e.sheathing_planes, [&](const roof::RoofSheathingPlane& p) {
        nb::object normal = index < normals.size() ? normals[index] : nb::steal(pair(p.normal));
        ++index;
        return new_record(g_classes.sheathing_plane.get(),
                          {{"side", s(p.side)}, {"profile", own(outline_object(p.profile))}, {"front_y", f(p.front_y)},
                           {"back_y", f(p.back_y)}, {"thickness", f(p.thickness)}, {"normal", own(normal)}});
    });
    // Fourteen fields; the two tuples go in through own, so the local handles and the record share
    // them.
    return new_record(g_classes.envelope.get(),
                      {{"advanced_enabled", b(e.advanced_enabled)}, {"sheathing_enabled", b(e.sheathing_enabled)},
                       {"span", f(e.span)}, {"pitch", f(e.pitch)}, {"phi", f(e.phi)},
                       {"building_length", f(e.building_length)}, {"front_y", f(e.front_y)}, {"back_y", f(e.back_y)},
                       {"fascia_type", s(e.fascia_type)}, {"fascia_extension", f(e.fascia_extension)},
                       {"rake_extension", f(e.rake_extension)}, {"material_id", s(e.material_id)},
                       {"roof_planes", own(planes)}, {"sheathing_planes", own(sheathing)}});
}

// Stores the sheet, ridge cap and plan classes that cladding_plan_record reads.
void define_cladding_records(nb::module_& m) {
    g_classes.cladding_solid.set(define_record(
        m, "RoofCladdingSolid",
        {{"name", {}}, {"side", {}}, {"profile", {}}, {"y_min", {}}, {"y_max", {}}, {"thickness", {}},
         {"support_offset", {}}, {"material_id", {}}},
        "One roof-cladding sheet on one roof plane: a four-point counter-clockwise X/Z section extruded along Y."));
    g_classes.ridge_cap.set(define_record(
        m, "RidgeCapSolid",
        {{"name", {}}, {"profile", {}}, {"y_min", {}}, {"y_max", {}}, {"width", {}}, {"thickness", {}},
         {"support_offset", {}}, {"material_id", {}}},
        "The ridge cap: a six-point chevron section over the ridge, extruded along Y."));
    g_classes.cladding_plan.set(define_record(
        m, "FinkRoofCladdingPlan",
        {{"enabled", {}}, {"deferred_for_roof_return", {}}, {"ridge_cap_requested", {}}, {"ridge_cap_enabled", {}},
         {"material_id", {}}, {"thickness", {}}, {"extension", {}}, {"support_offset", {}},
         {"finish_fascia_offset", {}}, {"y_min", {}}, {"y_max", {}}, {"cladding_solids", {}}, {"ridge_cap", {}}},
        "Roof cladding of the main roof: one sheet per roof plane and the ridge cap."));
}

// Sheets become records in plan order, then the optional ridge cap, then the plan that holds both.
nb::object cladding_plan_record(const roof::FinkRoofCladdingPlan& plan) {
    nb::object sheets = tuple_of(plan.cladding_solids, [](const roof::RoofCladdingSolid& c) {
        return new_record(g_classes.cladding_solid.get(),
                          {{"name", s(c.name)}, {"side", s(c.side)}, {"profile", own(outline_object(c.profile))},
                           {"y_min", f(c.y_min)}, {"y_max", f(c.y_max)}, {"thickness", f(c.thickness)},
                           {"support_offset", f(c.support_offset)}, {"material_id", s(c.material_id)}});
    });
    // When the plan has no ridge cap, the field stays None.
    nb::object cap = nb::none();
    if (plan.ridge_cap) {
        const roof::RidgeCapSolid& c = *plan.ridge_cap;
        cap = new_record(g_classes.ridge_cap.get(),
                         {{"name", s(c.name)}, {"profile", own(outline_object(c.profile))}, {"y_min", f(c.y_min)},
                          {"y_max", f(c.y_max)}, {"width", f(c.width)}, {"thickness", f(c.thickness)},
                          {"support_offset", f(c.support_offset)}, {"material_id", s(c.material_id)}});
    }
    return new_record(g_classes.cladding_plan.get(),
                      {{"enabled", b(plan.enabled)}, {"deferred_for_roof_return", b(plan.deferred_for_roof_return)},
                       {"ridge_cap_requested", b(plan.ridge_cap_requested)},
                       {"ridge_cap_enabled", b(plan.ridge_cap_enabled)}, {"material_id", s(plan.material_id)},
                       {"thickness", f(plan.thickness)}, {"extension", f(plan.extension)},
                       {"support_offset", f(plan.support_offset)},
                       {"finish_fascia_offset", f(plan.finish_fascia_offset)}, {"y_min", f(plan.y_min)},
                       {"y_max", f(plan.y_max)}, {"cladding_solids", own(sheets)}, {"ridge_cap", own(cap)}});
}

// Stores the batten solid and plan classes that batten_plan_record reads.
void define_batten_records(nb::module_& m) {
    g_classes.batten_solid.set(define_record(
        m, "RoofBattenSolid",
        {{"name", {}}, {"kind", {}}, {"side", {}}, {"location", {}}, {"station_index", {}}, {"profile", {}},
         {"y_min", {}}, {"y_max", {}}, {"grain_angle", {}}},
        "One assembly-level main batten or counter batten."));
    g_classes.batten_plan.set(define_record(
        m, "FinkRoofBattenPlan",
        {{"enabled", {}}, {"batten_type", {}}, {"counter_enabled", {}}, {"peak_requested", {}},
         {"peak_effective", {}}, {"peak_to_eave", {}}, {"batten_height", {}}, {"batten_width", {}},
         {"batten_spacing", {}}, {"counter_height", {}}, {"counter_width", {}}, {"solids", {}}},
        "Complete Common/Fink Type A roof-batten generation plan."));
}

nb::object batten_plan_record(const roof::FinkRoofBattenPlan& plan) {
    // The counter battens of one plane share one section: one tuple serves them all.
    const roof::Outline* last_outline = nullptr;
    nb::object last_profile;
    nb::object solids = tuple_of(plan.solids, [&](const roof::RoofBattenSolid& c) {
        // The first solid always builds a tuple, since last_outline starts null. last_outline
        // points into plan.solids, which outlives the loop.
        if (!last_outline || *last_outline != c.profile) {
            last_profile = outline_object(c.profile);
            last_outline = &c.profile;
        }
        // own copies last_profile, so the local handle still holds the tuple for the next solid
        // that shares it.
        return new_record(g_classes.batten_solid.get(),
                          {{"name", s(c.name)}, {"kind", s(c.kind)}, {"side", s(c.side)}, {"location", s(c.location)},
                           {"station_index", i(c.station_index)}, {"profile", own(last_profile)},
                           {"y_min", f(c.y_min)}, {"y_max", f(c.y_max)}, {"grain_angle", f(c.grain_angle)}});
    });
    // Twelve fields; the solids tuple keeps the order of plan.solids.
    return new_record(g_classes.batten_plan.get(),
                      {{"enabled", b(plan.enabled)}, {"batten_type", s(plan.batten_type)},
                       {"counter_enabled", b(plan.counter_enabled)}, {"peak_requested", b(plan.peak_requested)},
                       {"peak_effective", b(plan.peak_effective)}, {"peak_to_eave", b(plan.peak_to_eave)},
                       {"batten_height", f(plan.batten_height)}, {"batten_width", f(plan.batten_width)},
                       {"batten_spacing", f(plan.batten_spacing)}, {"counter_height", f(plan.counter_height)},
                       {"counter_width", f(plan.counter_width)}, {"solids", own(solids)}});
}

}  // namespace tarvok::py
