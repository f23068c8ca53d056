// The five Howe-family web types. They differ only in their vertical count,
// their station block and their names; the layout itself is the shared
// generator of multi_howe.cpp, the struts of the vertical heel those of
// heel_corner_strut.cpp.
#include "howe_family.hpp"
#include "multi_howe.hpp"

namespace tarvok::web {
namespace {

using S = HoweStation;

// Station blocks, in insertion order. Top and bottom chord stations of one
// panel point carry their own keys (x2 and x16, say), each computed anew.
constexpr HoweStation kHoweStations[] = {{"x2", S::Top, 1}, {"y2", S::Height, 1}};

// Double Howe's twelve entries are Top/Height pairs 1 and 2 on the left, a Peak, four Mirror
// entries running 2, 1, 1, 2, a second Peak, and right top stations with Top 2 and 1.
constexpr HoweStation kDoubleHoweStations[] = {
    {"x2", S::Top, 1},     {"y2", S::Height, 1}, {"x3", S::Top, 2},   {"y3", S::Height, 2},
    {"x4", S::Peak, 0},    {"x5", S::Mirror, 2}, {"x6", S::Mirror, 1}, {"x8", S::Mirror, 1},
    {"x9", S::Mirror, 2},  {"x10", S::Peak, 0},  {"x11", S::Top, 2},  {"x12", S::Top, 1},
};

// Triple Howe's seventeen entries follow the same pattern with indices up to three. Pairs x2 to y4
// come first, then Peak at x5, Mirror 3, 2, 1 and 1, 2, 3 over x6 to x12 (with no x9), Peak at
// x13, and Top 3, 2, 1 for x14 to x16.
constexpr HoweStation kTripleHoweStations[] = {
    {"x2", S::Top, 1},     {"y2", S::Height, 1},  {"x3", S::Top, 2},     {"y3", S::Height, 2},
    {"x4", S::Top, 3},     {"y4", S::Height, 3},  {"x5", S::Peak, 0},    {"x6", S::Mirror, 3},
    {"x7", S::Mirror, 2},  {"x8", S::Mirror, 1},  {"x10", S::Mirror, 1}, {"x11", S::Mirror, 2},
    {"x12", S::Mirror, 3}, {"x13", S::Peak, 0},   {"x14", S::Top, 3},    {"x15", S::Top, 2},
    {"x16", S::Top, 1},
};

// Quad Howe keys its outermost panel point (index 1) as x4_2, y4_2 and x4_16, then repeats Triple
// Howe's keys with every index raised by one. Here x2 is therefore Top 2, not Top 1.
constexpr HoweStation kQuadHoweStations[] = {
    {"x4_2", S::Top, 1},   {"y4_2", S::Height, 1}, {"x4_16", S::Top, 1},   {"x2", S::Top, 2},
    {"y2", S::Height, 2},  {"x3", S::Top, 3},      {"y3", S::Height, 3},   {"x4", S::Top, 4},
    {"y4", S::Height, 4},  {"x5", S::Peak, 0},     {"x6", S::Mirror, 4},   {"x7", S::Mirror, 3},
    {"x8", S::Mirror, 2},  {"x10", S::Mirror, 2},  {"x11", S::Mirror, 3},  {"x12", S::Mirror, 4},
    {"x13", S::Peak, 0},   {"x14", S::Top, 4},     {"x15", S::Top, 3},     {"x16", S::Top, 2},
};

// Penta Howe adds two such outer points, x5_* at index 1 and x4_* at index 2, before Triple Howe's
// keys with every index raised by two; at 23 entries it is the longest block.
constexpr HoweStation kPentaHoweStations[] = {
    {"x5_2", S::Top, 1},   {"y5_2", S::Height, 1}, {"x5_16", S::Top, 1},   {"x4_2", S::Top, 2},
    {"y4_2", S::Height, 2}, {"x4_16", S::Top, 2},  {"x2", S::Top, 3},      {"y2", S::Height, 3},
    {"x3", S::Top, 4},     {"y3", S::Height, 4},   {"x4", S::Top, 5},      {"y4", S::Height, 5},
    {"x5", S::Peak, 0},    {"x6", S::Mirror, 5},   {"x7", S::Mirror, 4},   {"x8", S::Mirror, 3},
    {"x10", S::Mirror, 3}, {"x11", S::Mirror, 4},  {"x12", S::Mirror, 5},  {"x13", S::Peak, 0},
    {"x14", S::Top, 5},    {"x15", S::Top, 4},     {"x16", S::Top, 3},
};

// Count is deduced from the array itself, so the count stored in the layout always matches the
// block passed in.
template <std::size_t Count>
constexpr HoweLayout layout(int verticals, double panels, const HoweStation (&stations)[Count],
                            bool centre_web_names = false) {
    // Rejects, at compile time, any block with more entries than kMaxHoweStations.
    static_assert(Count <= kMaxHoweStations);
    return HoweLayout{verticals, panels, stations, Count, centre_web_names};
}

// The panel count is always 2 * verticals + 2: one vertical gives 4 and five give 12. Only the
// Howe layout sets centre_web_names; the other four leave it false.
constexpr HoweLayout kHoweLayout = layout(1, 4.0, kHoweStations, true);
constexpr HoweLayout kDoubleHoweLayout = layout(2, 6.0, kDoubleHoweStations);
constexpr HoweLayout kTripleHoweLayout = layout(3, 8.0, kTripleHoweStations);
constexpr HoweLayout kQuadHoweLayout = layout(4, 10.0, kQuadHoweStations);
constexpr HoweLayout kPentaHoweLayout = layout(5, 12.0, kPentaHoweStations);

// The descriptor of one Howe-family type: the template's wedge and slider,
// the Howe-family vertical heel whose strut ends at `strut_x`.
constexpr WebDescriptor howe_family_solver(const char* module, const char* suffix, const char* token,
                                           const char* alias, const char* words, const char* error_name,
                                           const char* error_doc, double slider_divisor, DatumsFn datums,
                                           CoreMembersFn core_members, const char* strut_x) {
    // The type word fills two consecutive descriptor fields. Every Howe-family type shares
    // wedge_members, slider_members and howe_vertical_members, and only the x strut key is set,
    // the other two being null.
    return WebDescriptor{module,         suffix,          token,           alias,
                         words,          words,           error_name,      error_doc,
                         slider_divisor, datums,          core_members,    &wedge_members,
                         &slider_members, &howe_vertical_members, HeelStrutKeys{strut_x, nullptr, nullptr},
                         false};
}

}  // namespace

// This recomputes the type's full datums just to read the strut foot's station, so each call
// repeats the whole datums computation.
Members howe_vertical_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    const Datums d = desc.datums(geometry);
    // For Double Howe, strut_keys.x is "w4x1", so the strut's foot lands at that datum's station;
    // the type's datums must contain the key.
    return heel_corner_strut_members(desc, geometry, d.at(desc.strut_keys.x));
}

