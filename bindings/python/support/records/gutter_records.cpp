/*
 * Defines the gutter planner's three record classes at import and turns a core FinkGutterPlan into
 * them. define_gutter_records must run before gutter_plan_record, which fills the shapes stored in
 * g_classes. Each record's fields are passed as new references in declared field order. The style
 * and material texts and the downspout centre lines are built once per plan and shared by
 * reference across the records.
 */
#include "support/records/gutter_records.hpp"
#include "support/host/host_bridge.hpp"

#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

namespace {

// Set once by define_gutter_records and read by every later gutter_plan_record call.
struct GutterClasses {
    RecordShape gutter, downspout, plan;
};

GutterClasses g_classes;

// Returns a new reference to True or False.
PyObject* new_bool(bool v) { return PyBool_FromLong(v ? 1 : 0); }

}  // namespace

void define_gutter_records(nb::module_& m) {
    // anchor_x defaults to 0.0 and path_xy to an empty tuple; every other field is required. The
    // order of this list is the order make() expects.
    g_classes.gutter.set(define_record(
        m, "GutterSolid",
        {{"name", {}}, {"side", {}}, {"style", {}}, {"profile", {}}, {"y_min", {}}, {"y_max", {}},
         {"material_id", {}}, {"anchor_x", nb::float_(0.0)}, {"path_xy", nb::tuple()}},
        "One eave gutter: its counter-clockwise X/Z section hung from the finish-fascia anchor, extruded from y_min "
        "to y_max, or swept along path_xy when it wraps the roof returns."));
    g_classes.downspout.set(define_record(
        m, "DownspoutSolid",
        {{"name", {}}, {"side", {}}, {"end", {}}, {"section_type", {}}, {"centerline", {}}, {"y_center", {}},
         {"section_depth", {}}, {"section_width", {}}, {"diameter", {}}, {"material_id", {}}},
        "One downspout: its section swept along an X/Z centre line from the gutter outlet to the foot, at y_center."));
    g_classes.plan.set(define_record(
        m, "FinkGutterPlan",
        {{"enabled", {}}, {"deferred_for_wrapped_return", {}}, {"style", {}}, {"material_id", {}},
         {"gutter_extension", {}}, {"vertical_offset", {}}, {"gutters", {}}, {"downspouts", {}}},
        "The gutters of a Common truss assembly: the left and right eave gutters and the four downspouts."));
}

nb::object gutter_plan_record(const gutter::FinkGutterPlan& plan) {
    // Texts and lines that repeat across the records are made once.
    const nb::object style = nb::str(gutter::style_token(plan.style));
    const nb::object material = nb::str(plan.material_id.data(), plan.material_id.size());
    // The tuple is sized up front, and slot k receives the record built for gutter k.
    nb::object gutters = check_python(PyTuple_New(static_cast<Py_ssize_t>(plan.gutters.size())));
    for (std::size_t k = 0; k < plan.gutters.size(); ++k) {
        const gutter::GutterSolid& g = plan.gutters[k];
        nb::object record = g_classes.gutter.make(
            {new_text(g.name), new_text(g.side), new_ref(style), new_ref(from_points(g.profile)),
             new_float(g.y_min), new_float(g.y_max), new_ref(material), new_float(g.anchor_x),
             new_ref(from_points(g.path_xy))});
        // release() hands the record's reference to the tuple, which steals it.
        PyTuple_SET_ITEM(gutters.ptr(), static_cast<Py_ssize_t>(k), record.release().ptr());
    }
    std::vector<nb::object> lines;
    // One tuple is built per centre line and shared by every downspout that indexes it. lines.at
    // throws std::out_of_range for a bad index rather than reading past the end.
    for (const gutter::PlanLine& line : plan.centerlines) lines.push_back(from_points(line));
    nb::object downspouts = check_python(PyTuple_New(static_cast<Py_ssize_t>(plan.downspouts.size())));
    // section_type is built only when there are downspouts; a plan without them gets an empty
    // tuple.
    if (!plan.downspouts.empty()) {
        const nb::object section_type = nb::str(plan.section_type);
        for (std::size_t k = 0; k < plan.downspouts.size(); ++k) {
            const gutter::DownspoutSolid& d = plan.downspouts[k];
            // Depth, width and diameter come from the plan, so every downspout carries the same
            // section size.
            nb::object record = g_classes.downspout.make(
                {new_text(d.name), new_text(d.side), new_text(d.end), new_ref(section_type),
                 new_ref(lines.at(d.centerline)), new_float(d.y_center), new_float(plan.section_depth),
                 new_float(plan.section_width), new_float(plan.diameter), new_ref(material)});
            PyTuple_SET_ITEM(downspouts.ptr(), static_cast<Py_ssize_t>(k), record.release().ptr());
        }
    }
    // deferred_for_wrapped_return is always False in records built here.
    return g_classes.plan.make({new_bool(plan.enabled), new_bool(false), new_ref(style), new_ref(material),
                                new_float(plan.gutter_extension), new_float(plan.vertical_offset), new_ref(gutters),
                                new_ref(downspouts)});
}

}  // namespace tarvok::py
