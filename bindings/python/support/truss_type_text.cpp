/*
 * Turns any Python value into upper-case text with spaces replaced by underscores, by calling
 * str(), then strip(), upper() and replace(" ", "_") through the C API. The method names and the
 * two strings are interned once by init_truss_type_text and reused on every call. A failed call
 * raises the Python error that is pending at that point.
 */
#include "truss_type_text.hpp"

#include "module_state.hpp"

namespace tarvok::py {

namespace {

struct TextNames {
    ImportedObject strip, upper, replace, blank, underscore;
};
TextNames g_names;

// A null result means the C-API call failed and left a Python exception set, which
// nb::python_error picks up; otherwise this takes ownership of the new reference.
nb::object checked(PyObject* p) {
    if (!p) throw nb::python_error();
    return nb::steal(p);
}

nb::object interned(const char* text) { return checked(PyUnicode_InternFromString(text)); }

}  // namespace

void init_truss_type_text() {
    // The strip slot serves as the "already done" mark, so a second call keeps the objects
    // interned by the first call.
    if (g_names.strip.is_set()) return;
    g_names.strip.set(interned("strip"));
    g_names.upper.set(interned("upper"));
    g_names.replace.set(interned("replace"));
    g_names.blank.set(interned(" "));
    g_names.underscore.set(interned("_"));
}

// Relies on init_truss_type_text having filled g_names. Example: "  gable end " becomes "gable
// end", then "GABLE END", then "GABLE_END".
nb::object truss_type_text(nb::handle value) {
    nb::object text = checked(PyObject_Str(value.ptr()));
    nb::object stripped = checked(PyObject_CallMethodNoArgs(text.ptr(), g_names.strip.get().ptr()));
    nb::object upper = checked(PyObject_CallMethodNoArgs(stripped.ptr(), g_names.upper.get().ptr()));
    PyObject* args[] = {upper.ptr(), g_names.blank.get().ptr(), g_names.underscore.get().ptr()};
    return checked(PyObject_VectorcallMethod(g_names.replace.get().ptr(), args, 3, nullptr));
}

}  // namespace tarvok::py
