#include "plain_host.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text.hpp"

namespace tarvok {
namespace {

[[noreturn]] void fail(HostErrorKind kind) { throw CoreError::host(kind, nullptr, "plain value conversion failed"); }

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
        return "[...]";
    }
    std::string upper_text() const override {
        std::string s = text();
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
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
            if (t >= 9.2e18) return {INT64_MAX, 1};
            if (t <= -9.2e18) return {INT64_MIN, -1};
            return {static_cast<std::int64_t>(t), 0};
        }
        if (auto* i = std::get_if<std::int64_t>(&v_.v)) return {*i, 0};
        if (auto* s = std::get_if<std::string>(&v_.v)) {
            std::string t = strip(*s);
            std::int64_t out = 0;
            const char* b = t.c_str();
            if (!t.empty() && t[0] == '+') ++b;
            auto [p, ec] = std::from_chars(b, t.c_str() + t.size(), out);
            if (ec == std::errc::result_out_of_range) return {0, t[0] == '-' ? -1 : 1};
            if (ec != std::errc() || p != t.c_str() + t.size() || b == t.c_str() + t.size()) fail(HostErrorKind::Value);
            return {out, 0};
        }
        fail(HostErrorKind::Type);
    }
    std::vector<HostValuePtr> items() const override {
        std::vector<HostValuePtr> out;
        if (auto* l = std::get_if<PlainValue::List>(&v_.v))
            for (auto& e : *l) out.push_back(make_plain_value(e));
        return out;
    }
    std::vector<HostValuePtr> split(std::string_view sep) const override {
        std::vector<HostValuePtr> out;
        std::string s = text();
        std::size_t start = 0;
        while (true) {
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

private:
    PlainValue v_;
};

}  // namespace

HostValuePtr make_plain_value(PlainValue value) { return std::make_unique<PlainHostValue>(std::move(value)); }

HostValuePtr PlainParameters::item(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) fail(HostErrorKind::Lookup);
    return make_plain_value(it->second);
}
HostValuePtr PlainParameters::get(std::string_view key) const {
    auto it = values_.find(key);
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
