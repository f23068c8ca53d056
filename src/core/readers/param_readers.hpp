// The planner value readers: one family of small functions that every
// envelope planner carries under its own names, bound to its own error class
// and message texts.
//
// A module describes its copy with a `ReaderFamily` (error class, message
// texts, which host failures a number read converts, which members it
// exposes) and calls the functions below with it. The family is written once;
// a new planner adds a descriptor, nothing else:
//
//   constinit const readers::ReaderFamily kSoffitReaders{
//       .module = "soffit_planner",
//       .error_name = "FinkSoffitError",
//       .invalid_prefix = "Missing or invalid soffit parameter: ",
//       .not_finite_prefix = "Soffit parameter is not finite: ",
//       .degenerate = "Soffit produced a degenerate profile",   // or nullptr
//   };
//
// What each member does (keys and labels are joined to the texts as shown):
//
//   required_float(f, p, key)         p[key] -> float(); the value is required.
//   float_or(f, p, key, default)      p.get(key, default) -> float().
//       A host failure of the conversion whose kind is in `f.caught` (by
//       default exactly KeyError, TypeError and ValueError), or of the read
//       whose kind is in `f.lookup_caught` (by default the same kinds),
//       becomes f's error "<invalid_prefix><key>" with that failure as its
//       cause; every other failure (OverflowError of a huge integer, an
//       AttributeError of a mapping without `get`, ...) passes unchanged. A
//       result that is not finite fails with "<not_finite_prefix><key>",
//       without a cause.
//   option(f, p, key, default)        str(p.get(key, default)).upper(), nothing
//                                     stripped; "YES" or "NO" is returned,
//                                     anything else fails with
//                                     "<key> must be YES or NO". Failures of
//                                     the read or of str() pass unchanged.
//   yes(f, p, key, default)           option(...) == "YES".
//   positive(f, value, label)         value <= 0.0 fails with
//                                     "<label> must be greater than zero";
//                                     the value is returned as given (NaN
//                                     passes).
//   nonnegative(f, value, label)      value < 0.0 fails with
//                                     "<label> cannot be negative" (-0.0 and
//                                     NaN pass).
//   finite(values), finite(points)    true when every number is finite.
//   area(points)                      signed shoelace area, positive when
//                                     counter-clockwise (x right, z up);
//                                     0.5 times the terms summed in order.
//   profile(f, points)                fewer than 3 points or |area| <= 1e-09
//                                     fails with `f.degenerate`; otherwise the
//                                     points, reversed unless the area is > 0.
//                                     Nothing is removed.
//   cleaned_profile(f, points)        repeats of the previous kept point and an
//                                     explicit closing point (each within
//                                     1e-09 in x and z) dropped, then profile().
//   ordered_profile(f, a, b, c, d)    the same test on four points; (a, b, c, d)
//                                     or (d, c, b, a).
//   closed_profile(f, points)         profile() of an outline whose last point
//                                     may repeat its first: that one point is
//                                     dropped when it lies within 1e-09 of the
//                                     first (Euclidean distance, the host's
//                                     hypot).
//   add(point, vector, scale)         point + vector * scale, per component.
//   member_by_name(f, geometry, name) the first of geometry.normal_members whose
//                                     `name` equals `name` (the host object
//                                     itself); none fails with
//                                     "<missing_member_prefix><name>".
//
// The bindings expose a module's members under the names its descriptor
// selects (see `NumberReader`, `OptionReader`, `OutlineHelpers`, `AddHelper`,
// `SignChecks`, `number_name`, and `text_keys` for how they take the key);
// the host-language half of the family lives with the bindings and uses the
// same texts and checks.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../error.hpp"
#include "../host.hpp"

