#include "support/host/module_state.hpp"
#include "support/host/host_bridge.hpp"

#include <string>

#include "support/host/error_bridge.hpp"

namespace tarvok::py {

namespace {
SharedObjects g_shared;
FinkRecords g_fink;

}  // namespace

const SharedObjects& shared_objects() { return g_shared; }
const FinkRecords& fink_records() { return g_fink; }

nb::object import_attr(const char* module, const char* name) {
    // Runs the statement itself, so the errors (ModuleNotFoundError, the
    // ImportError naming a missing name, whatever a module raises while it
    // loads) are exactly the interpreter's. Module and name are our own
    // constants, never outside input.
    std::string statement = std::string("from ") + module + " import " + name + " as value";
    nb::dict globals;
    globals["__builtins__"] = nb::handle(PyEval_GetBuiltins());
    nb::object done = check_python(PyRun_String(statement.c_str(), Py_file_input, globals.ptr(), globals.ptr()));
    return nb::borrow(PyDict_GetItemString(globals.ptr(), "value"));
}

nb::object package_attr(const char* module, const char* name) {
    std::string full = std::string(kPackage) + "." + module;
    return import_attr(full.c_str(), name);
}

void init_shared_objects() {
    if (g_shared.sequence_abc.is_set()) return;
    g_shared.sequence_abc.set(import_attr("collections.abc", "Sequence"));
    g_shared.mapping_abc.set(import_attr("collections.abc", "Mapping"));
    g_shared.dataclasses_replace.set(import_attr("dataclasses", "replace"));
}

void init_fink_records(nb::handle fink_module) {
    if (g_fink.member_profile.is_set()) return;
    auto get = [&](const char* name) { return check_python(PyObject_GetAttrString(fink_module.ptr(), name)); };
    if (!fink_module.is_valid()) {
        // Imported from the package: missing names fail as `from ... import` does.
        g_fink.member_profile.set(package_attr("fink_truss_solver", "MemberProfile"));
        g_fink.heel_plan.set(package_attr("fink_truss_solver", "FinkHeelPlan"));
        g_fink.geometry.set(package_attr("fink_truss_solver", "FinkGeometry"));
        g_fink.station.set(package_attr("fink_truss_solver", "TrussStation"));
        g_fink.array_plan.set(package_attr("fink_truss_solver", "TrussArrayPlan"));
        return;
    }
    g_fink.member_profile.set(get("MemberProfile"));
    g_fink.heel_plan.set(get("FinkHeelPlan"));
    g_fink.geometry.set(get("FinkGeometry"));
    g_fink.station.set(get("TrussStation"));
    g_fink.array_plan.set(get("TrussArrayPlan"));
}

void init_module_state() {
    init_shared_objects();
    init_fink_records(nb::handle());
}

}  // namespace tarvok::py
