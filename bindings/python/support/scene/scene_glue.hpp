// The bindings' side of every scene builder: Blender data reached through
// the calling module's own imported names, meshes filled and read back in
// bulk, custom properties, and the clean-up of partial output.
#pragma once

#include <nanobind/nanobind.h>

#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "scene/mesh_data.hpp"

namespace tarvok::py::scene {

namespace nb = nanobind;
using tarvok::scene::MeshData;
using tarvok::scene::MeshArrays;
using tarvok::scene::MeshView;

// Resolves what the glue itself needs; every scene module's init calls it.
void init_scene_glue();

// ---- imported names, looked up at call time ----

// The namespace of a module whose imported names (bpy, Matrix, json, host
// functions, other modules' functions and classes) are read at every call,
// as a Python global would be, so a caller may replace one on the module.
class ModuleGlobals {
public:
    void bind(nb::module_& module);
    // The module's value of `name`; NameError when it has none.
    nb::object operator[](const char* name) const;
    nb::handle module() const { return module_; }

    // Remembers the module's present value of `name` as its own definition.
    void keep_own(const char* name);
    // True while the module's `name` is still its own definition: nobody has
    // put another function in its place. A creator may then run that
    // function's work directly, with the same result.
    bool is_own(const char* name) const;

private:
    nb::handle module_;
    nb::handle dict_;
    std::vector<std::pair<std::string, PyObject*>> own_;
};

// One row of a module's import table: `from <module> import <names...>`.
// A package module is named relative to the package. Rows whose module is
// still to come are left out of the import until it lands.
// A row without names imports the module itself under its own name.
struct ImportRow {
    const char* module;
    bool in_package;
    const char* names[8];  // up to the first nullptr
    bool pending = false;
};
// Binds the names of every row that is not pending, in row order; a missing
// module or name raises the interpreter's own ImportError.
void import_names(nb::module_& module, std::span<const ImportRow> rows);

// ---- Python semantics ----

bool is_ordinary_error(nb::handle exc);  // isinstance(exc, Exception)
bool isinstance_of(nb::handle obj, nb::handle cls);
nb::object multiply(nb::handle a, nb::handle b);  // a * b
nb::object text(const std::string& value);
nb::object str_of(nb::handle obj);    // str(obj)
nb::object upper_of(nb::handle obj);  // str(obj).upper()
// A text object equal to an ASCII text, by the host's own comparison.
bool text_is(nb::handle text_object, const char* ascii);
nb::object concatenate(std::initializer_list<nb::handle> texts);  // "".join of str() of each
// `raise <cls>(message) from cause`
[[noreturn]] void raise_from(nb::handle cls, const std::string& message, nb::handle cause);
// raise ValueError(message)
[[noreturn]] void raise_value_error(const std::string& message);
// True when a float keeps a finite value once stored in single precision.
bool finite_single(double value);

// The body of a bound function of one, two or three arguments, every error
// leaving as the Python error it stands for.
template <class F>
auto bound1(F f) {
    return [f](nb::handle a) { return guarded([&] { return f(a); }); };
}
template <class F>
auto bound2(F f) {
    return [f](nb::handle a, nb::handle b) {
        return guarded([&] { return f(a, b); });
    };
}
template <class F>
auto bound3(F f) {
    return [f](nb::handle a, nb::handle b, nb::handle c) {
        return guarded([&] { return f(a, b, c); });
    };
}

// ---- meshes ----

nb::object new_mesh(const ModuleGlobals& g, nb::handle name);
// Fills an empty mesh exactly as from_pydata(vertices, [], faces) does (flat
// faces, edges computed), then validates it keeping custom data and updates
// it with edges. A coordinate that is not finite in single precision is
// refused with ValueError before the mesh is touched. True when validating
// changed nothing: the mesh then holds exactly MeshArrays::stored(data).
bool fill_mesh(nb::handle mesh, const MeshData& data);
// Mesh data given as Python sequences of vertex triples and of faces.
MeshData mesh_data_from_python(nb::handle vertices, nb::handle faces);
// (vertices, faces): a list of (x, y, z) float tuples and a list of index tuples.
nb::object mesh_data_to_python(const MeshData& data);

// A filled mesh read back in bulk, as stored (polygon normals on request).
MeshArrays read_mesh(nb::handle mesh, bool with_normals);
// Writes one (u, v) pair per loop into the layer "UVMap", taken or created.
// With `written`, only the loops it marks: the others keep what the layer
// held (nothing of a new layer). A pair that is not finite is refused with
// ValueError before the layer is touched.
void write_uvs(nb::handle mesh, const std::vector<float>& uv, const std::vector<unsigned char>* written = nullptr);

// ---- objects and properties ----

nb::object new_object(const ModuleGlobals& g, nb::handle name, nb::handle data);
void link_object(nb::handle collection, nb::handle obj);
void set_attr(nb::handle obj, const char* name, nb::handle value);
// obj[key] = value for every pair, in order.
void set_properties(nb::handle id, std::initializer_list<std::pair<const char*, nb::handle>> properties);
// id[key] = value. A text Blender cannot store (a lone surrogate) fails with
// the error Blender reports.
void set_property(nb::handle id, nb::handle key, nb::handle value);
void append_material(nb::handle mesh, nb::handle material);

// ---- clean-up of partial output ----

// What one call has made so far, in creation order.
struct CreatedData {
    std::vector<nb::object> objects;
    std::vector<nb::object> meshes;
};

// Removes in one batch the given objects that still exist and the given
// meshes that still exist and have no user outside those objects. An entry
// already removed (or none) counts as gone. With `sweep_hardware`, every
// mesh of the file marked "HARDWARE" (tarvok_asset_category) that has no
// user outside those objects goes in the same batch, and so does every
// material marked "HARDWARE" that no mesh left behind uses.
void remove_created(const ModuleGlobals& g, const CreatedData& made, bool sweep_hardware = false);

// Runs `body`. When it fails with an ordinary error (an Exception or a core
// error; interrupts and exit requests pass untouched), `cleanup` runs first
// and the same error then leaves; an error of the clean-up leaves in its
// place, with the replaced error as its __context__.
template <class Body, class Cleanup>
decltype(auto) with_cleanup(Body&& body, Cleanup&& cleanup);

// Runs the clean-up for the error in flight (`original`), replacing it with
// the clean-up's own error when there is one.
template <class Cleanup>
void cleanup_after(nb::handle original, Cleanup&& cleanup);

// ---- implementation of the templates ----

void set_context(nb::handle exc, nb::handle context);

template <class Cleanup>
void cleanup_after(nb::handle original, Cleanup&& cleanup) {
    try {
        guarded(cleanup);
    } catch (nb::python_error& e) {
        set_context(e.value(), original);
        throw;
    }
}

template <class Body, class Cleanup>
decltype(auto) with_cleanup(Body&& body, Cleanup&& cleanup) {
    try {
        return guarded(body);
    } catch (nb::python_error& e) {
        if (!is_ordinary_error(e.value())) throw;
        cleanup_after(e.value(), cleanup);
        throw;
    }
}

}  // namespace tarvok::py::scene
