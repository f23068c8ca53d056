// tarvok_truss_core.gable_sheathing_planner: sheathing panels of the gable
// walls and the raised-heel side walls, in one or two layers.
#include <nanobind/nanobind.h>

#include "support/host/module_def.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"
#include "support/templates/wall_planners.hpp"
#include "walls/gable_sheathing.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Set once while the module is imported.
walls::MaterialIds g_accepted;
// Record shape of a GableSheathingPanel, used both by plan_record and by _layer_panels.
RecordShape g_panel;
// Record shape of a FinkGableSheathingPlan, set in module init.
RecordShape g_plan;

// A panel record; the profile, layer, thickness and material are the objects given.
nb::object panel_record(const walls::WallPrism& p, nb::handle profile, nb::handle layer, nb::handle thickness,
                        nb::handle material_id) {
    // Positional, following the GableSheathingPanel field order. Here layer sits third, after
    // location, unlike the cladding solid, which has no layer field.
    return g_panel.make({new_text(p.name),
                         new_text(p.location),
                         new_ref(layer),
                         new_text(p.axis),
                         new_ref(profile),
                         new_float(p.depth_min),
                         new_float(p.depth_max),
                         new_text(p.exterior_face),
                         new_ref(thickness),
                         new_ref(material_id)});
}

// Turns a SheathingPlan into a FinkGableSheathingPlan record. Materials, thicknesses and layer
// numbers are held in two-slot arrays: slot 0 holds the primary values with layer number 1, and
// slot 1 holds the secondary values with layer number 2.
nb::object plan_record(const walls::SheathingPlan& plan) {
    nb::object gable = outline_tuple(plan.gable_profile);
    nb::object heel = outline_tuple(plan.heel_profile);
    nb::object materials[2] = {nb::steal(new_text(plan.primary_material_id)), nb::steal(new_text(plan.secondary_material_id))};
    nb::object thicknesses[2] = {nb::steal(new_float(plan.primary_thickness)), nb::steal(new_float(plan.secondary_thickness))};
    nb::object layers[2] = {nb::int_(1), nb::int_(2)};
    nb::object panels = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(plan.panels.size())));
    if (!panels.is_valid()) throw nb::python_error();
    for (std::size_t i = 0; i < plan.panels.size(); ++i) {
        const walls::SheathingPanel& p = plan.panels[i];
        // Only layer 2 selects slot 1. Any other value, such as 1 or 0, takes the primary
        // material, primary thickness and layer number 1.
        const int k = p.layer == 2 ? 1 : 0;
        // The tuple takes over the reference released from each panel record. A panel flagged
        // on_heel gets the heel outline; every other panel gets the gable outline.
        PyTuple_SET_ITEM(panels.ptr(), static_cast<Py_ssize_t>(i),
                         panel_record(p.prism, p.prism.on_heel ? heel : gable, layers[k], thicknesses[k], materials[k])
                             .release()
                             .ptr());
    }
    // Positional, in FinkGableSheathingPlan field order. Primary values come before secondary
    // ones, and the panels tuple is released into the record.
    return g_plan.make({PyBool_FromLong(plan.advanced_enabled),
                        PyBool_FromLong(plan.primary_enabled),
                        PyBool_FromLong(plan.secondary_enabled),
                        PyBool_FromLong(plan.raised_heel),
                        new_ref(object_of(*plan.gable_mode)),
                        new_ref(materials[0]),
                        new_ref(materials[1]),
                        new_ref(thicknesses[0]),
                        new_ref(thicknesses[1]),
                        new_float(plan.top_offset),
                        new_float(plan.bottom_offset),
                        panels.release().ptr()});
}

}  // namespace

TARVOK_MODULE(gable_sheathing_planner, m) {
    m.doc() = "Gable-wall sheathing: one or two layers of sheathing panels on the gable ends and, with a raised "
              "heel, on the side-wall heel strips.";

    // Same registration as the cladding module, with the sheathing tables and names. The returned
    // material ids are kept for calculate_fink_gable_sheathing_plan.
    g_accepted = define_gable_wall_module(
        m, {walls::kSheathingReaders, walls::kSheathingWalls, "WALL_SHEATHING_MATERIAL_ITEMS",
            "_WALL_SHEATHING_MATERIAL_IDS",
            "Raised when the gable-wall sheathing cannot be planned from the given parameters."});

    // The field list fixes the order that panel_record fills.
    g_panel.set(define_record(m, "GableSheathingPanel",
                              {{"name", {}}, {"location", {}}, {"layer", {}}, {"axis", {}}, {"profile", {}},
                               {"depth_min", {}}, {"depth_max", {}}, {"exterior_face", {}}, {"thickness", {}},
                               {"material_id", {}}},
                              "One closed wall-sheathing prism: a profile swept from depth_min to depth_max along "
                              "its axis, with its layer, thickness, material and outward end face."));
    // The field order must match the twelve values plan_record passes to g_plan.make.
    g_plan.set(define_record(m, "FinkGableSheathingPlan",
                             {{"advanced_enabled", {}}, {"primary_enabled", {}}, {"secondary_enabled", {}},
                              {"raised_heel", {}}, {"gable_mode", {}}, {"primary_material_id", {}},
                              {"secondary_material_id", {}}, {"primary_thickness", {}}, {"secondary_thickness", {}},
                              {"top_offset", {}}, {"bottom_offset", {}}, {"panels", {}}},
                             "The gable-wall sheathing of a truss array: the switches and values read, and the "
                             "panels of layer 1 followed by those of layer 2."));

    // Builds the panels of one layer from profiles and values the caller supplies. All arguments
    // are keyword-only. The returned records hold the caller's own layer, thickness and material
    // objects.
    m.def("_layer_panels", [](nb::object geometry, nb::object array_plan, nb::object gable_profile,
                              nb::object heel_profile, nb::object layer, nb::object thickness, nb::object material_id,
                              nb::object outward_offset) {
        return guarded([&] {
            // Only a layer equal to the integer 2 selects the second layer; anything else plans
            // the first.
            const bool second = PyValue(layer).equals(PyValue(nb::int_(2)));
            // The float is used only as the planner's depth. The record stores the original
            // thickness object instead.
            const double depth = py_float(thickness);
            const double offset = py_float(outward_offset);
            nb::list out;
            // A heel_profile of None tells the planner there is no raised heel. Each panel the
            // planner flags on_heel takes heel_profile; all others take gable_profile.
            for (const walls::WallPrism& p : walls::layer_panels(PyValue(geometry), PyValue(array_plan),
                                                                 !heel_profile.is_none(), second, depth, offset))
                out.append(panel_record(p, p.on_heel ? heel_profile : gable_profile, layer, thickness, material_id));
            // The result is a list, whereas the full plan stores its panels as a tuple.
            return out;
        });
    }, nb::kw_only(), "geometry"_a.none(), "array_plan"_a.none(), "gable_profile"_a.none(), "heel_profile"_a.none(),
       "layer"_a.none(), "thickness"_a.none(), "material_id"_a.none(), "outward_offset"_a.none());

    // Every argument is wrapped as given. The planner also gets the material ids kept at import,
    // and its result is converted by plan_record.
    m.def("calculate_fink_gable_sheathing_plan", [](nb::object geometry, nb::object array_plan, nb::object parameters) {
        return guarded([&] {
            return plan_record(walls::gable_sheathing_plan(PyValue(geometry), PyValue(array_plan),
                                                           PyParameters(parameters), g_accepted));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none());
}
