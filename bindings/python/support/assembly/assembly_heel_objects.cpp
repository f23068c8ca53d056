// Heel blocks, heel-panel members and heel-panel plates as Blender objects
// parented to the assembly empty.
#include <span>

#include "support/assembly/assembly_builder.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;

namespace {


// Serialises through the json module held in the module globals.
nb::object json_text(const ModuleGlobals& g, nb::handle value) { return field(g["json"], "dumps")(value); }

// The JSON text of a block's holes: one object per hole with exactly its
// centre, axis, radius and segments, in that order.
nb::object holes_json(const ModuleGlobals& g, nb::handle holes) {
    // A None holes value gives the text of an empty list rather than null.
    nb::object list = check(PyList_New(0));
    if (!holes.is_none()) {
        for (const HostValuePtr& hole : PyValue(nb::borrow(holes)).iterate()) {
            nb::handle h = object_of(*hole);
            nb::dict entry;
            // Any other fields of a hole are dropped, and the dict's insertion order fixes the key
            // order in the JSON.
            for (const char* key : {"center", "axis", "radius", "segments"}) entry[key] = field(h, key);
            if (PyList_Append(list.ptr(), entry.ptr()) < 0) throw_host_error();
        }
    }
    return json_text(g, list);
}

// The enumerator values index kTypes and kCreatorNames, so their order must match both arrays.
enum class HeelKind { Block, PanelMember, PanelPlate };

// Blocks build a heel-block mesh; members and plates both build an X-axis prism from profile,
// x_min and x_max. A replacement function's result must unpack into exactly two items.
MeshData mesh_data_of(const ModuleGlobals& g, HeelKind kind, nb::handle solid, nb::handle scale) {
    if (kind == HeelKind::Block) {
        if (g.is_own("_heel_block_mesh_data")) return heel_block_mesh_data(solid, real_number(scale));
        std::vector<HostValuePtr> pair = PyValue(g["_heel_block_mesh_data"](solid, scale)).unpack(2);
        return mesh_data_from_python(object_of(*pair[0]), object_of(*pair[1]));
    }
    nb::object profile = field(solid, "profile");
    nb::object x_min = field(solid, "x_min");
    nb::object x_max = field(solid, "x_max");
    if (g.is_own("_x_prism_mesh_data")) return x_prism_mesh_data(profile, x_min, x_max, scale);
    std::vector<HostValuePtr> pair = PyValue(g["_x_prism_mesh_data"](profile, x_min, x_max, scale)).unpack(2);
    return mesh_data_from_python(object_of(*pair[0]), object_of(*pair[1]));
}

// Only the first two items of sizes are used, as length and width.
void assign_uvs(const ModuleGlobals& g, HeelKind kind, nb::handle mesh, nb::handle solid, nb::handle sizes) {
    nb::object length = item_at(sizes, 0);
    nb::object width = item_at(sizes, 1);
    if (kind == HeelKind::Block) {
        if (g.is_own("_assign_extruded_wood_uvs")) extruded_wood_uvs(mesh, length, width);
        else g["_assign_extruded_wood_uvs"](mesh, length, width);
        return;
    }
    // Members use their own grain angle, while plates always use 0.0. Blocks take the extruded
    // mapping above, which has no grain.
    nb::object grain = kind == HeelKind::PanelMember ? field(solid, "grain_angle") : nb::float_(0.0);
    if (g.is_own("_assign_yz_wood_uvs")) yz_wood_uvs(mesh, grain, length, width);
    else g["_assign_yz_wood_uvs"](mesh, grain, length, width);
}

// The custom properties of each kind after its object type and the
// generated mark, in writing order: a key and the solid's field it copies,
// or the JSON text of that field.
enum class Form { Copy, Json, HolesJson };
struct Property {
    const char* key;
    const char* field;
    Form form = Form::Copy;
};
// Each row is a key and the solid field it copies; Json rows store json.dumps of the field, and
// the holes row stores holes_json.
constexpr Property kBlockProperties[] = {
    {"tarvok_heel_name", "name"},
    {"tarvok_side", "side"},
    {"tarvok_location", "location"},
    {"tarvok_panel_index", "panel_index"},
    {"tarvok_heel_orientation", "orientation"},
    {"tarvok_y_min", "y_min"},
    {"tarvok_y_max", "y_max"},
    {"tarvok_profile_json", "profile", Form::Json},
    {"tarvok_holes_json", "holes", Form::HolesJson},
};
constexpr Property kMemberProperties[] = {
    {"tarvok_heel_name", "name"},
    {"tarvok_panel_name", "panel_name"},
    {"tarvok_member_name", "member_name"},
    {"tarvok_side", "side"},
    {"tarvok_location", "location"},
    {"tarvok_panel_index", "panel_index"},
    {"tarvok_x_min", "x_min"},
    {"tarvok_x_max", "x_max"},
    {"tarvok_profile_json", "profile", Form::Json},
    {"tarvok_grain_angle_radians", "grain_angle"},
};
constexpr Property kPlateProperties[] = {
    {"tarvok_heel_name", "name"},
    {"tarvok_panel_name", "panel_name"},
    {"tarvok_plate_name", "plate_name"},
    {"tarvok_plate_face", "face"},
    {"tarvok_side", "side"},
    {"tarvok_location", "location"},
    {"tarvok_panel_index", "panel_index"},
    {"tarvok_x_min", "x_min"},
    {"tarvok_x_max", "x_max"},
    {"tarvok_profile_json", "profile", Form::Json},
};

void write_properties(const ModuleGlobals& g, HeelKind kind, nb::handle obj, nb::handle solid) {
    static constexpr const char* kTypes[] = {"HEEL_BLOCK", "HEEL_PANEL_MEMBER", "HEEL_PANEL_PLATE"};
    std::span<const Property> rows = kind == HeelKind::Block         ? std::span<const Property>(kBlockProperties)
                                     : kind == HeelKind::PanelMember ? std::span<const Property>(kMemberProperties)
                                                                     : std::span<const Property>(kPlateProperties);
    // Every value is read before the first one is written.
    std::vector<nb::object> values;
    // Because reading comes first, a missing field or a failed serialisation raises before the
    // object receives any property.
    for (const Property& row : rows) {
        nb::object value = field(solid, row.field);
        if (row.form == Form::Json) value = json_text(g, value);
        else if (row.form == Form::HolesJson) value = holes_json(g, value);
        values.push_back(std::move(value));
    }
    // The type and the generated mark are written first, then one call per row in table order.
    set_properties(obj, {{"tarvok_object_type", text(kTypes[static_cast<int>(kind)])}, {"tarvok_generated", Py_True}});
    for (std::size_t i = 0; i < rows.size(); ++i) set_properties(obj, {{rows[i].key, values[i]}});
}

// One heel object; on failure what it made is removed before the error leaves.
nb::object heel_object(const ModuleGlobals& g, HeelKind kind, nb::handle collection, nb::handle assembly,
                       nb::handle solid, nb::handle scale, nb::handle material, nb::handle sizes) {
    // The mesh and the object are recorded as soon as each exists, so the cleanup removes exactly
    // what was made before a failure.
    CreatedData made;
    return with_cleanup([&] {
        nb::object name = field(solid, "name");
        // The mesh is named after the solid with ".MESH" appended; the object takes the plain
        // name.
        nb::object mesh = new_mesh(g, concatenate({name, text(".MESH")}));
        made.meshes.push_back(mesh);
        // The mesh is filled before UVs are assigned, because the UV functions read its geometry
        // back.
        fill_mesh(mesh, mesh_data_of(g, kind, solid, scale));
        // A None sizes value skips UV mapping; a None material skips the material below.
        if (!sizes.is_none()) assign_uvs(g, kind, mesh, solid, sizes);
        nb::object obj = new_object(g, name, mesh);
        made.objects.push_back(obj);
        g["_link_object"](collection, obj);
        set_attr(obj, "parent", assembly);
        write_properties(g, kind, obj, solid);
        if (!material.is_none()) append_material(mesh, material);
        return obj;
    }, [&] { remove_created(g, made); });
}

// The order matches HeelKind, and create_heel_block_objects indexes this array by kind.
constexpr const char* kCreatorNames[] = {"_create_heel_block_object", "_create_heel_panel_member_object",
                                         "_create_heel_panel_plate_object"};

}  // namespace

