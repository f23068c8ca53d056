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

// iter(value), one element at a time: next() gives nullptr at the end.
class HostIterator {
public:
    virtual ~HostIterator() = default;
    virtual HostValuePtr next() = 0;
};
using HostIteratorPtr = std::unique_ptr<HostIterator>;

// Order comparisons of a host value with a number.
enum class HostOrder { Less, LessEqual, Greater, GreaterEqual };

struct HostInt {
    std::int64_t value = 0;
    int overflow = 0;
    // The exact integer as text when it lies outside 64 bits (`value` is then
    // clamped and `overflow` is +1 or -1): decimal digits, or "0x" and
    // lower-case hexadecimal digits, one form per host, so two texts of one
    // host compare by length, then character by character.
    std::string digits;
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

    // ---- objects read by attribute (duck typing), lazily ----
    // getattr(value, name); a missing attribute is the host's AttributeError,
    // thrown as CoreError::host(HostErrorKind::Attribute, ...).
    virtual HostValuePtr attr(std::string_view name) const = 0;
    // getattr(value, name, None) when only a missing attribute should give
    // "absent": nullptr instead of AttributeError; other failures throw.
    virtual HostValuePtr attr_or_null(std::string_view name) const = 0;
    // bool(value), the host's truth test.
    virtual bool truth() const = 0;
    // value[key] with a text key, value[index] with an integer index.
    virtual HostValuePtr item(std::string_view key) const = 0;
    virtual HostValuePtr at(std::int64_t index) const = 0;
    // list(value): the elements in iteration order (any iterable).
    virtual std::vector<HostValuePtr> iterate() const = 0;
    // `a, b, ... = value` with exactly n targets and the host's own errors
    // (TypeError when not iterable, ValueError for a wrong count).
    virtual std::vector<HostValuePtr> unpack(std::size_t n) const = 0;
    // value == other, by the host's own comparison.
    virtual bool equals(const HostValue& other) const = 0;
    // value is other (the very same object).
    virtual bool is(const HostValue& other) const = 0;
    // A new handle to the same object.
    virtual HostValuePtr clone() const = 0;

    // value < number (<=, >, >=) by the host's own comparison: values that
    // cannot be ordered against a number fail with the host's TypeError.
    // Hosts without a comparison of their own compare float(value).
    virtual bool compare(HostOrder op, double number) const;
    // operator.index(value): an integer as to_int() gives it, but only from
    // a value that is an integer (a float or a text fails with TypeError).
    // Hosts without the distinction use to_int().
    virtual HostInt to_index() const { return to_int(); }
    // iter(value): the elements one at a time, so an endless iterable is
    // read only as far as the caller goes. Hosts without lazy iteration
    // hand out the elements of iterate().
    virtual HostIteratorPtr iter() const;
};

inline bool HostValue::compare(HostOrder op, double number) const {
    const double v = to_float();
    switch (op) {
        case HostOrder::Less: return v < number;
        case HostOrder::LessEqual: return v <= number;
        case HostOrder::Greater: return v > number;
        case HostOrder::GreaterEqual: return v >= number;
    }
    return false;
}

inline HostIteratorPtr HostValue::iter() const {
    struct ListIterator : HostIterator {
        std::vector<HostValuePtr> items;
        std::size_t at = 0;
        HostValuePtr next() override { return at < items.size() ? std::move(items[at++]) : nullptr; }
    };
    auto it = std::make_unique<ListIterator>();
    it->items = iterate();
    return it;
}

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
