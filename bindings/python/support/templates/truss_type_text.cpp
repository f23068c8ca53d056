/*
 * Normalises a captured truss type with the host's own str methods: str(), then strip, upper and
 * replace in that order. init_truss_type_text interns the three method names, the str type's
 * method objects and the blank and underscore texts into file-level state. truss_type_text reads
 * that state, so the init must run before it. Each step goes through call, which skips the
 * attribute lookup only for an exact str.
 */
#include "support/templates/truss_type_text.hpp"
#include "support/host/host_bridge.hpp"

#include <cstddef>

#include "support/host/module_state.hpp"

namespace tarvok::py {

namespace {

// One string method by name and, for an exact str (whose methods nobody can
// replace), the str type's own method object, called without a lookup.
struct StrMethod {
    ImportedObject name, method;
};

struct TextNames {
    StrMethod strip, upper, replace;
    ImportedObject blank, underscore;
};
TextNames g_names;

nb::object interned(const char* text) { return check_python(PyUnicode_InternFromString(text)); }

void init_method(StrMethod& m, const char* name) {
    m.name.set(interned(name));
    m.method.set(check_python(PyObject_GetAttr(reinterpret_cast<PyObject*>(&PyUnicode_Type), m.name.get().ptr())));
}

// self.<method>(*rest); args[0] is self.
template <std::size_t N>
nb::object call(const StrMethod& m, PyObject* (&args)[N]) {
    // A str subclass may override strip, upper or replace, so a subclass instance still takes the
    // named lookup.
    if (PyUnicode_CheckExact(args[0])) return check_python(PyObject_Vectorcall(m.method.get().ptr(), args, N, nullptr));
    return check_python(PyObject_VectorcallMethod(m.name.get().ptr(), args, N, nullptr));
}

}  // namespace

void init_truss_type_text() {
    // The strip name is used as the flag for the whole set, so later inits from other modules
    // return at once.
    if (g_names.strip.name.is_set()) return;
    init_method(g_names.strip, "strip");
    init_method(g_names.upper, "upper");
    init_method(g_names.replace, "replace");
    g_names.blank.set(interned(" "));
    g_names.underscore.set(interned("_"));
}

nb::object truss_type_text(nb::handle value) {
    nb::object text = check_python(PyObject_Str(value.ptr()));
    PyObject* strip_args[] = {text.ptr()};
    nb::object stripped = call(g_names.strip, strip_args);
    PyObject* upper_args[] = {stripped.ptr()};
    nb::object upper = call(g_names.upper, upper_args);
    PyObject* replace_args[] = {upper.ptr(), g_names.blank.get().ptr(), g_names.underscore.get().ptr()};
    return call(g_names.replace, replace_args);
}

}  // namespace tarvok::py
