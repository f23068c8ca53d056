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

// The hip-cut values of a return whose pitch differs from the main pitch.
struct HipCut {
    double tcy4mod = 0.0;
    double tcy4rmod = 0.0;
    double returnext2mod = 0.0;
    double abar = 0.0;
    double hipoffsetx = 0.0;
    double bbar = 0.0;
    double ebar = 0.0;
    double fbar = 0.0;
};

HipCut hip_cut(const TrussView& geometry, double extension, double fascia_width, double phi3, double returnext2,
               double returnexthip, double phihip, double zeta) {
    HipCut h;
    const double phi = geometry.number("phi");
    const double ply = geometry.number("ply");
    const double tan_phi = host_tan(phi);
    const double tan_phi3 = host_tan(phi3);
    h.tcy4mod = (-fascia_width) * (tan_phi - tan_phi3);
    h.tcy4rmod = h.tcy4mod;
    if (std::fabs(tan_phi) <= kEpsilon) fail("Main roof pitch cannot produce a return interface");
    h.returnext2mod = h.tcy4mod / tan_phi;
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
    h.abar = ply / term1;
    h.hipoffsetx = (returnexthip - ply) * host_sin(zeta);
    h.bbar = h.abar * ((tan_phi - host_tan(iota)) / denom);
    const double tan_zeta = host_tan(zeta);
    if (std::fabs(tan_zeta) <= kEpsilon) fail("Roof-return hip angle cannot produce cut offsets");
    h.ebar = extension - ((returnext2 + h.returnext2mod) - h.abar) / tan_zeta;
    h.fbar = (returnext2 + h.returnext2mod) - tan_zeta * (extension - h.bbar);
    return h;
}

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

