// tarvok_truss_core.soffit_planner: finish fascia on the eaves and rakes and
// the soffits under the overhangs, or their forms around roof returns.
#include <nanobind/nanobind.h>

#include "soffit/soffit.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"
#include "support/templates/roof_module.hpp"
#include "support/records/soffit_records.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// `for x, y in points`, each coordinate through float().
soffit::Outline outline_of(nb::handle points) {
    // Each item of points must unpack into exactly two values, which become the x and y of one
    // outline point in iteration order; an empty iterable yields an empty outline.
    soffit::Outline out;
    HostIteratorPtr it = PyValue(nb::borrow(points)).iter();
    // next() returns an empty pointer once the iterator is exhausted, and that ends the loop.
    while (HostValuePtr point = it->next()) {
        std::vector<HostValuePtr> xy = point->unpack(2);
        // x is converted into a local before y is read, so when both coordinates fail to convert,
        // the error raised is the one for x.
        const double x = xy[0]->to_float();
        out.push_back({x, xy[1]->to_float()});
    }
    return out;
}

// Returns the point as a plain (x, y) tuple of floats for the host side.
nb::object point_object(const soffit::Point& p) { return nb::make_tuple(p[0], p[1]); }

// A builder call keeps the caller's own name, kind, material and side texts.
template <class Direction, class Place>
nb::object builder_solid(nb::object name, nb::object kind, nb::object points, nb::object station,
                         nb::object pushpull, nb::object material_id, nb::object side, nb::object location,
                         Direction direction, Place place) {
    // The steps run in a fixed order: outline, then direction sign, then station, then extrusion.
    // A bad value therefore raises the error of the earliest step that reads it.
    return guarded([&] {
        const soffit::Outline outline = outline_of(points);
        // direction sees the name as text and the converted outline and returns a sign that
        // multiplies the pushpull distance. For example, sign -1 with pushpull 0.75 gives an
        // extrusion of -0.75 from the station.
        const double sign = direction(py_str(name), outline);
        const double at = py_float(station);
        const soffit::Prism prism = place(outline, at, sign * py_float(pushpull));
        // The record gets new references to the caller's original name, kind, material, side and
        // location objects rather than converted copies, so their types and values come back
        // unchanged.
        return soffit_solid_record(new_ref(name), new_ref(kind), prism, new_ref(material_id), new_ref(side),
                                   new_ref(location));
    });
}

}  // namespace

