/*
 * Holds process-wide host objects: the collections.abc Sequence and Mapping classes,
 * dataclasses.replace, and five record classes of the package's fink_truss_solver module. They are
 * looked up once and then read through const accessors. init_module_state sets the abc and replace
 * objects first, then imports fink_truss_solver and takes its records. Each init returns early
 * once its first slot is set, so repeated calls do nothing. import_attr reproduces a from-import,
 * including its ImportError text for a missing name.
 */
#include "module_state.hpp"

#include <string>

#include "error_bridge.hpp"

namespace tarvok::py {

namespace {
SharedObjects g_shared;
FinkRecords g_fink;

// A null pointer means a Python error is pending; a non-null one is a new reference, which is
// stolen.
nb::object check(PyObject* p) {
    if (!p) throw nb::python_error();
    return nb::steal(p);
}
}  // namespace

const SharedObjects& shared_objects() { return g_shared; }
const FinkRecords& fink_records() { return g_fink; }

nb::object import_attr(const char* module, const char* name) {
    // The interpreter's own `from module import name`: same errors, same messages.
    nb::object fromlist = check(Py_BuildValue("(s)", name));
    nb::object mod = check(PyImport_ImportModuleLevel(module, nullptr, nullptr, fromlist.ptr(), 0));
    PyObject* value = PyObject_GetAttrString(mod.ptr(), name);
    if (!value) {
        // Only an AttributeError is turned into ImportError, e.g. "cannot import name 'Sequence'
        // from 'collections.abc'". Any other error propagates unchanged.
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw nb::python_error();
        PyErr_Clear();
        nb::object exc = check(PyObject_CallFunction(PyExc_ImportError, "s",
            (std::string("cannot import name '") + name + "' from '" + module + "'").c_str()));
        // The exception's name attribute is set to the module that was searched.
        PyObject_SetAttrString(exc.ptr(), "name", nb::str(module).ptr());
        PyErr_SetObject(PyExc_ImportError, exc.ptr());
        throw nb::python_error();
    }
    return nb::steal(value);
}

nb::object package_attr(const char* module, const char* name) {
    // The module name is qualified with the package, e.g. kPackage followed by
    // ".fink_truss_solver".
    std::string full = std::string(kPackage) + "." + module;
    return import_attr(full.c_str(), name);
}

void init_shared_objects() {
    // The first slot doubles as the done flag for all three.
    if (g_shared.sequence_abc.is_set()) return;
    g_shared.sequence_abc.set(import_attr("collections.abc", "Sequence"));
    g_shared.mapping_abc.set(import_attr("collections.abc", "Mapping"));
    g_shared.dataclasses_replace.set(import_attr("dataclasses", "replace"));
}

void init_fink_records(nb::handle fink_module) {
    // MemberProfile being set marks all five record classes as loaded.
    if (g_fink.member_profile.is_set()) return;
    auto get = [&](const char* name) { return check(PyObject_GetAttrString(fink_module.ptr(), name)); };
    g_fink.member_profile.set(get("MemberProfile"));
    g_fink.heel_plan.set(get("FinkHeelPlan"));
    g_fink.geometry.set(get("FinkGeometry"));
    g_fink.station.set(get("TrussStation"));
    g_fink.array_plan.set(get("TrussArrayPlan"));
}

void init_module_state() {
    init_shared_objects();
    std::string full = std::string(kPackage) + ".fink_truss_solver";
    nb::object mod = check(PyImport_ImportModule(full.c_str()));
    init_fink_records(mod);
}

}  // namespace tarvok::py
