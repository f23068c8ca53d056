/*
 * Converts between core geometry structs and Python frozen dataclass records, in both directions.
 * define_record makes the classes through dataclasses.make_dataclass. new_record and
 * RecordShape::make then build instances by filling the instance dictionary directly, with no
 * __init__ call. The to_* readers use only attribute and sequence access, so any object with the
 * right attributes or items works, and they raise a host error on failure. The from_* builders
 * return records or tuples that own all their items. A RecordShape must be set from its class
 * before make is called.
 */
#include "support/records/record_bridge.hpp"

#include <string>

#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"

namespace tarvok::py {

using namespace nanobind::literals;

namespace {

}  // namespace

// Builds a record of a frozen dataclass that we made ourselves, without going
// through its generated __init__ (which sets each field through
// object.__setattr__ and dominates the cost of returning a truss). The fields
// land in the instance dictionary exactly as __init__ would put them; every
// value passed is a new reference that this function takes over.
nb::object new_record(nb::handle cls, std::initializer_list<std::pair<const char*, PyObject*>> fields) {
    // A nullptr value means an allocation failed earlier. No object is created then, but the loop
    // below still runs, so the other values' references are released.
    bool ok = true;
    for (const auto& f : fields) ok = ok && f.second != nullptr;
    // object's tp_new with an empty argument tuple allocates the instance without running the
    // dataclass __init__.
    PyObject* obj = ok ? PyBaseObject_Type.tp_new(reinterpret_cast<PyTypeObject*>(cls.ptr()), nb::tuple().ptr(), nullptr)
                       : nullptr;
    // Returns a new reference to the instance dictionary, creating it if needed.
    PyObject* dict = obj ? PyObject_GenericGetDict(obj, nullptr) : nullptr;
    for (const auto& f : fields) {
        // Once dict is cleared, or for a null value, no key is made, so the later fields only
        // release their values.
        PyObject* key = dict && f.second ? interned_key(f.first) : nullptr;
        // On the first failed key or insert, the half-built object is discarded. The remaining
        // fields are skipped but their references are still dropped.
        if (dict && f.second && (!key || PyDict_SetItem(dict, key, f.second) < 0)) {
            Py_CLEAR(dict);
            Py_CLEAR(obj);
        }
        // After a successful insert the dictionary holds its own reference, so the caller's
        // reference is always dropped here.
        Py_XDECREF(f.second);
    }
    Py_XDECREF(dict);
    // Raises the pending error: the failed allocation of a value, of the object, of a key, or of
    // the insert.
    if (!obj) throw nb::python_error();
    return nb::steal(obj);
}

static nb::handle member_class() { return fink_records().member_profile.get(); }

nb::object define_record(nb::module_& module, const char* name, std::initializer_list<FieldSpec> fields,
                         const char* doc) {
    // Each field is declared with type object. A field with a valid default gets
    // dataclasses.field(default=...). make_dataclass raises TypeError if a field without a default
    // follows one with a default, so defaulted fields have to come last.
    nb::module_ dataclasses = nb::module_::import_("dataclasses");
    nb::object field = dataclasses.attr("field");
    nb::list spec;
    for (const FieldSpec& f : fields) {
        if (f.default_value.is_valid()) {
            spec.append(nb::make_tuple(f.name, nb::handle(reinterpret_cast<PyObject*>(&PyBaseObject_Type)),
                                       field("default"_a = f.default_value)));
        } else {
            spec.append(nb::make_tuple(f.name, nb::handle(reinterpret_cast<PyObject*>(&PyBaseObject_Type))));
        }
    }
    nb::dict ns;
    // Gives the class the owning module's name as its module, matching the attribute set below.
    ns["__module__"] = nb::str(PyModule_GetName(module.ptr()));
    ns["__doc__"] = nb::str(doc);
    // frozen=True makes attribute assignment on instances raise, which is why the builders here
    // write the instance dictionary directly.
    nb::object cls = dataclasses.attr("make_dataclass")(name, spec, "namespace"_a = ns, "frozen"_a = true);
    module.attr(name) = cls;
    return cls;
}

nb::object replace_record(nb::handle obj, nb::dict changes) {
    // Calls dataclasses.replace(obj, **changes), which returns a new instance built through the
    // class's __init__. obj itself is left unchanged.
    return check(PyObject_Call(shared_objects().dataclasses_replace.get().ptr(), nb::make_tuple(obj).ptr(), changes.ptr()));
}

nb::object attr(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }
double attr_float(nb::handle obj, const char* name) { return py_float(attr(obj, name)); }

fink::Point to_point(nb::handle point) {
    // Items 0 and 1 are read through the sequence protocol, so lists, tuples or records with
    // indexing all work. Any items after index 1 are ignored.
    nb::object x = check(PySequence_GetItem(point.ptr(), 0));
    nb::object z = check(PySequence_GetItem(point.ptr(), 1));
    return fink::Point{py_float(x), py_float(z)};
}

std::vector<fink::Point> to_points(nb::handle points) {
    std::vector<fink::Point> out;
    nb::object it = check(PyObject_GetIter(points.ptr()));
    // PyIter_Next returns null both at the end and on an error. The PyErr_Occurred check after the
    // loop tells the two apart.
    while (PyObject* item = PyIter_Next(it.ptr())) {
        // Stealing the item means its reference is released even when to_point throws.
        nb::object p = nb::steal(item);
        out.push_back(to_point(p));
    }
    if (PyErr_Occurred()) throw_host_error();
    return out;
}

fink::MemberProfile to_member(nb::handle member) {
    fink::MemberProfile m;
    m.name = py_str(attr(member, "name"));
    m.points = to_points(attr(member, "points"));
    m.grain_angle = attr_float(member, "grain_angle");
    return m;
}

std::vector<fink::MemberProfile> to_members(nb::handle members) {
    std::vector<fink::MemberProfile> out;
    nb::object it = check(PyObject_GetIter(members.ptr()));
    while (PyObject* item = PyIter_Next(it.ptr())) {
        nb::object m = nb::steal(item);
        out.push_back(to_member(m));
    }
    if (PyErr_Occurred()) throw_host_error();
    return out;
}

fink::FinkGeometry to_geometry(nb::handle obj, std::initializer_list<const char*> fields) {
    // The initializer_list overload only wraps the list in a span and forwards.
    return to_geometry(obj, std::span<const char* const>(fields.begin(), fields.size()));
}

fink::FinkGeometry to_geometry(nb::handle obj, std::span<const char* const> fields) {
    fink::FinkGeometry g;
    // Attributes are read in the order given, so with several bad attributes the first one listed
    // raises. A name matching no branch reads nothing.
    for (const char* f : fields) {
        std::string_view n = f;
        if (n == "span") g.span = attr_float(obj, f);
        else if (n == "pitch") g.pitch = attr_float(obj, f);
        else if (n == "phi") g.phi = attr_float(obj, f);
        else if (n == "overhang_left") g.overhang_left = attr_float(obj, f);
        else if (n == "overhang_right") g.overhang_right = attr_float(obj, f);
        else if (n == "top_chord_depth") g.top_chord_depth = attr_float(obj, f);
        else if (n == "bottom_chord_depth") g.bottom_chord_depth = attr_float(obj, f);
        else if (n == "web_depth") g.web_depth = attr_float(obj, f);
        else if (n == "ply") g.ply = attr_float(obj, f);
        else if (n == "buttcut") g.buttcut = attr_float(obj, f);
        else if (n == "heel_height") g.heel_height = attr_float(obj, f);
        else if (n == "scarf_total") g.scarf_total = attr_float(obj, f);
        else if (n == "peak_x") g.peak_x = attr_float(obj, f);
        else if (n == "peak_y") g.peak_y = attr_float(obj, f);
        else if (n == "bottom_chord_top") g.bottom_chord_top = attr_float(obj, f);
        else if (n == "normal_members") g.normal_members = to_members(attr(obj, f));
        else if (n == "gable_members") g.gable_members = to_members(attr(obj, f));
        else if (n == "heel_type") g.heel_type = py_str(attr(obj, f));
        else if (n == "wedge_depth" || n == "slider_depth") {
            nb::object v = attr(obj, f);
            std::optional<double> d;
            // None gives an empty optional. Any other value must convert with float(), e.g. 2
            // gives 2.0.
            if (!v.is_none()) d = py_float(v);
            (n == "wedge_depth" ? g.wedge_depth : g.slider_depth) = d;
        } else if (n == "gable_factor_left" || n == "gable_factor_right") {
            HostInt v = PyValue(attr(obj, f)).to_int();
            // A value beyond the range of to_int raises OverflowError instead of being truncated.
            if (v.overflow != 0) {
                PyErr_SetString(PyExc_OverflowError, "gable factor is too large");
                throw_host_error();
            }
            (n == "gable_factor_left" ? g.gable_factor_left : g.gable_factor_right) = v.value;
        }
        else if (n == "gable_slider_left") g.gable_slider_left = attr_float(obj, f);
        else if (n == "gable_slider_right") g.gable_slider_right = attr_float(obj, f);
    }
    return g;
}

nb::object removed_number(const fink::RemovedNumber& n) {
    // A number flagged big is rebuilt from its digit string. Base 0 reads that text as a Python
    // integer literal. Otherwise the stored 64-bit value is used.
    if (n.big()) return check(PyLong_FromString(n.digits.c_str(), nullptr, 0));
    return check(PyLong_FromLongLong(n.value));
}

nb::object optional_float(const std::optional<double>& v) {
    // An empty optional maps to None, and a set one to a Python float.
    if (!v) return nb::none();
    return nb::float_(*v);
}

nb::object from_points(const std::vector<fink::Point>& points) {
    // Builds a tuple of two-float (x, z) tuples, one per point. An empty vector gives an empty
    // tuple.
    nb::object t = check(PyTuple_New(static_cast<Py_ssize_t>(points.size())));
    for (std::size_t i = 0; i < points.size(); ++i) {
        PyObject* pair = PyTuple_New(2);
        if (!pair) throw nb::python_error();
        PyTuple_SET_ITEM(pair, 0, PyFloat_FromDouble(points[i][0]));
        PyTuple_SET_ITEM(pair, 1, PyFloat_FromDouble(points[i][1]));
        // The pair's reference is stolen by the outer tuple.
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(i), pair);
    }
    return t;
}

