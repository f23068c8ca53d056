// The host-language half of the planner value readers (the core half and the
// descriptor are in src/core/readers/param_readers.hpp).
//
// define_reader_family(m, family) binds a module's own copy of the family
// under the names its descriptor selects:
//
//   _float(parameters, key, default=None)   NumberReader::WithDefault
//   _required_float(parameters, key)        NumberReader::Required
//   <name>(parameters, key, default)        NumberReader::Get
//   <name>(parameters, key, default=0.0)    NumberReader::GetOrZero
//                                           (`number_name` renames any of them)
//   _yes(parameters, key, default="NO")     OptionReader::Flag
//   _option(parameters, key, default="NO")  OptionReader::Text
//   _positive(value, label), _nonnegative(value, label)
//                                           SignChecks::HostCompare and Float
//   _positive(value, label)                 SignChecks::FloatPositive
//   _area(points), _profile(*points)        OutlineHelpers::Varargs and VarargsFloat
//   _profile_area(points), _ordered_profile(lower_eave, lower_ridge, upper_ridge, upper_eave)
//                                           OutlineHelpers::Ordered
//   _profile_area(points), _ordered_profile(points)
//                                           OutlineHelpers::Closed
//   _profile_area(points), _profile(*points) (repeats and a closing point dropped)
//                                           OutlineHelpers::Cleaned
//   _xz_area(points), _xy_area(points)      OutlineHelpers::PlaneAreas
//   _add(point, vector, scale)              AddHelper::ScaleRequired
//   _add(point, vector, scale=1.0)          AddHelper::ScaleDefaultOne
//   _member_by_name(geometry, name)         when missing_member_prefix is set
//
// Python semantics kept here: a number read is parameters[key] when no
// default is given (WithDefault: default None) and parameters.get(key,
// default) with the caller's own default object otherwise (Get and GetOrZero:
// always, None included), then float(); the choice readers call
// str(parameters.get(key, default)).upper(); _positive and _nonnegative
// compare with the host's own `<=` / `<` and return the very object given
// (SignChecks::Float and FloatPositive compare float(value) instead and take
// str(label) either way); _ordered_profile returns the four given point
// objects (Closed: each point of list(points) unpacked into exactly two
// values, converted with float(), then closed_profile); _add computes with
// the host's own arithmetic; _profile unpacks
// each point into exactly two values (the host's own unpacking errors) and
// converts them with float(), Cleaned's converts point[0] and point[1] with
// float(); VarargsFloat's _area takes float() of point[0] and point[1] of
// each item of list(points).
//
// A family with `text_keys` reads str(key), converted first, through the
// parameters interface: parameters[text], or parameters.get(text, default)
// with the caller's very default object (a plain dict answered directly).
#pragma once

#include <nanobind/nanobind.h>

#include "readers/param_readers.hpp"

namespace tarvok::py {

namespace nb = nanobind;

// The family's number read with Python semantics (see above); `default_value`
// None or an invalid handle reads by item.
double reader_float(const readers::ReaderFamily& family, nb::handle parameters, nb::handle key,
                    nb::handle default_value);

// The signed area of list(points), float() of point[0] and point[1] of each.
double float_points_area(nb::handle points);

void define_reader_family(nb::module_& m, const readers::ReaderFamily& family);

}  // namespace tarvok::py
