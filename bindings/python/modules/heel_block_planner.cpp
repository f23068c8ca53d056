// tarvok_truss_core.heel_block_planner: solid heel blocks with vent holes, or
// manufactured heel panels with their plates, per truss bay and heel. Imports
// nothing of the package: the truss and the array plan are read by attribute.
#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include "heel/heel_blocks.hpp"
#include "support/host/module_def.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"
#include "support/host/param_readers.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/record_bridge.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Record classes of this module, created at import.
RecordShape g_hole;
// Each shape is filled by set() in the module body before any function is defined, and make()
// takes its values in the same order as the field list given to define_record there.
RecordShape g_block;
RecordShape g_member;
RecordShape g_plate;
RecordShape g_plan;

// Builds the records of one call, sharing repeated texts and outlines.
class Writer {
public:
    // Turns each core hole into a HeelBlockHole record from its center, axis, radius and segments.
    // Segments is always passed here, so the record's default of 24 never applies to holes built
    // by this method.
    nb::object holes(const std::vector<heel::HeelBlockHole>& holes) {
        std::vector<PyObject*> items;
        items.reserve(holes.size());
        // release() drops the nb::object's hold, leaving the new reference as a raw pointer in
        // items until the vector is moved into tuple_of.
        for (const auto& h : holes)
            items.push_back(g_hole.make({new_triple(h.center), new_triple(h.axis), new_float(h.radius),
                                         PyLong_FromLongLong(h.segments)})
                                .release()
                                .ptr());
        return tuple_of(std::move(items));
    }

    // Only the name is made fresh with new_text. Side, location and orientation come from texts_
    // and the outline from outlines_, so blocks of one call that repeat these values share them.
    // The holes tuple is built through holes().
    nb::object block(const heel::HeelBlockSolid& b) {
        return g_block.make({new_text(b.name), texts_.get(b.side), texts_.get(b.location),
                             PyLong_FromLongLong(b.panel_index), texts_.get(b.orientation), outlines_.get(b.profile),
                             new_float(b.y_min), new_float(b.y_max), holes(b.holes).release().ptr()});
    }

    // Same pattern for a panel member: the name is made fresh, and the panel name, member name,
    // side, location and outline are pooled. The X range and the grain angle follow as floats.
    nb::object member(const heel::HeelPanelMember& m) {
        return g_member.make({new_text(m.name), texts_.get(m.panel_name), texts_.get(m.member_name),
                              texts_.get(m.side), texts_.get(m.location), PyLong_FromLongLong(m.panel_index),
                              outlines_.get(m.profile), new_float(m.x_min), new_float(m.x_max),
                              new_float(m.grain_angle)});
    }

    // A plate carries its face text, pooled like the other labels, between plate_name and side,
    // which follows the HeelPanelPlate field order.
    nb::object plate(const heel::HeelPanelPlate& p) {
        return g_plate.make({new_text(p.name), texts_.get(p.panel_name), texts_.get(p.plate_name),
                             texts_.get(p.face), texts_.get(p.side), texts_.get(p.location),
                             PyLong_FromLongLong(p.panel_index), outlines_.get(p.profile), new_float(p.x_min),
                             new_float(p.x_max)});
    }

    // Builds one tuple of records for blocks, members or plates, and the private one() overloads
    // pick the builder. A vector of any other element type has no overload and does not compile.
    template <class T>
    nb::object all(const std::vector<T>& items) {
        std::vector<PyObject*> out;
        out.reserve(items.size());
        for (const T& item : items) out.push_back(one(item).release().ptr());
        return tuple_of(std::move(out));
    }

