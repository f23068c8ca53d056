#include "support/templates/truss_routers.hpp"
#include "support/host/host_bridge.hpp"

#include <array>
#include <string_view>

#include "support/host/module_state.hpp"
#include "support/templates/truss_type_text.hpp"

namespace tarvok::py {

namespace nb = nanobind;
using namespace nb::literals;

namespace {

// One Common web type and the names of what handles it.
struct TrussTypeRow {
    const char* token;
    const char* solver_module;
    const char* error_class;
    const char* calculate;
    const char* resolve_heel;
    const char* plate_module;
    const char* plate_plan;
};

// In comparison order: the first equal token wins.
constexpr std::array<TrussTypeRow, 14> kTypes = {{
    {"FINK", "fink_truss_solver", "FinkCalculationError", "calculate_fink", "resolve_fink_heel",
     "fink_connector_layout", "calculate_fink_plate_plan"},
    {"KING_POST", "king_truss_solver", "KingCalculationError", "calculate_king", "resolve_king_heel",
     "king_connector_layout", "calculate_king_plate_plan"},
    {"QUEEN_POST", "queen_truss_solver", "QueenCalculationError", "calculate_queen", "resolve_queen_heel",
     "queen_connector_layout", "calculate_queen_plate_plan"},
    {"HOWE", "howe_truss_solver", "HoweCalculationError", "calculate_howe", "resolve_howe_heel",
     "howe_connector_layout", "calculate_howe_plate_plan"},
    {"FAN", "fan_truss_solver", "FanCalculationError", "calculate_fan", "resolve_fan_heel", "fan_connector_layout",
     "calculate_fan_plate_plan"},
    {"MOD_QUEEN", "modqueen_truss_solver", "ModQueenCalculationError", "calculate_modqueen",
     "resolve_modqueen_heel", "modqueen_connector_layout", "calculate_modqueen_plate_plan"},
    {"DOUBLE_FINK", "double_fink_truss_solver", "DoubleFinkCalculationError", "calculate_double_fink",
     "resolve_double_fink_heel", "double_fink_connector_layout", "calculate_double_fink_plate_plan"},
    {"DOUBLE_HOWE", "double_howe_truss_solver", "DoubleHoweCalculationError", "calculate_double_howe",
     "resolve_double_howe_heel", "double_howe_connector_layout", "calculate_double_howe_plate_plan"},
    {"MOD_FAN", "modfan_truss_solver", "ModFanCalculationError", "calculate_modfan", "resolve_modfan_heel",
     "modfan_connector_layout", "calculate_modfan_plate_plan"},
    {"TRIPLE_FINK", "triple_fink_truss_solver", "TripleFinkCalculationError", "calculate_triple_fink",
     "resolve_triple_fink_heel", "triple_fink_connector_layout", "calculate_triple_fink_plate_plan"},
    {"TRIPLE_HOWE", "triple_howe_truss_solver", "TripleHoweCalculationError", "calculate_triple_howe",
     "resolve_triple_howe_heel", "triple_howe_connector_layout", "calculate_triple_howe_plate_plan"},
    {"QUAD_FINK", "quad_fink_truss_solver", "QuadFinkCalculationError", "calculate_quad_fink",
     "resolve_quad_fink_heel", "quad_fink_connector_layout", "calculate_quad_fink_plate_plan"},
    {"QUAD_HOWE", "quad_howe_truss_solver", "QuadHoweCalculationError", "calculate_quad_howe",
     "resolve_quad_howe_heel", "quad_howe_connector_layout", "calculate_quad_howe_plate_plan"},
    {"PENTA_HOWE", "penta_howe_truss_solver", "PentaHoweCalculationError", "calculate_penta_howe",
     "resolve_penta_howe_heel", "penta_howe_connector_layout", "calculate_penta_howe_plate_plan"},
}};

// Run-together spellings, in comparison order, and the token each stands for.
struct TypeAlias {
    const char* text;
    const char* token;
};
constexpr std::array<TypeAlias, 11> kAliases = {{
    {"KINGPOST", "KING_POST"},
    {"QUEENPOST", "QUEEN_POST"},
    {"MODQUEEN", "MOD_QUEEN"},
    {"DOUBLEFINK", "DOUBLE_FINK"},
    {"DOUBLEHOWE", "DOUBLE_HOWE"},
    {"MODFAN", "MOD_FAN"},
    {"TRIPLEFINK", "TRIPLE_FINK"},
    {"TRIPLEHOWE", "TRIPLE_HOWE"},
    {"QUADFINK", "QUAD_FINK"},
    {"QUADHOWE", "QUAD_HOWE"},
    {"PENTAHOWE", "PENTA_HOWE"},
}};

nb::object interned(const char* text) { return check_python(PyUnicode_InternFromString(text)); }

// Texts the normaliser and the dispatchers hand to the host.
struct RouterTexts {
    ImportedObject get, key, fink;
    std::array<ImportedObject, kAliases.size()> alias_tokens;
};
RouterTexts g_texts;

void init_router_texts() {
    init_truss_type_text();
    if (g_texts.get.is_set()) return;
    g_texts.get.set(interned("get"));
    g_texts.key.set(interned("truss_type"));
    g_texts.fink.set(interned("FINK"));
    for (std::size_t i = 0; i < kAliases.size(); ++i) g_texts.alias_tokens[i].set(interned(kAliases[i].token));
}

// The content of a text object, when it is a text of ASCII characters only;
// none of the table's texts can equal anything else.
bool ascii_view(nb::handle text, std::string_view& view) {
    PyObject* p = text.ptr();
    if (!PyUnicode_Check(p) || !PyUnicode_IS_ASCII(p)) return false;
    view = std::string_view(static_cast<const char*>(PyUnicode_DATA(p)), static_cast<std::size_t>(PyUnicode_GET_LENGTH(p)));
    return true;
}

// Index of the first entry whose text equals `text`, or -1.
template <class Table, class Field>
int index_of(const Table& table, Field field, nb::handle text) {
    std::string_view view;
    if (!ascii_view(text, view)) return -1;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (view == table[i].*field) return static_cast<int>(i);
    return -1;
}

// A false value counts as "FINK"; anything else takes the text steps, and a
// run-together spelling becomes its token. The result is never compared with
// the tokens here.
nb::object normalize(nb::handle value) {
    const int truth = PyObject_IsTrue(value.ptr());
    if (truth < 0) throw nb::python_error();
    if (!truth) return nb::borrow(g_texts.fink.get());
    nb::object normalized = truss_type_text(value);
    const int alias = index_of(kAliases, &TypeAlias::text, normalized);
    return alias < 0 ? normalized : nb::borrow(g_texts.alias_tokens[alias].get());
}

// What one dispatcher finds at call time: the router module's namespace, the
// name of each row's target in it, and its own error for a type outside the
// table. Made once at import and kept for the life of the process.
struct Dispatcher {
    nb::handle globals;
    std::array<nb::handle, kTypes.size()> targets;
    nb::handle error_class;
    nb::handle message_prefix;
};

Dispatcher* new_dispatcher(nb::module_& m, const char* TrussTypeRow::*target, const char* error_class,
                           const char* message_prefix) {
    auto* d = new Dispatcher;  // kept with the module's functions, never freed
    d->globals = nb::handle(PyModule_GetDict(m.ptr())).inc_ref();
    for (std::size_t i = 0; i < kTypes.size(); ++i) d->targets[i] = interned(kTypes[i].*target).release();
    d->error_class = nb::object(m.attr(error_class)).release();
    d->message_prefix = check_python(PyUnicode_FromString(message_prefix)).release();
    return d;
}

// raise error_class(message_prefix + truss_type), with no cause.
[[noreturn]] void raise_unsupported(const Dispatcher& d, nb::handle truss_type) {
    nb::object message = check_python(PyUnicode_Concat(d.message_prefix.ptr(), truss_type.ptr()));
    nb::object exc = check_python(PyObject_CallOneArg(d.error_class.ptr(), message.ptr()));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exc.ptr())), exc.ptr());
    throw nb::python_error();
}

