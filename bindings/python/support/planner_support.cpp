/*
 * Builds the new references that record constructors take: texts from string views (embedded NUL
 * bytes kept, no terminator needed), floats, and tuples of three floats. Each builder returns
 * nullptr with a Python error set when an allocation fails. exact_unit and tuple_of behave as in
 * the host support helpers.
 */
#include "planner_support.hpp"

#include "host_bridge.hpp"

namespace tarvok::py {

PyObject* new_text(std::string_view text) {
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyObject* new_float(double value) { return PyFloat_FromDouble(value); }

// If a float fails, the partly filled tuple is released. The floats already placed were stolen by
// the tuple and go with it, and unset slots are still NULL.
PyObject* new_triple(const std::array<double, 3>& v) {
    PyObject* t = PyTuple_New(3);
    if (!t) return nullptr;
    for (Py_ssize_t i = 0; i < 3; ++i) {
        PyObject* f = PyFloat_FromDouble(v[static_cast<std::size_t>(i)]);
        if (!f) {
            Py_DECREF(t);
            return nullptr;
        }
        PyTuple_SET_ITEM(t, i, f);
    }
    return t;
}

std::string_view exact_unit(nb::handle unit_system) {
    nb::object imperial = nb::steal(PyUnicode_FromString("IMPERIAL"));
    if (!imperial.is_valid()) throw_host_error();
    const int same = PyObject_RichCompareBool(unit_system.ptr(), imperial.ptr(), Py_EQ);
    if (same < 0) throw_host_error();
    return same ? "IMPERIAL" : "";
}

nb::object tuple_of(std::vector<PyObject*> items) {
    bool ok = true;
    for (PyObject* p : items) ok = ok && p != nullptr;
    PyObject* t = ok ? PyTuple_New(static_cast<Py_ssize_t>(items.size())) : nullptr;
    if (!t) {
        for (PyObject* p : items) Py_XDECREF(p);
        throw nb::python_error();
    }
    for (std::size_t i = 0; i < items.size(); ++i) PyTuple_SET_ITEM(t, static_cast<Py_ssize_t>(i), items[i]);
    return nb::steal(t);
}

}  // namespace tarvok::py
