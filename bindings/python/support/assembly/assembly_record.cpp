// The design record of an assembly: one table of rows (key, value, when),
// written onto the assembly empty as custom properties in table order.
#include "support/assembly/assembly_builder.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;

namespace {

// Names which BuildPlans member a row reads its field from; plan() maps each value to that member.
// None is for rows that read no plan and maps to Python None.
enum class Plan {
    None,
    Geometry,
    Array,
    Plate,
    Tie,
    Return,
    Envelope,
    GableSheathing,
    GableCladding,
    Framing,
    HeelBlock,
    Batten,
    Cladding,
    Gypsum,
    Gutter,
    Soffit,
    Insulation,
};

// How a row's value is made.
enum class Form {
    Field,       // the plan's field as it stands
    YesNo,       // "YES" / "NO" of the field's truth
    Count,       // len() of the field
    Present,     // 1 when the field is not none, else 0
    Integer,     // a constant integer
    Text,        // a constant text
    Collection,  // the name of a target collection (`number` is its role)
    Special,     // one of the values below (`number`)
};

// Picks the computed value of a Form::Special row. It is unscoped so that it converts into
// Row::number, and value_of casts it back.
enum Special {
    kObjectType,
    kUuid,
    kGeneratorVersion,
    kTrussType,
    kPlatesOption,
    kTiesOption,
    kHeelBlockKind,
    kHeelBlockCount,
    kRoofCladdingCount,
    kArrayFlavor,
    kParametersJson,
    kPlacementJson,
};

// Checked by holds() before a row is written; a row whose condition fails leaves its key unset
// instead of writing an empty value.
enum class When {
    Always,
    WoodPlates,   // the plate plan is enabled and of the type "WOOD"
    WedgeDepth,   // the truss has a wedge depth
    SliderDepth,  // the truss has a slider depth
    TrussType,    // key 21 reads back as the row's text
};

// One property of the record: its key, how its value is made and when it is written. Fields that a
// row's form does not read keep their defaults.
struct Row {
    const char* key;
    Form form;
    Plan plan = Plan::None;
    const char* field = nullptr;
    // Read by form: the value for Integer rows, the collection role for Collection rows, and the
    // Special enumerator for Special rows.
    long long number = 0;
    // The constant for Text rows. For web-schema rows it is the truss type that the stored truss
    // type must equal.
    const char* text = nullptr;
    When when = When::Always;
};

// Each builder fills only the fields its form reads, so the table states one row per line.
constexpr Row plan_field(const char* key, Plan plan, const char* name, When when = When::Always) {
    return {key, Form::Field, plan, name, 0, nullptr, when};
}
constexpr Row yes_no(const char* key, Plan plan, const char* name) { return {key, Form::YesNo, plan, name}; }
constexpr Row count(const char* key, Plan plan, const char* name) { return {key, Form::Count, plan, name}; }
constexpr Row present(const char* key, Plan plan, const char* name) { return {key, Form::Present, plan, name}; }
constexpr Row integer(const char* key, long long value) { return {key, Form::Integer, Plan::None, nullptr, value}; }
constexpr Row constant(const char* key, const char* value) {
    return {key, Form::Text, Plan::None, nullptr, 0, value};
}
constexpr Row collection(const char* key, int role) { return {key, Form::Collection, Plan::None, nullptr, role}; }
constexpr Row special(const char* key, Special which) { return {key, Form::Special, Plan::None, nullptr, which}; }
// Writes the integer 1 under its key, but only when the truss type already written to the assembly
// equals truss_type; holds() decides this.
constexpr Row web_schema(const char* key, const char* truss_type) {
    return {key, Form::Integer, Plan::None, nullptr, 1, truss_type, When::TrussType};
}

// Written top to bottom, and the order matters: tarvok_truss_type must come before the web-schema
// rows, because holds() reads it back from the assembly. Each web-schema row names a different
// truss type, so one of them matches at most.
constexpr Row kRecord[] = {
    special("tarvok_object_type", kObjectType),
    special("tarvok_assembly_uuid", kUuid),
    integer("tarvok_schema_version", 1),
    special("tarvok_generator_version", kGeneratorVersion),
    collection("tarvok_collection_name", 0),
    collection("tarvok_content_collection_name", 1),
    collection("tarvok_frame_collection_name", 2),
    collection("tarvok_roof_rafter_collection_name", 3),
    collection("tarvok_plate_collection_name", 4),
    collection("tarvok_hardware_collection_name", 5),
    collection("tarvok_sheath_collection_name", 6),
    collection("tarvok_wall_sheath_collection_name", 7),
    collection("tarvok_wall_clad_collection_name", 8),
    collection("tarvok_wall_gypsum_collection_name", 9),
    collection("tarvok_batten_collection_name", 10),
    collection("tarvok_clad_collection_name", 11),
    collection("tarvok_gutter_collection_name", 12),
    collection("tarvok_soffit_collection_name", 13),
    collection("tarvok_insulation_collection_name", 14),
    constant("tarvok_family", "COMMON"),
    special("tarvok_truss_type", kTrussType),
    plan_field("tarvok_heel_type", Plan::Geometry, "heel_type"),
    special("tarvok_plates_option", kPlatesOption),
    plan_field("tarvok_plate_type", Plan::Plate, "plate_type"),
    plan_field("tarvok_plate_thickness", Plan::Plate, "thickness"),
    special("tarvok_ties_option", kTiesOption),
    plan_field("tarvok_tie_type", Plan::Tie, "tie_type"),
    plan_field("tarvok_tie_inset", Plan::Tie, "tie_inset"),
    plan_field("tarvok_wood_heel_plate_length", Plan::Plate, "heel_plate_length", When::WoodPlates),
    plan_field("tarvok_wood_tc_web_plate_length", Plan::Plate, "tc_web_plate_length", When::WoodPlates),
    plan_field("tarvok_wood_peak_plate_length", Plan::Plate, "peak_plate_length", When::WoodPlates),
    plan_field("tarvok_wood_bc_web_plate_length", Plan::Plate, "bc_web_plate_length", When::WoodPlates),
    plan_field("tarvok_wedge_depth", Plan::Geometry, "wedge_depth", When::WedgeDepth),
    plan_field("tarvok_slider_depth", Plan::Geometry, "slider_depth", When::SliderDepth),
    integer("tarvok_geometry_schema", 26),
    web_schema("tarvok_king_schema", "KING_POST"),
    web_schema("tarvok_queen_schema", "QUEEN_POST"),
    web_schema("tarvok_howe_schema", "HOWE"),
    web_schema("tarvok_fan_schema", "FAN"),
    web_schema("tarvok_modqueen_schema", "MOD_QUEEN"),
    web_schema("tarvok_double_fink_schema", "DOUBLE_FINK"),
    web_schema("tarvok_double_howe_schema", "DOUBLE_HOWE"),
    web_schema("tarvok_modfan_schema", "MOD_FAN"),
    web_schema("tarvok_triple_fink_schema", "TRIPLE_FINK"),
    web_schema("tarvok_triple_howe_schema", "TRIPLE_HOWE"),
    web_schema("tarvok_quad_fink_schema", "QUAD_FINK"),
    web_schema("tarvok_quad_howe_schema", "QUAD_HOWE"),
    web_schema("tarvok_penta_howe_schema", "PENTA_HOWE"),
    integer("tarvok_roof_return_schema", 1),
    yes_no("tarvok_roof_return_option", Plan::Return, "enabled"),
    plan_field("tarvok_roof_return_type", Plan::Return, "return_type"),
    plan_field("tarvok_roof_return_pitch", Plan::Return, "pitch"),
    plan_field("tarvok_roof_return_extension", Plan::Return, "extension"),
    plan_field("tarvok_roof_return_length", Plan::Return, "length"),
    plan_field("tarvok_roof_return_minimum_length", Plan::Return, "minimum_length"),
    plan_field("tarvok_roof_return_returnext2", Plan::Return, "returnext2"),
    plan_field("tarvok_roof_return_returnext2mod", Plan::Return, "returnext2mod"),
    count("tarvok_roof_return_framing_count", Plan::Return, "framing_solids"),
    count("tarvok_roof_return_sheathing_count", Plan::Return, "return_sheathing_solids"),
    count("tarvok_roof_return_main_sheathing_count", Plan::Return, "main_sheathing_solids"),
    count("tarvok_roof_return_cladding_count", Plan::Return, "return_cladding_solids"),
    count("tarvok_roof_return_main_cladding_count", Plan::Return, "main_cladding_solids"),
    plan_field("tarvok_roof_return_full_spacing_source_length", Plan::Return, "full_spacing_source_length"),
    plan_field("tarvok_roof_return_full_actual_boundary_span", Plan::Return, "full_actual_boundary_span"),
    yes_no("tarvok_roof_sheathing_option", Plan::Envelope, "sheathing_enabled"),
    plan_field("tarvok_roof_sheathing_material", Plan::Envelope, "material_id"),
    integer("tarvok_roof_envelope_schema", 2),
    plan_field("tarvok_roof_front_y", Plan::Envelope, "front_y"),
    plan_field("tarvok_roof_back_y", Plan::Envelope, "back_y"),
    plan_field("tarvok_roof_fascia_type", Plan::Envelope, "fascia_type"),
    plan_field("tarvok_roof_fascia_extension", Plan::Envelope, "fascia_extension"),
    plan_field("tarvok_roof_rake_extension", Plan::Envelope, "rake_extension"),
    integer("tarvok_gable_sheathing_schema", 1),
    yes_no("tarvok_gable_sheathing_option", Plan::GableSheathing, "primary_enabled"),
    yes_no("tarvok_gable_sheathing_2_option", Plan::GableSheathing, "secondary_enabled"),
    count("tarvok_gable_sheathing_panel_count", Plan::GableSheathing, "panels"),
    integer("tarvok_gable_cladding_schema", 1),
    yes_no("tarvok_gable_cladding_option", Plan::GableCladding, "enabled"),
    plan_field("tarvok_gable_cladding_material", Plan::GableCladding, "material_id"),
    plan_field("tarvok_gable_cladding_thickness", Plan::GableCladding, "thickness"),
    plan_field("tarvok_gable_cladding_gap", Plan::GableCladding, "gap"),
    count("tarvok_gable_cladding_count", Plan::GableCladding, "solids"),
    integer("tarvok_eave_gable_framing_schema", 2),
    yes_no("tarvok_eave_gable_framing_deferred", Plan::Framing, "deferred_for_roof_return"),
    count("tarvok_eave_gable_framing_count", Plan::Framing, "solids"),
    yes_no("tarvok_structural_outlookers", Plan::Framing, "structural_outlookers"),
    integer("tarvok_heel_block_schema", 1),
    yes_no("tarvok_heel_block_option", Plan::HeelBlock, "enabled"),
    plan_field("tarvok_heel_block_orientation", Plan::HeelBlock, "orientation"),
    special("tarvok_heel_block_kind", kHeelBlockKind),
    special("tarvok_heel_block_count", kHeelBlockCount),
    yes_no("tarvok_heel_block_holes", Plan::HeelBlock, "holes_enabled"),
    plan_field("tarvok_heel_block_hole_diameter", Plan::HeelBlock, "hole_diameter"),
    integer("tarvok_roof_batten_schema", 1),
    yes_no("tarvok_roof_batten_option", Plan::Batten, "enabled"),
    count("tarvok_roof_batten_count", Plan::Batten, "solids"),
    yes_no("tarvok_counter_batten_option", Plan::Batten, "counter_enabled"),
    yes_no("tarvok_roof_batten_peak_effective", Plan::Batten, "peak_effective"),
    integer("tarvok_roof_cladding_schema", 1),
    yes_no("tarvok_roof_cladding_option", Plan::Cladding, "enabled"),
    yes_no("tarvok_roof_cladding_deferred", Plan::Cladding, "deferred_for_roof_return"),
    plan_field("tarvok_roof_cladding_material", Plan::Cladding, "material_id"),
    special("tarvok_roof_cladding_count", kRoofCladdingCount),
    yes_no("tarvok_ridge_cap_option", Plan::Cladding, "ridge_cap_enabled"),
    present("tarvok_ridge_cap_count", Plan::Cladding, "ridge_cap"),
    integer("tarvok_ceiling_gypsum_schema", 1),
    yes_no("tarvok_ceiling_gypsum_option", Plan::Gypsum, "enabled"),
    present("tarvok_ceiling_gypsum_count", Plan::Gypsum, "gypsum"),
    yes_no("tarvok_ceiling_batten_option", Plan::Gypsum, "battens_enabled"),
    count("tarvok_ceiling_batten_count", Plan::Gypsum, "battens"),
    integer("tarvok_gutter_schema", 1),
    yes_no("tarvok_gutter_option", Plan::Gutter, "enabled"),
    yes_no("tarvok_gutter_deferred", Plan::Gutter, "deferred_for_wrapped_return"),
    plan_field("tarvok_gutter_style", Plan::Gutter, "style"),
    plan_field("tarvok_gutter_material", Plan::Gutter, "material_id"),
    count("tarvok_gutter_count", Plan::Gutter, "gutters"),
    count("tarvok_downspout_count", Plan::Gutter, "downspouts"),
    integer("tarvok_soffit_schema", 1),
    yes_no("tarvok_soffit_deferred", Plan::Soffit, "deferred_for_roof_return"),
    yes_no("tarvok_finish_fascia_option", Plan::Soffit, "finish_fascia_enabled"),
    yes_no("tarvok_soffit_option", Plan::Soffit, "soffit_enabled"),
    plan_field("tarvok_soffit_type", Plan::Soffit, "soffit_type"),
    count("tarvok_soffit_count", Plan::Soffit, "solids"),
    integer("tarvok_insulation_schema", 1),
    yes_no("tarvok_ceiling_insulation_option", Plan::Insulation, "enabled"),
    plan_field("tarvok_ceiling_insulation_type", Plan::Insulation, "insulation_type"),
    plan_field("tarvok_ceiling_insulation_material", Plan::Insulation, "material_id"),
    plan_field("tarvok_ceiling_insulation_depth", Plan::Insulation, "depth"),
    plan_field("tarvok_ceiling_insulation_heel_height", Plan::Insulation, "heel_height"),
    count("tarvok_ceiling_insulation_count", Plan::Insulation, "solids"),
    special("tarvok_array_flavor", kArrayFlavor),
    plan_field("tarvok_gable_mode", Plan::Array, "gable_mode"),
    plan_field("tarvok_truss_count", Plan::Array, "truss_count"),
    special("tarvok_parameters_json", kParametersJson),
    special("tarvok_placement_json", kPlacementJson),
};

// Writes kRecord onto one assembly. It keeps references to its inputs and plans, so it must not
// outlive them; write_design_record uses it for one call only.
class Record {
public:
    Record(const ModuleGlobals& g, nb::handle assembly, const RecordInputs& inputs, const BuildPlans& plans)
        : g_(g), assembly_(assembly), inputs_(inputs), plans_(plans) {}

