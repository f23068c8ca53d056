// The metal-plate plan of every web type but Fink: one frame, driven by a
// per-type descriptor.
//
// A plan call reads the plate settings first ("plates_option": only "ON"
// switches plates on; "plate_type": "WOOD" gives the disabled plan silently,
// any other type but "METAL" fails; "plate_thickness", 0.06 in by default).
// An enabled call then reads the geometry by attribute (span, scarf_total,
// bottom_chord_top, the peak fields where the type keeps them, phi,
// heel_type as str(v).upper()), computes the type's datums once (the very
// function the type's web solver publishes, with its own error class), the
// web-plate angle where the type has one, and lays out:
//   1. the heel recipe of the heel type: its heel plates, the type's heel
//      pair, and (SLIDER) the slider plates;
//   2. the type's fixed plates, a table of rows;
//   3. the gable-end plates of the plate core.
// Plates keep the plan's order; names may repeat and are never changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "../web/web_solver.hpp"
#include "plates.hpp"

namespace tarvok::plates {

// ---- one number of a plate ----

// What a coordinate starts from.
enum class Base : std::uint8_t {
    Datum,    // d[key]
    BottomZ,  // bottom_chord_top
    PeakX,    // peak_x: kept from the dimensions when the type reads it there, else read when the plate is made
    PeakY,    // peak_y: likewise
};

// Half a web depth added or taken off last.
enum class WebHalf : std::uint8_t { None, Plus, Minus };

// base, then (mirrored) span - base, then +/- web_depth * 0.5: the
// groupings of the plate tables, e.g. span - d["x16"] + w.
struct Coord {
    Base base = Base::Datum;
    const char* key = nullptr;
    bool mirrored = false;
    WebHalf web_half = WebHalf::None;

