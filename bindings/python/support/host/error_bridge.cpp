/*
 * Turns core errors into Python exceptions. error_class imports the class an error names, and
 * exception_for builds an instance of it, rebuilding the cause chain by calling itself on each
 * core cause. set_python_error raises the result through the error indicator. define_error_class
 * makes new exception classes in a module of the package.
 */
#include "support/host/error_bridge.hpp"

#include <string>

#include "support/host/host_bridge.hpp"

namespace tarvok::py {

nb::object error_class(const ErrorClass& cls) {
    std::string module = cls.module;
    // Only "builtins" is used as it stands; any other module is taken inside the package, so a
    // module "errors" is imported as "tarvok_truss_core.errors".
    if (module != "builtins") module = std::string(kPackage) + "." + module;
    nb::object mod = check_python(PyImport_ImportModule(module.c_str()));
    return check_python(PyObject_GetAttrString(mod.ptr(), cls.name));
}

namespace {

// The message as the caller's texts were: host texts inside it round-trip.
nb::object message_of(const CoreError& error) { return check_python(new_host_text(error.what())); }

}  // namespace

nb::object exception_for(const CoreError& error) {
    // An error that began in Python gives back the very exception object it holds, when one was
    // kept; otherwise it becomes a RuntimeError carrying the message.
    if (error.is_host()) {
        nb::handle h = held(error.host_cause());
        if (h.is_valid()) return nb::borrow(h);
        return check_python(PyObject_CallOneArg(PyExc_RuntimeError, message_of(error).ptr()));
    }
    nb::object cls = error_class(error.error_class());
    nb::object exc = check_python(PyObject_CallOneArg(cls.ptr(), message_of(error).ptr()));
    nb::object cause;
    if (error.core_cause()) {
        cause = exception_for(*error.core_cause());
    } else if (error.host_cause()) {
        cause = nb::borrow(held(error.host_cause()));
    }
    // Both calls steal a reference, so each takes its own inc_ref; a None cause is not attached.
    if (cause.is_valid() && !cause.is_none()) {
        PyException_SetCause(exc.ptr(), cause.inc_ref().ptr());    // steals
        PyException_SetContext(exc.ptr(), cause.inc_ref().ptr());  // steals
        // PyException_SetCause sets __suppress_context__ as `raise from` does.
    }
    return exc;
}

void set_python_error(const CoreError& error) {
    nb::object exc;
    try {
        exc = exception_for(error);
    } catch (nb::python_error& e) {
        e.restore();
        return;
    }
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exc.ptr())), exc.ptr());
}

nb::object define_error_class(nb::module_& module, const char* name, nb::handle base, const char* doc) {
    // The class's qualified name is the module's name and the class name joined by a dot.
    std::string qualified = std::string(PyModule_GetName(module.ptr())) + "." + name;
    nb::object cls = check_python(PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base.ptr(), nullptr));
    module.attr(name) = cls;
    return cls;
}

}  // namespace tarvok::py
