// The gable-wall cladding plan: one cladding layer on the gable ends (the
// back one unless the gable mode is "FRONT") and, with a raised heel, on the
// two side-wall heel strips, standing off the sheathing stack by an air gap.
#pragma once

#include <string>
#include <vector>

#include "../host.hpp"
#include "gable_sheathing.hpp"
#include "gable_wall.hpp"

namespace tarvok::walls {

inline constexpr readers::ReaderFamily kCladdingReaders = gable_wall_readers(
    "gable_cladding_planner", "FinkGableCladdingError", "Missing or invalid Common Truss wall-cladding parameter: ",
    "Common Truss wall-cladding parameter is not finite: ", readers::SignChecks::None);
inline constexpr ErrorClass kCladdingError = kCladdingReaders.error_class();
extern const GableWallTexts kCladdingWalls;

// Thickness of the gable-wall sheathing stack outside the trusses, from the
// sheathing options and thicknesses (advanced_options is not read).
double wall_layer_offset(const Parameters& parameters);

struct CladdingPlan {
    bool advanced_enabled = false;
    bool enabled = false;
    bool raised_heel = false;
    HostValuePtr gable_mode;  // the array plan's value, unchanged
    std::string material_id;
    double thickness = 0.0;
    double gap = 0.0;
    double top_offset = 0.0;
    double bottom_offset = 0.0;
    double material_vertical_offset = 0.0;
    double material_horizontal_offset = 0.0;
    double wall_layer_offset = 0.0;
    Outline gable_profile;  // empty when the cladding is off
    Outline heel_profile;   // empty without heel solids
    std::vector<WallPrism> solids;
};

CladdingPlan gable_cladding_plan(const HostValue& geometry, const HostValue& array_plan,
                                 const Parameters& parameters, const MaterialIds& accepted);

}  // namespace tarvok::walls
