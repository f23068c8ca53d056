// Triple Fink webs: six diagonal webs per half over eight top-chord and seven
// bottom-chord panels.
#include "fink_family.hpp"
#include "multi_fink.hpp"

namespace tarvok::web {
namespace {
// Six diagonal webs per half, passed with the two true flags to the shared multi-Fink builders.
constexpr FinkFamilyLayout kTripleFinkLayout{6, true, true};
}  // namespace

// Both functions only forward to the shared multi-Fink code, with this descriptor and the six-web
// layout.
Datums triple_fink_datums(const FinkGeometry& geometry) {
    return multi_fink_datums(kTripleFinkSolver, kTripleFinkLayout, geometry);
}

Members triple_fink_core_members(const FinkGeometry& geometry) {
    return multi_fink_core_members(kTripleFinkSolver, kTripleFinkLayout, geometry);
}

// A slider reaches span / 8, unlike Quad Fink's span / 10. A VERTICAL heel's strut ends at datums
// w6x3 and w6y3 and takes theta6 as the web's angle.
constinit const WebDescriptor kTripleFinkSolver{
    "triple_fink_truss_solver",
    "triple_fink",
    "TRIPLE_FINK",
    "TRIPLEFINK",
    "Triple Fink",
    "Triple Fink",
    "TripleFinkCalculationError",
    "Raised when the captured parameters cannot produce a Triple Fink truss.",
    8.0,
    &triple_fink_datums,
    &triple_fink_core_members,
    &wedge_members,
    &slider_members,
    &vertical_members,
    HeelStrutKeys{"w6x3", "w6y3", "theta6"},
    true,
};

}  // namespace tarvok::web
