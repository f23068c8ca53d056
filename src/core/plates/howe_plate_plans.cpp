// The plate plans of the Howe family: Howe, Double, Triple, Quad and Penta
// Howe. Each has standard heel plates, the bottom-chord heel pair at the feet
// of its outermost verticals, vertical heel variant A, and fixed plates at the
// peak, at the top of every vertical on its peak-side face, at the foot of
// the king post and at the heel-side foot of every inner vertical.
#include "../web/howe_family.hpp"
#include "plate_plan.hpp"

namespace tarvok::plates {

namespace {

using T = Turn;

constexpr PlateRow kHoweFixed[] = {
    {"PL3", kPeakX, kPeakY, 4.0, 4.0, T::None},
    {"PL2", datum("swx2"), datum("swy3"), 5.0, 3.0, T::MinusPhi},
    {"PL4", datum("swx2r"), datum("swy3"), 5.0, 3.0, T::PlusPhi},
    {"PL7", kPeakX, kBottomZ, 8.0, 4.0, T::None},
};

constexpr PlateRow kDoubleHoweFixed[] = {
    {"PL4", kPeakX, kPeakY, 4.0, 4.0, T::None},
    {"PL2", datum("w4x2"), datum("w4y3"), 5.0, 3.0, T::MinusPhi},
    {"PL3", datum("w2x2"), datum("w2y3"), 5.0, 3.0, T::MinusPhi},
    {"PL5", datum("w2x2r"), datum("w2y3"), 5.0, 3.0, T::PlusPhi},
    {"PL6", datum("w4x2r"), datum("w4y3"), 5.0, 3.0, T::PlusPhi},
    {"PL10", datum("x10"), kBottomZ, 8.0, 4.0, T::None},
    {"PL9", datum("x9").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL11", datum("x11").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
};

constexpr PlateRow kTripleHoweFixed[] = {
    {"PL4", datum("x5"), kPeakY, 4.0, 4.0, T::None},
    {"PL2", datum("w6x2"), datum("w6y3"), 5.0, 3.0, T::MinusPhi},
    {"PL3", datum("w4x2"), datum("w4y3"), 5.0, 3.0, T::MinusPhi},
    {"PL4", datum("w2x2"), datum("w2y3"), 5.0, 3.0, T::MinusPhi},
    {"PL6", datum("w2x2r"), datum("w2y3"), 5.0, 3.0, T::PlusPhi},
    {"PL7", datum("w4x2r"), datum("w4y3"), 5.0, 3.0, T::PlusPhi},
    {"PL8", datum("w6x2r"), datum("w6y3"), 5.0, 3.0, T::PlusPhi},
    {"PL13", datum("x13"), kBottomZ, 8.0, 4.0, T::None},
    {"PL11", datum("x11").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL12", datum("x12").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL14", datum("x14").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL15", datum("x15").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
};

constexpr PlateRow kQuadHoweFixed[] = {
    {"PL4", datum("x5"), kPeakY, 4.0, 4.0, T::None},
    {"PL2", datum("w6x2"), datum("w6y3"), 5.0, 3.0, T::MinusPhi},
    {"PL2B", datum("w8x2"), datum("w8y3"), 5.0, 3.0, T::MinusPhi},
    {"PL3", datum("w4x2"), datum("w4y3"), 5.0, 3.0, T::MinusPhi},
    {"PL4", datum("w2x2"), datum("w2y3"), 5.0, 3.0, T::MinusPhi},
    {"PL6", datum("w2x2r"), datum("w2y3"), 5.0, 3.0, T::PlusPhi},
    {"PL7", datum("w4x2r"), datum("w4y3"), 5.0, 3.0, T::PlusPhi},
    {"PL8", datum("w6x2r"), datum("w6y3"), 5.0, 3.0, T::PlusPhi},
    {"PL8B", datum("w8x2r"), datum("w8y3"), 5.0, 3.0, T::PlusPhi},
    {"PL13", datum("x13"), kBottomZ, 8.0, 4.0, T::None},
    {"PL11", datum("x11").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL11B", mirrored("x16").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL12", datum("x12").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL14", datum("x14").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL15", datum("x15").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL15B", datum("x16").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
};

constexpr PlateRow kPentaHoweFixed[] = {
    {"PL4", datum("x5"), kPeakY, 4.0, 4.0, T::None},
    {"PL2", datum("w6x2"), datum("w6y3"), 5.0, 3.0, T::MinusPhi},
    {"PL2B", datum("w8x2"), datum("w8y3"), 5.0, 3.0, T::MinusPhi},
    {"PL2C", datum("w10x2"), datum("w10y3"), 5.0, 3.0, T::MinusPhi},
    {"PL3", datum("w4x2"), datum("w4y3"), 5.0, 3.0, T::MinusPhi},
    {"PL4", datum("w2x2"), datum("w2y3"), 5.0, 3.0, T::MinusPhi},
    {"PL6", datum("w2x2r"), datum("w2y3"), 5.0, 3.0, T::PlusPhi},
    {"PL7", datum("w4x2r"), datum("w4y3"), 5.0, 3.0, T::PlusPhi},
    {"PL8", datum("w6x2r"), datum("w6y3"), 5.0, 3.0, T::PlusPhi},
    {"PL8B", datum("w8x2r"), datum("w8y3"), 5.0, 3.0, T::PlusPhi},
    {"PL8C", datum("w10x2r"), datum("w10y3"), 5.0, 3.0, T::PlusPhi},
    {"PL13", datum("x13"), kBottomZ, 8.0, 4.0, T::None},
    {"PL11", datum("x11").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL11B", mirrored("x16").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL11C", mirrored("x4_16").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL12", datum("x12").plus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL14", datum("x14").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL15", datum("x15").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL15B", datum("x16").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
    {"PL15C", datum("x4_16").minus_web_half(), kBottomZ, 5.0, 3.0, T::None},
};

}  // namespace

// Howe keeps the peak it reads with the dimensions; its heel pair stands at
// the side verticals' stations, the right one span - d["x2"].
constinit const PlatePlanDescriptor kHowePlates{
    &web::kHoweSolver, {"PL1", "PL5"}, 5.0, 3.0, true, VerticalVariant::A,
    bottom_chord_pair({"PL6", "PL8"}, mirrored("x2"), datum("x2")), kHoweFixed,
};

constinit const PlatePlanDescriptor kDoubleHowePlates{
    &web::kDoubleHoweSolver, {"PL1", "PL7"}, 5.0, 3.0, false, VerticalVariant::A,
    bottom_chord_pair({"PL8", "PL12"}, datum("x8"), datum("x12")), kDoubleHoweFixed,
};

constinit const PlatePlanDescriptor kTripleHowePlates{
    &web::kTripleHoweSolver, {"PL1", "PL7"}, 5.0, 3.0, false, VerticalVariant::A,
    bottom_chord_pair({"PL10", "PL16"}, datum("x10"), datum("x16")), kTripleHoweFixed,
};

constinit const PlatePlanDescriptor kQuadHowePlates{
    &web::kQuadHoweSolver, {"PL1", "PL7"}, 6.0, 4.0, false, VerticalVariant::A,
    bottom_chord_pair({"PL10", "PL16"}, mirrored("x4_16"), datum("x4_16")), kQuadHoweFixed,
};

// The slider plates follow the slider of the Penta Howe solver, which
// reaches span / 12.0 (its first panel).
constinit const PlatePlanDescriptor kPentaHowePlates{
    &web::kPentaHoweSolver, {"PL1", "PL7"}, 7.0, 5.0, false, VerticalVariant::A,
    bottom_chord_pair({"PL10", "PL16"}, mirrored("x5_16"), datum("x5_16")), kPentaHoweFixed,
};

}  // namespace tarvok::plates
