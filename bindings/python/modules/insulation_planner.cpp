// tarvok_truss_core.insulation_planner: ceiling insulation, one blown layer
// over the whole array or one batt per nominal truss bay.
#include <nanobind/nanobind.h>

#include "fink/fink.hpp"
#include "insulation/insulation.hpp"
#include "support/host/module_def.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/host/param_readers.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"
#include "support/records/text_set.hpp"
#include "support/templates/wall_planners.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Filled at import by set(); make() takes its values in define_record's field order.
RecordShape g_solid;
RecordShape g_plan;

// Turns the base outline into a tuple of 3-tuples, one per point, and returns it as a raw
// reference.
PyObject* new_base(const std::vector<insulation::Vec3>& base) {
    std::vector<PyObject*> points;
    points.reserve(base.size());
    for (const auto& p : base) points.push_back(new_triple(p));
    return tuple_of(std::move(points)).release().ptr();
}

// The texts of a solid are given as host objects (the caller's own, for a
// direct call) or made from the core's.
nb::object solid_record(PyObject* name, PyObject* insulation_type, const std::vector<insulation::Vec3>& base,
                        const insulation::Vec3& extrusion, PyObject* material_id, PyObject* bay_role) {
    // The four text arguments go into the record as passed. Callers give new_text results, pooled
    // texts or caller objects after inc_ref, while base and extrusion are built here.
    return g_solid.make({name, insulation_type, new_base(base), new_triple(extrusion), material_id, bay_role});
}

// Only the name is made per solid. Insulation type, material and bay role come from one TextPool
// shared by every solid and by the plan's own type and material fields.
nb::object plan_record(const insulation::FinkInsulationPlan& plan) {
    TextPool texts;
    std::vector<PyObject*> solids;
    solids.reserve(plan.solids.size());
    for (const insulation::InsulationSolid& s : plan.solids)
        solids.push_back(solid_record(new_text(s.name), texts.get(s.insulation_type), s.base, s.extrusion,
                                      texts.get(s.material_id), texts.get(s.bay_role))
                             .release()
                             .ptr());
    return g_plan.make({PyBool_FromLong(plan.enabled), texts.get(plan.insulation_type), texts.get(plan.material_id),
                        new_float(plan.depth), new_float(plan.heel_height), tuple_of(std::move(solids)).release().ptr()});
}

}  // namespace

TARVOK_MODULE(insulation_planner, m) {
    m.doc() = "Ceiling insulation: one blown layer over the whole truss array, or one batt per nominal truss bay.";

    init_planner_module(m);  // _EPSILON, FinkGeometry, TrussArrayPlan
    // The core's valid insulation types and materials, exposed as text sets.
    m.attr("_INSULATION_TYPES") = text_set(insulation::kInsulationTypes);
    m.attr("_INSULATION_MATERIALS") = text_set(insulation::kInsulationMaterials);
    define_error_class(m, "FinkInsulationError", PyExc_ValueError,
                       "Raised when the ceiling insulation cannot be planned.");
    g_solid.set(define_record(m, "InsulationSolid",
                              {{"name", {}}, {"insulation_type", {}}, {"base", {}}, {"extrusion", {}},
                               {"material_id", {}}, {"bay_role", {}}},
                              "One insulation prism: its X/Z outline placed at a station along Y and extruded "
                              "along Y."));
    g_plan.set(define_record(m, "FinkInsulationPlan",
                             {{"enabled", {}}, {"insulation_type", {}}, {"material_id", {}}, {"depth", {}},
                              {"heel_height", {}}, {"solids", {}}},
                             "The ceiling insulation of a truss array."));

    define_reader_family(m, insulation::kInsulationReaders);

    // Returns the area of an X/Z point list through fink::polygon_area, after the points are
    // converted with to_points.
    m.def("_xz_area", [](nb::object points) {
        return guarded([&] { return fink::polygon_area(to_points(points)); });
    }, "points"_a.none());

    // Returns the core's insulation outline for the given depth through from_points.
    m.def("_insulation_profile", [](nb::object geometry, nb::object depth) {
        return guarded([&] {
            PyValue g(geometry);
            LazyRecord record(g);
            return from_points(insulation::insulation_profile(record, py_float(depth)));
        });
    }, "geometry"_a.none(), "depth"_a.none());

    // Prism geometry comes from the core, with the text form of name passed to solid_prism. Name,
    // insulation_type, material_id and bay_role themselves are not converted, so the caller's
    // objects appear in the record unchanged.
    m.def("_solid_from_profile", [](nb::object name, nb::object insulation_type, nb::object profile, nb::object y0,
                                    nb::object length, nb::object material_id, nb::object bay_role) {
        return guarded([&] {
            const insulation::Prism prism =
                insulation::solid_prism(py_str(name), to_points(profile), py_float(y0), py_float(length));
            // inc_ref gives the record its own reference to each caller object, so the caller
            // keeps its references as well.
            return solid_record(name.inc_ref().ptr(), insulation_type.inc_ref().ptr(), prism.base, prism.extrusion,
                                material_id.inc_ref().ptr(), bay_role.inc_ref().ptr());
        });
    }, "name"_a.none(), "insulation_type"_a.none(), "profile"_a.none(), "y0"_a.none(), "length"_a.none(),
       "material_id"_a.none(), "bay_role"_a.none());

    // Public entry point: builds the plan from geometry, array plan and parameters and returns it
    // as a FinkInsulationPlan record.
    m.def("calculate_fink_insulation_plan", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                               nb::object unit_system) {
        (void)unit_system;  // accepted and not read
        return guarded([&] {
            return plan_record(
                insulation::calculate_fink_insulation_plan(PyValue(geometry), PyValue(array_plan), PyParameters(parameters)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "unit_system"_a.none());
}
