/*
 * Connects the scene bindings to Python and Blender's data API. ModuleGlobals reads names from the
 * bound module's dictionary at call time and remembers which functions the module defined itself,
 * while small helpers copy Python's own behaviour for str(), equality and raising with a cause.
 * fill_mesh writes a MeshData into a Blender mesh through foreach_set over typed memoryviews,
 * read_mesh copies a mesh's arrays back through foreach_get into array.array buffers, and
 * write_uvs checks then writes the "UVMap" layer, merging partial writes with what the layer held.
 * remove_created gathers created objects, meshes and optionally hardware assets whose users would
 * all be gone, then removes them in one batch call. init_scene_glue must run before any
 * foreach_get, since those calls use the array type it resolves.
 */
#include "support/scene/scene_glue.hpp"
#include "support/host/host_bridge.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/host/module_state.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;

// ---- imported names ----

void ModuleGlobals::bind(nb::module_& module) {
    // Both references are owned, which keeps the module and its dictionary alive as long as this
    // object.
    module_ = module.inc_ref();
    dict_ = nb::handle(PyModule_GetDict(module.ptr())).inc_ref();
}

nb::object ModuleGlobals::operator[](const char* name) const {
    // The lookup returns a borrowed reference and sets no error on a miss, so the NameError is
    // raised here the way Python reports an unknown global.
    PyObject* value = PyDict_GetItemString(dict_.ptr(), name);
    if (!value) {
        PyErr_Format(PyExc_NameError, "name '%s' is not defined", name);
        throw_host_error();
    }
    return nb::borrow(value);
}

void ModuleGlobals::keep_own(const char* name) {
    PyObject* value = PyDict_GetItemString(dict_.ptr(), name);
    // A name missing from the dictionary is ignored. A strong reference is kept so the stored
    // pointer stays valid for is_own's identity test.
    if (value) own_.emplace_back(name, nb::handle(value).inc_ref().ptr());
}

// Returns true only when the name was recorded and the dictionary still holds that same object, so
// a rebinding or a deletion gives false. If a name was recorded twice, the first record decides.
bool ModuleGlobals::is_own(const char* name) const {
    PyObject* value = PyDict_GetItemString(dict_.ptr(), name);
    for (const auto& [own_name, own_value] : own_)
        if (own_name == name) return value == own_value;
    return false;
}

void import_names(nb::module_& module, std::span<const ImportRow> rows) {
    for (const ImportRow& row : rows) {
        // Pending rows are skipped entirely.
        if (row.pending) continue;
        if (!row.names[0]) {
            // `import <module>`: the module itself under its own name.
            PyObject* mod = PyImport_ImportModule(row.module);
            if (!mod) throw nb::python_error();
            module.attr(row.module) = nb::steal(mod);
            continue;
        }
        // names is a fixed array, and the loop stops at its first null entry or at its end.
        for (const char* const* name = row.names; name != std::end(row.names) && *name; ++name)
            module.attr(*name) = row.in_package ? package_attr(row.module, *name) : import_attr(row.module, *name);
    }
}

// ---- Python semantics ----

bool is_ordinary_error(nb::handle exc) { return PyErr_GivenExceptionMatches(exc.ptr(), PyExc_Exception) != 0; }

bool isinstance_of(nb::handle obj, nb::handle cls) {
    // A result of -1 means the check itself raised.
    int r = PyObject_IsInstance(obj.ptr(), cls.ptr());
    if (r < 0) throw_host_error();
    return r == 1;
}

nb::object multiply(nb::handle a, nb::handle b) { return check(PyNumber_Multiply(a.ptr(), b.ptr())); }

nb::object text(const std::string& value) { return host_text(value); }

nb::object str_of(nb::handle obj) {
    // Only an exact str is passed through; subclasses go through str().
    if (PyUnicode_CheckExact(obj.ptr())) return nb::borrow(obj);
    return check(PyObject_Str(obj.ptr()));
}

nb::object upper_of(nb::handle obj) { return check(PyObject_CallMethod(str_of(obj).ptr(), "upper", nullptr)); }

bool text_is(nb::handle text_object, const char* ascii) {
    // A non-text value compares unequal without raising.
    if (!PyUnicode_Check(text_object.ptr())) return false;
    return PyUnicode_CompareWithASCIIString(text_object.ptr(), ascii) == 0;
}

