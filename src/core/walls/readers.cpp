/*
 * Reads planner parameters. Host type and value errors, and lookup errors when guarded, are
 * rethrown in the planner's error class with the key, chaining the host error. Other failures pass
 * through unchanged.
 */
#include "readers.hpp"

#include <cmath>

namespace tarvok::walls {

namespace {

bool chained_kind(HostErrorKind kind) { return kind == HostErrorKind::Type || kind == HostErrorKind::Value; }

}  // namespace

double read_finite(const ReaderTexts& texts, const Parameters& parameters, std::string_view key,
                   double default_number) {
    const std::string name(key);
    HostValuePtr value;
    try {
        value = texts.lookup == Lookup::Item ? parameters.item(key) : parameters.get(key, default_number);
    } catch (const CoreError& e) {
        // Lookup failures are wrapped only when guard_lookup is set, and only for lookup, type or
        // value kinds.
        const bool wrap = texts.guard_lookup && e.is_host() &&
                          (e.host_kind() == HostErrorKind::Lookup || chained_kind(e.host_kind()));
        if (!wrap) throw;
        throw CoreError(texts.error, texts.invalid + name, e);
    }
    double number = 0.0;
    try {
        number = value->to_float();
    } catch (const CoreError& e) {
        // Conversion failures of any other kind, such as an overflow, propagate unchanged.
        if (!e.is_host() || !chained_kind(e.host_kind())) throw;
        throw CoreError(texts.error, texts.invalid + name, e);
    }
    // Catches NaN and infinities that convert without error.
    if (!std::isfinite(number)) fail(texts.error, texts.not_finite + name);
    return number;
}

std::string read_option(const ErrorClass& error, const Parameters& parameters, std::string_view key,
                        std::string_view default_text) {
    std::string value = upper_choice(parameters, key, default_text);
    // The comparison is exact after upper-casing, so text with spaces or any other word fails.
    if (value != "YES" && value != "NO") fail(error, std::string(key) + " must be YES or NO");
    return value;
}

double positive(const ErrorClass& error, double value, std::string_view label) {
    // Zero fails here but passes nonnegative; a NaN value passes both, because every comparison
    // with it is false.
    if (value <= 0.0) fail(error, std::string(label) + " must be greater than zero");
    return value;
}

double nonnegative(const ErrorClass& error, double value, std::string_view label) {
    if (value < 0.0) fail(error, std::string(label) + " cannot be negative");
    return value;
}

}  // namespace tarvok::walls
