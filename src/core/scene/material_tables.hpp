// The fixed material data of the scene: connector-plate materials, the
// textured envelope families and their tables, the small colour families,
// and the texts every material writes.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvok::scene {

using Rgba = std::array<double, 4>;

// ---- connector-plate materials ----
struct PlateMaterial {
    const char* image_file;
    const char* image_name;
    const char* image_label;
    const char* material_name;
    Rgba color;
    const char* output_node;
    const char* principled_node;
    const char* image_node;
    std::optional<double> metallic;  // not written when absent
    double roughness;
    const char* material_type;
    const char* size_text;
};
extern const PlateMaterial kMetalPlateMaterial;
extern const PlateMaterial kWoodPlateMaterial;

// ---- shader nodes of a textured material ----
inline constexpr const char* kOutputNodeType = "ShaderNodeOutputMaterial";
inline constexpr const char* kPrincipledNodeType = "ShaderNodeBsdfPrincipled";
inline constexpr const char* kImageNodeType = "ShaderNodeTexImage";
inline constexpr std::array<double, 2> kOutputNodeLocation{430.0, 0.0};
inline constexpr std::array<double, 2> kPrincipledNodeLocation{120.0, 0.0};
inline constexpr std::array<double, 2> kImageNodeLocation{-220.0, 0.0};

// ---- small families ----
inline constexpr Rgba kDefaultLumberColor{1.0, 0.9490196078431372, 0.8, 1.0};
inline constexpr Rgba kDefaultGypsumColor{0.9764705882352941, 0.9764705882352941, 0.996078431372549, 1.0};
inline constexpr Rgba kWhite{1.0, 1.0, 1.0, 1.0};

// ---- textured envelope families ----
struct TextureRow {
    const char* id;
    const char* file;
    const char* material;
    double width;
    double height;
};

struct WallSheathingRow {
    const char* id;
    const TextureRow* base;
    const TextureRow* exterior;  // nullptr: none
};

enum class SizeForm { Short, Long, RoofSheathing };
// How a family reads the id: every use upper-cased; looked up upper-cased but
// shown in the message as received; or as received everywhere.
enum class IdForm { Upper, UpperLookupOnly, AsReceived };

struct TexturedFamily {
    const char* message;  // followed by the id
    const char* node_prefix;
    Rgba color;           // unused where a colour rule decides
    double roughness;
    const char* image_description;
    const char* material_type;
    SizeForm size_form;
    IdForm id_form;
    std::span<const TextureRow> rows;
};

extern const TexturedFamily kWallCladding;
extern const TexturedFamily kInsulation;
extern const TexturedFamily kRoofSheathing;
extern const TexturedFamily kRoofCladding;

// Wall sheathing: the assets (the OSB asset first) and the rows by id.
const TextureRow& wall_osb_asset();
std::span<const TextureRow> wall_sheathing_assets();
std::span<const WallSheathingRow> wall_sheathing_rows();
inline constexpr const char* kWallSheathingMessage = "Unsupported wall sheathing material: ";
inline constexpr const char* kWallSheathingPrefix = "TARVOK_WALL_SHEATH";
inline constexpr double kWallSheathingRoughness = 0.65;
inline constexpr const char* kWallSheathingDescription = "wall sheathing texture";

const TextureRow* find_row(std::span<const TextureRow> rows, std::string_view id);
const WallSheathingRow* find_wall_sheathing_row(std::string_view id);

Rgba roof_sheathing_color(std::string_view material_id);
Rgba wall_sheathing_color(std::string_view material_id);
bool ends_with(std::string_view text, std::string_view suffix);
bool starts_with(std::string_view text, std::string_view prefix);

// "w x h" with each number in the general format ("5.5 x 7") or in its
// shortest round-trip form ("48.0 x 36.0").
std::string short_size_text(double width, double height);
std::string long_size_text(double width, double height);

// ---- target collections ----
struct CollectionRole {
    const char* override_name;
    const char* key;
};
// The fifteen roles in result order.
std::span<const CollectionRole> collection_roles();
// The override arguments in argument order (after `context`).
std::span<const char* const> collection_override_arguments();

}  // namespace tarvok::scene