// The groups are built in a fixed order: blocks, panel members, then panel plates. Plates go to
// the plate collection with the plate material and sizes; the other two groups use the framing
// collection.
nb::object create_heel_block_objects(const ModuleGlobals& g, nb::handle framing_collection,
                                     nb::handle plate_collection, nb::handle assembly, nb::handle plan,
                                     nb::handle scale, nb::handle lumber_material, nb::handle wood_uv_dimensions,
                                     nb::handle plate_material, nb::handle plate_uv_dimensions) {
    nb::list out;
    CreatedData made;
    with_cleanup([&] {
        struct Group {
            const char* field;
            HeelKind kind;
            nb::handle collection, material, sizes;
        } groups[] = {
            {"blocks", HeelKind::Block, framing_collection, lumber_material, wood_uv_dimensions},
            {"panel_members", HeelKind::PanelMember, framing_collection, lumber_material, wood_uv_dimensions},
            {"panel_plates", HeelKind::PanelPlate, plate_collection, plate_material, plate_uv_dimensions},
        };
        for (const Group& group : groups) {
            const char* creator = kCreatorNames[static_cast<int>(group.kind)];
            for (const HostValuePtr& solid : PyValue(field(plan, group.field)).iterate()) {
                // A replaced creator is called in place of heel_object, with the same arguments
                // except the globals and the kind.
                nb::object obj = g.is_own(creator) ? heel_object(g, group.kind, group.collection, assembly,
                                                                 object_of(*solid), scale, group.material, group.sizes)
                                                   : g[creator](group.collection, assembly, object_of(*solid), scale,
                                                                group.material, group.sizes);
                made.objects.push_back(obj);
                // The object's data is also recorded, so the batch cleanup removes meshes too. An
                // object without a data attribute has the error cleared and only the object
                // recorded.
                PyObject* data = PyObject_GetAttrString(obj.ptr(), "data");
                if (data) made.meshes.push_back(nb::steal(data));
                else PyErr_Clear();
                out.append(obj);
            }
        }
    }, [&] { remove_created(g, made); });
    return out;
}

