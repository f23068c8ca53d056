/*
 * Builds the plan polyline one side's gutter follows when it wraps round the gable ends, running
 * from the front of the building to the back. The return's x comes from the return plan: half the
 * span for a "FULL" return; otherwise the return length, less that side's overhang, plus the rake
 * width, the finish offset and, for a half wrap, the gutter extension. The path runs from the
 * return to the front corner, along the anchor line to the back corner, and back out to the return
 * unless the gable mode is "FRONT". A fully wrapped hip return adds an end point at each gable
 * face, and consecutive points closer than kEpsilon are merged.
 */
#include "wrap_path.hpp"

#include <string>

#include "../host_math.hpp"

namespace tarvok::gutter {

using readers::kEpsilon;

PlanLine wrapped_path(const WrapDatums& d, bool left, double anchor_x) {
    const std::string return_type = d.return_plan.field("return_type").upper_text();
    double return_x = 0.0;
    if (return_type == "FULL") {
        // Both gutters follow a full return to the ridge line.
        return_x = d.geometry.number("span") * 0.5;
    } else {
        // The gutter extension counts only for a half wrap; a full wrap adds nothing here.
        const double add_ext = d.full_wrap ? 0.0 : d.gutter_extension;
        if (left) {
            const double length = d.return_plan.number("length");
            // Example: length 24, overhang_left 12, rake 1, extension 2 and finish 0.5 give
            // return_x = 24 - 12 + 1 + 2 + 0.5 = 15.5.
            return_x = length - d.geometry.number("overhang_left") + d.rake_width + add_ext + d.finish_offset;
        } else {
            const double span = d.geometry.number("span");
            const double length = d.return_plan.number("length");
            // The right side mirrors the same offset from the span: with a span of 360 and the
            // numbers above, return_x = 360 - 15.5 = 344.5.
            return_x = span - (length - d.geometry.number("overhang_right") + d.rake_width + add_ext + d.finish_offset);
        }
    }
    const double ply = d.geometry.number("ply");
    // Both corners sit on the anchor line, pulled one ply in from the gutter's start and end
    // datums.
    const PlanPoint front_corner{anchor_x, d.gutter_start0 - ply};
    const PlanPoint back_corner{anchor_x, d.gutter_end0 - ply};
    // A fully wrapped hip return ends against each gable face.
    const bool terminals = d.full_wrap && return_type == "HIP";
    const bool front_only = d.array_plan.field("gable_mode").equals_text("FRONT");

    PlanLine candidates;
    if (terminals)
        candidates.push_back({return_x, d.gutter_start0 + d.returnext + d.rake_width + d.finish_offset - ply});
    candidates.push_back({return_x, front_corner[1]});
    candidates.push_back(front_corner);
    candidates.push_back(back_corner);
    // With gable mode "FRONT" the path stops at the back corner, with no back return leg.
    if (!front_only) {
        candidates.push_back({return_x, back_corner[1]});
        if (terminals)
            candidates.push_back({return_x, d.gutter_end0 - d.returnext - d.rake_width - d.finish_offset - ply});
    }
    PlanLine path;
    for (const PlanPoint& p : candidates)
        if (path.empty() || host_hypot(p[0] - path.back()[0], p[1] - path.back()[1]) > kEpsilon) path.push_back(p);
    return path;
}

}  // namespace tarvok::gutter
