// Where the gutters sit: the Y range of a straight run and, per eave, the
// point the gutter hangs from and the point its downspouts leave from.
#include <string>

#include "../host_math.hpp"
#include "gutter_plan.hpp"

namespace tarvok::gutter {

using namespace tarvok::readers;

namespace {

const ReaderFamily& R = kGutterReaders;

double nonnegative_length(const Parameters& p, std::string_view key, std::string_view label) {
    return nonnegative(R, required_float(R, p, key), label);
}

double finish_fascia_thickness(const Parameters& p) {
    return positive(R, required_float(R, p, "finish_fascia_thickness"), "Finish-fascia thickness");
}

PlanPoint eave_point(const HostValue& eave) {
    std::vector<HostValuePtr> xz = eave.unpack(2);
    const double x = xz[0]->to_float();
    return {x, xz[1]->to_float()};
}

}  // namespace

std::pair<double, double> longitudinal_limits(LazyRecord& geometry, LazyRecord& array_plan, const Parameters& p,
                                              double gutter_extension) {
    const bool rake = yes(R, p, "rake_board_option");
    const bool returns = yes(R, p, "roof_return_option");
    const double front = nonnegative_length(p, "gable_overhang_front", "Front gable overhang");
    const double back = nonnegative_length(p, "gable_overhang_back", "Back gable overhang");
    const double w = rake ? nonnegative_length(p, "rake_board_width", "Rake-board width") : 0.0;
    const double r = returns ? nonnegative_length(p, "roof_return_extension", "Roof-return extension") : 0.0;
    const double l = array_plan.number("array_length");
    const double e = gutter_extension;
    // Only rows with a rake board or returns tell the "FRONT" gable mode apart.
    const bool front_only = (rake || returns) && array_plan.field("gable_mode").equals_text("FRONT");

    double start = 0.0;
    double length = 0.0;
    if (returns && rake) {
        start = -r - w - e;
        length = front_only ? l + r + w + e : l + r * 2.0 + w * 2.0 + e * 2.0;
    } else if (returns) {
        // Without a rake board the back end of a "FRONT" array has no return
        // to reach past: only the gutter extension.
        start = -r - e;
        length = front_only ? l + r + e * 2.0 : l + r * 2.0 + e * 2.0;
    } else if (rake) {
        start = -front - w - e;
        length = front_only ? l + front + w + e : l + front + back + w * 2.0 + e * 2.0;
    } else {
        start = -e;
        length = l + e * 2.0;
    }
    const double ply = geometry.number("ply");
    const double y_min = start - ply;
    const double y_max = start + length - ply;
    if (y_max - y_min <= kEpsilon) fail(R, "Gutter has no valid building-direction length");
    return {y_min, y_max};
}

bool finish_fascia_present(const Parameters& p) {
    return yes(R, p, "finish_fascia_option") && yes(R, p, "sub_fascia_option") && yes(R, p, "rake_board_option");
}

PlanPoint finish_fascia_anchor(bool left, const HostValue& eave, LazyRecord& geometry, const Parameters& p,
                               double vertical_offset) {
    auto [x, z] = eave_point(eave);
    if (!finish_fascia_present(p)) return {x, z - vertical_offset};
    const double t = finish_fascia_thickness(p);
    const double sign = left ? -1.0 : 1.0;
    if (upper_choice(p, "sub_fascia_type", "DROP") == "SQUARE") {
        // The finish board on a square-cut sub-fascia leans with the roof.
        const double phi = geometry.number("phi");
        x = x + sign * t * host_cos(phi);
        z = z - (vertical_offset + t * host_tan(phi) * host_cos(phi));
    } else {
        x = x + sign * t;
        z = z - vertical_offset;
    }
    return {x, z};
}

PlanPoint downspout_reference_anchor(bool left, const HostValue& eave, const Parameters& p, double vertical_offset) {
    auto [x, z] = eave_point(eave);
    if (finish_fascia_present(p)) {
        const double t = finish_fascia_thickness(p);
        x = left ? x - t : x + t;
    }
    return {x, z - vertical_offset};
}

}  // namespace tarvok::gutter
