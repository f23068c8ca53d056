// The envelope object creators: one construction path for every family,
// driven by the family's table (name, mesh-data function, what happens
// between the fill and the object, custom properties, material), and the
// list creators over the plans. Every creator removes what it made in the
// call before an ordinary error leaves it.
#include <cmath>
#include <span>

#include "support/scene/scene_envelope.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;
namespace core = tarvok::scene;

namespace {

// ---- custom properties ----

enum class Value {
    Text,   // the fixed text `name`
    True,   // true
    Field,  // the record's own value of the field `name`
    Json,   // the module's json.dumps of the record's field `name`
};

// One custom-property row. `name` is the literal text for Text, the record's attribute for Field
// and Json, and is unused for True.
struct Property {
    const char* key;
    Value kind;
    const char* name = nullptr;
};

// obj[key] = value for every row, in order, each value read when written.
void write_properties(const ModuleGlobals& g, nb::handle obj, nb::handle record, std::span<const Property> rows) {
    // Rows are written in table order, each value read just before it is written. An error midway
    // leaves the earlier rows set, but make_object's cleanup removes the whole object anyway.
    for (const Property& row : rows) {
        nb::object value;
        switch (row.kind) {
            case Value::Text: value = text(row.name); break;
            case Value::True: value = nb::borrow(Py_True); break;
            case Value::Field: value = field(record, row.name); break;
            // json is looked up in the module globals on every Json row, and its dumps is called
            // on the attribute value.
            case Value::Json: value = field(g["json"], "dumps")(field(record, row.name)); break;
        }
        set_property(obj, text(row.key), value);
    }
}

// Shared by every table except the envelope rows, always as the second row.
constexpr Property kGenerated{"tarvok_generated", Value::True};

// Rows written by the roof-sheathing creator on each object, from the plane record.
constexpr Property kRoofSheathingRows[] = {
    {"tarvok_object_type", Value::Text, "ROOF_SHEATHING"}, kGenerated,
    {"tarvok_roof_side", Value::Field, "side"},            {"tarvok_sheathing_thickness", Value::Field, "thickness"},
    {"tarvok_front_y", Value::Field, "front_y"},           {"tarvok_back_y", Value::Field, "back_y"},
    {"tarvok_profile_json", Value::Json, "profile"},
};
// Written by the list on each sheathing object, from the envelope.
constexpr Property kRoofSheathingEnvelopeRows[] = {
    {"tarvok_roof_layer", Value::Text, "SHEATHING"},
    {"tarvok_material_id", Value::Field, "material_id"},
    {"tarvok_fascia_type", Value::Field, "fascia_type"},
    {"tarvok_fascia_extension", Value::Field, "fascia_extension"},
    {"tarvok_rake_extension", Value::Field, "rake_extension"},
};
// The gable sheathing also records its axis, exterior face and depth range, the same record fields
// wall_mesh reads to build the prism.
constexpr Property kGableSheathingRows[] = {
    {"tarvok_object_type", Value::Text, "GABLE_WALL_SHEATHING"},
    kGenerated,
    {"tarvok_panel_name", Value::Field, "name"},
    {"tarvok_panel_location", Value::Field, "location"},
    {"tarvok_sheathing_layer", Value::Field, "layer"},
    {"tarvok_sheathing_axis", Value::Field, "axis"},
    {"tarvok_exterior_face", Value::Field, "exterior_face"},
    {"tarvok_sheathing_thickness", Value::Field, "thickness"},
    {"tarvok_material_id", Value::Field, "material_id"},
    {"tarvok_depth_min", Value::Field, "depth_min"},
    {"tarvok_depth_max", Value::Field, "depth_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
};
constexpr Property kGableCladdingRows[] = {
    {"tarvok_object_type", Value::Text, "GABLE_WALL_CLADDING"},
    kGenerated,
    {"tarvok_gable_cladding_name", Value::Field, "name"},
    {"tarvok_gable_cladding_location", Value::Field, "location"},
    {"tarvok_gable_cladding_axis", Value::Field, "axis"},
    {"tarvok_exterior_face", Value::Field, "exterior_face"},
    {"tarvok_gable_cladding_thickness", Value::Field, "thickness"},
    {"tarvok_material_id", Value::Field, "material_id"},
    {"tarvok_depth_min", Value::Field, "depth_min"},
    {"tarvok_depth_max", Value::Field, "depth_max"},
    {"tarvok_material_vertical_offset", Value::Field, "material_vertical_offset"},
    {"tarvok_material_horizontal_offset", Value::Field, "material_horizontal_offset"},
    {"tarvok_profile_json", Value::Json, "profile"},
};
constexpr Property kFramingRows[] = {
    {"tarvok_object_type", Value::Text, "EAVE_GABLE_FRAMING"},
    kGenerated,
    {"tarvok_framing_kind", Value::Field, "kind"},
    {"tarvok_framing_name", Value::Field, "name"},
    {"tarvok_side", Value::Field, "side"},
    {"tarvok_location", Value::Field, "location"},
    {"tarvok_panel_index", Value::Field, "panel_index"},
    {"tarvok_structural_outlooker", Value::Field, "structural"},
    {"tarvok_y_min", Value::Field, "y_min"},
    {"tarvok_y_max", Value::Field, "y_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
    {"tarvok_grain_angle_radians", Value::Field, "grain_angle"},
};
constexpr Property kRoofBattenRows[] = {
    {"tarvok_object_type", Value::Text, "ROOF_BATTEN"},
    kGenerated,
    {"tarvok_batten_name", Value::Field, "name"},
    {"tarvok_batten_kind", Value::Field, "kind"},
    {"tarvok_side", Value::Field, "side"},
    {"tarvok_location", Value::Field, "location"},
    {"tarvok_station_index", Value::Field, "station_index"},
    {"tarvok_y_min", Value::Field, "y_min"},
    {"tarvok_y_max", Value::Field, "y_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
    {"tarvok_grain_angle_radians", Value::Field, "grain_angle"},
};
constexpr Property kCeilingGypsumRows[] = {
    {"tarvok_object_type", Value::Text, "CEILING_GYPSUM"},
    kGenerated,
    {"tarvok_gypsum_name", Value::Field, "name"},
    {"tarvok_gypsum_thickness", Value::Field, "thickness"},
    {"tarvok_gypsum_inset", Value::Field, "inset"},
    {"tarvok_y_min", Value::Field, "y_min"},
    {"tarvok_y_max", Value::Field, "y_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
};
constexpr Property kCeilingBattenRows[] = {
    {"tarvok_object_type", Value::Text, "CEILING_BATTEN"},
    kGenerated,
    {"tarvok_ceiling_batten_name", Value::Field, "name"},
    {"tarvok_location", Value::Field, "location"},
    {"tarvok_station_index", Value::Field, "station_index"},
    {"tarvok_y_min", Value::Field, "y_min"},
    {"tarvok_y_max", Value::Field, "y_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
    {"tarvok_grain_angle_radians", Value::Field, "grain_angle"},
};
// Gutters keep the plan path as JSON next to the profile, so a straight gutter stores the dumps of
// its empty or None path.
constexpr Property kGutterRows[] = {
    {"tarvok_object_type", Value::Text, "ROOF_GUTTER"},
    kGenerated,
    {"tarvok_gutter_name", Value::Field, "name"},
    {"tarvok_side", Value::Field, "side"},
    {"tarvok_gutter_style", Value::Field, "style"},
    {"tarvok_gutter_material", Value::Field, "material_id"},
    {"tarvok_y_min", Value::Field, "y_min"},
    {"tarvok_y_max", Value::Field, "y_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
    {"tarvok_anchor_x", Value::Field, "anchor_x"},
    {"tarvok_path_xy_json", Value::Json, "path_xy"},
};
// Every section field is written whatever the section type, so a round downspout still stores its
// unused depth and width.
constexpr Property kDownspoutRows[] = {
    {"tarvok_object_type", Value::Text, "ROOF_DOWNSPOUT"},
    kGenerated,
    {"tarvok_gutter_name", Value::Field, "name"},
    {"tarvok_side", Value::Field, "side"},
    {"tarvok_end", Value::Field, "end"},
    {"tarvok_downspout_type", Value::Field, "section_type"},
    {"tarvok_gutter_material", Value::Field, "material_id"},
    {"tarvok_y_center", Value::Field, "y_center"},
    {"tarvok_section_depth", Value::Field, "section_depth"},
    {"tarvok_section_width", Value::Field, "section_width"},
    {"tarvok_diameter", Value::Field, "diameter"},
    {"tarvok_centerline_json", Value::Json, "centerline"},
};
// The collection role stored here is the same field roof_return_surface and roof_return_list
// switch on.
constexpr Property kRoofReturnRows[] = {
    {"tarvok_object_type", Value::Text, "ROOF_RETURN"},
    kGenerated,
    {"tarvok_roof_return_kind", Value::Field, "kind"},
    {"tarvok_roof_return_name", Value::Field, "name"},
    {"tarvok_side", Value::Field, "side"},
    {"tarvok_location", Value::Field, "location"},
    {"tarvok_collection_role", Value::Field, "collection_role"},
    {"tarvok_material_id", Value::Field, "material_id"},
    {"tarvok_support_offset", Value::Field, "support_offset"},
    {"tarvok_source", Value::Field, "source"},
    {"tarvok_base_json", Value::Json, "base"},
    {"tarvok_extrusion_json", Value::Json, "extrusion"},
};
// The only table whose object type comes from the record (its `kind`) rather than a fixed text.
// The same kind decides the material in soffit_material.
constexpr Property kSoffitRows[] = {
    {"tarvok_object_type", Value::Field, "kind"},
    kGenerated,
    {"tarvok_soffit_name", Value::Field, "name"},
    {"tarvok_side", Value::Field, "side"},
    {"tarvok_location", Value::Field, "location"},
    {"tarvok_soffit_material", Value::Field, "material_id"},
    {"tarvok_base_json", Value::Json, "base"},
    {"tarvok_extrusion_json", Value::Json, "extrusion"},
};
// Insulation keeps its base and extrusion as JSON, the same record fields insulation_mesh reads.
constexpr Property kInsulationRows[] = {
    {"tarvok_object_type", Value::Text, "CEILING_INSULATION"},
    kGenerated,
    {"tarvok_insulation_name", Value::Field, "name"},
    {"tarvok_insulation_type", Value::Field, "insulation_type"},
    {"tarvok_insulation_material", Value::Field, "material_id"},
    {"tarvok_insulation_bay_role", Value::Field, "bay_role"},
    {"tarvok_base_json", Value::Json, "base"},
    {"tarvok_extrusion_json", Value::Json, "extrusion"},
};
constexpr Property kRoofCladdingRows[] = {
    {"tarvok_object_type", Value::Text, "ROOF_CLADDING"},
    kGenerated,
    {"tarvok_cladding_name", Value::Field, "name"},
    {"tarvok_roof_side", Value::Field, "side"},
    {"tarvok_material_id", Value::Field, "material_id"},
    {"tarvok_cladding_thickness", Value::Field, "thickness"},
    {"tarvok_support_offset", Value::Field, "support_offset"},
    {"tarvok_y_min", Value::Field, "y_min"},
    {"tarvok_y_max", Value::Field, "y_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
};
constexpr Property kRidgeCapRows[] = {
    {"tarvok_object_type", Value::Text, "RIDGE_CAP"},
    kGenerated,
    {"tarvok_cladding_name", Value::Field, "name"},
    {"tarvok_material_id", Value::Field, "material_id"},
    {"tarvok_ridge_cap_width", Value::Field, "width"},
    {"tarvok_ridge_cap_thickness", Value::Field, "thickness"},
    {"tarvok_support_offset", Value::Field, "support_offset"},
    {"tarvok_y_min", Value::Field, "y_min"},
    {"tarvok_y_max", Value::Field, "y_max"},
    {"tarvok_profile_json", Value::Json, "profile"},
};

// ---- one object ----

// The arguments of a single-object creator. `material` holds the material
// bundle of a wall-sheathing panel and the finish material of a soffit;
// `option` the UV specification, UV size or wood size, or the soffit
// material; the roof-return keywords have their own slots.
struct ObjectArgs {
    // The first seven slots are always set by the creators; `option` and `phi` are None when a
    // creator has no such argument.
    nb::handle collection, parent, solid, scale, material, option, phi;
    // These stay null handles except in the roof-return creator, which always sets all four; only
    // roof_return_surface reads them.
    nb::handle wood{}, sheathing_spec{}, cladding_size{}, phi3{};
};

// Between the fill and the object: UVs, and the wall families' materials.
using SurfaceStep = void (*)(const ModuleGlobals& g, const ObjectArgs& a, nb::handle mesh, const MeshResult& made,
                             MeshSource& source);
// The material appended after the custom properties (or none).
using MaterialStep = nb::handle (*)(const ObjectArgs& a);

// One row per family drives make_object: how the object is named, which mesh function runs, what
// happens between fill and object, which properties are written and which material goes last.
struct Family {
    const char* name_prefix;  // object name: this text and the text of the record's field `name_field`
    // For example, the prefix "ROOF_SHEATHING_" with a plane whose side is "LEFT" names the object
    // "ROOF_SHEATHING_LEFT" and its mesh "ROOF_SHEATHING_LEFT.MESH".
    const char* name_field;
    const MeshFunction* mesh;
    SurfaceStep surface;  // nullptr: nothing between the fill and the object
    std::span<const Property> properties;
    MaterialStep material;  // nullptr: the family puts its materials on before the object
};

nb::object make_object(const ModuleGlobals& g, const Family& family, const ObjectArgs& a) {
    CreatedData made;
    return with_cleanup([&] {
        nb::object name = concatenate({text(family.name_prefix), field(a.solid, family.name_field)});
        nb::object mesh = new_mesh(g, concatenate({name, text(".MESH")}));
        // The mesh is recorded before its data is built, so an error from the mesh function or
        // fill still removes it.
        made.meshes.push_back(mesh);
        // run_mesh_function uses the native builder unless the Python global has been replaced.
        MeshResult result = run_mesh_function(g, *family.mesh, a.solid, a.scale);
        bool kept = fill_mesh(mesh, result.data);
        // The computed data reaches the UV steps only when fill_mesh returned true; otherwise
        // MeshSource gets nullptr.
        MeshSource source(mesh, kept ? &result.data : nullptr);
        if (family.surface) family.surface(g, a, mesh, result, source);
        nb::object obj = new_object(g, name, mesh);
        made.objects.push_back(obj);
        // _link_object is looked up at call time, so a replacement set from Python is used.
        g["_link_object"](a.collection, obj);
        set_attr(obj, "parent", a.parent);
        write_properties(g, obj, a.solid, family.properties);
        // The material comes after the properties. A None from the material step appends nothing.
        if (family.material) {
            nb::handle material = family.material(a);
            if (!material.is_none()) append_material(mesh, material);
        }
        return obj;
    }, [&] { remove_created(g, made); });
}

// Used by most families: the creator's `material` argument as given.
nb::handle the_material(const ObjectArgs& a) { return a.material; }

nb::handle soffit_material(const ObjectArgs& a) {
    // A FINISH_FASCIA soffit takes the finish material; any other kind takes the soffit material
    // passed in the `option` slot.
    return text_is(field(a.solid, "kind"), "FINISH_FASCIA") ? a.material : a.option;
}

// ---- the families' steps between fill and object ----

void roof_sheathing_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&,
                            MeshSource& source) {
    // A None spec leaves the mesh without UVs; otherwise the spec is read as (u, v, horizontal).
    if (a.option.is_none()) return;
    nb::object u = item_at(a.option, 0), v = item_at(a.option, 1), horizontal = item_at(a.option, 2);
    // The three items are read once and shared by the native step and the argument list given with
    // the global name.
    apply_uv_function(g, "_assign_roof_sheathing_uvs", source,
                      [&](MeshSource& s) { roof_sheathing_uvs(s, a.solid, u, v, horizontal); },
                      {a.solid, u, v, horizontal});
}

void gable_sheathing_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle mesh, const MeshResult& made,
                             MeshSource& source) {
    // The bundle must unpack into exactly four values: base material, exterior material, base size
    // and exterior size.
    std::vector<HostValuePtr> bundle = PyValue(nb::borrow(a.material)).unpack(4);
    nb::handle base = object_of(*bundle[0]), exterior = object_of(*bundle[1]);
    nb::handle base_size = object_of(*bundle[2]), exterior_size = object_of(*bundle[3]);
    // Without a base material, neither material nor UVs are applied, even when an exterior
    // material is given.
    if (base.is_none()) return;
    append_material(mesh, base);
    if (!exterior.is_none()) {
        // The exterior material takes slot 1, and only the polygon at the exterior index is
        // switched to it. For exterior_face "MIN" that is polygon 0; for "MAX" it is polygon 1.
        append_material(mesh, exterior);
        nb::object polygon = check(PyObject_GetItem(field(mesh, "polygons").ptr(), made.exterior_index.ptr()));
        set_attr(polygon, "material_index", nb::int_(1));
    }
    apply_uv_function(g, "_assign_wall_sheathing_uvs", source,
                      [&](MeshSource& s) { wall_sheathing_uvs(s, made.exterior_index, base_size, exterior_size); },
                      {made.exterior_index, base_size, exterior_size});
}

void gable_cladding_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle mesh, const MeshResult&,
                            MeshSource& source) {
    // No material means no UVs either. A material with a None UV size gets the material only.
    if (a.material.is_none()) return;
    append_material(mesh, a.material);
    if (a.option.is_none()) return;
    apply_uv_function(g, "_assign_wall_cladding_uvs", source,
                      [&](MeshSource& s) { wall_cladding_uvs(s, a.solid, a.option, a.scale); },
                      {a.solid, a.option, a.scale});
}

// Wood grain along Y, or in the X/Z plane at the record's grain angle (the
// module's wood UVs given a member profile of the record).
void wood_grain(const ModuleGlobals& g, const ObjectArgs& a, MeshSource& source, bool along_y) {
    // `option` holds the wood size as (length, width).
    nb::object length = item_at(a.option, 0), width = item_at(a.option, 1);
    if (along_y) {
        apply_uv_function(g, "_assign_extruded_wood_uvs", source,
                          [&](MeshSource& s) { extruded_wood_uvs(s.mesh(), length, width); }, {length, width});
    } else if (g.is_own("_assign_wood_uvs")) {
        // The record carries the grain angle the profile would.
        wood_uvs(source.mesh(), a.solid, length, width, &source.arrays(false));
    } else {
        // A replaced _assign_wood_uvs gets a MemberProfile built from the record's name, profile
        // and grain angle, constructed through the module global of that name.
        nb::object profile = g["MemberProfile"](field(a.solid, "name"), field(a.solid, "profile"),
                                                 field(a.solid, "grain_angle"));
        g["_assign_wood_uvs"](source.mesh(), profile, length, width);
    }
}

// True when `kind` equals any of the texts; an empty list gives false. The kind is read once for
// all comparisons.
bool kind_is(nb::handle solid, std::initializer_list<const char*> kinds) {
    nb::object kind = field(solid, "kind");
    for (const char* k : kinds)
        if (text_is(kind, k)) return true;
    return false;
}

void framing_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&, MeshSource& source) {
    if (a.option.is_none()) return;
    // SUBFASCIA and OUTLOOKER members take grain along Y; every other framing kind takes the
    // record's grain angle.
    wood_grain(g, a, source, kind_is(a.solid, {"SUBFASCIA", "OUTLOOKER"}));
}

void roof_batten_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&,
                         MeshSource& source) {
    if (a.option.is_none()) return;
    // Only MAIN battens run along Y; other batten kinds take the grain angle.
    wood_grain(g, a, source, kind_is(a.solid, {"MAIN"}));
}

void ceiling_batten_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&,
                            MeshSource& source) {
    if (a.option.is_none()) return;
    wood_grain(g, a, source, true);
}

void roof_return_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&,
                         MeshSource& source) {
    // The role picks both the size argument and the UV function. Rafter and frame solids share the
    // wood path, and a role outside the four texts gets no UVs.
    nb::object role = field(a.solid, "collection_role");
    if (text_is(role, "ROOF_RAFTER") || text_is(role, "ROOF_FRAME")) {
        if (a.wood.is_none()) return;
        nb::object length = item_at(a.wood, 0), width = item_at(a.wood, 1);
        apply_uv_function(g, "_assign_return_framing_wood_uvs", source,
                          [&](MeshSource& s) { return_framing_uvs(g, s, a.solid, length, width); },
                          {a.solid, length, width});
    } else if (text_is(role, "ROOF_SHEATH")) {
        if (a.sheathing_spec.is_none()) return;
        nb::object u = item_at(a.sheathing_spec, 0), v = item_at(a.sheathing_spec, 1);
        nb::object horizontal = item_at(a.sheathing_spec, 2);
        apply_uv_function(g, "_assign_return_roof_sheathing_uvs", source,
                          [&](MeshSource& s) { return_layer_uvs(s, a.solid, u, v, horizontal, a.phi, a.phi3, true); },
                          {a.solid, u, v, horizontal, a.phi, a.phi3});
    } else if (text_is(role, "ROOF_CLAD")) {
        if (a.cladding_size.is_none()) return;
        nb::object u = item_at(a.cladding_size, 0), v = item_at(a.cladding_size, 1);
        // Cladding has no horizontal item, so a null handle takes its place, and the last argument
        // false separates it from the sheathing call above.
        apply_uv_function(g, "_assign_return_roof_cladding_uvs", source,
                          [&](MeshSource& s) { return_layer_uvs(s, a.solid, u, v, nb::handle(), a.phi, a.phi3, false); },
                          {a.solid, u, v, a.phi, a.phi3});
    }
}

void insulation_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&,
                        MeshSource& source) {
    if (a.option.is_none()) return;
    // `option` holds the insulation size as (width, height).
    nb::object width = item_at(a.option, 0), height = item_at(a.option, 1);
    apply_uv_function(g, "_assign_insulation_uvs", source, [&](MeshSource& s) { insulation_uvs(s, width, height); },
                      {width, height});
}

