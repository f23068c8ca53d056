// tarvok_truss_core.assembly_scene_builder: calculated plans become Blender
// data. Its imports are module attributes, looked up at every call.
#include <nanobind/nanobind.h>

#include "support/assembly/assembly_builder.hpp"
#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/scene/scene_builder.hpp"
#include "support/scene/scene_glue.hpp"

namespace nb = nanobind;
using namespace tarvok::py;
using namespace tarvok::py::scene;

namespace {

// The same globals object is bound to the module once imports are in place and is then handed to
// every define_ step below, so each group of functions reaches its imported names through it.
ModuleGlobals g;

// What the module binds at import, in this order.
constexpr ImportRow kImports[] = {
    {"datetime", false, {"datetime"}},
    {"json", false, {}},
    {"uuid", false, {}},
    {"math", false, {}},
    {"collections.abc", false, {"Mapping", "Sequence"}},
    {"bpy", false, {}},
    {"mathutils", false, {"Matrix"}},
    {"_host.collection_manager", true, {"ensure_collection_hierarchy"}},
    {"fink_truss_solver", true, {"FinkCalculationError", "MemberProfile", "calculate_truss_array_plan"}},
    {"eave_gable_framing_planner", true,
     {"FinkEaveGableFramingError", "FinkEaveGableFramingPlan", "FramingSolid",
      "calculate_fink_eave_gable_framing_plan"}},
    {"gable_sheathing_planner", true,
     {"FinkGableSheathingError", "FinkGableSheathingPlan", "GableSheathingPanel",
      "calculate_fink_gable_sheathing_plan"}},
    {"gable_cladding_planner", true,
     {"FinkGableCladdingError", "FinkGableCladdingPlan", "GableCladdingSolid", "calculate_fink_gable_cladding_plan"}},
    {"heel_block_planner", true,
     {"FinkHeelBlockError", "FinkHeelBlockPlan", "HeelBlockSolid", "HeelPanelMember", "HeelPanelPlate",
      "calculate_fink_heel_block_plan"}},
    {"roof_envelope_planner", true,
     {"FinkRoofEnvelope", "FinkRoofEnvelopeError", "RoofSheathingPlane", "calculate_fink_roof_envelope"}},
    {"roof_return_planner", true,
     {"FinkRoofReturnError", "FinkRoofReturnPlan", "PlanarPrismSolid", "calculate_fink_roof_return_plan"}},
    {"roof_batten_planner", true,
     {"FinkRoofBattenError", "FinkRoofBattenPlan", "RoofBattenSolid", "calculate_fink_roof_batten_plan"}},
    {"roof_cladding_planner", true,
     {"FinkRoofCladdingError", "FinkRoofCladdingPlan", "RidgeCapSolid", "RoofCladdingSolid",
      "calculate_fink_roof_cladding_plan"}},
    {"ceiling_gypsum_planner", true,
     {"CeilingBattenSolid", "CeilingGypsumSolid", "FinkCeilingGypsumError", "FinkCeilingGypsumPlan",
      "calculate_fink_ceiling_gypsum_plan"}},
    {"gutter_planner", true,
     {"DownspoutSolid", "FinkGutterError", "FinkGutterPlan", "GutterSolid", "calculate_fink_gutter_plan"}},
    {"soffit_planner", true, {"FinkSoffitError", "FinkSoffitPlan", "SoffitSolid", "calculate_fink_soffit_plan"}},
    {"insulation_planner", true,
     {"FinkInsulationError", "FinkInsulationPlan", "InsulationSolid", "calculate_fink_insulation_plan"}},
    {"fink_connector_layout", true, {"FinkPlateCalculationError"}},
    {"connector_scene_objects", true,
     {"create_fink_metal_plate_objects", "create_fink_wood_plate_objects", "ensure_metal_plate_material",
      "ensure_wood_plate_material"}},
    {"truss_type_router", true, {"calculate_common_truss", "normalize_common_truss_type"}},
    {"connector_type_router", true, {"calculate_common_plate_plan"}},
    {"hurricane_tie_planner", true, {"FinkTieCalculationError", "calculate_fink_tie_plan"}},
    {"hurricane_tie_scene_objects", true, {"FinkTieGeometryError", "create_fink_hurricane_tie_objects"}},
    {"constants", true, {"ADDON_VERSION_STRING"}},
    {"_host.material_assets", true, {"load_packed_tarvok_image"}},
    {"_host.wood_uv", true, {"prism_grain_axis"}},
    {"_host.preferences", true, {"get_preferences"}},
};

}  // namespace

// Module initialisation runs in a fixed order: module state and the scene glue first, then the
// imports set on m, and only then the binding of g, so g is bound after every name in kImports has
// been placed on the module.
TARVOK_MODULE(assembly_scene_builder, m) {
    m.doc() = "The scene builder: placement and scales, target collections, the material library, empties, member "
              "prisms with wood-grain UVs, and the Blender objects of a truss assembly.";
    init_module_state();
    init_scene_glue();
    import_names(m, kImports);
    g.bind(m);

    // The geometry error subclasses the host's RuntimeError, so callers catching RuntimeError also
    // catch it.
    define_error_class(m, "FinkGeometryError", PyExc_RuntimeError,
                       "Raised when a placement result cannot be converted into Blender geometry.");
    // Each define_ call adds one group of functions to m and receives the same g; the groups
    // follow the order given in the module's doc string, with the assembly builder added last.
    define_placement(m, g);
    define_material_library(m, g);
    define_empties(m, g);
    define_member_prisms(m, g);
    define_envelope_objects(m, g);
    define_heel_meshes(m, g);
    define_heel_objects(m, g);
    // The assembly builder is defined after every other group, so the module's other functions
    // already exist on m when it is added.
    define_assembly_builder(m, g);
}
