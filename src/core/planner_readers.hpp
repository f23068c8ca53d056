// Parameter readers of the planner modules. Every module reads its options
// with its own texts, its own lookup style and its own choice of the host
// errors it reports under its class; a ReaderTexts value holds all three, so
// one small family of functions serves every module.
#pragma once

#include <string>
#include <string_view>

#include "error.hpp"
#include "host.hpp"

namespace tarvok::planner_readers {

// How a value is looked up: parameters[key] (the key is required) or
// parameters.get(key, default).
enum class Lookup { Item, Get };

constexpr unsigned kind_bit(HostErrorKind kind) { return 1u << static_cast<unsigned>(kind); }
inline constexpr unsigned kNoKinds = 0;
inline constexpr unsigned kMissingKey = kind_bit(HostErrorKind::Lookup);
inline constexpr unsigned kTypeOrValue = kind_bit(HostErrorKind::Type) | kind_bit(HostErrorKind::Value);

struct ReaderTexts {
    ErrorClass error;        // the module's error class
    const char* invalid;     // "Missing or invalid ... parameter: " (the key follows)
    const char* not_finite;  // "... parameter is not finite: " (the key follows)
    Lookup lookup;
    // Host errors raised by the lookup itself that are reported as invalid
    // (chained); others pass unchanged. Conversion errors of the type and
    // value kinds are always reported; an overflow passes unchanged.
    unsigned lookup_kinds;
};

// The value under `key` as a finite float (float() of the host). With
// Lookup::Get an absent key gives `default_value`.
double finite_float(const ReaderTexts& texts, const Parameters& parameters, std::string_view key,
                    double default_value = 0.0);

// A YES/NO option: str(parameters.get(key, default)).upper() must be "YES" or
// "NO" (else key + " must be YES or NO"); true for "YES".
bool yes_no(const ReaderTexts& texts, const Parameters& parameters, std::string_view key,
            std::string_view default_text);

}  // namespace tarvok::planner_readers