void roof_cladding_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&,
                           MeshSource& source) {
    if (a.option.is_none()) return;
    // The side is read from the record and passed with the (u, v) size and phi.
    nb::object side = field(a.solid, "side");
    nb::object u = item_at(a.option, 0), v = item_at(a.option, 1);
    apply_uv_function(g, "_assign_roof_cladding_uvs", source,
                      [&](MeshSource& s) { roof_cladding_uvs(s, side, u, v, a.phi); }, {side, u, v, a.phi});
}

void ridge_cap_surface(const ModuleGlobals& g, const ObjectArgs& a, nb::handle, const MeshResult&,
                       MeshSource& source) {
    if (a.option.is_none()) return;
    nb::object u = item_at(a.option, 0), v = item_at(a.option, 1);
    apply_uv_function(g, "_assign_ridge_cap_uvs", source, [&](MeshSource& s) { ridge_cap_uvs(s, u, v); }, {u, v});
}

const Family kRoofSheathing{"ROOF_SHEATHING_", "side", &kRoofSheathingMesh, &roof_sheathing_surface,
                            kRoofSheathingRows, &the_material};
// The gable families have no material step: their surface step appends the materials before the
// object exists.
const Family kGableSheathing{"", "name", &kWallSheathingMesh, &gable_sheathing_surface, kGableSheathingRows, nullptr};
const Family kGableCladding{"", "name", &kWallCladdingMesh, &gable_cladding_surface, kGableCladdingRows, nullptr};
const Family kFraming{"", "name", &kFramingSolidMesh, &framing_surface, kFramingRows, &the_material};
const Family kRoofBatten{"", "name", &kFramingSolidMesh, &roof_batten_surface, kRoofBattenRows, &the_material};
// Gypsum has no step between fill and object, so it gets no UVs.
const Family kCeilingGypsum{"", "name", &kFramingSolidMesh, nullptr, kCeilingGypsumRows, &the_material};
const Family kCeilingBatten{"", "name", &kFramingSolidMesh, &ceiling_batten_surface, kCeilingBattenRows,
                            &the_material};
