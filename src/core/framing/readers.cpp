// The framing planner's parameter readers and outline helpers.
#include "../host_math.hpp"
#include "../readers/param_readers.hpp"
#include "framing.hpp"

namespace tarvok::framing {

// Hands the shared readers this module's error class, message prefixes and degenerate-profile
// text. The reader kinds chosen here select which shared behaviour is used.
constinit const readers::ReaderFamily kFramingReaders{
    .module = kFramingError.module,
    .error_name = kFramingError.name,
    .invalid_prefix = "Missing or invalid Phase 3 parameter: ",
    .not_finite_prefix = "Phase 3 parameter is not finite: ",
    .degenerate = "Phase 3 framing produced a degenerate profile",
    .number_reader = readers::NumberReader::Required,
    .option_reader = readers::OptionReader::Flag,
    .outlines = readers::OutlineHelpers::Cleaned,
    .add = readers::AddHelper::None,
    .number_name = "_float",
};

double read_float(const Parameters& parameters, std::string_view key) {
    return readers::required_float(kFramingReaders, parameters, key);
}

bool read_yes(const Parameters& parameters, std::string_view key, std::string_view default_text) {
    return readers::yes(kFramingReaders, parameters, key, default_text);
}

double read_positive(const Parameters& parameters, std::string_view key, std::string_view label) {
    // positive and nonnegative receive a value already read, so a missing or unconvertible key
    // fails with the invalid-parameter message before any range check.
    return readers::positive(kFramingReaders, read_float(parameters, key), label);
}

double read_nonnegative(const Parameters& parameters, std::string_view key, std::string_view label) {
    return readers::nonnegative(kFramingReaders, read_float(parameters, key), label);
}

Profile profile(Profile points) { return readers::cleaned_profile(kFramingReaders, std::move(points)); }

TopChordEaves top_chord_eaves(const HostValue& geometry) {
    // Members are collected once, so both name searches walk the same list.
    const std::vector<HostValuePtr> members = geometry.attr("normal_members")->iterate();
    // The first member with the name wins; any later one is ignored.
    auto first_named = [&](std::string_view name) -> const HostValue* {
        for (const HostValuePtr& member : members)
            if (member->attr("name")->equals_text(name)) return member.get();
        return nullptr;
    };
    const HostValue* left = first_named("TCL");
    const HostValue* right = first_named("TCR");
    if (!left || !right) fail("Fink top-chord eave datums are unavailable");
    // at(-1) takes the last point of each chord, which the other files use as its eave datum.
    return {left->attr("points")->at(-1), right->attr("points")->at(-1)};
}

Slope read_slope(LazyRecord& geometry) {
    const double phi = geometry.number("phi");
    // All three are computed with the host math functions, so errors such as the domain error for
    // an infinite angle match the host's.
    return {phi, host_sin(phi), host_cos(phi), host_tan(phi)};
}

bool return_enabled(const HostValue& roof_return_plan) {
    // A none plan is tested first. A missing enabled attribute counts as false rather than
    // raising.
    if (roof_return_plan.is_none()) return false;
    HostValuePtr enabled = roof_return_plan.attr_or_null("enabled");
    return enabled && enabled->truth();
}

}  // namespace tarvok::framing
