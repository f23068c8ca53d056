// The envelope object builders of the scene builder module: what its mesh-
// data functions, UV functions and object creators share.
#pragma once

#include <nanobind/nanobind.h>

#include <array>
#include <optional>
#include <utility>

#include "scene/envelope_prisms.hpp"
#include "support/scene/scene_builder.hpp"

namespace tarvok::py::scene {

// ---- module functions ----

// Defines the module function `name` of N arguments, each given by position
// or by its name and any value (None included); `body` gets them as an
// array and its errors leave as the Python errors they stand for.
template <std::size_t N, class Body>
void define_function(nb::module_& m, const char* name, const std::array<const char*, N>& args, Body body);

// ---- records read by attribute ----

nb::object field(nb::handle obj, const char* name);
// obj[index], as the host indexes.
nb::object item_at(nb::handle obj, Py_ssize_t index);
bool truth(nb::handle obj);
// A plan value used in arithmetic with floats: a number as float() takes it;
// text is refused with TypeError, as the arithmetic itself would refuse it.
double real_number(nb::handle obj);
// The points of a sequence, each unpacked into exactly two (or three)
// numbers, with the host's own unpacking errors.
std::vector<tarvok::scene::Point> read_pairs(nb::handle points);
std::vector<tarvok::scene::Point3> read_triples(nb::handle points);
tarvok::scene::Point3 read_triple(nb::handle point);

// ---- mesh data ----

// What a mesh-data function gives: the mesh, and the exterior polygon
// index of the wall families (unset for the others).
struct MeshResult {
    MeshData data;
    nb::object exterior_index;
};

// A mesh-data function of the module: its name, and its work on a record
// and a scale.
struct MeshFunction {
    const char* name;
    MeshResult (*build)(const ModuleGlobals& g, nb::handle solid, nb::handle scale);
    bool triple;  // gives (vertices, faces, exterior polygon index)
};

extern const MeshFunction kRoofSheathingMesh, kWallSheathingMesh, kWallCladdingMesh, kFramingSolidMesh, kGutterMesh,
    kDownspoutMesh, kPlanarPrismMesh, kInsulationMesh;

// The module's mesh-data function applied: its work done directly while the
// module's own function stands, else the replacement called and its result
// read back.
MeshResult run_mesh_function(const ModuleGlobals& g, const MeshFunction& function, nb::handle solid,
                             nb::handle scale);

void define_envelope_meshes(nb::module_& m, ModuleGlobals& g);

// ---- UVs ----

// A filled mesh's arrays for a UV rule, read back at most once: what the
// fill is known to have stored when it needs no normals, else the mesh's own.
class MeshSource {
public:
    explicit MeshSource(nb::handle mesh, const MeshData* stored = nullptr) : mesh_(mesh), stored_(stored) {}
    nb::handle mesh() const { return mesh_; }
    const MeshArrays& arrays(bool normals);

private:
    nb::handle mesh_;
    const MeshData* stored_;
    std::optional<MeshArrays> arrays_;
    bool with_normals_ = false;
};

// A UV function of the module: run directly on `source` while the module's
// own function stands, else the replacement called with `args`.
template <class Direct>
void apply_uv_function(const ModuleGlobals& g, const char* name, MeshSource& source, Direct&& direct,
                       std::initializer_list<nb::handle> args);

// The UV rules, each on a mesh's arrays (arguments as the module's UV
// functions take them after the mesh).
void roof_sheathing_uvs(MeshSource& source, nb::handle plane, nb::handle texture_u, nb::handle texture_v,
                        nb::handle horizontal);
void wall_sheathing_uvs(MeshSource& source, nb::handle exterior_polygon_index, nb::handle base_size,
                        nb::handle exterior_size);
void wall_cladding_uvs(MeshSource& source, nb::handle solid, nb::handle texture_size, nb::handle scale);
void return_framing_uvs(const ModuleGlobals& g, MeshSource& source, nb::handle solid, nb::handle texture_length,
                        nb::handle texture_width);
void return_layer_uvs(MeshSource& source, nb::handle solid, nb::handle texture_u, nb::handle texture_v,
                      nb::handle horizontal, nb::handle phi, nb::handle phi3, bool sheathing);
void insulation_uvs(MeshSource& source, nb::handle texture_width, nb::handle texture_height);
void roof_cladding_uvs(MeshSource& source, nb::handle side, nb::handle texture_u, nb::handle texture_v,
                       nb::handle phi);
void ridge_cap_uvs(MeshSource& source, nb::handle texture_u, nb::handle texture_v);

void init_envelope_uvs();
void define_envelope_uvs(nb::module_& m, ModuleGlobals& g);

// ---- objects ----

void define_envelope_creators(nb::module_& m, ModuleGlobals& g);

// ---- implementation of the templates ----

template <std::size_t N, class Body, std::size_t... I>
void define_function(nb::module_& m, const char* name, const std::array<const char*, N>& args, Body body,
                     std::index_sequence<I...>) {
    m.def(name, [body](decltype((void)I, nb::handle())... a) {
        return guarded([&] { return nb::object(body(std::array<nb::handle, N>{a...})); });
    }, nb::arg(args[I]).none()...);
}

template <std::size_t N, class Body>
void define_function(nb::module_& m, const char* name, const std::array<const char*, N>& args, Body body) {
    define_function(m, name, args, body, std::make_index_sequence<N>{});
}

template <class Direct>
void apply_uv_function(const ModuleGlobals& g, const char* name, MeshSource& source, Direct&& direct,
                       std::initializer_list<nb::handle> args) {
    if (g.is_own(name)) {
        direct(source);
        return;
    }
    nb::object call_args = check(PyTuple_New(static_cast<Py_ssize_t>(args.size()) + 1));
    PyTuple_SET_ITEM(call_args.ptr(), 0, source.mesh().inc_ref().ptr());
    Py_ssize_t i = 1;
    for (nb::handle a : args) PyTuple_SET_ITEM(call_args.ptr(), i++, a.inc_ref().ptr());
    check(PyObject_Call(g[name].ptr(), call_args.ptr(), nullptr));
}

}  // namespace tarvok::py::scene
