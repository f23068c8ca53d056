/*
 * Turns the soffit planner's plans into the module's SoffitSolid and FinkSoffitPlan records.
 * define_soffit_records creates both classes and keeps them in the two file-level shapes, so it
 * has to run before any record is built. plan_fields converts the ten settings once.
 * soffit_plan_record then hands out fresh references to those same objects for the plan's fields,
 * and reuses the two material objects as each solid's material_id.
 */
#include "support/records/soffit_records.hpp"

#include <vector>

#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

namespace {

// Filled by define_soffit_records and read by every make below; one shape per record class.
RecordShape g_solid;
RecordShape g_plan;

// Takes over a new reference from a C API call and turns a null result into the pending Python
// error, thrown as an exception.
nb::object owned(PyObject* p) {
    if (!p) throw nb::python_error();
    return nb::steal(p);
}

// One triple per base vertex, in the polygon's order; the tuple's reference is released raw so a
// record field can take it over.
PyObject* new_base(const std::vector<soffit::Vec3>& base) {
    std::vector<PyObject*> points;
    points.reserve(base.size());
    for (const soffit::Vec3& p : base) points.push_back(new_triple(p));
    return tuple_of(std::move(points)).release().ptr();
}

}  // namespace

// Only side and location carry a default value; every other field of SoffitSolid is given none.
void define_soffit_records(nb::module_& m) {
    nb::object empty = nb::str("");
    g_solid.set(define_record(m, "SoffitSolid",
                              {{"name", {}}, {"kind", {}}, {"base", {}}, {"extrusion", {}}, {"material_id", {}},
                               {"side", empty}, {"location", empty}},
                              "One arbitrary planar polygon extruded along a single vector."));
    g_plan.set(define_record(
        m, "FinkSoffitPlan",
        {{"enabled", {}}, {"deferred_for_roof_return", {}}, {"finish_fascia_enabled", {}}, {"soffit_enabled", {}},
         {"soffit_type", {}}, {"finish_fascia_material", {}}, {"soffit_material", {}},
         {"finish_fascia_thickness", {}}, {"finish_fascia_depth", {}}, {"soffit_thickness", {}},
         {"soffit_offset", {}}, {"soffit_extension", {}}, {"solids", {}}},
        "Finish fascia and soffits of a Common truss assembly: the switches, style, materials and sizes as read, "
        "and every piece in the order it was built."));
}

nb::object soffit_solid_record(PyObject* name, PyObject* kind, const soffit::Prism& prism, PyObject* material_id,
                               PyObject* side, PyObject* location) {
    return g_solid.make({name, kind, new_base(prism.base), new_triple(prism.extrusion), material_id, side, location});
}

// Position matters: soffit_plan_record reads index 3 and 4 as the two materials and copies all ten
// into the plan by index, so this order must match the header's field list.
PlanFields plan_fields(const soffit::SoffitSettings& s) {
    return PlanFields{{owned(PyBool_FromLong(s.finish_enabled)), owned(PyBool_FromLong(s.soffit_enabled)),
                       owned(new_text(s.soffit_type)), owned(new_text(s.finish_material)),
                       owned(new_text(s.soffit_material)), owned(new_float(s.ff_thk)), owned(new_float(s.ff_depth)),
                       owned(new_float(s.soffit_thk)), owned(new_float(s.soffit_offset)),
                       owned(new_float(s.soffit_ext))}};
}

nb::object soffit_plan_record(const soffit::FinkSoffitPlan& plan, const PlanFields& f) {
    // One pool for the whole plan supplies the kind, side and location texts of every solid.
    TextPool texts;
    nb::handle finish_material = f.values[3], soffit_material = f.values[4];
    std::vector<PyObject*> solids;
    solids.reserve(plan.solids.size());
    for (const soffit::SoffitSolid& s : plan.solids) {
        // FinishFascia pieces take the finish material object and every other kind takes the
        // soffit material, so all pieces of one kind share one object with the plan's own material
        // field.
        const bool finish = s.kind == soffit::Kind::FinishFascia;
        solids.push_back(soffit_solid_record(new_text(s.name), texts.get(soffit::kind_text(s.kind)), s.prism,
                                             new_ref(finish ? finish_material : soffit_material), texts.get(s.side),
                                             texts.get(s.location))
                             .release()
                             .ptr());
    }
    // Thirteen values in field order: enabled, deferred_for_roof_return, the ten settings values,
    // then solids. new_ref gives each settings value its own reference, so f keeps holding them.
    return g_plan.make({PyBool_FromLong(plan.enabled), PyBool_FromLong(plan.deferred_for_roof_return),
                        new_ref(f.values[0]), new_ref(f.values[1]), new_ref(f.values[2]), new_ref(f.values[3]),
                        new_ref(f.values[4]), new_ref(f.values[5]), new_ref(f.values[6]), new_ref(f.values[7]),
                        new_ref(f.values[8]), new_ref(f.values[9]), tuple_of(std::move(solids)).release().ptr()});
}

}  // namespace tarvok::py
