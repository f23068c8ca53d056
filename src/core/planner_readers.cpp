/*
 * Reads one planner option per call for the module described by a ReaderTexts value. finite_float
 * looks the key up in the chosen style, converts it with the host's float and rejects non-finite
 * numbers. yes_no checks an upper-cased choice. A host error is rewrapped in the module's error
 * class, chained to its cause, only when its kind bit is in the selected mask; any other error is
 * rethrown as it was.
 */
#include "planner_readers.hpp"

#include <cmath>

namespace tarvok::planner_readers {
namespace {

// A core error that did not come from the host never matches, so the callers rethrow it unchanged.
bool reported(const CoreError& e, unsigned kinds) { return e.is_host() && (kinds & kind_bit(e.host_kind())) != 0; }

std::string joined(const char* prefix, std::string_view key) {
    std::string out(prefix);
    out += key;
    return out;
}

}  // namespace

double finite_float(const ReaderTexts& texts, const Parameters& parameters, std::string_view key,
                    double default_value) {
    HostValuePtr value;
    try {
        value = texts.lookup == Lookup::Item ? parameters.item(key) : parameters.get(key, default_value);
    } catch (const CoreError& e) {
        if (reported(e, texts.lookup_kinds)) throw CoreError(texts.error, joined(texts.invalid, key), e);
        throw;
    }
    double number = 0.0;
    try {
        number = value->to_float();
    } catch (const CoreError& e) {
        if (reported(e, kTypeOrValue)) throw CoreError(texts.error, joined(texts.invalid, key), e);
        throw;
    }
    // NaN and both infinities fail here with the not-finite text; no cause is chained to this
    // error.
    if (!std::isfinite(number)) throw CoreError(texts.error, joined(texts.not_finite, key));
    return number;
}

bool yes_no(const ReaderTexts& texts, const Parameters& parameters, std::string_view key,
            std::string_view default_text) {
    const std::string value = upper_choice(parameters, key, default_text);
    if (value != "YES" && value != "NO") {
        std::string message(key);
        message += " must be YES or NO";
        throw CoreError(texts.error, message);
    }
    return value == "YES";
}

}  // namespace tarvok::planner_readers
