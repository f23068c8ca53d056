/*
 * Builds the roof-return plan. When both options are YES, it validates the return type, pitch,
 * extension and length, derives the return's angles and runs into a ReturnInputs, adds hip-cut
 * offsets when the pitches differ, and enforces the minimum length. It then calls the framing,
 * return-layer and main-layer builders in that order and copies their results into a ReturnPlan.
 * ry4l and ry4r are set only after framing, just before the return layers need them. The finished
 * plan is refused if any number or solid coordinate is not finite.
 */
#include "plan.hpp"

#include <cmath>

#include "../host_math.hpp"
#include "../roof/families.hpp"
#include "../roof/layer_offsets.hpp"
#include "../text.hpp"
#include "datums.hpp"
#include "framing.hpp"
#include "main_layers.hpp"
#include "return_layers.hpp"

namespace tarvok::roof_return {

using namespace tarvok::readers;
using roof::kReturnReaders;

namespace {

HipCut hip_cut(const TrussView& geometry, double extension, const ReturnInputs& in) {
    HipCut h;
    const double phi = geometry.number("phi");
    const double ply = geometry.number("ply");
    const double tan_phi = host_tan(phi);
    const double phi3 = in.phi3;
    const double tan_phi3 = host_tan(phi3);
    const double phihip = in.phihip;
    const double zeta = in.zeta;
    const double returnext2 = in.returnext2;
    h.tcy4mod = (-in.fascia.width) * (tan_phi - tan_phi3);
    h.tcy4rmod = h.tcy4mod;
    if (std::fabs(tan_phi) <= kEpsilon) fail("Main roof pitch cannot produce a return interface");
    h.returnext2mod = h.tcy4mod / tan_phi;
    // zeta and phihip are combined into four projected angles. Each denominator built from them is
    // checked against kEpsilon before use, and failure stops the plan.
    const double zeta_a = std::atan(host_tan(zeta) / host_cos(phihip));
    const double zeta_b = std::atan(host_tan(zeta) * host_cos(phihip));
    const double iota = std::atan(host_sin(zeta) * host_tan(phihip));
    const double kappa = std::atan(host_cos(zeta) * host_tan(phihip));
    const double denom = host_tan(phi3) - host_tan(kappa);
    if (std::fabs(denom) <= kEpsilon || std::fabs(host_cos(iota)) <= kEpsilon ||
        std::fabs(host_cos(kappa)) <= kEpsilon)
        fail("Roof-return pitch combination has an invalid hip intersection");
    const double term1 = host_cos(zeta_a) / host_cos(iota) +
                         (host_sin(zeta_b) / host_cos(kappa)) * ((tan_phi - host_tan(iota)) / denom);
    if (std::fabs(term1) <= kEpsilon) fail("Roof-return hip cut calculation is singular");
    // abar divides ply by term1, and bbar scales abar by the same slope ratio that appears in
    // term1. ebar and fbar below then use returnext2 corrected by returnext2mod.
    h.abar = ply / term1;
    h.hipoffsetx = (in.returnexthip - ply) * host_sin(zeta);
    h.bbar = h.abar * ((tan_phi - host_tan(iota)) / denom);
    const double tan_zeta = host_tan(zeta);
    if (std::fabs(tan_zeta) <= kEpsilon) fail("Roof-return hip angle cannot produce cut offsets");
    h.ebar = extension - ((returnext2 + h.returnext2mod) - h.abar) / tan_zeta;
    h.fbar = (returnext2 + h.returnext2mod) - tan_zeta * (extension - h.bbar);
    return h;
}

// Checks each solid's support offset, every extrusion component and every base coordinate. Names
// and tags are not examined.
bool finite_solids(const Solids& solids) {
    for (const PrismSolid& s : solids) {
        if (!std::isfinite(s.support_offset)) return false;
        for (double v : s.extrusion)
            if (!std::isfinite(v)) return false;
        for (const Vec3& p : s.base)
            for (double v : p)
                if (!std::isfinite(v)) return false;
    }
    return true;
}

// Covers every numeric field of the plan, its hip cut and its fascia datums, plus all five solid
// lists. Strings and flags are not checked.
bool finite_plan(const ReturnPlan& p) {
    const HipCut& c = p.cut;
    const FasciaDatums& f = p.fascia;
    for (double v : {p.pitch, p.phi3, p.phihip2, p.extension, p.length, p.minimum_length, p.returnext2,
                     p.returnexthip, p.phihip, p.zeta, c.tcy4mod, c.tcy4rmod, c.returnext2mod, c.abar, c.hipoffsetx,
                     c.bbar, c.ebar, c.fbar, f.width, f.depth, f.fy1l, f.fy2l, f.fy1r, f.fy2r, p.left_common_x,
                     p.right_common_x, p.full_spacing_source_length, p.full_actual_boundary_span})
        if (!std::isfinite(v)) return false;
    return finite_solids(p.framing_solids) && finite_solids(p.return_sheathing_solids) &&
           finite_solids(p.main_sheathing_solids) && finite_solids(p.return_cladding_solids) &&
           finite_solids(p.main_cladding_solids);
}

}  // namespace

ReturnPlan calculate_fink_roof_return_plan(const TrussView& geometry, const RecordView& array_plan,
                                           const Parameters& parameters) {
    const ReaderFamily& r = kReturnReaders;
    ReturnPlan plan;
    // If either option is not YES, the default plan (enabled false, type "NONE") is returned with
    // only the sub-fascia type filled in, defaulting to "DROP".
    const bool enabled = yes(r, parameters, "advanced_options") && yes(r, parameters, "roof_return_option");
    if (!enabled) {
        plan.fascia.fascia_type = upper_choice(parameters, "sub_fascia_type", "DROP");
        return plan;
    }

    const std::string return_type = upper_choice(parameters, "roof_return_type", "Hip");
    // Only "HIP" and "FULL" pass; any other type fails.
    if (return_type != "HIP" && return_type != "FULL") fail("Common/Fink Roof Return Type must be Hip or Full");
    const double pitch3 = positive(r, required_float(r, parameters, "roof_return_pitch"), "Roof return pitch");
    const double extension =
        nonnegative(r, required_float(r, parameters, "roof_return_extension"), "Roof return extension");
    const double length = positive(r, required_float(r, parameters, "roof_return_length"), "Roof return length");
    // nonnegative accepts zero, so a zero or near-zero extension is rejected here separately.
    if (extension <= kEpsilon) fail("Roof return extension must be greater than zero");

    ReturnInputs in;
    in.return_type = return_type;
    in.return_extension = extension;
    in.return_length = length;
    in.fascia = fascia_datums(geometry, parameters);
    if (return_type == "FULL") {
        // No face of a full return's slope can meet eaves at two heights.
        const auto [left, right] = geometry.eave_heights();
        if (std::fabs(left - right) > kEpsilon) fail("Full roof returns require equal left and right eave heights");
    }

    // The pitches are rise per 12 of run. phihip2 uses a run of 12 * sqrt(2), the diagonal of a
    // 45-degree hip. Example: pitch 6 gives phi3 = atan(0.5).
    in.phi3 = std::atan(pitch3 / 12.0);
    in.phihip2 = std::atan(pitch3 / (12.0 * kSqrt2));
    const double main_pitch = geometry.number("pitch");
    if (main_pitch == 0.0) fail("Main roof pitch cannot produce a return interface");
    // Example: pitch3 6, main pitch 4, extension 12 gives returnext2 = 18, returnexthip =
    // sqrt(468) ≈ 21.63, phihip = atan(6 / 21.63) and zeta = acos(0.5547).
    in.returnext2 = (pitch3 / main_pitch) * extension;
    in.returnexthip = std::sqrt(extension * extension + in.returnext2 * in.returnext2);
    in.phihip = std::atan(((pitch3 / 12.0) * extension) / in.returnexthip);
    double ratio = extension / in.returnexthip;
    // The ratio is clamped into [-1, 1] so acos stays defined if rounding pushes it just past 1.
    ratio = ratio > -1.0 ? ratio : -1.0;
    ratio = ratio < 1.0 ? ratio : 1.0;
    in.zeta = std::acos(ratio);
    // When the pitches match within kEpsilon, the cut keeps its all-zero values, so every later
    // use of tcy4mod or returnext2mod adds nothing.
    if (std::fabs(pitch3 - main_pitch) > kEpsilon) in.cut = hip_cut(geometry, extension, in);

    const double minimum_length =
        minimum_return_length(extension, in.returnext2, in.cut.returnext2mod, geometry.number("ply"));
    // The kEpsilon slack lets a length equal to the minimum pass despite rounding. The message
    // shows the minimum to four decimals.
    if (length + kEpsilon < minimum_length)
        fail("Roof return length is too short; minimum is " + fixed_text(minimum_length, 4));

    Framing framing = append_return_framing(geometry, array_plan, parameters, in);

    const auto [left_z, right_z] = geometry.eave_heights();
    const double rise = extension * host_tan(in.phi3);
    // Each side's top edge at the gable plane is the eave height, moved by the hip-cut drop, plus
    // the return's rise over its extension.
    in.ry4l = (left_z + in.cut.tcy4mod) + rise;
    in.ry4r = (right_z + in.cut.tcy4rmod) + rise;
    plan.return_sheathing_solids = return_sheathing_solids(geometry, array_plan, parameters, in);
    plan.return_cladding_solids = return_cladding_solids(geometry, array_plan, parameters, in);

    // The flag is stored for callers. The main-layer builders below evaluate the same test
    // themselves.
    plan.main_roof_requires_shaping = roof::main_roof_requires_shaping(roof::kReturnLayers, parameters, extension);
    plan.main_sheathing_solids = main_sheathing_solids(geometry, array_plan, parameters, in);
    plan.main_cladding_solids = main_cladding_solids(geometry, array_plan, parameters, in);

    plan.enabled = true;
    plan.return_type = return_type;
    plan.pitch = pitch3;
    plan.phi3 = in.phi3;
    plan.phihip2 = in.phihip2;
    plan.extension = extension;
    plan.length = length;
    plan.minimum_length = minimum_length;
    plan.returnext2 = in.returnext2;
    plan.returnexthip = in.returnexthip;
    plan.phihip = in.phihip;
    plan.zeta = in.zeta;
    plan.cut = in.cut;
    plan.fascia = std::move(in.fascia);
    plan.left_common_x = framing.left_common_x;
    plan.right_common_x = framing.right_common_x;
    plan.full_spacing_source_length = framing.full_spacing_source_length;
    plan.full_actual_boundary_span = framing.full_actual_boundary_span;
    plan.framing_solids = std::move(framing.solids);
    if (!finite_plan(plan)) fail("Roof return produced a non-finite value");
    return plan;
}

}  // namespace tarvok::roof_return
