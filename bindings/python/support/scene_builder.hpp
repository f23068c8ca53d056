// The scene builder module (assembly_scene_builder), defined in parts: each
// function below adds one group of the module's names, in the module's order.
#pragma once

#include <nanobind/nanobind.h>

#include <string>

#include "scene_glue.hpp"

namespace tarvok::py::scene {

// raise FinkGeometryError(message) [from cause], the class looked up in the module.
[[noreturn]] void geometry_error(const ModuleGlobals& g, const std::string& message, nb::handle cause = nb::handle());

// Placement, scales, the assembly matrix and the target collections.
void define_placement(nb::module_& m, const ModuleGlobals& g);
// The material library and the textured envelope families with their tables.
void define_material_library(nb::module_& m, const ModuleGlobals& g);
// Linking and empties.
void define_empties(nb::module_& m, const ModuleGlobals& g);
// The member prism mesh, the two wood-grain UV mappings and member objects.
void define_member_prisms(nb::module_& m, ModuleGlobals& g);

}  // namespace tarvok::py::scene
