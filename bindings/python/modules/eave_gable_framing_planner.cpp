// tarvok_truss_core.eave_gable_framing_planner: sub-fascia along both eaves,
// rake boards at the gable ends and gable outlookers under the gable
// overhangs, as framing solids extruded along the building.
#include <nanobind/nanobind.h>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framing/framing.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_def.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"
#include "support/templates/roof_module.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Set once while the module is imported.
RecordShape g_solid;
// Shape of FinkEaveGableFramingPlan records, as g_solid is the shape of FramingSolid records; both
// are filled by define_record in the module body, ahead of the m.def calls that use them.
RecordShape g_plan;

// Returns a new reference to True or False. make() takes ownership of every pointer it is handed,
// as the release() calls in plan_record show, so each field must be a new reference like this one.
PyObject* new_bool(bool v) { return PyBool_FromLong(v ? 1 : 0); }

// A gable factor as the host integer it stands for.
nb::object factor_object(const framing::GableFactor& factor) {
    // A factor that carries a stored host value gives back that same object with a new reference,
    // and no one is added to it.
    if (factor.stored) return nb::borrow(object_of(*factor.stored));
    // Below 2^53 in magnitude a double holds every integer exactly and fits a long long, so the +1
    // is done in C; for example, rounded 3.0 gives the host integer 4.
    if (std::fabs(factor.rounded) < 9007199254740992.0)
        return check(PyLong_FromLongLong(static_cast<long long>(factor.rounded) + 1));
    // At 2^53 or more the double first becomes an arbitrary-size host integer and one is added in
    // host arithmetic, so the sum can't overflow a long long.
    nb::object rounded = check(PyLong_FromDouble(factor.rounded));
    nb::object one = check(PyLong_FromLong(1));
    return check(PyNumber_Add(rounded.ptr(), one.ptr()));
}

// The objects the records of one call share: one tuple per profile (the
// front and back solids of a station hold the same one) and one str per
// kind, side and location.
class SolidObjects {
public:
    SolidObjects() = default;
    // Copying is deleted because the destructor drops the references the caches hold; a copy would
    // drop each of them a second time.
    SolidObjects(const SolidObjects&) = delete;
    SolidObjects& operator=(const SolidObjects&) = delete;
    // Drops the one reference the cache holds for each object. Profile slots use Py_XDECREF
    // because try_emplace stores a null slot first, and that slot stays null if from_points
    // throws.
    ~SolidObjects() {
        for (auto& [profile, obj] : profiles_) Py_XDECREF(obj);
        for (auto& [text, obj] : texts_) Py_DECREF(obj);
    }
    // Keyed on the shared profile's address, so every solid pointing at one profile gets the same
    // tuple. Each call returns a fresh reference for the caller's record, while the cache keeps
    // its own.
    PyObject* profile(const framing::SharedProfile& profile) {
        auto [it, added] = profiles_.try_emplace(profile.get(), nullptr);
        if (added) it->second = from_points(*profile).release().ptr();
        return new_ref(it->second);
    }
    // The few texts of kinds, sides and locations (static texts of the core).
    PyObject* text(const char* s) {
        // Linear search, first by pointer and then by strcmp, so equal texts reached through
        // different pointers still share one str.
        for (auto& [t, obj] : texts_) {
            if (t == s || std::strcmp(t, s) == 0) return new_ref(obj);
        }
        // If new_text fails, the null result goes back to the caller and nothing is cached.
        PyObject* obj = new_text(s);
        // The cache takes an extra reference, and the one from new_text goes to the caller. The
        // pointer s itself is kept as the key, so it must stay valid for the life of this object.
        if (obj) texts_.emplace_back(s, new_ref(obj));
        return obj;
    }

private:
    // Holds one owned reference per value; a null value marks a profile whose tuple could not be
    // built.
    std::unordered_map<const framing::Profile*, PyObject*> profiles_;
    // Keys are the callers' char pointers, not copies of the text.
    std::vector<std::pair<const char*, PyObject*>> texts_;
};

