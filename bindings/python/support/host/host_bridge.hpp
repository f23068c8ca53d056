// The host side of the core's host interfaces: parameters mappings and loose
// values read through the caller's own Python objects, lazily, with Python's
// own semantics.
#pragma once

#include <nanobind/nanobind.h>

#include "host.hpp"

namespace tarvok::py {

namespace nb = nanobind;

// Wraps the Python error currently set as a core host failure. The
// exception object itself is kept (its text is never converted here).
[[noreturn]] void throw_host_error();

// Texts cross between Python and the core as UTF-8 with the "surrogatepass"
// error handler: any str Python holds (a lone surrogate too) reaches the core
// and comes back unchanged, and a lone surrogate's bytes never equal a text
// constant of the core.
//
// The UTF-8 of a str object (host failures thrown as core host errors).
std::string utf8(nb::handle str);
// A new str of a core text, or nullptr with the Python error set.
PyObject* new_host_text(std::string_view text);
// The same as an object; failures thrown as core host errors.
nb::object host_text(std::string_view text);

// A new reference returned by the C API, or the error it set: as a core host
// failure (inside bound function bodies, where `guarded` reports it), or as
// the Python error itself (module init and code outside the core's calls).
nb::object check(PyObject* result);
nb::object check_python(PyObject* result);

// The interned str of a text (attribute names, keys, compared choices): made
// once per distinct text and kept, so lookups with it hit the interpreter's
// caches. Call with the interpreter lock held.
nb::object interned_text(std::string_view text);
// The same as a borrowed reference, or nullptr with the Python error set.
PyObject* interned_key(std::string_view text);

// Keeps a Python object alive inside the core (an exception held as a cause).
HostHandle hold(nb::handle obj);
// The object held by a handle made with hold().
nb::handle held(const HostHandle& handle);

class PyValue : public HostValue {
public:
    explicit PyValue(nb::object obj) : obj_(std::move(obj)) {}
    const nb::object& object() const { return obj_; }

    bool is_none() const override;
    bool is_text() const override;
    bool is_sequence() const override;
    bool equals_text(std::string_view text) const override;
    std::string text() const override;
    std::string upper_text() const override;
    double to_float() const override;
    HostInt to_int() const override;
    std::vector<HostValuePtr> items() const override;
    std::vector<HostValuePtr> split(std::string_view sep) const override;
    HostValuePtr attr(std::string_view name) const override;
    HostValuePtr attr_or_null(std::string_view name) const override;
    bool truth() const override;
    HostValuePtr item(std::string_view key) const override;
    HostValuePtr at(std::int64_t index) const override;
    std::vector<HostValuePtr> iterate() const override;
    std::vector<HostValuePtr> unpack(std::size_t n) const override;
    bool equals(const HostValue& other) const override;
    bool is(const HostValue& other) const override;
    HostValuePtr clone() const override;
    bool compare(HostOrder op, double number) const override;
    HostInt to_index() const override;
    HostIteratorPtr iter() const override;

private:
    nb::object obj_;
};

// The Python object behind a host value made by the bindings.
nb::handle object_of(const HostValue& value);
// A host value for a Python object.
inline HostValuePtr host_value(nb::handle obj) { return std::make_unique<PyValue>(nb::borrow(obj)); }

class PyParameters : public Parameters {
public:
    explicit PyParameters(nb::handle mapping) : mapping_(nb::borrow(mapping)) {}

    HostValuePtr item(std::string_view key) const override;
    HostValuePtr get(std::string_view key) const override;
    HostValuePtr get(std::string_view key, std::string_view default_text) const override;
    HostValuePtr get(std::string_view key, double default_number) const override;
    // parameters.get(key, default_value) with any default object.
    HostValuePtr get_or(std::string_view key, nb::handle default_value) const { return call_get(key, default_value); }

private:
    HostValuePtr call_get(std::string_view key, nb::handle default_value) const;
    nb::object mapping_;
};

// A parameters mapping read with the caller's default object in place of the
// reader's own: a private reader called from Python with its own default
// sees parameters.get(key, default) hand back that very object for an absent
// key, whatever its type (direct calls of `_option`, `_finite`, `_yes`, ...).
class PyParametersDefault final : public Parameters {
public:
    PyParametersDefault(nb::handle mapping, nb::handle default_value)
        : parameters_(mapping), default_(nb::borrow(default_value)) {}

    HostValuePtr item(std::string_view key) const override { return parameters_.item(key); }
    HostValuePtr get(std::string_view key) const override { return parameters_.get(key); }
    HostValuePtr get(std::string_view key, std::string_view) const override { return parameters_.get_or(key, default_); }
    HostValuePtr get(std::string_view key, double) const override { return parameters_.get_or(key, default_); }

private:
    PyParameters parameters_;
    nb::object default_;
};

// Python float(obj), str(obj), str(obj).upper(), with host failures thrown
// as core host errors.
double py_float(nb::handle obj);
// Builds a Python int from HostInt (any size, through its digits).
nb::object py_int(const HostInt& value);
std::string py_str(nb::handle obj);
std::string py_upper(nb::handle obj);

}  // namespace tarvok::py