const Family kGutter{"", "name", &kGutterMesh, nullptr, kGutterRows, &the_material};
const Family kDownspout{"", "name", &kDownspoutMesh, nullptr, kDownspoutRows, &the_material};
const Family kRoofReturn{"", "name", &kPlanarPrismMesh, &roof_return_surface, kRoofReturnRows, &the_material};
// The soffit has no surface step; its material comes from soffit_material.
const Family kSoffit{"", "name", &kPlanarPrismMesh, nullptr, kSoffitRows, &soffit_material};
const Family kInsulation{"", "name", &kInsulationMesh, &insulation_surface, kInsulationRows, &the_material};
const Family kRoofCladding{"", "name", &kFramingSolidMesh, &roof_cladding_surface, kRoofCladdingRows,
                           &the_material};
const Family kRidgeCap{"", "name", &kFramingSolidMesh, &ridge_cap_surface, kRidgeCapRows, &the_material};

// A single-object creator of a family, with its argument names: the
// arguments after the first four fill `material`, `option` and `phi` in that
// order.
template <std::size_t N>
void define_creator(nb::module_& m, const ModuleGlobals& g, const char* name, const Family& family,
                    const std::array<const char*, N>& args) {
    // The lambda keeps pointers, so the module globals must outlive the defined function; the
    // families are namespace constants.
    const ModuleGlobals* gp = &g;
    const Family* f = &family;
    define_function(m, name, args, [gp, f](const std::array<nb::handle, N>& a) {
        // For a five-argument creator such as the gutter, both option and phi stay None. For the
        // seven-argument roof cladding, phi is a[6].
        ObjectArgs o{a[0], a[1], a[2], a[3], a[4], nb::none(), nb::none()};
        if constexpr (N > 5) o.option = a[5];
        if constexpr (N > 6) o.phi = a[6];
        return make_object(*gp, *f, o);
    });
}

