// The truss array along the building: how many trusses stand between the
// front and back ends, where each one stands, which of them are gable-end
// trusses and which the user removed.
//
// The building runs along local Y from its front end (station 0.0) to its
// back end (station `array_length`). A truss occupies one ply from its
// station, so the back end truss stands at `array_length` - `ply`, and
// numbered truss n of a gabled array is centred on n * `spacing`.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../text.hpp"
#include "fink.hpp"

namespace tarvok::fink {
namespace {

constexpr double kEndClearancePlies = 1.5;

// Host integer conversion of a text allows at most this many digits.
constexpr std::size_t kMaxIntTextDigits = 4300;

// First code point (digit zero) of every run of ten decimal digits outside
// ASCII; the host's integer conversion reads all of them as 0..9.
constexpr char32_t kDecimalDigitZeros[] = {
    0x660,   0x6f0,   0x7c0,   0x966,   0x9e6,   0xa66,   0xae6,   0xb66,   0xbe6,   0xc66,   0xce6,
    0xd66,   0xde6,   0xe50,   0xed0,   0xf20,   0x1040,  0x1090,  0x17e0,  0x1810,  0x1946,  0x19d0,
    0x1a80,  0x1a90,  0x1b50,  0x1bb0,  0x1c40,  0x1c50,  0xa620,  0xa8d0,  0xa900,  0xa9d0,  0xa9f0,
    0xaa50,  0xabf0,  0xff10,  0x104a0, 0x10d30, 0x11066, 0x110f0, 0x11136, 0x111d0, 0x112f0, 0x11450,
    0x114d0, 0x11650, 0x116c0, 0x11730, 0x118e0, 0x11950, 0x11c50, 0x11d50, 0x11da0, 0x16a60, 0x16ac0,
    0x16b50, 0x1d7ce, 0x1d7d8, 0x1d7e2, 0x1d7ec, 0x1d7f6, 0x1e140, 0x1e2f0, 0x1e950, 0x1fbf0,
};

// Blanks outside ASCII that the host's integer conversion skips around a number.
constexpr char32_t kWideBlanks[] = {
    0x85,   0xa0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
    0x2007, 0x2008, 0x2009, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000,
};

std::vector<char32_t> decode_utf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3f);
        out.push_back(cp);
    }
    return out;
}

// The digit value of a decimal digit, or -1.
int digit_value(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c < 0x80) return -1;
    for (char32_t zero : kDecimalDigitZeros)
        if (c >= zero && c < zero + 10) return static_cast<int>(c - zero);
    return -1;
}

bool is_blank(char32_t c) {
    if (c == U' ' || (c >= U'\t' && c <= U'\r')) return true;
    return std::find(std::begin(kWideBlanks), std::end(kWideBlanks), c) != std::end(kWideBlanks);
}

enum class TextInt { Ok, Invalid, TooBig };

// Integer value of a text piece, read as the host reads a decimal integer:
// blanks around it, an optional sign, digits with single underscores between
// them. A value outside 64 bits is reported as TooBig with its sign in `value`
// (+1 or -1).
TextInt parse_int_text(const std::string& text, std::int64_t& value) {
    const std::vector<char32_t> cps = decode_utf8(text);
    std::size_t b = 0, e = cps.size();
    while (b < e && is_blank(cps[b])) ++b;
    while (e > b && is_blank(cps[e - 1])) --e;
    bool negative = false;
    if (b < e && (cps[b] == U'+' || cps[b] == U'-')) {
        negative = cps[b] == U'-';
        ++b;
    }
    if (b == e) return TextInt::Invalid;
    // Magnitude accumulated negatively so that the lowest 64-bit value fits.
    std::int64_t acc = 0;
    bool too_big = false;
    std::size_t digits = 0;
    bool after_digit = false;
    for (std::size_t i = b; i < e; ++i) {
        if (cps[i] == U'_') {
            if (!after_digit || i + 1 == e) return TextInt::Invalid;
            after_digit = false;
            continue;
        }
        int d = digit_value(cps[i]);
        if (d < 0) return TextInt::Invalid;
        after_digit = true;
        ++digits;
        if (!too_big) {
            if (acc < (INT64_MIN + d) / 10) too_big = true;
            else acc = acc * 10 - d;
        }
    }
    if (digits > kMaxIntTextDigits) return TextInt::Invalid;
    if (!too_big && !negative && acc == INT64_MIN) too_big = true;
    if (too_big) {
        value = negative ? -1 : 1;
        return TextInt::TooBig;
    }
    value = negative ? acc : -acc;
    return TextInt::Ok;
}

