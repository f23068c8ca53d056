// Linking, empties, the member prism mesh, its two wood-grain UV mappings
// and truss member objects.
#include <cmath>

#include "scene/prism.hpp"
#include "scene/uv_rules.hpp"
#include "support/scene/scene_builder.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;
namespace core = tarvok::scene;

namespace {

nb::object attribute(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }

// Each created object is pushed to made as soon as it exists, so the cleanup lambda,
// remove_created over made, covers it if a later step in the first lambda throws.
nb::object new_empty(const ModuleGlobals& g, nb::handle collection, nb::handle name, nb::handle display_size) {
    CreatedData made;
    return with_cleanup([&] {
        nb::object obj = new_object(g, name, nb::none());
        made.objects.push_back(obj);
        set_attr(obj, "empty_display_type", text("PLAIN_AXES"));
        double size = py_float(display_size);
        // Display size has a floor of 0.05: 0.01 becomes 0.05, while 0.3 stays. A NaN size fails
        // the >= test and also becomes 0.05.
        set_attr(obj, "empty_display_size", nb::float_(size >= 0.05 ? size : 0.05));
        // Linking goes through the module's _link_object attribute, so whatever that Python name
        // currently holds is what runs.
        g["_link_object"](collection, obj);
        return obj;
    }, [&] { remove_created(g, made); });
}

// The outline of a member: every point unpacked into exactly (x, z).
std::vector<core::Point> outline_of(nb::handle profile) {
    // unpack(2) demands exactly two values per point; the pair is read as (x, z) and each value is
    // converted with to_float.
    std::vector<core::Point> out;
    for (const HostValuePtr& point : PyValue(attribute(profile, "points")).iterate()) {
        std::vector<HostValuePtr> xz = point->unpack(2);
        out.push_back({xz[0]->to_float(), xz[1]->to_float()});
    }
    return out;
}

nb::object member_object(const ModuleGlobals& g, nb::handle collection, nb::handle truss_parent, nb::handle truss_name,
                         nb::handle profile, nb::handle scale, nb::handle ply, nb::handle material,
                         nb::handle wood_uv_dimensions) {
    CreatedData made;
    return with_cleanup([&] {
        nb::object profile_name = attribute(profile, "name");
        // The object name is truss name, ".", profile name: "T1" and "WEB_A" give "T1.WEB_A", and
        // the mesh is named "T1.WEB_A.MESH".
        nb::object name = concatenate({truss_name, text("."), profile_name});
        nb::object mesh = new_mesh(g, concatenate({name, text(".MESH")}));
        made.meshes.push_back(mesh);
        // The module's own mesh-data and UV functions run here directly, on
        // the data they would have been handed; replaced ones are called.
        MeshData data;
        // is_own holds while the module attribute is still the function that define_member_prisms
        // registered with keep_own; only then is core::member_prism called in C++ on the outline,
        // with no Python round-trip.
        if (g.is_own("_prism_mesh_data")) {
            data = core::member_prism(outline_of(profile), py_float(scale), py_float(ply));
        } else {
            // A replaced _prism_mesh_data must return a pair, which is converted back into
            // MeshData.
            std::vector<HostValuePtr> pair = PyValue(g["_prism_mesh_data"](profile, scale, ply)).unpack(2);
            data = mesh_data_from_python(object_of(*pair[0]), object_of(*pair[1]));
        }
        // The direct UV path below reuses arrays built from data only when kept is true; otherwise
        // the module's _assign_wood_uvs runs and, if it is still the own one, wood_uvs reads the
        // mesh back itself.
        bool kept = fill_mesh(mesh, data);
        if (!wood_uv_dimensions.is_none()) {
            // wood_uv_dimensions is read by index as (length, width); None skips UV mapping
            // altogether.
            nb::object length = check(PySequence_GetItem(wood_uv_dimensions.ptr(), 0));
            nb::object width = check(PySequence_GetItem(wood_uv_dimensions.ptr(), 1));
            if (kept && g.is_own("_assign_wood_uvs")) {
                MeshArrays stored = MeshArrays::stored(data);
                wood_uvs(mesh, profile, length, width, &stored);
            } else {
                g["_assign_wood_uvs"](mesh, profile, length, width);
            }
        }
        nb::object obj = new_object(g, name, mesh);
        made.objects.push_back(obj);
        g["_link_object"](collection, obj);
        // The parent is set after the object is linked into the collection.
        set_attr(obj, "parent", truss_parent);
        nb::object points = attribute(profile, "points");
        // The profile points go into the properties as JSON text from the module's json.dumps,
        // with their count alongside.
        nb::object json_text = attribute(g["json"], "dumps")(points);
        Py_ssize_t count = PyObject_Length(points.ptr());
        if (count < 0) throw_host_error();
        set_properties(obj, {{"tarvok_object_type", text("TRUSS_MEMBER")},
                             {"tarvok_generated", Py_True},
                             {"tarvok_member_name", profile_name},
                             {"tarvok_truss_name", truss_name},
                             {"tarvok_grain_angle_radians", attribute(profile, "grain_angle")},
                             {"tarvok_profile_json", json_text},
                             {"tarvok_profile_point_count", nb::int_(count)}});
        // With no material given the mesh gets none appended.
        if (!material.is_none()) append_material(mesh, material);
        return obj;
    }, [&] { remove_created(g, made); });
}

}  // namespace

