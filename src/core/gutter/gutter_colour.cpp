/*
 * Checks the gutter colour parameter and returns it as the material id. The text is taken
 * upper-cased, stripped of leading '#' characters and split into code points; exactly six, each
 * 0-9 or A-F, is accepted and returned. On any other six-character text the error carries a
 * ValueError cause whose message copies the host's: `int(text, 16)` is simulated by
 * host_int_reads, and the text is quoted by repr_text, which rebuilds the host's repr() from code
 * points and re-encodes them as UTF-8.
 */
#include "gutter_colour.hpp"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "gutter_plan.hpp"

namespace tarvok::gutter {

namespace {

// Both failure paths carry this same outer message; only the cause differs.
constexpr const char* kBadColour = "Gutter material must be a six-digit hex color";

// Decodes UTF-8 by its lead byte (0, 1, 2 or 3 continuation bytes), taking the low six bits of
// each continuation byte; a sequence cut short at the end of the text stops there. Example: bytes
// C3 A9 give extra = 1, cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9. The six-character rule
// therefore counts code points, not bytes.
std::vector<char32_t> code_points(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Only upper-case letters count, so a lower-case digit left in the text fails.
bool hex_digit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The host's whitespace (str.isspace()).
bool host_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Whether the host's int(text, 16) reads the text: surrounding whitespace, a
// sign, a "0X" prefix and single underscores between digits are allowed.
// (Decimal digits of other scripts, which it reads too, count as refused.)
bool host_int_reads(const std::vector<char32_t>& text) {
    // Host whitespace is folded to ' ', and a 0 sentinel is appended so every look-ahead (s[i + 1]
    // included) stops on a value that is not a space, sign, digit or underscore.
    std::vector<char32_t> s;
    for (char32_t c : text) s.push_back(host_space(c) ? U' ' : c);
    s.push_back(0);
    std::size_t i = 0;
    while (s[i] == U' ') ++i;
    if (s[i] == U'+' || s[i] == U'-') ++i;
    // One underscore may follow the prefix: "0X_FF" reads, "0X__F" does not.
    if (s[i] == U'0' && (s[i + 1] == U'X' || s[i + 1] == U'x')) {
        i += 2;
        if (s[i] == U'_') ++i;
    }
    if (s[i] == U'_') return false;
    int digits = 0;
    char32_t previous = 0;
    // Single underscores between digits pass: "F_F" reads; "F__F", "F_" and "_F" are refused.
    // Example: " +FFF " is six characters, reads here, and gets the "is not six hexadecimal
    // digits" message.
    for (; hex_digit(s[i]) || s[i] == U'_'; ++i) {
        if (s[i] == U'_' && previous == U'_') return false;
        if (s[i] != U'_') ++digits;
        previous = s[i];
    }
    if (previous == U'_' || digits == 0) return false;
    while (s[i] == U' ') ++i;
    return s[i] == 0;
}

// Characters the host's repr() writes as escapes beyond ASCII: the C1
// controls, the no-break and other spaces, format characters, surrogates and
// private use (the common cases of its printable test).
bool escaped_beyond_ascii(char32_t c) {
    return c <= 0xA0 || c == 0xAD || c == 0x61C || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 ||
           (c >= 0xD800 && c <= 0xF8FF) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || c >= 0xF0000;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The host's repr() of a text.
std::string repr_text(const std::vector<char32_t>& text) {
    // Single quotes are used unless the text contains a single quote and no double quote; only the
    // chosen quote is escaped below.
    bool single = false, dbl = false;
    for (char32_t c : text) {
        single = single || c == U'\'';
        dbl = dbl || c == U'"';
    }
    const char32_t quote = single && !dbl ? U'"' : U'\'';
    std::string out(1, static_cast<char>(quote));
    char buf[16];
    for (char32_t c : text) {
        if (c == quote || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == U'\t') {
            out += "\\t";
        } else if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && escaped_beyond_ascii(c))) {
            const auto v = static_cast<unsigned>(c);
            if (c < 0x100) std::snprintf(buf, sizeof buf, "\\x%02x", v);
            else if (c < 0x10000) std::snprintf(buf, sizeof buf, "\\u%04x", v);
            else std::snprintf(buf, sizeof buf, "\\U%08x", v);
            out += buf;
        } else {
            append_utf8(out, c);
        }
    }
    out += static_cast<char>(quote);
    return out;
}

}  // namespace

std::string gutter_colour(const Parameters& parameters) {
    std::string text = upper_choice(parameters, "gutter_material", "FFFFFF");
    // Strips only leading '#'. Example: "##ff00aa" is upper-cased to "##FF00AA" and becomes
    // "FF00AA". An all-'#' text is erased entirely and then fails the length check.
    text.erase(0, text.find_first_not_of('#'));
    const std::vector<char32_t> chars = code_points(text);
    // A wrong length fails with no cause attached.
    if (chars.size() != 6) readers::fail(kGutterReaders, kBadColour);
    bool hex = true;
    for (char32_t c : chars) hex = hex && hex_digit(c);
    if (hex) return text;
    // The cause message depends on whether the host's own int(text, 16) would have accepted the
    // text.
    const std::string cause = host_int_reads(chars)
                                  ? repr_text(chars) + " is not six hexadecimal digits"
                                  : "invalid literal for int() with base 16: " + repr_text(chars);
    throw CoreError(kGutterReaders.error_class(), kBadColour, CoreError(kValueError, cause));
}

}  // namespace tarvok::gutter