// ---- lists ----

// The objects a list creator has gathered, each with its mesh; on an
// ordinary error every one of them goes before the error leaves.
class ObjectList {
public:
    // Starts with an empty Python list that build returns on success.
    explicit ObjectList(const ModuleGlobals& g) : g_(g), result_(check(PyList_New(0))) {}

    void add(nb::handle obj) {
        // The object is recorded before the append, so a failing append or data read still leaves
        // it tracked for removal.
        made_.objects.push_back(nb::borrow(obj));
        if (PyList_Append(result_.ptr(), obj.ptr()) < 0) throw_host_error();
        // The mesh is taken from the object's `data`, so its removal follows the object's.
        made_.meshes.push_back(field(obj, "data"));
    }

    template <class Body>
    nb::object build(Body&& body) {
        // On an error, cleanup also removes objects whose own creator call had already returned
        // successfully.
        return with_cleanup([&] {
            body();
            return result_;
        }, [&] { remove_created(g_, made_); });
    }

private:
    const ModuleGlobals& g_;
    nb::object result_;
    CreatedData made_;
};

// f(item) for every item of a sequence, in order.
template <class F>
void for_each_item(nb::handle sequence, F&& f) {
    nb::object it = check(PyObject_GetIter(sequence.ptr()));
    // PyIter_Next returns null both at the end and on an error, so PyErr_Occurred after the loop
    // tells them apart.
    while (PyObject* item = PyIter_Next(it.ptr())) {
        // steal takes over the new reference PyIter_Next returned.
        nb::object value = nb::steal(item);
        f(value);
    }
    if (PyErr_Occurred()) throw_host_error();
}