namespace tarvok::readers {

using Point = std::array<double, 2>;  // (x, z)

inline constexpr double kEpsilon = 1e-09;

inline constexpr const char* kYesNoSuffix = " must be YES or NO";
inline constexpr const char* kNotPositiveSuffix = " must be greater than zero";
inline constexpr const char* kNegativeSuffix = " cannot be negative";

// Host failures that a number read turns into the module's missing-or-invalid
// error. Anything not listed passes unchanged.
enum CaughtFailure : unsigned {
    kCatchMissingKey = 1u << 0,  // KeyError
    kCatchAnyLookup = 1u << 1,   // any lookup failure (IndexError too)
    kCatchType = 1u << 2,        // TypeError
    kCatchValue = 1u << 3,       // ValueError
    kCatchOverflow = 1u << 4,    // OverflowError
};
inline constexpr unsigned kCatchKeyTypeValue = kCatchMissingKey | kCatchType | kCatchValue;
inline constexpr unsigned kCatchTypeValue = kCatchType | kCatchValue;
inline constexpr unsigned kCatchNothing = 0;
// For `lookup_caught`: the read converts what the conversion converts.
inline constexpr unsigned kCatchAsConversion = 1u << 31;

// The members a module exposes to the host, by name.
// `number_name`, when set, renames the number reader.
enum class NumberReader {
    WithDefault,  // _float(parameters, key, default=None): item access when default is None
    Required,     // _required_float(parameters, key): item access
    Get,          // <number_name>(parameters, key, default): get with the caller's default
    GetOrZero,    // <number_name>(parameters, key, default=0.0): the same
};
enum class OptionReader {
    Flag,  // _yes(parameters, key, default="NO") -> bool
    Text,  // _option(parameters, key, default="NO") -> "YES" / "NO"
    None,
};
enum class OutlineHelpers {
    None,
    Varargs,  // _area(points), _profile(*points)
    Ordered,  // _profile_area(points), _ordered_profile(lower_eave, lower_ridge, upper_ridge, upper_eave)
    Cleaned,  // _profile_area(points), _profile(*points) through cleaned_profile
    VarargsFloat,  // as Varargs, but _area takes float() of the coordinates of list(points)
    PlaneAreas,    // _xz_area(points), _xy_area(points): the area alone, under the names of both planes
    Closed,   // _profile_area(points), _ordered_profile(points) through closed_profile
};
enum class SignChecks {
    HostCompare,    // _positive, _nonnegative: the host's own `<=` / `<` against 0.0
    Float,          // _positive, _nonnegative: float(value) compared; the label is always converted
    FloatPositive,  // _positive alone, as Float
    None,
};
enum class AddHelper {
    None,
    ScaleRequired,    // _add(point, vector, scale)
    ScaleDefaultOne,  // _add(point, vector, scale=1.0)
};

struct ReaderFamily {
    const char* module = "";                  // owning module, relative to the package
    const char* error_name = "";              // its error class
    const char* invalid_prefix = "";          // "Missing or invalid roof-cladding parameter: "
    const char* not_finite_prefix = "";       // "Roof-cladding parameter is not finite: "
    const char* degenerate = nullptr;         // "Roof cladding produced a degenerate profile"
    const char* missing_member_prefix = nullptr;  // "Fink geometry is missing member "
    unsigned caught = kCatchKeyTypeValue;
    NumberReader number_reader = NumberReader::WithDefault;
    OptionReader option_reader = OptionReader::Flag;
    OutlineHelpers outlines = OutlineHelpers::Varargs;
    AddHelper add = AddHelper::None;
    unsigned lookup_caught = kCatchAsConversion;  // failures of the read itself that are converted
    const char* number_name = nullptr;            // the bound number reader's name, when not the usual one
    // The bound readers take str(key), before the read, and read by that
    // text (item, or get with the caller's default object).
    bool text_keys = false;
    SignChecks sign_checks = SignChecks::HostCompare;

