// The plate plans of the post and fan types (King post, Queen post, Fan, Mod
// Queen, Mod Fan) and of the multi-Fink types (Double, Triple, Quad Fink).
//
// King post has no datums: its plates follow the peak read with the
// dimensions, a single plate stands at the king post's foot, and its vertical
// heel is variant A. Every other type has the top-chord heel pair at its first
// top-chord panel points, turned by the angle of the web that lands there
// (Queen post guards that angle's rise itself), and vertical heel variant B.
#include "../web/fink_family.hpp"
#include "../web/post_family.hpp"
#include "plate_plan.hpp"

namespace tarvok::plates {

namespace {

using T = Turn;

constexpr PlateRow kKingFixed[] = {
    {"PL2", kPeakX, kPeakY, 4.0, 4.0, T::None},
};

constexpr PlateRow kQueenFixed[] = {
    {"PL3", kPeakX, kPeakY, 4.0, 4.0, T::None},
    {"PL6", kPeakX, kBottomZ, 7.0, 4.0, T::None},
};

constexpr PlateRow kFanFixed[] = {
    {"PL4", kPeakX, kPeakY, 4.0, 4.0, T::None},
    {"PL3", datum("x3"), datum("y3"), 4.0, 2.0, T::Quarter},
    {"PL5", datum("x5"), datum("y3"), 4.0, 2.0, T::Quarter},
    {"PL8", datum("x5"), kBottomZ, 8.0, 4.0, T::None},
    {"PL9", datum("x3"), kBottomZ, 8.0, 4.0, T::None},
};

constexpr PlateRow kModQueenFixed[] = {
    {"PL4", kPeakX, kPeakY, 4.0, 4.0, T::None},
    {"PL3", datum("x3"), datum("y3"), 4.0, 4.0, T::MinusPhi},
    {"PL5", datum("x5"), datum("y3"), 4.0, 4.0, T::PlusPhi},
    {"PL8", datum("x8"), kBottomZ, 4.0, 4.0, T::None},
    {"PL9", kPeakX, kBottomZ, 8.0, 4.0, T::None},
    {"PL10", datum("x10"), kBottomZ, 4.0, 4.0, T::None},
};

constexpr PlateRow kModFanFixed[] = {
    {"PL5", datum("x5"), datum("y5"), 4.0, 4.0, T::None},
    {"PL4", datum("x4"), datum("y4"), 4.0, 4.0, T::MinusPhi},
    {"PL6", datum("x6"), datum("y4"), 4.0, 4.0, T::PlusPhi},
    {"PL3", datum("x3"), datum("y3"), 4.0, 2.0, T::Quarter},
    {"PL7", datum("x7"), datum("y3"), 4.0, 2.0, T::Quarter},
    {"PL10", datum("x7"), kBottomZ, 8.0, 4.0, T::None},
    {"PL12", datum("x3"), kBottomZ, 8.0, 4.0, T::None},
    {"PL11", datum("x5"), kBottomZ, 8.0, 4.0, T::None},
};

constexpr PlateRow kDoubleFinkFixed[] = {
    {"PL4", kPeakX, kPeakY, 4.0, 4.0, T::None},
    {"PL3", datum("x3"), datum("y3"), 4.0, 4.0, T::MinusPhi},
    {"PL5", datum("x5"), datum("y3"), 4.0, 4.0, T::PlusPhi},
    {"PL8", datum("x8"), kBottomZ, 4.0, 4.0, T::None},
    {"PL9", datum("x9"), kBottomZ, 4.0, 4.0, T::None},
    {"PL10", datum("x10"), kBottomZ, 4.0, 4.0, T::None},
    {"PL11", datum("x11"), kBottomZ, 4.0, 4.0, T::None},
};

constexpr PlateRow kTripleFinkFixed[] = {
    {"PL5", datum("x5"), datum("y5"), 4.0, 4.0, T::None},
    {"PL4", datum("x4"), datum("y4"), 4.0, 4.0, T::MinusPhi},
    {"PL6", datum("x6"), datum("y4"), 4.0, 4.0, T::PlusPhi},
    {"PL3", datum("x3"), datum("y3"), 4.0, 4.0, T::MinusPhi},
    {"PL7", datum("x7"), datum("y3"), 4.0, 4.0, T::PlusPhi},
    {"PL10", datum("x10"), kBottomZ, 4.0, 4.0, T::None},
    {"PL11", datum("x11"), kBottomZ, 4.0, 4.0, T::None},
    {"PL12", datum("x12"), kBottomZ, 4.0, 4.0, T::None},
    {"PL13", datum("x13"), kBottomZ, 4.0, 4.0, T::None},
    {"PL14", datum("x14"), kBottomZ, 4.0, 4.0, T::None},
    {"PL15", datum("x15"), kBottomZ, 4.0, 4.0, T::None},
};

constexpr PlateRow kQuadFinkFixed[] = {
    {"PL6", datum("x6"), datum("y6"), 4.0, 4.0, T::None},
    {"PL5", datum("x5"), datum("y5"), 4.0, 4.0, T::MinusPhi},
    {"PL7", datum("x7"), datum("y5"), 4.0, 4.0, T::PlusPhi},
    {"PL4", datum("x4"), datum("y4"), 4.0, 4.0, T::MinusPhi},
    {"PL8", datum("x8"), datum("y4"), 4.0, 4.0, T::PlusPhi},
    {"PL3", datum("x3"), datum("y3"), 4.0, 4.0, T::MinusPhi},
    {"PL9", datum("x9"), datum("y3"), 4.0, 4.0, T::PlusPhi},
    {"PL12", datum("x12"), kBottomZ, 4.0, 4.0, T::None},
    {"PL13", datum("x13"), kBottomZ, 4.0, 4.0, T::None},
    {"PL14", datum("x14"), kBottomZ, 4.0, 4.0, T::None},
    {"PL15", datum("x15"), kBottomZ, 4.0, 4.0, T::None},
    {"PL16", datum("x16"), kBottomZ, 4.0, 4.0, T::None},
    {"PL17", datum("x17"), kBottomZ, 4.0, 4.0, T::None},
    {"PL18", datum("x18"), kBottomZ, 4.0, 4.0, T::None},
    {"PL19", datum("x19"), kBottomZ, 4.0, 4.0, T::None},
};

}  // namespace

constinit const PlatePlanDescriptor kKingPlates{
    &web::kKingSolver, {"PL1", "PL3"}, 4.0, 3.0, true, VerticalVariant::A, king_post_foot("PL4"), kKingFixed,
};

constinit const PlatePlanDescriptor kQueenPlates{
    &web::kQueenSolver, {"PL1", "PL5"}, 5.0, 3.0, true, VerticalVariant::B,
    top_chord_pair(same_names({"PL2", "PL4"}), mirrored("x2"), "kpx4", "cwx4", "cwy4", true), kQueenFixed,
};

constinit const PlatePlanDescriptor kFanPlates{
    &web::kFanSolver, {"PL1", "PL5"}, 5.0, 3.0, false, VerticalVariant::B,
    top_chord_pair(same_names({"PL2", "PL4"}), datum("x6"), "x9", "w3x3", "w3y3"), kFanFixed,
};

constinit const PlatePlanDescriptor kModQueenPlates{
    &web::kModQueenSolver, {"PL1", "PL5"}, 5.0, 3.0, false, VerticalVariant::B,
    top_chord_pair(same_names({"PL2", "PL4"}), datum("x6"), "x10", "w4x3", "w4y3"), kModQueenFixed,
};

// Mod Fan names its right top-chord/web plate "PL4" with WEDGE and SLIDER
// heels, "PL8" with STANDARD and VERTICAL ones.
constinit const PlatePlanDescriptor kModFanPlates{
    &web::kModFanSolver, {"PL1", "PL9"}, 5.0, 3.0, false, VerticalVariant::B,
    top_chord_pair({{{"PL2", "PL8"}, {"PL2", "PL4"}, {"PL2", "PL4"}, {"PL2", "PL8"}}}, datum("x8"), "x12", "w4x3",
                   "w4y3"),
    kModFanFixed,
};

constinit const PlatePlanDescriptor kDoubleFinkPlates{
    &web::kDoubleFinkSolver, {"PL1", "PL5"}, 5.0, 3.0, false, VerticalVariant::B,
    top_chord_pair(same_names({"PL2", "PL4"}), datum("x6"), "x11", "w4x3", "w4y3"), kDoubleFinkFixed,
};

constinit const PlatePlanDescriptor kTripleFinkPlates{
    &web::kTripleFinkSolver, {"PL1", "PL9"}, 5.0, 3.0, false, VerticalVariant::B,
    top_chord_pair(same_names({"PL2", "PL8"}), datum("x8"), "x15", "w6x3", "w6y3"), kTripleFinkFixed,
};

constinit const PlatePlanDescriptor kQuadFinkPlates{
    &web::kQuadFinkSolver, {"PL1", "PL11"}, 6.0, 4.0, false, VerticalVariant::B,
    top_chord_pair(same_names({"PL2", "PL10"}), datum("x10"), "x19", "w8x3", "w8y3"), kQuadFinkFixed,
};

}  // namespace tarvok::plates