// Lists that hand every item of the plan's sequences, in order, to one
// single-object creator each, with the list's own trailing arguments.
struct ListGroup {
    // `field` names the plan sequence to walk; `creator` names the module global called for each
    // item.
    const char* field;
    const char* creator;
};

template <std::size_t N>
void define_simple_list(nb::module_& m, const ModuleGlobals& g, const char* name,
                        std::initializer_list<ListGroup> groups, const std::array<const char*, N>& args) {
    const ModuleGlobals* gp = &g;
    // The groups are copied into a vector because an initializer_list's backing array does not
    // outlive this call, while the lambda does.
    std::vector<ListGroup> kept(groups);
    define_function(m, name, args, [gp, kept](const std::array<nb::handle, N>& a) {
        ObjectList made(*gp);
        return made.build([&] {
            for (const ListGroup& group : kept) {
                // The creator is looked up in the globals for each item, so a replacement set from
                // Python is used. Groups run in table order, e.g. all gutters before any
                // downspout.
                for_each_item(field(a[2], group.field), [&](nb::handle item) {
                    // Five-argument lists pass one trailing argument, the others two. For the
                    // gutter list the call is creator(collection, assembly, item, scale,
                    // material).
                    if constexpr (N == 5) made.add((*gp)[group.creator](a[0], a[1], item, a[3], a[4]));
                    else made.add((*gp)[group.creator](a[0], a[1], item, a[3], a[4], a[5]));
                });
            }
        });
    });
}

