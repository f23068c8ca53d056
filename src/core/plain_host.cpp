/*
 * Implements the HostValue interface over a PlainValue variant of none, float, integer, text, list
 * or shared object fields. It follows the host's conversion rules and raises CoreError::host with
 * a HostErrorKind where the host would raise. Each accessor that yields a HostValuePtr wraps a
 * fresh PlainHostValue around a copy of the element. Object fields are held by shared pointer, so
 * copies of a record share one field table. PlainParameters looks keys up in its map: item fails
 * with a lookup error, and the get overloads fall back to None, a text or a number.
 */
#include "plain_host.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text.hpp"

namespace tarvok {
namespace {

[[noreturn]] void fail(HostErrorKind kind) { throw CoreError::host(kind, nullptr, "plain value conversion failed"); }
[[noreturn]] void fail_missing_key() {
    throw CoreError::host(HostErrorKind::Lookup, nullptr, "plain key missing", true);
}

// Trims std::isspace characters from both ends; an all-blank text becomes empty.
std::string strip(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

class PlainHostValue : public HostValue {
public:
    explicit PlainHostValue(PlainValue v) : v_(std::move(v)) {}

    bool is_none() const override { return std::holds_alternative<std::monostate>(v_.v); }
    bool is_text() const override { return std::holds_alternative<std::string>(v_.v); }
    bool is_sequence() const override { return std::holds_alternative<PlainValue::List>(v_.v); }
    bool equals_text(std::string_view t) const override {
        auto* s = std::get_if<std::string>(&v_.v);
        return s && *s == t;
    }
    std::string text() const override {
        if (is_none()) return "None";
        if (auto* d = std::get_if<double>(&v_.v)) return repr_float(*d);
        if (auto* i = std::get_if<std::int64_t>(&v_.v)) return std::to_string(*i);
        if (auto* s = std::get_if<std::string>(&v_.v)) return *s;
        if (is_object()) return "<record>";
        return "[...]";
    }
    std::string upper_text() const override {
        std::string s = text();
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // Texts are stripped and strtod must consume all of them: " 2.5 " gives 2.5, while "2.5x" and
    // a blank text are value errors. None, lists and objects are type errors.
    double to_float() const override {
        if (auto* d = std::get_if<double>(&v_.v)) return *d;
        if (auto* i = std::get_if<std::int64_t>(&v_.v)) return static_cast<double>(*i);
        if (auto* s = std::get_if<std::string>(&v_.v)) {
            std::string t = strip(*s);
            if (t.empty()) fail(HostErrorKind::Value);
            char* end = nullptr;
            double d = std::strtod(t.c_str(), &end);
            if (end != t.c_str() + t.size()) fail(HostErrorKind::Value);
            return d;
        }
        fail(HostErrorKind::Type);
    }
    HostInt to_int() const override {
        if (auto* d = std::get_if<double>(&v_.v)) {
            if (std::isnan(*d)) fail(HostErrorKind::Value);
            if (std::isinf(*d)) fail(HostErrorKind::Overflow);
            double t = std::trunc(*d);
            // Beyond about 9.2e18 the result saturates and carries the sign in the overflow field
            // plus all decimal digits: 1e19 gives INT64_MAX, 1 and "10000000000000000000". The
            // 400-char buffer holds the digits of any finite double.
            if (t >= 9.2e18 || t <= -9.2e18) {
                char digits[400];
                std::snprintf(digits, sizeof digits, "%.0f", t);
                return {t > 0 ? INT64_MAX : INT64_MIN, t > 0 ? 1 : -1, digits};
            }
            return {static_cast<std::int64_t>(t), 0, {}};
        }
        if (auto* i = std::get_if<std::int64_t>(&v_.v)) return {*i, 0, {}};
        if (auto* s = std::get_if<std::string>(&v_.v)) {
            std::string t = strip(*s);
            std::int64_t out = 0;
            const char* b = t.c_str();
            // std::from_chars rejects a leading '+', so it is skipped here; a '-' is left to
            // from_chars.
            if (!t.empty() && t[0] == '+') ++b;
            auto [p, ec] = std::from_chars(b, t.c_str() + t.size(), out);
            if (ec == std::errc::result_out_of_range) {
                // Overflowing texts saturate like floats. The digits keep a minus sign but drop a
                // plus, so "+99999999999999999999" gives INT64_MAX, 1 and "99999999999999999999".
                bool negative = t[0] == '-';
                std::string digits(negative ? t : std::string(b));
                return {negative ? INT64_MIN : INT64_MAX, negative ? -1 : 1, digits};
            }
            // A bare sign, trailing characters or no digits are value errors; "1.5" stops at the
            // point and fails.
            if (ec != std::errc() || p != t.c_str() + t.size() || b == t.c_str() + t.size()) fail(HostErrorKind::Value);
            return {out, 0, {}};
        }
        fail(HostErrorKind::Type);
    }
    std::vector<HostValuePtr> items() const override {
        std::vector<HostValuePtr> out;
        // Anything but a list yields no items.
        if (auto* l = std::get_if<PlainValue::List>(&v_.v))
            for (auto& e : *l) out.push_back(make_plain_value(e));
        return out;
    }
    std::vector<HostValuePtr> split(std::string_view sep) const override {
        std::vector<HostValuePtr> out;
        std::string s = text();
        std::size_t start = 0;
        while (true) {
            // Yields the pieces between separators, empty ones included: "a,,b" split on "," gives
            // "a", "" and "b". A trailing separator adds an empty last piece.
            std::size_t pos = s.find(sep, start);
            if (pos == std::string::npos) {
                out.push_back(make_plain_value(s.substr(start)));
                break;
            }
            out.push_back(make_plain_value(s.substr(start, pos - start)));
            start = pos + sep.size();
        }
        return out;
    }

    // Numbers, texts and lists have no attributes; plain objects have their fields.
    HostValuePtr attr(std::string_view name) const override {
        HostValuePtr found = attr_or_null(name);
        if (!found) fail(HostErrorKind::Attribute);
        return found;
    }
    HostValuePtr attr_or_null(std::string_view name) const override {
        // The first field with that name wins, and its value is copied into a new wrapper.
        if (auto* o = std::get_if<PlainValue::Object>(&v_.v))
            for (const auto& [field, value] : **o)
                if (field == name) return make_plain_value(value);
        return nullptr;
    }
    // Host truthiness: zero, empty text, empty list and None are false, and records are always
    // true.
    bool truth() const override {
        if (is_none()) return false;
        if (auto* d = std::get_if<double>(&v_.v)) return *d != 0.0;
        if (auto* i = std::get_if<std::int64_t>(&v_.v)) return *i != 0;
        if (auto* s = std::get_if<std::string>(&v_.v)) return !s->empty();
        if (is_object()) return true;
        return !std::get<PlainValue::List>(v_.v).empty();
    }
    HostValuePtr item(std::string_view) const override { fail(HostErrorKind::Type); }
    HostValuePtr at(std::int64_t index) const override {
        auto* l = std::get_if<PlainValue::List>(&v_.v);
        if (!l) fail(HostErrorKind::Type);
        std::int64_t n = static_cast<std::int64_t>(l->size());
        // Negative indices count from the end, so -1 on three items reads item 2.
        if (index < 0) index += n;
        if (index < 0 || index >= n) fail(HostErrorKind::Lookup);
        return make_plain_value((*l)[static_cast<std::size_t>(index)]);
    }
    std::vector<HostValuePtr> iterate() const override {
        if (!is_sequence() && !is_text()) fail(HostErrorKind::Type);
        return items();
    }
    std::vector<HostValuePtr> unpack(std::size_t n) const override {
        if (!is_sequence()) fail(HostErrorKind::Type);
        auto out = items();
        // The element count must match exactly, as in tuple unpacking; a non-list is a type error.
        if (out.size() != n) fail(HostErrorKind::Value);
        return out;
    }
    bool equals(const HostValue& other) const override {
        auto* o = dynamic_cast<const PlainHostValue*>(&other);
        if (auto* mine = std::get_if<PlainValue::Object>(&v_.v)) {
            auto* theirs = o ? std::get_if<PlainValue::Object>(&o->v_.v) : nullptr;
            return theirs && *theirs == *mine;  // records compare by identity
        }
        // Non-records match on text() and on being text, so the text "None" and None both print
        // None but differ.
        return o && o->text() == text() && o->is_text() == is_text();
    }
    bool is(const HostValue& other) const override { return this == &other; }
    bool compare(HostOrder op, double number) const override {
        // Numbers order against numbers only, as in the host.
        if (!std::holds_alternative<double>(v_.v) && !std::holds_alternative<std::int64_t>(v_.v))
            fail(HostErrorKind::Type);
        return HostValue::compare(op, number);
    }
    HostInt to_index() const override {
        // Only integers are indices; floats, texts and others are type errors even when whole.
        if (!std::holds_alternative<std::int64_t>(v_.v)) fail(HostErrorKind::Type);
        return to_int();
    }
    HostValuePtr clone() const override { return make_plain_value(v_); }

private:
    bool is_object() const { return std::holds_alternative<PlainValue::Object>(v_.v); }
    PlainValue v_;
};

}  // namespace

PlainValue plain_object(PlainValue::Fields fields) {
    // Shared and const, so every copy of the value refers to the same fields.
    return PlainValue(std::make_shared<const PlainValue::Fields>(std::move(fields)));
}

HostValuePtr make_plain_value(PlainValue value) { return std::make_unique<PlainHostValue>(std::move(value)); }
HostValuePtr make_plain_record(PlainFields fields) {
    PlainValue::Fields named(std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
    return make_plain_value(plain_object(std::move(named)));
}

HostValuePtr PlainParameters::item(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) fail_missing_key();
    return make_plain_value(it->second);
}
HostValuePtr PlainParameters::get(std::string_view key) const {
    auto it = values_.find(key);
    // A missing key yields None; the text and number overloads substitute their default instead.
    return make_plain_value(it == values_.end() ? PlainValue{} : it->second);
}
HostValuePtr PlainParameters::get(std::string_view key, std::string_view default_text) const {
    auto it = values_.find(key);
    return make_plain_value(it == values_.end() ? PlainValue{std::string(default_text)} : it->second);
}
HostValuePtr PlainParameters::get(std::string_view key, double default_number) const {
    auto it = values_.find(key);
    return make_plain_value(it == values_.end() ? PlainValue{default_number} : it->second);
}

}  // namespace tarvok
