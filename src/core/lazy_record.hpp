// A host record read by attribute, lazily: each field is fetched (getattr) the
// first time a calculation needs it and kept for the rest of the call, so a
// record that lacks a field the call never reaches still serves.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host.hpp"

namespace tarvok {

class LazyRecord {
public:
    explicit LazyRecord(const HostValue& record) : record_(record) {}
    LazyRecord(const LazyRecord&) = delete;
    LazyRecord& operator=(const LazyRecord&) = delete;

    // getattr(record, name); a missing field is the host's AttributeError.
    const HostValue& field(std::string_view name);
    // float(getattr(record, name)), converted once.
    double number(std::string_view name);

    const HostValue& record() const { return record_; }

private:
    const HostValue& record_;
    std::vector<std::pair<std::string, HostValuePtr>> fields_;
    std::vector<std::pair<std::string, double>> numbers_;
};

}  // namespace tarvok
