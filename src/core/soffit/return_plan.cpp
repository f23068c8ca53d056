// The return road: finish fascia and soffits of a roof whose gable ends
// carry hip or full returns, shaped by the shared return plan.
#include <cmath>
#include <numbers>

#include "../host_math.hpp"
#include "soffit_solids.hpp"

namespace tarvok::soffit {

using namespace tarvok::readers;

namespace {

const ReaderFamily& R = kSoffitReaders;

// The values the two rake profiles share with the plan.
struct RakeProfiles {
    // Borrowed: it must point to a RakeEnds that outlives every finish() and soffit() call.
    const RakeEnds* ends;
    // rakexc and rakeyct are the peak point that both profiles meet; cos_lda_phi and sin_lda_phi
    // hold the cosine and sine of lda + phi, as the caller passes them.
    double rakexc, rakeyct, sin_phi, cos_phi, sin_lda, cos_lda_phi, sin_lda_phi;
    double ff_depth, rake_depth, soffit_thk;

    // Follows the RakeEnds order: front-left 0, front-right 1, back-left 2, back-right 3.
    static int corner(bool left, bool front) { return (front ? 0 : 2) + (left ? 0 : 1); }

    // The finish plate on the rake face, ff_depth deep square to the rake,
    // from the return end to the peak.
    Outline finish(bool left, bool front) const {
        // The outline runs from the corner's top point to the peak, then ff_depth / sin_lda back
        // along (cos_lda_phi, sin_lda_phi), then to the bottom point's height, which equals the
        // top's in each RakeEnd built by return_rake_endpoints.
        const RakeEnd& e = (*ends)[corner(left, front)];
        const double gx2 = rakexc;
        const double gx3 = rakexc - cos_lda_phi * ff_depth / sin_lda;
        const double gy2 = rakeyct;
        const double gy3 = rakeyct - sin_lda_phi * ff_depth / sin_lda;
        // The step is added for a left corner and subtracted for a right one, mirroring the
        // offsets of the rake ends themselves.
        const double last_x = left ? e.top[0] + ff_depth / sin_phi : e.top[0] - ff_depth / sin_phi;
        return {{e.top[0], e.top[1]}, {gx2, gy2}, {gx3, gy3}, {last_x, e.bottom[1]}};
    }

