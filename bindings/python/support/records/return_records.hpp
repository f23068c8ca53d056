// The records of roof_return_planner, `PlanarPrismSolid` and
// `FinkRoofReturnPlan`: frozen dataclasses created once, in that module;
// later modules import these very class objects from it. Conversions between
// them and the core's plain values live here too.
#pragma once

#include <nanobind/nanobind.h>

#include "support/records/record_bridge.hpp"
#include "roof_return/records.hpp"

namespace tarvok::py {

namespace nb = nanobind;

// Defines both records in `m` (roof_return_planner's init).
void define_return_records(nb::module_& m);

// The PlanarPrismSolid record (valid once define_return_records has run).
const RecordShape& solid_shape();
nb::object solid_record(const roof_return::PrismSolid& solid);
nb::object solids_list(const roof_return::Solids& solids);
nb::object plan_record(const roof_return::ReturnPlan& plan);

// ---- host values -> core ----
// `x, y, z = point`, each float().
roof_return::Vec3 unpacked_vec3(nb::handle point);
// `x, y = origin`, each float().
roof_return::Vec2 unpacked_vec2(nb::handle origin);
// float() of point[0], point[1], point[2].
roof_return::Vec3 indexed_vec3(nb::handle point);
// Every point of an iterable, unpacked into three floats.
roof_return::Polygon unpacked_polygon(nb::handle points);
// A polygon as a tuple of (x, y, z) float triples.
nb::object polygon_object(const roof_return::Polygon& polygon);
nb::object vec3_object(const roof_return::Vec3& v);

}  // namespace tarvok::py
