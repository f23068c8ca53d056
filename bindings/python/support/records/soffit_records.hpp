// The records of the soffit planner: SoffitSolid and FinkSoffitPlan, defined
// by the module at import and built from the core's plans without their
// generated __init__.
#pragma once

#include <nanobind/nanobind.h>

#include "soffit/records.hpp"

namespace tarvok::py {

namespace nb = nanobind;

void define_soffit_records(nb::module_& m);

// One solid with the given field objects (new references, taken over).
nb::object soffit_solid_record(PyObject* name, PyObject* kind, const soffit::Prism& prism, PyObject* material_id,
                               PyObject* side, PyObject* location);

// The ten recorded values of a plan as host objects, in field order:
// finish_fascia_enabled, soffit_enabled, soffit_type, finish_fascia_material,
// soffit_material, finish_fascia_thickness, finish_fascia_depth,
// soffit_thickness, soffit_offset, soffit_extension. The two materials are
// also the material_id of every piece of their kind.
struct PlanFields {
    nb::object values[10];
};
PlanFields plan_fields(const soffit::SoffitSettings& settings);

nb::object soffit_plan_record(const soffit::FinkSoffitPlan& plan, const PlanFields& fields);
inline nb::object soffit_plan_record(const soffit::FinkSoffitPlan& plan) {
    return soffit_plan_record(plan, plan_fields(plan.settings));
}

}  // namespace tarvok::py