// Each wrapper pairs one descriptor with its layout, and that descriptor points back at the same
// wrappers, so a type's datums and members always come from one layout.
Datums howe_datums(const FinkGeometry& g) { return multi_howe_datums(kHoweSolver, kHoweLayout, g); }
Members howe_core_members(const FinkGeometry& g) { return multi_howe_core_members(kHoweSolver, kHoweLayout, g); }
Datums double_howe_datums(const FinkGeometry& g) {
    return multi_howe_datums(kDoubleHoweSolver, kDoubleHoweLayout, g);
}
Members double_howe_core_members(const FinkGeometry& g) {
    return multi_howe_core_members(kDoubleHoweSolver, kDoubleHoweLayout, g);
}
Datums triple_howe_datums(const FinkGeometry& g) {
    return multi_howe_datums(kTripleHoweSolver, kTripleHoweLayout, g);
}
Members triple_howe_core_members(const FinkGeometry& g) {
    return multi_howe_core_members(kTripleHoweSolver, kTripleHoweLayout, g);
}
Datums quad_howe_datums(const FinkGeometry& g) { return multi_howe_datums(kQuadHoweSolver, kQuadHoweLayout, g); }
Members quad_howe_core_members(const FinkGeometry& g) {
    return multi_howe_core_members(kQuadHoweSolver, kQuadHoweLayout, g);
}
Datums penta_howe_datums(const FinkGeometry& g) {
    return multi_howe_datums(kPentaHoweSolver, kPentaHoweLayout, g);
}
Members penta_howe_core_members(const FinkGeometry& g) {
    return multi_howe_core_members(kPentaHoweSolver, kPentaHoweLayout, g);
}

// constinit makes each descriptor constant-initialized, so code in other translation units that
// reads these extern objects during static initialization finds them already set. Howe's strut key
// is swx1, while the others use the x1 key of their highest-numbered web.
constinit const WebDescriptor kHoweSolver = howe_family_solver(
    "howe_truss_solver", "howe", "HOWE", nullptr, "Howe", "HoweCalculationError",
    "Raised when the captured parameters cannot produce a Howe truss.", 8.0, &howe_datums, &howe_core_members,
    "swx1");

// Double Howe keeps Howe's slider divisor of 8.0; reading the Penta comment's span / divisor, a
// span of 12000 gives a reach of 1500.
constinit const WebDescriptor kDoubleHoweSolver = howe_family_solver(
    "double_howe_truss_solver", "double_howe", "DOUBLE_HOWE", "DOUBLEHOWE", "Double Howe",
    "DoubleHoweCalculationError", "Raised when the captured parameters cannot produce a Double Howe truss.", 8.0,
    &double_howe_datums, &double_howe_core_members, "w4x1");

// Triple and Quad Howe share the divisor 10.0. Triple's strut foot is w6x1, the x1 key of its
// sixth web.
constinit const WebDescriptor kTripleHoweSolver = howe_family_solver(
    "triple_howe_truss_solver", "triple_howe", "TRIPLE_HOWE", "TRIPLEHOWE", "Triple Howe",
    "TripleHoweCalculationError", "Raised when the captured parameters cannot produce a Triple Howe truss.", 10.0,
    &triple_howe_datums, &triple_howe_core_members, "w6x1");

// Quad Howe's strut foot is w8x1; its datums hold 87 keys against Triple Howe's 68.
constinit const WebDescriptor kQuadHoweSolver = howe_family_solver(
    "quad_howe_truss_solver", "quad_howe", "QUAD_HOWE", "QUADHOWE", "Quad Howe", "QuadHoweCalculationError",
    "Raised when the captured parameters cannot produce a Quad Howe truss.", 10.0, &quad_howe_datums,
    &quad_howe_core_members, "w8x1");

// The slider reaches span / 12.0, the first of Penta Howe's twelve panels;
// with span / 10.0 it would run into the outermost vertical web W10.
constinit const WebDescriptor kPentaHoweSolver = howe_family_solver(
    "penta_howe_truss_solver", "penta_howe", "PENTA_HOWE", "PENTAHOWE", "Penta Howe",
    "PentaHoweCalculationError", "Raised when the captured parameters cannot produce a Penta Howe truss.", 12.0,
    &penta_howe_datums, &penta_howe_core_members, "w10x1");

}  // namespace tarvok::web