// The two texture sizes, or nothing when either is not above zero (the
// second is not read when the first already is not).
bool usable_sizes(nb::handle first, nb::handle second, double& a, double& b) {
    // Written as !(a > 0.0) so that NaN also counts as unusable; (0, 2) returns false before 2 is
    // read, and (1.2, 0.9) returns true.
    a = py_float(first);
    if (!(a > 0.0)) return false;
    b = py_float(second);
    return b > 0.0;
}

void wood_uvs(nb::handle mesh, nb::handle profile, nb::handle texture_length, nb::handle texture_width,
              const MeshArrays* known) {
    double length, width;
    if (!usable_sizes(texture_length, texture_width, length, width)) return;
    double grain = py_float(attribute(profile, "grain_angle"));
    // With known arrays given the mesh is not read back; otherwise read_mesh fills the local
    // buffers, which stay alive until write_uvs has finished with the view taken from them.
    MeshArrays buffers = known ? MeshArrays() : read_mesh(mesh, false);
    write_uvs(mesh, core::wood_uvs((known ? *known : buffers).view(), grain, length, width));
}

void extruded_wood_uvs(nb::handle mesh, nb::handle texture_length, nb::handle texture_width) {
    double length, width;
    if (!usable_sizes(texture_length, texture_width, length, width)) return;
    // read_mesh is called with true here, where the prism path passes false; no grain angle is
    // read for this mapping.
    MeshArrays buffers = read_mesh(mesh, true);
    write_uvs(mesh, core::extruded_wood_uvs(buffers.view(), length, width));
}

nb::object create_empty(const ModuleGlobals& g, nb::handle collection, nb::handle name, nb::handle display_size) {
    return new_empty(g, collection, name, display_size);
}

nb::object create_member_object(const ModuleGlobals& g, nb::handle collection, nb::handle truss_parent,
                                nb::handle truss_name, nb::handle profile, nb::handle scale, nb::handle ply,
                                nb::handle material, nb::handle wood_uv_dimensions) {
    return member_object(g, collection, truss_parent, truss_name, profile, scale, ply, material, wood_uv_dimensions);
}

void define_empties(nb::module_& m, const ModuleGlobals& g) {
    // The lambdas capture a pointer to g, so g has to outlive the module's functions.
    const ModuleGlobals* gp = &g;
    // Every parameter accepts None, so the C++ bodies receive whatever Python passes and do their
    // own checks.
    m.def("_link_object", bound2([](nb::handle collection, nb::handle obj) {
        link_object(collection, obj);
        return nb::none();
    }), "collection"_a.none(), "obj"_a.none());
    m.def("_new_empty", bound3([gp](nb::handle collection, nb::handle name, nb::handle display_size) {
        return new_empty(*gp, collection, name, display_size);
    }), "collection"_a.none(), "name"_a.none(), "display_size"_a.none());
}

void define_member_prisms(nb::module_& m, ModuleGlobals& g) {
    const ModuleGlobals* gp = &g;
    // The Python-visible function runs the same core::member_prism as the direct path in
    // member_object, so the two paths give the same data until the name is replaced.
    m.def("_prism_mesh_data", bound3([](nb::handle profile, nb::handle scale, nb::handle ply) {
        std::vector<core::Point> outline = outline_of(profile);
        return mesh_data_to_python(core::member_prism(outline, py_float(scale), py_float(ply)));
    }), "profile"_a.none(), "scale"_a.none(), "ply"_a.none());
    m.def("_assign_wood_uvs",
          [](nb::handle mesh, nb::handle profile, nb::handle texture_length, nb::handle texture_width) {
              // Returns nothing, so Python sees None.
              guarded([&] { wood_uvs(mesh, profile, texture_length, texture_width); });
          },
          "mesh"_a.none(), "profile"_a.none(), "texture_length"_a.none(), "texture_width"_a.none());
    m.def("_assign_extruded_wood_uvs", bound3([](nb::handle mesh, nb::handle texture_length, nb::handle texture_width) {
        extruded_wood_uvs(mesh, texture_length, texture_width);
        return nb::none();
    }), "mesh"_a.none(), "texture_length"_a.none(), "texture_width"_a.none());
    // Marks the two functions just defined, which member_object later tests with is_own to choose
    // between the direct C++ path and calling the module name.
    g.keep_own("_prism_mesh_data");
    g.keep_own("_assign_wood_uvs");
    // All eight arguments accept None; a None material or wood_uv_dimensions skips that step in
    // member_object.
    m.def("_create_member_object",
          [gp](nb::handle collection, nb::handle truss_parent, nb::handle truss_name, nb::handle profile,
               nb::handle scale, nb::handle ply, nb::handle material, nb::handle wood_uv_dimensions) {
              return guarded([&] {
                  return member_object(*gp, collection, truss_parent, truss_name, profile, scale, ply, material,
                                       wood_uv_dimensions);
              });
          },
          "collection"_a.none(), "truss_parent"_a.none(), "truss_name"_a.none(), "profile"_a.none(),
          "scale"_a.none(), "ply"_a.none(), "material"_a.none(), "wood_uv_dimensions"_a.none());
}

}  // namespace tarvok::py::scene