nb::object concatenate(std::initializer_list<nb::handle> texts) {
    // Each part is converted with str_of and then joined with no separator, so ("a", 1) gives
    // "a1".
    nb::object parts = check(PyList_New(0));
    for (nb::handle t : texts)
        if (PyList_Append(parts.ptr(), str_of(t).ptr()) < 0) throw_host_error();
    nb::object empty = check(PyUnicode_FromString(""));
    return check(PyUnicode_Join(empty.ptr(), parts.ptr()));
}

void set_context(nb::handle exc, nb::handle context) {
    // An exception is never made its own context.
    if (exc.ptr() == context.ptr()) return;
    PyException_SetContext(exc.ptr(), context.inc_ref().ptr());  // steals
}

[[noreturn]] void raise_from(nb::handle cls, const std::string& message, nb::handle cause) {
    nb::object exc = check(PyObject_CallOneArg(cls.ptr(), text(message).ptr()));
    if (cause.is_valid()) {
        PyException_SetCause(exc.ptr(), cause.inc_ref().ptr());      // steals; suppresses the context
        PyException_SetContext(exc.ptr(), cause.inc_ref().ptr());    // steals
    }
    // Raises using the instance's actual type, which may be a subclass of cls.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exc.ptr())), exc.ptr());
    throw nb::python_error();
}

[[noreturn]] void raise_value_error(const std::string& message) {
    PyErr_SetObject(PyExc_ValueError, text(message).ptr());
    throw nb::python_error();
}

bool finite_single(double value) {
    // Doubles from here up round to infinity when stored as singles.
    return std::isfinite(value) && std::fabs(value) < 0x1.ffffffp127;
}

// ---- buffers handed to foreach_get / foreach_set ----

namespace {

template <class T>
struct BufferFormat;
template <>
struct BufferFormat<float> {
    static constexpr const char* code = "f";
};
template <>
struct BufferFormat<int> {
    static constexpr const char* code = "i";
};

// A one-dimensional read-only memoryview over `data`, typed so that Blender
// copies it in one pass. It does not own the memory: it is released before
// `data` goes.
template <class T>
class TypedView {
public:
    // Stores the element count in shape_ because the buffer info keeps pointers to shape_ and
    // stride_, so the view must not outlive this object.
    TypedView(const T* data, std::size_t count) : shape_(static_cast<Py_ssize_t>(count)) {
        Py_buffer info{};
        static T empty{};  // an empty buffer still needs an address
        info.buf = const_cast<T*>(data ? data : &empty);
        info.len = shape_ * static_cast<Py_ssize_t>(sizeof(T));
        info.itemsize = sizeof(T);
        info.readonly = 1;
        info.ndim = 1;
        info.format = const_cast<char*>(BufferFormat<T>::code);
        info.shape = &shape_;
        info.strides = &stride_;
        // The memoryview points into data without copying it.
        view_ = check(PyMemoryView_FromBuffer(&info));
    }
    ~TypedView() {
        // Release errors are cleared because a destructor cannot throw.
        PyObject* r = PyObject_CallMethod(view_.ptr(), "release", nullptr);
        if (r) Py_DECREF(r);
        else PyErr_Clear();
    }
    nb::handle handle() const { return view_; }

private:
    Py_ssize_t shape_;
    Py_ssize_t stride_ = sizeof(T);
    nb::object view_;
};

nb::object attribute(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }

template <class T>
void foreach_set(nb::handle collection, const char* key, const std::vector<T>& values) {
    TypedView<T> view(values.data(), values.size());
    check(PyObject_CallMethod(collection.ptr(), "foreach_set", "sO", key, view.handle().ptr()));
}

// array.array, resolved when a scene module is imported.
ImportedObject g_array_type;

// foreach_get writes item by item into what is not a raw array of Blender
// (loop starts and totals, loop vertices), which takes a real sequence: an
// array of the buffer's type, copied out afterwards.
template <class T>
void foreach_get(nb::handle collection, const char* key, std::vector<T>& values) {
    // Builds array.array(code, zero bytes) of exactly values.size() elements. For example, 4 ints
    // give 16 zero bytes and an array of four zeros.
    const Py_ssize_t bytes = static_cast<Py_ssize_t>(values.size() * sizeof(T));
    nb::object zeros = check(PyBytes_FromStringAndSize(nullptr, bytes));
    std::memset(PyBytes_AS_STRING(zeros.ptr()), 0, static_cast<std::size_t>(bytes));
    nb::object array =
        check(PyObject_CallFunction(g_array_type.get().ptr(), "sO", BufferFormat<T>::code, zeros.ptr()));
    check(PyObject_CallMethod(collection.ptr(), "foreach_get", "sO", key, array.ptr()));
    Py_buffer view;
    if (PyObject_GetBuffer(array.ptr(), &view, PyBUF_SIMPLE) < 0) throw_host_error();
    // Nothing to copy for a mesh without elements (and no buffer to copy to).
    if (bytes > 0 && view.len == bytes) std::memcpy(values.data(), view.buf, static_cast<std::size_t>(bytes));
    PyBuffer_Release(&view);
}

std::size_t length(nb::handle seq) {
    Py_ssize_t n = PyObject_Length(seq.ptr());
    if (n < 0) throw_host_error();
    return static_cast<std::size_t>(n);
}

void call_add(nb::handle collection, std::size_t count) {
    check(PyObject_CallMethod(collection.ptr(), "add", "n", static_cast<Py_ssize_t>(count)));
}

}  // namespace

