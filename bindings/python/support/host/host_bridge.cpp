/*
 * Bridges core code to Python objects. It converts texts between UTF-8 and Python str, letting
 * lone surrogates pass in both directions, and caches interned keys. It turns a pending Python
 * error into a CoreError that holds the exception. It also implements PyValue and PyParameters,
 * the host-value interface over a Python object. Failing C-API calls go through check, which
 * throws CoreError, or through check_python, which throws nanobind's python_error. The
 * interned-text caches and the reference counting here assume the interpreter lock is held.
 */
#include "support/host/host_bridge.hpp"

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>

#include "support/host/module_state.hpp"

namespace tarvok::py {

namespace {

// The first match wins, so the order decides overlapping cases: KeyError and IndexError are
// LookupError subclasses and give Lookup, and UnicodeError gives Value.
HostErrorKind classify(nb::handle exc) {
    PyObject* p = exc.ptr();
    if (PyErr_GivenExceptionMatches(p, PyExc_LookupError)) return HostErrorKind::Lookup;
    if (PyErr_GivenExceptionMatches(p, PyExc_TypeError)) return HostErrorKind::Type;
    if (PyErr_GivenExceptionMatches(p, PyExc_OverflowError)) return HostErrorKind::Overflow;
    if (PyErr_GivenExceptionMatches(p, PyExc_ValueError)) return HostErrorKind::Value;
    if (PyErr_GivenExceptionMatches(p, PyExc_AttributeError)) return HostErrorKind::Attribute;
    return HostErrorKind::Other;
}


// Interned texts by content, kept for the life of the process, and in front
// of them the last text seen at each of a few slots chosen by the address of
// the caller's text: names are literals, so a repeated call finds its slot
// without hashing (the content is still compared). Only touched with the
// interpreter lock held.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Owns one reference to each stored object. The transparent hash and equal_to<> let lookups take a
// string_view without building a std::string.
std::unordered_map<std::string, PyObject*, TextHash, std::equal_to<>> g_interned;
constexpr std::size_t kMaxInterned = 4096;

struct RecentText {
    const char* data = nullptr;
    const std::string* text = nullptr;  // the key in g_interned
    PyObject* value = nullptr;
};
// Each slot caches one recent lookup. It is valid only while its entry still exists in g_interned,
// which is why clearing the map resets every slot first.
RecentText g_recent[512];

// The cache entry of a text, made on first use; nullptr with the Python error set.
const std::pair<const std::string, PyObject*>* interned_by_content(std::string_view text) {
    auto found = g_interned.find(text);
    if (found != g_interned.end()) return &*found;
    if (g_interned.size() >= kMaxInterned) {
        // Fixed names never fill it; texts made at run time must not grow it without bound.
        for (RecentText& r : g_recent) r = RecentText{};
        for (auto& entry : g_interned) Py_DECREF(entry.second);
        g_interned.clear();
    }
    PyObject* p = new_host_text(text);
    if (!p) return nullptr;
    // May swap p for an already interned equal string, moving the reference along with it.
    PyUnicode_InternInPlace(&p);
    return &*g_interned.emplace(std::string(text), p).first;  // the cache keeps this reference
}

}  // namespace

std::string utf8(nb::handle str) {
    Py_ssize_t size = 0;
    // PyUnicode_AsUTF8AndSize gives the cached UTF-8 buffer without copying the text in Python.
    if (const char* data = PyUnicode_AsUTF8AndSize(str.ptr(), &size))
        return std::string(data, static_cast<std::size_t>(size));
    // Only a text holding lone surrogates fails here: kept as they are.
    if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) throw_host_error();
    PyErr_Clear();
    nb::object bytes = check(PyUnicode_AsEncodedString(str.ptr(), "utf-8", "surrogatepass"));
    return std::string(PyBytes_AS_STRING(bytes.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr())));
}

PyObject* new_host_text(std::string_view text) {
    // Returns a new reference, or nullptr with the error set. Surrogatepass lets bytes that encode
    // lone surrogates decode back, matching what utf8 produces.
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogatepass");
}

nb::object host_text(std::string_view text) { return check(new_host_text(text)); }

PyObject* interned_key(std::string_view text) {
    // The slot comes from the text's address: a literal at 0x1000 gives (0x1000 >> 2) % 512 = 0.
    // The content comparison keeps a different text that lands in the same slot from matching.
    RecentText& recent = g_recent[(reinterpret_cast<std::uintptr_t>(text.data()) >> 2) % std::size(g_recent)];
    if (recent.data == text.data() && recent.text && *recent.text == text) return recent.value;
    const auto* entry = interned_by_content(text);
    if (!entry) return nullptr;
    recent = RecentText{text.data(), &entry->first, entry->second};
    return entry->second;
}

