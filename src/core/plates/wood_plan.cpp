// The wood-gusset plan of a Fink truss, and the Fink plan entry that chooses
// metal plates or wood gussets by the plate type.
#include "fink_plates.hpp"

namespace tarvok::plates {

WoodPlatePlan calculate_fink_wood_plate_plan(const HostValue& geometry, const Parameters& parameters,
                                             const HostValue& unit_system) {
    const PlateSettings s = read_plate_settings(parameters, unit_system, 0.5);
    WoodPlatePlan plan;
    plan.enabled = s.on_or_yes();
    plan.plate_type = s.plate_type;
    plan.thickness = s.thickness;
    // The lengths are read in every plan; only a plan that is on needs them positive.
    const WoodLengths lengths = wood_dimensions(geometry, parameters, s.unit_system, plan.enabled);
    plan.heel_plate_length = lengths[0];
    plan.tc_web_plate_length = lengths[1];
    plan.peak_plate_length = lengths[2];
    plan.bc_web_plate_length = lengths[3];
    if (!plan.enabled) return plan;
    if (s.plate_type != "WOOD") fail("calculate_fink_wood_plate_plan requires Plate Type = WOOD");
    if (s.thickness <= 0.0) fail("Wood gusset thickness must be greater than zero");
    plan.normal_plates = wood_normal_plates(geometry, lengths[0], lengths[1], lengths[2], lengths[3], s.unit_system);
    return plan;
}

FinkPlatePlan calculate_fink_plate_plan(const HostValue& geometry, const Parameters& parameters,
                                        const HostValue& unit_system) {
    const std::string plate_type = upper_choice(parameters, "plate_type", "METAL");
    if (plate_type == "METAL") return calculate_fink_metal_plate_plan(geometry, parameters, unit_system);
    if (plate_type == "WOOD") return calculate_fink_wood_plate_plan(geometry, parameters, unit_system);
    fail("Unsupported Fink connector-plate type: " + plate_type);
}

}  // namespace tarvok::plates