nb::object roof_sheathing_list(const ModuleGlobals& g, nb::handle collection, nb::handle assembly, nb::handle envelope,
                               nb::handle scale, nb::handle material, nb::handle uv_spec) {
    ObjectList made(g);
    return made.build([&] {
        for_each_item(field(envelope, "sheathing_planes"), [&](nb::handle plane) {
            nb::object obj = g["_create_roof_sheathing_object"](collection, assembly, plane, scale, material, uv_spec);
            made.add(obj);
            // The envelope rows are written after add, so an object whose rows fail is already
            // tracked and removed.
            write_properties(g, obj, envelope, kRoofSheathingEnvelopeRows);
        });
    });
}

nb::object gable_sheathing_list(const ModuleGlobals& g, nb::handle collection, nb::handle assembly, nb::handle plan,
                                nb::handle scale, nb::handle materials_by_id) {
    ObjectList made(g);
    return made.build([&] {
        for_each_item(field(plan, "panels"), [&](nb::handle panel) {
            // The panel's material_id is looked up with [], so a missing id raises KeyError and
            // the panels made so far are removed.
            nb::object bundle =
                check(PyObject_GetItem(materials_by_id.ptr(), field(panel, "material_id").ptr()));
            made.add(g["_create_gable_sheathing_object"](collection, assembly, panel, scale, bundle));
        });
    });
}

nb::object ceiling_list(const ModuleGlobals& g, nb::handle gypsum_collection, nb::handle batten_collection,
                        nb::handle assembly, nb::handle plan, nb::handle scale, nb::handle gypsum_material,
                        nb::handle lumber_material, nb::handle wood_uv_dimensions) {
    ObjectList made(g);
    return made.build([&] {
        nb::object gypsum = field(plan, "gypsum");
        // The gypsum is optional (None skips it) and always comes first in the result; the battens
        // follow in plan order.
        if (!gypsum.is_none())
            made.add(g["_create_ceiling_gypsum_object"](gypsum_collection, assembly, gypsum, scale, gypsum_material));
        for_each_item(field(plan, "battens"), [&](nb::handle batten) {
            made.add(g["_create_ceiling_batten_object"](batten_collection, assembly, batten, scale, lumber_material,
                                                        wood_uv_dimensions));
        });
    });
}