nb::object interned_text(std::string_view text) {
    // The returned pointer is borrowed from the cache. nb::borrow gives the caller its own
    // reference, so clearing the cache cannot free the object while the caller still uses it.
    PyObject* p = interned_key(text);
    if (!p) throw_host_error();
    return nb::borrow(p);
}

nb::object check(PyObject* result) {
    if (!result) throw_host_error();
    return nb::steal(result);
}

nb::object check_python(PyObject* result) {
    if (!result) throw nb::python_error();
    return nb::steal(result);
}

// Requires a Python error to be pending. missing_key is true only for KeyError or its subclasses,
// while classify sorts the same exception into its broader kind.
[[noreturn]] void throw_host_error() {
    nb::python_error err;  // fetches and clears the error indicator
    nb::handle value = err.value();
    const bool missing_key = PyErr_GivenExceptionMatches(value.ptr(), PyExc_KeyError);
    throw CoreError::host(classify(value), hold(value), "host error", missing_key);
}

HostHandle hold(nb::handle obj) {
    PyObject* p = obj.ptr();
    // Takes a reference that the handle's deleter returns; a null object gives a handle holding
    // null.
    Py_XINCREF(p);
    return HostHandle(static_cast<void*>(p), [](void* q) {
        // Causes are dropped while the calling thread still holds the GIL.
        if (q) Py_DECREF(static_cast<PyObject*>(q));
    });
}

nb::handle held(const HostHandle& handle) { return nb::handle(static_cast<PyObject*>(handle.get())); }

double py_float(nb::handle obj) {
    // Exact floats are read directly. Anything else goes through float(), whose result is a float,
    // so PyFloat_AsDouble cannot fail there.
    if (PyFloat_CheckExact(obj.ptr())) return PyFloat_AS_DOUBLE(obj.ptr());
    nb::object f = check(PyNumber_Float(obj.ptr()));
    return PyFloat_AsDouble(f.ptr());
}

std::string py_str(nb::handle obj) {
    if (PyUnicode_CheckExact(obj.ptr())) return utf8(obj);
    return utf8(check(PyObject_Str(obj.ptr())));
}

std::string py_upper(nb::handle obj) {
    nb::object s = PyUnicode_CheckExact(obj.ptr()) ? nb::borrow(obj) : check(PyObject_Str(obj.ptr()));
    // Upper-casing uses Python's str.upper, so Unicode rules apply: "ß" becomes "SS".
    return utf8(check(PyObject_CallMethod(s.ptr(), "upper", nullptr)));
}

bool PyValue::is_none() const { return obj_.is_none(); }
bool PyValue::is_text() const { return PyUnicode_Check(obj_.ptr()); }

bool PyValue::is_sequence() const {
    // A str is itself a sequence of characters but is treated as a scalar. Lists and tuples answer
    // without the isinstance call.
    if (PyUnicode_Check(obj_.ptr())) return false;
    if (PyList_Check(obj_.ptr()) || PyTuple_Check(obj_.ptr())) return true;
    int r = PyObject_IsInstance(obj_.ptr(), shared_objects().sequence_abc.get().ptr());
    if (r < 0) throw_host_error();
    return r == 1;
}

bool PyValue::equals_text(std::string_view text) const {
    nb::object t = interned_text(text);
    int r = PyObject_RichCompareBool(obj_.ptr(), t.ptr(), Py_EQ);
    if (r < 0) throw_host_error();
    return r == 1;
}

std::string PyValue::text() const { return py_str(obj_); }
std::string PyValue::upper_text() const { return py_upper(obj_); }
double PyValue::to_float() const { return py_float(obj_); }

namespace {

// A host int object as HostInt (any size).
HostInt host_int(const nb::object& i) {
    int overflow = 0;
    // If the value does not fit in a long long, overflow is set instead of raising, and the error
    // check is skipped.
    long long v = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
    if (v == -1 && PyErr_Occurred()) throw_host_error();
    if (overflow != 0) {
        // Hexadecimal text has no length limit (decimal str() of a huge int has).
        nb::object hex = check(PyNumber_ToBase(i.ptr(), 16));
        // The value is clamped and its sign recorded, and the hex text is kept. For example, 2**64
        // gives INT64_MAX, overflow 1 and "0x10000000000000000". py_int parses it back with base
        // 0, which accepts the 0x prefix and a leading minus.
        return {overflow > 0 ? INT64_MAX : INT64_MIN, overflow, py_str(hex)};
    }
    return {static_cast<std::int64_t>(v), 0, {}};
}

}  // namespace