void define_heel_objects(nb::module_& m, ModuleGlobals& g) {
    // The lambdas capture a pointer to g, so g must outlive the bound functions.
    const ModuleGlobals* gp = &g;
    g.keep_own("_assign_extruded_wood_uvs");
    // Each creator is bound with its kind captured and with its own argument names for the solid
    // and the sizes.
    auto single = [&](const char* name, HeelKind kind, const char* solid_name, const char* sizes_name) {
        m.def(name,
              [gp, kind](nb::handle collection, nb::handle assembly, nb::handle solid, nb::handle scale,
                         nb::handle material, nb::handle sizes) {
                  return guarded([&] { return heel_object(*gp, kind, collection, assembly, solid, scale, material, sizes); });
              },
              "collection"_a.none(), "assembly"_a.none(), nb::arg(solid_name).none(), "scale"_a.none(),
              "material"_a.none(), nb::arg(sizes_name).none());
        // Registering the creator name makes create_heel_block_objects call heel_object directly
        // instead of the module attribute.
        g.keep_own(name);
    };
    single(kCreatorNames[0], HeelKind::Block, "block", "wood_uv_dimensions");
    single(kCreatorNames[1], HeelKind::PanelMember, "member", "wood_uv_dimensions");
    single(kCreatorNames[2], HeelKind::PanelPlate, "plate", "uv_dimensions");
    m.def("_create_heel_block_objects",
          [gp](nb::handle framing_collection, nb::handle plate_collection, nb::handle assembly, nb::handle plan,
               nb::handle scale, nb::handle lumber_material, nb::handle wood_uv_dimensions, nb::handle plate_material,
               nb::handle plate_uv_dimensions) {
              return guarded([&] {
                  return create_heel_block_objects(*gp, framing_collection, plate_collection, assembly, plan, scale,
                                                   lumber_material, wood_uv_dimensions, plate_material,
                                                   plate_uv_dimensions);
              });
          },
          "framing_collection"_a.none(), "plate_collection"_a.none(), "assembly"_a.none(), "plan"_a.none(),
          "scale"_a.none(), "lumber_material"_a.none(), "wood_uv_dimensions"_a.none(), "plate_material"_a.none(),
          "plate_uv_dimensions"_a.none());
}

}  // namespace tarvok::py::scene