// The slope of a cladding sheet: atan2(|z1 - z0|, |x1 - x0|) of its first
// two profile points.
nb::object sheet_slope(nb::handle solid) {
    nb::object profile = field(solid, "profile");
    // Each point is wrapped in a one-tuple to reuse read_pairs' parsing and checks.
    core::Point p0 = read_pairs(nb::make_tuple(item_at(profile, 0)))[0];
    core::Point p1 = read_pairs(nb::make_tuple(item_at(profile, 1)))[0];
    // fabs makes the slope independent of direction. For example, points (0, 0) and (4, 3) give
    // atan2(3, 4) ≈ 0.6435 radians.
    return nb::float_(std::atan2(std::fabs(p1[1] - p0[1]), std::fabs(p1[0] - p0[0])));
}

nb::object roof_cladding_list(const ModuleGlobals& g, nb::handle collection, nb::handle assembly, nb::handle plan,
                              nb::handle scale, nb::handle material, nb::handle uv_dimensions) {
    ObjectList made(g);
    return made.build([&] {
        for_each_item(field(plan, "cladding_solids"), [&](nb::handle solid) {
            // Each sheet gets its own slope, passed as the creator's phi.
            nb::object phi = sheet_slope(solid);
            made.add(g["_create_roof_cladding_solid_object"](collection, assembly, solid, scale, material,
                                                             uv_dimensions, phi));
        });
        // The ridge cap is optional, comes after every sheet, and is called without phi.
        nb::object cap = field(plan, "ridge_cap");
        if (!cap.is_none())
            made.add(g["_create_ridge_cap_object"](collection, assembly, cap, scale, material, uv_dimensions));
    });
}

// ---- roof returns ----

constexpr const char* kReturnSequences[] = {"framing_solids", "return_sheathing_solids", "main_sheathing_solids",
                                            "return_cladding_solids", "main_cladding_solids"};

// The arguments as `_create_roof_return_objects` takes them: four
// collections, assembly, plan, scale, three materials, three sizes, phi.
nb::object roof_return_list(const ModuleGlobals& g, const std::array<nb::handle, 14>& a) {
    // The slot order is fixed by the argument list of _create_roof_return_objects.
    nb::handle assembly = a[4], plan = a[5], scale = a[6];
    ObjectList made(g);
    return made.build([&] {
        // Every solid of all five sequences is gathered before any object is made, so a failing
        // sequence stops the call before creation. The order of sequences and items is kept.
        std::vector<nb::object> solids;
        for (const char* sequence : kReturnSequences)
            for_each_item(field(plan, sequence), [&](nb::handle solid) { solids.push_back(nb::borrow(solid)); });
        for (const nb::object& solid : solids) {
            nb::object role = field(solid, "collection_role");
            nb::handle collection, material;
            // Rafter and frame solids both use the lumber material, sheathing solids a[8] and
            // cladding solids a[9]. Any other role ends the call, and the objects made so far are
            // removed.
            if (text_is(role, "ROOF_RAFTER")) collection = a[0], material = a[7];
            else if (text_is(role, "ROOF_FRAME")) collection = a[1], material = a[7];
            else if (text_is(role, "ROOF_SHEATH")) collection = a[2], material = a[8];
            else if (text_is(role, "ROOF_CLAD")) collection = a[3], material = a[9];
            else geometry_error(g, py_str(concatenate({text("Unsupported roof-return collection role: "), role})));
            // The sizes and phi go as keywords, and phi3 is read from the plan for each solid.
            made.add(g["_create_roof_return_object"](collection, assembly, solid, scale, material,
                                                     "wood_uv_dimensions"_a = a[10], "roof_sheathing_uv_spec"_a = a[11],
                                                     "roof_cladding_uv_dimensions"_a = a[12], "phi"_a = a[13],
                                                     "phi3"_a = field(plan, "phi3")));
        }
    });
}

}  // namespace

