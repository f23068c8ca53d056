// tarvok_truss_core.hurricane_tie_planner: the hurricane clips at the two
// bearings of every normal truss. Imports nothing of the package: the truss
// is read by attribute, and only when ties are on.
#include <nanobind/nanobind.h>

#include "support/host/module_def.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/host/param_readers.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"
#include "support/records/text_set.hpp"
#include "ties/hurricane_ties.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Filled at import by set(); make() takes its values in the order of the field list given to
// define_record.
RecordShape g_spec;
RecordShape g_plan;

// Returns a new raw reference to a HurricaneTieSpec record with its fields in record order, for
// plan_record to collect.
PyObject* spec_record(const ties::HurricaneTieSpec& s) {
    return g_spec.make({new_text(s.name), new_text(s.asset_id), new_text(s.side), new_triple(s.location),
                        new_float(s.rotation_z)})
        .release()
        .ptr();
}

// Collects one spec record per normal tie into a tuple. It then builds FinkTiePlan from enabled,
// tie type, inset and that tuple, in field order.
nb::object plan_record(const ties::FinkTiePlan& plan) {
    std::vector<PyObject*> normal;
    for (const auto& s : plan.normal_ties) normal.push_back(spec_record(s));
    return g_plan.make({PyBool_FromLong(plan.enabled), new_text(plan.tie_type), new_float(plan.tie_inset),
                        tuple_of(std::move(normal)).release().ptr(), PyTuple_New(0)});
}

}  // namespace

TARVOK_MODULE(hurricane_tie_planner, m) {
    m.doc() = "Hurricane ties: the two clips at the bearings of every normal truss.";

    init_shared_objects();
    define_error_class(m, "FinkTieCalculationError", PyExc_ValueError,
                       "Raised when the hurricane ties of a truss cannot be planned.");
    g_spec.set(define_record(m, "HurricaneTieSpec",
                             {{"name", {}}, {"asset_id", {}}, {"side", {}}, {"location", {}}, {"rotation_z", {}}},
                             "One hurricane clip in truss-local coordinates: hardware asset, side, insertion "
                             "point and turn about Z."));
    g_plan.set(define_record(m, "FinkTiePlan",
                             {{"enabled", {}}, {"tie_type", {}}, {"tie_inset", {}}, {"normal_ties", {}},
                              {"gable_ties", {}}},
                             "The hurricane ties of a truss array: the clips of every normal truss."));
    // Exposes the core's supported tie types to Python as a text set.
    m.attr("_SUPPORTED_TIES") = text_set(ties::kSupportedTies);

    define_fixed_inches(m);

    define_reader_family(m, ties::kTieReaders);

    // Public entry point, and each argument may be None. The three arguments are wrapped for the
    // core, and the resulting plan becomes a FinkTiePlan record.
    m.def("calculate_fink_tie_plan", [](nb::object geometry, nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            return plan_record(ties::calculate_fink_tie_plan(PyValue(geometry), PyParameters(parameters),
                                                             PyValue(unit_system)));
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none());
}