TARVOK_MODULE(soffit_planner, m) {
    m.doc() = "Finish fascia and soffits of a Common truss assembly: the finish boards on the eaves and rakes and "
              "the soffit panels under the eave and gable overhangs, or their forms around hip and full roof "
              "returns.";

    // FinkGeometry, _EPSILON, FinkSoffitError and the readers.
    init_roof_planner_module(m, soffit::kSoffitReaders, "Raised when finish-fascia/soffit parameters are invalid.",
                             false);
    // The geometry, error and reader attributes come from init_roof_planner_module; these exports
    // add the array plan record type and the roof-return plan type looked up from its own package
    // module.
    m.attr("TrussArrayPlan") = fink_records().array_plan.get();
    m.attr("FinkRoofReturnPlan") = package_attr("roof_return_planner", "FinkRoofReturnPlan");
    nb::set types;
    // Collecting the type names into a Python set means a repeated entry in kSoffitTypes appears
    // only once.
    for (const char* t : soffit::kSoffitTypes) types.add(nb::str(t));
    m.attr("_SOFFIT_TYPES") = types;
    define_soffit_records(m);

    // The y station and the other arguments may be None at the binding level; any bad value fails
    // later in the float() or str() conversions inside builder_solid. side and location are
    // keyword-only and default to empty text.
    m.def("_xz_solid", [](nb::object name, nb::object kind, nb::object points, nb::object y, nb::object pushpull,
                          nb::object material_id, nb::object side, nb::object location) {
        return builder_solid(name, kind, points, y, pushpull, material_id, side, location, soffit::xz_direction,
                             soffit::xz_place);
    }, "name"_a.none(), "kind"_a.none(), "points"_a.none(), "y"_a.none(), "pushpull"_a.none(),
       "material_id"_a.none(), nb::kw_only(), "side"_a.none() = "", "location"_a.none() = "");

    // This is the same builder as _xz_solid, with the station read as z and the outline placed by
    // the xy direction and placement functions.
    m.def("_xy_solid", [](nb::object name, nb::object kind, nb::object points, nb::object z, nb::object pushpull,
                          nb::object material_id, nb::object side, nb::object location) {
        return builder_solid(name, kind, points, z, pushpull, material_id, side, location, soffit::xy_direction,
                             soffit::xy_place);
    }, "name"_a.none(), "kind"_a.none(), "points"_a.none(), "z"_a.none(), "pushpull"_a.none(),
       "material_id"_a.none(), nb::kw_only(), "side"_a.none() = "", "location"_a.none() = "");

    // The geometry is read lazily through a record view, and the left and right eave points are
    // returned as a pair of host objects.
    m.def("_top_chord_eaves", [](nb::object geometry) {
        return guarded([&] {
            PyValue g(geometry);
            LazyRecord record(g);
            auto [left, right] = soffit::top_chord_eave_points(record);
            return nb::make_tuple(object_of(*left), object_of(*right));
        });
    }, "geometry"_a.none());

    // The result maps each (side, location) corner key to a (top, bottom) pair of point tuples.
    // Index i of the endpoints also indexes kCornerSides and kCornerLocations, so those tables
    // must be at least as long as the endpoint list.
    m.def("_return_rake_endpoints", [](nb::object geometry, nb::object parameters, nb::object roof_return_plan,
                                       nb::object rake_depth) {
        return guarded([&] {
            PyValue g(geometry), r(roof_return_plan);
            LazyRecord g_record(g), r_record(r);
            const soffit::RakeEnds ends =
                soffit::return_rake_endpoints(g_record, PyParameters(parameters), r_record, py_float(rake_depth));
            nb::dict out;
            for (std::size_t i = 0; i < ends.size(); ++i)
                out[nb::make_tuple(soffit::kCornerSides[i], soffit::kCornerLocations[i])] =
                    nb::make_tuple(point_object(ends[i].top), point_object(ends[i].bottom));
            return out;
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "roof_return_plan"_a.none(), "rake_depth"_a.none());

    m.def("_return_fascia_datums", [](nb::object geometry, nb::object roof_return_plan) {
        return guarded([&] {
            PyValue g(geometry), r(roof_return_plan);
            LazyRecord g_record(g), r_record(r);
            const soffit::FasciaDatums d = soffit::return_fascia_datums(g_record, r_record);
            // The six datums come back as the left three (fx2, fy2, fy3) followed by the right
            // three.
            return nb::make_tuple(d.fx2l, d.fy2l, d.fy3l, d.fx2r, d.fy2r, d.fy3r);
        });
    }, "geometry"_a.none(), "roof_return_plan"_a.none());

    m.def("_calculate_return_soffit_plan",
          [](nb::object geometry, nb::object array_plan, nb::object parameters, nb::object roof_return_plan,
             nb::object finish_enabled, nb::object soffit_enabled, nb::object soffit_type, nb::object finish_material,
             nb::object soffit_material, nb::object ff_thk, nb::object ff_depth, nb::object soffit_thk,
             nb::object soffit_offset, nb::object soffit_ext) {
        // Only the flags and dimensions are converted into settings for the calculation.
        // soffit_type and the two materials go to the record untouched through PlanFields,
        // together with the raw objects of every converted value.
        return guarded([&] {
            // The values are recorded as given; the pieces use their truth and float().
            soffit::SoffitSettings s;
            // The flags use Python truthiness, so 0, an empty string or None all turn the piece
            // off.
            s.finish_enabled = PyValue(finish_enabled).truth();
            s.soffit_enabled = PyValue(soffit_enabled).truth();
            s.ff_thk = py_float(ff_thk);
            s.ff_depth = py_float(ff_depth);
            s.soffit_thk = py_float(soffit_thk);
            s.soffit_offset = py_float(soffit_offset);
            s.soffit_ext = py_float(soffit_ext);
            PyValue g(geometry), a(array_plan), r(roof_return_plan);
            LazyRecord g_record(g), a_record(a), r_record(r);
            const soffit::FinkSoffitPlan plan = soffit::calculate_return_soffit_plan(
                g_record, a_record, PyParameters(parameters), r_record, s);
            return soffit_plan_record(plan, PlanFields{{finish_enabled, soffit_enabled, soffit_type, finish_material,
                                                        soffit_material, ff_thk, ff_depth, soffit_thk, soffit_offset,
                                                        soffit_ext}});
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "roof_return_plan"_a.none(), nb::kw_only(),
       "finish_enabled"_a.none(), "soffit_enabled"_a.none(), "soffit_type"_a.none(), "finish_material"_a.none(),
       "soffit_material"_a.none(), "ff_thk"_a.none(), "ff_depth"_a.none(), "soffit_thk"_a.none(),
       "soffit_offset"_a.none(), "soffit_ext"_a.none());

    // This is the public entry point. unit_system is part of the signature so that callers can
    // pass it positionally, and roof_return_plan may be left out and defaults to None.
    m.def("calculate_fink_soffit_plan", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                           nb::object unit_system, nb::object roof_return_plan) {
        (void)unit_system;  // accepted and not read
        return guarded([&] {
            return soffit_plan_record(soffit::calculate_fink_soffit_plan(
                PyValue(geometry), PyValue(array_plan), PyParameters(parameters), PyValue(roof_return_plan)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "unit_system"_a.none(),
       "roof_return_plan"_a.none() = nb::none());
}
