// tarvok_truss_core.gable_cladding_planner: exterior cladding of the gable
// walls and the raised-heel side walls, outside the sheathing stack.
#include <nanobind/nanobind.h>

#include "support/host/module_def.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"
#include "support/templates/wall_planners.hpp"
#include "walls/gable_cladding.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Set once while the module is imported.
walls::MaterialIds g_accepted;
// Record shape of a GableCladdingSolid. Module init sets it, and plan_record uses it, so it must
// be set before any plan is converted.
RecordShape g_solid;
// Record shape of a FinkGableCladdingPlan, set in module init alongside g_solid.
RecordShape g_plan;

// Turns a CladdingPlan into a FinkGableCladdingPlan record. The two profile outlines and the
// material, thickness and texture-offset objects are each built once. The same object is then
// handed to every solid and to the plan record.
nb::object plan_record(const walls::CladdingPlan& plan) {
    nb::object gable = outline_tuple(plan.gable_profile);
    nb::object heel = outline_tuple(plan.heel_profile);
    // nb::steal takes over the new reference. The later new_ref calls each add one, so every
    // record that receives this object holds its own reference.
    nb::object material = nb::steal(new_text(plan.material_id));
    nb::object thickness = nb::steal(new_float(plan.thickness));
    nb::object vertical = nb::steal(new_float(plan.material_vertical_offset));
    nb::object horizontal = nb::steal(new_float(plan.material_horizontal_offset));
    // PyTuple_New returns null on failure. nb::steal then gives an invalid object, and the check
    // re-raises the pending Python error.
    nb::object solids = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(plan.solids.size())));
    if (!solids.is_valid()) throw nb::python_error();
    for (std::size_t i = 0; i < plan.solids.size(); ++i) {
        const walls::WallPrism& s = plan.solids[i];
        // Values are positional and must follow the field order given to define_record for
        // GableCladdingSolid. A solid flagged on_heel gets the heel outline; every other solid
        // gets the gable outline.
        nb::object solid = g_solid.make({new_text(s.name),
                                         new_text(s.location),
                                         new_text(s.axis),
                                         new_ref(s.on_heel ? heel : gable),
                                         new_float(s.depth_min),
                                         new_float(s.depth_max),
                                         new_text(s.exterior_face),
                                         new_ref(thickness),
                                         new_ref(material),
                                         new_ref(vertical),
                                         new_ref(horizontal)});
        // PyTuple_SET_ITEM takes over the reference without a bounds check, so release() hands
        // ownership to the tuple. The index stays below the size the tuple was made with.
        PyTuple_SET_ITEM(solids.ptr(), static_cast<Py_ssize_t>(i), solid.release().ptr());
    }
    // Positional, in FinkGableCladdingPlan field order. gable_mode is dereferenced, so the plan
    // must carry one. The solids tuple is released into the record.
    return g_plan.make({PyBool_FromLong(plan.advanced_enabled),
                        PyBool_FromLong(plan.enabled),
                        PyBool_FromLong(plan.raised_heel),
                        new_ref(object_of(*plan.gable_mode)),
                        new_ref(material),
                        new_ref(thickness),
                        new_float(plan.gap),
                        new_float(plan.top_offset),
                        new_float(plan.bottom_offset),
                        new_ref(vertical),
                        new_ref(horizontal),
                        new_float(plan.wall_layer_offset),
                        solids.release().ptr()});
}

}  // namespace

TARVOK_MODULE(gable_cladding_planner, m) {
    m.doc() = "Gable-wall cladding: one exterior cladding layer on the gable ends and, with a raised heel, on the "
              "side-wall heel strips, outside the sheathing stack and its air gap.";

    // Registers the module's shared entries from the reader and wall tables, the two constant
    // names and the error text. It returns the accepted material ids that
    // calculate_fink_gable_cladding_plan passes to the planner.
    g_accepted = define_gable_wall_module(
        m, {walls::kCladdingReaders, walls::kCladdingWalls, "WALL_CLADDING_MATERIAL_ITEMS",
            "_WALL_CLADDING_MATERIAL_IDS",
            "Raised when the gable-wall cladding cannot be planned from the given parameters."});

    // The field list fixes the positional order that plan_record fills for each solid.
    g_solid.set(define_record(m, "GableCladdingSolid",
                              {{"name", {}}, {"location", {}}, {"axis", {}}, {"profile", {}}, {"depth_min", {}},
                               {"depth_max", {}}, {"exterior_face", {}}, {"thickness", {}}, {"material_id", {}},
                               {"material_vertical_offset", {}}, {"material_horizontal_offset", {}}},
                              "One closed wall-cladding prism: a profile swept from depth_min to depth_max along "
                              "its axis, with its thickness, material, outward end face and texture offsets."));
    // The field order here must match the thirteen values plan_record passes to g_plan.make.
    g_plan.set(define_record(m, "FinkGableCladdingPlan",
                             {{"advanced_enabled", {}}, {"enabled", {}}, {"raised_heel", {}}, {"gable_mode", {}},
                              {"material_id", {}}, {"thickness", {}}, {"gap", {}}, {"top_offset", {}},
                              {"bottom_offset", {}}, {"material_vertical_offset", {}},
                              {"material_horizontal_offset", {}}, {"wall_layer_offset", {}}, {"solids", {}}},
                             "The gable-wall cladding of a truss array: the values read and the cladding solids "
                             "(front, back, then the two heel strips)."));

    // .none() lets None through to the wrapper instead of nanobind rejecting it. PyParameters then
    // receives the object as given.
    m.def("_wall_layer_offset", [](nb::object parameters) {
        return guarded([&] { return walls::wall_layer_offset(PyParameters(parameters)); });
    }, "parameters"_a.none());

    // Every argument is wrapped as given. The planner also gets the material ids kept at import,
    // and its result is converted by plan_record.
    m.def("calculate_fink_gable_cladding_plan", [](nb::object geometry, nb::object array_plan, nb::object parameters) {
        return guarded([&] {
            return plan_record(walls::gable_cladding_plan(PyValue(geometry), PyValue(array_plan),
                                                          PyParameters(parameters), g_accepted));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none());
}