    // The rake soffit, soffit_thk thick square to the rake, under the rake
    // board from the return end to the peak.
    Outline soffit(bool left, bool front) const {
        const RakeEnd& e = (*ends)[corner(left, front)];
        // The soffit starts from the bottom point; its corners at the peak sit rake_depth, then a
        // further soffit_thk, back from the peak along the finish plate's direction.
        const double gx2 = rakexc - cos_lda_phi * rake_depth / sin_lda;
        const double gx3 = gx2 - cos_lda_phi * soffit_thk / sin_lda;
        const double gy2 = rakeyct - sin_lda_phi * rake_depth / sin_lda;
        const double gy3 = gy2 - sin_lda_phi * soffit_thk / sin_lda;
        // The last corner lies soffit_thk square to the rake from the bottom point: sin_phi *
        // soffit_thk across and cos_phi * soffit_thk down.
        const double last_x = left ? e.bottom[0] + sin_phi * soffit_thk : e.bottom[0] - sin_phi * soffit_thk;
        return {{e.bottom[0], e.bottom[1]}, {gx2, gy2}, {gx3, gy3}, {last_x, e.bottom[1] - cos_phi * soffit_thk}};
    }
};

}  // namespace

FinkSoffitPlan calculate_return_soffit_plan(LazyRecord& g, LazyRecord& a, const Parameters& p, LazyRecord& plan,
                                            const SoffitSettings& s) {
    // Checked before any other read, so a disabled return plan fails before any parameter is read.
    if (!plan.field("enabled").truth()) fail(R, "Roof-return soffit geometry requires the shared return plan");
    const std::string return_type = plan.field("return_type").upper_text();
    // Any other return type fails; HIP builds the boxes, extension plates and L- or U-shaped
    // soffits, FULL the single front board and rectangular soffits.
    if (return_type != "HIP" && return_type != "FULL") fail(R, "Common/Fink roof-return type must be Hip or Full");
    const bool hip = return_type == "HIP";

    // A positive depth meets the precondition of return_rake_endpoints.
    const double rake_depth = positive(R, required_float(R, p, "rake_board_depth"), "Rake-board depth");
    const double front_oh = nonnegative(R, required_float(R, p, "gable_overhang_front"), "Front gable overhang");
    const double back_oh = nonnegative(R, required_float(R, p, "gable_overhang_back"), "Back gable overhang");

    const double phi = g.number("phi");
    const double sin_phi = host_sin(phi);
    const double cos_phi = host_cos(phi);
    // lda is pi/2 - phi, so lda + phi is pi/2 up to rounding: cos_lda_phi is near 0, sin_lda_phi
    // is near 1, and sin_lda equals cos(phi). For phi of 30 degrees, lda is 60 degrees and sin_lda
    // is about 0.866.
    const double lda = (std::numbers::pi - phi - phi) * 0.5;
    const double sin_lda = host_sin(lda);
    // All three are divisors: sin_phi in the rake ends and profiles, cos_phi in the peak height,
    // and sin_lda in both profiles.
    if (std::fabs(sin_phi) <= kEpsilon || std::fabs(cos_phi) <= kEpsilon || std::fabs(sin_lda) <= kEpsilon)
        fail(R, "Roof pitch produced invalid return soffit geometry");

    const FasciaDatums f = return_fascia_datums(g, plan);
    const RakeEnds ends = return_rake_endpoints(g, p, plan, rake_depth);
    const double ff_thk = s.ff_thk, ff_depth = s.ff_depth, st = s.soffit_thk, so = s.soffit_offset;
    // The chord depth is measured vertically at the peak: depth 3.5 with cos(phi) 0.8 raises
    // rakeyct by 4.375.
    const RakeProfiles rake{&ends,
                            g.number("peak_x"),
                            g.number("peak_y") + g.number("top_chord_depth") / cos_phi,
                            sin_phi,
                            cos_phi,
                            sin_lda,
                            host_cos(lda + phi),
                            host_sin(lda + phi),
                            ff_depth,
                            rake_depth,
                            st};
    const double fw = plan.number("fascia_width");
    const double returnext = plan.number("extension");
    const double returnlength = plan.number("length");

    FinkSoffitPlan result;
    result.enabled = true;
    result.settings = s;
    std::vector<SoffitSolid>& out = result.solids;

    // Eave-board corners.
    const double ffx1l = f.fx2l, ffx2l = f.fx2l - ff_thk, ffy1l = f.fy2l, ffy2l = f.fy2l - ff_depth;
    const double ffx1r = f.fx2r, ffx2r = f.fx2r + ff_thk, ffy1r = f.fy2r, ffy2r = f.fy2r - ff_depth;

    // Y datums.
    const double ply = g.number("ply");
    const double al = a.number("array_length");
    const bool front_only = a.field("gable_mode").equals_text("FRONT");
    // Every Y station is shifted by -ply. Array length 40, extension 2 and fascia width 1 give
    // eave boards 46 long, or 43 when only the front gable is built.
    const double ff_start = -returnext - fw - ply;
    const double ff_length = front_only ? al + returnext + fw : al + 2.0 * returnext + 2.0 * fw;
    const double ffg_start = -front_oh - fw - ply;
    const double ffg_start2 = al + back_oh + fw - ply;
    const double ffb_start = -returnext - fw - ply;
    const double ffb_start2 = al + returnext + fw - ply;
    const double ffb_length = returnext + fw - so;
    // sofy1 and sofy4 are the outer front and back edges, sofy2 and sofy3 the offset lines inside
    // the array, and sofy2b the array's back end, used when only the front is built.
    const double sofy1 = -returnext - fw - ply;
    const double sofy2 = -so - ply;
    const double sofy3 = al + so - ply;
    const double sofy4 = al + returnext + fw - ply;
    const double sofy2b = al - ply;
    const double span = g.number("span");
    const double sofx1l = f.fx2l, sofx2l = -so;
    const double sofx1r = f.fx2r, sofx2r = span + so;
    const double sofg_start = -front_oh - fw - ply;
    const double sofg_length = front_oh + fw - so;
    const double sofg_start2 = al + back_oh + fw - ply;
    const double sofg_length2 = back_oh + fw - so;

    // The inner ends of a HIP return.
    double f2x2l = 0.0, f2x2r = 0.0;
    if (hip) {
        // Reduces to returnlength + fw - overhang_left: overhang 2, length 10 and width 1 put the
        // left inner end at 9.
        f2x2l = -g.number("overhang_left") - fw + returnlength + 2.0 * fw;
        f2x2r = span + g.number("overhang_right") + fw - returnlength - 2.0 * fw;
    }
    const double ffbx1l = f2x2l, ffbx2l = f2x2l + ff_thk, ffbx1r = f2x2r, ffbx2r = f2x2r - ff_thk;
    const double sofx3l = f2x2l, sofx3r = f2x2r;

    if (s.finish_enabled) {
        const Kind K = Kind::FinishFascia;
        // The left outline winds counter-clockwise and the right one clockwise, so with positive
        // sizes the opposite pushpull signs sweep both boards toward +Y by ff_length from
        // ff_start.
        add_xz(out, "FASCIA_LEFT", K, {{ffx1l, ffy1l}, {ffx2l, ffy1l}, {ffx2l, ffy2l}, {ffx1l, ffy2l}}, ff_start,
               -ff_length, "LEFT");
        add_xz(out, "FASCIA_RIGHT", K, {{ffx1r, ffy1r}, {ffx2r, ffy1r}, {ffx2r, ffy2r}, {ffx1r, ffy2r}}, ff_start,
               ff_length, "RIGHT");
        // Each back plate reuses its side's outline with the opposite pushpull of the front plate,
        // so the front and back plates sweep in opposite Y directions.
        add_xz(out, "FASCIA_LEFT_FRONT", K, rake.finish(true, true), ffg_start, -ff_thk, "LEFT", "FRONT");
        add_xz(out, "FASCIA_RIGHT_FRONT", K, rake.finish(false, true), ffg_start, ff_thk, "RIGHT", "FRONT");
        if (!front_only) {
            add_xz(out, "FASCIA_LEFT_BACK", K, rake.finish(true, false), ffg_start2, ff_thk, "LEFT", "BACK");
            add_xz(out, "FASCIA_RIGHT_BACK", K, rake.finish(false, false), ffg_start2, -ff_thk, "RIGHT", "BACK");
        }
        if (hip) {
            // Each box is ff_thk wide in x from the hip's inner end; the extension plates span
            // from the eave board to the box.
            const Outline left_box{{ffbx1l, ffy1l}, {ffbx2l, ffy1l}, {ffbx2l, ffy2l}, {ffbx1l, ffy2l}};
            const Outline right_box{{ffbx1r, ffy1r}, {ffbx2r, ffy1r}, {ffbx2r, ffy2r}, {ffbx1r, ffy2r}};
            const Outline left_ext{{f.fx2l - ff_thk, f.fy2l},
                                   {f.fx2l - ff_thk, ffy2l},
                                   {ffbx1l + ff_thk, ffy2l},
                                   {ffbx1l + ff_thk, f.fy2l}};
            const Outline right_ext{{f.fx2r + ff_thk, f.fy2r},
                                    {f.fx2r + ff_thk, ffy2r},
                                    {ffbx1r - ff_thk, ffy2r},
                                    {ffbx1r - ff_thk, f.fy2r}};
            // A length that has_length rejects drops only the boxes; the extension plates are
            // still built.
            const bool boxes = has_length(ffb_length);
            if (boxes) {
                add_xz(out, "FASCIA_BOX_LEFT_FRONT", K, left_box, ffb_start, ffb_length, "LEFT", "FRONT");
                add_xz(out, "FASCIA_BOX_RIGHT_FRONT", K, right_box, ffb_start, -ffb_length, "RIGHT", "FRONT");
            }
            add_xz(out, "FASCIA_EXT_LEFT_FRONT", K, left_ext, ffb_start, ff_thk, "LEFT", "FRONT");
            add_xz(out, "FASCIA_EXT_RIGHT_FRONT", K, right_ext, ffb_start, -ff_thk, "RIGHT", "FRONT");
            if (!front_only) {
                if (boxes) {
                    add_xz(out, "FASCIA_BOX_LEFT_BACK", K, left_box, ffb_start2, -ffb_length, "LEFT", "BACK");
                    add_xz(out, "FASCIA_BOX_RIGHT_BACK", K, right_box, ffb_start2, ffb_length, "RIGHT", "BACK");
                }
                add_xz(out, "FASCIA_EXT_LEFT_BACK", K, left_ext, ffb_start2, -ff_thk, "LEFT", "BACK");
                add_xz(out, "FASCIA_EXT_RIGHT_BACK", K, right_ext, ffb_start2, ff_thk, "RIGHT", "BACK");
            }
        } else {
            // A full return gets one board across the outer faces of both eaves instead of boxes
            // and extension plates.
            const Outline full_front{{f.fx2l - ff_thk, f.fy2l},
                                     {f.fx2l - ff_thk, ffy2l},
                                     {f.fx2r + ff_thk, ffy2l},
                                     {f.fx2r + ff_thk, f.fy2l}};
            add_xz(out, "FASCIA_FRONT", K, full_front, ffb_start, ff_thk, "", "FRONT");
            if (!front_only) add_xz(out, "FASCIA_BACK", K, full_front, ffb_start2, -ff_thk, "", "BACK");
        }
    }

    if (s.soffit_enabled) {
        const Kind K = Kind::Soffit;
        if (hip) {
            // x1 is the outer fascia datum, x2 the wall offset line and x3 the hip's inner end:
            // six points trace an L when only the front is built, eight trace a U around both
            // ends.
            auto outline = [&](double x1, double x2, double x3) -> Outline {
                if (front_only) return {{x1, sofy1}, {x3, sofy1}, {x3, sofy2}, {x2, sofy2}, {x2, sofy2b}, {x1, sofy2b}};
                return {{x1, sofy1}, {x3, sofy1}, {x3, sofy2}, {x2, sofy2},
                        {x2, sofy3}, {x3, sofy3}, {x3, sofy4}, {x1, sofy4}};
            };
            // Both soffits hang from fy3, and their mirrored outlines take opposite pushpull
            // signs, as the eave boards do.
            add_xy(out, "SOFFIT_LEFT", K, outline(sofx1l, sofx2l, sofx3l), f.fy3l, -st, "LEFT");
            add_xy(out, "SOFFIT_RIGHT", K, outline(sofx1r, sofx2r, sofx3r), f.fy3r, st, "RIGHT");
        } else {
            // Without hip ends, each side soffit runs the whole outer strip and ends at the
            // array's back end or at the back edge.
            const double yb = front_only ? sofy2b : sofy4;
            add_xy(out, "SOFFIT_FRONT", K, {{sofx2l, sofy1}, {sofx2r, sofy1}, {sofx2r, sofy2}, {sofx2l, sofy2}}, f.fy3l,
                   -st, "", "FRONT");
            add_xy(out, "SOFFIT_LEFT", K, {{sofx1l, sofy1}, {sofx2l, sofy1}, {sofx2l, yb}, {sofx1l, yb}}, f.fy3l, -st,
                   "LEFT");
            add_xy(out, "SOFFIT_RIGHT", K, {{sofx1r, sofy1}, {sofx2r, sofy1}, {sofx2r, yb}, {sofx1r, yb}}, f.fy3r, st,
                   "RIGHT");
            if (!front_only)
                add_xy(out, "SOFFIT_BACK", K, {{sofx2l, sofy4}, {sofx2r, sofy4}, {sofx2r, sofy3}, {sofx2l, sofy3}},
                       f.fy3l, st, "", "BACK");
        }
        // Gable soffits are built only when has_length accepts the overhang plus the fascia width
        // minus the soffit offset.
        if (has_length(sofg_length)) {
            add_xz(out, "SOFFIT_FRONT_LEFT", K, rake.soffit(true, true), sofg_start, sofg_length, "LEFT", "FRONT");
            add_xz(out, "SOFFIT_FRONT_RIGHT", K, rake.soffit(false, true), sofg_start, -sofg_length, "RIGHT",
                   "FRONT");
        }
        if (!front_only && has_length(sofg_length2)) {
            add_xz(out, "SOFFIT_BACK_LEFT", K, rake.soffit(true, false), sofg_start2, -sofg_length2, "LEFT", "BACK");
            add_xz(out, "SOFFIT_BACK_RIGHT", K, rake.soffit(false, false), sofg_start2, sofg_length2, "RIGHT",
                   "BACK");
        }
    }

    // A single non-finite value anywhere fails the whole plan.
    check_finite(result);
    return result;
}

}  // namespace tarvok::soffit
