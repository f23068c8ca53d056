// Descriptors of the five post and fan web types.
#include "post_family.hpp"
#include "post_layout.hpp"

namespace tarvok::web {
namespace {

// The geometry fields King Post's core members read, in the same order as the king_post header
// lists them; the descriptor passes them on as core_fields.
constexpr const char* kKingPostFields[] = {"web_depth", "peak_x", "peak_y", "bottom_chord_top", "phi"};
// The fields read by king_vertical_members, the King Post's own vertical heel, passed on as
// vertical_fields.
constexpr const char* kKingVerticalFields[] = {"phi", "web_depth", "span", "bottom_chord_top", "peak_x"};

}  // namespace

// Builds the template's sliders first, so any error slider_members raises, such as its depth
// check, comes before anything else here. Only then does it flip each grain, so SLDRL ends at -phi
// and SLDRR at +phi. King and Queen use it.
Members post_slider_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    Members out = slider_members(desc, geometry);
    // Negation turns each grain angle to the other side, so an angle a becomes -a.
    for (MemberProfile& m : out) m.grain_angle = -m.grain_angle;
    return out;
}

// Has no datums to compute. It wraps the single king post into a one-member list, so the King
// Post's web is KP alone.
Members king_post_members(const FinkGeometry& geometry) { return Members{king_post(geometry)}; }

// King Post has datums set to nullptr, leaving it no datums function. Of the five descriptors
// here, it alone sets web_form, core_fields and vertical_fields.
constinit const WebDescriptor kKingSolver{
    .module = "king_truss_solver",
    .suffix = "king",
    .token = "KING_POST",
    .alias = "KINGPOST",
    .type_name = "King Post",
    .type_word = "King",
    .error_name = "KingCalculationError",
    .error_doc = "Raised when the captured parameters cannot produce a King Post truss.",
    .slider_divisor = 8.0,
    .datums = nullptr,
    .core_members = &king_post_members,
    .wedge = &wedge_members,
    .slider = &post_slider_members,
    .vertical = &king_vertical_members,
    .strut_keys = HeelStrutKeys{},
    .has_guard_nonzero = false,
    .web_form = WebMembersForm{"_king_post", true, true},
    .core_fields = kKingPostFields,
    .vertical_fields = kKingVerticalFields,
};

// Queen shares the King Post's reversed sliders. Its strut keys name datums from queen_datums: the
// diagonal corner cwx4, cwy4 and the angle theta1.
constinit const WebDescriptor kQueenSolver{
    .module = "queen_truss_solver",
    .suffix = "queen",
    .token = "QUEEN_POST",
    .alias = "QUEENPOST",
    .type_name = "Queen Post",
    .type_word = "Queen",
    .error_name = "QueenCalculationError",
    .error_doc = "Raised when the captured parameters cannot produce a Queen Post truss.",
    .slider_divisor = 8.0,
    .datums = &queen_datums,
    .core_members = &queen_core_members,
    .wedge = &wedge_members,
    .slider = &post_slider_members,
    .vertical = &vertical_members,
    .strut_keys = HeelStrutKeys{"cwx4", "cwy4", "theta1"},
    .has_guard_nonzero = false,
};

// Fan uses the template's slider_members unchanged. Its strut keys take the W3 corner with theta2.
constinit const WebDescriptor kFanSolver{
    .module = "fan_truss_solver",
    .suffix = "fan",
    .token = "FAN",
    .alias = nullptr,
    .type_name = "Fan",
    .type_word = "Fan",
    .error_name = "FanCalculationError",
    .error_doc = "Raised when the captured parameters cannot produce a Fan truss.",
    .slider_divisor = 8.0,
    .datums = &fan_datums,
    .core_members = &fan_core_members,
    .wedge = &wedge_members,
    .slider = &slider_members,
    .vertical = &vertical_members,
    .strut_keys = HeelStrutKeys{"w3x3", "w3y3", "theta2"},
    .has_guard_nonzero = false,
};

// Mod Queen's strut keys take the W4 corner, w4x3 and w4y3, with theta4.
constinit const WebDescriptor kModQueenSolver{
    .module = "modqueen_truss_solver",
    .suffix = "modqueen",
    .token = "MOD_QUEEN",
    .alias = "MODQUEEN",
    .type_name = "Mod Queen",
    .type_word = "Mod Queen",
    .error_name = "ModQueenCalculationError",
    .error_doc = "Raised when the captured parameters cannot produce a Mod Queen truss.",
    .slider_divisor = 8.0,
    .datums = &modqueen_datums,
    .core_members = &modqueen_core_members,
    .wedge = &wedge_members,
    .slider = &slider_members,
    .vertical = &vertical_members,
    .strut_keys = HeelStrutKeys{"w4x3", "w4y3", "theta4"},
    .has_guard_nonzero = false,
};

// Mod Fan numbers its angles by diagonal: W4, the outermost, carries theta3.
constinit const WebDescriptor kModFanSolver{
    .module = "modfan_truss_solver",
    .suffix = "modfan",
    .token = "MOD_FAN",
    .alias = "MODFAN",
    .type_name = "Mod Fan",
    .type_word = "Mod Fan",
    .error_name = "ModFanCalculationError",
    .error_doc = "Raised when the captured parameters cannot produce a Mod Fan truss.",
    .slider_divisor = 8.0,
    .datums = &modfan_datums,
    .core_members = &modfan_core_members,
    .wedge = &wedge_members,
    .slider = &slider_members,
    .vertical = &vertical_members,
    .strut_keys = HeelStrutKeys{"w4x3", "w4y3", "theta3"},
    .has_guard_nonzero = false,
};

}  // namespace tarvok::web
