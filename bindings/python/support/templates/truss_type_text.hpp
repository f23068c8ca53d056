// The text steps every reader of a captured truss type takes, each one the
// host's own string operation: str(value).strip().upper().replace(" ", "_").
#pragma once

#include <nanobind/nanobind.h>

namespace tarvok::py {

namespace nb = nanobind;

// Interns the method names and texts the steps use; every module that reads
// a truss type calls it from its init.
void init_truss_type_text();

// str(value).strip().upper().replace(" ", "_"). An error of the value's own
// conversion leaves as that very exception (nb::python_error).
nb::object truss_type_text(nb::handle value);

}  // namespace tarvok::py
