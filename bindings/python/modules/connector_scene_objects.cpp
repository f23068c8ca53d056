// tarvok_truss_core.connector_scene_objects: connector plates (metal nail
// plates and plywood gussets) as Blender objects, with their two materials.
#include <nanobind/nanobind.h>

#include <cmath>
#include <functional>
#include <tuple>

#include "scene/material_tables.hpp"
#include "scene/prism.hpp"
#include "scene/uv_rules.hpp"
#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/scene/scene_glue.hpp"
#include "support/scene/scene_materials.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;
using namespace tarvok::py::scene;
namespace core = tarvok::scene;

namespace {

// Bound at import, g serves both the imported names and this module's own functions called by
// name, so a module attribute replaced from outside is what g[...] calls.
ModuleGlobals g;

constexpr ImportRow kImports[] = {
    {"fink_connector_layout", true, {"MetalPlateSpec", "WoodPlateSpec"}},
    {"_host.material_assets", true, {"load_packed_tarvok_image"}},
    {"bpy", false, {}},
};

// A missing attribute makes PyObject_GetAttrString return null with the host's AttributeError set,
// which check then raises.
nb::object attribute(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }

// ---- materials ----

nb::object ensure_plate_material(const core::PlateMaterial& row) {
    // The image is loaded first; when the loader returns None, that None is returned and no
    // material is looked up or changed.
    nb::object image = g["load_packed_tarvok_image"](row.image_file, row.image_name, row.image_label);
    if (image.is_none()) return image;
    nb::object material = material_named(g, row.material_name);
    set_diffuse_color(material, row.color);
    use_nodes(g, material);
    NodeNames names{row.output_node, row.principled_node, row.image_node};
    // Only a row that holds a metallic value sets the Metallic input; both kinds set Roughness.
    if (row.metallic)
        textured_nodes(material, names, image, {{"Metallic", *row.metallic}, {"Roughness", row.roughness}});
    else textured_nodes(material, names, image, {{"Roughness", row.roughness}});
    // These custom properties mark the material with its type, schema 1 and the texture's physical
    // size text from the row.
    set_properties(material, {{"tarvok_material_type", text(row.material_type)},
                              {"tarvok_material_schema", nb::int_(1)},
                              {"tarvok_texture_physical_size_inches", text(row.size_text)}});
    return material;
}

// ---- meshes and UVs ----

// The outline of a gusset: every point unpacked into exactly (x, z).
struct Outline {
    // The original host objects are kept so that the extents stored on a gusset use the host's own
    // comparisons and subtraction on the values as given, while points holds the float copies used
    // to build the mesh.
    std::vector<nb::object> xs, zs;
    std::vector<core::Point> points;
};

Outline read_outline(nb::handle points) {
    Outline out;
    for (const HostValuePtr& point : PyValue(nb::borrow(points)).iterate()) {
        // unpack(2) requires each point to hold exactly two items, so a point such as (x, y, z)
        // fails here.
        std::vector<HostValuePtr> xz = point->unpack(2);
        out.xs.push_back(nb::borrow(object_of(*xz[0])));
        out.zs.push_back(nb::borrow(object_of(*xz[1])));
    }
    // Floats are converted only after every point has been unpacked, so a wrongly shaped point is
    // reported before a non-numeric coordinate.
    for (std::size_t i = 0; i < out.xs.size(); ++i) out.points.push_back({py_float(out.xs[i]), py_float(out.zs[i])});
    return out;
}

using UvRule = std::vector<float> (*)(const core::MeshView&, double, double);

// A plate kind's UV function: its name in the module and its rule.
struct PlateUvs {
    const char* function;
    UvRule rule;
};
// Metal plates and gussets differ only in the module function name and the core rule that computes
// their UVs.
constexpr PlateUvs kPlateUvs{"_assign_plate_uvs", &core::plate_uvs};
constexpr PlateUvs kGussetUvs{"_assign_wood_plate_uvs", &core::gusset_uvs};

// Plate and gusset UVs: nothing unless both texture sizes are above zero.
// `known`: the arrays the mesh is known to hold, or none to read them back.
void assign_uvs(nb::handle mesh, nb::handle texture_width, nb::handle texture_height, UvRule rule,
                const MeshArrays* known = nullptr) {
    // The width is tested before the height is even converted, and !(x > 0.0) also rejects NaN;
    // with a width of 0, the call returns without reading the height, so a bad height goes
    // unreported.
    double width = py_float(texture_width);
    if (!(width > 0.0)) return;
    double height = py_float(texture_height);
    if (!(height > 0.0)) return;
    // When known arrays are given, buffers stays empty and the rule reads known; otherwise the
    // mesh's arrays are read back from the host.
    MeshArrays buffers = known ? MeshArrays() : read_mesh(mesh, false);
    write_uvs(mesh, rule((known ? *known : buffers).view(), width, height));
}

// max(values) or min(values) with the host's comparisons: the first extreme.
nb::object extreme(const std::vector<nb::object>& values, int op) {
    // An empty list raises the same ValueError message as the host's built-in max() or min().
    if (values.empty()) {
        PyErr_SetString(PyExc_ValueError,
                        op == Py_GT ? "max() arg is an empty sequence" : "min() arg is an empty sequence");
        throw_host_error();
    }
    nb::object best = values.front();
    // A later value replaces the best one only when strictly greater (or strictly less), so ties
    // keep the first; for [2, 5, 5.0] with Py_GT the result is the int 5.
    for (std::size_t i = 1; i < values.size(); ++i) {
        int r = PyObject_RichCompareBool(values[i].ptr(), best.ptr(), op);
        if (r < 0) throw_host_error();
        if (r) best = values[i];
    }
    return best;
}

nb::object extent(const std::vector<nb::object>& values) {
    // Host subtraction keeps the value's type, so xs of [0, 4, 1] give the int 4.
    return check(PyNumber_Subtract(extreme(values, Py_GT).ptr(), extreme(values, Py_LT).ptr()));
}

// ---- objects ----

// The steps both plate kinds share: name, mesh, fill, UVs (through the
// module's UV function), material, object, link and parent. `made` tracks
// the mesh and the object as soon as each exists.
nb::object plate_solid(nb::handle collection, nb::handle truss_parent, nb::handle truss_name, nb::handle spec,
                       nb::handle side_code, nb::handle material, nb::handle uv_dimensions, const PlateUvs& uvs,
                       const std::function<core::MeshData()>& mesh_data, CreatedData& made) {
    // For truss "T1", a spec named "P3" and side code "F", the object is named "T1.P3F" and its
    // mesh "T1.P3F.MESH".
    nb::object name = concatenate({truss_name, text("."), attribute(spec, "name"), side_code});
    nb::object mesh = new_mesh(g, concatenate({name, text(".MESH")}));
    // The mesh is tracked before its data is built, so a failure in mesh_data or fill_mesh still
    // lets the clean-up remove it.
    made.meshes.push_back(mesh);
    // mesh_data runs only after the mesh exists; the metal callback also stores the spec's width
    // and height in its caller's locals.
    core::MeshData data = mesh_data();
    bool kept = fill_mesh(mesh, data);
    if (!uv_dimensions.is_none()) {
        // uv_dimensions is read through the sequence protocol: item 0 is the texture width and
        // item 1 the height.
        nb::object width = check(PySequence_GetItem(uv_dimensions.ptr(), 0));
        nb::object height = check(PySequence_GetItem(uv_dimensions.ptr(), 1));
        // The module's own UV function runs here directly on the data just
        // filled; a replaced one is called.
        if (kept && g.is_own(uvs.function)) {
            // The arrays are built from the data just written, so no read-back of the mesh is
            // needed.
            MeshArrays stored = MeshArrays::stored(data);
            assign_uvs(mesh, width, height, uvs.rule, &stored);
        } else {
            g[uvs.function](mesh, width, height);
        }
    }
    if (!material.is_none()) append_material(mesh, material);
    nb::object obj = new_object(g, name, mesh);
    // The object is tracked as soon as it exists, before linking and parenting, which can also
    // fail.
    made.objects.push_back(obj);
    link_object(collection, obj);
    set_attr(obj, "parent", truss_parent);
    return obj;
}

// The first value that fails finite_single raises a ValueError that names the object.
void check_placement(nb::handle obj, std::initializer_list<double> values) {
    for (double v : values)
        if (!finite_single(v))
            raise_value_error("Connector plate " + py_str(attribute(obj, "name")) +
                              " has a placement that is not finite");
}

nb::object create_plate_object(nb::handle collection, nb::handle truss_parent, nb::handle truss_name, nb::handle spec,
                               nb::handle side_code, nb::handle side_name, nb::handle center_y, nb::handle scale,
                               nb::handle thickness, nb::handle material, nb::handle uv_dimensions) {
    CreatedData made;
    // The clean-up lambda passed to with_cleanup removes whatever made has tracked when the build
    // fails.
    return with_cleanup([&] {
        // width and height keep the spec's unscaled host values for the properties, while the box
        // is built from the scaled ones.
        nb::object width, height;
        nb::object obj = plate_solid(collection, truss_parent, truss_name, spec, side_code, material, uv_dimensions,
                                     kPlateUvs, [&] {
                                         width = attribute(spec, "width");
                                         height = attribute(spec, "height");
                                         // With width 5, height 3, thickness 0.04 and scale
                                         // 0.0254, the box measures 0.127 by 0.0762 by 0.001016.
                                         return core::plate_box(py_float(multiply(width, scale)),
                                                                py_float(multiply(height, scale)),
                                                                py_float(multiply(thickness, scale)));
                                     }, made);
        // Location is scaled, but the rotation is not; it is used as an angle about Y only.
        double x = py_float(multiply(attribute(spec, "center_x"), scale));
        double y = py_float(multiply(center_y, scale));
        double z = py_float(multiply(attribute(spec, "center_z"), scale));
        nb::object rotation = attribute(spec, "rotation");
        double r = py_float(rotation);
        // All four values are checked before any is set on the object, so a non-finite rotation
        // leaves the location unset.
        check_placement(obj, {x, y, z, r});
        set_attr(obj, "location", nb::make_tuple(x, y, z));
        set_attr(obj, "rotation_euler", nb::make_tuple(0.0, r, 0.0));
        set_properties(obj, {{"tarvok_object_type", text("TRUSS_CONNECTOR_PLATE")},
                             {"tarvok_generated", Py_True},
                             {"tarvok_plate_name", attribute(spec, "name")},
                             {"tarvok_plate_side", side_name},
                             {"tarvok_plate_type", text("METAL")},
                             {"tarvok_truss_name", truss_name},
                             {"tarvok_plate_width", width},
                             {"tarvok_plate_height", height},
                             {"tarvok_plate_thickness", thickness},
                             {"tarvok_plate_rotation_radians", rotation}});
        return obj;
    }, [&] { remove_created(g, made); });
}

nb::object create_wood_plate_object(nb::handle collection, nb::handle truss_parent, nb::handle truss_name,
                                    nb::handle spec, nb::handle side_code, nb::handle side_name, nb::handle center_y,
                                    nb::handle scale, nb::handle thickness, nb::handle material,
                                    nb::handle uv_dimensions) {
    CreatedData made;
    return with_cleanup([&] {
        // The outline is filled inside the mesh callback and read again afterwards for the extents
        // and the point count.
        Outline outline;
        nb::object obj = plate_solid(collection, truss_parent, truss_name, spec, side_code, material, uv_dimensions,
                                     kGussetUvs, [&] {
                                         outline = read_outline(attribute(spec, "points"));
                                         return core::gusset_prism(outline.points, py_float(scale),
                                                                   py_float(thickness));
                                     }, made);
        // Only y is placed; x and z come from the outline points, so the object sits at x = z = 0.
        double y = py_float(multiply(center_y, scale));
        check_placement(obj, {y});
        set_attr(obj, "location", nb::make_tuple(0.0, y, 0.0));
        set_properties(obj, {{"tarvok_object_type", text("TRUSS_CONNECTOR_PLATE")},
                             {"tarvok_generated", Py_True},
                             {"tarvok_plate_name", attribute(spec, "name")},
                             {"tarvok_plate_side", side_name},
                             {"tarvok_plate_type", text("WOOD")},
                             {"tarvok_truss_name", truss_name},
                             {"tarvok_plate_width", extent(outline.xs)},
                             {"tarvok_plate_height", extent(outline.zs)},
                             {"tarvok_plate_thickness", thickness},
                             {"tarvok_plate_rotation_radians", nb::float_(0.0)},
                             {"tarvok_plate_point_count", nb::int_(outline.xs.size())}});
        return obj;
    }, [&] { remove_created(g, made); });
}

// Both list functions: for each spec the FRONT solid, then the BACK one,
// each made by the module's single-solid function; on an ordinary error the
// solids made so far are removed, the last first, each with its mesh.
nb::object create_plate_objects(const char* create_one, nb::handle collection, nb::handle truss_parent,
                                nb::handle truss_name, nb::handle plate_specs, nb::handle scale, nb::handle ply,
                                nb::handle thickness, nb::handle material, nb::handle uv_dimensions) {
    nb::object result = check(PyList_New(0));
    // Each solid with its mesh as returned: a solid removed by someone else
    // before the clean-up still has its mesh found and removed.
    CreatedData made;
    return with_cleanup([&] {
        // Any iterable of specs is accepted; it is walked once with the host's iterator protocol.
        nb::object it = check(PyObject_GetIter(plate_specs.ptr()));
        while (PyObject* item = PyIter_Next(it.ptr())) {
            nb::object spec = nb::steal(item);
            // The offsets are recomputed for each spec from the unscaled ply and thickness; with
            // ply 1.5 and thickness 0.04, front_y is -1.52 and back_y is 0.02, and each is scaled
            // later inside the single-solid function.
            double half = py_float(thickness) / 2.0;
            nb::object front_y = nb::float_(-py_float(ply) - half);
            nb::object back_y = nb::float_(half);
            for (auto [code, side, y] : {std::tuple{"F", "FRONT", front_y}, std::tuple{"B", "BACK", back_y}}) {
                // The single-solid function is looked up by name through g, so a replacement set
                // on the module is what runs.
                nb::object obj = g[create_one](collection, truss_parent, truss_name, spec, code, side, y, scale,
                                               thickness, material, uv_dimensions);
                made.objects.push_back(obj);
                // The mesh is taken from obj.data at once.
                made.meshes.push_back(attribute(obj, "data"));
                if (PyList_Append(result.ptr(), obj.ptr()) < 0) throw_host_error();
            }
        }
        // PyIter_Next returns null both at the end and on an error, so the error indicator is what
        // tells an iterator failure from a normal end.
        if (PyErr_Occurred()) throw_host_error();
        return result;
    }, [&] { remove_created(g, made); });
}

// What tells the two plate kinds apart in the module: their UV rule and the
// names and single-solid function of their UVs, solids and lists.
using CreateOne = nb::object (*)(nb::handle, nb::handle, nb::handle, nb::handle, nb::handle, nb::handle, nb::handle,
                                 nb::handle, nb::handle, nb::handle, nb::handle);
// One PlateKind drives define_plate_kind for each plate kind; create_one is the module name the
// list function calls through g, while create is the C++ function that the binding wraps.
struct PlateKind {
    const PlateUvs* uvs;
    const char* create_one;
    CreateOne create;
    const char* create_list;
};
constexpr PlateKind kMetal{&kPlateUvs, "_create_plate_object", &create_plate_object,
                           "create_fink_metal_plate_objects"};
constexpr PlateKind kWood{&kGussetUvs, "_create_wood_plate_object", &create_wood_plate_object,
                          "create_fink_wood_plate_objects"};

// The UV function, the single-solid function and the list function of a kind.
void define_plate_kind(nb::module_& m, const PlateKind& kind) {
    // The pointer stays valid inside the lambdas because kMetal and kWood are constexpr objects at
    // namespace scope.
    const PlateKind* k = &kind;
    m.def(kind.uvs->function, [k](nb::handle mesh, nb::handle texture_width, nb::handle texture_height) {
        guarded([&] { assign_uvs(mesh, texture_width, texture_height, k->uvs->rule); });
    }, "mesh"_a.none(), "texture_width"_a.none(), "texture_height"_a.none());
    // Registering the name as the module's own is what lets plate_solid take the direct path while
    // the attribute is unchanged; it follows the m.def above so the function it records already
    // exists.
    g.keep_own(kind.uvs->function);

    m.def(kind.create_one, [k](nb::handle collection, nb::handle truss_parent, nb::handle truss_name, nb::handle spec,
                               nb::handle side_code, nb::handle side_name, nb::handle center_y, nb::handle scale,
                               nb::handle thickness, nb::handle material, nb::handle uv_dimensions) {
        return guarded([&] {
            return k->create(collection, truss_parent, truss_name, spec, side_code, side_name, center_y, scale,
                             thickness, material, uv_dimensions);
        });
    }, "collection"_a.none(), "truss_parent"_a.none(), "truss_name"_a.none(), "spec"_a.none(), "side_code"_a.none(),
       "side_name"_a.none(), "center_y"_a.none(), "scale"_a.none(), "thickness"_a.none(), "material"_a.none(),
       "uv_dimensions"_a.none());

    // The list function calls the single-solid function by the kind's name through g instead of
    // calling k->create directly.
    m.def(kind.create_list, [k](nb::handle collection, nb::handle truss_parent, nb::handle truss_name,
                                nb::handle plate_specs, nb::handle scale, nb::handle ply, nb::handle thickness,
                                nb::handle material, nb::handle uv_dimensions) {
        return guarded([&] {
            return create_plate_objects(k->create_one, collection, truss_parent, truss_name, plate_specs, scale, ply,
                                        thickness, material, uv_dimensions);
        });
    }, "collection"_a.none(), "truss_parent"_a.none(), "truss_name"_a.none(), "plate_specs"_a.none(),
       "scale"_a.none(), "ply"_a.none(), "thickness"_a.none(), "material"_a.none(), "uv_dimensions"_a.none());
}

}  // namespace

