// The roof records: the two roof planes with the roof sheathing, the roof
// cladding with its ridge cap, and the roof battens. Plain values; the
// bindings turn them into the host's immutable records.
//
// Coordinates: X across the span, Z up, Y along the building; every outline
// is an X/Z section extruded along Y between two limits, counter-clockwise,
// without a repeated closing point.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvok::roof {

using Point = std::array<double, 2>;  // (x, z)
using Outline = std::vector<Point>;

struct RoofEnvelopePlane {
    std::string side;  // "LEFT" or "RIGHT"
    Point eave;
    Point ridge;
    Point normal;  // unit normal, up and away from the truss
};

struct RoofSheathingPlane {
    std::string side;
    Outline profile;
    double front_y = 0.0;
    double back_y = 0.0;
    double thickness = 0.0;
    Point normal;
};

struct FinkRoofEnvelope {
    bool advanced_enabled = false;
    bool sheathing_enabled = false;
    double span = 0.0;
    double pitch = 0.0;
    double phi = 0.0;
    double building_length = 0.0;
    double front_y = 0.0;
    double back_y = 0.0;
    std::string fascia_type;
    double fascia_extension = 0.0;
    double rake_extension = 0.0;
    std::string material_id;
    std::vector<RoofEnvelopePlane> roof_planes;
    std::vector<RoofSheathingPlane> sheathing_planes;
};

struct RoofCladdingSolid {
    std::string name;
    std::string side;
    Outline profile;
    double y_min = 0.0;
    double y_max = 0.0;
    double thickness = 0.0;
    double support_offset = 0.0;
    std::string material_id;
};

struct RidgeCapSolid {
    std::string name;
    Outline profile;
    double y_min = 0.0;
    double y_max = 0.0;
    double width = 0.0;
    double thickness = 0.0;
    double support_offset = 0.0;
    std::string material_id;
};

struct FinkRoofCladdingPlan {
    bool enabled = false;
    bool deferred_for_roof_return = false;
    bool ridge_cap_requested = false;
    bool ridge_cap_enabled = false;
    std::string material_id;
    double thickness = 0.0;
    double extension = 0.0;
    double support_offset = 0.0;
    double finish_fascia_offset = 0.0;
    double y_min = 0.0;
    double y_max = 0.0;
    std::vector<RoofCladdingSolid> cladding_solids;
    std::optional<RidgeCapSolid> ridge_cap;
};

struct RoofBattenSolid {
    std::string name;
    const char* kind = "";      // "MAIN" or "COUNTER"
    std::string side;
    const char* location = "";  // EAVE, REGULAR, PEAK, TRUSS, RAKE_FRONT, RAKE_BACK, GABLE_FRONT, GABLE_BACK
    std::int64_t station_index = 0;
    Outline profile;
    double y_min = 0.0;
    double y_max = 0.0;
    double grain_angle = 0.0;
};

struct FinkRoofBattenPlan {
    bool enabled = false;
    std::string batten_type;
    bool counter_enabled = false;
    bool peak_requested = false;
    bool peak_effective = false;
    bool peak_to_eave = false;
    double batten_height = 0.0;
    double batten_width = 0.0;
    double batten_spacing = 0.0;
    double counter_height = 0.0;
    double counter_width = 0.0;
    std::vector<RoofBattenSolid> solids;
};

}  // namespace tarvok::roof
