// Descriptors of the five post and fan web types, and the pieces their
// layouts share.
#include "post_family.hpp"

#include <cmath>
#include <stdexcept>

namespace tarvok::web {
namespace {

constexpr const char* kKingPostFields[] = {"web_depth", "peak_x", "peak_y", "bottom_chord_top", "phi"};
constexpr const char* kKingVerticalFields[] = {"phi", "web_depth", "span", "bottom_chord_top", "peak_x"};

}  // namespace

std::string invalid_dimensions(const WebDescriptor& desc, const std::string& what) {
    return std::string("The selected dimensions produce an invalid ") + desc.type_word + " " + what;
}

std::vector<Point> mirrored_points(double span, const std::vector<Point>& points) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(Point{span - p[0], p[1]});
    return out;
}

double DatumsReader::operator()(std::string_view key) {
    const std::size_t n = entries_.size();
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (next_ + step) % n;
        if (entries_[i].first == key) {
            next_ = i;
            return entries_[i].second;
        }
    }
    throw std::out_of_range("datums key missing: " + std::string(key));
}

Datums finite_datums(const WebDescriptor& desc, Datums datums) {
    for (const auto& [key, value] : datums.entries()) {
        if (!std::isfinite(value)) fail(desc, std::string("The selected dimensions produce a non-finite ") +
                                                  desc.type_word + " datum " + key);
    }
    return datums;
}

Members post_slider_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    Members out = slider_members(desc, geometry);
    for (MemberProfile& m : out) m.grain_angle = -m.grain_angle;
    return out;
}

Members king_post_members(const FinkGeometry& geometry) { return Members{king_post(geometry)}; }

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
