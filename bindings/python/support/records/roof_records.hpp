// The records of the three roof planners. Each module defines its own classes
// at import (frozen dataclasses, module_state rule) and turns the core's plans
// into them here, built directly without their generated __init__.
#pragma once

#include <nanobind/nanobind.h>

#include "roof/records.hpp"

namespace tarvok::py {

namespace nb = nanobind;

// RoofEnvelopePlane, RoofSheathingPlane, FinkRoofEnvelope (roof_envelope_planner).
void define_envelope_records(nb::module_& m);
nb::object envelope_record(const roof::FinkRoofEnvelope& envelope);

// RoofCladdingSolid, RidgeCapSolid, FinkRoofCladdingPlan (roof_cladding_planner).
void define_cladding_records(nb::module_& m);
nb::object cladding_plan_record(const roof::FinkRoofCladdingPlan& plan);

// RoofBattenSolid, FinkRoofBattenPlan (roof_batten_planner).
void define_batten_records(nb::module_& m);
nb::object batten_plan_record(const roof::FinkRoofBattenPlan& plan);

// A tuple of (x, z) float pairs.
nb::object outline_object(const roof::Outline& outline);

}  // namespace tarvok::py