nb::object from_member(const fink::MemberProfile& member) {
    // new_record takes over all three new references. The name is decoded as UTF-8 using its byte
    // length, so embedded zero bytes are kept.
    return new_record(member_class(),
                      {{"name", PyUnicode_FromStringAndSize(member.name.data(), static_cast<Py_ssize_t>(member.name.size()))},
                       {"points", from_points(member.points).release().ptr()},
                       {"grain_angle", PyFloat_FromDouble(member.grain_angle)}});
}

nb::object member_named(nb::handle name, const fink::MemberProfile& member) {
    // The caller's name object is borrowed and turned into a new reference for new_record to take
    // over. The object is stored as given, with no conversion to str.
    return new_record(member_class(), {{"name", nb::borrow(name).release().ptr()},
                                       {"points", from_points(member.points).release().ptr()},
                                       {"grain_angle", PyFloat_FromDouble(member.grain_angle)}});
}

nb::object from_members(const std::vector<fink::MemberProfile>& members) {
    nb::object t = check(PyTuple_New(static_cast<Py_ssize_t>(members.size())));
    for (std::size_t i = 0; i < members.size(); ++i)
        PyTuple_SET_ITEM(t.ptr(), static_cast<Py_ssize_t>(i), from_member(members[i]).release().ptr());
    return t;
}

