// tarvok_truss_core.hurricane_tie_scene_objects: hurricane ties as Blender
// objects that share the host's hardware meshes.
#include <nanobind/nanobind.h>

#include <cmath>

#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/scene/scene_glue.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;
using namespace tarvok::py::scene;

namespace {

// Named lookups through g supply load_hardware_mesh, Matrix, HardwareAssetError and
// FinkTieGeometryError below.
ModuleGlobals g;

// Each row gives a module, a flag and the names taken from it. The names looked up through g below
// are listed here.
constexpr ImportRow kImports[] = {
    {"_host.hardware_asset_loader", true, {"load_hardware_mesh", "HardwareAssetError"}},
    {"bpy", false, {}},
    {"mathutils", false, {"Matrix"}},
};

// Returns the attribute as an owned object. A failed lookup yields NULL, which goes through check.
nb::object attribute(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }

// One tie object, tracked in `made` as soon as it exists.
nb::object create_tie(nb::handle collection, nb::handle truss_parent, nb::handle truss_name, nb::handle spec,
                      nb::handle parameter_scale, nb::handle asset_scale, CreatedData& made) {
    // The mesh is loaded by asset_id. The object name joins the truss name and the tie name with a
    // dot, so T1 and L give T1.L.
    nb::object mesh = g["load_hardware_mesh"](attribute(spec, "asset_id"));
    nb::object name = concatenate({truss_name, text("."), attribute(spec, "name")});
    nb::object obj = new_object(g, name, mesh);
    // Recorded before linking and parenting, so a failure in any later step still lets the
    // caller's cleanup remove this object.
    made.objects.push_back(obj);
    link_object(collection, obj);
    set_attr(obj, "parent", truss_parent);

    // Location must unpack to three items. Each coordinate is multiplied by parameter_scale with
    // Python multiplication and then read as a float, so (2, 0, 1) with a scale of 0.5 gives (1,
    // 0, 0.5).
    std::vector<HostValuePtr> xyz = PyValue(attribute(spec, "location")).unpack(3);
    double t[3];
    for (int k = 0; k < 3; ++k) t[k] = py_float(multiply(nb::float_(xyz[k]->to_float()), parameter_scale));
    nb::object rotation = nb::float_(py_float(attribute(spec, "rotation_z")));
    nb::object scale = nb::float_(py_float(asset_scale));
    double rz = nb::cast<double>(rotation), s = nb::cast<double>(scale);
    // A non-finite placement raises ValueError, which the caller turns into FinkTieGeometryError
    // after removing the objects made so far.
    if (!finite_single(t[0]) || !finite_single(t[1]) || !finite_single(t[2]) || !std::isfinite(rz) || !finite_single(s))
        raise_value_error("Hurricane tie " + py_str(name) + " has a placement that is not finite");

    nb::object matrix = g["Matrix"];
    nb::object translation = attribute(matrix, "Translation")(nb::make_tuple(t[0], t[1], t[2]));
    nb::object turn = attribute(matrix, "Rotation")(rotation, 4, "Z");
    nb::object size = attribute(matrix, "Scale")(scale, 4);
    // matrix_basis is Translation @ Rotation @ Scale, so the mesh is scaled first, then turned
    // about Z, then moved to the tie point.
    nb::object tr = check(PyNumber_MatrixMultiply(translation.ptr(), turn.ptr()));
    set_attr(obj, "matrix_basis", check(PyNumber_MatrixMultiply(tr.ptr(), size.ptr())));

    // The rotation and scale stored here are the same float objects used to build the matrix.
    set_properties(obj, {{"tarvok_object_type", text("TRUSS_HARDWARE")},
                         {"tarvok_generated", Py_True},
                         {"tarvok_hardware_category", text("HURRICANE_TIE")},
                         {"tarvok_hardware_name", attribute(spec, "name")},
                         {"tarvok_asset_id", attribute(spec, "asset_id")},
                         {"tarvok_hardware_side", attribute(spec, "side")},
                         {"tarvok_truss_name", truss_name},
                         {"tarvok_rotation_z_radians", rotation},
                         {"tarvok_asset_scale", scale}});
    return obj;
}

}  // namespace

TARVOK_MODULE(hurricane_tie_scene_objects, m) {
    m.doc() = "Hurricane ties as Blender objects: one object per tie, sharing the host's hardware mesh of its asset.";
    init_shared_objects();
    init_scene_glue();
    import_names(m, kImports);
    g.bind(m);
    define_error_class(m, "FinkTieGeometryError", PyExc_RuntimeError,
                       "Raised when a calculated hurricane tie cannot become a Blender object.");

    m.def("create_fink_hurricane_tie_objects",
          [](nb::handle collection, nb::handle truss_parent, nb::handle truss_name, nb::handle tie_specs,
             nb::handle parameter_scale, nb::handle asset_scale) -> nb::object {
              // Ties are appended as they are made, and made tracks each created object for
              // cleanup on failure.
              nb::object result = check(PyList_New(0));
              CreatedData made;
              try {
                  guarded([&] {
                      nb::object it = check(PyObject_GetIter(tie_specs.ptr()));
                      // PyIter_Next returns NULL both at the end and on error, so the
                      // PyErr_Occurred check after the loop tells the two apart.
                      while (PyObject* item = PyIter_Next(it.ptr())) {
                          nb::object spec = nb::steal(item);
                          nb::object obj = create_tie(collection, truss_parent, truss_name, spec, parameter_scale,
                                                      asset_scale, made);
                          if (PyList_Append(result.ptr(), obj.ptr()) < 0) throw_host_error();
                      }
                      if (PyErr_Occurred()) throw_host_error();
                  });
              } catch (nb::python_error& e) {
                  // Errors that is_ordinary_error rejects are rethrown without removing anything.
                  if (!is_ordinary_error(e.value())) throw;
                  nb::object error = nb::borrow(e.value());
                  // The objects made so far are removed through cleanup_after before the error is
                  // translated.
                  cleanup_after(error, [&] { remove_created(g, made); });
                  nb::object kinds = nb::make_tuple(g["HardwareAssetError"], nb::handle(PyExc_TypeError),
                                                    nb::handle(PyExc_ValueError));
                  // Asset, type and value errors are raised again as FinkTieGeometryError, chained
                  // from the original. Any other ordinary error is rethrown after the cleanup.
                  if (isinstance_of(error, kinds))
                      raise_from(g["FinkTieGeometryError"], py_str(error), error);
                  throw;
              }
              return result;
          },
          "collection"_a.none(), "truss_parent"_a.none(), "truss_name"_a.none(), "tie_specs"_a.none(),
          "parameter_scale"_a.none(), "asset_scale"_a.none());
}