    // Works through the rows in table order, skipping a row whose condition fails and otherwise
    // storing its value under its key. A host error thrown by a row ends the loop, and the rows
    // before it stay written.
    void write() {
        for (const Row& row : kRecord) {
            if (!holds(row.when, row.text)) continue;
            nb::object value = value_of(row);
            set_property(assembly_, text(row.key), value);
        }
    }

private:
    // Returns a borrowed handle to the plan a row names, read from plans_ each time.
    nb::handle plan(Plan which) const {
        switch (which) {
            case Plan::Geometry: return plans_.geometry;
            case Plan::Array: return plans_.array_plan;
            case Plan::Plate: return plans_.plate_plan;
            case Plan::Tie: return plans_.tie_plan;
            case Plan::Return: return plans_.roof_return_plan;
            case Plan::Envelope: return plans_.roof_envelope;
            case Plan::GableSheathing: return plans_.gable_sheathing_plan;
            case Plan::GableCladding: return plans_.gable_cladding_plan;
            case Plan::Framing: return plans_.eave_gable_framing_plan;
            case Plan::HeelBlock: return plans_.heel_block_plan;
            case Plan::Batten: return plans_.roof_batten_plan;
            case Plan::Cladding: return plans_.roof_cladding_plan;
            case Plan::Gypsum: return plans_.ceiling_gypsum_plan;
            case Plan::Gutter: return plans_.gutter_plan;
            case Plan::Soffit: return plans_.soffit_plan;
            case Plan::Insulation: return plans_.insulation_plan;
            case Plan::None: break;
        }
        return nb::none();
    }

