// Records are frozen dataclasses created once, in the module that owns them;
// other modules fetch the same class object from the owner. Conversions
// between core structs and records live here too.
#pragma once

#include <nanobind/nanobind.h>

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "fink/records.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"

namespace tarvok::py {

namespace nb = nanobind;

struct FieldSpec {
    const char* name;
    nb::object default_value;  // invalid handle: no default
};

// Defines a frozen dataclass `name` in `module`.
nb::object define_record(nb::module_& module, const char* name, std::initializer_list<FieldSpec> fields,
                         const char* doc);

// Record classes owned by other modules are resolved at import: see
// module_state.hpp.

// dataclasses.replace(obj, **changes)
nb::object replace_record(nb::handle obj, nb::dict changes);

// ---- attribute reading (duck typing) ----
nb::object attr(nb::handle obj, const char* name);
double attr_float(nb::handle obj, const char* name);
fink::Point to_point(nb::handle point);
std::vector<fink::Point> to_points(nb::handle points);
fink::MemberProfile to_member(nb::handle member);
std::vector<fink::MemberProfile> to_members(nb::handle members);

// Reads the named FinkGeometry attributes of `obj`, in the order given, into a
// core geometry; fields not named keep their defaults.
fink::FinkGeometry to_geometry(nb::handle obj, std::initializer_list<const char*> fields);
fink::FinkGeometry to_geometry(nb::handle obj, std::span<const char* const> fields);

// ---- core -> records ----
nb::object from_points(const std::vector<fink::Point>& points);
nb::object from_member(const fink::MemberProfile& member);
// A MemberProfile record whose name is the given host object, unchanged.
nb::object member_named(nb::handle name, const fink::MemberProfile& member);
nb::object from_members(const std::vector<fink::MemberProfile>& members);
nb::object from_heel_plan(const fink::FinkHeelPlan& plan);
nb::object from_geometry(const fink::FinkGeometry& geometry);
nb::object from_station(const fink::TrussStation& station);
nb::object from_array_plan(const fink::TrussArrayPlan& plan);
nb::object optional_float(const std::optional<double>& v);
nb::object removed_number(const fink::RemovedNumber& n);

// A record of a frozen dataclass that we defined ourselves, built without its
// generated __init__: each field lands in the instance dictionary as __init__
// would put it. Every value is a new reference that the call takes over
// (nullptr after a failed allocation is allowed: the call then raises).
nb::object new_record(nb::handle cls, std::initializer_list<std::pair<const char*, PyObject*>> fields);

// A record class of ours with its field names interned once, at import:
// records are then built field by field in declaration order without making
// or hashing a name per field (as new_record does, without __init__).
class RecordShape {
public:
    // `cls` is a frozen dataclass made by define_record.
    void set(nb::handle cls);
    // `values`: one new reference per field, in field order; taken over
    // (nullptr after a failed allocation is allowed: the call then raises).
    nb::object make(std::initializer_list<PyObject*> values) const;

private:
    ImportedObject cls_;
    std::vector<ImportedObject> names_;
};

// New references for record fields (new_record and RecordShape::make take
// them over; nullptr after a failed allocation).
inline PyObject* new_text(std::string_view s) { return new_host_text(s); }
inline PyObject* new_text(const char* s) { return new_host_text(s); }
inline PyObject* new_float(double v) { return PyFloat_FromDouble(v); }
inline PyObject* new_ref(nb::handle h) { return nb::borrow(h).release().ptr(); }
// (x, y, z) as a tuple of three floats.
PyObject* new_triple(const std::array<double, 3>& v);

}  // namespace tarvok::py