void init_scene_glue() {
    // Setting the type only once makes repeated calls harmless.
    if (!g_array_type.is_set()) g_array_type.set(import_attr("array", "array"));
}

// ---- meshes ----

nb::object new_mesh(const ModuleGlobals& g, nb::handle name) {
    // bpy is looked up through the module globals on each call.
    nb::object meshes = attribute(attribute(g["bpy"], "data"), "meshes");
    return check(PyObject_CallMethod(meshes.ptr(), "new", "O", name.ptr()));
}

bool fill_mesh(nb::handle mesh, const MeshData& data) {
    // All coordinates are checked before the mesh is touched, so a bad coordinate leaves the mesh
    // unchanged.
    for (double c : data.coords) {
        if (!finite_single(c))
            raise_value_error("Mesh " + py_str(attribute(mesh, "name")) +
                              " has a vertex coordinate that is not finite");
    }
    std::vector<float> coords(data.coords.begin(), data.coords.end());
    // face_offsets holds one more entry than there are faces, and its last entry is dropped. For
    // example, offsets {0,3,7} give loop starts {0,3}. This needs at least one offset.
    std::vector<int> loop_starts(data.face_offsets.begin(), data.face_offsets.end() - 1);
    const std::size_t faces = data.face_count();

    nb::object vertices = attribute(mesh, "vertices");
    nb::object polygons = attribute(mesh, "polygons");
    call_add(vertices, data.vertex_count());
    // No edges are added here; update with calc_edges derives them from the polygons.
    call_add(attribute(mesh, "edges"), 0);
    call_add(attribute(mesh, "loops"), data.face_vertices.size());
    call_add(polygons, faces);
    foreach_set(vertices, "co", coords);
    foreach_set(polygons, "loop_start", loop_starts);
    foreach_set(polygons, "vertices", data.face_vertices);
    check(PyObject_CallMethod(mesh.ptr(), "shade_flat", nullptr));
    nb::object update = attribute(mesh, "update");
    // The first edge calculation runs only when there are faces.
    if (faces) update("calc_edges"_a = true, "calc_edges_loose"_a = false);
    // validate reports whether it changed the mesh, so the function returns true only when the
    // mesh was already valid. Edges are recalculated after validation.
    nb::object changed = attribute(mesh, "validate")("clean_customdata"_a = false);
    update("calc_edges"_a = true);
    return changed.ptr() == Py_False;
}