    // len() of a Python object. PyObject_Length returns -1 with an error set when the object has
    // no length, so a Count row whose field is None raises and stops the write.
    static long long length(nb::handle value) {
        Py_ssize_t n = PyObject_Length(value.ptr());
        if (n < 0) throw_host_error();
        return n;
    }
    // Uses Python equality, so any object whose __eq__ accepts the text can match, not only a str;
    // an __eq__ that raises becomes a host error.
    static bool equals(nb::handle value, const char* ascii) {
        int r = PyObject_RichCompareBool(value.ptr(), text(ascii).ptr(), Py_EQ);
        if (r < 0) throw_host_error();
        return r == 1;
    }

    bool holds(When when, const char* truss_type) {
        switch (when) {
            case When::Always: return true;
            case When::WoodPlates:
                // plate_type is read only when the plate plan is enabled.
                return truth(field(plans_.plate_plan, "enabled")) &&
                       equals(field(plans_.plate_plan, "plate_type"), "WOOD");
            case When::WedgeDepth: return !field(plans_.geometry, "wedge_depth").is_none();
            case When::SliderDepth: return !field(plans_.geometry, "slider_depth").is_none();
            case When::TrussType:
                // The web-type rows read the truss type back from the empty,
                // once, and write at most one key.
                if (web_schema_done_) return false;
                // Reads the item once per Record, at the first web-schema row that is reached; a
                // missing key raises through check.
                if (!truss_type_read_.is_valid())
                    truss_type_read_ = check(PyObject_GetItem(assembly_.ptr(), text("tarvok_truss_type").ptr()));
                // Example: if the stored type is "HOWE", the KING_POST and QUEEN_POST rows compare
                // false and are skipped. The HOWE row then writes tarvok_howe_schema = 1 and sets
                // web_schema_done_, and every later web-schema row returns false at once. A type
                // that matches none leaves no schema key written.
                web_schema_done_ = equals(truss_type_read_, truss_type);
                return web_schema_done_;
        }
        return false;
    }

