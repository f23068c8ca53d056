// The plate records of fink_connector_layout (MetalPlateSpec, WoodPlateSpec,
// FinkMetalPlatePlan, FinkWoodPlatePlan) and their building from the plate
// core's plans. The owner module defines the classes and hands them over with
// init_plate_records(m); every other plate module calls
// init_plate_records(nb::handle()) in its init (module_state's rule) and then
// builds the very same classes.
#pragma once

#include <nanobind/nanobind.h>

#include <vector>

#include "plates/plates.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

namespace nb = nanobind;

struct PlateRecords {
    RecordShape metal_plate_spec;
    RecordShape wood_plate_spec;
    RecordShape metal_plan;
    RecordShape wood_plan;
};
const PlateRecords& plate_records();

// Keeps the four classes of the fink_connector_layout module object being
// initialised, or (an invalid handle, as the per-type plate modules call it)
// imports them from it.
void init_plate_records(nb::handle plate_module);

// Records built directly, once per plate (no Python-level __init__ calls).
nb::object from_metal_plate(const plates::MetalPlate& plate);
nb::object from_metal_plates(const std::vector<plates::MetalPlate>& plates);
nb::object from_wood_plate(const plates::WoodPlate& plate);
nb::object from_wood_plates(const std::vector<plates::WoodPlate>& plates);
nb::object from_metal_plan(const plates::MetalPlatePlan& plan);
nb::object from_wood_plan(const plates::WoodPlatePlan& plan);

}  // namespace tarvok::py
