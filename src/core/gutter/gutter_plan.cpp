// The gutter plan entry: validation of what even a switched-off plan
// carries, the section, the two gutters (straight or wrapped round the
// returns) and the four downspouts.
#include "gutter_plan.hpp"

#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

#include "../roof/roof_planes.hpp"
#include "gutter_colour.hpp"
#include "wrap_path.hpp"

namespace tarvok::gutter {

using namespace tarvok::readers;

namespace {

const ReaderFamily& R = kGutterReaders;

// Used only as the cause attached when no plane matches a side.
constexpr ErrorClass kStopIteration{"builtins", "StopIteration"};

// `eave` of the first roof plane whose `side` equals `side`.
HostValuePtr eave_of(const HostValue& roof_envelope, std::string_view side) {
    HostValuePtr eave;
    // Returning true continues the walk; returning false stops at the first plane whose side
    // matches.
    roof::for_each_roof_plane(R, roof_envelope, [&](const HostValue& plane) {
        if (!plane.attr("side")->equals_text(side)) return true;
        eave = plane.attr("eave");
        return false;
    });
    if (!eave) throw CoreError(R.error_class(), "Roof envelope is missing an eave datum", CoreError(kStopIteration, ""));
    return eave;
}

std::string lower_token(GutterStyle style) {
    std::string token = style_token(style);
    for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return token;
}

// The wrap datums of both paths, read in the plan's order.
WrapDatums wrap_datums(LazyRecord& return_plan, LazyRecord& geometry, LazyRecord& array_plan, const Parameters& p,
                       bool full_wrap, double gutter_extension) {
    WrapDatums d{return_plan, geometry, array_plan};
    d.full_wrap = full_wrap;
    d.gutter_extension = gutter_extension;
    const bool rake = yes(R, p, "rake_board_option");
    // The rake width is read and checked even when the rake board is off. The finish thickness is
    // read only when sub-fascia, rake and finish options are all on, with the sub-fascia option
    // read first.
    const double rake_width = nonnegative(R, required_float(R, p, "rake_board_width"), "Rake-board width");
    if (yes(R, p, "sub_fascia_option") && rake && yes(R, p, "finish_fascia_option"))
        d.finish_offset = positive(R, required_float(R, p, "finish_fascia_thickness"), "Finish-fascia thickness");
    d.returnext = return_plan.number("extension");
    // Without a rake board there is no board to reach past at either end: its
    // width counts as 0.0, so both ends mirror each other.
    d.rake_width = rake ? rake_width : 0.0;
    const double array_length = array_plan.number("array_length");
    // Example: returnext 12, rake 1.5, finish 0.75 gives a start of −14.25. With array_length 240,
    // FRONT mode ends at 240 (extended at one end only); otherwise it ends at 254.25.
    d.gutter_start0 = -d.returnext - d.rake_width - d.finish_offset;
    const double length0 = array_plan.field("gable_mode").equals_text("FRONT")
                               ? array_length + d.returnext + d.rake_width + d.finish_offset
                               : array_length + 2.0 * d.returnext + 2.0 * d.rake_width + 2.0 * d.finish_offset;
    d.gutter_end0 = d.gutter_start0 + length0;
    return d;
}

// min() and max() of the Y of every point, in order.
std::pair<double, double> y_extent(const PlanLine& first, const PlanLine& second) {
    // Needs a non-empty first path, since front() is read as the seed.
    double y_min = first.front()[1];
    double y_max = y_min;
    for (const PlanLine* path : {&first, &second}) {
        for (const PlanPoint& p : *path) {
            if (p[1] < y_min) y_min = p[1];
            if (p[1] > y_max) y_max = p[1];
        }
    }
    return {y_min, y_max};
}

bool finite_line(const PlanLine& line) {
    for (const PlanPoint& p : line)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
    return true;
}

// The last step of every plan: nothing infinite or not-a-number leaves.
void check_finite(const FinkGutterPlan& plan) {
    // The scalars, every gutter's profile, limits and path, each centre line and each downspout Y
    // must all be finite, or the plan fails.
    bool ok = std::isfinite(plan.gutter_extension) && std::isfinite(plan.vertical_offset) &&
              std::isfinite(plan.section_depth) && std::isfinite(plan.section_width) && std::isfinite(plan.diameter);
    for (const GutterSolid& g : plan.gutters)
        ok = ok && finite_line(g.profile) && std::isfinite(g.y_min) && std::isfinite(g.y_max) &&
             std::isfinite(g.anchor_x) && finite_line(g.path_xy);
    for (const PlanLine& line : plan.centerlines) ok = ok && finite_line(line);
    for (const DownspoutSolid& d : plan.downspouts) ok = ok && std::isfinite(d.y_center);
    if (!ok) fail(R, kNonFinitePlan);
}

void add_downspouts(FinkGutterPlan& plan, LazyRecord& geometry, LazyRecord& array_plan, const Parameters& p,
                    const HostValue& left_eave, const HostValue& right_eave, DownspoutRoute route) {
    // Read order is type, length, diameter (always read), then depth and width for RECTANGLE only;
    // ROUND uses the diameter for both.
    const std::string type = upper_choice(p, "downspout_type", "RECTANGLE");
    if (type == "RECTANGLE") plan.section_type = "RECTANGLE";
    else if (type == "ROUND") plan.section_type = "ROUND";
    else fail(R, "Downspout type must be RECTANGLE or ROUND");
    route.downspout_length = positive(R, required_float(R, p, "downspout_length"), "Downspout length");
    plan.diameter = positive(R, required_float(R, p, "downspout_diameter"), "Downspout diameter");
    if (type == "ROUND") {
        plan.section_depth = plan.diameter;
        plan.section_width = plan.diameter;
    } else {
        plan.section_depth = positive(R, required_float(R, p, "downspout_depth"), "Downspout depth");
        plan.section_width = positive(R, required_float(R, p, "downspout_width"), "Downspout width");
    }
    // The outer face of each downspout on its gable face.
    const double ply = geometry.number("ply");
    const double array_length = array_plan.number("array_length");
    // Downspout centres sit half a section width inside the building's −ply to array_length − ply
    // run. Example: ply 1.5, width 3, array 240 gives 0 and 237. They overlap once array_length ≤
    // section width.
    const double front_y = -ply + plan.section_width * 0.5;
    const double back_y = array_length - ply - plan.section_width * 0.5;
    if (back_y <= front_y) fail(R, "Downspout front/back locations overlap");

    // Must be set before routing, because downspout_path uses half of it for the wall line.
    route.section_depth = plan.section_depth;
    plan.centerlines.push_back(downspout_path(true, geometry, left_eave, p, route));
    plan.centerlines.push_back(downspout_path(false, geometry, right_eave, p, route));
    // Indices 0 and 1 match the push order: left centre line, then right.
    plan.downspouts = {{"DSP_LEFT_FRONT", "LEFT", "FRONT", 0, front_y},
                       {"DSP_LEFT_BACK", "LEFT", "BACK", 0, back_y},
                       {"DSP_RIGHT_FRONT", "RIGHT", "FRONT", 1, front_y},
                       {"DSP_RIGHT_BACK", "RIGHT", "BACK", 1, back_y}};
}

}  // namespace

FinkGutterPlan calculate_fink_gutter_plan(const HostValue& geometry_value, const HostValue& array_value,
                                          const HostValue& roof_envelope, const Parameters& p,
                                          const HostValue& unit_system, const HostValue& roof_return_plan) {
    const std::string unit = unit_system.upper_text();
    if (unit != "IMPERIAL" && unit != "METRIC") fail(R, "Unsupported gutter unit system");
    // gutter_option is read only when advanced options are on.
    bool enabled = yes(R, p, "advanced_options");
    if (enabled) enabled = yes(R, p, "gutter_option");
    const auto style = parse_style_token(upper_choice(p, "gutter_type", "K5"));
    if (!style) fail(R, "Gutter style must be K5, U6, D5, or E7");

    FinkGutterPlan plan;
    plan.style = *style;
    // Style and colour are validated even for a switched-off plan, which returns with only these
    // set and skips the finite check.
    plan.material_id = gutter_colour(p);
    if (!enabled) return plan;
    plan.enabled = true;

    plan.gutter_extension = required_float(R, p, "gutter_extension");
    plan.vertical_offset = required_float(R, p, "gutter_vertical_offset");
    const GutterLetters values = active_profile_values(p, style_letters(*style), lower_token(*style));
    const auto [gutter_depth, gutter_width] = profile_dimensions(*style, values);
    if (gutter_width <= kEpsilon) fail(R, "Gutter profile width is invalid");

    const bool roof_return = yes(R, p, "roof_return_option");
    // The wrap mode is validated even when roof returns are off; it only takes effect with returns
    // on.
    const std::string wrap_mode = upper_choice(p, "gutter_wrap_roof_returns", "NO");
    if (wrap_mode != "NO" && wrap_mode != "HALF" && wrap_mode != "FULL")
        fail(R, "Gutter roof-return wrap must be NO, HALF, or FULL");
    LazyRecord return_plan(roof_return_plan);
    // With returns on, a missing return plan or one not enabled fails before any eave is read.
    if (roof_return && (roof_return_plan.is_none() || !return_plan.field("enabled").truth()))
        fail(R, "Roof-return gutter geometry requires the shared return plan");

    const HostValuePtr left_eave = eave_of(roof_envelope, "LEFT");
    const HostValuePtr right_eave = eave_of(roof_envelope, "RIGHT");
    LazyRecord geometry(geometry_value);
    LazyRecord array_plan(array_value);
    // Straight-run limits; a wrapped run replaces them with the wrap paths' full Y extent.
    auto [y_min, y_max] = longitudinal_limits(geometry, array_plan, p, plan.gutter_extension);
    const PlanPoint left_anchor = finish_fascia_anchor(true, *left_eave, geometry, p, plan.vertical_offset);
    const PlanPoint right_anchor = finish_fascia_anchor(false, *right_eave, geometry, p, plan.vertical_offset);

    PlanLine left_path, right_path;
    if (roof_return && wrap_mode != "NO") {
        const WrapDatums datums =
            wrap_datums(return_plan, geometry, array_plan, p, wrap_mode == "FULL", plan.gutter_extension);
        left_path = wrapped_path(datums, true, left_anchor[0]);
        right_path = wrapped_path(datums, false, right_anchor[0]);
        std::tie(y_min, y_max) = y_extent(left_path, right_path);
    }

    auto [left_profile, right_profile] = gutter_profiles(*style, values, left_anchor, right_anchor);
    plan.gutters.push_back(
        {"LEFT_GUTTER", "LEFT", std::move(left_profile), y_min, y_max, left_anchor[0], std::move(left_path)});
    plan.gutters.push_back(
        {"RIGHT_GUTTER", "RIGHT", std::move(right_profile), y_min, y_max, right_anchor[0], std::move(right_path)});

    if (yes(R, p, "downspout_option")) {
        DownspoutRoute route;
        // Only U6 and D5 raise the outlet by 1 inch.
        route.raised_outlet = *style == GutterStyle::U6 || *style == GutterStyle::D5;
        route.gutter_depth = gutter_depth;
        route.gutter_width = gutter_width;
        route.imperial = unit == "IMPERIAL";
        route.vertical_offset = plan.vertical_offset;
        add_downspouts(plan, geometry, array_plan, p, *left_eave, *right_eave, route);
    }
    // Runs last, after every value of an enabled plan is set.
    check_finite(plan);
    return plan;
}

}  // namespace tarvok::gutter
