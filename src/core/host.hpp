// How the core reaches values it does not own: the parameters mapping and
// loose arguments of the host. Every operation keeps the host's own
// semantics (lookups, number and text conversions); a failure of the host is
// thrown as CoreError::host(kind, exception) so the core can wrap it or let it
// pass unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"

namespace tarvok {

class HostValue;
using HostValuePtr = std::unique_ptr<HostValue>;

struct HostInt {
    std::int64_t value = 0;
    int overflow = 0;
};

class HostValue {
public:
    virtual ~HostValue() = default;

    virtual bool is_none() const = 0;
    virtual bool is_text() const = 0;      // a text value (str)
    virtual bool is_sequence() const = 0;  // an ordered sequence that is not text
    // Equality with a text, by the host's own comparison.
    virtual bool equals_text(std::string_view text) const = 0;

    virtual std::string text() const = 0;        // str(value)
    virtual std::string upper_text() const = 0;  // str(value).upper()
    virtual double to_float() const = 0;         // float(value)
    // int(value). A result outside 64 bits comes back clamped, with
    // `overflow` +1 (above) or -1 (below); failures of int() itself throw.
    virtual HostInt to_int() const = 0;
    virtual std::vector<HostValuePtr> items() const = 0;   // the elements of a sequence
    // str(value).split(sep): the pieces as host texts.
    virtual std::vector<HostValuePtr> split(std::string_view sep) const = 0;
};

class Parameters {
public:
    virtual ~Parameters() = default;
    // parameters[key]
    virtual HostValuePtr item(std::string_view key) const = 0;
    // parameters.get(key) (none when absent)
    virtual HostValuePtr get(std::string_view key) const = 0;
    // parameters.get(key, default_text)
    virtual HostValuePtr get(std::string_view key, std::string_view default_text) const = 0;
    // parameters.get(key, default_number)
    virtual HostValuePtr get(std::string_view key, double default_number) const = 0;
};

// str(parameters.get(key, default_text)).upper()
inline std::string upper_choice(const Parameters& p, std::string_view key, std::string_view default_text) {
    return p.get(key, default_text)->upper_text();
}

}  // namespace tarvok
