// Datums of a web layout: named panel stations, top-chord heights, web angles
// and web-outline corners, in the order the layout defines them.
//
// A plain ordered list of (key, value) pairs: the insertion order is part of
// the contract (the host sees the same order in its mapping), so keys are
// never sorted. Every datums function builds a new list on every call.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvok::web {

class Datums {
public:
    using Entry = std::pair<std::string, double>;

    // Appends a key; layouts add each key exactly once.
    void add(std::string key, double value) { entries_.emplace_back(std::move(key), value); }

    // The value under `key`. Layouts always provide the keys their readers
    // use, so a missing key is a programming error.
    double at(std::string_view key) const {
        for (const auto& e : entries_) {
            if (e.first == key) return e.second;
        }
        throw std::out_of_range("datums key missing: " + std::string(key));
    }

    bool contains(std::string_view key) const {
        for (const auto& e : entries_) {
            if (e.first == key) return true;
        }
        return false;
    }

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace tarvok::web
