// What the gable-wall and ceiling planner modules share in their bindings:
// the truss records they bind at import, the accepted material ids of a host
// list, and the gable-wall outline helpers both wall planners define with
// their own texts beside their reader family.
#pragma once

#include <nanobind/nanobind.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host.hpp"
#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"
#include "walls/gable_sheathing.hpp"
#include "walls/gable_wall.hpp"
#include "walls/outline.hpp"

namespace tarvok::py {

namespace nb = nanobind;

// Module state of a planner module, then `_EPSILON` and the very
// `FinkGeometry` and `TrussArrayPlan` classes of fink_truss_solver.
void init_planner_module(nb::module_& m);

// `from ._host.sheathing_settings import <items_name>`, bound as
// `m.<items_name>` and iterated once: the set of item[0] of every item
// becomes `m.<ids_name>`; the returned set holds those ids that are texts.
// Any failure fails the import.
walls::MaterialIds bind_material_ids(nb::module_& m, const char* items_name, const char* ids_name);

// An outline as the records hold it: a tuple of (float, float) tuples.
nb::object outline_tuple(const walls::Outline& points);

// The items of a sequence of points as a list, and their (float, float) values.
nb::list point_items(nb::handle points);
walls::Outline outline_of(nb::handle point_items);

// What a gable-wall planner module binds beside its records and entry.
struct GableWallModule {
    const readers::ReaderFamily& readers;
    const walls::GableWallTexts& walls;
    const char* items_name;  // the host list, "WALL_SHEATHING_MATERIAL_ITEMS"
    const char* ids_name;    // its ids, "_WALL_SHEATHING_MATERIAL_IDS"
    const char* error_doc;
};

// init_planner_module, the material ids (returned), the error class and
// reader family of `readers`, and `_profile_area`, `_ordered_profile`,
// `_gable_profile` and `_heel_profile` with the module's texts.
walls::MaterialIds define_gable_wall_module(nb::module_& m, const GableWallModule& desc);

}  // namespace tarvok::py
