/*
 * Defines the roof envelope, cladding and batten dataclasses in the owning module, and builds
 * their instances from the roof core's plans. Each define_* function sets its shapes in g_classes
 * and must run before the matching *_record builder. Builders work from the bottom up: outlines
 * become tuples of two-float pairs, plane, sheet and batten records are collected by tuple_of, and
 * the plan record takes those tuples as fields. Some Python objects are shared by several records,
 * passed each time with new_ref: the ridge point, the plane normals and repeated batten profiles.
 */
#include "support/records/roof_records.hpp"

#include "support/host/module_state.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

namespace {

struct RoofClasses {
    RecordShape envelope_plane, sheathing_plane, envelope;
    RecordShape cladding_solid, ridge_cap, cladding_plan;
    RecordShape batten_solid, batten_plan;
};

RoofClasses g_classes;  // this module's own classes (one copy per extension module)

// New references for record fields, beside new_text, new_float and new_ref.
PyObject* new_bool(bool v) { return PyBool_FromLong(v ? 1 : 0); }
PyObject* new_int(std::int64_t v) { return PyLong_FromLongLong(v); }
// Py_BuildValue("(dd)") gives a new two-float tuple, or nullptr on failure.
PyObject* pair(const roof::Point& p) { return Py_BuildValue("(dd)", p[0], p[1]); }

// A tuple of the records `make` builds from each element.
template <class T, class Make>
nb::object tuple_of(const std::vector<T>& items, Make&& make) {
    // Each slot steals the reference of one built record. If make throws partway, t releases the
    // partly filled tuple.
    nb::object t = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(items.size())));
    if (!t.is_valid()) throw nb::python_error();
    for (std::size_t k = 0; k < items.size(); ++k)
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(k), make(items[k]).release().ptr());
    return t;
}

}  // namespace

nb::object outline_object(const roof::Outline& outline) {
    // Each outline point becomes one pair. An empty outline gives an empty tuple.
    nb::object t = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(outline.size())));
    if (!t.is_valid()) throw nb::python_error();
    for (std::size_t k = 0; k < outline.size(); ++k) {
        PyObject* p = pair(outline[k]);
        // Throws at the first failed pair, and t releases the pairs already stored.
        if (!p) throw nb::python_error();
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(k), p);
    }
    return t;
}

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
    // nb::steal of a nullptr from a failed pair gives an invalid object, which is raised here.
    if (!ridge.is_valid()) throw nb::python_error();
    // Normals are kept in plane order, so sheathing solid i can reuse the normal object of plane
    // i.
    std::vector<nb::object> normals;
    nb::object planes = tuple_of(e.roof_planes, [&](const roof::RoofEnvelopePlane& p) {
        nb::object normal = nb::steal(pair(p.normal));
        if (!normal.is_valid()) throw nb::python_error();
        normals.push_back(normal);
        // new_ref adds one reference per use. With two planes, both records hold the same ridge
        // tuple.
        return g_classes.envelope_plane.make({new_text(p.side), pair(p.eave), new_ref(ridge), new_ref(normal)});
    });
    std::size_t index = 0;
    nb::object sheathing = tuple_of(e.sheathing_planes, [&](const roof::RoofSheathingPlane& p) {
        // Sheathing solids past the number of planes build their own normal from p.normal. For
        // example, with two planes and three solids, the third makes a new pair.
        nb::object normal = index < normals.size() ? normals[index] : nb::steal(pair(p.normal));
        ++index;
        // outline_object returns an owned tuple, and new_ref gives make its own reference. The
        // temporary then drops the original.
        return g_classes.sheathing_plane.make({new_text(p.side), new_ref(outline_object(p.profile)),
                                               new_float(p.front_y), new_float(p.back_y), new_float(p.thickness),
                                               new_ref(normal)});
    });
    // 14 values in FinkRoofEnvelope's field order. The plane and sheathing tuples are the last
    // two.
    return g_classes.envelope.make({new_bool(e.advanced_enabled), new_bool(e.sheathing_enabled), new_float(e.span),
                                    new_float(e.pitch), new_float(e.phi), new_float(e.building_length),
                                    new_float(e.front_y), new_float(e.back_y), new_text(e.fascia_type),
                                    new_float(e.fascia_extension), new_float(e.rake_extension),
                                    new_text(e.material_id), new_ref(planes), new_ref(sheathing)});
}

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

nb::object cladding_plan_record(const roof::FinkRoofCladdingPlan& plan) {
    nb::object sheets = tuple_of(plan.cladding_solids, [](const roof::RoofCladdingSolid& c) {
        // Eight values in RoofCladdingSolid's field order.
        return g_classes.cladding_solid.make({new_text(c.name), new_text(c.side), new_ref(outline_object(c.profile)),
                                              new_float(c.y_min), new_float(c.y_max), new_float(c.thickness),
                                              new_float(c.support_offset), new_text(c.material_id)});
    });
    // Without a ridge cap, the field holds None. new_ref below gives make a reference to None.
    nb::object cap = nb::none();
    if (plan.ridge_cap) {
        const roof::RidgeCapSolid& c = *plan.ridge_cap;
        cap = g_classes.ridge_cap.make({new_text(c.name), new_ref(outline_object(c.profile)), new_float(c.y_min),
                                        new_float(c.y_max), new_float(c.width), new_float(c.thickness),
                                        new_float(c.support_offset), new_text(c.material_id)});
    }
    // 13 values in field order, ending with the sheet tuple and the ridge cap or None.
    return g_classes.cladding_plan.make({new_bool(plan.enabled), new_bool(plan.deferred_for_roof_return),
                                         new_bool(plan.ridge_cap_requested), new_bool(plan.ridge_cap_enabled),
                                         new_text(plan.material_id), new_float(plan.thickness),
                                         new_float(plan.extension), new_float(plan.support_offset),
                                         new_float(plan.finish_fascia_offset), new_float(plan.y_min),
                                         new_float(plan.y_max), new_ref(sheets), new_ref(cap)});
}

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
    TextPool texts;  // kinds, sides and locations repeat
    // The counter battens of one plane share one section: one tuple serves them all.
    const roof::Outline* last_outline = nullptr;
    nb::object last_profile;
    nb::object solids = tuple_of(plan.solids, [&](const roof::RoofBattenSolid& c) {
        // Profiles are compared by value, so equal sections stored in separate solids still reuse
        // the last tuple.
        if (!last_outline || *last_outline != c.profile) {
            last_profile = outline_object(c.profile);
            last_outline = &c.profile;
        }
        // Nine values in RoofBattenSolid's field order. new_ref(last_profile) adds one reference
        // for each solid that shares the profile.
        return g_classes.batten_solid.make({new_text(c.name), texts.get(c.kind), texts.get(c.side),
                                            texts.get(c.location), new_int(c.station_index), new_ref(last_profile),
                                            new_float(c.y_min), new_float(c.y_max), new_float(c.grain_angle)});
    });
    // 12 values in field order, ending with the tuple of batten solids.
    return g_classes.batten_plan.make({new_bool(plan.enabled), new_text(plan.batten_type),
                                       new_bool(plan.counter_enabled), new_bool(plan.peak_requested),
                                       new_bool(plan.peak_effective), new_bool(plan.peak_to_eave),
                                       new_float(plan.batten_height), new_float(plan.batten_width),
                                       new_float(plan.batten_spacing), new_float(plan.counter_height),
                                       new_float(plan.counter_width), new_ref(solids)});
}

}  // namespace tarvok::py
