// A plain C++ implementation of the host interfaces: parameters held in a
// map of numbers and texts. Used by the core's own tests and benchmarks.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host.hpp"

namespace tarvok {

struct PlainValue {
    using List = std::vector<PlainValue>;
    // An object read by attribute: its named fields, shared between copies.
    using Fields = std::vector<std::pair<std::string, PlainValue>>;
    using Object = std::shared_ptr<const Fields>;
    std::variant<std::monostate, double, std::int64_t, std::string, List, Object> v;

    PlainValue() = default;
    PlainValue(double d) : v(d) {}
    PlainValue(int i) : v(std::int64_t{i}) {}
    PlainValue(std::int64_t i) : v(i) {}
    PlainValue(const char* s) : v(std::string(s)) {}
    PlainValue(std::string s) : v(std::move(s)) {}
    PlainValue(List l) : v(std::move(l)) {}
    PlainValue(Object o) : v(std::move(o)) {}
};

// An object read by attribute (a record) as a plain value, so records can sit
// in lists and in other records: getattr finds the first field of a name; a
// name not among them is the host's missing attribute.
PlainValue plain_object(PlainValue::Fields fields);

HostValuePtr make_plain_value(PlainValue value);

// A record on its own, its fields by name.
using PlainFields = std::map<std::string, PlainValue, std::less<>>;
HostValuePtr make_plain_record(PlainFields fields);

class PlainParameters : public Parameters {
public:
    PlainParameters() = default;
    PlainParameters(std::initializer_list<std::pair<const std::string, PlainValue>> init) : values_(init) {}

    void set(const std::string& key, PlainValue value) { values_[key] = std::move(value); }
    void erase(const std::string& key) { values_.erase(key); }

    HostValuePtr item(std::string_view key) const override;
    HostValuePtr get(std::string_view key) const override;
    HostValuePtr get(std::string_view key, std::string_view default_text) const override;
    HostValuePtr get(std::string_view key, double default_number) const override;

private:
    std::map<std::string, PlainValue, std::less<>> values_;
};

}  // namespace tarvok
