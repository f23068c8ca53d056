// The scene builder module (assembly_scene_builder), defined in parts: each
// function below adds one group of the module's names, in the module's order.
#pragma once

#include <nanobind/nanobind.h>

#include <string>

#include "support/scene/scene_glue.hpp"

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
// The envelope object builders: mesh data, UV rules and object creators.
void define_envelope_objects(nb::module_& m, ModuleGlobals& g);

// The two texture sizes, or false when either is not above zero (the second
// is not read when the first already is not).
bool usable_sizes(nb::handle first, nb::handle second, double& a, double& b);
// The two wood-grain mappings on a filled mesh: along the profile's grain
// angle in the X/Z plane, and along Y. `known`: the arrays the mesh is known
// to hold, or none to read them back.
void wood_uvs(nb::handle mesh, nb::handle profile, nb::handle texture_length, nb::handle texture_width,
              const MeshArrays* known = nullptr);
void extruded_wood_uvs(nb::handle mesh, nb::handle texture_length, nb::handle texture_width);

// The module's own _new_empty and _create_member_object.
nb::object create_empty(const ModuleGlobals& g, nb::handle collection, nb::handle name, nb::handle display_size);
nb::object create_member_object(const ModuleGlobals& g, nb::handle collection, nb::handle truss_parent,
                                nb::handle truss_name, nb::handle profile, nb::handle scale, nb::handle ply,
                                nb::handle material, nb::handle wood_uv_dimensions);

}  // namespace tarvok::py::scene
