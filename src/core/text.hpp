// Number formatting and rounding shared by every module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "error.hpp"

namespace tarvok {

// Shortest round-trip text of a float, as the host prints it ("0.1", "1e-09", "inf").
std::string repr_float(double value);

// Fixed-point text with `decimals` digits after the point, as the host's
// format(value, ".4f") writes it (correctly rounded, locale-free).
std::string fixed_text(double value, int decimals);

// floor(value): an integer; not finite or out of 64 bits raises as the host
// would (ValueError for NaN, OverflowError for infinities and huge values).
std::int64_t floor_to_int(double value);

// prefix + decimal text of n + suffix ("W3L", "x4_16"), built by appending
// (GCC's warnings about `"W" + std::to_string(n)` are noise, but a
// warning-free build keeps a new warning visible).
inline std::string numbered(std::string_view prefix, std::int64_t n, std::string_view suffix = {}) {
    std::string out(prefix);
    out += std::to_string(n);
    out += suffix;
    return out;
}

// Counts from lengths: floor(value + 0.5).
inline std::int64_t round_half_up(double value) { return floor_to_int(value + 0.5); }

}  // namespace tarvok
