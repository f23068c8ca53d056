// Materials of the scene builders: get-or-create by name, the viewport
// colour, and the three-node textured set-up shared by every textured family.
#pragma once

#include <nanobind/nanobind.h>

#include <initializer_list>
#include <string>

#include "scene/material_tables.hpp"
#include "support/scene/scene_glue.hpp"

namespace tarvok::py::scene {

using tarvok::scene::Rgba;

nb::object rgba(const Rgba& color);
// bpy.data.materials.get(name), else bpy.data.materials.new(name=name).
nb::object material_named(const ModuleGlobals& g, const std::string& name);
// Sets diffuse_color and, while the material's node tree is still the one
// Blender made (one principled shader into the output), that shader's base
// colour to the same colour.
void set_diffuse_color(nb::handle material, const Rgba& color);
// use_nodes = True, on Blender releases that still have the switch (from
// 5.0 every material has a node tree and the switch only warns).
void use_nodes(const ModuleGlobals& g, nb::handle material);

struct NodeNames {
    std::string output;
    std::string principled;
    std::string image;
};
struct InputValue {
    const char* name;
    double value;
};

// The textured node set-up: when one of the three named nodes is missing the
// whole tree is cleared and rebuilt (output, principled, image, then the two
// links); the image node always gets the image, "Linear" and "REPEAT"; each
// principled input given is set when the node has it.
void textured_nodes(nb::handle material, const NodeNames& names, nb::handle image,
                    std::initializer_list<InputValue> inputs);

// getattr(preferences, name, default)
nb::object preference(nb::handle preferences, const char* name, nb::handle default_value);
// str(getattr(preferences, "materials_option", "OFF")).upper() == "ON"
bool materials_on(nb::handle preferences);

}  // namespace tarvok::py::scene