nb::object from_heel_plan(const fink::FinkHeelPlan& p) {
    nb::handle cls = fink_records().heel_plan.get();
    // Unlike new_record, this calls the class, so its __init__ runs with the nine values passed by
    // position. The two optional depths become None when empty.
    return cls(nb::str(p.heel_type.c_str()), p.heel_height, p.buttcut, p.standard_height, p.wedge_limit,
               p.slider_2x4_limit, p.slider_2x6_limit, optional_float(p.wedge_depth), optional_float(p.slider_depth));
}

nb::object from_geometry(const fink::FinkGeometry& g) {
    nb::handle cls = fink_records().geometry.get();
    auto f = [](double v) { return PyFloat_FromDouble(v); };
    auto opt = [](const std::optional<double>& v) { return optional_float(v).release().ptr(); };
    // Keys go into the instance dictionary by name, but should still follow the class's declared
    // field order, as __init__ would insert them.
    return new_record(cls, {{"span", f(g.span)},
                            {"pitch", f(g.pitch)},
                            {"phi", f(g.phi)},
                            {"overhang_left", f(g.overhang_left)},
                            {"overhang_right", f(g.overhang_right)},
                            {"top_chord_depth", f(g.top_chord_depth)},
                            {"bottom_chord_depth", f(g.bottom_chord_depth)},
                            {"web_depth", f(g.web_depth)},
                            {"ply", f(g.ply)},
                            {"buttcut", f(g.buttcut)},
                            {"heel_height", f(g.heel_height)},
                            {"scarf_total", f(g.scarf_total)},
                            {"peak_x", f(g.peak_x)},
                            {"peak_y", f(g.peak_y)},
                            {"bottom_chord_top", f(g.bottom_chord_top)},
                            {"normal_members", from_members(g.normal_members).release().ptr()},
                            {"gable_members", from_members(g.gable_members).release().ptr()},
                            {"heel_type", PyUnicode_FromString(g.heel_type.c_str())},
                            {"wedge_depth", opt(g.wedge_depth)},
                            {"slider_depth", opt(g.slider_depth)},
                            {"gable_factor_left", PyLong_FromLongLong(g.gable_factor_left)},
                            {"gable_factor_right", PyLong_FromLongLong(g.gable_factor_right)},
                            {"gable_slider_left", f(g.gable_slider_left)},
                            {"gable_slider_right", f(g.gable_slider_right)}});
}

