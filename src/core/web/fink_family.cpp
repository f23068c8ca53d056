// The three Fink-family web types. They differ only in their web count, two
// details of their datums (see FinkFamilyLayout) and their names; the
// layout itself is the shared generator of multi_fink.cpp.
//
// Double Fink: two W shapes, four webs per half, six top-chord and five
// bottom-chord panels. Triple Fink: six webs, eight and seven panels. Quad
// Fink: eight webs, ten and nine panels.
#include "fink_family.hpp"
#include "multi_fink.hpp"

namespace tarvok::web {
namespace {

constexpr FinkFamilyLayout kDoubleFinkLayout{4, false, false};
constexpr FinkFamilyLayout kTripleFinkLayout{6, true, true};
constexpr FinkFamilyLayout kQuadFinkLayout{8, true, true};

// The descriptor of one Fink-family type: the template's own heel builders,
// the strut ending at the outermost web's corner on the top chord.
constexpr WebDescriptor fink_family_solver(const char* module, const char* suffix, const char* token,
                                           const char* alias, const char* words, const char* error_name,
                                           const char* error_doc, double slider_divisor, DatumsFn datums,
                                           CoreMembersFn core_members, HeelStrutKeys strut_keys,
                                           bool has_guard_nonzero) {
    return WebDescriptor{module,         suffix,        token,          alias,        words,
                         words,          error_name,    error_doc,      slider_divisor, datums,
                         core_members,   &wedge_members, &slider_members, &vertical_members, strut_keys,
                         has_guard_nonzero};
}

}  // namespace

Datums double_fink_datums(const FinkGeometry& g) { return multi_fink_datums(kDoubleFinkSolver, kDoubleFinkLayout, g); }
Members double_fink_core_members(const FinkGeometry& g) {
    return multi_fink_core_members(kDoubleFinkSolver, kDoubleFinkLayout, g);
}
Datums triple_fink_datums(const FinkGeometry& g) { return multi_fink_datums(kTripleFinkSolver, kTripleFinkLayout, g); }
Members triple_fink_core_members(const FinkGeometry& g) {
    return multi_fink_core_members(kTripleFinkSolver, kTripleFinkLayout, g);
}
Datums quad_fink_datums(const FinkGeometry& g) { return multi_fink_datums(kQuadFinkSolver, kQuadFinkLayout, g); }
Members quad_fink_core_members(const FinkGeometry& g) {
    return multi_fink_core_members(kQuadFinkSolver, kQuadFinkLayout, g);
}

constinit const WebDescriptor kDoubleFinkSolver = fink_family_solver(
    "double_fink_truss_solver", "double_fink", "DOUBLE_FINK", "DOUBLEFINK", "Double Fink",
    "DoubleFinkCalculationError", "Raised when the captured parameters cannot produce a Double Fink truss.", 8.0,
    &double_fink_datums, &double_fink_core_members, HeelStrutKeys{"w4x3", "w4y3", "theta4"}, false);

constinit const WebDescriptor kTripleFinkSolver = fink_family_solver(
    "triple_fink_truss_solver", "triple_fink", "TRIPLE_FINK", "TRIPLEFINK", "Triple Fink",
    "TripleFinkCalculationError", "Raised when the captured parameters cannot produce a Triple Fink truss.", 8.0,
    &triple_fink_datums, &triple_fink_core_members, HeelStrutKeys{"w6x3", "w6y3", "theta6"}, true);

constinit const WebDescriptor kQuadFinkSolver = fink_family_solver(
    "quad_fink_truss_solver", "quad_fink", "QUAD_FINK", "QUADFINK", "Quad Fink",
    "QuadFinkCalculationError", "Raised when the captured parameters cannot produce a Quad Fink truss.", 10.0,
    &quad_fink_datums, &quad_fink_core_members, HeelStrutKeys{"w8x3", "w8y3", "theta8"}, true);

}  // namespace tarvok::web
