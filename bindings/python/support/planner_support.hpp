// Small pieces the planner modules share: texts and float tuples built for
// records, the exact "IMPERIAL" test of their inch sizes, frozen sets of
// accepted ids.
#pragma once

#include <nanobind/nanobind.h>

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tarvok::py {

namespace nb = nanobind;

// New references, for new_record; a failed allocation gives nullptr.
PyObject* new_text(std::string_view text);
PyObject* new_float(double value);
PyObject* new_triple(const std::array<double, 3>& v);

// "IMPERIAL" when `unit_system` == "IMPERIAL" by the host's comparison, else
// "": the unit as an exact inch test sees it.
std::string_view exact_unit(nb::handle unit_system);

// frozenset of the given texts.
template <class Texts>
nb::object frozen_set(const Texts& texts) {
    nb::list items;
    for (const char* t : texts) items.append(nb::str(t));
    PyObject* s = PyFrozenSet_New(items.ptr());
    if (!s) throw nb::python_error();
    return nb::steal(s);
}

// A tuple of the given new references (the tuple takes them over).
nb::object tuple_of(std::vector<PyObject*> items);

}  // namespace tarvok::py