TARVOK_MODULE(connector_scene_objects, m) {
    m.doc() = "Connector plates as Blender objects: metal nail plates and plywood gussets on both faces of a truss, "
              "with their materials.";
    // This module starts with init_shared_objects, where the other modules start with
    // init_module_state, before the scene glue and the imports.
    init_shared_objects();
    init_scene_glue();
    import_names(m, kImports);
    g.bind(m);

    m.def("ensure_metal_plate_material",
          [] { return guarded([] { return ensure_plate_material(core::kMetalPlateMaterial); }); });
    m.def("ensure_wood_plate_material",
          [] { return guarded([] { return ensure_plate_material(core::kWoodPlateMaterial); }); });

    // These helpers expose the raw mesh data for one plate; each sits just before its kind's
    // definition, and neither creates any Blender data.
    m.def("_plate_box_mesh_data", [](nb::handle width, nb::handle height, nb::handle thickness) {
        return guarded([&] {
            return mesh_data_to_python(core::plate_box(py_float(width), py_float(height), py_float(thickness)));
        });
    }, "width"_a.none(), "height"_a.none(), "thickness"_a.none());
    define_plate_kind(m, kMetal);

    m.def("_wood_plate_mesh_data", [](nb::handle points, nb::handle scale, nb::handle thickness) {
        return guarded([&] {
            Outline outline = read_outline(points);
            // The outline is read with the same rules as the gusset solids, so each point must be
            // exactly (x, z) here too.
            return mesh_data_to_python(core::gusset_prism(outline.points, py_float(scale), py_float(thickness)));
        });
    }, "points"_a.none(), "scale"_a.none(), "thickness"_a.none());
    define_plate_kind(m, kWood);
}