MeshData mesh_data_from_python(nb::handle vertices, nb::handle faces) {
    MeshData data;
    nb::object vit = check(PyObject_GetIter(vertices.ptr()));
    // A null item means either the end of the iteration or an error, which the PyErr_Occurred
    // check after the loop tells apart.
    while (PyObject* item = PyIter_Next(vit.ptr())) {
        nb::object vertex = nb::steal(item);
        std::vector<HostValuePtr> xyz = PyValue(vertex).unpack(3);
        for (const HostValuePtr& c : xyz) data.coords.push_back(c->to_float());
    }
    if (PyErr_Occurred()) throw_host_error();
    // The vertex count is fixed before faces are read, so every face index is checked against it.
    // With 4 vertices, index 4 is rejected.
    const long vertex_count = static_cast<long>(data.vertex_count());
    nb::object fit = check(PyObject_GetIter(faces.ptr()));
    while (PyObject* item = PyIter_Next(fit.ptr())) {
        nb::object face = nb::steal(item);
        nb::object it = check(PyObject_GetIter(face.ptr()));
        while (PyObject* i = PyIter_Next(it.ptr())) {
            nb::object index = nb::steal(i);
            long v = PyLong_AsLong(index.ptr());
            if (v == -1 && PyErr_Occurred()) throw_host_error();
            if (v < 0 || v >= vertex_count)
                raise_value_error("Mesh face index " + std::to_string(v) + " is out of range");
            data.face_vertices.push_back(static_cast<int>(v));
        }
        if (PyErr_Occurred()) throw_host_error();
        // close_face is called even for a face with no indices.
        data.close_face();
    }
    if (PyErr_Occurred()) throw_host_error();
    return data;
}

nb::object mesh_data_to_python(const MeshData& data) {
    nb::object vertices = check(PyList_New(static_cast<Py_ssize_t>(data.vertex_count())));
    for (std::size_t v = 0; v < data.vertex_count(); ++v) {
        PyObject* t = PyTuple_New(3);
        if (!t) throw nb::python_error();
        // PyTuple_SET_ITEM takes over the new float's reference.
        for (int k = 0; k < 3; ++k) PyTuple_SET_ITEM(t, k, PyFloat_FromDouble(data.coords[3 * v + k]));
        PyList_SET_ITEM(vertices.ptr(), static_cast<Py_ssize_t>(v), t);
    }
    nb::object faces = check(PyList_New(static_cast<Py_ssize_t>(data.face_count())));
    for (std::size_t f = 0; f < data.face_count(); ++f) {
        int begin = data.face_offsets[f], end = data.face_offsets[f + 1];
        PyObject* t = PyTuple_New(end - begin);
        if (!t) throw nb::python_error();
        for (int k = begin; k < end; ++k) PyTuple_SET_ITEM(t, k - begin, PyLong_FromLong(data.face_vertices[k]));
        PyList_SET_ITEM(faces.ptr(), static_cast<Py_ssize_t>(f), t);
    }
    return nb::make_tuple(vertices, faces);
}

MeshArrays read_mesh(nb::handle mesh, bool with_normals) {
    nb::object vertices = attribute(mesh, "vertices");
    nb::object polygons = attribute(mesh, "polygons");
    nb::object loops = attribute(mesh, "loops");
    MeshArrays b;
    // Each buffer is sized from the host's element counts before foreach_get, so byte sizes match
    // what Blender fills.
    b.coords.resize(3 * length(vertices));
    std::size_t faces = length(polygons);
    b.loop_start.resize(faces);
    b.loop_total.resize(faces);
    b.loop_vertex.resize(length(loops));
    foreach_get(vertices, "co", b.coords);
    foreach_get(polygons, "loop_start", b.loop_start);
    foreach_get(polygons, "loop_total", b.loop_total);
    foreach_get(loops, "vertex_index", b.loop_vertex);
    // Without normals, b.normals stays empty.
    if (with_normals) {
        b.normals.resize(3 * faces);
        foreach_get(polygons, "normal", b.normals);
    }
    return b;
}

