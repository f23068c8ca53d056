/*
 * Builds and adjusts Blender materials through the Python C API: fetching or creating a material
 * by name, keeping the viewport colour and a still-default principled shader in step, switching on
 * nodes on releases before 5.0, laying out the three-node image texture tree, and reading add-on
 * preferences with a fallback. Most Python calls pass their result through check, and negative
 * lengths or comparison results go to throw_host_error. The small helpers in the anonymous
 * namespace (attribute lookup, collection get, node creation, socket lookup) serve
 * set_diffuse_color and textured_nodes. default_principled decides whether set_diffuse_color may
 * also touch the shader.
 */
#include "support/scene/scene_materials.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;

namespace {

// Returns the attribute as an owned object; a null result from getattr goes to check instead of
// being returned.
nb::object attribute(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }

// Calls collection.get(key) with the key passed as a C string ("s" format); callers test the
// result with is_none, the case of a missing key.
nb::object call_get(nb::handle collection, const char* key) {
    return check(PyObject_CallMethod(collection.ptr(), "get", "s", key));
}

// Adds a node of the given type, then names and places it; at is (x, y) in the node editor and is
// stored as a 2-tuple.
nb::object new_node(nb::handle nodes, const char* type, const std::string& name, const std::array<double, 2>& at) {
    nb::object node = check(PyObject_CallMethod(nodes.ptr(), "new", "s", type));
    set_attr(node, "name", text(name));
    set_attr(node, "location", nb::make_tuple(at[0], at[1]));
    return node;
}

// Looks up a socket by name in node.inputs or node.outputs (chosen by side) with subscription
// rather than get, so a missing socket name raises instead of giving None.
nb::object socket(nb::handle node, const char* side, const char* name) {
    return check(PyObject_GetItem(attribute(node, side).ptr(), text(name).ptr()));
}

// PyObject_Length reports failure as -1 with an exception set; that is rethrown here, so callers
// only ever see a non-negative count.
Py_ssize_t length(nb::handle sequence) {
    Py_ssize_t n = PyObject_Length(sequence.ptr());
    if (n < 0) throw_host_error();
    return n;
}

// Python == between the two objects; -1 means the comparison itself raised.
bool same(nb::handle a, nb::handle b) {
    int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), Py_EQ);
    if (r < 0) throw_host_error();
    return r != 0;
}

bool is_type(nb::handle node, const char* bl_idname) { return text_is(attribute(node, "bl_idname"), bl_idname); }

// The principled shader of a node tree as Blender makes it for a new material
// (one principled shader, its "BSDF" into the output's "Surface", nothing
// else), or none when the tree is missing or is any other tree.
nb::object default_principled(nb::handle material) {
    nb::object tree = attribute(material, "node_tree");
    if (tree.is_none()) return nb::none();
    nb::object nodes = attribute(tree, "nodes");
    nb::object links = attribute(tree, "links");
    // Exactly two nodes and one link is the shape of a fresh tree; a tree with, for example, an
    // added image node has 3 nodes and is left alone from here on.
    if (length(nodes) != 2 || length(links) != 1) return nb::none();
    nb::object first = check(PySequence_GetItem(nodes.ptr(), 0));
    nb::object second = check(PySequence_GetItem(nodes.ptr(), 1));
    // Node order is not fixed: the first node is taken as the shader if it is one, otherwise the
    // second, and the other becomes the output candidate; the type checks below reject the pair
    // when the guess does not hold.
    nb::object principled = is_type(first, "ShaderNodeBsdfPrincipled") ? first : second;
    nb::object output = principled.is(first) ? second : first;
    if (!is_type(principled, "ShaderNodeBsdfPrincipled") || !is_type(output, "ShaderNodeOutputMaterial"))
        return nb::none();
    nb::object link = check(PySequence_GetItem(links.ptr(), 0));
    // The single link must run from this shader's "BSDF" socket to this output's "Surface" socket;
    // socket identifiers are compared, not display names.
    if (!same(attribute(link, "from_node"), principled) || !same(attribute(link, "to_node"), output) ||
        !text_is(attribute(attribute(link, "from_socket"), "identifier"), "BSDF") ||
        !text_is(attribute(attribute(link, "to_socket"), "identifier"), "Surface"))
        return nb::none();
    return principled;
}

}  // namespace

// The four components in order as a Python tuple, the form diffuse_color and default_value take.
nb::object rgba(const Rgba& color) { return nb::make_tuple(color[0], color[1], color[2], color[3]); }