bool finite_plan(const ReturnPlan& p) {
    for (double v : {p.pitch, p.phi3, p.phihip2, p.extension, p.length, p.minimum_length, p.returnext2,
                     p.returnexthip, p.phihip, p.zeta, p.tcy4mod, p.tcy4rmod, p.returnext2mod, p.abar, p.hipoffsetx,
                     p.bbar, p.ebar, p.fbar, p.fascia.width, p.fascia.depth, p.fascia.fy1l, p.fascia.fy2l,
                     p.fascia.fy1r, p.fascia.fy2r, p.left_common_x, p.right_common_x, p.full_spacing_source_length,
                     p.full_actual_boundary_span})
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
    const bool enabled = yes(r, parameters, "advanced_options") && yes(r, parameters, "roof_return_option");
    if (!enabled) {
        plan.fascia.fascia_type = upper_choice(parameters, "sub_fascia_type", "DROP");
        return plan;
    }

    const std::string return_type = upper_choice(parameters, "roof_return_type", "Hip");
    if (return_type != "HIP" && return_type != "FULL") fail("Common/Fink Roof Return Type must be Hip or Full");
    const double pitch3 = positive(r, required_float(r, parameters, "roof_return_pitch"), "Roof return pitch");
    const double extension =
        nonnegative(r, required_float(r, parameters, "roof_return_extension"), "Roof return extension");
    const double length = positive(r, required_float(r, parameters, "roof_return_length"), "Roof return length");
    if (extension <= kEpsilon) fail("Roof return extension must be greater than zero");

    FasciaDatums fascia = fascia_datums(geometry, parameters);
    if (return_type == "FULL") {
        // No face of a full return's slope can meet eaves at two heights.
        const auto [left, right] = geometry.eave_heights();
        if (std::fabs(left - right) > kEpsilon)
            fail("Full roof returns require equal left and right eave heights");
    }

    const double phi3 = std::atan(pitch3 / 12.0);
    const double phihip2 = std::atan(pitch3 / (12.0 * kSqrt2));
    const double main_pitch = geometry.number("pitch");
    if (main_pitch == 0.0) fail("Main roof pitch cannot produce a return interface");
    const double returnext2 = (pitch3 / main_pitch) * extension;
    const double returnexthip = std::sqrt(extension * extension + returnext2 * returnext2);
    const double phihip = std::atan(((pitch3 / 12.0) * extension) / returnexthip);
    double ratio = extension / returnexthip;
    ratio = ratio > -1.0 ? ratio : -1.0;
    ratio = ratio < 1.0 ? ratio : 1.0;
    const double zeta = std::acos(ratio);

    HipCut cut;
    if (std::fabs(pitch3 - main_pitch) > kEpsilon)
        cut = hip_cut(geometry, extension, fascia.width, phi3, returnext2, returnexthip, phihip, zeta);

    const double minimum_length =
        minimum_return_length(extension, returnext2, cut.returnext2mod, geometry.number("ply"));
    if (length + kEpsilon < minimum_length)
        fail("Roof return length is too short; minimum is " + fixed_text(minimum_length, 4));

    FramingInputs fin;
    fin.return_type = return_type;
    fin.phi3 = phi3;
    fin.phihip2 = phihip2;
    fin.return_extension = extension;
    fin.return_length = length;
    fin.returnext2 = returnext2;
    fin.returnext2mod = cut.returnext2mod;
    fin.returnexthip = returnexthip;
    fin.phihip = phihip;
    fin.zeta = zeta;
    fin.tcy4mod = cut.tcy4mod;
    fin.tcy4rmod = cut.tcy4rmod;
    fin.abar = cut.abar;
    fin.hipoffsetx = cut.hipoffsetx;
    fin.fy1l = fascia.fy1l;
    fin.fy2l = fascia.fy2l;
    fin.fy1r = fascia.fy1r;
    fin.fy2r = fascia.fy2r;
    fin.fascia_width = fascia.width;
    fin.fascia_depth = fascia.depth;
    Framing framing = append_return_framing(geometry, array_plan, parameters, fin);

    const auto [left_z, right_z] = geometry.eave_heights();
    const double rise = extension * host_tan(phi3);
    ReturnLayerInputs lin;
    lin.return_type = return_type;
    lin.phi3 = phi3;
    lin.phihip = phihip;
    lin.phihip2 = phihip2;
    lin.return_extension = extension;
    lin.return_length = length;
    lin.returnext2 = returnext2;
    lin.returnext2mod = cut.returnext2mod;
    lin.fy2l = fascia.fy2l;
    lin.fy2r = fascia.fy2r;
    lin.ry4l = (left_z + cut.tcy4mod) + rise;
    lin.ry4r = (right_z + cut.tcy4rmod) + rise;
    lin.fascia_width = fascia.width;
    plan.return_sheathing_solids = return_sheathing_solids(geometry, array_plan, parameters, lin);
    plan.return_cladding_solids = return_cladding_solids(geometry, array_plan, parameters, lin);

    plan.main_roof_requires_shaping = roof::main_roof_requires_shaping(roof::kReturnLayers, parameters, extension);
    const MainLayerInputs min{extension, cut.returnext2mod, zeta, phihip, fascia.width};
    plan.main_sheathing_solids = main_sheathing_solids(geometry, array_plan, parameters, min);
    plan.main_cladding_solids = main_cladding_solids(geometry, array_plan, parameters, min);

    plan.enabled = true;
    plan.return_type = return_type;
    plan.pitch = pitch3;
    plan.phi3 = phi3;
    plan.phihip2 = phihip2;
    plan.extension = extension;
    plan.length = length;
    plan.minimum_length = minimum_length;
    plan.returnext2 = returnext2;
    plan.returnexthip = returnexthip;
    plan.phihip = phihip;
    plan.zeta = zeta;
    plan.tcy4mod = cut.tcy4mod;
    plan.tcy4rmod = cut.tcy4rmod;
    plan.returnext2mod = cut.returnext2mod;
    plan.abar = cut.abar;
    plan.hipoffsetx = cut.hipoffsetx;
    plan.bbar = cut.bbar;
    plan.ebar = cut.ebar;
    plan.fbar = cut.fbar;
    plan.fascia = std::move(fascia);
    plan.left_common_x = framing.left_common_x;
    plan.right_common_x = framing.right_common_x;
    plan.full_spacing_source_length = framing.full_spacing_source_length;
    plan.full_actual_boundary_span = framing.full_actual_boundary_span;
    plan.framing_solids = std::move(framing.solids);
    if (!finite_plan(plan)) fail("Roof return produced a non-finite value");
    return plan;
}

}  // namespace tarvok::roof_return
