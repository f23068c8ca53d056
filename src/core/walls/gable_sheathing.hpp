// The gable-wall sheathing plan: up to two layers of sheathing panels on the
// gable ends (the back one unless the gable mode is "FRONT") and, with a
// raised heel, on the two side-wall heel strips. Layer 2 sits outside layer 1.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../host.hpp"
#include "gable_wall.hpp"

namespace tarvok::walls {

inline constexpr readers::ReaderFamily kSheathingReaders = gable_wall_readers(
    "gable_sheathing_planner", "FinkGableSheathingError", "Missing or invalid Common Truss gable-sheathing parameter: ",
    "Common Truss gable-sheathing parameter is not finite: ", readers::SignChecks::FloatPositive);
inline constexpr ErrorClass kSheathingError = kSheathingReaders.error_class();
extern const GableWallTexts kSheathingWalls;

// Accepted upper-case material ids of a host list.
using MaterialIds = std::set<std::string, std::less<>>;

// The panels of one layer in plan order (FRONT, BACK, HEEL_RIGHT, HEEL_LEFT),
// `outward_offset` outside the truss faces. Reads ply and span of the
// geometry, array_length and gable_mode of the array plan.
std::vector<WallPrism> layer_panels(const HostValue& geometry, const HostValue& array_plan, bool with_heel,
                                    bool second_layer, double thickness, double outward_offset);

struct SheathingPanel {
    WallPrism prism;
    int layer = 1;
    double thickness = 0.0;  // the layer's; its material id is the plan's id of that layer
};

struct SheathingPlan {
    bool advanced_enabled = false;
    bool primary_enabled = false;
    bool secondary_enabled = false;
    bool raised_heel = false;
    HostValuePtr gable_mode;  // the array plan's value, unchanged
    std::string primary_material_id;
    std::string secondary_material_id;
    double primary_thickness = 0.0;
    double secondary_thickness = 0.0;
    double top_offset = 0.0;
    double bottom_offset = 0.0;
    Outline gable_profile;  // empty when no layer is on
    Outline heel_profile;   // empty without heel panels
    std::vector<SheathingPanel> panels;

    const std::string& material_of(const SheathingPanel& panel) const {
        return panel.layer == 2 ? secondary_material_id : primary_material_id;
    }
};

SheathingPlan gable_sheathing_plan(const HostValue& geometry, const HostValue& array_plan,
                                   const Parameters& parameters, const MaterialIds& accepted);

}  // namespace tarvok::walls
