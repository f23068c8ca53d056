// tarvok_truss_core.ceiling_gypsum_planner: the gypsum-board ceiling under
// the bottom chords and its optional ceiling battens.
#include <nanobind/nanobind.h>

#include "support/host/module_def.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/host/param_readers.hpp"
#include "support/records/record_bridge.hpp"
#include "support/templates/wall_planners.hpp"
#include "walls/ceiling_gypsum.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Set once while the module is imported.
RecordShape g_gypsum;
// Like g_gypsum, this is filled in only by the module initialiser, so plan_record must not run
// before the module has finished importing.
RecordShape g_batten;
RecordShape g_plan;

// Turns a core ceiling plan into the three host record types; the gypsum slot is None when the
// plan has no gypsum, and y_min and y_max are built once and shared by the gypsum record and every
// batten record.
nb::object plan_record(const walls::CeilingPlan& plan) {
    nb::object gypsum = nb::none();
    nb::object y_min, y_max;
    if (plan.gypsum) {
        const walls::GypsumSolid& g = *plan.gypsum;
        y_min = nb::steal(new_float(g.y_min));
        y_max = nb::steal(new_float(g.y_max));
        // Values go in the field order declared for CeilingGypsumSolid below (name, profile,
        // y_min, y_max, thickness, inset), each as an owned reference: fresh values directly, the
        // shared y_min and y_max through new_ref, and the outline tuple by release.
        gypsum = g_gypsum.make({new_text("GYPSUM_CEILING"),
                                outline_tuple(g.profile).release().ptr(),
                                new_ref(y_min),
                                new_ref(y_max),
                                new_float(g.thickness),
                                new_float(g.inset)});
    }
    // The tuple is sized before it is filled, so a plan with no battens yields an empty tuple
    // rather than None; a failed allocation returns null with the host error already set, which
    // the next line raises.
    nb::object battens = nb::steal(PyTuple_New(static_cast<Py_ssize_t>(plan.battens.size())));
    if (!battens.is_valid()) throw nb::python_error();
    if (!plan.battens.empty()) {
        // A single 0.0 float object serves as the grain_angle of every batten.
        nb::object grain = nb::steal(new_float(0.0));
        for (std::size_t i = 0; i < plan.battens.size(); ++i) {
            const walls::BattenSolid& b = plan.battens[i];
            // The order matches the CeilingBattenSolid fields: name, location, station_index,
            // profile, y_min, y_max, grain_angle.
            nb::object batten = g_batten.make({new_text(b.name),
                                               new_text(b.location),
                                               PyLong_FromLongLong(b.station_index),
                                               outline_tuple(b.profile).release().ptr(),
                                               new_ref(y_min),
                                               new_ref(y_max),
                                               new_ref(grain)});
            // PyTuple_SET_ITEM takes over the reference without adding one, so the record is
            // released into the slot rather than copied.
            PyTuple_SET_ITEM(battens.ptr(), static_cast<Py_ssize_t>(i), batten.release().ptr());
        }
    }
    // The nine values follow the FinkCeilingGypsumPlan field order, and the gypsum and battens
    // objects are released into the record.
    return g_plan.make({PyBool_FromLong(plan.enabled),
                        PyBool_FromLong(plan.battens_enabled),
                        new_float(plan.thickness),
                        new_float(plan.inset),
                        new_float(plan.batten_height),
                        new_float(plan.batten_width),
                        new_float(plan.batten_spacing),
                        gypsum.release().ptr(),
                        battens.release().ptr()});
}

}  // namespace

TARVOK_MODULE(ceiling_gypsum_planner, m) {
    m.doc() = "Ceiling gypsum: the gypsum-board ceiling hung under the bottom chords of the truss array and the "
              "optional ceiling battens between them.";

    init_planner_module(m);
    // The planner's error subclasses ValueError, so callers catching ValueError also catch it.
    define_error_class(m, "FinkCeilingGypsumError", PyExc_ValueError,
                       "Raised when the ceiling gypsum cannot be planned from the given parameters.");
    define_reader_family(m, walls::kCeilingReaders);

    // Each set() stores the record type in the module's globals for plan_record; all three must be
    // set before calculate_fink_ceiling_gypsum_plan is called.
    g_gypsum.set(define_record(m, "CeilingGypsumSolid",
                               {{"name", {}}, {"profile", {}}, {"y_min", {}}, {"y_max", {}}, {"thickness", {}},
                                {"inset", {}}},
                               "The ceiling board: an X/Z profile swept from y_min to y_max along the building."));
    g_batten.set(define_record(m, "CeilingBattenSolid",
                               {{"name", {}}, {"location", {}}, {"station_index", {}}, {"profile", {}}, {"y_min", {}},
                                {"y_max", {}}, {"grain_angle", {}}},
                               "One ceiling batten: an X/Z profile swept from y_min to y_max along the building."));
    g_plan.set(define_record(m, "FinkCeilingGypsumPlan",
                             {{"enabled", {}}, {"battens_enabled", {}}, {"thickness", {}}, {"inset", {}},
                              {"batten_height", {}}, {"batten_width", {}}, {"batten_spacing", {}}, {"gypsum", {}},
                              {"battens", {}}},
                             "The ceiling of a truss array: the values read, the gypsum board (or None) and the "
                             "battens (LEFT, the REGULAR ones from left to right, RIGHT)."));

    // Every argument is declared with none(), so None is passed through to PyValue and py_float
    // instead of being rejected by the binding's type check; the result is a plain (y_min, y_max)
    // tuple.
    m.def("_longitudinal_limits", [](nb::object geometry, nb::object array_plan, nb::object inset) {
        return guarded([&] {
            auto [y_min, y_max] = walls::longitudinal_limits(PyValue(geometry), PyValue(array_plan), py_float(inset));
            return nb::make_tuple(y_min, y_max);
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "inset"_a.none());

    m.def("_batten_profile", [](nb::object center_x, nb::object top_z, nb::object width, nb::object height) {
        return guarded([&] {
            // The four conversions run left to right in one declaration, so with both center_x and
            // width invalid the error reported is the one for center_x.
            const double c = py_float(center_x), t = py_float(top_z), w = py_float(width), h = py_float(height);
            return outline_tuple(walls::batten_profile(c, t, w, h));
        });
    }, "center_x"_a.none(), "top_z"_a.none(), "width"_a.none(), "height"_a.none());

    m.def("calculate_fink_ceiling_gypsum_plan",
          [](nb::object geometry, nb::object array_plan, nb::object parameters, nb::object unit_system) {
              return guarded([&] {
                  // Parameters are wrapped as PyParameters while the other inputs are read as
                  // generic values; guarded surrounds the whole conversion of the plan into
                  // records.
                  return plan_record(walls::ceiling_gypsum_plan(PyValue(geometry), PyValue(array_plan),
                                                                PyParameters(parameters), PyValue(unit_system)));
              });
          },
          "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "unit_system"_a.none());
}
