// The host-language half of the planner value readers (the core half and the
// descriptor are in src/core/readers/param_readers.hpp).
//
// define_reader_family(m, family) binds a module's own copy of the family
// under the names its descriptor selects:
//
//   _float(parameters, key, default=None)   NumberReader::WithDefault
//   _required_float(parameters, key)        NumberReader::Required
//   _float(parameters, key)                 NumberReader::RequiredAsFloat
//   _yes(parameters, key, default="NO")     OptionReader::Flag
//   _option(parameters, key, default="NO")  OptionReader::Text
//   _positive(value, label), _nonnegative(value, label)
//   _area(points), _profile(*points)        OutlineHelpers::Varargs
//   _profile_area(points), _ordered_profile(lower_eave, lower_ridge, upper_ridge, upper_eave)
//                                           OutlineHelpers::Ordered
//   _profile_area(points), _ordered_profile(points)
//                                           OutlineHelpers::Closed
//   _add(point, vector, scale)              AddHelper::ScaleRequired
//   _add(point, vector, scale=1.0)          AddHelper::ScaleDefaultOne
//   _member_by_name(geometry, name)         when missing_member_prefix is set
//
// Python semantics kept here: a number read is parameters[key] when no
// default is given (default None) and parameters.get(key, default) with the
// caller's own default object otherwise, then float(); the choice readers
// call str(parameters.get(key, default)).upper(); _positive and _nonnegative
// compare with the host's own `<=` / `<` and return the very object given;
// _ordered_profile returns the four given point objects (the Closed form
// unpacks each point into exactly two values and converts them); _add computes with
// the host's own arithmetic; _profile unpacks each point into exactly two
// values (the host's own unpacking errors) and converts them with float().
#pragma once

#include <nanobind/nanobind.h>

#include "readers/param_readers.hpp"

namespace tarvok::py {

namespace nb = nanobind;

// The family's number read with Python semantics (see above); `default_value`
// None or an invalid handle reads by item.
double reader_float(const readers::ReaderFamily& family, nb::handle parameters, nb::handle key,
                    nb::handle default_value);

void define_reader_family(nb::module_& m, const readers::ReaderFamily& family);

}  // namespace tarvok::py
