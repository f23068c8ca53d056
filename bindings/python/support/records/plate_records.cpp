/*
 * Turns the plate core's metal and wood plans into instances of four record classes. The classes
 * are held in the file-level g_plates, and init_plate_records must have filled it before any
 * from_* call, because make needs each shape's class and interned field names. Records are built
 * from the bottom up: each plate becomes a record, each plate list becomes a tuple, and those
 * tuples become fields of the plan record.
 */
#include "support/records/plate_records.hpp"

#include <string>

#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"

namespace tarvok::py {

namespace {

PlateRecords g_plates;
// Set only after all four classes were stored. A failed lookup leaves it false, so a later call
// fetches all four again.
bool g_plates_set = false;

PyObject* text(const std::string& s) { return new_text(s); }

template <class Plate, class Build>
nb::object tuple_of(const std::vector<Plate>& plates, Build build) {
    // PyTuple_SET_ITEM steals the reference that release() hands over, so each slot owns its
    // record.
    nb::object t = check_python(PyTuple_New(static_cast<Py_ssize_t>(plates.size())));
    for (std::size_t i = 0; i < plates.size(); ++i)
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(i), build(plates[i]).release().ptr());
    return t;
}

}  // namespace

const PlateRecords& plate_records() { return g_plates; }

void init_plate_records(nb::handle plate_module) {
    if (g_plates_set) return;
    // From the module being initialised, or imported from the package, where a
    // missing name fails as `from ... import` does.
    auto get = [&](const char* name) {
        if (!plate_module.is_valid()) return package_attr("fink_connector_layout", name);
        return check_python(PyObject_GetAttrString(plate_module.ptr(), name));
    };
    g_plates.metal_plate_spec.set(get("MetalPlateSpec"));
    g_plates.wood_plate_spec.set(get("WoodPlateSpec"));
    g_plates.metal_plan.set(get("FinkMetalPlatePlan"));
    g_plates.wood_plan.set(get("FinkWoodPlatePlan"));
    // From here on, later calls return at once, and the first module's classes stay in place.
    g_plates_set = true;
}

nb::object from_metal_plate(const plates::MetalPlate& p) {
    // make matches values to field names by position, so this order has to follow MetalPlateSpec's
    // field order: name, center_x, center_z, width, height, rotation.
    return g_plates.metal_plate_spec.make({text(p.name), PyFloat_FromDouble(p.center_x), PyFloat_FromDouble(p.center_z),
                                           PyFloat_FromDouble(p.width), PyFloat_FromDouble(p.height),
                                           PyFloat_FromDouble(p.rotation)});
}

nb::object from_metal_plates(const std::vector<plates::MetalPlate>& plates) { return tuple_of(plates, from_metal_plate); }

nb::object from_wood_plate(const plates::WoodPlate& p) {
    // from_points gives a new tuple of (x, z) pairs, and release() passes its reference on to
    // make.
    return g_plates.wood_plate_spec.make({text(p.name), from_points(p.points).release().ptr()});
}

nb::object from_wood_plates(const std::vector<plates::WoodPlate>& plates) { return tuple_of(plates, from_wood_plate); }

nb::object from_metal_plan(const plates::MetalPlatePlan& plan) {
    // PyBool_FromLong yields True for any nonzero enabled. The two plate tuples fill the fourth
    // and fifth fields.
    return g_plates.metal_plan.make({PyBool_FromLong(plan.enabled), text(plan.plate_type),
                                     PyFloat_FromDouble(plan.thickness),
                                     from_metal_plates(plan.normal_plates).release().ptr(),
                                     from_metal_plates(plan.gable_plates).release().ptr()});
}

nb::object from_wood_plan(const plates::WoodPlatePlan& plan) {
    // Nine values, in FinkWoodPlatePlan's field order. The four plate lengths follow the two plate
    // tuples.
    return g_plates.wood_plan.make({PyBool_FromLong(plan.enabled), text(plan.plate_type),
                                    PyFloat_FromDouble(plan.thickness),
                                    from_wood_plates(plan.normal_plates).release().ptr(),
                                    from_wood_plates(plan.gable_plates).release().ptr(),
                                    PyFloat_FromDouble(plan.heel_plate_length),
                                    PyFloat_FromDouble(plan.tc_web_plate_length),
                                    PyFloat_FromDouble(plan.peak_plate_length),
                                    PyFloat_FromDouble(plan.bc_web_plate_length)});
}

}  // namespace tarvok::py
