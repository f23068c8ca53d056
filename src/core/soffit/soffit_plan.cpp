// The soffit plan entry: switches and sizes, the enabled rule, the hand-over
// to the return road, and the eave datums every eave and gable piece shares.
#include <cmath>
#include <numbers>
#include <string>

#include "../host_math.hpp"
#include "soffit_solids.hpp"

namespace tarvok::soffit {

using namespace tarvok::readers;

namespace {

// Every reader call and failure in this file goes through this alias, so the messages and reader
// behaviour all come from kSoffitReaders.
const ReaderFamily& R = kSoffitReaders;

// The match is exact and case-sensitive. Callers pass the value from upper_choice, so a lower-case
// "box" in the parameters is still accepted.
bool is_soffit_type(const std::string& text) {
    for (const char* t : kSoffitTypes)
        if (text == t) return true;
    return false;
}

// Every read of the plan's own switches and sizes, in order, whatever the
// switches say.
SoffitSettings read_settings(const Parameters& p, bool& enabled) {
    SoffitSettings s;
    const bool advanced = yes(R, p, "advanced_options");
    const bool sub_fascia = yes(R, p, "sub_fascia_option");
    const bool rake_board = yes(R, p, "rake_board_option");
    s.finish_enabled = yes(R, p, "finish_fascia_option");
    s.soffit_enabled = yes(R, p, "soffit_option");
    s.soffit_type = upper_choice(p, "soffit_type", "BOX");
    // The type is checked before the enabled rule is applied, so an unknown type fails even when
    // every switch is off.
    if (!is_soffit_type(s.soffit_type)) fail(R, "Soffit type must be ANGLED, GABLE, or BOX");
    s.finish_material = upper_choice(p, "finish_fascia_material", "FASCIAWHITE");
    s.soffit_material = upper_choice(p, "soffit_material", "SOFFITWHITE");
    // The five sizes are required and sign-checked whether or not the plan ends up enabled.
    s.ff_thk = positive(R, required_float(R, p, "finish_fascia_thickness"), "Finish-fascia thickness");
    s.ff_depth = positive(R, required_float(R, p, "finish_fascia_depth"), "Finish-fascia depth");
    s.soffit_thk = positive(R, required_float(R, p, "soffit_thickness"), "Soffit thickness");
    s.soffit_offset = nonnegative(R, required_float(R, p, "soffit_offset"), "Soffit wall offset");
    s.soffit_ext = nonnegative(R, required_float(R, p, "soffit_extension"), "Soffit extension");
    // Advanced options, sub-fascia and rake board must all be on, and at least one of finish
    // fascia or soffit. For example, with the soffit on, the finish fascia off and the other three
    // on, the plan is enabled.
    enabled = advanced && sub_fascia && rake_board && (s.finish_enabled || s.soffit_enabled);
    return s;
}

EaveDatums eave_datums(const SoffitSettings& s, LazyRecord& g, LazyRecord& a, const Parameters& p) {
    EaveDatums d;
    d.settings = &s;
    d.angled = s.soffit_type == "ANGLED";
    d.box = s.soffit_type == "BOX";

    const std::string fascia_type = upper_choice(p, "sub_fascia_type", "DROP");
    const bool drop = fascia_type == "DROP", bevel = fascia_type == "BEVEL", flush = fascia_type == "FLUSH";
    d.square = fascia_type == "SQUARE";
    if (!(drop || bevel || flush || d.square)) fail(R, "Sub-fascia type must be DROP, BEVEL, FLUSH, or SQUARE");
    const double w = d.fascia_width = positive(R, required_float(R, p, "sub_fascia_width"), "Sub-fascia width");
    const double fd = d.fascia_depth = positive(R, required_float(R, p, "sub_fascia_depth"), "Sub-fascia depth");
    d.rake_depth = positive(R, required_float(R, p, "rake_board_depth"), "Rake-board depth");
    d.front_oh = nonnegative(R, required_float(R, p, "gable_overhang_front"), "Front gable overhang");
    d.back_oh = nonnegative(R, required_float(R, p, "gable_overhang_back"), "Back gable overhang");

    // Pitch functions.
    const double phi = d.phi = g.number("phi");
    d.sin_phi = host_sin(phi);
    d.cos_phi = host_cos(phi);
    d.tan_phi = host_tan(phi);
    // cos_phi is a divisor in the rake heights below, and tan_phi scales the sub-fascia drops, so
    // a pitch with either value within kEpsilon of zero is rejected before any division.
    if (std::fabs(d.cos_phi) <= kEpsilon || std::fabs(d.tan_phi) <= kEpsilon)
        fail(R, "Roof pitch is invalid for soffit geometry");
    // lda works out to pi/2 - phi, so lda + phi is pi/2 up to rounding. For phi = 0.4, lda is
    // about 1.1708.
    const double lda = (std::numbers::pi - phi - phi) * 0.5;
    d.sin_lda = host_sin(lda);
    d.cos_lda_phi = host_cos(lda + phi);
    d.sin_lda_phi = host_sin(lda + phi);

    // Eave and ridge datums.
    const auto [left, right] = top_chord_eaves(g);
    d.rakexl = left[0];
    d.rakeylt = left[1];
    d.rakexr = right[0];
    d.rakeyrt = right[1];
    d.rakexc = g.number("peak_x");
    // The top-chord depth is measured square to the slope, so it is turned into a vertical rise by
    // dividing by cos_phi. With a depth of 3.5 and cos_phi = 0.8, the ridge top sits 4.375 above
    // peak_y.
    d.rakeyct = g.number("peak_y") + g.number("top_chord_depth") / d.cos_phi;
    d.rakeylb = d.rakeylt - d.rake_depth / d.cos_phi;
    d.rakeyrb = d.rakeyrt - d.rake_depth / d.cos_phi;

    // Outer sub-fascia datums.
    const double tan_phi = d.tan_phi, cos_phi = d.cos_phi;
    if (d.square) {
        d.fx2l = d.rakexl - w * cos_phi;
        d.fy2l = d.rakeylt - (w * tan_phi) * cos_phi;
        d.fy3l = d.fy2l - fd * cos_phi;
        d.fx2r = d.rakexr + w * cos_phi;
        d.fy2r = d.rakeyrt - (w * tan_phi) * cos_phi;
        d.fy3r = d.fy2r - fd * cos_phi;
    } else {
        // For the other types, the outer face is w beyond each eave. FLUSH keeps the top at rake
        // height, while DROP and BEVEL lower it by w * tan_phi. DROP hangs the depth from that
        // lowered top; BEVEL and FLUSH hang it from the rake top.
        d.fx2l = d.rakexl - w;
        d.fx2r = d.rakexr + w;
        d.fy2l = flush ? d.rakeylt : d.rakeylt - w * tan_phi;
        d.fy2r = flush ? d.rakeyrt : d.rakeyrt - w * tan_phi;
        d.fy3l = drop ? d.fy2l - fd : d.rakeylt - fd;
        d.fy3r = drop ? d.fy2r - fd : d.rakeyrt - fd;
    }

    // Y ranges.
    d.ply = g.number("ply");
    d.ff_start = -d.front_oh - w - d.ply;
    d.array_length = a.number("array_length");
    d.front_only = a.field("gable_mode").equals_text("FRONT");
    // With array_length 240, front_oh 12, w 1.5 and back_oh 12, the length is 253.5 in FRONT mode
    // and 267 otherwise.
    d.ff_length = d.array_length + d.front_oh + w;
    if (!d.front_only) d.ff_length += d.back_oh + w;
    d.ffb_start = -d.front_oh - w - d.ply;
    // Each gable-end piece stops soffit_offset short of the overhang plus sub-fascia width. The
    // second piece starts past the back end of the array.
    d.ffb_length = d.front_oh + w - s.soffit_offset;
    d.ffb_start2 = d.array_length + d.back_oh + w - d.ply;
    d.ffb_length2 = d.back_oh + w - s.soffit_offset;
    return d;
}

}  // namespace

FinkSoffitPlan calculate_fink_soffit_plan(const HostValue& geometry, const HostValue& array_plan,
                                          const Parameters& p, const HostValue& roof_return_plan) {
    FinkSoffitPlan plan;
    bool enabled = false;
    plan.settings = read_settings(p, enabled);
    // The roof-return switch is read before the early return, so its reader runs, and can fail,
    // even on a disabled plan.
    const bool roof_return = yes(R, p, "roof_return_option");
    // A disabled plan still carries its settings, with enabled false and no solids.
    if (!enabled) return plan;

    LazyRecord g(geometry);
    LazyRecord a(array_plan);
    // With a roof return, the whole result comes from calculate_return_soffit_plan, and the eave
    // datums here are never built.
    if (roof_return) {
        if (roof_return_plan.is_none() || !roof_return_plan.attr("enabled")->truth())
            fail(R, "Roof-return finish-fascia/soffit geometry requires the shared return plan");
        LazyRecord r(roof_return_plan);
        return calculate_return_soffit_plan(g, a, p, r, plan.settings);
    }

    plan.enabled = true;
    const EaveDatums d = eave_datums(plan.settings, g, a, p);
    if (plan.settings.finish_enabled) append_eave_finish_fascia(plan.solids, d, g);
    if (plan.settings.soffit_enabled) append_eave_soffits(plan.solids, d, g);
    // The finiteness check runs once, after both append steps, over the whole plan.
    check_finite(plan);
    return plan;
}

}  // namespace tarvok::soffit
