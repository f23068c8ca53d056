/*
 * Plans gable-wall cladding: boards on the outside of the front and back gable walls and, with a
 * raised heel, on both heel faces. wall_layer_offset turns the sheathing switches into the
 * distance the cladding stands off the framing. gable_cladding_plan reads every option whatever
 * the switches say, validates only when enabled, builds the shared gable and heel outlines from
 * kCladdingWalls, and records each board as a slab along Y or X between two coordinates.
 */
#include "gable_cladding.hpp"


namespace tarvok::walls {

// These messages and labels are handed to gable_profile and heel_profile, so their failures report
// as cladding errors. The same gable label names the non-finite failure below.
const GableWallTexts kCladdingWalls{kCladdingError,
                                    "The selected pitch cannot produce gable-wall cladding",
                                    "The wall-cladding vertical offsets remove the complete gable profile",
                                    "Gable wall cladding",
                                    "Raised-heel wall cladding",
                                    true};

// When the second sheathing layer is on, both thicknesses are added even if the first layer's
// switch is off. For example, 0.5 and 0.25 give 0.75. Negative thicknesses fail even when both
// switches are off.
double wall_layer_offset(const Parameters& parameters) {
    const ErrorClass& error = kCladdingError;
    const readers::ReaderFamily& f = kCladdingReaders;
    const bool primary_enabled = readers::yes(f, parameters, "gable_wall_sheathing_option");
    const bool secondary_enabled = readers::yes(f, parameters, "gable_wall_sheathing_2_option");
    const double primary = readers::float_or(f, parameters, "gable_wall_sheathing_thickness", 0.0);
    const double secondary = readers::float_or(f, parameters, "gable_wall_sheathing_2_thickness", 0.0);
    if (primary < 0.0 || secondary < 0.0) fail(error, "Wall sheathing thickness cannot be negative");
    if (secondary_enabled) return primary + secondary;
    if (primary_enabled) return primary;
    return 0.0;
}

namespace {

bool plan_finite(const CladdingPlan& plan) {
    if (!finite({plan.thickness, plan.gap, plan.top_offset, plan.bottom_offset, plan.material_vertical_offset,
                 plan.material_horizontal_offset, plan.wall_layer_offset}) ||
        !finite(plan.gable_profile) || !finite(plan.heel_profile))
        return false;
    for (const WallPrism& s : plan.solids)
        if (!finite(s)) return false;
    return true;
}

}  // namespace

CladdingPlan gable_cladding_plan(const HostValue& geometry, const HostValue& array_plan,
                                 const Parameters& parameters, const MaterialIds& accepted) {
    const ErrorClass& error = kCladdingError;
    const readers::ReaderFamily& f = kCladdingReaders;
    CladdingPlan plan;
    plan.advanced_enabled = readers::yes(f, parameters, "advanced_options");
    plan.enabled = plan.advanced_enabled && readers::yes(f, parameters, "gable_wall_cladding_option");
    // The raised heel is on only for exactly "YES" after upper-casing.
    plan.raised_heel = upper_choice(parameters, "raised_heel", "NO") == "YES";
    plan.material_id = upper_choice(parameters, "gable_wall_cladding_material", "HARDI_CM_HM");
    plan.thickness = readers::float_or(f, parameters, "gable_wall_cladding_thickness", 0.25);
    plan.gap = readers::float_or(f, parameters, "gable_wall_cladding_gap", 0.0);
    plan.top_offset = readers::float_or(f, parameters, "gable_wall_cladding_offset_top", 0.0);
    plan.bottom_offset = readers::float_or(f, parameters, "gable_wall_cladding_offset_bottom", 0.0);
    plan.material_vertical_offset = readers::float_or(f, parameters, "gable_wall_cladding_material_offset", 0.0);
    plan.material_horizontal_offset =
        readers::float_or(f, parameters, "gable_wall_cladding_material_horizontal_offset", 0.0);
    plan.wall_layer_offset = wall_layer_offset(parameters);

    // Thickness, gap and material are validated only here, so a disabled plan keeps whatever
    // values were read.
    if (plan.enabled) {
        if (plan.thickness <= 0.0) fail(error, "Wall cladding thickness must be greater than zero");
        if (plan.gap < 0.0) fail(error, "Wall cladding gap cannot be negative");
        if (!accepted.contains(plan.material_id)) fail(error, "Unsupported wall cladding material: " + plan.material_id);

        const double t = plan.thickness;
        plan.gable_profile = gable_profile(kCladdingWalls, geometry, plan.top_offset, plan.bottom_offset);
        // Example: ply 1.5, layer offset 0.75, gap 0.125 and t 0.25 put front_inner at -2.375 and
        // the board at -2.625 .. -2.375.
        const double front_inner = -attr_float(geometry, "ply") - plan.wall_layer_offset - plan.gap;
        plan.solids.push_back({"GABLE_CLADDING_FRONT", "FRONT", "Y", false, front_inner - t, front_inner, "MIN"});
        // The back board exists only outside FRONT mode. It mirrors the front one, moving outward
        // from array_length - ply.
        if (!array_plan.attr("gable_mode")->equals_text("FRONT")) {
            const double array_length = attr_float(array_plan, "array_length");
            const double back_inner = array_length - attr_float(geometry, "ply") + plan.wall_layer_offset + plan.gap;
            plan.solids.push_back({"GABLE_CLADDING_BACK", "BACK", "Y", false, back_inner, back_inner + t, "MAX"});
        }
        if (plan.raised_heel) {
            plan.heel_profile = heel_profile(kCladdingWalls, geometry, array_plan);
            const double offset = plan.wall_layer_offset + plan.gap;
            // The heel boards stand off the X ends by the same layer offset plus gap: the first
            // lies below x = 0, the second beyond span.
            plan.solids.push_back({"HEEL_CLADDING_R", "HEEL_RIGHT_KELVO", "X", true, -offset - t, -offset, "MIN"});
            const double span = attr_float(geometry, "span");
            plan.solids.push_back(
                {"HEEL_CLADDING_L", "HEEL_LEFT_KELVO", "X", true, span + offset, span + offset + t, "MAX"});
        }
    }
    // gable_mode is stored whether or not the plan is enabled.
    plan.gable_mode = array_plan.attr("gable_mode");
    // The finiteness check runs on disabled plans too, over the values read from the parameters.
    if (!plan_finite(plan)) fail(error, std::string(kCladdingWalls.gable_label) + " produced a non-finite value");
    return plan;
}

}  // namespace tarvok::walls
