// The material library of the scene builder: lumber, gypsum, gutter, soffit
// and finish fascia, and the textured envelope families with their tables.
#include "scene/material_tables.hpp"
#include "support/scene/scene_builder.hpp"
#include "support/scene/scene_materials.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;
namespace core = tarvok::scene;

namespace {

// Returns item i of any sequence as a new reference, passed through check; negative indices count
// from the end, as in Python.
nb::object at(nb::handle seq, Py_ssize_t i) { return check(PySequence_GetItem(seq.ptr(), i)); }

// Compares str(value).upper() with the text, so "yes" and "Yes" both match "YES", and a value that
// is not text is converted with str() first.
bool upper_is(nb::handle value, const char* ascii) { return text_is(upper_of(value), ascii); }

// The module's material tables (mappings from id to row), built at import.
// Kept for the life of the process (never released at exit).
struct Tables {
    // Each handle is a dict released from its owner and never decremented, so the module
    // attributes set from these and the lookups in the functions below share one object: a change
    // made to a module's table dict is seen by the matching creator.
    nb::handle wall_cladding, insulation, roof_sheathing, roof_cladding, wall_osb_asset, wall_sheathing;
};
Tables tables;

// The (width, height) pair stored as the third item of sized rows; size_text reads it back by
// index.
nb::object size_pair(const core::TextureRow& row) { return nb::make_tuple(row.width, row.height); }

// Maps each row id to (file, material) or (file, material, (width, height)); a later row with the
// same id replaces an earlier one.
nb::object texture_table(const core::TexturedFamily& family, bool with_size) {
    nb::dict table;
    for (const core::TextureRow& row : family.rows) {
        if (with_size) table[row.id] = nb::make_tuple(row.file, row.material, size_pair(row));
        else table[row.id] = nb::make_tuple(row.file, row.material);
    }
    return table;
}

// Must run before the tables are read or set as module attributes; define_material_library calls
// it first.
void build_tables() {
    tables.wall_cladding = texture_table(core::kWallCladding, true).release();
    tables.insulation = texture_table(core::kInsulation, true).release();
    // Roof sheathing rows have no size item; textured_family never reads one for that family.
    tables.roof_sheathing = texture_table(core::kRoofSheathing, false).release();
    tables.roof_cladding = texture_table(core::kRoofCladding, true).release();
    // One asset object per material name, shared by every row that uses it.
    nb::dict assets;
    // Keyed by material name, so every sheathing row that names a material receives the very same
    // tuple object.
    for (const core::TextureRow& asset : core::wall_sheathing_assets())
        assets[asset.material] = nb::make_tuple(asset.file, asset.material, size_pair(asset));
    // The OSB asset is taken from the same dict, so it is the identical tuple that rows using that
    // material hold; a material absent from the asset list makes this lookup fail.
    tables.wall_osb_asset = nb::object(assets[core::wall_osb_asset().material]).release();
    nb::dict rows;
    for (const core::WallSheathingRow& row : core::wall_sheathing_rows()) {
        // None stands for a row with no exterior layer; wall_sheathing tests for it.
        nb::object exterior = row.exterior ? nb::object(assets[row.exterior->material]) : nb::none();
        rows[row.id] = nb::make_tuple(assets[row.base->material], exterior);
    }
    tables.wall_sheathing = rows.release();
}

// (r, g, b, 1.0) from the first three items of getattr(preferences, name,
// None) when it holds three or more, else the default.
core::Rgba preference_color(nb::handle preferences, const char* name, const core::Rgba& fallback) {
    // A missing attribute, or one holding None, gives the fallback.
    nb::object value = preference(preferences, name, nb::none());
    if (value.is_none()) return fallback;
    // PyObject_Length returns -1 with an error set for a value with no length, which is raised
    // instead of falling back.
    Py_ssize_t n = PyObject_Length(value.ptr());
    if (n < 0) throw_host_error();
    if (n < 3) return fallback;
    // Only three items are read and alpha is always 1.0, so (0.2, 0.3, 0.4, 0.9) gives (0.2, 0.3,
    // 0.4, 1.0).
    return {py_float(at(value, 0)), py_float(at(value, 1)), py_float(at(value, 2)), 1.0};
}

// The loader is read from the module at each call, so a replacement set on the module is used;
// callers treat a None result as no image.
nb::object load_image(const ModuleGlobals& g, nb::handle file, nb::handle image_name, const char* description) {
    return g["load_packed_tarvok_image"](file, image_name, description);
}

// Node names come from the prefix: "TARVOK_LUMBER" gives "TARVOK_LUMBER_OUTPUT",
// "TARVOK_LUMBER_PRINCIPLED" and "TARVOK_LUMBER_IMAGE"; use_nodes runs before the nodes are set.
void textured(const ModuleGlobals& g, nb::handle material, const char* prefix, nb::handle image, double roughness) {
    use_nodes(g, material);
    std::string p = prefix;
    textured_nodes(material, {p + "_OUTPUT", p + "_PRINCIPLED", p + "_IMAGE"}, image, {{"Roughness", roughness}});
}

// ---- lumber, gypsum, gutter, soffit and finish fascia ----

nb::object solid_lumber(const ModuleGlobals& g, nb::handle preferences) {
    core::Rgba color = preference_color(preferences, "lumber_color", core::kDefaultLumberColor);
    nb::object material = material_named(g, "TARVOK_LUMBER");
    set_diffuse_color(material, color);
    return material;
}

nb::object wood_lumber(const ModuleGlobals& g, nb::handle preferences) {
    // The image is loaded before the material is named, so a missing image returns None without
    // touching any material.
    nb::object image = load_image(g, text("LUMBERHORZ.jpg"), text("TARVOK_LUMBERHORZ"), "lumber texture");
    if (image.is_none()) return image;
    core::Rgba color = preference_color(preferences, "lumber_color", core::kDefaultLumberColor);
    nb::object material = material_named(g, "TARVOK_LUMBER_WOOD");
    set_diffuse_color(material, color);
    textured(g, material, "TARVOK_LUMBER", image, 0.5);
    set_properties(material, {{"tarvok_material_type", text("LUMBER_WOOD")},
                              {"tarvok_material_schema", nb::int_(1)},
                              {"tarvok_texture_physical_size_inches", text("120 x 5")}});
    return material;
}

// Returns (material, is_wood); (None, False) when materials are off.
nb::object lumber(const ModuleGlobals& g, nb::handle preferences) {
    if (!materials_on(preferences)) return nb::make_tuple(nb::none(), false);
    // The preference defaults to "NO"; wood is tried only for a case-insensitive "YES", and a
    // missing wood image falls back to the solid material.
    if (upper_is(preference(preferences, "lumber_texture", text("NO")), "YES")) {
        nb::object wood = wood_lumber(g, preferences);
        if (!wood.is_none()) return nb::make_tuple(wood, true);
    }
    return nb::make_tuple(solid_lumber(g, preferences), false);
}

nb::object gypsum(const ModuleGlobals& g, nb::handle preferences) {
    if (!materials_on(preferences)) return nb::none();
    core::Rgba color = preference_color(preferences, "gypsum_color", core::kDefaultGypsumColor);
    nb::object material = material_named(g, "TARVOK_GYPSUM");
    set_diffuse_color(material, color);
    set_properties(material, {{"tarvok_material_type", text("GYPSUM")}, {"tarvok_material_schema", nb::int_(1)}});
    return material;
}

nb::object gutter(const ModuleGlobals& g, nb::handle preferences, nb::handle material_id) {
    if (!materials_on(preferences)) return nb::none();
    // Uppercases the id and strips every leading "#", so "#ff8000" becomes "FF8000".
    nb::object color_text = check(PyObject_CallMethod(upper_of(material_id).ptr(), "lstrip", "s", "#"));
    double channel[3];
    for (int k = 0; k < 3; ++k) {
        // Pieces are characters 0–2, 2–4 and 4–6; anything after six characters is ignored, and a
        // text shorter than six gives an empty or short piece.
        nb::object piece = check(PyUnicode_Substring(color_text.ptr(), 2 * k, 2 * k + 2));
        PyObject* value = PyLong_FromUnicodeObject(piece.ptr(), 16);
        // A piece that is not hexadecimal, or is empty, leaves a parse error, which is fetched and
        // handed to geometry_error with the message.
        if (!value) {
            nb::python_error parse;
            geometry_error(g, "The gutter material color is invalid", parse.value());
        }
        nb::object number = nb::steal(value);
        // Python true division by 255.0: "FF8000" gives 1.0, 128/255 ≈ 0.502 and 0.0.
        channel[k] = py_float(check(PyNumber_TrueDivide(number.ptr(), nb::float_(255.0).ptr())));
    }
    nb::object material = material_named(g, "TARVOK_GUTTER");
    set_diffuse_color(material, {channel[0], channel[1], channel[2], 1.0});
    // The stored colour is the stripped uppercase text, such as "FF8000", not the received id.
    set_properties(material, {{"tarvok_material_type", text("GUTTER")},
                              {"tarvok_material_schema", nb::int_(1)},
                              {"tarvok_gutter_color", color_text}});
    return material;
}

nb::object soffit(const ModuleGlobals& g, nb::handle preferences, nb::handle material_id, nb::handle kind) {
    if (!materials_on(preferences)) return nb::none();
    nb::object id = upper_of(material_id);
    // Python equality on the kind as given; -1 means the comparison itself raised.
    int fascia = PyObject_RichCompareBool(kind.ptr(), text("FINISH_FASCIA").ptr(), Py_EQ);
    if (fascia < 0) throw_host_error();
    // A finish fascia accepts only "FASCIAWHITE" and any other kind only "SOFFITWHITE", after
    // uppercasing the id.
    if (!text_is(id, fascia ? "FASCIAWHITE" : "SOFFITWHITE")) {
        nb::object lower = check(PyObject_CallMethod(str_of(kind).ptr(), "lower", nullptr));
        // For kind "SOFFIT" and id "cedar" the message is "Unsupported soffit material: CEDAR".
        geometry_error(g, py_str(concatenate({text("Unsupported "), lower, text(" material: "), id})));
    }
    nb::object material = material_named(g, fascia ? "TARVOK_FINISH_FASCIA" : "TARVOK_SOFFIT");
    set_diffuse_color(material, core::kWhite);
    // The material type records the kind exactly as received.
    set_properties(material, {{"tarvok_material_type", kind},
                              {"tarvok_material_schema", nb::int_(1)},
                              {"tarvok_material_id", id}});
    return material;
}

// ---- textured envelope families ----

nb::object lookup(nb::handle table, nb::handle key) {
    // Borrowed result; null with no error set means a missing key, returned as an invalid object
    // for callers to test with is_valid, while an unhashable key raises.
    PyObject* row = PyDict_GetItemWithError(table.ptr(), key.ptr());
    if (!row && PyErr_Occurred()) throw_host_error();
    return row ? nb::borrow(row) : nb::object();
}

std::string size_text(core::SizeForm form, nb::handle size) {
    double w = py_float(at(size, 0)), h = py_float(at(size, 1));
    // Every form other than Short uses the long text.
    return form == core::SizeForm::Short ? core::short_size_text(w, h) : core::long_size_text(w, h);
}

// Wall cladding, insulation, roof cladding and roof sheathing: one flow.
nb::object textured_family(const ModuleGlobals& g, const core::TexturedFamily& family, nb::handle table,
                           nb::handle preferences, nb::handle material_id) {
    const bool sheathing = family.size_form == core::SizeForm::RoofSheathing;
    if (!materials_on(preferences)) {
        // Roof sheathing returns a bare material, the other families a (material, size) pair, and
        // their disabled results match those shapes.
        if (sheathing) return nb::none();
        return nb::make_tuple(nb::none(), nb::none());
    }
    // AsReceived looks up the id unchanged; the other forms look up the uppercased id.
    nb::object key = family.id_form == core::IdForm::AsReceived ? nb::borrow(material_id) : upper_of(material_id);
    // The error text shows the uppercased id only for the Upper form, otherwise str() of the
    // received id.
    nb::object shown = family.id_form == core::IdForm::Upper ? key : str_of(material_id);
    nb::object row = lookup(table, key);
    if (!row.is_valid()) geometry_error(g, family.message + py_str(shown));
    nb::object file = at(row, 0), name = at(row, 1);
    nb::object material = material_named(g, py_str(name));
    std::string id_text = sheathing ? py_str(material_id) : "";
    // Roof sheathing colour depends on the received id text; the other families use one colour
    // each.
    set_diffuse_color(material, sheathing ? core::roof_sheathing_color(id_text) : family.color);
    nb::object image = load_image(g, file, concatenate({name, text("_IMAGE")}), family.image_description);
    // Without an image the material keeps its plain colour and is still returned.
    if (!image.is_none()) textured(g, material, family.node_prefix, image, family.roughness);
    if (sheathing) {
        // Orientation follows a case-sensitive "_HORZ" ending of the id as received.
        bool horizontal = core::ends_with(id_text, "_HORZ");
        set_properties(material, {{"tarvok_material_type", text(family.material_type)},
                                  {"tarvok_material_id", material_id},
                                  {"tarvok_material_schema", nb::int_(1)},
                                  {"tarvok_texture_physical_size_inches",
                                   text(horizontal ? "96 x 96 staggered" : "96 x 48")},
                                  {"tarvok_sheet_orientation", text(horizontal ? "HORIZONTAL" : "VERTICAL")}});
        return material;
    }
    // The size returned is the row's own (width, height) tuple.
    nb::object size = at(row, 2);
    set_properties(material, {{"tarvok_material_type", text(family.material_type)},
                              {"tarvok_material_id", key},
                              {"tarvok_material_schema", nb::int_(1)},
                              {"tarvok_texture_physical_size_inches", text(size_text(family.size_form, size))}});
    return nb::make_tuple(material, size);
}

nb::object wall_sheathing_layer(const ModuleGlobals& g, nb::handle asset, nb::handle material_id, nb::handle role) {
    // The asset must unpack into exactly three parts: file, material name and (width, height).
    std::vector<HostValuePtr> parts = PyValue(nb::borrow(asset)).unpack(3);
    nb::handle file = object_of(*parts[0]), name = object_of(*parts[1]), size = object_of(*parts[2]);
    nb::object material = material_named(g, py_str(name));
    // The base layer drawn from "WOOD_OSB.jpg" is coloured and tagged as "OSB" whatever sheathing
    // id chose it; every other layer keeps the given id.
    bool base_osb = PyValue(nb::borrow(role)).equals_text("BASE") && parts[0]->equals_text("WOOD_OSB.jpg");
    nb::object resolved = base_osb ? text("OSB") : nb::borrow(material_id);
    set_diffuse_color(material, core::wall_sheathing_color(py_str(resolved)));
    nb::object image = load_image(g, file, concatenate({name, text("_IMAGE")}), core::kWallSheathingDescription);
    if (!image.is_none()) textured(g, material, core::kWallSheathingPrefix, image, core::kWallSheathingRoughness);
    set_properties(material, {{"tarvok_material_type", text("WALL_SHEATHING")},
                              {"tarvok_material_id", resolved},
                              {"tarvok_material_role", role},
                              {"tarvok_material_schema", nb::int_(1)},
                              {"tarvok_texture_physical_size_inches", text(size_text(core::SizeForm::Short, size))}});
    return material;
}

nb::object wall_sheathing(const ModuleGlobals& g, nb::handle preferences, nb::handle material_id) {
    // Returns (base, exterior, base size, exterior size), or four Nones when materials are off.
    if (!materials_on(preferences)) return nb::make_tuple(nb::none(), nb::none(), nb::none(), nb::none());
    nb::object id = upper_of(material_id);
    nb::object row = lookup(tables.wall_sheathing, id);
    if (!row.is_valid()) geometry_error(g, core::kWallSheathingMessage + py_str(id));
    nb::object base_asset = at(row, 0), exterior_asset = at(row, 1);
    nb::object base = wall_sheathing_layer(g, base_asset, id, text("BASE"));
    // A row without an exterior layer yields None for the exterior material and its size.
    if (exterior_asset.is_none()) return nb::make_tuple(base, nb::none(), at(base_asset, 2), nb::none());
    nb::object exterior = wall_sheathing_layer(g, exterior_asset, id, text("EXTERIOR"));
    return nb::make_tuple(base, exterior, at(base_asset, 2), at(exterior_asset, 2));
}

nb::object roof_sheathing_uv_spec(nb::handle material_id, nb::handle inch_scale) {
    nb::object upper = upper_of(material_id);
    // Unlike the roof sheathing creator, this test uppercases the id first, so "osb_horz" counts
    // as horizontal.
    nb::object horizontal = check(PyObject_CallMethod(upper.ptr(), "endswith", "s", "_HORZ"));
    bool flag = horizontal.ptr() == Py_True;
    nb::object u = multiply(nb::float_(96.0), inch_scale);
    // Python multiplication, so inch_scale may be any number type: 0.0254 gives (2.4384, 1.2192,
    // False) for a vertical id.
    nb::object v = multiply(nb::float_(flag ? 96.0 : 48.0), inch_scale);
    return nb::make_tuple(u, v, flag);
}

}  // namespace

