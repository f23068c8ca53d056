// Double Fink webs: two W shapes, one on each side of the peak.
//
// The top chord between the two scarf points is divided into six equal panels
// (panel points x2, x3, the peak x4, x5, x6), the bottom chord into five (x11,
// x10, x9, x8 from the left). Per half four diagonal webs zigzag between the
// chords; W1 meets the peak, W4 is the outermost.
#include "fink_family.hpp"
#include "multi_fink.hpp"

namespace tarvok::web {
namespace {
constexpr FinkFamilyLayout kDoubleFinkLayout{4, false, false};
}  // namespace

Datums double_fink_datums(const FinkGeometry& geometry) {
    return multi_fink_datums(kDoubleFinkSolver, kDoubleFinkLayout, geometry);
}

Members double_fink_core_members(const FinkGeometry& geometry) {
    return multi_fink_core_members(kDoubleFinkSolver, kDoubleFinkLayout, geometry);
}

constinit const WebDescriptor kDoubleFinkSolver{
    "double_fink_truss_solver",
    "double_fink",
    "DOUBLE_FINK",
    "DOUBLEFINK",
    "Double Fink",
    "Double Fink",
    "DoubleFinkCalculationError",
    "Raised when the captured parameters cannot produce a Double Fink truss.",
    8.0,
    &double_fink_datums,
    &double_fink_core_members,
    &wedge_members,
    &slider_members,
    &vertical_members,
    HeelStrutKeys{"w4x3", "w4y3", "theta4"},
    false,
};

}  // namespace tarvok::web
