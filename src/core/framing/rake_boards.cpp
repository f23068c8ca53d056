// Rake boards: the sloped boards under the rake edges, just outside the
// gable overhangs, from the eave end of each rake up to the ridge.
#include <cmath>
#include <utility>

#include "../host_math.hpp"
#include "framing.hpp"

namespace tarvok::framing {

namespace {

struct End {
    Point top;
    Point bottom;
};

// The four lower ends of the boards.
struct Ends {
    End left_front, left_back, right_front, right_back;
};

// Over an enabled roof return the lower ends stop on the return with a level
// cut: on the return fascia datums when both gable overhangs reach the
// return's extension, else each on the return's hip line at its own overhang.
Ends return_ends(LazyRecord& geometry, const HostValue& plan, const Slope& s, const TopChordEaves& eaves,
                 double front, double back, double depth) {
    // The bottom ends below divide depth by sin_phi, so a flat roof is rejected here.
    if (std::fabs(s.sin_phi) <= kEpsilon) fail("Roof-return rake geometry requires a sloped roof");
    const double extension = plan.attr("extension")->to_float();
    const double tan_phi3 = host_tan(plan.attr("phi3")->to_float());
    const double tan_zeta = host_tan(plan.attr("zeta")->to_float());
    const double ret2mod = plan.attr("returnext2mod")->to_float();
    const double tcy4mod = plan.attr("tcy4mod")->to_float();
    const double tcy4rmod = plan.attr("tcy4rmod")->to_float();
    const double fascia_width = plan.attr("fascia_width")->to_float();
    const double fy2l = plan.attr("fy2l")->to_float();
    const double fy2r = plan.attr("fy2r")->to_float();
    const double rakexl = -geometry.number("overhang_left");
    const double rakexr = geometry.number("span") + geometry.number("overhang_right");
    const double rakeylt = eaves.left->at(1)->to_float();
    const double rakeyrt = eaves.right->at(1)->to_float();

    // When both gable overhangs reach the extension, every end is cut level on the fascia datums
    // fy2l or fy2r, set out from the rake by fascia_width. The bottom point lies depth / sin_phi
    // inward, and front and back share one end.
    if (front >= extension && back >= extension) {
        const End left{{rakexl - fascia_width, fy2l}, {rakexl - fascia_width + depth / s.sin_phi, fy2l}};
        const End right{{rakexr + fascia_width, fy2r}, {rakexr + fascia_width - depth / s.sin_phi, fy2r}};
        return {left, left, right, right};
    }
    // setback = extension - overhang. For example extension 18 and overhang 12 give 6, so the end
    // rises 6 * tan_phi3 + tcy4mod and moves 6 * tan_zeta + ret2mod inward. An overhang that
    // exceeds the extension gives a negative setback, which shifts the end the other way.
    auto left_endpoint = [&](double gable_overhang) {
        const double setback = extension - gable_overhang;
        const double z = rakeylt + setback * tan_phi3 + tcy4mod;
        return End{{rakexl + setback * tan_zeta + ret2mod, z},
                   {rakexl + setback * tan_zeta + depth / s.sin_phi + ret2mod, z}};
    };
    auto right_endpoint = [&](double gable_overhang) {
        const double setback = extension - gable_overhang;
        const double z = rakeyrt + setback * tan_phi3 + tcy4rmod;
        return End{{rakexr - setback * tan_zeta - ret2mod, z},
                   {rakexr - setback * tan_zeta - depth / s.sin_phi - ret2mod, z}};
    };
    Ends ends;
    ends.left_front = left_endpoint(front);
    ends.left_back = left_endpoint(back);
    ends.right_front = right_endpoint(front);
    ends.right_back = right_endpoint(back);
    return ends;
}

// Reads the first two items by index, so a point with more than two items is accepted.
Point point_of(const HostValue& point) { return {point.at(0)->to_float(), point.at(1)->to_float()}; }

}  // namespace

void append_rake_boards(std::vector<FramingSolid>& solids, LazyRecord& geometry, LazyRecord& array_plan,
                        const Parameters& parameters, bool square_ends, const HostValue& roof_return_plan) {
    const double front = read_nonnegative(parameters, "gable_overhang_front", "Front gable overhang");
    const double back = read_nonnegative(parameters, "gable_overhang_back", "Back gable overhang");
    const double width = read_positive(parameters, "rake_board_width", "Rake-board width");
    const double depth = read_positive(parameters, "rake_board_depth", "Rake-board depth");
    const Slope s = read_slope(geometry);
    const TopChordEaves eaves = top_chord_eaves(geometry.record());
    // The ridge point is the top of the top chord at the peak: chord depth measured square to the
    // slope, turned into the vertical as depth / cos_phi.
    const Point ridge{geometry.number("peak_x"),
                      geometry.number("peak_y") + geometry.number("top_chord_depth") / s.cos_phi};

    SharedProfile left_front, right_front, left_back, right_back;
    if (return_enabled(roof_return_plan)) {
        const Ends ends = return_ends(geometry, roof_return_plan, s, eaves, front, back, depth);
        // Every return-board profile closes with a plumb cut at the ridge, a vertical depth /
        // cos_phi below it.
        const Point ridge_bottom{ridge[0], ridge[1] - depth / s.cos_phi};
        auto board = [&](const End& end) { return shared(profile({end.top, ridge, ridge_bottom, end.bottom})); };
        left_front = board(ends.left_front);
        right_front = board(ends.right_front);
        left_back = board(ends.left_back);
        right_back = board(ends.right_back);
    } else {
        const Point left_eave = point_of(*eaves.left);
        const Point right_eave = point_of(*eaves.right);
        Point left_bottom_eave, right_bottom_eave, left_bottom_ridge, right_bottom_ridge;
        // Square ends offset the bottom edge square to the slope, cutting both ends perpendicular
        // to the board. Otherwise the cuts are plumb and both boards share one bottom ridge point.
        // With sin 0.6, cos 0.8 and depth 5: square gives (+3, -4), plumb gives (0, -6.25).
        if (square_ends) {
            const double ds = depth * s.sin_phi, dc = depth * s.cos_phi;
            left_bottom_eave = {left_eave[0] + ds, left_eave[1] - dc};
            right_bottom_eave = {right_eave[0] - ds, right_eave[1] - dc};
            left_bottom_ridge = {ridge[0] + ds, ridge[1] - dc};
            right_bottom_ridge = {ridge[0] - ds, ridge[1] - dc};
        } else {
            const double vertical = depth / s.cos_phi;
            left_bottom_eave = {left_eave[0], left_eave[1] - vertical};
            right_bottom_eave = {right_eave[0], right_eave[1] - vertical};
            left_bottom_ridge = right_bottom_ridge = {ridge[0], ridge[1] - vertical};
        }
        left_front = shared(profile({left_eave, ridge, left_bottom_ridge, left_bottom_eave}));
        right_front = shared(profile({right_eave, ridge, right_bottom_ridge, right_bottom_eave}));
        // Without a return, front and back boards of one side share a single outline.
        left_back = left_front;
        right_back = right_front;
    }

    const double ply = geometry.number("ply");
    // The front board lies just outside the front overhang, from -front - width - ply up to -front
    // - ply. The back board starts at the outer end of the back overhang and runs outward by its
    // width.
    const double front_min = -front - width - ply;
    const double front_max = front_min + width;
    const bool with_back = !array_plan.field("gable_mode").equals_text("FRONT");
    double back_min = 0.0;
    double back_max = 0.0;
    if (with_back) {
        back_min = array_plan.number("array_length") + back - ply;
        back_max = back_min + width;
    }
    // The left boards take grain angle phi and the right boards take -phi.
    const double phi = s.phi;
    solids.push_back({"RAKEBOARD_LEFT_FRONT", "RAKEBOARD", std::move(left_front), front_min, front_max, phi, "LEFT",
                      "FRONT"});
    solids.push_back({"RAKEBOARD_RIGHT_FRONT", "RAKEBOARD", std::move(right_front), front_min, front_max, -phi,
                      "RIGHT", "FRONT"});
    // In FRONT gable mode only the two front boards are added.
    if (!with_back) return;
    solids.push_back({"RAKEBOARD_LEFT_BACK", "RAKEBOARD", std::move(left_back), back_min, back_max, phi, "LEFT",
                      "BACK"});
    solids.push_back({"RAKEBOARD_RIGHT_BACK", "RAKEBOARD", std::move(right_back), back_min, back_max, -phi, "RIGHT",
                      "BACK"});
}

}  // namespace tarvok::framing
