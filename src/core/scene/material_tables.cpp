/*
 * Holds the constant tables the scene builder reads for materials: the two plate materials, four
 * textured families with their id rows, the wall sheathing assets and the sheathing choices built
 * from them, and the collection roles. Lookups are linear scans by exact id that return a pointer
 * into a static table, or null when no row matches. Helpers give the color of a sheathing choice
 * from its id and format a texture size as text.
 */
#include "material_tables.hpp"

#include <cstdio>

#include "text.hpp"

namespace tarvok::scene {

// The metal plate sets a value of 0.35 in the field the wood plate leaves empty; each plate's size
// text is given as a literal rather than built from numbers.
const PlateMaterial kMetalPlateMaterial{
    "METAL_MPC.jpg", "TARVOK_METAL_MPC", "connector-plate texture", "TARVOK_METAL_MPC", {0.65, 0.65, 0.65, 1.0},
    "TARVOK_MPC_OUTPUT", "TARVOK_MPC_PRINCIPLED", "TARVOK_MPC_IMAGE", 0.35, 0.45, "METAL_CONNECTOR_PLATE",
    "2 x 1.375"};
const PlateMaterial kWoodPlateMaterial{
    "WOOD_PLYWOOD2.jpg", "TARVOK_WOOD_PLYWOOD2", "wood-gusset texture", "TARVOK_WOOD_GUSSET", {0.82, 0.7, 0.5, 1.0},
    "TARVOK_WOOD_GUSSET_OUTPUT", "TARVOK_WOOD_GUSSET_PRINCIPLED", "TARVOK_WOOD_GUSSET_IMAGE", std::nullopt, 0.55,
    "WOOD_GUSSET_PLATE", "96 x 48"};

namespace {

// Each row holds an id, an image file, a material name and a texture size (the last two numbers).
// find_row compares ids exactly, so case matters.
constexpr TextureRow kWallCladdingRows[] = {
    {"HARDI_CM_HM", "HARDIPLANK_CEDARMILL_HEATHERED_MOSS.jpg", "TARVOK_WALL_CLADDING_HARDI_CM_HM", 5.5, 7.0},
    {"HARDI_CM_KB", "HARDIPLANK_CEDARMILL_KHAKI_BROWN.jpg", "TARVOK_WALL_CLADDING_HARDI_CM_KB", 5.5, 7.0},
    {"HARDI_CM_CR", "HARDIPLANK_CEDARMILL_COUNTRYLANE_RED.jpg", "TARVOK_WALL_CLADDING_HARDI_CM_CR", 5.5, 7.0},
    {"HARDI_CM_BB", "HARDIPLANK_CEDARMILL_BOOTHBAY_BLUE.jpg", "TARVOK_WALL_CLADDING_HARDI_CM_BB", 5.5, 7.0},
    {"HARDI_CM_NG", "HARDIPLANK_CEDARMILL_NIGHT_GRAY.jpg", "TARVOK_WALL_CLADDING_HARDI_CM_NG", 5.5, 7.0},
    {"HARDI_CM_SB", "HARDIPLANK_CEDARMILL_SANDSTONE_BEIGE.jpg", "TARVOK_WALL_CLADDING_HARDI_CM_SB", 5.5, 7.0},
    {"BRICK_RED", "BRICK_RED.jpg", "TARVOK_WALL_CLADDING_BRICK_RED", 58.0, 37.0},
    {"WOOD_SHINGLES", "CEDAR_SHINGLES.jpg", "TARVOK_WALL_CLADDING_WOOD_SHINGLES", 55.0, 55.0},
    {"STUCCO_LIGHT_TAN", "STUCCO_LIGHT_TAN.jpg", "TARVOK_WALL_CLADDING_STUCCO_LIGHT_TAN", 24.0, 24.0},
};

// Insulation sizes are formatted with the long form, because kInsulation uses SizeForm::Long.
constexpr TextureRow kInsulationRows[] = {
    {"PFG", "PINK_FIBERGLASS.jpg", "TARVOK_INSULATION_PFG", 48.0, 36.0},
    {"YFG", "YELLOW_FIBERGLASS.jpg", "TARVOK_INSULATION_YFG", 48.0, 36.0},
    {"BFG", "BLOWN_FIBERGLASS.jpg", "TARVOK_INSULATION_BFG", 22.5, 22.5},
    {"RKW", "ROCKWOOL.jpg", "TARVOK_INSULATION_RKW", 22.5, 22.5},
    {"CLL", "CELLULOSE.jpg", "TARVOK_INSULATION_CLL", 22.5, 45.0},
};

// Roof sheathing rows have no size of their own (the UV spec decides it).
constexpr TextureRow kRoofSheathingRows[] = {
    {"OSB", "WOOD_OSB.jpg", "TARVOK_ROOF_SHEATHING_OSB", 0.0, 0.0},
    {"OSB_HORZ", "WOOD_OSB_HORZ.jpg", "TARVOK_ROOF_SHEATHING_OSB_HORZ", 0.0, 0.0},
    {"PLY", "WOOD_PLYWOOD1.jpg", "TARVOK_ROOF_SHEATHING_PLY", 0.0, 0.0},
    {"PLY_HORZ", "WOOD_PLY_HORZ.jpg", "TARVOK_ROOF_SHEATHING_PLY_HORZ", 0.0, 0.0},
};

// WOOD_SHINGLES also appears among the wall cladding rows with the same image and size, but under
// a different material name.
constexpr TextureRow kRoofCladdingRows[] = {
    {"DB", "Cambridge_Dual_Black.jpg", "TARVOK_ROOF_CLADDING_DB", 55.2, 35.372},
    {"WW", "Cambridge_Weatherwood.jpg", "TARVOK_ROOF_CLADDING_WW", 55.2, 35.372},
    {"DW", "Cambridge_Driftwood.jpg", "TARVOK_ROOF_CLADDING_DW", 55.2, 35.372},
    {"EC", "Cambridge_Earthtone_Cedar.jpg", "TARVOK_ROOF_CLADDING_EC", 55.2, 35.372},
    {"HS", "Cambridge_Harvard_Slate.jpg", "TARVOK_ROOF_CLADDING_HS", 55.2, 35.372},
    {"AR", "Cambridge_Aged_Redwood.jpg", "TARVOK_ROOF_CLADDING_AR", 55.2, 35.372},
    {"DG", "Cambridge_Dual_Grey.jpg", "TARVOK_ROOF_CLADDING_DG", 55.2, 35.372},
    {"DR", "Cambridge_Dual_Brown.jpg", "TARVOK_ROOF_CLADDING_DR", 55.2, 35.372},
    {"CG", "Cambridge_Charcoal_Grey.jpg", "TARVOK_ROOF_CLADDING_CG", 55.2, 35.372},
    {"FABRAL_5V_AB", "Fabral_5V_Antique_Bronze.jpg", "TARVOK_ROOF_CLADDING_FABRAL_5V_AB", 24.0, 24.0},
    {"FABRAL_5V_BR", "Fabral_5V_Brick_Red.jpg", "TARVOK_ROOF_CLADDING_FABRAL_5V_BR", 24.0, 24.0},
    {"FABRAL_5V_EG", "Fabral_5V_Evergreen.jpg", "TARVOK_ROOF_CLADDING_FABRAL_5V_EG", 24.0, 24.0},
    {"WOOD_SHINGLES", "CEDAR_SHINGLES.jpg", "TARVOK_ROOF_CLADDING_WOOD_SHINGLES", 55.0, 55.0},
};

// Wall sheathing assets; `id` is unused (assets are named by their material).
constexpr TextureRow kWallAssets[] = {
    {"", "WOOD_OSB.jpg", "TARVOK_WALL_SHEATHING_OSB", 12.0, 9.875},
    {"", "WOOD_OSB_HORZ.jpg", "TARVOK_WALL_SHEATHING_OSB_HORZ", 96.0, 96.0},
    {"", "WOOD_OSB_VERT.jpg", "TARVOK_WALL_SHEATHING_OSB_VERT", 48.0, 9.888},
    {"", "TYVEK.jpg", "TARVOK_WALL_SHEATHING_TYVEK", 72.48, 96.0},
    {"", "FELT.png", "TARVOK_WALL_SHEATHING_FELT", 36.0, 34.0},
    {"", "WOOD_PLYWOOD2.jpg", "TARVOK_WALL_SHEATHING_PLY", 96.0, 48.0},
    {"", "WOOD_PLY_HORZ.jpg", "TARVOK_WALL_SHEATHING_PLY_HORZ", 96.0, 96.0},
    {"", "WOOD_PLY_VERT.jpg", "TARVOK_WALL_SHEATHING_PLY_VERT", 48.0, 96.0},
    {"", "ZIP_716.jpg", "TARVOK_WALL_SHEATHING_ZIP_716", 96.0, 96.0},
    {"", "ZIP_12.jpg", "TARVOK_WALL_SHEATHING_ZIP_12", 96.0, 96.0},
    {"", "DENSGLASS.jpg", "TARVOK_WALL_SHEATHING_DENSGLASS", 96.0, 96.0},
};
// The enumerators index kWallAssets, so they must stay in the table's order; a row added there
// needs its enumerator at the same place.
enum WallAsset { OSB, OSB_HORZ, OSB_VERT, TYVEK, FELT, PLY, PLY_HORZ, PLY_VERT, ZIP_716, ZIP_12, DENSGLASS };

// Each choice names a base asset and an optional second one, null when there is none. The four
// layered choices (OSB_TYVEK, OSB_FELT, ZIP_716, ZIP_12) all take OSB as their base.
constexpr WallSheathingRow kWallSheathingRows[] = {
    {"OSB", &kWallAssets[OSB], nullptr},
    {"OSB_HORZ", &kWallAssets[OSB_HORZ], nullptr},
    {"OSB_VERT", &kWallAssets[OSB_VERT], nullptr},
    {"OSB_TYVEK", &kWallAssets[OSB], &kWallAssets[TYVEK]},
    {"OSB_FELT", &kWallAssets[OSB], &kWallAssets[FELT]},
    {"PLY", &kWallAssets[PLY], nullptr},
    {"PLY_HORZ", &kWallAssets[PLY_HORZ], nullptr},
    {"PLY_VERT", &kWallAssets[PLY_VERT], nullptr},
    {"ZIP_716", &kWallAssets[OSB], &kWallAssets[ZIP_716]},
    {"ZIP_12", &kWallAssets[OSB], &kWallAssets[ZIP_12]},
    {"DENSGLASS", &kWallAssets[DENSGLASS], nullptr},
};

// Each role pairs an override argument name with a collection name.
constexpr CollectionRole kRoles[] = {
    {"assembly_collection_override", "tarvok_truss"},
    {"content_collection_override", "roof_truss_collection"},
    {"framing_collection_override", "roof_frame_collection"},
    {"roof_rafter_collection_override", "roof_rafter_collection"},
    {"plate_collection_override", "roof_mpc_collection"},
    {"hardware_collection_override", "roof_bolt_collection"},
    {"sheath_collection_override", "roof_sheath_collection"},
    {"wall_sheath_collection_override", "wall_sheath_collection"},
    {"wall_clad_collection_override", "wall_clad_collection"},
    {"wall_gypsum_collection_override", "wall_gypsum_collection"},
    {"batten_collection_override", "roof_batten_collection"},
    {"clad_collection_override", "roof_clad_collection"},
    {"gutter_collection_override", "roof_gutter_collection"},
    {"soffit_collection_override", "roof_soffit_collection"},
    {"insulation_collection_override", "roof_insul_collection"},
};

// This list has the same fifteen names as kRoles, in a different order: content before assembly,
// and plate and hardware before framing.
constexpr const char* kOverrideArguments[] = {
    "content_collection_override", "assembly_collection_override", "plate_collection_override",
    "hardware_collection_override", "framing_collection_override", "roof_rafter_collection_override",
    "sheath_collection_override", "wall_sheath_collection_override", "wall_clad_collection_override",
    "wall_gypsum_collection_override", "batten_collection_override", "clad_collection_override",
    "gutter_collection_override", "soffit_collection_override", "insulation_collection_override",
};

// %g keeps six significant digits and drops trailing zeros: 5.5 gives "5.5", 58.0 gives "58", and
// 1234567 gives "1.23457e+06".
std::string general_number(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace

// With the short form, a 5.5 by 7.0 row reads "5.5 x 7".
const TexturedFamily kWallCladding{"Unsupported wall cladding material: ", "TARVOK_WALL_CLAD", {0.8, 0.8, 0.8, 1.0},
                                   0.65, "gable wall cladding texture", "GABLE_WALL_CLADDING", SizeForm::Short,
                                   IdForm::Upper, kWallCladdingRows};
const TexturedFamily kInsulation{"Unsupported ceiling insulation material: ", "TARVOK_INSUL", {1.0, 0.75, 0.78, 1.0},
                                 0.65, "ceiling insulation texture", "CEILING_INSULATION", SizeForm::Long,
                                 IdForm::Upper, kInsulationRows};
// Its rows carry zero sizes, so this family uses the RoofSheathing size form instead of the row
// values.
const TexturedFamily kRoofSheathing{"Unsupported roof sheathing material: ", "TARVOK_SHEATH", {0.0, 0.0, 0.0, 1.0},
                                    0.65, "roof sheathing texture", "ROOF_SHEATHING", SizeForm::RoofSheathing,
                                    IdForm::AsReceived, kRoofSheathingRows};
const TexturedFamily kRoofCladding{"Unsupported roof cladding material: ", "TARVOK_ROOF_CLAD", {0.42, 0.36, 0.29, 1.0},
                                   0.55, "roof cladding texture", "ROOF_CLADDING", SizeForm::Long,
                                   IdForm::UpperLookupOnly, kRoofCladdingRows};

// This is the same row that the layered sheathing choices use as their base.
const TextureRow& wall_osb_asset() { return kWallAssets[OSB]; }

std::span<const TextureRow> wall_sheathing_assets() { return kWallAssets; }
std::span<const WallSheathingRow> wall_sheathing_rows() { return kWallSheathingRows; }

// Returns the first row whose id equals `id`, or null when none does.
const TextureRow* find_row(std::span<const TextureRow> rows, std::string_view id) {
    for (const TextureRow& row : rows)
        if (id == row.id) return &row;
    return nullptr;
}

const WallSheathingRow* find_wall_sheathing_row(std::string_view id) {
    for (const WallSheathingRow& row : kWallSheathingRows)
        if (id == row.id) return &row;
    return nullptr;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal in
// starts_with.
bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

Rgba roof_sheathing_color(std::string_view material_id) {
    // PLY and PLY_HORZ take the plywood color; every other id, known or not, takes the default.
    if (starts_with(material_id, "PLY")) return {0.72, 0.53, 0.3, 1.0};
    return {0.55, 0.38, 0.2, 1.0};
}

// The tests run in order: PLY and ZIP match by prefix, the other three by exact id. OSB, OSB_HORZ,
// OSB_VERT and any unknown id fall through to the last color.
Rgba wall_sheathing_color(std::string_view material_id) {
    if (starts_with(material_id, "PLY")) return {0.72, 0.53, 0.3, 1.0};
    if (material_id == "DENSGLASS") return {0.82, 0.72, 0.38, 1.0};
    if (starts_with(material_id, "ZIP")) return {0.2, 0.64, 0.3, 1.0};
    if (material_id == "OSB_TYVEK") return {0.92, 0.92, 0.92, 1.0};
    if (material_id == "OSB_FELT") return {0.12, 0.12, 0.12, 1.0};
    return {0.55, 0.38, 0.2, 1.0};
}

// short_size_text(55.0, 55.0) gives "55 x 55".
std::string short_size_text(double width, double height) {
    return general_number(width) + " x " + general_number(height);
}

std::string long_size_text(double width, double height) { return repr_float(width) + " x " + repr_float(height); }

// Both spans view static arrays, so they stay valid for the program's life.
std::span<const CollectionRole> collection_roles() { return kRoles; }
std::span<const char* const> collection_override_arguments() { return kOverrideArguments; }

}  // namespace tarvok::scene
