// The sub-fascia: one board across the top-chord tails along each eave.
#include <utility>

#include "framing.hpp"

namespace tarvok::framing {

namespace {

struct Limits {
    double y_min = 0.0;
    double y_max = 0.0;
};

// The extent along the building: past the gable ends over a roof return or
// to the outer faces of the rake boards, else the truss array alone.
Limits sub_fascia_limits(LazyRecord& geometry, LazyRecord& array_plan, const Parameters& parameters,
                         const HostValue& roof_return_plan) {
    // A return plan takes precedence over rake boards. The board runs past the front gable by the
    // extension, and past the back gable too unless gable_mode is FRONT.
    if (return_enabled(roof_return_plan)) {
        const double extension = roof_return_plan.attr("extension")->to_float();
        const double ply = geometry.number("ply");
        Limits limits{-extension - ply, array_plan.number("array_length") - ply};
        if (!array_plan.field("gable_mode").equals_text("FRONT")) limits.y_max = limits.y_max + extension;
        return limits;
    }
    // Reads rake_board_option straight from the parameters. For example front 12, rake width 1.5
    // and ply 1.5 give y_min = -15.
    if (read_yes(parameters, "rake_board_option")) {
        const double front = read_nonnegative(parameters, "gable_overhang_front", "Front gable overhang");
        const double back = read_nonnegative(parameters, "gable_overhang_back", "Back gable overhang");
        const double rake_width = read_positive(parameters, "rake_board_width", "Rake-board width");
        const double ply = geometry.number("ply");
        Limits limits{-front - rake_width - ply, array_plan.number("array_length") - ply};
        if (!array_plan.field("gable_mode").equals_text("FRONT")) limits.y_max = limits.y_max + (back + rake_width);
        return limits;
    }
    // Without a return or rake boards, the board spans the truss array only, shifted by -ply.
    const double ply = geometry.number("ply");
    return {-ply, array_plan.number("array_length") - ply};
}

Point unpack_point(const HostValue& point) {
    std::vector<HostValuePtr> xz = point.unpack(2);
    return {xz[0]->to_float(), xz[1]->to_float()};
}

}  // namespace

bool is_fascia_type(std::string_view type) {
    return type == "DROP" || type == "BEVEL" || type == "FLUSH" || type == "SQUARE";
}

std::string append_sub_fascia(std::vector<FramingSolid>& solids, LazyRecord& geometry, LazyRecord& array_plan,
                              const Parameters& parameters, const HostValue& roof_return_plan) {
    // The type is read again here and validated, and its upper-cased form is what the caller
    // keeps.
    std::string fascia_type = upper_choice(parameters, "sub_fascia_type", "DROP");
    if (!is_fascia_type(fascia_type)) fail("Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE");
    const double w = read_positive(parameters, "sub_fascia_width", "Sub-fascia width");
    const double d = read_positive(parameters, "sub_fascia_depth", "Sub-fascia depth");
    const Slope s = read_slope(geometry);
    const TopChordEaves eaves = top_chord_eaves(geometry.record());
    const auto [lx, lz] = unpack_point(*eaves.left);
    const auto [rx, rz] = unpack_point(*eaves.right);

    Profile left_profile;
    Profile right_profile;
    // DROP hangs a level rectangle w * tan_phi below the chord end. For example w 5.5 and tan_phi
    // 0.5 give a drop of 2.75. Left boards extend toward -x and right boards toward +x.
    if (fascia_type == "DROP") {
        const double drop = w * s.tan_phi;
        left_profile = profile({{lx, lz - drop}, {lx - w, lz - drop}, {lx - w, lz - drop - d}, {lx, lz - drop - d}});
        right_profile = profile({{rx, rz - drop}, {rx + w, rz - drop}, {rx + w, rz - drop - d}, {rx, rz - drop - d}});
    } else if (fascia_type == "BEVEL") {
        const double drop = w * s.tan_phi;
        left_profile = profile({{lx, lz}, {lx - w, lz - drop}, {lx - w, lz - d}, {lx, lz - d}});
        right_profile = profile({{rx, rz}, {rx + w, rz - drop}, {rx + w, rz - d}, {rx, rz - d}});
    } else if (fascia_type == "FLUSH") {
        left_profile = profile({{lx, lz}, {lx - w, lz}, {lx - w, lz - d}, {lx, lz - d}});
        right_profile = profile({{rx, rz}, {rx + w, rz}, {rx + w, rz - d}, {rx, rz - d}});
    } else {
        const double wc = w * s.cos_phi, ws = w * s.sin_phi, ds = d * s.sin_phi, dc = d * s.cos_phi;
        left_profile = profile({{lx, lz}, {lx - wc, lz - ws}, {lx - wc + ds, lz - ws - dc}, {lx + ds, lz - dc}});
        right_profile = profile({{rx, rz}, {rx + wc, rz - ws}, {rx + wc - ds, rz - ws - dc}, {rx - ds, rz - dc}});
    }

    // Both boards share the same limits, which are computed only after both profiles have passed
    // the outline checks.
    const Limits y = sub_fascia_limits(geometry, array_plan, parameters, roof_return_plan);
    solids.push_back({"SUBFASCIA_LEFT", "SUBFASCIA", shared(std::move(left_profile)), y.y_min, y.y_max, 0.0, "LEFT"});
    solids.push_back({"SUBFASCIA_RIGHT", "SUBFASCIA", shared(std::move(right_profile)), y.y_min, y.y_max, 0.0, "RIGHT"});
    return fascia_type;
}

}  // namespace tarvok::framing
