/*
 * Supplies helpers shared by the planner modules. exact_unit tests the caller's unit object
 * against a new "IMPERIAL" string using the host's own ==, and _fixed_inches passes that result
 * and float() of the value to the core's fixed_inches. tuple_of packs new references into a tuple.
 * The two pools hand out new references to texts and outlines that repeat; each pool owns one
 * reference per kept object and releases them all when it is destroyed.
 */
#include "support/host/planner_support.hpp"

#include <cstring>

#include "support/host/error_bridge.hpp"
#include "fink/fink.hpp"
#include "support/host/host_bridge.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

// The returned view points at a string literal, so it stays valid after return. A comparison that
// raises becomes a host error rather than a false result.
std::string_view exact_unit(nb::handle unit_system) {
    nb::object imperial = nb::steal(PyUnicode_FromString("IMPERIAL"));
    if (!imperial.is_valid()) throw_host_error();
    const int same = PyObject_RichCompareBool(unit_system.ptr(), imperial.ptr(), Py_EQ);
    if (same < 0) throw_host_error();
    return same ? "IMPERIAL" : "";
}

void define_fixed_inches(nb::module_& m) {
    m.def("_fixed_inches", [](nb::object value_inches, nb::object unit_system) {
        return guarded([&] {
            const std::string_view unit = exact_unit(unit_system);
            return fink::fixed_inches(py_float(value_inches), unit);
        });
    }, nb::arg("value_inches").none(), nb::arg("unit_system").none());
}

// The items must all be new references. If any is nullptr (a failed new_* call), every other item
// is released and the pending Python error is thrown; for example, with {a, nullptr, c}, a and c
// are decref'd. On success the tuple steals each reference.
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

TextPool::~TextPool() {
    for (auto& [text, obj] : texts_) Py_DECREF(obj);
}

// Each distinct text is cached for the pool's lifetime. A failed new_text returns nullptr without
// caching anything, so a later call with the same text tries again.
PyObject* TextPool::get(std::string_view text) {
    auto it = texts_.find(std::string(text));
    if (it == texts_.end()) {
        PyObject* obj = new_text(text);
        if (!obj) return nullptr;
        it = texts_.emplace(std::string(text), obj).first;
    }
    Py_INCREF(it->second);
    return it->second;
}

OutlinePool::~OutlinePool() {
    for (auto& [points, obj] : recent_) Py_DECREF(obj);
}

// Scans at most kKept (4) recent outlines, so only outlines that repeat close together are shared.
PyObject* OutlinePool::get(const std::vector<std::array<double, 2>>& points) {
    for (auto& [kept, obj] : recent_) {
        // Bit for bit: 0.0 and -0.0 are told apart.
        if (kept.size() == points.size() &&
            std::memcmp(kept.data(), points.data(), points.size() * sizeof(points[0])) == 0) {
            Py_INCREF(obj);
            return obj;
        }
    }
    // The pool owns this reference. A second reference is added below for the caller.
    PyObject* obj = from_points(points).release().ptr();
    // When the pool is full, the oldest outline is evicted first. Objects already handed out stay
    // alive through the callers' own references.
    if (recent_.size() == kKept) {
        Py_DECREF(recent_.front().second);
        recent_.pop_front();
    }
    recent_.emplace_back(points, obj);
    Py_INCREF(obj);
    return obj;
}

}  // namespace tarvok::py