    constexpr Coord plus_web_half() const { return Coord{base, key, mirrored, WebHalf::Plus}; }
    constexpr Coord minus_web_half() const { return Coord{base, key, mirrored, WebHalf::Minus}; }
};

constexpr Coord datum(const char* key) { return Coord{Base::Datum, key, false, WebHalf::None}; }
// span - d[key]
constexpr Coord mirrored(const char* key) { return Coord{Base::Datum, key, true, WebHalf::None}; }
inline constexpr Coord kBottomZ{Base::BottomZ};
inline constexpr Coord kPeakX{Base::PeakX};
inline constexpr Coord kPeakY{Base::PeakY};

enum class Turn : std::uint8_t { None, Quarter, MinusPhi, PlusPhi };

// One fixed plate: name, centre, size in inches (through inch()), turn.
struct PlateRow {
    const char* name;
    Coord x;
    Coord z;
    double width;
    double height;
    Turn turn;
};

// ---- the heel pair ----

enum class HeelPairKind : std::uint8_t {
    // Two plates on the bottom chord at the feet of the outermost verticals:
    // first at `first` (right), then at `second` (left); 4 x 2 a quarter
    // turn, or with a VERTICAL heel 5 x 3 unturned and moved half a web depth
    // towards its own heel.
    BottomChord,
    // Two plates where the first top-chord panel point is: left at
    // (d["x2"], d["y2"]), right at (`right_x`, d["y2"]), 2 x 4 turned -/+ the
    // web-plate angle; with a VERTICAL heel 5 x 4 at (d[strut_x],
    // d[strut_y]) and its mirror, turned -/+ phi.
    TopChord,
    // One plate at the foot of the king post (peak_x, bottom_chord_top): 4 x 2
    // a quarter turn, with a VERTICAL heel 7 x 4 unturned.
    KingPostFoot,
};

// Recipes in the order the heel type is tested.
enum Recipe : std::uint8_t { kStandard, kWedge, kSlider, kVertical };

// The names of a pair in plan order.
using PairNames = std::array<const char*, 2>;

struct HeelPair {
    HeelPairKind kind;
    std::array<PairNames, 4> names;  // by Recipe (KingPostFoot: the first name only)
    Coord first;                     // BottomChord: right-hand station
    Coord second;                    // BottomChord: left-hand station
    Coord right_x;                   // TopChord: right-hand panel point
    const char* angle_key;           // TopChord: B of atan((d[B] - d["x2"]) / (d["y2"] - bottom_z))
    bool guards_rise;                // TopChord: |d["y2"] - bottom_z| <= 1e-12 fails first
    const char* strut_x;             // TopChord, VERTICAL heel
    const char* strut_y;
};

constexpr std::array<PairNames, 4> same_names(PairNames names) { return {names, names, names, names}; }

constexpr HeelPair bottom_chord_pair(PairNames names, Coord first, Coord second) {
    return HeelPair{HeelPairKind::BottomChord, same_names(names), first, second, {}, nullptr, false, nullptr, nullptr};
}

constexpr HeelPair top_chord_pair(std::array<PairNames, 4> names, Coord right_x, const char* angle_key,
                                  const char* strut_x, const char* strut_y, bool guards_rise = false) {
    return HeelPair{HeelPairKind::TopChord, names, {}, {}, right_x, angle_key, guards_rise, strut_x, strut_y};
}

constexpr HeelPair king_post_foot(const char* name) {
    return HeelPair{HeelPairKind::KingPostFoot, same_names({name, nullptr}), {}, {}, {}, nullptr, false, nullptr,
                    nullptr};
}

// ---- the descriptor of one type ----

enum class VerticalVariant : std::uint8_t {
    // "PLHL"/"PLHR" 4 x 2 a quarter turn at (scarf / 2, bottom_z), "PLHLT"/
    // "PLHRT" 4 x 3 along the top chord at (scarf, tan(phi) * web_depth).
    A,
    // "PLHL"/"PLHR" 5 x 4 at (scarf, bottom_z), "PLHLT"/"PLHRT" 4 x 2 a
    // quarter turn at (scarf / 2, scarf / 2 * tan(phi)).
    B,
};

struct PlatePlanDescriptor {
    // The type's web solver: its type word (messages), datums function
    // (nullptr: the type has none), slider reach span / slider_divisor, and
    // the names of its module and datums function.
    const web::WebDescriptor* web;
    PairNames standard_heel;  // STANDARD heel plates (left, right)
    double standard_width;    // inches
    double standard_height;
    bool peak_with_dimensions;  // peak_x, peak_y read right after bottom_chord_top
    VerticalVariant vertical;
    HeelPair heel_pair;
    std::span<const PlateRow> fixed;
};

// "calculate_<suffix>_plate_plan"
inline std::string plate_plan_entry(const PlatePlanDescriptor& desc) {
    return std::string("calculate_") + desc.web->suffix + "_plate_plan";
}

// The plan of `geometry` (read by attribute, only where a step needs it).
MetalPlatePlan calculate_plate_plan(const PlatePlanDescriptor& desc, const HostValue& geometry,
                                    const Parameters& parameters, const HostValue& unit_system);

// ---- the thirteen types ----

extern const PlatePlanDescriptor kHowePlates;
extern const PlatePlanDescriptor kDoubleHowePlates;
extern const PlatePlanDescriptor kTripleHowePlates;
extern const PlatePlanDescriptor kQuadHowePlates;
extern const PlatePlanDescriptor kPentaHowePlates;

extern const PlatePlanDescriptor kKingPlates;
extern const PlatePlanDescriptor kQueenPlates;
extern const PlatePlanDescriptor kFanPlates;
extern const PlatePlanDescriptor kModQueenPlates;
extern const PlatePlanDescriptor kModFanPlates;
extern const PlatePlanDescriptor kDoubleFinkPlates;
extern const PlatePlanDescriptor kTripleFinkPlates;
extern const PlatePlanDescriptor kQuadFinkPlates;

}  // namespace tarvok::plates
