/*
 * Builds the gable-wall sheathing plan from host parameters. gable_sheathing_plan reads the
 * advanced switch and, for each layer, its option, material and thickness, and validates only the
 * layers that are on. It then takes the outlines from gable_profile and heel_profile and gets each
 * layer's prisms from layer_panels. Layer 1 lies on the truss faces, while layer 2 is pushed out
 * by layer 1's thickness. The finished plan is checked for non-finite numbers before it is
 * returned.
 */
#include "gable_sheathing.hpp"


namespace tarvok::walls {

// The last field is false, so gable_profile skips its peak test for sheathing and does not reject
// a triangle whose peak is not above its bottom edge.
const GableWallTexts kSheathingWalls{kSheathingError,
                                     "The selected pitch cannot produce gable-wall sheathing",
                                     "The gable-wall sheathing offsets remove the complete profile",
                                     "Gable-wall sheathing",
                                     "Raised-heel wall sheathing",
                                     false};

std::vector<WallPrism> layer_panels(const HostValue& geometry, const HostValue& array_plan, bool with_heel,
                                    bool second_layer, double thickness, double outward_offset) {
    const double ply = attr_float(geometry, "ply");
    const double span = attr_float(geometry, "span");
    const double array_length = attr_float(array_plan, "array_length");
    std::vector<WallPrism> panels;
    panels.reserve(4);
    // The front truss face is at y = -ply and Y grows toward the back. With ply 1.5,
    // outward_offset 0 and thickness 0.5, the panel spans -2.0 to -1.5 with its exterior face at
    // MIN.
    const double front_max = -ply - outward_offset;
    panels.push_back({second_layer ? "GABLE_SHEATHING2_FRONT" : "GABLE_SHEATHING_FRONT", "FRONT", "Y", false,
                      front_max - thickness, front_max, "MIN"});
    // The back panel is left out only when gable_mode equals the text FRONT; any other mode gets
    // one.
    if (!array_plan.attr("gable_mode")->equals_text("FRONT")) {
        // With array_length 100, ply 1.5 and offset 0, the back panel starts at 98.5, grows
        // outward by the thickness, and its exterior face is MAX.
        const double back_inner = array_length - ply + outward_offset;
        panels.push_back({second_layer ? "GABLE_SHEATHING2_BACK" : "GABLE_SHEATHING_BACK", "BACK", "Y", false,
                          back_inner, back_inner + thickness, "MAX"});
    }
    if (with_heel) {
        // The heel panels are swept along X and marked on_heel, so they use the heel strip
        // outline. The right panel grows outward from span + offset, and the left panel mirrors it
        // below -offset.
        const double right_min = span + outward_offset;
        panels.push_back({second_layer ? "HEEL_SHEATHING2_R" : "HEEL_SHEATHING_R", "HEEL_RIGHT", "X", true,
                          right_min, right_min + thickness, "MAX"});
        const double left_max = -outward_offset;
        panels.push_back({second_layer ? "HEEL_SHEATHING2_L" : "HEEL_SHEATHING_L", "HEEL_LEFT", "X", true,
                          left_max - thickness, left_max, "MIN"});
    }
    return panels;
}

namespace {

// Checks every numeric field of the plan and of each panel; flags and material ids are not
// checked.
bool plan_finite(const SheathingPlan& plan) {
    if (!finite({plan.primary_thickness, plan.secondary_thickness, plan.top_offset, plan.bottom_offset}) ||
        !finite(plan.gable_profile) || !finite(plan.heel_profile))
        return false;
    for (const SheathingPanel& p : plan.panels)
        if (!finite(p.prism) || !finite({p.thickness})) return false;
    return true;
}

}  // namespace

SheathingPlan gable_sheathing_plan(const HostValue& geometry, const HostValue& array_plan,
                                   const Parameters& parameters, const MaterialIds& accepted) {
    const ErrorClass& error = kSheathingError;
    const readers::ReaderFamily& f = kSheathingReaders;
    SheathingPlan plan;
    // advanced_options gates both layers: with it off, no layer is on, so no outlines or panels
    // are built, whatever the layer options say.
    plan.advanced_enabled = readers::yes(f, parameters, "advanced_options");
    plan.primary_enabled = plan.advanced_enabled && readers::yes(f, parameters, "gable_wall_sheathing_option");
    plan.secondary_enabled = plan.advanced_enabled && readers::yes(f, parameters, "gable_wall_sheathing_2_option");
    // Not validated: any text other than YES counts as no raised heel.
    plan.raised_heel = upper_choice(parameters, "raised_heel", "NO") == "YES";
    plan.primary_material_id = upper_choice(parameters, "gable_wall_sheathing_material", "OSB");
    plan.secondary_material_id = upper_choice(parameters, "gable_wall_sheathing_2_material", "OSB");
    plan.primary_thickness = readers::float_or(f, parameters, "gable_wall_sheathing_thickness", 0.0);
    plan.secondary_thickness = readers::float_or(f, parameters, "gable_wall_sheathing_2_thickness", 0.0);
    plan.top_offset = readers::float_or(f, parameters, "gable_wall_sheathing_offset_top", 0.0);
    plan.bottom_offset = readers::float_or(f, parameters, "gable_wall_sheathing_offset_bottom", 0.0);

    // Thickness and material are checked only for an enabled layer, so a disabled layer may keep a
    // zero thickness or an unaccepted material.
    if (plan.primary_enabled) {
        readers::positive(f, plan.primary_thickness, "Wall sheathing thickness");
        if (!accepted.contains(plan.primary_material_id))
            fail(error, "Unsupported wall sheathing material: " + plan.primary_material_id);
    }
    if (plan.secondary_enabled) {
        readers::positive(f, plan.secondary_thickness, "Second wall sheathing thickness");
        if (!accepted.contains(plan.secondary_material_id))
            fail(error, "Unsupported second wall sheathing material: " + plan.secondary_material_id);
    }

    if (plan.primary_enabled || plan.secondary_enabled) {
        plan.gable_profile = gable_profile(kSheathingWalls, geometry, plan.top_offset, plan.bottom_offset);
        // The same raised_heel flag also decides, inside add_layer, whether heel panels are made,
        // so heel panels and heel_profile appear together.
        if (plan.raised_heel) plan.heel_profile = heel_profile(kSheathingWalls, geometry, array_plan);
        // Appends one layer's prisms tagged with its layer number and thickness; layer 2 gets the
        // SHEATHING2 names.
        auto add_layer = [&](int layer, double thickness, double outward_offset) {
            for (const WallPrism& prism :
                 layer_panels(geometry, array_plan, plan.raised_heel, layer == 2, thickness, outward_offset))
                plan.panels.push_back({prism, layer, thickness});
        };
        if (plan.primary_enabled) add_layer(1, plan.primary_thickness, 0.0);
        // The outward offset equals the primary thickness, so layer 2 starts at layer 1's outer
        // face. With ply 1.5, primary 0.5 and secondary 0.25, the front panels span -2.0 to -1.5
        // and -2.25 to -2.0.
        if (plan.secondary_enabled) add_layer(2, plan.secondary_thickness, plan.primary_thickness);
    }
    // Copied even when no layer is on.
    plan.gable_mode = array_plan.attr("gable_mode");
    if (!plan_finite(plan)) fail(error, std::string(kSheathingWalls.gable_label) + " produced a non-finite value");
    return plan;
}

}  // namespace tarvok::walls