// to_int uses int(), which truncates floats and parses strings. to_index uses __index__, so floats
// fail with TypeError.
HostInt PyValue::to_int() const { return host_int(check(PyNumber_Long(obj_.ptr()))); }
HostInt PyValue::to_index() const { return host_int(check(PyNumber_Index(obj_.ptr()))); }

bool PyValue::compare(HostOrder op, double number) const {
    if (PyFloat_CheckExact(obj_.ptr())) {
        const double v = PyFloat_AS_DOUBLE(obj_.ptr());
        switch (op) {
            case HostOrder::Less: return v < number;
            case HostOrder::LessEqual: return v <= number;
            case HostOrder::Greater: return v > number;
            case HostOrder::GreaterEqual: return v >= number;
        }
    }
    // Indexed by the HostOrder value, so the order here must match Less, LessEqual, Greater,
    // GreaterEqual as in the switch above.
    static constexpr int kOps[] = {Py_LT, Py_LE, Py_GT, Py_GE};
    nb::object n = check(PyFloat_FromDouble(number));
    int r = PyObject_RichCompareBool(obj_.ptr(), n.ptr(), kOps[static_cast<int>(op)]);
    if (r < 0) throw_host_error();
    return r == 1;
}

// Lazy: next() returns nullptr at the end, and throws when the iterator raises.
HostIteratorPtr PyValue::iter() const {
    struct PyIterator : HostIterator {
        nb::object it;
        HostValuePtr next() override {
            PyObject* item = PyIter_Next(it.ptr());
            if (!item) {
                if (PyErr_Occurred()) throw_host_error();
                return nullptr;
            }
            return std::make_unique<PyValue>(nb::steal(item));
        }
    };
    auto out = std::make_unique<PyIterator>();
    out->it = check(PyObject_GetIter(obj_.ptr()));
    return out;
}

nb::object py_int(const HostInt& value) {
    if (value.overflow != 0) return check(PyLong_FromString(value.digits.c_str(), nullptr, 0));
    return check(PyLong_FromLongLong(value.value));
}

nb::handle object_of(const HostValue& value) { return static_cast<const PyValue&>(value).object(); }

HostValuePtr PyValue::attr(std::string_view name) const {
    nb::object n = interned_text(name);
    return std::make_unique<PyValue>(check(PyObject_GetAttr(obj_.ptr(), n.ptr())));
}

HostValuePtr PyValue::attr_or_null(std::string_view name) const {
    nb::object n = interned_text(name);
    PyObject* r = PyObject_GetAttr(obj_.ptr(), n.ptr());
    if (!r) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw_host_error();
        PyErr_Clear();
        return nullptr;
    }
    return std::make_unique<PyValue>(nb::steal(r));
}

bool PyValue::truth() const {
    int r = PyObject_IsTrue(obj_.ptr());
    if (r < 0) throw_host_error();
    return r == 1;
}

HostValuePtr PyValue::item(std::string_view key) const {
    nb::object k = interned_text(key);
    return std::make_unique<PyValue>(check(PyObject_GetItem(obj_.ptr(), k.ptr())));
}

HostValuePtr PyValue::at(std::int64_t index) const {
    nb::object i = check(PyLong_FromLongLong(index));
    return std::make_unique<PyValue>(check(PyObject_GetItem(obj_.ptr(), i.ptr())));
}

std::vector<HostValuePtr> PyValue::iterate() const {
    nb::object it = check(PyObject_GetIter(obj_.ptr()));
    std::vector<HostValuePtr> out;
    while (PyObject* item = PyIter_Next(it.ptr())) out.push_back(std::make_unique<PyValue>(nb::steal(item)));
    if (PyErr_Occurred()) throw_host_error();
    return out;
}

