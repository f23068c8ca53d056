// Core errors become Python exceptions of the class they name, with their
// cause chain rebuilt as `raise X from Y` would leave it. No global exception
// translators: each bound function catches at its own boundary.
#pragma once

#include <nanobind/nanobind.h>

#include <utility>

#include "error.hpp"

namespace tarvok::py {

namespace nb = nanobind;

inline constexpr const char* kPackage = "tarvok_truss_core";

// The Python class an ErrorClass names ("builtins" or a module of the package).
nb::object error_class(const ErrorClass& cls);

// The exception object for a core error, causes attached.
nb::object exception_for(const CoreError& error);

// Sets the Python error indicator from a core error.
void set_python_error(const CoreError& error);

// Creates an exception class in `module` (a module of the package).
nb::object define_error_class(nb::module_& module, const char* name, nb::handle base, const char* doc);

// Runs a bound function's body; a core error leaves as its Python exception.
template <class F>
decltype(auto) guarded(F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (const CoreError& e) {
        set_python_error(e);
        throw nb::python_error();
    }
}

}  // namespace tarvok::py