// Only when get returns None is a new material made, so repeated calls with one name reuse the
// same material.
nb::object material_named(const ModuleGlobals& g, const std::string& name) {
    nb::object materials = attribute(attribute(g["bpy"], "data"), "materials");
    nb::object found = check(PyObject_CallMethod(materials.ptr(), "get", "O", text(name).ptr()));
    if (!found.is_none()) return found;
    return attribute(materials, "new")("name"_a = text(name));
}

void set_diffuse_color(nb::handle material, const Rgba& color) {
    set_attr(material, "diffuse_color", rgba(color));
    // A material renders through its node tree; while that tree is still the
    // default one, its shader shows the same colour. A changed tree is the
    // user's and keeps its own colours.
    nb::object principled = default_principled(material);
    if (principled.is_none()) return;
    // Looked up with get, so a shader lacking "Base Color" leaves only diffuse_color set.
    nb::object base = call_get(attribute(principled, "inputs"), "Base Color");
    if (!base.is_none()) set_attr(base, "default_value", rgba(color));
}

void use_nodes(const ModuleGlobals& g, nb::handle material) {
    nb::object version = attribute(attribute(g["bpy"], "app"), "version");
    nb::object five = nb::make_tuple(5, 0, 0);
    // Tuple comparison on Blender's version triple: (4, 2, 0) < (5, 0, 0) is true and use_nodes is
    // written; (5, 0, 0) is not less, so nothing is written. A negative result means the
    // comparison raised.
    int before = PyObject_RichCompareBool(version.ptr(), five.ptr(), Py_LT);
    if (before < 0) throw_host_error();
    if (before) set_attr(material, "use_nodes", nb::bool_(true));
}

void textured_nodes(nb::handle material, const NodeNames& names, nb::handle image,
                    std::initializer_list<InputValue> inputs) {
    nb::object tree = attribute(material, "node_tree");
    nb::object nodes = attribute(tree, "nodes");
    nb::object links = attribute(tree, "links");
    nb::object output = call_get(nodes, names.output.c_str());
    nb::object principled = call_get(nodes, names.principled.c_str());
    nb::object image_node = call_get(nodes, names.image.c_str());
    // One missing name is enough for a rebuild; clear removes every node in the tree, including
    // any of the three that did exist, so the rebuilt nodes and links always come as a matched
    // set.
    if (output.is_none() || principled.is_none() || image_node.is_none()) {
        check(PyObject_CallMethod(nodes.ptr(), "clear", nullptr));
        using namespace tarvok::scene;
        output = new_node(nodes, kOutputNodeType, names.output, kOutputNodeLocation);
        principled = new_node(nodes, kPrincipledNodeType, names.principled, kPrincipledNodeLocation);
        image_node = new_node(nodes, kImageNodeType, names.image, kImageNodeLocation);
        // links.new is fetched once and called twice: image "Color" into shader "Base Color", then
        // shader "BSDF" into output "Surface".
        nb::object link = attribute(links, "new");
        link(socket(image_node, "outputs", "Color"), socket(principled, "inputs", "Base Color"));
        link(socket(principled, "outputs", "BSDF"), socket(output, "inputs", "Surface"));
    }
    // Runs on both paths, so an existing tree also gets the current image and the sampling
    // settings.
    set_attr(image_node, "image", image);
    set_attr(image_node, "interpolation", text("Linear"));
    set_attr(image_node, "extension", text("REPEAT"));
    nb::object node_inputs = attribute(principled, "inputs");
    // Each value is written to default_value as a float; names the shader does not have are
    // skipped without error.
    for (const InputValue& input : inputs) {
        nb::object in = call_get(node_inputs, input.name);
        if (!in.is_none()) set_attr(in, "default_value", nb::float_(input.value));
    }
}

// Only an AttributeError falls back to default_value, returned as a new reference to the caller's
// object; any other getattr error is rethrown. PyErr_Clear comes before returning so no exception
// stays pending.
nb::object preference(nb::handle preferences, const char* name, nb::handle default_value) {
    PyObject* r = PyObject_GetAttrString(preferences.ptr(), name);
    if (r) return nb::steal(r);
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_host_error();
    PyErr_Clear();
    return nb::borrow(default_value);
}

bool materials_on(nb::handle preferences) {
    // A missing option reads as "OFF"; py_upper makes the test case-insensitive, so "on" also
    // counts.
    return py_upper(preference(preferences, "materials_option", text("OFF"))) == "ON";
}

}  // namespace tarvok::py::scene