void write_uvs(nb::handle mesh, const std::vector<float>& uv, const std::vector<unsigned char>* written) {
    for (std::size_t i = 0; i < uv.size(); ++i) {
        // uv holds two floats per loop, and written has one entry per loop, so i / 2 is the loop
        // index; i = 5 is loop 2's v. Unwritten loops are not checked.
        if (written && !(*written)[i / 2]) continue;
        if (!std::isfinite(uv[i]))
            raise_value_error("Mesh " + py_str(attribute(mesh, "name")) + " has a UV coordinate that is not finite");
    }
    nb::object layers = attribute(mesh, "uv_layers");
    // get returns None when no layer has that name.
    nb::object layer = check(PyObject_CallMethod(layers.ptr(), "get", "s", "UVMap"));
    bool found = !layer.is_none();
    if (!found) layer = attribute(layers, "new")("name"_a = "UVMap");
    nb::object data = attribute(layer, "data");
    // A write counts as partial only when the mask marks at least one loop as unwritten.
    bool partial = written && std::find(written->begin(), written->end(), 0) != written->end();
    // A newly made layer holds nothing worth keeping, so it is written in full even for a partial
    // write.
    if (!partial || !found) {
        foreach_set(data, "uv", uv);
        return;
    }
    // The loops left alone keep what the layer held.
    std::vector<float> merged(uv.size());
    // The layer's current values are read first, and only the written loops are overwritten.
    foreach_get(data, "uv", merged);
    for (std::size_t i = 0; i < uv.size(); ++i)
        if ((*written)[i / 2]) merged[i] = uv[i];
    foreach_set(data, "uv", merged);
}

// ---- objects and properties ----

nb::object new_object(const ModuleGlobals& g, nb::handle name, nb::handle data) {
    nb::object objects = attribute(attribute(g["bpy"], "data"), "objects");
    return check(PyObject_CallMethod(objects.ptr(), "new", "OO", name.ptr(), data.ptr()));
}

void link_object(nb::handle collection, nb::handle obj) {
    nb::object objects = attribute(collection, "objects");
    check(PyObject_CallMethod(objects.ptr(), "link", "O", obj.ptr()));
}

void set_attr(nb::handle obj, const char* name, nb::handle value) {
    if (PyObject_SetAttrString(obj.ptr(), name, value.ptr()) < 0) throw_host_error();
}

// The extra PyErr_Occurred check turns that leftover error into a failure.
void set_property(nb::handle id, nb::handle key, nb::handle value) {
    // Blender stores a text it cannot encode (a lone surrogate) as "" and
    // leaves its UnicodeEncodeError set without failing the assignment.
    if (PyObject_SetItem(id.ptr(), key.ptr(), value.ptr()) < 0 || PyErr_Occurred()) throw_host_error();
}

void set_properties(nb::handle id, std::initializer_list<std::pair<const char*, nb::handle>> properties) {
    // Each key is converted to host text before being stored.
    for (const auto& [key, value] : properties) set_property(id, text(key), value);
}

void append_material(nb::handle mesh, nb::handle material) {
    nb::object materials = attribute(mesh, "materials");
    check(PyObject_CallMethod(materials.ptr(), "append", "O", material.ptr()));
}

// ---- clean-up ----

namespace {

// The data-block's address while it exists; 0 once it has been removed.
std::uintptr_t live_pointer(nb::handle id) {
    // An invalid handle or None counts as already removed.
    if (!id.is_valid() || id.is_none()) return 0;
    PyObject* r = PyObject_CallMethod(id.ptr(), "as_pointer", nullptr);
    if (!r) {
        // Only a ReferenceError means removed; any other error propagates.
        if (!PyErr_ExceptionMatches(PyExc_ReferenceError)) throw_host_error();
        PyErr_Clear();
        return 0;
    }
    nb::object p = nb::steal(r);
    std::uintptr_t value = PyLong_AsSize_t(p.ptr());
    if (value == static_cast<std::uintptr_t>(-1) && PyErr_Occurred()) throw_host_error();
    return value;
}

}  // namespace

