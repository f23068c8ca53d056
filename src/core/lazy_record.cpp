/*
 * Caches attributes and their float conversions by name, searching small vectors linearly.
 */
#include "lazy_record.hpp"

namespace tarvok {

const HostValue& LazyRecord::field(std::string_view name) {
    for (const auto& [key, value] : fields_)
        if (key == name) return *value;
    HostValuePtr value = record_.attr(name);
    fields_.emplace_back(std::string(name), std::move(value));
    // The value is owned by pointer, so the returned reference stays valid as fields_ grows.
    return *fields_.back().second;
}

double LazyRecord::number(std::string_view name) {
    for (const auto& [key, value] : numbers_)
        if (key == name) return value;
    const double value = field(name).to_float();
    numbers_.emplace_back(std::string(name), value);
    return value;
}

}  // namespace tarvok