// A text as the host writes it in an error message, quotes included.
std::string quoted(const std::string& text) {
    bool has_single = text.find('\'') != std::string::npos;
    bool has_double = text.find('"') != std::string::npos;
    char quote = has_single && !has_double ? '"' : '\'';
    std::string out(1, quote);
    static const char* hex = "0123456789abcdef";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (ch == quote || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += ch;
        }
    }
    out += quote;
    return out;
}

const std::string kInvalidNumber = "Invalid removed truss number: ";

// One piece of a comma-separated text. Returns false when the piece is
// dropped (zero or negative).
bool piece_number(const std::string& piece, std::int64_t& number) {
    switch (parse_int_text(piece, number)) {
        case TextInt::Ok:
            return number > 0;
        case TextInt::TooBig:
            if (number < 0) return false;  // negative: dropped like any other
            throw CoreError(kFinkError, kInvalidNumber + piece,
                            CoreError(kOverflowError, "removed truss number is too large"));
        case TextInt::Invalid:
            break;
    }
    throw CoreError(kFinkError, kInvalidNumber + piece,
                    CoreError(kValueError, "invalid literal for int() with base 10: " + quoted(piece)));
}

// One item of a sequence, converted by the host. Returns false when the item
// is dropped (zero or negative).
bool item_number(const HostValue& item, std::int64_t& number) {
    try {
        number = item.to_int();
    } catch (const CoreError& e) {
        if (!e.is_host()) throw;
        switch (e.host_kind()) {
            case HostErrorKind::Type:
            case HostErrorKind::Value:
                throw CoreError(kFinkError, kInvalidNumber + item.text(), e);
            case HostErrorKind::Overflow: {
                // An infinite real number cannot be made an integer at all:
                // that failure passes unchanged. Anything else overflowed the
                // 64-bit range; a huge negative number is dropped, a huge
                // positive one cannot be held and is refused.
                const std::string text = item.text();
                if (text == "inf" || text == "-inf") throw;
                if (!text.empty() && text[0] == '-') return false;
                throw CoreError(kFinkError, kInvalidNumber + text, e);
            }
            default:
                throw;
        }
    }
    return number > 0;
}

}  // namespace

std::vector<std::int64_t> parse_removed_truss_numbers(const HostValue& value) {
    if (value.is_none() || value.equals_text("") || value.equals_text("empty")) return {};

    std::set<std::int64_t> removed;
    std::int64_t number = 0;
    if (value.is_text()) {
        for (const std::string& piece : value.split_text(",")) {
            if (piece.empty()) continue;
            if (piece_number(piece, number)) removed.insert(number);
        }
    } else if (value.is_sequence()) {
        for (const HostValuePtr& item : value.items()) {
            if (item->is_none() || item->equals_text("")) continue;
            if (item_number(*item, number)) removed.insert(number);
        }
    } else {
        fail("Removed truss numbers must be a list or comma-separated string");
    }
    return {removed.begin(), removed.end()};
}