    // json.dumps with sort_keys=True, so the stored text does not depend on the order in which the
    // dict's keys were inserted.
    nb::object json_sorted(nb::handle value) const {
        return field(g_["json"], "dumps")(value, "sort_keys"_a = true);
    }

    // Each form except Special returns from the first switch. Special rows fall through to the
    // second, which reads row.number as the Special enumerator.
    nb::object value_of(const Row& row) {
        switch (row.form) {
            case Form::Field: return field(plan(row.plan), row.field);
            // Follows Python truthiness, so an empty list, 0 or None gives NO.
            case Form::YesNo: return text(truth(field(plan(row.plan), row.field)) ? "YES" : "NO");
            case Form::Count: return nb::int_(length(field(plan(row.plan), row.field)));
            // Only None counts as absent; a present value that is empty or false still gives 1.
            case Form::Present: return nb::int_(field(plan(row.plan), row.field).is_none() ? 0 : 1);
            case Form::Integer: return nb::int_(row.number);
            case Form::Text: return text(row.text);
            // row.number is the collection role, 0 to 14 in kRecord, and is used directly as the
            // index into inputs_.collections. That sequence must therefore hold an entry for each
            // of these roles. The stored value is the entry's name attribute.
            case Form::Collection: return field(inputs_.collections[row.number], "name");
            case Form::Special: break;
        }
        switch (static_cast<Special>(row.number)) {
            case kObjectType: return text(inputs_.temporary ? "TRUSS_ASSEMBLY_TEMP" : "TRUSS_ASSEMBLY");
            // A new uuid4 is drawn on every write, so writing the record again gives the assembly
            // a new uuid.
            case kUuid: return str_of(field(g_["uuid"], "uuid4")());
            case kGeneratorVersion: return g_["ADDON_VERSION_STRING"];
            case kTrussType: {
                // parameters.get("truss_type", "FINK"): a missing key falls back to FINK before
                // normalizing. The normalized value is the one the web-schema rows later compare
                // against.
                nb::object value =
                    check(PyObject_CallMethod(inputs_.parameters.ptr(), "get", "ss", "truss_type", "FINK"));
                return g_["normalize_common_truss_type"](value);
            }
            case kPlatesOption:
                // plates_option defaults to OFF when the parameters lack it.
                return upper_of(check(PyObject_CallMethod(inputs_.parameters.ptr(), "get", "ss", "plates_option", "OFF")));
            case kTiesOption: return text(truth(field(plans_.tie_plan, "enabled")) ? "ON" : "OFF");
            case kHeelBlockKind:
                return text(truth(field(plans_.heel_block_plan, "manufactured_panels")) ? "PANEL" : "BLOCK");
            case kHeelBlockCount: {
                nb::handle p = plans_.heel_block_plan;
                // Sum of three lengths: 4 blocks, 2 panel members and 6 panel plates give 12.
                return nb::int_(length(field(p, "blocks")) + length(field(p, "panel_members")) +
                                length(field(p, "panel_plates")));
            }
            case kRoofCladdingCount:
                // The main cladding list plus both roof-return cladding lists, e.g. 10 + 2 + 3 =
                // 15. The two return lists are also written separately by the roof-return count
                // rows.
                return nb::int_(length(field(plans_.roof_cladding_plan, "cladding_solids")) +
                                length(field(plans_.roof_return_plan, "return_cladding_solids")) +
                                length(field(plans_.roof_return_plan, "main_cladding_solids")));
            case kArrayFlavor:
                return text(truth(field(plans_.array_plan, "uses_removal_array")) ? "REMOVAL_AWARE" : "NORMAL");
            case kParametersJson: return json_sorted(inputs_.parameters);
            // The placement result is stored as sorted-key JSON, like the parameters.
            case kPlacementJson: return json_sorted(inputs_.placement_result);
        }
        // Reached only when number holds a value outside Special.
        return nb::none();
    }

    const ModuleGlobals& g_;
    nb::handle assembly_;
    const RecordInputs& inputs_;
    const BuildPlans& plans_;
    // The truss type read back from the assembly and reused by the following web-schema rows. It
    // stays invalid until the first of those rows is reached.
    nb::object truss_type_read_;
    // Becomes true once a web-schema row has matched; the web-schema rows after it then skip
    // without comparing.
    bool web_schema_done_ = false;
};

}  // namespace

void write_design_record(const ModuleGlobals& g, nb::handle assembly, const RecordInputs& inputs,
                         const BuildPlans& plans) {
    // The temporary Record lives only for this call, so its references to the caller's arguments
    // stay valid.
    Record(g, assembly, inputs, plans).write();
}

void write_base_matrix(const ModuleGlobals& g, nb::handle assembly) {
    // The assembly's matrix_world is turned into rows by _matrix_rows and stored as JSON under
    // tarvok_base_matrix_json. Unlike the record's JSON values, it is dumped without key sorting.
    nb::object rows = g["_matrix_rows"](field(assembly, "matrix_world"));
    nb::object json_text = field(g["json"], "dumps")(rows);
    set_properties(assembly, {{"tarvok_base_matrix_json", json_text}});
}

}  // namespace tarvok::py::scene
