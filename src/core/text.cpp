#include "text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace tarvok {

std::string repr_float(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // The shortest digits that read back to the same value, as d.ddd e±x.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, end);
    const auto epos = sci.find('e');
    const std::string mantissa = sci.substr(0, epos);
    const int exp10 = std::stoi(sci.substr(epos + 1));
    // The host switches to exponent form below 1e-4 and from 1e16 on, with a
    // signed exponent of at least two digits.
    if (exp10 < -4 || exp10 >= 16) {
        const int a = std::abs(exp10);
        return mantissa + "e" + (exp10 < 0 ? '-' : '+') + (a < 10 ? "0" : "") + std::to_string(a);
    }
    std::string digits;
    const bool negative = mantissa[0] == '-';
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits.push_back(c);
    std::string out;
    if (exp10 < 0) {
        out = "0." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
    } else {
        const std::size_t int_len = static_cast<std::size_t>(exp10) + 1;
        if (digits.size() <= int_len) out = digits + std::string(int_len - digits.size(), '0') + ".0";
        else out = digits.substr(0, int_len) + "." + digits.substr(int_len);
    }
    return negative ? "-" + out : out;
}

std::string fixed_text(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Exact decimal expansion, correctly rounded (ties to even), in the C
    // locale whatever the process locale is: the host's own fixed format.
    // Room for the 309 integer digits of the largest double, sign and point.
    std::string out(312 + static_cast<std::size_t>(decimals > 0 ? decimals : 0), '\0');
    auto result = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
    out.resize(static_cast<std::size_t>(result.ptr - out.data()));
    return out;
}

std::int64_t floor_to_int(double value) {
    if (std::isnan(value)) throw CoreError(kValueError, "cannot convert float NaN to integer");
    if (std::isinf(value)) throw CoreError(kOverflowError, "cannot convert float infinity to integer");
    double f = std::floor(value);
    if (!(f >= -9223372036854775808.0 && f < 9223372036854775808.0))
        throw CoreError(kOverflowError, "integer result is too large");
    return static_cast<std::int64_t>(f);
}

}  // namespace tarvok
