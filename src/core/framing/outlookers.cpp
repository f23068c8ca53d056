// Gable outlookers: rows of short members under each roof slope at both
// gable ends, spaced along the slope from the eave towards the peak, each
// running from the inner face of the rake board inward over the gable
// overhang (and, structural, one truss spacing further).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "../fink/fink.hpp"
#include "../text.hpp"
#include "framing.hpp"

namespace tarvok::framing {

namespace {

// Thrown when roof_envelope has no plane for a row's side, with the side name as the message, as a
// host dictionary lookup would do.
inline constexpr ErrorClass kKeyError{"builtins", "KeyError"};

// One drawn station of a row: its number, cross-section, length at the front
// gable and the x of its lower-face centre.
struct Station {
    std::int64_t index;
    SharedProfile profile;
    double depth_front;
    double centre;
};

struct Row {
    const char* side;
    const char* front_prefix;  // "OUTLOOKER_LEFT_FRONT_"
    const char* back_prefix;
    bool left;
};
// The order LEFT then RIGHT sets the order of the solids: left front, left back, right front,
// right back.
constexpr Row kRows[] = {{"LEFT", "OUTLOOKER_LEFT_FRONT_", "OUTLOOKER_LEFT_BACK_", true},
                         {"RIGHT", "OUTLOOKER_RIGHT_FRONT_", "OUTLOOKER_RIGHT_BACK_", false}};

// The last plane of each side among roof_envelope.roof_planes.
struct Planes {
    HostValuePtr left;
    HostValuePtr right;
};

// A later plane with the same side overwrites an earlier one, so the last one wins. Planes with
// any other side are ignored, and a side with no plane stays null.
Planes planes_by_side(const HostValue& roof_envelope) {
    Planes planes;
    for (HostValuePtr& plane : roof_envelope.attr("roof_planes")->iterate()) {
        HostValuePtr side = plane->attr("side");
        if (side->equals_text("LEFT")) {
            planes.left = std::move(plane);
        } else if (side->equals_text("RIGHT")) {
            planes.right = std::move(plane);
        }
    }
    return planes;
}

}  // namespace

// A computed factor is reached when index - 1 >= rounded, that is index >= rounded + 1. For
// example rounded 2 is reached from station 3 on, and rounded -1 is reached by every station.
bool GableFactor::reached_by(std::int64_t index) const {
    const double i = static_cast<double>(index);
    if (stored) return stored->compare(HostOrder::LessEqual, i);
    return i - 1.0 >= rounded;
}

// Rounds half up: 2.5 gives 3, -2.5 gives -2, 1.875 gives 2.
double kelvo_round_positive(double value) {
    const double rounded = std::floor(value + 0.5);
    if (std::isnan(rounded)) throw CoreError(kValueError, "cannot convert float NaN to integer");
    if (std::isinf(rounded)) throw CoreError(kOverflowError, "cannot convert float infinity to integer");
    return rounded;
}

std::pair<double, double> outlooker_dimensions(const Parameters& parameters, std::string_view unit_system) {
    return fink::outlooker_dimensions(parameters, unit_system, kFramingError);
}

// p1 and p2 lie on the lower face, half the width up and down the slope from last_x. p3 and p4 are
// offset outd square to the slope. For the right slope the x offsets flip sign and z is measured
// from span - last_x. With phi 0 the result is a plain outw by outd rectangle sitting at z =
// outlook_y_offset.
Profile outlooker_profile(bool left, double last_x, const Slope& s, double span, double outw, double outd,
                          double outlook_y_offset) {
    const double half = 0.5 * outw;
    if (left) {
        const double last_z = last_x * s.tan_phi + outlook_y_offset;
        const Point p1{last_x + half * s.cos_phi, last_z + half * s.sin_phi};
        const Point p2{last_x - half * s.cos_phi, last_z - half * s.sin_phi};
        const Point p3{p2[0] - outd * s.sin_phi, p2[1] + outd * s.cos_phi};
        const Point p4{p1[0] - outd * s.sin_phi, p1[1] + outd * s.cos_phi};
        return profile({p1, p2, p3, p4});
    }
    const double last_z = (span - last_x) * s.tan_phi + outlook_y_offset;
    const Point p1{last_x - half * s.cos_phi, last_z + half * s.sin_phi};
    const Point p2{last_x + half * s.cos_phi, last_z - half * s.sin_phi};
    const Point p3{p2[0] + outd * s.sin_phi, p2[1] + outd * s.cos_phi};
    const Point p4{p1[0] + outd * s.sin_phi, p1[1] + outd * s.cos_phi};
    return profile({p1, p2, p3, p4});
}

OutlookerResult append_outlookers(std::vector<FramingSolid>& solids, LazyRecord& geometry, LazyRecord& array_plan,
                                  const HostValue& roof_envelope, const Parameters& parameters,
                                  std::string_view unit_system, const HostValue& roof_return_plan) {
    OutlookerResult result;
    // The overhangs are read first so that a zero overhang returns before spacing or geometry is
    // read. The early result still carries width, depth and structural.
    const double front = read_nonnegative(parameters, "gable_overhang_front", "Front gable overhang");
    const double back = read_nonnegative(parameters, "gable_overhang_back", "Back gable overhang");
    std::tie(result.width, result.depth) = outlooker_dimensions(parameters, unit_system);
    const double outw = result.width;
    const double outd = result.depth;
    const bool structural = result.structural = read_yes(parameters, "outlooker_structural");

    // gable_mode is read at most once, and only where a branch needs it.
    std::optional<bool> front_only;
    auto front_gable_only = [&] {
        if (!front_only) front_only = array_plan.field("gable_mode").equals_text("FRONT");
        return *front_only;
    };
    // No front overhang, or no back overhang at a back gable: no outlookers.
    if (front <= 0.0 || (back <= 0.0 && !front_gable_only())) return result;

    const double spacing = read_positive(parameters, "outlooker_spacing", "Outlooker spacing");
    const Slope s = read_slope(geometry);
    // top_peak is the z of the top-chord top line at the peak. Subtracting peak_x * tan_phi
    // carries that line back to x = 0, and outd / cos_phi lowers it by outd measured square to the
    // slope. With phi 0 the offset is top_peak - outd.
    const double top_peak = geometry.number("peak_y") + geometry.number("top_chord_depth") / s.cos_phi;
    const double peak_x = geometry.number("peak_x");
    const double outlook_y_offset = top_peak - peak_x * s.tan_phi - outd / s.cos_phi;
    Planes planes = planes_by_side(roof_envelope);

    bool from_geometry = false;
    // The geometry's factors are used only when the outlookers are structural and both factors
    // compare greater than zero. Otherwise both are computed: an overhang of 24 with spacing 16
    // gives 24 * 1.25 / 16 = 1.875, which rounds to 2, so stations 3 and up get the long depth.
    if (structural && geometry.field("gable_factor_left").compare(HostOrder::Greater, 0.0))
        from_geometry = geometry.field("gable_factor_right").compare(HostOrder::Greater, 0.0);
    if (from_geometry) {
        result.left.stored = geometry.field("gable_factor_left").clone();
        result.right.stored = geometry.field("gable_factor_right").clone();
    } else {
        result.left.rounded = kelvo_round_positive(geometry.number("overhang_left") * 1.25 / spacing);
        result.right.rounded = kelvo_round_positive(geometry.number("overhang_right") * 1.25 / spacing);
    }

    const double ply = geometry.number("ply");
    // Front solids run from front_y out to front_y + depth; back solids run from back_y - depth to
    // back_y.
    const double front_y = -front - ply;
    const double back_y = array_plan.number("array_length") + back - ply;
    const double truss_spacing = array_plan.number("spacing");
    // For example front 12, truss spacing 24 and ply 1.5 give 12 + 24 - 0.75 = 35.25.
    const double long_front = front + truss_spacing - ply * 0.5;
    // Structural outlookers at the back gable end at the back face of the
    // last interior truss, as those at the front end at the first truss.
    double long_back = back;
    if (structural && !front_gable_only()) {
        const double count = array_plan.field("truss_count").to_float();
        // For example array_length 240, spacing 24, 11 trusses and gable_mode other than ON give b
        // = 9, so long_back = back + (240 - 216) - ply / 2.
        const double b = array_plan.field("gable_mode").equals_text("ON") ? count : count - 2.0;
        long_back = back + (array_plan.number("array_length") - b * truss_spacing) - ply * 0.5;
    }
    // A row ends once its remaining run is no more than this. For example spacing 16, outw 1.5 and
    // phi 0 give 1.1 * 17.5 = 19.25.
    const double panel_max = 1.1 * (spacing + outw) * s.cos_phi;

    // Over an enabled roof return, stations closer to the eave edge than the
    // return's reach are skipped; read when the first station is tested.
    std::optional<bool> over_return;
    double returnext2 = 0.0;

    std::vector<FramingSolid> made;
    for (const Row& row : kRows) {
        const HostValuePtr& plane = row.left ? planes.left : planes.right;
        if (!plane) throw CoreError(kKeyError, row.side);
        const double eave_x = plane->attr("eave")->at(0)->to_float();
        const char* overhang_name = row.left ? "overhang_left" : "overhang_right";
        const GableFactor& factor = row.left ? result.left : result.right;
        // This is the horizontal run from the rake out to the peak, and each station takes spacing
        // * cos_phi from it. For example peak_x 120, overhang 24, spacing 16 and phi 0 give
        // stations while 144, 128, …, 32 exceed 19.25: eight stations.
        double remaining = peak_x + geometry.number(overhang_name);
        double last_x = 0.0;
        double step = 0.0;
        if (row.left) {
            // The first station sits one spacing along the slope inward from the eave, shifted by
            // outd * sin_phi. The right row mirrors this with a negative step.
            last_x = eave_x + outd * s.sin_phi + spacing * s.cos_phi;
            step = spacing * s.cos_phi;
        } else {
            last_x = eave_x - outd * s.sin_phi - spacing * s.cos_phi;
            step = -spacing * s.cos_phi;
        }
        // span is read only for the right row, and only when a station first needs it.
        auto span = [&] { return row.left ? 0.0 : geometry.number("span"); };

        std::int64_t index = 1;
        std::vector<Station> stations;
        while (remaining > panel_max) {
            // Caps the station count, so a tiny spacing fails instead of looping without bound.
            if (index > kMaxOutlookerStations) fail("Outlooker spacing is too small");
            const double depth_front = structural && factor.reached_by(index) ? long_front : front;
            bool draw = true;
            // The return plan is examined the first time any station is tested. If neither row has
            // a station, it is never read.
            if (!over_return) {
                over_return = return_enabled(roof_return_plan);
                if (*over_return) returnext2 = roof_return_plan.attr("returnext2")->to_float();
            }
            if (*over_return) {
                if (row.left) {
                    // On the left, a station is drawn only when its centre lies at least
                    // returnext2 + outw/2 + ply/2 inward from the rake line at x = -overhang_left.
                    // The right side mirrors this about span + overhang_right.
                    draw = last_x >= returnext2 + outw * 0.5 + ply * 0.5 - geometry.number("overhang_left");
                } else {
                    draw = last_x <= span() + geometry.number("overhang_right") - returnext2 - outw * 0.5 - ply * 0.5;
                }
            }
            if (draw)
                stations.push_back(
                    {index, shared(outlooker_profile(row.left, last_x, s, span(), outw, outd, outlook_y_offset)),
                     depth_front, last_x});
            // Skipped stations still use up an index and a step, so station numbers keep gaps
            // where outlookers were left out.
            remaining -= spacing * s.cos_phi;
            last_x += step;
            ++index;
        }

        // The peak outlooker sits half its width, in plan, from the peak on its own side and takes
        // the index after the last loop index. For example peak 120, outw 1.5 and phi 0 give a
        // centre of 119.25 and a reach of 1.5, so left stations centred beyond 117.75 are removed.
        if (read_yes(parameters, "outlooker_peak")) {
            const double half = 0.5 * outw * s.cos_phi;
            const double centre = row.left ? peak_x - half : peak_x + half;
            // A station on or past the peak outlooker gives way to it.
            const double reach = outw * s.cos_phi;
            std::erase_if(stations, [&](const Station& st) {
                return row.left ? st.centre > centre - reach : st.centre < centre + reach;
            });
            // The peak station's front length is the long one whenever the outlookers are
            // structural, with no factor test. At the back, its length still depends on its factor
            // test.
            stations.push_back({index, shared(outlooker_profile(row.left, centre, s, span(), outw, outd,
                                                                outlook_y_offset)),
                                structural ? long_front : front, centre});
        }

        const bool with_back = !front_gable_only();
        // The front solids copy the shared profile pointer, and the back solids then move it, so
        // each front/back pair holds one outline. The front loop must therefore run first.
        for (Station& st : stations) {
            made.push_back({numbered(row.front_prefix, st.index), "OUTLOOKER",
                            st.profile, front_y, front_y + st.depth_front, 0.0,
                            row.side, "FRONT", st.index, structural});
        }
        if (!with_back) continue;
        for (Station& st : stations) {
            const double depth_back = structural && factor.reached_by(st.index) ? long_back : back;
            made.push_back({numbered(row.back_prefix, st.index), "OUTLOOKER", std::move(st.profile),
                            back_y - depth_back, back_y, 0.0, row.side, "BACK", st.index, structural});
        }
    }
    // Solids are added only after both rows are complete, so a KeyError or a failure for spacing
    // that is too small leaves `solids` unchanged.
    solids.insert(solids.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    return result;
}

}  // namespace tarvok::framing
