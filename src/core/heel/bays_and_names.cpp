// The heel-block planner's reader, bays and names.
#include "heel_blocks.hpp"

namespace tarvok::heel {

// Reads through the heel reader family, so a failed conversion raises the heel-block error class
// with that family's message prefixes.
double parameter_float(const Parameters& parameters, std::string_view key, double default_value) {
    return readers::float_or(kHeelReaders, parameters, key, default_value);
}

std::vector<Bay> bay_specs(LazyRecord& array_plan) {
    const double spacing = array_plan.number("spacing");
    const double ply = array_plan.number("ply");
    // A bad truss count is reported under the heel-block error class.
    const std::int64_t truss_count = bays::checked_truss_count(array_plan.field("truss_count"), kHeelBlockError);
    const HostValue& gable_mode = array_plan.field("gable_mode");
    // Gable ends count as present only for "ON" or "FRONT"; any other mode gives false.
    const bool gable_ends = gable_mode.equals_text("ON") || gable_mode.equals_text("FRONT");
    const double array_length = array_plan.number("array_length");

    std::vector<Bay> out;
    const auto nominal = bays::nominal_bays(spacing, ply, truss_count, gable_ends, array_length);
    out.reserve(nominal.size());
    for (const bays::NominalBay& bay : nominal)
        out.push_back({bay.location, bay.index, bay.start, bay.start + bay.length});
    return out;
}

namespace {
std::string named(std::string_view prefix, std::string_view side, std::string_view location,
                  std::string_view index_text) {
    std::string out(prefix);
    out += side;
    out += ' ';
    // Regular bays are named by index and the others by location: ("HEELBLOCK ", "LEFT", "FRONT",
    // "3") gives "HEELBLOCK LEFT FRONT".
    out += location == "REGULAR" ? index_text : location;
    return out;
}
}  // namespace

std::string block_name(std::string_view side, std::string_view location, std::string_view index_text) {
    return named("HEELBLOCK ", side, location, index_text);
}

std::string panel_name(std::string_view side, std::string_view location, std::string_view index_text) {
    return named("HEELPANEL ", side, location, index_text);
}

// The corners run round the rectangle as (y1,z1), (y1,z2), (y2,z2), (y2,z1).
Outline rect_profile(double y1, double y2, double z1, double z2) {
    return {Point{y1, z1}, Point{y1, z2}, Point{y2, z2}, Point{y2, z1}};
}

}  // namespace tarvok::heel