void remove_created(const ModuleGlobals& g, const CreatedData& made, bool sweep_hardware) {
    // doomed collects every id so that one batch_remove call deletes them all.
    nb::object doomed = check(PyList_New(0));
    std::vector<std::uintptr_t> removed_objects;
    std::vector<std::uintptr_t> mesh_of_object;
    for (const nb::object& obj : made.objects) {
        std::uintptr_t p = live_pointer(obj);
        // Objects are deduplicated by address, and ones already removed are skipped.
        if (!p || std::find(removed_objects.begin(), removed_objects.end(), p) != removed_objects.end()) continue;
        removed_objects.push_back(p);
        nb::object data = attribute(obj, "data");
        // mesh_of_object runs parallel to removed_objects and records each doomed object's mesh,
        // or 0 when it has none.
        mesh_of_object.push_back(data.is_none() ? 0 : live_pointer(data));
        if (PyList_Append(doomed.ptr(), obj.ptr()) < 0) throw_host_error();
    }
    std::vector<std::uintptr_t> removed_meshes;
    std::vector<nb::object> doomed_meshes;
    for (const nb::object& mesh : made.meshes) {
        std::uintptr_t p = live_pointer(mesh);
        if (!p || std::find(removed_meshes.begin(), removed_meshes.end(), p) != removed_meshes.end()) continue;
        // Users left once the objects above are gone.
        long users = PyLong_AsLong(attribute(mesh, "users").ptr());
        if (users == -1 && PyErr_Occurred()) throw_host_error();
        // Each doomed object using this mesh takes one user off. For example, 2 users with one
        // doomed user leaves 1, so the mesh stays.
        for (std::uintptr_t m : mesh_of_object) users -= (m == p);
        if (users > 0) continue;
        removed_meshes.push_back(p);
        doomed_meshes.push_back(mesh);
        if (PyList_Append(doomed.ptr(), mesh.ptr()) < 0) throw_host_error();
    }
    nb::object data = attribute(g["bpy"], "data");
    if (sweep_hardware) {
        // The list is a snapshot taken before anything is removed.
        nb::object every_mesh = check(PySequence_List(attribute(data, "meshes").ptr()));
        nb::object category = text("tarvok_asset_category");
        nb::object nothing = text("");
        for (nb::handle mesh : nb::borrow<nb::list>(every_mesh)) {
            long users = PyLong_AsLong(attribute(mesh, "users").ptr());
            if (users == -1 && PyErr_Occurred()) throw_host_error();
            std::uintptr_t p = 0;
            if (users > 0) {
                // A mesh still in use qualifies only if every user is a doomed object. With no
                // doomed objects, any mesh still in use stays.
                if (mesh_of_object.empty()) continue;
                p = live_pointer(mesh);
                for (std::uintptr_t m : mesh_of_object) users -= (m == p);
                if (users > 0) continue;
            }
            // The category is read with "" as the default, and str_of converts any non-text value
            // before comparing.
            nb::object value = check(PyObject_CallMethod(mesh.ptr(), "get", "OO", category.ptr(), nothing.ptr()));
            if (!text_is(str_of(value), "HARDWARE")) continue;
            if (!p) p = live_pointer(mesh);
            if (std::find(removed_meshes.begin(), removed_meshes.end(), p) != removed_meshes.end()) continue;
            removed_meshes.push_back(p);
            doomed_meshes.push_back(nb::borrow(mesh));
            if (PyList_Append(doomed.ptr(), mesh.ptr()) < 0) throw_host_error();
        }
        // The hardware assets' own materials go with the last mesh that uses them.
        std::vector<std::uintptr_t> slot_materials;
        // One address is recorded per material slot of a doomed mesh, so a material in two slots
        // counts as two users.
        for (const nb::object& mesh : doomed_meshes)
            for (nb::handle material : attribute(mesh, "materials"))
                if (!material.is_none()) slot_materials.push_back(live_pointer(material));
        for (nb::handle material : nb::borrow<nb::list>(check(PySequence_List(attribute(data, "materials").ptr())))) {
            nb::object value = check(PyObject_CallMethod(material.ptr(), "get", "OO", category.ptr(), nothing.ptr()));
            if (!text_is(str_of(value), "HARDWARE")) continue;
            long users = PyLong_AsLong(attribute(material, "users").ptr());
            if (users == -1 && PyErr_Occurred()) throw_host_error();
            const std::uintptr_t p = live_pointer(material);
            for (std::uintptr_t m : slot_materials) users -= (m == p);
            // A hardware material is queued when its slots on doomed meshes account for all of its
            // users. One with no users at all is queued too.
            if (users <= 0 && PyList_Append(doomed.ptr(), material.ptr()) < 0) throw_host_error();
        }
    }
    // An empty list skips the call to batch_remove.
    if (PyList_GET_SIZE(doomed.ptr()) == 0) return;
    attribute(data, "batch_remove")("ids"_a = doomed);
}

}  // namespace tarvok::py::scene
