// Structural outlookers of the gable-end truss.
//
// With structural outlookers the gable-end top chords are cut square at the
// gable slider: the outer piece keeps the full chord height from the eave to
// the cut, the inner piece is lowered by the outlooker depth so the
// outlookers can run over it, and the king post and studs follow the lowered
// chord.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../text.hpp"
#include "fink.hpp"

namespace tarvok::fink {

namespace {

// Half of this, a right angle, is the grain angle given to the king post and to every stud, since
// those members stand vertical.
constexpr double kPi = 3.141592653589793;

// Rounded gable factor; a ratio that cannot be rounded into a count means the
// outlooker spacing is out of proportion with the overhang.
std::int64_t gable_factor_term(double ratio) {
    // The ratio is rounded half up, so 2.4 gives 2 and 2.5 gives 3. Host errors pass through
    // unchanged. Any other rounding failure is raised again as a Fink error about the gable
    // factor, with the original error attached.
    try {
        return kelvo_round_positive(ratio);
    } catch (const CoreError& error) {
        if (error.is_host()) throw;
        throw CoreError(kFinkError, "The outlooker spacing and overhang produce an invalid gable factor", error);
    }
}

// The compiler builtin reports 64-bit overflow instead of wrapping, so a factor that grows past
// the integer range is rejected with the same gable-factor message.
std::int64_t add_factor(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        fail("The outlooker spacing and overhang produce an invalid gable factor");
    return sum;
}

// The incoming top chord is unpacked into its four corners; any other number
// of points is a plain value error, as an unpacking failure would be.
void require_four_points(const MemberProfile& member) {
    // Only the count is checked here. The caller then reads corners 0 and 3 by index, so this
    // check must come before those reads.
    const std::size_t n = member.points.size();
    if (n > 4) throw CoreError(kValueError, "too many values to unpack (expected 4)");
    if (n < 4)
        throw CoreError(kValueError, "not enough values to unpack (expected 4, got " + std::to_string(n) + ")");
}

// This matches only "ST" followed by one or more digits and nothing else. "ST12" matches, but
// "ST", "STX" and "ST1A" do not. The matching members are the studs that this pass rebuilds and
// therefore drops from the incoming list.
bool is_incoming_stud(const std::string& name) {
    if (name.size() <= 2 || name.compare(0, 2, "ST") != 0) return false;
    for (std::size_t i = 2; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

// Both coordinates of every point are checked. An empty list, or members with no points, count as
// finite.
bool all_finite(const std::vector<MemberProfile>& members) {
    for (const auto& member : members) {
        for (const auto& point : member.points) {
            if (!std::isfinite(point[0]) || !std::isfinite(point[1])) return false;
        }
    }
    return true;
}

}  // namespace

// This rounds half up through floor(value + 0.5). For example, 2.5 becomes 3 and -2.5 becomes -2.
std::int64_t kelvo_round_positive(double value) { return floor_to_int(value + 0.5); }

// The pair is returned as (width along the slope, depth square to it). Nominal 2X4 and 2X6 become
// actual sizes of 1.5 by 3.5 and 1.5 by 5.5 inches, scaled to millimetres unless the system is
// imperial. A horizontal outlooker lies flat, so its wide face is the width. Errors use the class
// the caller passes in.
std::pair<double, double> outlooker_dimensions(const Parameters& parameters, std::string_view unit_system,
                                               const ErrorClass& error) {
    const std::string size = upper_choice(parameters, "outlooker_size", "2X4");
    const std::string orientation = upper_choice(parameters, "outlooker_orientation", "HORIZONTAL");
    double narrow = 0.0;
    double wide = 0.0;
    if (size == "2X4") {
        narrow = fixed_inches(1.5, unit_system);
        wide = fixed_inches(3.5, unit_system);
    } else if (size == "2X6") {
        narrow = fixed_inches(1.5, unit_system);
        wide = fixed_inches(5.5, unit_system);
    } else {
        throw CoreError(error, "Outlooker size must be 2X4 or 2X6");
    }
    if (orientation == "HORIZONTAL") return {wide, narrow};
    if (orientation == "VERTICAL") return {narrow, wide};
    throw CoreError(error, "Outlooker orientation must be HORIZONTAL or VERTICAL");
}

// All three switches must read YES, and each one defaults to NO when absent. The && stops at the
// first switch that is off, so later keys are not read.
bool structural_outlookers_active(const Parameters& parameters) {
    return upper_choice(parameters, "advanced_options", "NO") == "YES" &&
           upper_choice(parameters, "outlooker_option", "NO") == "YES" &&
           upper_choice(parameters, "outlooker_structural", "NO") == "YES";
}

// These are the x positions of the outer fascia faces. They start from the eave ends at
// -overhang_left and span + overhang_right. DROP and BEVEL push outward by the full width, FLUSH
// keeps the eave ends, and SQUARE pushes out by width·cos φ. For example, a 12 overhang with width
// 1.5 and cos φ = 0.9 gives a left datum of -13.35. The width is read and checked before the type
// is tested.
std::pair<double, double> structural_fascia_eave_datums(const FinkGeometry& geometry, const Parameters& parameters) {
    const double left = -geometry.overhang_left;
    const double right = geometry.span + geometry.overhang_right;
    if (upper_choice(parameters, "sub_fascia_option", "NO") != "YES") return {left, right};
    const std::string fascia_type = upper_choice(parameters, "sub_fascia_type", "DROP");
    const double width = required_float(parameters, "sub_fascia_width");
    if (width <= 0.0) fail("Sub-fascia width must be greater than zero");
    if (fascia_type == "DROP" || fascia_type == "BEVEL") return {left - width, right + width};
    if (fascia_type == "FLUSH") return {left, right};
    if (fascia_type == "SQUARE") {
        const double extension = width * std::cos(geometry.phi);
        return {left - extension, right + extension};
    }
    fail("Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE");
}

std::optional<FinkGeometry> apply_structural_outlooker_gable_members(const FinkGeometry& geometry,
                                                                     const Parameters& parameters,
                                                                     const std::string& unit_system) {
    // Switch: when off, nothing else is read.
    if (!structural_outlookers_active(parameters)) return std::nullopt;

    // required_float already rejects non-finite values. This check leaves a positive, finite
    // divisor for the factor ratios below.
    const double spacing = required_float(parameters, "outlooker_spacing");
    if (spacing <= 0.0) fail("Outlooker spacing must be greater than zero");

    const auto [outw, outd] = outlooker_dimensions(parameters, unit_system);
    // The orientation is read again here because outlooker_dimensions returns only the two sizes,
    // and the branches below depend on it.
    const std::string orientation = upper_choice(parameters, "outlooker_orientation", "HORIZONTAL");

    const double phi = geometry.phi;
    const double sin_phi = std::sin(phi);
    const double cos_phi = std::cos(phi);
    const double tan_phi = std::tan(phi);
    // Later steps divide by cos φ for every vertical offset and by sin φ in the vertical branch,
    // so both must be clear of zero. The explicit NaN tests are needed because fmin returns the
    // other operand when one of them is NaN.
    if (std::fmin(std::fabs(sin_phi), std::fabs(cos_phi)) <= kEpsilon || std::isnan(sin_phi) ||
        std::isnan(cos_phi))
        fail("The pitch cannot produce structural outlookers");

    const auto [sx1l, sx1r] = structural_fascia_eave_datums(geometry, parameters);

    const double overhang_left = geometry.overhang_left;
    const double overhang_right = geometry.overhang_right;
    const double span = geometry.span;

    // Gable factors and sliders: whole outlooker spacings inward from the
    // fascia datum, less half an outlooker, projected onto x.
    std::int64_t factor_left = add_factor(gable_factor_term(overhang_left * 1.25 / spacing), 1);
    // Worked example: overhang 24, spacing 24, width 3.5, cos φ 0.9 and datum -24. The ratio is
    // 1.25, which rounds to 1, so the factor is 2. The slider is then -24 − 1.575 + 43.2 = 17.625.
    auto left_slider = [&](std::int64_t factor) {
        return sx1l - 0.5 * outw * cos_phi + static_cast<double>(factor) * spacing * cos_phi;
    };
    double slider_left = left_slider(factor_left);
    // The slider must sit at least half the overhang inside the wall line at x = 0. If it does
    // not, the rounded shortfall in spacings is added once and the slider is recomputed; the new
    // position is not retested. For example, with cos φ 0.5 the slider is -0.875, the shortfall
    // ratio of 1.036 rounds to 1, and the factor becomes 3.
    if (slider_left < 0.5 * overhang_left) {
        const double ratio = (overhang_left - slider_left) / spacing;
        factor_left = add_factor(factor_left, gable_factor_term(ratio));
        slider_left = left_slider(factor_left);
    }

    std::int64_t factor_right = add_factor(gable_factor_term(overhang_right * 1.25 / spacing), 1);
    // This mirrors the left side. Spacings are counted leftward from the right datum, and the
    // inside distance is measured from the right wall, as span − slider.
    auto right_slider = [&](std::int64_t factor) {
        return sx1r + 0.5 * outw * cos_phi - static_cast<double>(factor) * spacing * cos_phi;
    };
    double slider_right = right_slider(factor_right);
    if (span - slider_right < 0.5 * overhang_right) {
        const double ratio = (overhang_right - (span - slider_right)) / spacing;
        factor_right = add_factor(factor_right, gable_factor_term(ratio));
        slider_right = right_slider(factor_right);
    }

    // Incoming chords.
    const std::vector<MemberProfile>& incoming = geometry.gable_members;
    // member_by_name fails if a chord is missing. Corners 0 and 3 of each top chord are its lower
    // and upper eave corners, and the outer piece keeps them.
    const MemberProfile& tcl = member_by_name(incoming, "TCL");
    const MemberProfile& tcr = member_by_name(incoming, "TCR");
    const MemberProfile& bc = member_by_name(incoming, "BC");
    require_four_points(tcl);
    const Point left_lower_eave = tcl.points[0];
    const Point left_upper_eave = tcl.points[3];
    require_four_points(tcr);
    const Point right_lower_eave = tcr.points[0];
    const Point right_upper_eave = tcr.points[3];

    const double top_chord_depth = geometry.top_chord_depth;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;

    // Square cut: upper corner on the upper edge at the slider, lower corner
    // one chord depth away square to the slope.
    const double top_peak = peak_y + top_chord_depth / cos_phi;
    const double gsx3 = slider_left;
    const double gsy3 = slider_left * tan_phi + top_chord_depth / cos_phi;
    const double gsx2 = slider_left + top_chord_depth * sin_phi;
    const double gsy2 = gsx2 * tan_phi;
    const double gsx3r = slider_right;
    const double gsy3r = (span - slider_right) * tan_phi + top_chord_depth / cos_phi;
    const double gsx2r = slider_right - top_chord_depth * sin_phi;
    const double gsy2r = (span - gsx2r) * tan_phi;

    // The outer pieces run from eave lower, to cut lower, to cut upper, to eave upper. The left
    // piece takes grain φ and the right piece takes −φ.
    MemberProfile outer_left = profile("TCL1", {left_lower_eave, {gsx2, gsy2}, {gsx3, gsy3}, left_upper_eave}, phi);
    MemberProfile outer_right =
        profile("TCR1", {right_lower_eave, {gsx2r, gsy2r}, {gsx3r, gsy3r}, right_upper_eave}, -phi);

    // This is the outlooker depth measured vertically across the slope. For example, depth 1.5
    // with cos φ 0.8 gives 1.875.
    const double vertical_offset = outd / cos_phi;
    // These defaults serve the horizontal case. Studs are measured from the chord's scarf, and
    // studs outward of a slider stay full height under the outer piece.
    double scarf_check = geometry.scarf_total;
    double slider_cut_left = slider_left;
    double slider_cut_right = slider_right;
    double additional_stud_offset = 0.0;
    std::optional<double> slider_stud_limit_left;
    std::optional<double> slider_stud_limit_right;

    const Point lowered_peak{peak_x, peak_y - vertical_offset};
    const Point lowered_top_peak{peak_x, top_peak - vertical_offset};
    const std::string& heel_type = geometry.heel_type;
    // Only the two slider heel types count here. They matter only for the extra stud drop in the
    // horizontal branch and for the inner chord's start points in the vertical branch.
    const bool slider_heel = heel_type == "SLIDER_2X4" || heel_type == "SLIDER_2X6";

    MemberProfile inner_left;
    MemberProfile inner_right;
    if (orientation == "HORIZONTAL") {
        // From the cut to the peak, moved the outlooker depth below the chord.
        inner_left = profile("TCL2",
                             {{gsx2 + outd * sin_phi, gsy2 - outd * cos_phi},
                              lowered_peak,
                              lowered_top_peak,
                              {gsx3 + outd * sin_phi, gsy3 - outd * cos_phi}},
                             phi);
        // The right piece is shifted along (−sin φ, −cos φ), mirroring the left.
        inner_right = profile("TCR2",
                              {{gsx2r - outd * sin_phi, gsy2r - outd * cos_phi},
                               lowered_peak,
                               lowered_top_peak,
                               {gsx3r - outd * sin_phi, gsy3r - outd * cos_phi}},
                              -phi);
        if (slider_heel) {
            // A missing or zero slider depth adds no offset. Studs outward of the lower cut corner
            // (gsx2 or gsx2r) drop by a further depth / cos φ.
            const double depth =
                (geometry.slider_depth.has_value() && *geometry.slider_depth != 0.0) ? *geometry.slider_depth : 0.0;
            additional_stud_offset = depth / cos_phi;
            slider_stud_limit_left = gsx2;
            slider_stud_limit_right = gsx2r;
        }
    } else {
        // On edge: the inner piece runs from the heel to the peak and every
        // stud is lowered.
        scarf_check = geometry.scarf_total + top_chord_depth / sin_phi;
        slider_cut_left = 0.0;
        slider_cut_right = 100000.0 * fixed_inches(1.0, unit_system);

        const double bottom_chord_top = geometry.bottom_chord_top;
        std::vector<Point> left_start;
        std::vector<Point> right_start;
        if (heel_type == "STANDARD" || heel_type == "WEDGE") {
            double heel_x = geometry.scarf_total;
            if (heel_type == "WEDGE") {
                // The inner end of the bottom chord's end cut. A wedge heel
                // whose butt cut equals the bottom-chord depth has no end cut
                // (the chord is a plain rectangle); the cut's run is then zero.
                if (bc.points.size() == 6) {
                    heel_x = bc.points.back()[0];
                } else {
                    // The fmax clamps the run at zero when the butt cut is deeper than the bottom
                    // chord.
                    heel_x = std::fmax((geometry.bottom_chord_depth - geometry.buttcut) / std::tan(phi), 0.0);
                }
            }
            left_start = {{heel_x + top_chord_depth / sin_phi, bottom_chord_top}, {heel_x, bottom_chord_top}};
            right_start = {{span - heel_x - top_chord_depth / sin_phi, bottom_chord_top},
                           {span - heel_x, bottom_chord_top}};
        } else if (slider_heel) {
            // This is the slider scarf formula, using the top-chord depth in place of the slider
            // depth. It gives where the chord's lower edge meets the bottom chord's top.
            const double scarf_tc2 =
                (top_chord_depth - cos_phi * (geometry.buttcut - geometry.bottom_chord_depth)) / sin_phi;
            // The slider heel adds the origin as a third point, so the inner piece there has five
            // corners instead of four.
            left_start = {{0.0, bottom_chord_top}, {scarf_tc2, bottom_chord_top}, {0.0, 0.0}};
            right_start = {{span, bottom_chord_top}, {span - scarf_tc2, bottom_chord_top}, {span, 0.0}};
        } else {
            // Any other heel type starts at the heel face x = 0, spanning one vertical chord depth
            // below the origin.
            left_start = {{0.0, -top_chord_depth / cos_phi}, {0.0, 0.0}};
            right_start = {{span, -top_chord_depth / cos_phi}, {span, 0.0}};
        }
        if (slider_heel) {
            inner_left = profile("TCL2", {left_start[0], left_start[1], lowered_peak, lowered_top_peak, left_start[2]},
                                 phi);
            inner_right = profile(
                "TCR2", {right_start[0], right_start[1], lowered_peak, lowered_top_peak, right_start[2]}, -phi);
        } else {
            inner_left = profile("TCL2", {left_start[0], lowered_peak, lowered_top_peak, left_start[1]}, phi);
            inner_right = profile("TCR2", {right_start[0], lowered_peak, lowered_top_peak, right_start[1]}, -phi);
        }
    }

    // King post under the lowered chords.
    const double bottom_chord_top = geometry.bottom_chord_top;
    // The king post is one web depth wide and centred on the peak. Its two top corners follow the
    // lowered chord underside, and its apex is the lowered peak.
    const double web_half = geometry.web_depth * 0.5;
    const double king_top_side = peak_y - web_half * tan_phi - vertical_offset;
    MemberProfile king_post = profile("KP",
                                      {{peak_x + web_half, bottom_chord_top},
                                       {peak_x + web_half, king_top_side},
                                       {peak_x, peak_y - vertical_offset},
                                       {peak_x - web_half, king_top_side},
                                       {peak_x - web_half, bottom_chord_top}},
                                      kPi / 2.0);

    // Heel members and anything else that is not rebuilt here.
    std::vector<MemberProfile> extras;
    // The heel webs are lowered only for a vertical heel with vertical outlookers. Their first and
    // last points move down by the outlooker offset. Every other member except the chords, king
    // post and incoming studs is carried over as it is.
    const bool lower_heel_webs = heel_type == "VERTICAL" && orientation == "VERTICAL";
    for (const MemberProfile& member : incoming) {
        const std::string& name = member.name;
        if (name == "BC" || name == "TCL" || name == "TCR" || name == "KP" || is_incoming_stud(name)) continue;
        if (lower_heel_webs && (name == "HWL" || name == "HWR")) {
            std::vector<Point> points = member.points;
            // This guard skips the front and back edits for a heel web with no points.
            if (!points.empty()) {
                points.front() = {points.front()[0], points.front()[1] - vertical_offset};
                points.back() = {points.back()[0], points.back()[1] - vertical_offset};
            }
            extras.push_back(profile(name, points, member.grain_angle));
            continue;
        }
        extras.push_back(member);
    }

    // Studs, stepping outward from the peak, measured from scarf_check.
    std::vector<MemberProfile> studs;
    // Studs are placed while the remaining run exceeds one spacing plus half a web. For example,
    // peak 120, scarf 10, spacing 24 and web 3.5 give a remaining run of 110 against a limit of
    // 25.75. That places studs at 96, 72, 48 and 24, then stops with 14 remaining.
    double span_remaining = peak_x - scarf_check;
    double last_x = peak_x - required_float(parameters, "gable_stud_spacing");
    const double stud_spacing = required_float(parameters, "gable_stud_spacing");
    if (stud_spacing <= 0.0) fail("Gable stud spacing must be greater than zero");
    if (!std::isfinite(span_remaining))
        fail("The selected dimensions produce a non-finite gable-stud layout");
    const double panel_max = stud_spacing + web_half;
    std::int64_t panel_index = 1;
    const std::string too_many =
        "gable_stud_spacing is too small: more than " + std::to_string(kMaxGableStudsPerSide) + " gable studs per side";

    long placed = 0;
    while (span_remaining > panel_max) {
        // The cap applies to each side separately, because the counter is reset before the
        // right-hand loop.
        if (++placed > kMaxGableStudsPerSide) fail(too_many);
        // A stud outward of the cut stays under the full-height outer piece, so it is not lowered.
        const double offset = last_x < slider_cut_left ? 0.0 : vertical_offset;
        const double slider_offset =
            (slider_stud_limit_left.has_value() && last_x < *slider_stud_limit_left) ? additional_stud_offset : 0.0;
        // On the left slope the chord's underside sits at x·tan φ. The stud's right corner
        // therefore reaches higher than its left by web·tan φ.
        const double roof_y = last_x * tan_phi;
        studs.push_back(profile("ST" + std::to_string(panel_index),
                                {{last_x - web_half, bottom_chord_top},
                                 {last_x + web_half, bottom_chord_top},
                                 {last_x + web_half, roof_y + web_half * tan_phi - offset - slider_offset},
                                 {last_x - web_half, roof_y - web_half * tan_phi - offset - slider_offset}},
                                kPi / 2.0));
        span_remaining = span_remaining - stud_spacing;
        last_x = last_x - stud_spacing;
        panel_index = panel_index + 1;
    }

    // The right side repeats the left side's run length, so both sides get the same count.
    // panel_index keeps counting, so the right studs follow the left ones in numbering (ST1…STn,
    // then STn+1…).
    span_remaining = peak_x - scarf_check;
    last_x = peak_x + stud_spacing;
    placed = 0;
    while (span_remaining > panel_max) {
        if (++placed > kMaxGableStudsPerSide) fail(too_many);
        const double offset = last_x > slider_cut_right ? 0.0 : vertical_offset;
        const double slider_offset =
            (slider_stud_limit_right.has_value() && last_x > *slider_stud_limit_right) ? additional_stud_offset
                                                                                        : 0.0;
        // The height is measured from the right wall, so here the left corner is the higher one.
        const double roof_y = (span - last_x) * tan_phi;
        studs.push_back(profile("ST" + std::to_string(panel_index),
                                {{last_x - web_half, bottom_chord_top},
                                 {last_x + web_half, bottom_chord_top},
                                 {last_x + web_half, roof_y - web_half * tan_phi - offset - slider_offset},
                                 {last_x - web_half, roof_y + web_half * tan_phi - offset - slider_offset}},
                                kPi / 2.0));
        span_remaining = span_remaining - stud_spacing;
        last_x = last_x + stud_spacing;
        panel_index = panel_index + 1;
    }

    // The output order is BC, TCL1, TCL2, TCR1, TCR2, KP, then the carried members, then the
    // studs.
    std::vector<MemberProfile> gable_members;
    gable_members.reserve(6 + extras.size() + studs.size());
    gable_members.push_back(bc);
    gable_members.push_back(std::move(outer_left));
    gable_members.push_back(std::move(inner_left));
    gable_members.push_back(std::move(outer_right));
    gable_members.push_back(std::move(inner_right));
    gable_members.push_back(std::move(king_post));
    for (auto& member : extras) gable_members.push_back(std::move(member));
    for (auto& member : studs) gable_members.push_back(std::move(member));

    // The sliders are checked as well because they are stored on the result. validate_profiles
    // then rejects any member whose area is near zero.
    if (!all_finite(gable_members) || !std::isfinite(slider_left) || !std::isfinite(slider_right))
        fail("The selected dimensions produce non-finite structural outlooker geometry");
    validate_profiles(gable_members);

    // Only the gable members and the four gable fields change; the normal members are copied over
    // untouched.
    FinkGeometry result = geometry;
    result.gable_members = std::move(gable_members);
    result.gable_factor_left = factor_left;
    result.gable_factor_right = factor_right;
    result.gable_slider_left = slider_left;
    result.gable_slider_right = slider_right;
    return result;
}

}  // namespace tarvok::fink
