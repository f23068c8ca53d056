// Quad Fink webs: eight diagonal webs per half over ten top-chord and nine
// bottom-chord panels.
#include "fink_family.hpp"
#include "multi_fink.hpp"

namespace tarvok::web {
namespace {
// Eight diagonal webs per half, passed with the two true flags to the shared multi-Fink builders.
constexpr FinkFamilyLayout kQuadFinkLayout{8, true, true};
}  // namespace

// Both functions only forward to the shared multi-Fink code, with this descriptor and layout.
Datums quad_fink_datums(const FinkGeometry& geometry) {
    return multi_fink_datums(kQuadFinkSolver, kQuadFinkLayout, geometry);
}

Members quad_fink_core_members(const FinkGeometry& geometry) {
    return multi_fink_core_members(kQuadFinkSolver, kQuadFinkLayout, geometry);
}

// A slider reaches span / 10. A VERTICAL heel's strut ends at datums w8x3 and w8y3 and takes
// theta8 as the web's angle.
constinit const WebDescriptor kQuadFinkSolver{
    "quad_fink_truss_solver",
    "quad_fink",
    "QUAD_FINK",
    "QUADFINK",
    "Quad Fink",
    "Quad Fink",
    "QuadFinkCalculationError",
    "Raised when the captured parameters cannot produce a Quad Fink truss.",
    10.0,
    &quad_fink_datums,
    &quad_fink_core_members,
    &wedge_members,
    &slider_members,
    &vertical_members,
    HeelStrutKeys{"w8x3", "w8y3", "theta8"},
    true,
};

}  // namespace tarvok::web