    // Booleans become Python bools through PyBool_FromLong. All three lists are built by this same
    // Writer, so blocks, members and plates of one plan share pooled texts and outlines.
    nb::object plan(const heel::FinkHeelBlockPlan& plan) {
        return g_plan.make({PyBool_FromLong(plan.enabled), new_text(plan.orientation),
                            PyBool_FromLong(plan.manufactured_panels), PyBool_FromLong(plan.holes_enabled),
                            new_float(plan.hole_diameter), all(plan.blocks).release().ptr(),
                            all(plan.panel_members).release().ptr(), all(plan.panel_plates).release().ptr()});
    }

private:
    nb::object one(const heel::HeelBlockSolid& b) { return block(b); }
    nb::object one(const heel::HeelPanelMember& m) { return member(m); }
    nb::object one(const heel::HeelPanelPlate& p) { return plate(p); }

    // The pools live as long as the Writer. Every binding below makes a temporary Writer, so
    // sharing never reaches across calls.
    TextPool texts_;
    OutlinePool outlines_;
};

// The tuple order is y1, y4, z_bottom, z_top. _panel_plates_for_bay rebuilds PlatePoints
// positionally from a four-item tuple.
nb::object plate_points_tuple(const heel::PlatePoints& p) {
    return tuple_of({new_float(p.y1), new_float(p.y4), new_float(p.z_bottom), new_float(p.z_top)});
}

// The callers below treat a false result as the non-vertical orientation or the non-left side.
bool equals_text(nb::handle value, const char* text) { return PyValue(nb::borrow(value)).equals_text(text); }

}  // namespace