// The argument order must match the FramingSolid fields as defined in the module body. name gets a
// fresh str for each solid; kind, side and location share str objects through the cache.
nb::object solid_record(const framing::FramingSolid& s, SolidObjects& objects) {
    return g_solid.make({new_text(s.name), objects.text(s.kind), objects.profile(s.profile), new_float(s.y_min),
                         new_float(s.y_max), new_float(s.grain_angle), objects.text(s.side),
                         objects.text(s.location), PyLong_FromLongLong(s.panel_index), new_bool(s.structural)});
}

// solids.append(record) for each solid made, in order.
void append_records(nb::handle solids, const std::vector<framing::FramingSolid>& made) {
    // One cache serves every solid of this call, so the front and back solids of a station share a
    // single profile tuple.
    SolidObjects objects;
    // Every record is built before any is appended, so a failure while building leaves the
    // caller's list untouched.
    std::vector<nb::object> records;
    records.reserve(made.size());
    for (const framing::FramingSolid& s : made) records.push_back(solid_record(s, objects));
    for (const nb::object& r : records) {
        // An exact list takes PyList_Append directly. Any other object, a list subclass included,
        // goes through its own append method. A failure partway leaves the earlier records
        // appended.
        if (PyList_CheckExact(solids.ptr())) {
            if (PyList_Append(solids.ptr(), r.ptr()) < 0) throw_host_error();
        } else {
            check(PyObject_CallMethod(solids.ptr(), "append", "O", r.ptr()));
        }
    }
}

// A component on the records read lazily, its solids appended to the
// caller's list when it succeeds; its own result returned.
template <class Component>
decltype(auto) run_component(nb::handle solids, nb::handle geometry, nb::handle array_plan, Component&& component) {
    // The geometry and the array plan are wrapped once; truss and array read them through these
    // wrappers.
    PyValue g(nb::borrow(geometry)), a(nb::borrow(array_plan));
    LazyRecord truss(g), array(a);
    std::vector<framing::FramingSolid> made;
    // The branch is chosen at compile time from the component's return type. A void component
    // makes this function return nothing, and any other component has its result returned.
    if constexpr (std::is_void_v<decltype(component(made, truss, array))>) {
        component(made, truss, array);
        // Solids reach the caller's list only after the component returns; if the component
        // throws, nothing is appended.
        append_records(solids, made);
    } else {
        auto result = component(made, truss, array);
        append_records(solids, made);
        return result;
    }
}

nb::object plan_record(const framing::FramingPlan& plan) {
    SolidObjects objects;
    // PyTuple_SET_ITEM steals each record's reference, so the tuple owns the records once filled.
    // All solids of the plan share one SolidObjects cache.
    nb::object solids = check(PyTuple_New(static_cast<Py_ssize_t>(plan.solids.size())));
    for (std::size_t i = 0; i < plan.solids.size(); ++i)
        PyTuple_SET_ITEM(solids.ptr(), static_cast<Py_ssize_t>(i),
                         solid_record(plan.solids[i], objects).release().ptr());
    const framing::OutlookerResult& o = plan.outlookers;
    // The factors are built as nb::object before make, so their references are owned until
    // release() hands them over.
    nb::object left = factor_object(o.left);
    nb::object right = factor_object(o.right);
    // The second field, deferred_for_roof_return, is written False for every plan built here; the
    // remaining fields follow the FinkEaveGableFramingPlan field order.
    return g_plan.make({new_bool(plan.advanced_enabled), new_bool(false), new_bool(plan.sub_fascia_enabled),
                        new_bool(plan.rake_board_enabled), new_bool(plan.outlooker_enabled), new_bool(o.structural),
                        new_text(plan.fascia_type), new_float(o.width), new_float(o.depth), left.release().ptr(),
                        right.release().ptr(), solids.release().ptr()});
}

}  // namespace

