// Parameter readers of the wall and ceiling planners. Each planner reads its
// parameters with its own texts: the error class it raises, the words of its
// messages, how it looks a key up (`parameters[key]` or
// `parameters.get(key, default)`) and whether a failed lookup is reported like
// a failed conversion. Conversion failures of the host's float() that are
// type or value errors are reported with the module's message and chained;
// any other host failure (an overflow among them) passes unchanged.
#pragma once

#include <string>
#include <string_view>

#include "../error.hpp"
#include "../host.hpp"

namespace tarvok::walls {

inline constexpr double kEpsilon = 1e-09;

enum class Lookup {
    Item,  // parameters[key]: the key is required
    Get,   // parameters.get(key, default)
};

struct ReaderTexts {
    ErrorClass error;
    const char* invalid;     // "Missing or invalid ... parameter: " + key
    const char* not_finite;  // "... parameter is not finite: " + key
    Lookup lookup;
    bool guard_lookup;  // a failed lookup is reported (and chained) as an invalid value
};

[[noreturn]] inline void fail(const ErrorClass& error, const std::string& message) { throw CoreError(error, message); }

// A finite float read with the module's texts; `default_number` serves the
// Get lookup only.
double read_finite(const ReaderTexts& texts, const Parameters& parameters, std::string_view key,
                   double default_number = 0.0);

// str(parameters.get(key, default_text)).upper(), which must be "YES" or "NO"
// (else key + " must be YES or NO").
std::string read_option(const ErrorClass& error, const Parameters& parameters, std::string_view key,
                        std::string_view default_text = "NO");
inline bool read_yes(const ErrorClass& error, const Parameters& parameters, std::string_view key,
                     std::string_view default_text = "NO") {
    return read_option(error, parameters, key, default_text) == "YES";
}

// `value` unchanged, or label + " must be greater than zero" / " cannot be negative".
double positive(const ErrorClass& error, double value, std::string_view label);
double nonnegative(const ErrorClass& error, double value, std::string_view label);

// float(getattr(record, name)): a field of a record read by attribute, when
// it is needed. Host failures pass unchanged.
inline double field(const HostValue& record, std::string_view name) { return record.attr(name)->to_float(); }

}  // namespace tarvok::walls