// The target of parameters.get("truss_type", "FINK"), read once, as the
// router module holds it now (a global of the module).
nb::object target_for(const Dispatcher& d, nb::handle parameters) {
    PyObject* get_args[] = {parameters.ptr(), g_texts.key.get().ptr(), g_texts.fink.get().ptr()};
    nb::object raw = check_python(PyObject_VectorcallMethod(g_texts.get.get().ptr(), get_args, 3, nullptr));
    nb::object truss_type = normalize(raw);
    const int row = index_of(kTypes, &TrussTypeRow::token, truss_type);
    if (row < 0) raise_unsupported(d, truss_type);
    nb::handle name = d.targets[static_cast<std::size_t>(row)];
    PyObject* target = PyDict_GetItemWithError(d.globals.ptr(), name.ptr());
    if (!target) {
        if (!PyErr_Occurred()) PyErr_Format(PyExc_NameError, "name '%U' is not defined", name.ptr());
        throw nb::python_error();
    }
    return nb::borrow(target);
}

template <std::size_t N>
nb::object call(const nb::object& target, PyObject* const (&args)[N]) {
    return check_python(PyObject_Vectorcall(target.ptr(), args, N, nullptr));
}

void define_truss_dispatcher(nb::module_& m, const char* name, const char* TrussTypeRow::*target,
                             const char* signature) {
    const Dispatcher* d = new_dispatcher(m, target, "FinkCalculationError", "Unsupported Common truss type: ");
    m.def(name, [d](nb::handle parameters, nb::handle unit_system) {
        nb::object fn = target_for(*d, parameters);
        return call(fn, {parameters.ptr(), unit_system.ptr()});
    }, "parameters"_a.none(), "unit_system"_a.none(), nb::sig(signature));
}

}  // namespace