void define_envelope_creators(nb::module_& m, ModuleGlobals& g) {
    const ModuleGlobals* gp = &g;
    define_creator(m, g, "_create_roof_sheathing_object", kRoofSheathing,
                   std::array{"collection", "root", "plane", "scale", "material", "uv_spec"});
    define_creator(m, g, "_create_gable_sheathing_object", kGableSheathing,
                   std::array{"collection", "root", "panel", "scale", "material_bundle"});
    define_creator(m, g, "_create_gable_cladding_object", kGableCladding,
                   std::array{"collection", "root", "solid", "scale", "material", "uv_dimensions"});
    define_creator(m, g, "_create_eave_gable_framing_object", kFraming,
                   std::array{"collection", "root", "solid", "scale", "material", "wood_uv_dimensions"});
    define_creator(m, g, "_create_roof_batten_object", kRoofBatten,
                   std::array{"collection", "root", "solid", "scale", "material", "wood_uv_dimensions"});
    define_creator(m, g, "_create_ceiling_gypsum_object", kCeilingGypsum,
                   std::array{"collection", "assembly", "solid", "scale", "material"});
    define_creator(m, g, "_create_ceiling_batten_object", kCeilingBatten,
                   std::array{"collection", "assembly", "solid", "scale", "material", "wood_uv_dimensions"});
    define_creator(m, g, "_create_gutter_object", kGutter,
                   std::array{"collection", "assembly", "solid", "scale", "material"});
    define_creator(m, g, "_create_downspout_object", kDownspout,
                   std::array{"collection", "assembly", "solid", "scale", "material"});
    define_creator(m, g, "_create_soffit_object", kSoffit,
                   std::array{"collection", "assembly", "solid", "scale", "finish_material", "soffit_material"});
    define_creator(m, g, "_create_insulation_object", kInsulation,
                   std::array{"collection", "assembly", "solid", "scale", "material", "uv_dimensions"});
    define_creator(m, g, "_create_roof_cladding_solid_object", kRoofCladding,
                   std::array{"collection", "root", "solid", "scale", "material", "uv_dimensions", "phi"});
    define_creator(m, g, "_create_ridge_cap_object", kRidgeCap,
                   std::array{"collection", "root", "solid", "scale", "material", "uv_dimensions"});
    // Defined with m.def because of its keyword-only arguments. Every argument accepts None, and
    // phi and phi3 default to 0.0.
    m.def("_create_roof_return_object",
          [gp](nb::handle collection, nb::handle assembly, nb::handle solid, nb::handle scale, nb::handle material,
               nb::handle wood, nb::handle sheathing_spec, nb::handle cladding_size, nb::handle phi, nb::handle phi3) {
              return guarded([&] {
                  // `option` stays None; the three sizes and phi3 have their own slots.
                  ObjectArgs a{collection, assembly, solid, scale, material, nb::none(), phi,
                               wood, sheathing_spec, cladding_size, phi3};
                  return make_object(*gp, kRoofReturn, a);
              });
          },
          "collection"_a.none(), "assembly"_a.none(), "solid"_a.none(), "scale"_a.none(), "material"_a.none(),
          nb::kw_only(), "wood_uv_dimensions"_a.none() = nb::none(), "roof_sheathing_uv_spec"_a.none() = nb::none(),
          "roof_cladding_uv_dimensions"_a.none() = nb::none(), "phi"_a.none() = 0.0, "phi3"_a.none() = 0.0);

    define_function(m, "_create_roof_sheathing_objects",
                    std::array{"collection", "assembly", "envelope", "scale", "material", "uv_spec"},
                    [gp](const auto& a) { return roof_sheathing_list(*gp, a[0], a[1], a[2], a[3], a[4], a[5]); });
    define_function(m, "_create_gable_sheathing_objects",
                    std::array{"collection", "assembly", "plan", "scale", "materials_by_id"},
                    [gp](const auto& a) { return gable_sheathing_list(*gp, a[0], a[1], a[2], a[3], a[4]); });
    define_simple_list(m, g, "_create_gable_cladding_objects", {{"solids", "_create_gable_cladding_object"}},
                       std::array{"collection", "assembly", "plan", "scale", "material", "uv_dimensions"});
    define_simple_list(m, g, "_create_eave_gable_framing_objects", {{"solids", "_create_eave_gable_framing_object"}},
                       std::array{"collection", "assembly", "plan", "scale", "material", "wood_uv_dimensions"});
    define_simple_list(m, g, "_create_roof_batten_objects", {{"solids", "_create_roof_batten_object"}},
                       std::array{"collection", "assembly", "plan", "scale", "material", "wood_uv_dimensions"});
    define_function(m, "_create_ceiling_gypsum_objects",
                    std::array{"gypsum_collection", "batten_collection", "assembly", "plan", "scale",
                               "gypsum_material", "lumber_material", "wood_uv_dimensions"},
                    [gp](const auto& a) { return ceiling_list(*gp, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); });
    // One list creator walks two sequences, gutters then downspouts, into a single result.
    define_simple_list(m, g, "_create_gutter_objects",
                       {{"gutters", "_create_gutter_object"}, {"downspouts", "_create_downspout_object"}},
                       std::array{"collection", "assembly", "plan", "scale", "material"});
    define_function(m, "_create_roof_return_objects",
                    std::array{"roof_rafter_collection", "framing_collection", "sheath_collection", "clad_collection",
                               "assembly", "plan", "scale", "lumber_material", "roof_sheathing_material",
                               "roof_cladding_material", "wood_uv_dimensions", "roof_sheathing_uv_spec",
                               "roof_cladding_uv_dimensions", "phi"},
                    [gp](const auto& a) { return roof_return_list(*gp, a); });
    define_simple_list(m, g, "_create_soffit_objects", {{"solids", "_create_soffit_object"}},
                       std::array{"collection", "assembly", "plan", "scale", "finish_material", "soffit_material"});
    define_simple_list(m, g, "_create_insulation_objects", {{"solids", "_create_insulation_object"}},
                       std::array{"collection", "assembly", "plan", "scale", "material", "uv_dimensions"});
    define_function(m, "_create_roof_cladding_objects",
                    std::array{"collection", "assembly", "plan", "scale", "material", "uv_dimensions"},
                    [gp](const auto& a) { return roof_cladding_list(*gp, a[0], a[1], a[2], a[3], a[4], a[5]); });
}

void define_envelope_objects(nb::module_& m, ModuleGlobals& g) {
    // The UV setup runs first; the mesh functions are registered before the UVs and the creators.
    init_envelope_uvs();
    define_envelope_meshes(m, g);
    define_envelope_uvs(m, g);
    define_envelope_creators(m, g);
}

}  // namespace tarvok::py::scene
