/*
 * Builds the roof-cladding plan: one sheet on each roof plane of the envelope, raised by the
 * support offset of the layers below, and an optional ridge cap resting on those sheets.
 * calculate_fink_roof_cladding_plan validates the parameters, then derives the support offset, the
 * finish-fascia offset and the longitudinal limits. It then either builds the sheets itself or,
 * when a roof return must shape the cladding, requires an enabled return plan and builds no
 * sheets. The cap shares thickness, offset, limits and material with the sheets, and every value
 * is checked for finiteness before return.
 */
#include "cladding.hpp"

#include <cmath>

#include "../host_math.hpp"
#include "finite.hpp"
#include "roof_planes.hpp"

namespace tarvok::roof {

using namespace tarvok::readers;

namespace {

// Every reader, validator and fail call in this file goes through this one family.
const ReaderFamily& R = kCladdingReaders;

// One sheet of `thickness` on a roof plane, `support_offset` above it, its eave
// end moved `extension` down the slope.
RoofCladdingSolid sheet(const HostValue& geometry, const HostValue& plane, double thickness, double extension,
                        double support_offset, double y_min, double y_max, const std::string& material_id) {
    HostValuePtr side = plane.attr("side");
    const double phi = attr_float(geometry, "phi");
    const bool left = side->equals_text("LEFT");
    const Point tangent{left ? host_cos(phi) : -host_cos(phi), host_sin(phi)};
    // A positive extension moves the eave end down the slope, against the up-slope tangent; the
    // ridge end does not move.
    const Point eave = add(attr_point(plane, "eave"), tangent, -extension);
    const Point n = attr_point(plane, "normal");
    // The lower face is `support_offset` off the plane and the upper face is `thickness` further
    // along the same normal.
    const Point upper_eave = add(add(eave, n, thickness), n, support_offset);
    const Point ridge = attr_point(plane, "ridge");
    const Point upper_ridge = add(add(ridge, n, thickness), n, support_offset);
    const Point lower_eave = add(eave, n, support_offset);
    const Point lower_ridge = add(ridge, n, support_offset);
    std::string side_text = side->text();
    // Named CLADDING_ plus the plane's side text, for example CLADDING_LEFT.
    return RoofCladdingSolid{"CLADDING_" + side_text,
                             side_text,
                             profile(R, {lower_eave, lower_ridge, upper_ridge, upper_eave}),
                             y_min,
                             y_max,
                             thickness,
                             support_offset,
                             material_id};
}

// The ridge cap runs with the sheets. The keys that once set its own start
// (front overhang, rake board) are still read and validated in their order.
RidgeCapSolid ridge_cap(const HostValue& geometry, const HostValue& roof_envelope, const Parameters& p,
                        double support_offset, double thickness, double y_min, double y_max,
                        const std::string& material_id) {
    const double width = positive(R, required_float(R, p, "ridge_cap_width"), "Ridge cap width");
    const double cap_thickness = positive(R, required_float(R, p, "ridge_cap_thickness"), "Ridge cap thickness");
    // The ridge height is taken from the first plane only; the envelope gives both planes the same
    // ridge point.
    const double ridge_z = roof_envelope.attr("roof_planes")->at(0)->attr("ridge")->at(1)->to_float();
    // These results are discarded, but an invalid value still fails here, before the profile is
    // built.
    nonnegative(R, float_or(R, p, "gable_overhang_front", 0.0), "Front gable overhang");
    if (yes(R, p, "rake_board_option")) positive(R, required_float(R, p, "rake_board_width"), "Rake-board width");
    return RidgeCapSolid{"RIDGE_CAP",
                         ridge_cap_profile(geometry, ridge_z, support_offset, thickness, width, cap_thickness),
                         y_min,
                         y_max,
                         width,
                         cap_thickness,
                         support_offset,
                         material_id};
}

// Covers plan-level values, each sheet, and the cap when there is one; any non-finite value fails
// with one message.
void check_result(const FinkRoofCladdingPlan& plan) {
    FiniteCheck check;
    check.add({plan.thickness, plan.extension, plan.support_offset, plan.finish_fascia_offset, plan.y_min, plan.y_max});
    for (const RoofCladdingSolid& s : plan.cladding_solids) {
        check.add(s.profile);
        check.add({s.y_min, s.y_max, s.thickness, s.support_offset});
    }
    if (plan.ridge_cap) {
        const RidgeCapSolid& c = *plan.ridge_cap;
        check.add(c.profile);
        check.add({c.y_min, c.y_max, c.width, c.thickness, c.support_offset});
    }
    check.require(R, "Roof cladding produced a non-finite value");
}

}  // namespace

Outline ridge_cap_profile(const HostValue& geometry, double ridge_z, double support_offset, double cladding_thickness,
                          double width, double thickness) {
    const double phi = attr_float(geometry, "phi");
    const double cos_phi = host_cos(phi);
    const double sin_phi = host_sin(phi);
    // The origin below divides by cos φ, so a near-vertical pitch is rejected first.
    if (std::fabs(cos_phi) <= kEpsilon) fail(R, "The selected pitch cannot produce a ridge cap");
    const double origin_x = attr_float(geometry, "peak_x");
    // Lifted straight up by (support + cladding)/cos φ so that the cap's inner apex meets the top
    // of the cladding at the ridge.
    const double origin_z = ridge_z + (support_offset + cladding_thickness) / cos_phi;
    const double w = width;
    const double t = thickness;
    // Points go apex, down the left slope by w, out along the left normal by t, top apex t/cos φ
    // up, then mirrored on the right. For example, cos 0.8, sin 0.6, w 6, t 0.5 give (−4.8, −3.6),
    // (−5.1, −3.2) and (0, 0.625).
    const Point local[6] = {
        {0.0, 0.0},
        {-w * cos_phi, -w * sin_phi},
        {-w * cos_phi - t * sin_phi, -w * sin_phi + t * cos_phi},
        {0.0, t / cos_phi},
        {w * cos_phi + t * sin_phi, -w * sin_phi + t * cos_phi},
        {w * cos_phi, -w * sin_phi},
    };
    Outline points;
    points.reserve(6);
    for (const Point& l : local) points.push_back({origin_x + l[0], origin_z + l[1]});
    return profile(R, std::move(points));
}

FinkRoofCladdingPlan calculate_fink_roof_cladding_plan(const HostValue& geometry, const HostValue& array_plan,
                                                       const HostValue& roof_envelope, const Parameters& p,
                                                       const HostValue& roof_return_plan) {
    FinkRoofCladdingPlan plan;
    const bool advanced = yes(R, p, "advanced_options");
    // The cap request and the material are recorded even when cladding is disabled and the plan
    // returns early.
    plan.enabled = advanced && yes(R, p, "roof_cladding_option");
    plan.ridge_cap_requested = yes(R, p, "ridge_cap_option");
    plan.material_id = upper_choice(p, "roof_cladding_material", "WW");
    if (!plan.enabled) return plan;

    plan.thickness = positive(R, required_float(R, p, "roof_cladding_thickness"), "Roof cladding thickness");
    plan.extension = nonnegative(R, float_or(R, p, "roof_cladding_extension", 0.0), "Roof cladding extension");
    plan.support_offset = support_offset(kCladdingLayers, roof_envelope, p);
    plan.finish_fascia_offset = finish_fascia_offset(kCladdingLayers, p);
    std::tie(plan.y_min, plan.y_max) =
        longitudinal_limits(kCladdingLayers, geometry, array_plan, p, plan.finish_fascia_offset);
    // When the return shapes the cladding, this plan builds no sheets; it only insists that the
    // return plan exists and is enabled.
    const bool shaped_by_return = true_return_requires_shaping(kCladdingLayers, p);
    if (shaped_by_return) {
        // A missing `enabled` attribute is treated as disabled, as is a None plan.
        HostValuePtr enabled = roof_return_plan.is_none() ? nullptr : roof_return_plan.attr_or_null("enabled");
        if (!enabled || !enabled->truth()) fail(R, "Roof-return cladding requires the shared Common/Fink return plan");
    } else {
        for_each_roof_plane(R, roof_envelope, [&](const HostValue& plane) {
            plan.cladding_solids.push_back(sheet(geometry, plane, plan.thickness, plan.extension, plan.support_offset,
                                                 plan.y_min, plan.y_max, plan.material_id));
        });
    }
    // The cap follows the request whether or not the sheets came from this plan.
    plan.ridge_cap_enabled = plan.ridge_cap_requested;
    if (plan.ridge_cap_enabled)
        plan.ridge_cap = ridge_cap(geometry, roof_envelope, p, plan.support_offset, plan.thickness, plan.y_min,
                                   plan.y_max, plan.material_id);
    check_result(plan);
    return plan;
}

}  // namespace tarvok::roof