void define_truss_type_router(nb::module_& m) {
    init_router_texts();
    // Bound in this order; the first missing module or name fails the import
    // as `from ... import ...` would.
    m.attr("Mapping") = import_attr("typing", "Mapping");
    for (const TrussTypeRow& row : kTypes)
        for (const char* name : {row.error_class, row.calculate, row.resolve_heel})
            m.attr(name) = package_attr(row.solver_module, name);

    nb::object supported = check_python(PySet_New(nullptr));
    for (const TrussTypeRow& row : kTypes)
        if (PySet_Add(supported.ptr(), interned(row.token).ptr()) < 0) throw nb::python_error();
    m.attr("SUPPORTED_COMMON_TRUSS_TYPES") = supported;

    m.def("normalize_common_truss_type", [](nb::handle value) { return normalize(value); }, "value"_a.none(),
          nb::sig("def normalize_common_truss_type(value: object) -> str"),
          "The captured truss type as one of the Common type tokens where it names one: a false value is "
          "\"FINK\"; otherwise its text, stripped, upper-cased, blanks turned into \"_\", run-together "
          "spellings mapped to their token.");
    define_truss_dispatcher(m, "calculate_common_truss", &TrussTypeRow::calculate,
                            "def calculate_common_truss(parameters: Mapping[str, object], unit_system: str)");
    define_truss_dispatcher(m, "resolve_common_heel", &TrussTypeRow::resolve_heel,
                            "def resolve_common_heel(parameters: Mapping[str, object], unit_system: str)");
}

void define_connector_type_router(nb::module_& m) {
    init_router_texts();
    // Bound in this order; the first missing module or name fails the import
    // as `from ... import ...` would.
    m.attr("Mapping") = import_attr("typing", "Mapping");
    m.attr("FinkPlateCalculationError") = package_attr(kTypes.front().plate_module, "FinkPlateCalculationError");
    for (const TrussTypeRow& row : kTypes) m.attr(row.plate_plan) = package_attr(row.plate_module, row.plate_plan);
    m.attr("normalize_common_truss_type") = package_attr("truss_type_router", "normalize_common_truss_type");

    const Dispatcher* d = new_dispatcher(m, &TrussTypeRow::plate_plan, "FinkPlateCalculationError",
                                         "Unsupported Common truss type for plates: ");
    m.def("calculate_common_plate_plan", [d](nb::handle geometry, nb::handle parameters, nb::handle unit_system) {
        nb::object fn = target_for(*d, parameters);
        return call(fn, {geometry.ptr(), parameters.ptr(), unit_system.ptr()});
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none(),
          nb::sig("def calculate_common_plate_plan(geometry, parameters: Mapping[str, object], unit_system: str)"));
}

}  // namespace tarvok::py