nb::object from_station(const fink::TrussStation& s) {
    nb::handle cls = fink_records().station.get();
    // A missing truss number becomes None.
    nb::object number = s.truss_number ? nb::object(nb::int_(*s.truss_number)) : nb::none();
    return cls(nb::str(s.name.c_str()), nb::float_(s.station), nb::str(s.geometry_kind.c_str()), number);
}

nb::object from_array_plan(const fink::TrussArrayPlan& p) {
    nb::handle cls = fink_records().array_plan.get();
    nb::list removed;
    // Each removed number may be a big integer given as digits, as handled by removed_number. The
    // lists are turned into tuples in the call below.
    for (const auto& n : p.removed_truss_numbers) removed.append(removed_number(n));
    nb::list stations;
    for (const auto& s : p.stations) stations.append(from_station(s));
    return cls(nb::float_(p.array_length), nb::float_(p.spacing), nb::float_(p.ply), nb::str(p.gable_mode.c_str()),
               nb::int_(p.truss_count), nb::bool_(p.uses_removal_array), nb::tuple(removed), nb::tuple(stations));
}

void RecordShape::set(nb::handle cls) {
    // The class is stored first. The names are then read from __dataclass_fields__, a dict that
    // keeps insertion order, so names_ follows the declared field order.
    cls_.set(cls);
    nb::object fields = check(PyObject_GetAttrString(cls.ptr(), "__dataclass_fields__"));
    for (nb::handle name : fields) {
        // PyUnicode_InternInPlace may swap the pointer for an equal string that is already
        // interned, so it needs a reference it owns. That local reference is dropped once held has
        // been set.
        PyObject* interned = nb::borrow(name).release().ptr();
        PyUnicode_InternInPlace(&interned);
        ImportedObject held;
        held.set(interned);
        Py_DECREF(interned);
        names_.push_back(held);
    }
}

nb::object RecordShape::make(std::initializer_list<PyObject*> values) const {
    // The count check makes sure every value has a name. For example, three values for a
    // four-field class fail here and raise the SystemError below.
    bool ok = values.size() == names_.size();
    for (PyObject* v : values) ok = ok && v != nullptr;
    PyObject* obj = ok ? PyBaseObject_Type.tp_new(reinterpret_cast<PyTypeObject*>(cls_.get().ptr()),
                                                  nb::tuple().ptr(), nullptr)
                       : nullptr;
    PyObject* dict = obj ? PyObject_GenericGetDict(obj, nullptr) : nullptr;
    // If the dictionary cannot be fetched, the object is dropped, and the loop below then only
    // releases the values.
    if (obj && !dict) Py_CLEAR(obj);
    std::size_t i = 0;
    for (PyObject* v : values) {
        // The i-th value is stored under the i-th interned name, so values are matched to fields
        // by position alone.
        if (dict && PyDict_SetItem(dict, names_[i].get().ptr(), v) < 0) {
            Py_CLEAR(dict);
            Py_CLEAR(obj);
        }
        Py_XDECREF(v);
        ++i;
    }
    Py_XDECREF(dict);
    if (!obj) {
        // If a value or allocation failed, its error is already set and is kept. Only a count
        // mismatch has no error yet and gets this message.
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "record built with the wrong number of fields");
        throw nb::python_error();
    }
    return nb::steal(obj);
}

// Returns a new tuple, or nullptr with the partly filled tuple freed, so the result can go
// straight to make or new_record.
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

}  // namespace tarvok::py