    constexpr ErrorClass error_class() const { return ErrorClass{module, error_name}; }
};

// Raises the family's error class with `message` (no cause).
[[noreturn]] void fail(const ReaderFamily& f, const std::string& message);
[[noreturn]] void fail_yes_no(const ReaderFamily& f, std::string_view key);
[[noreturn]] void fail_not_positive(const ReaderFamily& f, std::string_view label);
[[noreturn]] void fail_negative(const ReaderFamily& f, std::string_view label);

// True when `f` converts this host failure of a conversion (catches) or of
// the read itself (catches_lookup) into its missing-or-invalid error.
bool catches(const ReaderFamily& f, const CoreError& error);
bool catches_lookup(const ReaderFamily& f, const CoreError& error);

// Fails with "<not_finite_prefix><key>" unless `value` is finite.
void check_finite(const ReaderFamily& f, std::string_view key, double value);

// float() of the value `fetch()` returns, with the family's conversion of
// failures and its finiteness test (see the header comment). The read itself
// is the caller's: item access, get with a default, or the host's own call.
template <class Fetch>
double checked_float(const ReaderFamily& f, std::string_view key, Fetch&& fetch) {
    HostValuePtr read;
    try {
        read = std::forward<Fetch>(fetch)();
    } catch (const CoreError& e) {
        if (!catches_lookup(f, e)) throw;
        throw CoreError(f.error_class(), std::string(f.invalid_prefix) + std::string(key), e);
    }
    double value = 0.0;
    try {
        value = read->to_float();
    } catch (const CoreError& e) {
        if (!catches(f, e)) throw;
        throw CoreError(f.error_class(), std::string(f.invalid_prefix) + std::string(key), e);
    }
    check_finite(f, key, value);
    return value;
}

double required_float(const ReaderFamily& f, const Parameters& p, std::string_view key);
double float_or(const ReaderFamily& f, const Parameters& p, std::string_view key, double default_value);

// "YES" or "NO" from an upper-cased option text; anything else fails.
const char* checked_option(const ReaderFamily& f, std::string_view key, std::string_view upper);
const char* option(const ReaderFamily& f, const Parameters& p, std::string_view key,
                   std::string_view default_text = "NO");
bool yes(const ReaderFamily& f, const Parameters& p, std::string_view key, std::string_view default_text = "NO");

double positive(const ReaderFamily& f, double value, std::string_view label);
double nonnegative(const ReaderFamily& f, double value, std::string_view label);

bool finite(std::initializer_list<double> values);
bool finite(const std::vector<Point>& points);

double area(const std::vector<Point>& points);
std::vector<Point> profile(const ReaderFamily& f, std::vector<Point> points);
std::vector<Point> cleaned_profile(const ReaderFamily& f, std::vector<Point> points);
std::array<Point, 4> ordered_profile(const ReaderFamily& f, const Point& lower_eave, const Point& lower_ridge,
                                     const Point& upper_ridge, const Point& upper_eave);
std::vector<Point> closed_profile(const ReaderFamily& f, std::vector<Point> points);
// The test of ordered_profile alone: true when the points keep their order.
bool ordered_profile_forward(const ReaderFamily& f, const std::array<Point, 4>& points);
inline Point add(const Point& point, const Point& vector, double scale = 1.0) {
    return Point{point[0] + vector[0] * scale, point[1] + vector[1] * scale};
}

// The member record itself (a new handle to it).
HostValuePtr member_by_name(const ReaderFamily& f, const HostValue& geometry, const HostValue& name);
// The same for a member code the caller names itself ("TCL").
HostValuePtr member_by_name(const ReaderFamily& f, const HostValue& geometry, std::string_view name);

// ---- reading duck-typed inputs ----
// float(obj.name)
double attr_float(const HostValue& obj, std::string_view name);
// (float(p[0]), float(p[1])) of a point-like value.
Point point_of(const HostValue& point);
// (float(obj.name[0]), float(obj.name[1]))
Point attr_point(const HostValue& obj, std::string_view name);

}  // namespace tarvok::readers
