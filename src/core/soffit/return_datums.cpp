// The datums of the return road: the outer fascia datums of both eaves from
// the return plan, and where the rake board ends at each gable corner.
#include <cmath>

#include "../host_math.hpp"
#include "soffit.hpp"

namespace tarvok::soffit {

using namespace tarvok::readers;

namespace {

const ReaderFamily& R = kSoffitReaders;

}  // namespace

FasciaDatums return_fascia_datums(LazyRecord& geometry, LazyRecord& plan) {
    const HostValue& fascia_type = plan.field("fascia_type");
    const double width = plan.number("fascia_width");
    const double depth = plan.number("fascia_depth");
    const double cos_phi = host_cos(geometry.number("phi"));
    const auto [left, right] = top_chord_eaves(geometry);
    const bool square = fascia_type.equals_text("SQUARE");
    // k moves each outer datum away from its eave point, the left one toward smaller x and the
    // right one toward larger x; only SQUARE scales it by cos(phi). Width 1.5 with cos(phi) 0.8
    // gives k 1.2, so a left eave at x 0 gives fx2l -1.2.
    const double k = square ? width * cos_phi : width;
    FasciaDatums d;
    d.fx2l = left[0] - k;
    d.fx2r = right[0] + k;
    d.fy2l = plan.number("fy2l");
    d.fy2r = plan.number("fy2r");
    // SQUARE drops fy3 by depth * cos(phi) below fy2, BEVEL drops it by depth below the eave
    // point's own height, and any other type drops it by depth below fy2; depth 5.5 with cos(phi)
    // 0.8 gives a SQUARE drop of 4.4.
    if (square) {
        d.fy3l = d.fy2l - depth * cos_phi;
        d.fy3r = d.fy2r - depth * cos_phi;
    } else if (fascia_type.equals_text("BEVEL")) {
        d.fy3l = left[1] - depth;
        d.fy3r = right[1] - depth;
    } else {
        d.fy3l = d.fy2l - depth;
        d.fy3r = d.fy2r - depth;
    }
    return d;
}

RakeEnds return_rake_endpoints(LazyRecord& geometry, const Parameters& p, LazyRecord& plan, double rake_depth) {
    const double sin_phi = host_sin(geometry.number("phi"));
    // Checked first because each rake end below divides rake_depth by sin_phi.
    if (std::fabs(sin_phi) <= kEpsilon) fail(R, "Roof pitch is invalid for roof-return rake geometry");
    const double front = nonnegative(R, required_float(R, p, "gable_overhang_front"), "Front gable overhang");
    const double back = nonnegative(R, required_float(R, p, "gable_overhang_back"), "Back gable overhang");
    const double extension = plan.number("extension");
    const double fascia_width = plan.number("fascia_width");
    const auto [left, right] = top_chord_eaves(geometry);
    const double rakexl = left[0], rakeylt = left[1], rakexr = right[0], rakeyrt = right[1];

    RakeEnds ends;
    // When both overhangs reach the extension, all four corners share one left end and one right
    // end at the heights fy2l and fy2r, stored as left, right, left, right.
    if (front >= extension && back >= extension) {  // the rake ends at the fascia line
        const double zl = plan.number("fy2l");
        const double zr = plan.number("fy2r");
        // Each bottom point lies rake_depth / sin_phi from its top point: rake_depth 3 with
        // sin_phi 0.5 moves it 6, added on the left and subtracted on the right.
        const RakeEnd l{{rakexl - fascia_width, zl}, {rakexl - fascia_width + rake_depth / sin_phi, zl}};
        const RakeEnd r{{rakexr + fascia_width, zr}, {rakexr + fascia_width - rake_depth / sin_phi, zr}};
        ends = {l, r, l, r};
        return ends;
    }
    // Both ends set back from the return by their own gable overhang.
    const double tan_phi3 = host_tan(plan.number("phi3"));
    const double tan_zeta = host_tan(plan.number("zeta"));
    const double ret2mod = plan.number("returnext2mod");
    const double overhangs[2] = {front, back};
    for (int end = 0; end < 2; ++end) {
        // end 0 is the front and end 1 the back, filling corners 2*end and 2*end+1; the setback is
        // zero or negative for an end whose overhang reaches the extension.
        const double setback = extension - overhangs[end];
        // A setback of 2 with tan(phi3) 0.5 raises the end by 1 above the eave point, before this
        // side's own correction is added.
        const double zl = rakeylt + setback * tan_phi3 + plan.number("tcy4mod");
        const double xl = rakexl + setback * tan_zeta + ret2mod;
        ends[2 * end] = RakeEnd{{xl, zl}, {xl + rake_depth / sin_phi, zl}};
        const double zr = rakeyrt + setback * tan_phi3 + plan.number("tcy4rmod");
        const double xr = rakexr - setback * tan_zeta - ret2mod;
        ends[2 * end + 1] = RakeEnd{{xr, zr}, {xr - rake_depth / sin_phi, zr}};
    }
    return ends;
}

}  // namespace tarvok::soffit