// Example: for n = 2 and ["a"], this raises "not enough values to unpack (expected 2, got 1)". For
// ["a", "b", "c"], it reads a third item, discards it and raises "too many values to unpack
// (expected 2)".
std::vector<HostValuePtr> PyValue::unpack(std::size_t n) const {
    // The interpreter's own unpacking, so types and messages are exactly its own.
    PyObject* it = PyObject_GetIter(obj_.ptr());
    if (!it) {
        // Only for objects with no way to iterate is Python's TypeError replaced by the message
        // that unpacking itself gives.
        if (PyErr_ExceptionMatches(PyExc_TypeError) && !PyIter_Check(obj_.ptr()) &&
            Py_TYPE(obj_.ptr())->tp_iter == nullptr && !PySequence_Check(obj_.ptr())) {
            PyErr_Clear();
            PyErr_Format(PyExc_TypeError, "cannot unpack non-iterable %.200s object", Py_TYPE(obj_.ptr())->tp_name);
        }
        throw_host_error();
    }
    nb::object iter = nb::steal(it);
    std::vector<HostValuePtr> out;
    while (out.size() < n) {
        PyObject* item = PyIter_Next(iter.ptr());
        if (!item) {
            if (PyErr_Occurred()) throw_host_error();
            PyErr_Format(PyExc_ValueError, "not enough values to unpack (expected %zu, got %zu)", n, out.size());
            throw_host_error();
        }
        out.push_back(std::make_unique<PyValue>(nb::steal(item)));
    }
    PyObject* extra = PyIter_Next(iter.ptr());
    if (extra) {
        Py_DECREF(extra);
        PyErr_Format(PyExc_ValueError, "too many values to unpack (expected %zu)", n);
        throw_host_error();
    }
    if (PyErr_Occurred()) throw_host_error();
    return out;
}

bool PyValue::equals(const HostValue& other) const {
    int r = PyObject_RichCompareBool(obj_.ptr(), object_of(other).ptr(), Py_EQ);
    if (r < 0) throw_host_error();
    return r == 1;
}

// Identity, like Python's "is", not equality.
bool PyValue::is(const HostValue& other) const { return obj_.ptr() == object_of(other).ptr(); }

HostValuePtr PyValue::clone() const { return std::make_unique<PyValue>(obj_); }

std::vector<HostValuePtr> PyValue::items() const {
    // Lists and tuples come back as they are, and other iterables are copied into a list. Each
    // item is borrowed into a PyValue holding its own reference.
    nb::object fast = check(PySequence_Fast(obj_.ptr(), "expected a sequence"));
    Py_ssize_t n = PySequence_Fast_GET_SIZE(fast.ptr());
    std::vector<HostValuePtr> out;
    out.reserve(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i)
        out.push_back(std::make_unique<PyValue>(nb::borrow(PySequence_Fast_GET_ITEM(fast.ptr(), i))));
    return out;
}

std::vector<HostValuePtr> PyValue::split(std::string_view sep) const {
    // Splits str(obj) with Python's str.split, so an empty separator raises ValueError as a host
    // error.
    nb::object s = check(PyObject_Str(obj_.ptr()));
    nb::object sep_obj = host_text(sep);
    nb::object parts = check(PyUnicode_Split(s.ptr(), sep_obj.ptr(), -1));
    std::vector<HostValuePtr> out;
    Py_ssize_t n = PyList_GET_SIZE(parts.ptr());
    for (Py_ssize_t i = 0; i < n; ++i)
        out.push_back(std::make_unique<PyValue>(nb::borrow(PyList_GET_ITEM(parts.ptr(), i))));
    return out;
}

HostValuePtr PyParameters::item(std::string_view key) const {
    nb::object k = interned_text(key);
    return std::make_unique<PyValue>(check(PyObject_GetItem(mapping_.ptr(), k.ptr())));
}

HostValuePtr PyParameters::call_get(std::string_view key, nb::handle default_value) const {
    // An exact dict answers directly, with no method lookup. A missing key gives the default, or
    // None when no default was passed.
    if (PyDict_CheckExact(mapping_.ptr())) {
        // A plain dict answers get() exactly as its own method would.
        nb::object k = interned_text(key);
        PyObject* found = PyDict_GetItemWithError(mapping_.ptr(), k.ptr());
        if (!found && PyErr_Occurred()) throw_host_error();
        nb::handle result = found ? nb::handle(found) : default_value.is_valid() ? default_value : nb::none();
        return std::make_unique<PyValue>(nb::borrow(result));
    }
    nb::object get = check(PyObject_GetAttrString(mapping_.ptr(), "get"));
    nb::object k = interned_text(key);
    PyObject* args[2] = {k.ptr(), default_value.ptr()};
    return std::make_unique<PyValue>(
        check(PyObject_Vectorcall(get.ptr(), args, default_value.is_valid() ? 2 : 1, nullptr)));
}

HostValuePtr PyParameters::get(std::string_view key) const { return call_get(key, nb::handle()); }
HostValuePtr PyParameters::get(std::string_view key, std::string_view default_text) const {
    nb::object d = host_text(default_text);
    return call_get(key, d);
}
HostValuePtr PyParameters::get(std::string_view key, double default_number) const {
    nb::object d = check(PyFloat_FromDouble(default_number));
    return call_get(key, d);
}

}  // namespace tarvok::py
