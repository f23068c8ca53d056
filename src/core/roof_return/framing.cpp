/*
 * Builds a roof return's solids at both gable ends in three stages: hip rafters, then the return
 * fascia boards, then the return common rafters. It collects them into one Framing along with the
 * x positions and lengths the plan records. Every board is an X/Z outline in the front plane y =
 * -E - ply, copied to the back plane and extruded from each. HIP returns get left and right fascia
 * pairs, second hip rafters and mirrored rafter rows; any other type gets one FULL fascia and a
 * single row stepped from the left common rafter.
 */
#include "framing.hpp"

#include <cmath>

#include "../host_math.hpp"
#include "../roof/families.hpp"
#include "../text.hpp"
#include "rafters.hpp"

namespace tarvok::roof_return {

using namespace tarvok::readers;
using roof::kReturnReaders;

namespace {

// The outline moved to the plane y = `y`, point by point.
Polygon at_y(const Polygon& outline, double y) {
    Polygon out = outline;
    for (Vec3& p : out) p[1] = y;
    return out;
}

// Hip profiles start at each eave height plus the cut's vertical shift; hx3 works out to
// returnexthip - ply.
void hip_rafters(Solids& solids, const TrussView& geometry, const RecordView& array_plan, const ReturnInputs& in) {
    const auto [tcy4, tcy4r] = geometry.eave_heights();
    const double phi = geometry.number("phi");
    const double tan_phi = host_tan(phi);
    const double tan_phi3 = host_tan(in.phi3);
    const double tan_zeta = host_tan(in.zeta);

    const double ply = geometry.number("ply");
    const double web_depth = geometry.number("web_depth");
    const double tan_phihip = host_tan(in.phihip);
    const double cos_phihip = host_cos(in.phihip);
    const double hx1 = in.cut.returnext2mod;
    const double hx3 = ((in.cut.returnext2mod + in.returnexthip) - ply) - in.cut.returnext2mod;
    auto profile = [&](double start) {
        HipProfile p{hx1, hx1, hx3, hx3, 0.0, 0.0, 0.0, 0.0};
        p.v1 = start + in.cut.returnext2mod * tan_phihip;
        p.v2 = p.v1 - web_depth / cos_phihip;
        p.v4 = p.v1 + (hx3 - in.cut.returnext2mod) * tan_phihip;
        p.v3 = p.v2 + (hx3 - in.cut.returnext2mod) * tan_phihip;
        return p;
    };
    const HipProfile left = profile(tcy4 + in.cut.tcy4mod);
    const HipProfile right = profile(tcy4r + in.cut.tcy4rmod);

    double trans_z = 0.0;
    double left_tx = 0.0;
    double right_tx = 0.0;
    // When the return pitch phi3 differs from phi, the rafters are lifted by abar * (tan phi - tan
    // phi3) / tan zeta and moved inward by returnext2 and the cut's offsets. A near-zero tan zeta
    // fails before that division. With equal pitches the rafters sit at the overhang edges,
    // unlifted.
    if (std::fabs(in.phi3 - phi) > kEpsilon) {
        if (std::fabs(tan_zeta) <= kEpsilon) fail("Roof-return hip angle is invalid");
        trans_z = in.cut.abar * (tan_phi - tan_phi3) / tan_zeta;
        const HipCut& c = in.cut;
        left_tx = (((-geometry.number("overhang_left") + in.returnext2) + c.returnext2mod) - c.hipoffsetx) - c.abar;
        right_tx = (((geometry.number("overhang_right") - in.returnext2) - c.returnext2mod) + c.hipoffsetx) + c.abar;
    } else {
        left_tx = -geometry.number("overhang_left");
        right_tx = geometry.number("overhang_right");
    }
    const double cos_zeta = host_cos(in.zeta);
    // With zeta 0 these reduce to -E and E - ply.
    const double front_ty = (-in.return_extension - ply) + ply * cos_zeta;
    const double back_ty = in.return_extension - ply * cos_zeta;

    append_hip_rafter1(solids, "LEFT", geometry, array_plan, in.zeta, left, {left_tx, front_ty, trans_z},
                       {left_tx, back_ty, trans_z});
    append_hip_rafter1(solids, "RIGHT", geometry, array_plan, in.zeta, right, {right_tx, front_ty, trans_z},
                       {right_tx, back_ty, trans_z});

    if (in.return_type != "HIP") return;
    // The second hip runs the diagonal of the E by E corner less one ply: E 600 and ply 38 give
    // 600 * sqrt 2 - 38, about 810.5.
    const double h2x = in.return_extension * kSqrt2 - ply;
    const double tan_phihip2 = host_tan(in.phihip2);
    const double cos_phihip2 = host_cos(in.phihip2);
    auto heights = [&](double start) {
        std::array<double, 4> y{};
        y[0] = start;
        y[1] = y[0] - web_depth / cos_phihip2;
        y[3] = y[0] + h2x * tan_phihip2;
        y[2] = y[1] + h2x * tan_phihip2;
        return y;
    };
    append_hip_rafter2(solids, "LEFT", geometry, array_plan, in.return_extension, in.return_length,
                       heights(tcy4 + in.cut.tcy4mod));
    append_hip_rafter2(solids, "RIGHT", geometry, array_plan, in.return_extension, in.return_length,
                       heights(tcy4r + in.cut.tcy4rmod));
}

// Refuses a rafter row that would not end: past the cap, nothing more is made.
void check_rafter_index(long index) {
    // Loops start at index 3, so indices 3 through kMaxCommonRafters + 2 pass, which is
    // kMaxCommonRafters rafters per side.
    if (index > kMaxCommonRafters + 2)
        fail("Roof return needs more than " + std::to_string(kMaxCommonRafters) + " common rafters per side");
}

}  // namespace

double minimum_return_length(double extension, double returnext2, double returnext2mod, double ply) {
    // max(returnext2mod, 0.0) as the host computes it: the first value unless
    // the second is greater.
    const double shift = 0.0 > returnext2mod ? 0.0 : returnext2mod;
    // Example: extension 600, returnext2 300, returnext2mod -20 and ply 38 give 600 + 300 + 0 + 38
    // = 938.
    return ((extension + returnext2) + shift) + ply;
}

Framing append_return_framing(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                              const ReturnInputs& in) {
    Framing out;
    Solids& solids = out.solids;
    // Hip rafters are appended first, so their solids lead the result.
    hip_rafters(solids, geometry, array_plan, in);

    const ReaderFamily& r = kReturnReaders;
    const double rake_width = positive(r, required_float(r, parameters, "rake_board_width"), "Rake-board width");

    const double ply = geometry.number("ply");
    const double ovl = geometry.number("overhang_left");
    const double ovr = geometry.number("overhang_right");
    const double span = geometry.number("span");
    const double fw = in.fascia.width;
    const double fd = in.fascia.depth;
    const double E = in.return_extension;
    const double L = in.return_length;
    // fascia2f and fascia2b are the front and back outer planes, E plus one ply beyond each array
    // end; board() copies the front outline to the back plane.
    const double fascia2f = -E - ply;
    const double fascia2b = (array_plan.number("array_length") + E) - ply;
    const Vec3 end_front{0.0, -rake_width, 0.0};
    const Vec3 end_back{0.0, rake_width, 0.0};
    const bool hip = in.return_type == "HIP";

    auto board = [&](const char* name, const char* kind, const Polygon& front, const Vec3& front_extrusion,
                     const Vec3& back_extrusion, const char* side) {
        append_front_back_axis_solid(solids, name, kind, front, front_extrusion, at_y(front, fascia2b), back_extrusion,
                                     array_plan, side, "ROOF_FRAME");
    };
    // A board's outline in the plane of the return's outer edge: from x1 to x2
    // between the sub-fascia bottom at its inner face and its top at its
    // outer face.
    auto outline = [&](double x1, double x2, double bottom, double top) {
        return Polygon{{x1, fascia2f, bottom}, {x2, fascia2f, bottom}, {x2, fascia2f, top}, {x1, fascia2f, top}};
    };
    const double left_bottom = in.fascia.fy1l - fd;
    const double right_bottom = in.fascia.fy1r - fd;
    if (hip) {
        const double xa = -ovl - fw;
        // The left FASCIA2 spans L plus two fascia widths from the sub-fascia's outer face.
        // FASCIA3 is its last fascia width, extruded E inward from each end.
        const double xb = ((-ovl - fw) + L) + 2.0 * fw;
        board("FASCIA2", "RETURN_FASCIA2", outline(xa, xb, left_bottom, in.fascia.fy2l), end_front, end_back, "LEFT");
        const double f3x2l = xb;
        board("FASCIA3", "RETURN_FASCIA3", outline(f3x2l - fw, f3x2l, left_bottom, in.fascia.fy2l), {0.0, E, 0.0},
              {0.0, -E, 0.0}, "LEFT");
        const double x1 = (span + ovr) + fw;
        // The right boards mirror the left: x2 lies L + 2 fw inward of the outer face, and the
        // outlines run from the outer x to the inner x.
        const double x2 = (x1 - L) - 2.0 * fw;
        board("FASCIA2", "RETURN_FASCIA2", outline(x1, x2, right_bottom, in.fascia.fy2r), end_front, end_back, "RIGHT");
        board("FASCIA3", "RETURN_FASCIA3", outline(x2 + fw, x2, right_bottom, in.fascia.fy2r), {0.0, E, 0.0},
              {0.0, -E, 0.0}, "RIGHT");
    } else {
        // Both ends at the left heights: a full return stands on equal eaves.
        board("FASCIA2", "RETURN_FASCIA2", outline(-ovl - fw, (span + ovr) + fw, left_bottom, in.fascia.fy2l),
              end_front, end_back, "FULL");
    }

    // Common rafters stand inward of each overhang edge by returnext2 plus the cut's shift; every
    // rafter row reuses these two base outlines.
    out.left_common_x = (-ovl + in.returnext2) + in.cut.returnext2mod;
    out.right_common_x = ((span + ovr) - in.returnext2) - in.cut.returnext2mod;
    const auto [tcy4, tcy4r] = geometry.eave_heights();
    const Polygon left_common = common_rafter_base(out.left_common_x, geometry, E, in.phi3, tcy4 + in.cut.tcy4mod);
    const Polygon right_common = common_rafter_base(out.right_common_x, geometry, E, in.phi3, tcy4r + in.cut.tcy4rmod);
    append_common_rafter_instance(solids, "RETURN_COMMON_RAFTER1", left_common, "LEFT", array_plan, geometry);
    append_common_rafter_instance(solids, "RETURN_COMMON_RAFTER1", right_common, "RIGHT", array_plan, geometry);

    const double minimum_length = minimum_return_length(E, in.returnext2, in.cut.returnext2mod, ply);
    const double spacing = array_plan.number("spacing");
    if (hip) {
        const double remaining = L - minimum_length;
        if (remaining > 3.0 * ply) {
            // This offset uses returnext2mod unclamped, unlike minimum_length.
            const double offset = L - (((E + in.returnext2) + in.cut.returnext2mod) + ply);
            append_common_rafter_instance(solids, "RETURN_COMMON_RAFTER2", left_common, "LEFT", array_plan, geometry,
                                          offset);
            append_common_rafter_instance(solids, "RETURN_COMMON_RAFTER2", right_common, "RIGHT", array_plan, geometry,
                                          -offset);
        }
        if (remaining >= spacing + ply) {
            double length_i = remaining;
            double offset = spacing;
            // Each pass places one pair spacing further along and shortens the remaining length by
            // spacing, while at least spacing + ply remains. Remaining 2000, spacing 600 and ply
            // 38 make indices 3, 4 and 5 at offsets 600, 1200 and 1800, then 200 ends the loop.
            // Right instances take the negated offset.
            for (long index = 3; length_i >= spacing + ply; ++index) {
                check_rafter_index(index);
                const std::string name = numbered("RETURN_COMMON_RAFTER", index);
                append_common_rafter_instance(solids, name, left_common, "LEFT", array_plan, geometry, offset);
                append_common_rafter_instance(solids, name, right_common, "RIGHT", array_plan, geometry, -offset);
                length_i = length_i - spacing;
                offset = offset + spacing;
            }
        }
        out.full_spacing_source_length = 0.0;
    } else {
        // The span less twice (returnext2 + returnext2mod - overhang_left) and one and a half
        // plies; hip returns store 0.0 instead.
        out.full_spacing_source_length = (span - 2.0 * ((in.returnext2 + in.cut.returnext2mod) - ovl)) - ply * 1.5;
        if (out.full_spacing_source_length >= spacing + ply) {
            double length_i = out.full_spacing_source_length;
            double offset = spacing;
            // Same stepping as the hip row, but each step appends only a left instance, named from
            // RETURN_COMMON_RAFTER3 on.
            for (long index = 3; length_i >= spacing + ply; ++index) {
                check_rafter_index(index);
                append_common_rafter_instance(solids, numbered("RETURN_COMMON_RAFTER", index), left_common, "LEFT",
                                              array_plan, geometry, offset);
                length_i = length_i - spacing;
                offset = offset + spacing;
            }
        }
    }
    // The distance between the left and right first common rafters.
    out.full_actual_boundary_span = out.right_common_x - out.left_common_x;
    return out;
}

}  // namespace tarvok::roof_return
