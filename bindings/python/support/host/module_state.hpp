// Python objects the bindings need, resolved once while a module is being
// imported and kept for the life of the process.
//
// The rule for every module of the package: a Python object that takes a call
// into Python to find (an import, an attribute of another module, a record
// class) is resolved in the module's init and stored in module state, never
// in a function-local static. A function-local static's initialiser runs
// under a C++ guard of its own; if the call inside it lets go of the
// interpreter lock (imports can), a second thread that reaches the same
// static waits on that guard while holding the interpreter lock, and neither
// can go on.
#pragma once

#include <nanobind/nanobind.h>

namespace tarvok::py {

namespace nb = nanobind;

// One Python object resolved at import. Setting it keeps a reference for the
// life of the process; reading it afterwards takes no lock.
class ImportedObject {
public:
    void set(nb::handle obj) { obj_ = obj.inc_ref(); }
    nb::handle get() const { return obj_; }
    bool is_set() const { return obj_.is_valid(); }

private:
    nb::handle obj_;
};

// Standard-library objects every module may use.
struct SharedObjects {
    ImportedObject sequence_abc;         // collections.abc.Sequence
    ImportedObject mapping_abc;          // collections.abc.Mapping
    ImportedObject dataclasses_replace;  // dataclasses.replace
};
const SharedObjects& shared_objects();

// The record classes of fink_truss_solver.
struct FinkRecords {
    ImportedObject member_profile;
    ImportedObject heel_plan;
    ImportedObject geometry;
    ImportedObject station;
    ImportedObject array_plan;
};
const FinkRecords& fink_records();

// `from <module> import <name>` for any module, and for a module of the
// package (`from tarvok_truss_core.<module> import <name>`); import-time use
// only. A missing module or name raises the interpreter's own ImportError, as
// the statement would.
nb::object import_attr(const char* module, const char* name);
nb::object package_attr(const char* module, const char* name);

// Fills shared_objects(); the first thing every module's init calls.
void init_shared_objects();
// Fills fink_records() from the fink_truss_solver module object being
// initialised, or (an invalid handle) by importing the names from it.
void init_fink_records(nb::handle fink_module);
// Both of the above, importing fink_truss_solver: for modules that exchange
// Fink truss records.
void init_module_state();

}  // namespace tarvok::py