TrussArrayPlan calculate_truss_array_plan(const Parameters& parameters) {
    const double array_length = required_float(parameters, "building_length");
    const double spacing = required_float(parameters, "truss_spacing");
    const double ply = required_float(parameters, "ply_thickness");

    if (std::min({array_length, spacing, ply}) <= 0.0)
        fail("Building length, truss spacing and ply must be positive");
    if (spacing > array_length - ply * kEndClearancePlies)
        fail("Building length is too short for the selected truss spacing");

    // Numbered trusses between the two end trusses. Together with the two
    // ends there are base_count + 2 trusses along the building; a quotient
    // above the cap already means more than the cap allows.
    const double quotient = array_length / spacing;
    const std::string too_many = "truss_spacing is too small: more than " + std::to_string(kMaxArrayTrusses) +
                                 " trusses along the building";
    if (!(quotient <= static_cast<double>(kMaxArrayTrusses))) fail(too_many);
    std::int64_t base_count = floor_to_int(quotient);
    const double remainder = (quotient - static_cast<double>(base_count)) * spacing;
    // The last numbered truss must stand at least one ply clear of the back
    // end truss.
    if (remainder < ply * kEndClearancePlies) base_count = base_count - 1;
    if (base_count < 1) fail("The selected building length does not allow a valid truss array");
    if (base_count + 2 > kMaxArrayTrusses) fail(too_many);

    const std::string raw_gable_mode = upper_choice(parameters, "gable_end_trusses", "NO");
    std::string gable_mode = "OFF";
    if (raw_gable_mode == "YES" || raw_gable_mode == "ON") gable_mode = "ON";
    else if (raw_gable_mode == "FRONT") gable_mode = "FRONT";

    const std::vector<std::int64_t> removed = parse_removed_truss_numbers(*parameters.get("removed_truss_numbers"));
    auto is_removed = [&](std::int64_t n) { return std::binary_search(removed.begin(), removed.end(), n); };
    auto numbered = [](std::int64_t n, double station) {
        return TrussStation{"TRUSS_" + std::to_string(n), station, "NORMAL", n};
    };

    std::vector<TrussStation> stations;
    const double back_station = array_length - ply;
    std::int64_t truss_count = 0;
    if (gable_mode == "ON" || gable_mode == "FRONT") {
        truss_count = base_count;
        const double first_station = spacing - ply / 2.0;
        stations.reserve(static_cast<std::size_t>(truss_count) + 2);
        stations.push_back(TrussStation{"TRUSS_GABLE_END_1", 0.0, "GABLE", std::nullopt});
        if (gable_mode == "ON")
            stations.push_back(TrussStation{"TRUSS_GABLE_END_2", back_station, "GABLE", std::nullopt});
        for (std::int64_t n = 1; n <= truss_count; ++n) {
            if (is_removed(n)) continue;
            stations.push_back(numbered(n, first_station + static_cast<double>(n - 1) * spacing));
        }
        // The back end always carries a truss, however few numbered ones
        // stand before it.
        if (gable_mode == "FRONT")
            stations.push_back(TrussStation{"TRUSS_TERMINAL", back_station, "NORMAL", std::nullopt});
    } else {
        // Without gable ends the two end trusses are numbered as well.
        truss_count = base_count + 2;
        stations.reserve(static_cast<std::size_t>(truss_count));
        for (std::int64_t n = 1; n <= truss_count; ++n) {
            if (is_removed(n)) continue;
            double station;
            if (n == 1) station = 0.0;
            else if (n == truss_count) station = back_station;
            else station = static_cast<double>(n - 1) * spacing - ply / 2.0;
            stations.push_back(numbered(n, station));
        }
    }

    // Along the building; on a tie the front gable end first, the back gable
    // end last, the others by name.
    auto order = [](const std::string& name) -> std::int64_t {
        if (name == "TRUSS_GABLE_END_1") return -2;
        if (name == "TRUSS_GABLE_END_2") return 1000000000;
        return 0;
    };
    std::stable_sort(stations.begin(), stations.end(), [&](const TrussStation& a, const TrussStation& b) {
        return std::forward_as_tuple(a.station, order(a.name), a.name) <
               std::forward_as_tuple(b.station, order(b.name), b.name);
    });

    TrussArrayPlan plan;
    plan.array_length = array_length;
    plan.spacing = spacing;
    plan.ply = ply;
    plan.gable_mode = gable_mode;
    plan.truss_count = truss_count;
    plan.uses_removal_array = !removed.empty();
    plan.removed_truss_numbers = removed;
    plan.stations = std::move(stations);
    return plan;
}

}  // namespace tarvok::fink