TARVOK_MODULE(eave_gable_framing_planner, m) {
    m.doc() = "Eave and gable framing of a Common truss assembly: sub-fascia along both eaves, rake boards at the "
              "gable ends and gable outlookers under the gable overhangs.";

    // Sets up the shared roof-planner state from the framing readers, with the docstring of the
    // module's error.
    init_roof_planner_module(m, framing::kFramingReaders,
                             "Raised when the eave and gable framing cannot be planned from the given parameters.",
                             true);

    // The field order here fixes the order in which solid_record passes values to make. The last
    // four fields carry defaults: an empty str for side and location, 0 and False.
    g_solid.set(define_record(
        m, "FramingSolid",
        {{"name", {}}, {"kind", {}}, {"profile", {}}, {"y_min", {}}, {"y_max", {}}, {"grain_angle", {}},
         {"side", nb::str("")}, {"location", nb::str("")}, {"panel_index", nb::int_(0)},
         {"structural", nb::bool_(false)}},
        "One framing board: a counter-clockwise X/Z profile extruded along Y from y_min to y_max, with its grain "
        "direction, side, gable end and outlooker panel number."));
    // The field order here fixes the order of the values plan_record passes to make.
    g_plan.set(define_record(
        m, "FinkEaveGableFramingPlan",
        {{"advanced_enabled", {}}, {"deferred_for_roof_return", {}}, {"sub_fascia_enabled", {}},
         {"rake_board_enabled", {}}, {"outlooker_enabled", {}}, {"structural_outlookers", {}}, {"fascia_type", {}},
         {"outlooker_width", {}}, {"outlooker_depth", {}}, {"gable_factor_left", {}}, {"gable_factor_right", {}},
         {"solids", {}}},
        "The eave and gable framing of a truss array: the component switches, the sub-fascia type, the outlooker "
        "section and gable factors, and the solids (sub-fascia, rake boards, outlookers)."));

    // For a unit that is exactly "IMPERIAL" the value comes back unchanged. Any other unit, METRIC
    // or an unknown text alike, gets the inch value multiplied by 25.4 in host arithmetic, so 2
    // becomes 50.8.
    m.def("_fixed_inches", [](nb::object value, nb::object unit_system) {
        return guarded([&]() -> nb::object {
            if (exact_unit(unit_system) == "IMPERIAL") return value;
            nb::object factor = check(PyFloat_FromDouble(25.4));
            return check(PyNumber_Multiply(value.ptr(), factor.ptr()));
        });
    }, "value"_a.none(), "unit_system"_a.none());

    m.def("_top_chord_eaves", [](nb::object geometry) {
        return guarded([&] {
            // Returns the left and right eave values as the host objects they were read from, as a
            // pair.
            framing::TopChordEaves eaves = framing::top_chord_eaves(PyValue(geometry));
            return nb::make_tuple(object_of(*eaves.left), object_of(*eaves.right));
        });
    }, "geometry"_a.none());

    m.def("_append_sub_fascia", [](nb::object solids, nb::object geometry, nb::object array_plan,
                                   nb::object parameters, nb::object roof_return_plan) {
        return guarded([&] {
            // The component returns the fascia type as a C++ string, and it is returned to the
            // caller as a str after the sub-fascia solids are appended.
            std::string type = run_component(solids, geometry, array_plan, [&](auto& made, auto& truss, auto& array) {
                return framing::append_sub_fascia(made, truss, array, PyParameters(parameters),
                                                  PyValue(roof_return_plan));
            });
            return nb::str(type.data(), type.size());
        });
    }, "solids"_a.none(), "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(),
       "roof_return_plan"_a.none() = nb::none());

    m.def("_append_rake_boards", [](nb::object solids, nb::object geometry, nb::object array_plan,
                                    nb::object parameters, nb::object fascia_type, nb::object roof_return_plan) {
        guarded([&] {
            run_component(solids, geometry, array_plan, [&](auto& made, auto& truss, auto& array) {
                // Only a fascia_type equal to the text "SQUARE" sets the square flag; any other
                // value, None included, passes false.
                framing::append_rake_boards(made, truss, array, PyParameters(parameters),
                                            PyValue(fascia_type).equals_text("SQUARE"), PyValue(roof_return_plan));
            });
        });
    }, "solids"_a.none(), "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(),
       "fascia_type"_a.none(), "roof_return_plan"_a.none() = nb::none());

    m.def("_append_outlookers", [](nb::object solids, nb::object geometry, nb::object array_plan,
                                   nb::object roof_envelope, nb::object parameters, nb::object unit_system,
                                   nb::object roof_return_plan) {
        return guarded([&] {
            // r is available once the outlooker solids have been appended. The tuple holds width,
            // depth, the left and right gable factors as host integers, and the structural flag.
            framing::OutlookerResult r = run_component(solids, geometry, array_plan, [&](auto& made, auto& truss,
                                                                                         auto& array) {
                return framing::append_outlookers(made, truss, array, PyValue(roof_envelope), PyParameters(parameters),
                                                  exact_unit(unit_system), PyValue(roof_return_plan));
            });
            return nb::make_tuple(r.width, r.depth, factor_object(r.left), factor_object(r.right), r.structural);
        });
    }, "solids"_a.none(), "geometry"_a.none(), "array_plan"_a.none(), "roof_envelope"_a.none(),
       "parameters"_a.none(), "unit_system"_a.none(), "roof_return_plan"_a.none() = nb::none());

    m.def("_kelvo_round_positive", [](nb::object value) {
        return guarded([&] {
            // value + 0.5 takes real numbers only
            if (!PyNumber_Check(value.ptr()) || PyComplex_Check(value.ptr())) {
                // The message mirrors the host's own TypeError for value + 0.5, so callers see the
                // same error either way.
                PyErr_Format(PyExc_TypeError, "unsupported operand type(s) for +: '%.200s' and 'float'",
                             Py_TYPE(value.ptr())->tp_name);
                throw_host_error();
            }
            // The rounded double becomes a host integer of any size. PyLong_FromDouble fails on
            // NaN or infinity.
            return check(PyLong_FromDouble(framing::kelvo_round_positive(py_float(value))));
        });
    }, "value"_a.none());

    m.def("_outlooker_dimensions", [](nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            auto [width, depth] = framing::outlooker_dimensions(PyParameters(parameters), exact_unit(unit_system));
            return nb::make_tuple(width, depth);
        });
    }, "parameters"_a.none(), "unit_system"_a.none());

    m.def("_outlooker_profile", [](nb::object side, nb::object last_x, nb::object geometry, nb::object outw,
                                   nb::object outd, nb::object outlook_y_offset) {
        return guarded([&] {
            // Only a side equal to "LEFT" selects the left; any other value is taken as the right
            // side.
            const bool left = PyValue(side).equals_text("LEFT");
            const double x = py_float(last_x);
            PyValue g(geometry);
            LazyRecord truss(g);
            const framing::Slope slope = framing::read_slope(truss);
            // The span is read from the geometry only for the right side; the left passes 0.
            const double span = left ? 0.0 : truss.number("span");
            return from_points(framing::outlooker_profile(left, x, slope, span, py_float(outw), py_float(outd),
                                                          py_float(outlook_y_offset)));
        });
    }, "side"_a.none(), "last_x"_a.none(), "geometry"_a.none(), "outw"_a.none(), "outd"_a.none(),
       "outlook_y_offset"_a.none());

    m.def("calculate_fink_eave_gable_framing_plan", [](nb::object geometry, nb::object array_plan,
                                                       nb::object roof_envelope, nb::object parameters,
                                                       nb::object unit_system, nb::object roof_return_plan) {
        return guarded([&] {
            // unit_system goes through as a PyValue, not as the exact_unit text the helper
            // functions use.
            return plan_record(framing::calculate_framing_plan(PyValue(geometry), PyValue(array_plan),
                                                               PyValue(roof_envelope), PyParameters(parameters),
                                                               PyValue(unit_system), PyValue(roof_return_plan)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "roof_envelope"_a.none(), "parameters"_a.none(),
       "unit_system"_a.none(), "roof_return_plan"_a.none() = nb::none());
}
