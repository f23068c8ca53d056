/*
 * Builds the Type A roof-batten plan. calculate_fink_roof_batten_plan reads and validates the
 * parameters into one BattenSizes record, then calls plane_battens once for each roof plane of the
 * envelope, and each call appends that plane's main battens and then its counter battens to the
 * shared `plan.solids`. Main batten positions come from regular_main_distances along a support
 * line raised off the plane by the sheathing and counter-batten thickness, and their sections come
 * from main_profile. All counter battens on a plane share one counter_profile section, and
 * counter_centers gives each its span along the building. When the option is off, the plan returns
 * early with only `enabled` and the type text set.
 */
#include "battens.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "../host_math.hpp"
#include "../text.hpp"
#include "finite.hpp"
#include "roof_planes.hpp"

namespace tarvok::roof {

using namespace tarvok::readers;

namespace {

// Every reader, validator and fail call in this file goes through this one family.
const ReaderFamily& R = kBattenReaders;

// k with at least three digits, zero-padded ("001", "1000").
std::string three_digits(std::int64_t k) {
    char buf[32];
    // `%03lld` pads to width three but never truncates: 7 gives "007" and 1234 gives "1234". The
    // 32-byte buffer holds any 64-bit value with its sign.
    std::snprintf(buf, sizeof buf, "%03lld", static_cast<long long>(k));
    return buf;
}

// Shared by both battens-per-side limits in regular_main_distances; being noreturn, it needs no
// value after it.
[[noreturn]] void spacing_too_small() { fail(R, "Batten spacing is too small"); }

// The number of counter battens over trusses: every truss between the end
// trusses of a gabled array, all but the two end trusses otherwise.
std::int64_t counter_truss_count(bool gabled, const HostInt& truss_count) {
    // A negative overflow flag gives no truss counter battens instead of failing; only a positive
    // one fails.
    if (truss_count.overflow < 0) return 0;
    if (truss_count.overflow > 0) fail(R, "Truss array has too many trusses for counter battens");
    std::int64_t count = truss_count.value;
    // Example: a non-gabled array of 10 trusses gives 8, one of 2 or fewer gives 0, and a gabled
    // array of 10 keeps all 10.
    if (!gabled) count = truss_count.value > 2 ? truss_count.value - 2 : 0;
    // The cap is tested after the end trusses are removed.
    if (count > kMaxCounterTrusses) fail(R, "Truss array has too many trusses for counter battens");
    return count;
}

// Covers the stored sizes plus each solid's outline, Y span and grain angle; any non-finite value
// fails with one generic message.
void check_result(const FinkRoofBattenPlan& plan) {
    FiniteCheck check;
    check.add({plan.batten_height, plan.batten_width, plan.batten_spacing, plan.counter_height, plan.counter_width});
    for (const RoofBattenSolid& s : plan.solids) {
        check.add(s.profile);
        check.add({s.y_min, s.y_max, s.grain_angle});
    }
    check.require(R, "Roof batten produced a non-finite value");
}

// Validated inputs and derived offsets, shared read-only by every plane_battens call. `y_min` and
// `y_max` are the span of every main batten along the building.
struct BattenSizes {
    double height, width, spacing, eave_offset, peak_offset;
    bool peak_effective, peak_to_eave, counter_enabled;
    double counter_height, counter_width, sheathing_offset, counter_support_offset;
    double y_min, y_max;
};

// Every batten of one roof plane, appended in order: EAVE, REGULAR 1..n,
// PEAK, then the counter battens.
void plane_battens(const HostValue& geometry, const HostValue& array_plan, const Parameters& p, const HostValue& plane,
                   const BattenSizes& s, std::vector<RoofBattenSolid>& solids) {
    HostValuePtr side_value = plane.attr("side");
    const Point normal = attr_point(plane, "normal");
    const double phi = attr_float(geometry, "phi");
    const bool left = side_value->equals_text("LEFT");
    const std::string side = side_value->text();
    const double cos_phi = host_cos(phi);
    const double sin_phi = host_sin(phi);
    // Points from the eave toward the ridge on either side: +X on the left plane, −X on the right,
    // and up in both cases.
    const Point tangent{left ? cos_phi : -cos_phi, sin_phi};

    const Point eave = attr_point(plane, "eave");
    const Point ridge = attr_point(plane, "ridge");
    // The eave end moves along the plane normal, but the shared ridge point is lifted straight up
    // by offset/cos φ, so it stays where both raised planes meet. For example, with cos φ = 0.8,
    // an offset of 0.5 lifts it 0.625.
    const Point lower_counter_eave = add(eave, normal, s.sheathing_offset);
    const Point lower_counter_ridge{ridge[0], ridge[1] + s.sheathing_offset / cos_phi};
    // Main battens rest on the sheathing plus the counter battens; counter_support_offset is zero
    // when counter battens are off.
    const double main_offset = s.sheathing_offset + s.counter_support_offset;
    const Point main_eave = add(eave, normal, main_offset);
    const Point main_ridge{ridge[0], ridge[1] + main_offset / cos_phi};
    // The slope length of the raised support line. It is the run that the regular battens are
    // spread over.
    const double slope_run = host_hypot(main_ridge[0] - main_eave[0], main_ridge[1] - main_eave[1]);
    // Only the distances are kept here; the effective spacing returned beside them is not used.
    const std::vector<double> distances =
        regular_main_distances(slope_run, s.width, s.spacing, s.eave_offset, s.peak_offset, s.peak_effective,
                               s.peak_to_eave)
            .second;

    const std::string main_prefix = "ROOF_BATTEN_" + side + "_";
    // Every main batten gets the same Y span and a grain angle of 0.
    auto main = [&](std::string name, const char* location, std::int64_t index, std::optional<double> station,
                    std::optional<double> peak) {
        solids.push_back(RoofBattenSolid{
            std::move(name), "MAIN", side, location, index,
            main_profile(main_eave, main_ridge, tangent, normal, s.width, s.height, s.eave_offset, station, peak),
            s.y_min, s.y_max, 0.0});
    };
    // The EAVE batten is placed at station 0, so its eave edge sits `eave_offset` up the slope.
    main(main_prefix + "EAVE", "EAVE", 0, std::nullopt, std::nullopt);
    for (std::size_t i = 0; i < distances.size(); ++i) {
        const auto k = static_cast<std::int64_t>(i + 1);
        // Names run ROOF_BATTEN_LEFT_001, _002, …, and the index matches the number in the name.
        main(main_prefix + three_digits(k), "REGULAR", k, distances[i], std::nullopt);
    }
    // Placed from the ridge end by `peak_offset` instead of from the eave.
    if (s.peak_effective) main(main_prefix + "PEAK", "PEAK", 0, std::nullopt, s.peak_offset);

    if (!s.counter_enabled) return;
    // One section serves every counter batten of this plane. It rests on the sheathing line only,
    // not on the main-batten support line.
    const Outline counter = counter_profile(lower_counter_eave, lower_counter_ridge, normal, s.counter_height);
    // The grain follows the slope: φ on the left and π − φ on the right. For example, φ = 0.5
    // gives about 2.64 on the right.
    const double grain = left ? phi : std::numbers::pi - phi;
    const std::string counter_prefix = "COUNTER_BATTEN_" + side + "_";
    // counter_centers runs again for each plane, so its parameters are read and validated once per
    // plane.
    for (const CounterCenter& c : counter_centers(array_plan, p, s.counter_width)) {
        const bool truss = std::string_view(c.location) == "TRUSS";
        // Truss battens are named by index (COUNTER_BATTEN_RIGHT_TRUSS_003), the others by
        // location (COUNTER_BATTEN_LEFT_GABLE_FRONT). The Y span is the center ± half the counter
        // width.
        solids.push_back(RoofBattenSolid{
            counter_prefix + (truss ? "TRUSS_" + three_digits(c.station_index) : std::string(c.location)),
            "COUNTER", side, c.location, c.station_index, counter, c.center - s.counter_width * 0.5,
            c.center + s.counter_width * 0.5, grain});
    }
}

}  // namespace

Outline main_profile(const Point& eave_support, const Point& ridge_support, const Point& tangent, const Point& normal,
                     double width, double height, double eave_offset, std::optional<double> station_distance,
                     std::optional<double> peak_offset) {
    Point lower_eave;
    Point lower_ridge;
    if (!peak_offset) {
        // No station, or a zero one, counts as 0.0.
        const double station = station_distance && *station_distance != 0.0 ? *station_distance : 0.0;
        lower_eave = add(eave_support, tangent, eave_offset + station);
        lower_ridge = add(lower_eave, tangent, width);
    } else {
        // For the PEAK batten the ridge edge is placed first, `peak_offset` below the ridge
        // support, and the eave edge is one width below that.
        lower_ridge = add(ridge_support, tangent, -*peak_offset);
        lower_eave = add(lower_ridge, tangent, -width);
    }
    const Point upper_ridge = add(lower_ridge, normal, height);
    const Point upper_eave = add(lower_eave, normal, height);
    // Corners go lower eave, lower ridge, upper ridge, upper eave, with the upper pair `height`
    // along the normal.
    return profile(R, {lower_eave, lower_ridge, upper_ridge, upper_eave});
}

Outline counter_profile(const Point& lower_eave, const Point& lower_ridge, const Point& normal, double height) {
    const Point upper_eave = add(lower_eave, normal, height);
    const Point upper_ridge = add(lower_ridge, normal, height);
    return profile(R, {lower_eave, lower_ridge, upper_ridge, upper_eave});
}

std::pair<double, std::vector<double>> regular_main_distances(double slope_run, double width, double spacing,
                                                              double eave_offset, double peak_offset,
                                                              bool peak_enabled, bool peak_to_eave) {
    double effective_spacing = spacing;
    if (peak_to_eave) {
        // With peak-to-eave, the run left between the EAVE batten's width, the eave offset and the
        // peak offset is split into equal spaces.
        const double usable = slope_run - width - eave_offset - peak_offset;
        if (usable <= kEpsilon) fail(R, "Peak-to-eave batten spacing has no usable roof run");
        // This is checked before floor_to_int, so a huge ratio fails instead of being converted.
        if (usable / spacing > static_cast<double>(kMaxRegularBattens)) spacing_too_small();
        std::int64_t spaces = floor_to_int(usable / spacing) + 1;
        spaces = spaces > 1 ? spaces : 1;
        // Example: usable 100 and spacing 24 give floor(4.17) + 1 = 5 spaces, so the effective
        // spacing shrinks to 20.
        effective_spacing = usable / static_cast<double>(spaces);
    }
    // The run still open above the eave offset, less the peak offset only when a PEAK batten
    // exists.
    double remaining = slope_run - eave_offset - (peak_enabled ? peak_offset : 0.0);
    // Stop once what remains is no more than one spacing plus one batten width, or two widths when
    // a PEAK batten is present, so the last regular batten never crowds the top.
    const double protected_run = effective_spacing + width * (peak_enabled ? 2.0 : 1.0);
    std::vector<double> distances;
    double distance = effective_spacing;
    // Trace: run 120, eave offset 2, no peak, width 3, spacing 24 gives remaining 118 and
    // protected 27. The loop adds 24, 48, 72 and 96, then stops at remaining 22.
    while (remaining > protected_run + kEpsilon) {
        // Tested before each push, so at most kMaxRegularBattens distances are returned.
        if (distances.size() == kMaxRegularBattens) spacing_too_small();
        distances.push_back(distance);
        distance = distance + effective_spacing;
        remaining = remaining - effective_spacing;
    }
    return {effective_spacing, std::move(distances)};
}

std::vector<CounterCenter> counter_centers(const HostValue& array_plan, const Parameters& p, double counter_width) {
    HostValuePtr gable_mode = array_plan.attr("gable_mode");
    // Only gable modes ON and FRONT count as gabled; anything else drops the two end trusses.
    const bool gabled = gable_mode->equals_text("ON") || gable_mode->equals_text("FRONT");
    const std::int64_t count = counter_truss_count(gabled, array_plan.attr("truss_count")->to_int());
    std::vector<CounterCenter> centers;
    if (count > 0) {
        const double spacing = attr_float(array_plan, "spacing");
        const double ply = attr_float(array_plan, "ply");
        // The extra room is for at most four end battens.
        centers.reserve(static_cast<std::size_t>(count) + 4);
        for (std::int64_t index = 1; index <= count; ++index)
            centers.push_back({"TRUSS", index, static_cast<double>(index) * spacing - ply});
    }

    // These keys are validated on every call, even when the rake branch below is not taken.
    const double front = nonnegative(R, float_or(R, p, "gable_overhang_front", 0.0), "Front gable overhang");
    const double back = nonnegative(R, float_or(R, p, "gable_overhang_back", 0.0), "Back gable overhang");
    const double rake_width = positive(R, float_or(R, p, "rake_board_width", 1.5), "Rake-board width");
    // Rake-end counter battens only where there is a rake board to carry them.
    const bool rake_board = yes(R, p, "rake_board_option");

    const double ply = attr_float(array_plan, "ply");
    // Rake-end battens need the rake board and a positive overhang at both ends. The rake battens'
    // outer edges line up with the rake board's outer face at −front − rake − ply and at length +
    // back + rake − ply.
    if (rake_board && front > 0.0 && back > 0.0) {
        centers.push_back({"RAKE_FRONT", 0, -front - rake_width - ply + counter_width * 0.5});
        const double array_length = attr_float(array_plan, "array_length");
        // A FRONT gable mode gets no back rake batten.
        if (!gable_mode->equals_text("FRONT"))
            centers.push_back({"RAKE_BACK", 0, array_length + back + rake_width - ply - counter_width * 0.5});
        centers.push_back({"GABLE_FRONT", 0, -ply * 0.5});
        centers.push_back({"GABLE_BACK", 0, array_length - ply * 1.5});
    } else {
        // Without rake battens, the gable battens sit inside the array: the front edge is at −ply
        // and the back edge at array_length − ply.
        centers.push_back({"GABLE_FRONT", 0, -ply + counter_width * 0.5});
        centers.push_back({"GABLE_BACK", 0, attr_float(array_plan, "array_length") - ply - counter_width * 0.5});
    }
    return centers;
}

FinkRoofBattenPlan calculate_fink_roof_batten_plan(const HostValue& geometry, const HostValue& array_plan,
                                                   const HostValue& roof_envelope, const Parameters& p) {
    FinkRoofBattenPlan plan;
    const bool advanced = yes(R, p, "advanced_options");
    // Battens need both the advanced options and the batten option.
    plan.enabled = advanced && yes(R, p, "roof_batten_option");
    HostValuePtr batten_type = p.get("roof_batten_type", "Type A");
    plan.batten_type = batten_type->text();
    if (!plan.enabled) return plan;
    // The type is compared in upper case, so "type a" passes and is stored as "Type A".
    if (batten_type->upper_text() != "TYPE A") fail(R, "Only Type A roof battens are supported");
    plan.batten_type = "Type A";

    BattenSizes s{};
    // Every size is required and validated even when the peak or counter battens are off.
    s.height = positive(R, required_float(R, p, "roof_batten_height"), "Batten height");
    s.width = positive(R, required_float(R, p, "roof_batten_width"), "Batten width");
    s.spacing = positive(R, required_float(R, p, "roof_batten_spacing"), "Batten spacing");
    s.eave_offset = nonnegative(R, required_float(R, p, "roof_batten_offset"), "Batten offset");
    s.peak_offset = nonnegative(R, required_float(R, p, "roof_batten_peak_offset"), "Peak-batten offset");
    plan.peak_requested = yes(R, p, "roof_batten_peak");
    plan.peak_to_eave = yes(R, p, "roof_batten_peak_to_eave");
    plan.peak_effective = plan.peak_requested || plan.peak_to_eave;
    plan.counter_enabled = yes(R, p, "counter_batten_option");
    s.counter_height = positive(R, required_float(R, p, "counter_batten_height"), "Counter-batten height");
    s.counter_width = positive(R, required_float(R, p, "counter_batten_width"), "Counter-batten width");
    // The sheathing thickness is read only when the envelope reports sheathing; otherwise main and
    // counter battens sit on the bare plane.
    s.sheathing_offset =
        roof_envelope.attr("sheathing_enabled")->truth()
            ? positive(R, required_float(R, p, "roof_sheathing_thickness"), "Roof sheathing thickness")
            : 0.0;
    s.counter_support_offset = plan.counter_enabled ? s.counter_height : 0.0;
    s.peak_effective = plan.peak_effective;
    s.peak_to_eave = plan.peak_to_eave;
    s.counter_enabled = plan.counter_enabled;
    // Main battens take the shared longitudinal limits with no finish-fascia offset.
    std::tie(s.y_min, s.y_max) = longitudinal_limits(kBattenLayers, geometry, array_plan, p, std::nullopt);

    for_each_roof_plane(R, roof_envelope,
                        [&](const HostValue& plane) { plane_battens(geometry, array_plan, p, plane, s, plan.solids); });

    // Sizes are copied into the plan only after every plane is built, so check_result sees the
    // final values.
    plan.batten_height = s.height;
    plan.batten_width = s.width;
    plan.batten_spacing = s.spacing;
    plan.counter_height = s.counter_height;
    plan.counter_width = s.counter_width;
    check_result(plan);
    return plan;
}

}  // namespace tarvok::roof