TARVOK_MODULE(heel_block_planner, m) {
    m.doc() = "Heel blocks between the trusses above both bearings: solid blocks with vent holes, or manufactured "
              "heel panels with connector plates for a tall vertical heel.";

    init_shared_objects();
    m.attr("_EPSILON") = heel::kEpsilon;
    define_error_class(m, "FinkHeelBlockError", PyExc_ValueError,
                       "Raised when the heel blocks of a truss array cannot be planned.");

    // Segments is the only field declared with a default. Every other field is declared without
    // one.
    g_hole.set(define_record(m, "HeelBlockHole",
                             {{"center", {}}, {"axis", {}}, {"radius", {}}, {"segments", nb::int_(24)}},
                             "One circular vent hole through a solid heel block: centre, unit axis, radius and "
                             "the number of sides of the polygon that stands for the circle."));
    g_block.set(define_record(m, "HeelBlockSolid",
                              {{"name", {}}, {"side", {}}, {"location", {}}, {"panel_index", {}},
                               {"orientation", {}}, {"profile", {}}, {"y_min", {}}, {"y_max", {}}, {"holes", {}}},
                              "One solid heel block: its X/Z outline extruded from y_min to y_max, with its vent "
                              "holes."));
    g_member.set(define_record(m, "HeelPanelMember",
                               {{"name", {}}, {"panel_name", {}}, {"member_name", {}}, {"side", {}},
                                {"location", {}}, {"panel_index", {}}, {"profile", {}}, {"x_min", {}},
                                {"x_max", {}}, {"grain_angle", {}}},
                               "One lumber member of a manufactured heel panel: its Y/Z outline extruded from "
                               "x_min to x_max."));
    g_plate.set(define_record(m, "HeelPanelPlate",
                              {{"name", {}}, {"panel_name", {}}, {"plate_name", {}}, {"face", {}}, {"side", {}},
                               {"location", {}}, {"panel_index", {}}, {"profile", {}}, {"x_min", {}},
                               {"x_max", {}}},
                              "One connector plate on the front (F) or back (B) face of a heel panel."));
    g_plan.set(define_record(m, "FinkHeelBlockPlan",
                             {{"enabled", {}}, {"orientation", {}}, {"manufactured_panels", {}},
                              {"holes_enabled", {}}, {"hole_diameter", {}}, {"blocks", {}},
                              {"panel_members", {}}, {"panel_plates", {}}},
                             "The heel blocking of a truss array: solid blocks, or heel-panel members and plates."));

    define_fixed_inches(m);

    define_reader_family(m, heel::kHeelReaders);

    // Returns one (location text, index, y_min, y_max) tuple per bay from heel::bay_specs. The
    // location is turned to text by bays::location_text.
    m.def("_bay_specs", [](nb::object array_plan) {
        return guarded([&] {
            PyValue plan(array_plan);
            LazyRecord record(plan);
            std::vector<PyObject*> items;
            for (const heel::Bay& bay : heel::bay_specs(record))
                items.push_back(tuple_of({new_text(bays::location_text(bay.location)), PyLong_FromLongLong(bay.index),
                                          new_float(bay.y_min), new_float(bay.y_max)})
                                    .release()
                                    .ptr());
            return tuple_of(std::move(items));
        });
    }, "array_plan"_a.none());

    // Each of the three arguments is converted with py_str before the core builds the block name,
    // and _panel_name does the same for the panel name.
    m.def("_block_name", [](nb::object side, nb::object location, nb::object index) {
        return guarded([&] { return host_text(heel::block_name(py_str(side), py_str(location), py_str(index))); });
    }, "side"_a.none(), "location"_a.none(), "index"_a.none());

    m.def("_panel_name", [](nb::object side, nb::object location, nb::object index) {
        return guarded([&] { return host_text(heel::panel_name(py_str(side), py_str(location), py_str(index))); });
    }, "side"_a.none(), "location"_a.none(), "index"_a.none());

    // Both corner pairs are read with py_float, and the core's point list is returned through
    // from_points.
    m.def("_rect_profile", [](nb::object y1, nb::object y2, nb::object z1, nb::object z2) {
        return guarded([&] {
            return from_points(heel::rect_profile(py_float(y1), py_float(y2), py_float(z1), py_float(z2)));
        });
    }, "y1"_a.none(), "y2"_a.none(), "z1"_a.none(), "z2"_a.none());

    // Returns the core's hole fractions for the given spacing as a tuple of floats. The unit
    // system passes through exact_unit.
    m.def("_hole_fractions", [](nb::object spacing, nb::object unit_system) {
        return guarded([&] {
            std::vector<PyObject*> items;
            for (double f : heel::hole_fractions(py_float(spacing), exact_unit(unit_system)))
                items.push_back(new_float(f));
            return tuple_of(std::move(items));
        });
    }, "spacing"_a.none(), "unit_system"_a.none());

    // The orientation and side flags come from comparing the texts through equals_text, and the
    // geometry is read through a LazyRecord.
    m.def("_block_profile", [](nb::object geometry, nb::object orientation, nb::object side) {
        return guarded([&] {
            PyValue g(geometry);
            LazyRecord record(g);
            return from_points(
                heel::block_profile(record, equals_text(orientation, "VERTICAL"), equals_text(side, "LEFT")));
        });
    }, "geometry"_a.none(), "orientation"_a.none(), "side"_a.none());

    m.def("_block_holes", [](nb::object geometry, nb::object orientation, nb::object side, nb::object profile,
                             nb::object y_min, nb::object y_max, nb::object diameter, nb::object fractions) {
        return guarded([&] {
            PyValue g(geometry);
            LazyRecord record(g);
            const bool vertical = equals_text(orientation, "VERTICAL");
            PyValue outline(profile);
            // The hole line runs from the outline's first point to a partner point: index 1 for
            // VERTICAL and index 2 otherwise. So the profile must hold at least two or three
            // points respectively.
            const heel::Point first = to_point(object_of(*outline.at(0)));
            const heel::Point partner = to_point(object_of(*outline.at(vertical ? 1 : 2)));
            const heel::HoleLine line = heel::hole_line(record, vertical, equals_text(side, "LEFT"), first, partner);
            std::vector<double> f;
            // Fractions may be any iterable, and each item is converted with to_float and kept in
            // order.
            for (const HostValuePtr& v : PyValue(fractions).iterate()) f.push_back(v->to_float());
            return Writer().holes(heel::block_holes(line, py_float(y_min), py_float(y_max), py_float(diameter), f));
        });
    }, "geometry"_a.none(), "orientation"_a.none(), "side"_a.none(), "profile"_a.none(), "y_min"_a.none(),
       "y_max"_a.none(), "diameter"_a.none(), "fractions"_a.none());

    // Returns a five-item tuple: the members as HeelPanelMember records, the panel name, x_min,
    // x_max and the plate points tuple.
    m.def("_panel_members_for_bay", [](nb::object geometry, nb::object side, nb::object location, nb::object index,
                                       nb::object y_min, nb::object y_max) {
        return guarded([&] {
            PyValue g(geometry);
            LazyRecord record(g);
            // The index is read as an integer through to_int and passed to the core as its value.
            const HostInt i = PyValue(index).to_int();
            heel::PanelMembers panel = heel::panel_members_for_bay(record, py_str(side), py_str(location), i.value,
                                                                   py_float(y_min), py_float(y_max));
            return nb::make_tuple(Writer().all(panel.members), host_text(panel.panel_name), panel.x_min,
                                  panel.x_max, plate_points_tuple(panel.plate_points));
        });
    }, "geometry"_a.none(), "side"_a.none(), "location"_a.none(), "index"_a.none(), "y_min"_a.none(),
       "y_max"_a.none());

    // Returns the diagonal's outline, its grain angle and its plate points. The plate points come
    // in the same four-item form that _panel_plates_for_bay accepts.
    m.def("_diagonal_profile", [](nb::object y_min, nb::object y_max, nb::object z_bottom, nb::object z_top,
                                  nb::object web_depth) {
        return guarded([&] {
            heel::Diagonal d = heel::diagonal_profile(py_float(y_min), py_float(y_max), py_float(z_bottom),
                                                      py_float(z_top), py_float(web_depth));
            return nb::make_tuple(from_points(d.profile), d.grain_angle, plate_points_tuple(d.plate_points));
        });
    }, "y_min"_a.none(), "y_max"_a.none(), "z_bottom"_a.none(), "z_top"_a.none(), "web_depth"_a.none());

    // Builds the plates of one bay as a tuple of HeelPanelPlate records. plate_points must unpack
    // to exactly four numbers.
    m.def("_panel_plates_for_bay", [](nb::object panel_name, nb::object side, nb::object location, nb::object index,
                                      nb::object x_min, nb::object x_max, nb::object plate_points,
                                      nb::object web_depth, nb::object plate_thickness, nb::object unit_system) {
        return guarded([&] {
            // Unpacked first, with the interpreter's own errors.
            const auto points = PyValue(plate_points).unpack(4);
            // The items are read in order as y1, y4, z_bottom, z_top, matching plate_points_tuple.
            const heel::PlatePoints p{points[0]->to_float(), points[1]->to_float(), points[2]->to_float(),
                                      points[3]->to_float()};
            const HostInt i = PyValue(index).to_int();
            return Writer().all(heel::panel_plates_for_bay(py_str(panel_name), py_str(side), py_str(location),
                                                            i.value, py_float(x_min), py_float(x_max), p,
                                                            py_float(web_depth), py_float(plate_thickness),
                                                            exact_unit(unit_system)));
        });
    }, "panel_name"_a.none(), "side"_a.none(), "location"_a.none(), "index"_a.none(), "x_min"_a.none(),
       "x_max"_a.none(), "plate_points"_a.none(), "web_depth"_a.none(), "plate_thickness"_a.none(),
       "unit_system"_a.none());

    // Public entry point. Each argument is wrapped for the core, and the resulting plan becomes a
    // FinkHeelBlockPlan record. plates_enabled and plate_thickness are keyword-only because of
    // nb::kw_only().
    m.def("calculate_fink_heel_block_plan", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                               nb::object unit_system, nb::object plates_enabled,
                                               nb::object plate_thickness) {
        return guarded([&] {
            return Writer().plan(heel::calculate_fink_heel_block_plan(
                PyValue(geometry), PyValue(array_plan), PyParameters(parameters), PyValue(unit_system),
                PyValue(plates_enabled), PyValue(plate_thickness)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "unit_system"_a.none(), nb::kw_only(),
       "plates_enabled"_a.none(), "plate_thickness"_a.none());
}