void define_material_library(nb::module_& m, const ModuleGlobals& g) {
    // The functions keep this pointer, so the globals object must outlive the module's functions.
    const ModuleGlobals* gp = &g;
    build_tables();
    // .none() lets each of these arguments be passed as None.
    auto pref = "preferences"_a.none();
    auto id = "material_id"_a.none();

    // Returns the preference colour without creating or changing any material.
    m.def("_solid_lumber_color", bound1([](nb::handle preferences) {
        return rgba(preference_color(preferences, "lumber_color", core::kDefaultLumberColor));
    }), pref);
    m.def("_ensure_solid_lumber_material", bound1([gp](nb::handle p) { return solid_lumber(*gp, p); }), pref);
    m.def("_ensure_wood_lumber_material", bound1([gp](nb::handle p) { return wood_lumber(*gp, p); }), pref);
    m.def("_ensure_lumber_material", bound1([gp](nb::handle p) { return lumber(*gp, p); }), pref);
    m.def("_ensure_ceiling_gypsum_material", bound1([gp](nb::handle p) { return gypsum(*gp, p); }), pref);
    m.def("_ensure_gutter_material", bound2([gp](nb::handle p, nb::handle i) { return gutter(*gp, p, i); }), pref, id);
    m.def("_ensure_soffit_material",
          bound3([gp](nb::handle p, nb::handle i, nb::handle k) { return soffit(*gp, p, i, k); }), pref, id,
          "kind"_a.none());

    // The attribute is the same dict the creator below reads.
    m.attr("_WALL_CLADDING_MATERIALS") = tables.wall_cladding;
    m.def("_ensure_wall_cladding_material", bound2([gp](nb::handle p, nb::handle i) {
        return textured_family(*gp, core::kWallCladding, tables.wall_cladding, p, i);
    }), pref, id);
    m.attr("_INSULATION_MATERIALS") = tables.insulation;
    m.def("_ensure_insulation_material", bound2([gp](nb::handle p, nb::handle i) {
        return textured_family(*gp, core::kInsulation, tables.insulation, p, i);
    }), pref, id);
    m.def("_roof_sheathing_uv_spec", bound2([](nb::handle i, nb::handle s) { return roof_sheathing_uv_spec(i, s); }),
          id, "inch_scale"_a.none());
    m.def("_roof_sheathing_color", bound1([](nb::handle i) { return rgba(core::roof_sheathing_color(py_str(i))); }), id);
    m.attr("_ROOF_SHEATHING_MATERIALS") = tables.roof_sheathing;
    m.def("_ensure_roof_sheathing_material", bound2([gp](nb::handle p, nb::handle i) {
        return textured_family(*gp, core::kRoofSheathing, tables.roof_sheathing, p, i);
    }), pref, id);
    m.attr("_ROOF_CLADDING_MATERIALS") = tables.roof_cladding;
    m.def("_ensure_roof_cladding_material", bound2([gp](nb::handle p, nb::handle i) {
        return textured_family(*gp, core::kRoofCladding, tables.roof_cladding, p, i);
    }), pref, id);
    m.def("_wall_sheathing_color", bound1([](nb::handle i) { return rgba(core::wall_sheathing_color(py_str(i))); }), id);
    m.def("_ensure_wall_sheathing_image_material", bound3([gp](nb::handle a, nb::handle i, nb::handle r) {
        return wall_sheathing_layer(*gp, a, i, r);
    }), "asset"_a.none(), id, "role"_a.none());
    m.attr("_WALL_OSB_ASSET") = tables.wall_osb_asset;
    m.attr("_WALL_SHEATHING_MATERIALS") = tables.wall_sheathing;
    m.def("_ensure_wall_sheathing_materials",
          bound2([gp](nb::handle p, nb::handle i) { return wall_sheathing(*gp, p, i); }), pref, id);
}

}  // namespace tarvok::py::scene
