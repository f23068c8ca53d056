// tarvok_truss_core.fink_connector_layout: the plate records and the plate
// error of every plate plan, the plate helpers, the gable-end plates and the
// Fink metal-plate and wood-gusset plans. It imports no other module of the
// package: geometries and members are read by attribute.
#include <nanobind/nanobind.h>

#include <cmath>
#include <variant>

#include "plates/fink_plates.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/host/planner_support.hpp"
#include "support/records/plate_records.hpp"
#include "support/records/record_bridge.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// The unit text as the layouts compare it: exactly "IMPERIAL" or "METRIC" by
// the caller's own equality, anything else as neither.
std::string unit_token(nb::handle unit_system) {
    // Compares with the host's own ==, so any object equal to the text matches. "imperial" in
    // lower case matches neither token and gives the empty string.
    for (const char* token : {"IMPERIAL", "METRIC"}) {
        int equal = PyObject_RichCompareBool(unit_system.ptr(), nb::str(token).ptr(), Py_EQ);
        // A comparison that raises is passed on as a host error rather than read as not equal.
        if (equal < 0) throw_host_error();
        if (equal) return token;
    }
    return {};
}

nb::object floats(std::initializer_list<double> values) {
    // Packs the doubles, in the given order, into a new host tuple of floats; PyTuple_SET_ITEM
    // takes over each float's reference.
    nb::object t = check(PyTuple_New(static_cast<Py_ssize_t>(values.size())));
    Py_ssize_t i = 0;
    for (double v : values) PyTuple_SET_ITEM(t.ptr(), i++, PyFloat_FromDouble(v));
    return t;
}

// A plate quad is handed to from_points as a point vector, so it comes back as the same point
// tuple as any other point list.
nb::object quad(const plates::Quad& points) { return from_points({points.begin(), points.end()}); }

// float(value) as math.isfinite reads it: a number, never a text.
double real_number(nb::handle value) {
    // PyFloat_AsDouble accepts objects with __float__ or __index__ but not str. A result of -1.0
    // is also a valid value, so only the pending error tells a failure apart.
    double v = PyFloat_AsDouble(value.ptr());
    if (v == -1.0 && PyErr_Occurred()) throw_host_error();
    return v;
}

}  // namespace

TARVOK_MODULE(fink_connector_layout, m) {
    m.doc() = "Connector plate core: the plate records and error, the plate helpers, the gable-end plates of every "
              "truss type, and the metal-plate and wood-gusset plans of a Fink truss.";

    init_shared_objects();
    // The plate tolerance, exposed to callers; _points_close below compares against it.
    m.attr("_EPSILON") = plates::kEpsilon;
    define_error_class(m, "FinkPlateCalculationError", PyExc_ValueError,
                       "Raised when connector-plate settings or calculated joints are invalid.");
    define_record(m, "MetalPlateSpec",
                  {{"name", {}}, {"center_x", {}}, {"center_z", {}}, {"width", {}}, {"height", {}}, {"rotation", {}}},
                  "One logical metal plate before front/back solids are generated.");
    define_record(m, "WoodPlateSpec", {{"name", {}}, {"points", {}}},
                  "One logical wood gusset polygon before front/back solids are generated.");
    define_record(m, "FinkMetalPlatePlan",
                  {{"enabled", {}}, {"plate_type", {}}, {"thickness", {}}, {"normal_plates", {}}, {"gable_plates", {}}},
                  "Metal plate specifications for normal and gable Fink trusses.");
    define_record(m, "FinkWoodPlatePlan",
                  {{"enabled", {}}, {"plate_type", {}}, {"thickness", {}}, {"normal_plates", {}}, {"gable_plates", {}},
                   {"heel_plate_length", {}}, {"tc_web_plate_length", {}}, {"peak_plate_length", {}},
                   {"bc_web_plate_length", {}}},
                  "Wood gusset specifications for normal Fink trusses.");
    // _plate and _wood_plate below build their records through plate_records().
    init_plate_records(m);

    // ---- plate helpers ----

    define_fixed_inches(m);

    m.def("_parameter_float", [](nb::object parameters, nb::object key, nb::object default_value) {
        return guarded([&] {
            // Calls parameters.get(key, default) on the host object, so any object with such a get
            // works. The key's text is passed on with the value read.
            nb::object value = check(PyObject_CallMethod(parameters.ptr(), "get", "OO", key.ptr(), default_value.ptr()));
            return plates::parameter_float_of(PyValue(value), py_str(key));
        });
    }, "parameters"_a.none(), "key"_a.none(), "default"_a.none());

    m.def("_plate", [](nb::object name, nb::object center_x, nb::object center_z, nb::object width, nb::object height,
                       nb::object rotation) {
        return guarded([&] {
            // Each number is tested as it is read; the record keeps the arguments as given.
            double v[5];
            nb::handle args[5] = {center_x, center_z, width, height, rotation};
            for (int i = 0; i < 5; ++i) {
                // A non-number raises from real_number before any plate rule is tested. NaN or
                // infinity fails with NonFinite under the plate's name, at the first such
                // argument.
                v[i] = real_number(args[i]);
                if (!std::isfinite(v[i])) plates::fail_plate(py_str(name), plates::PlateFault::NonFinite);
            }
            // The combined plate rules are checked only after all five numbers are finite.
            plates::PlateFault fault = plates::plate_fault(v[0], v[1], v[2], v[3], v[4]);
            if (fault != plates::PlateFault::None) plates::fail_plate(py_str(name), fault);
            // given hands make a new reference to each original argument, so an int center stays
            // an int in the record.
            auto given = [](nb::handle h) { return nb::borrow(h).release().ptr(); };
            return plate_records().metal_plate_spec.make({given(name), given(center_x), given(center_z), given(width),
                                                          given(height), given(rotation)});
        });
    }, "name"_a.none(), "center_x"_a.none(), "center_z"_a.none(), "width"_a.none(), "height"_a.none(),
       "rotation"_a.none());

    m.def("_common_joints", [](nb::object geometry) {
        return guarded([&] {
            plates::CommonJoints j = plates::common_joints(PyValue(geometry));
            // Ten floats in this fixed order; callers unpack them by position.
            return floats({j.x2, j.y2, j.x3, j.y3, j.x4, j.y4, j.x6, j.x7, j.y7, j.side_rotation});
        });
    }, "geometry"_a.none());

    // ---- metal plates ----

    using MetalLayout = std::vector<plates::MetalPlate> (*)(const HostValue&, std::string_view);
    // Each entry becomes a module function with the same (geometry, unit_system) signature, which
    // runs its layout with the geometry and the unit token.
    const std::pair<const char*, MetalLayout> layouts[] = {
        {"_standard_normal_plates", &plates::standard_normal_plates},
        {"_wedge_normal_plates", &plates::wedge_normal_plates},
        {"_slider_normal_plates", &plates::slider_normal_plates},
        {"_vertical_normal_plates", &plates::vertical_normal_plates},
        {"_gable_plates", &plates::gable_plates},
        {"_gable_stud_plates", &plates::gable_stud_plates},
    };
    for (const auto& [name, layout] : layouts) {
        // layout is captured by value, because the loop's binding doesn't outlive this loop while
        // the function is called long after it.
        m.def(name, [layout](nb::object geometry, nb::object unit_system) {
            return guarded([&] { return from_metal_plates(layout(PyValue(geometry), unit_token(unit_system))); });
        }, "geometry"_a.none(), "unit_system"_a.none());
    }

    m.def("calculate_fink_metal_plate_plan", [](nb::object geometry, nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            // unit_system is passed as a PyValue here, not reduced by unit_token as in the layout
            // helpers.
            return from_metal_plan(plates::calculate_fink_metal_plate_plan(PyValue(geometry), PyParameters(parameters),
                                                                           PyValue(unit_system)));
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none());

    // ---- gusset outlines ----

    m.def("_points_close", [](nb::object point1, nb::object point2) {
        return guarded([&] {
            PyValue a(point1), b(point2);
            // Points are close when each coordinate differs by at most _EPSILON; once x is out of
            // range, y is never read.
            if (std::fabs(a.at(0)->to_float() - b.at(0)->to_float()) > plates::kEpsilon) return false;
            return std::fabs(a.at(1)->to_float() - b.at(1)->to_float()) <= plates::kEpsilon;
        });
    }, "point1"_a.none(), "point2"_a.none());

    m.def("_polygon_area", [](nb::object points) {
        return guarded([&] { return plates::polygon_area(to_points(points)); });
    }, "points"_a.none());

    m.def("_wood_plate", [](nb::object name, nb::args points) {
        return guarded([&] {
            plates::WoodOutline outline(py_str(name));
            for (nb::handle point : points) {
                // Each point must give two numbers by index, x first and z second.
                PyValue p{nb::borrow(point)};
                const double x = p.at(0)->to_float();
                const double z = p.at(1)->to_float();
                outline.add(x, z);
            }
            // finish consumes the outline. The record keeps the name object as given, together
            // with the finished points rather than the input points.
            plates::WoodPlate plate = std::move(outline).finish();
            return plate_records().wood_plate_spec.make(
                {nb::borrow(name).release().ptr(), from_points(plate.points).release().ptr()});
        });
    }, "name"_a.none(), "points"_a.none());

    m.def("_mirror_points", [](nb::object points, nb::object span) {
        return guarded([&] {
            // (span - x, z) with the caller's own numbers: nothing converted or cleaned.
            nb::list out;
            for (const HostValuePtr& point : PyValue(points).iterate()) {
                std::vector<HostValuePtr> xz = point->unpack(2);
                // Host subtraction keeps the caller's number types: span 10 and point (3, 2) give
                // (7, 2). Each point is unpacked into two values.
                nb::object x = check(PyNumber_Subtract(span.ptr(), object_of(*xz[0]).ptr()));
                out.append(nb::make_tuple(x, object_of(*xz[1])));
            }
            // The mirrored points are returned as a tuple, not as the list they were gathered in.
            return nb::tuple(out);
        });
    }, "points"_a.none(), "span"_a.none());

    m.def("_normal_member", [](nb::object geometry, nb::object name) {
        // Returns the member found as the host object itself, with a new reference.
        return guarded([&] { return nb::borrow(object_of(*plates::normal_member(PyValue(geometry), py_str(name)))); });
    }, "geometry"_a.none(), "name"_a.none());

    // ---- gusset lengths ----

    m.def("_wood_dimension_defaults", [](nb::object geometry, nb::object unit_system) {
        return guarded([&] {
            plates::WoodLengths d = plates::wood_dimension_defaults(PyValue(geometry), unit_token(unit_system));
            return floats({d[0], d[1], d[2], d[3]});
        });
    }, "geometry"_a.none(), "unit_system"_a.none());

    m.def("_wood_dimensions", [](nb::object geometry, nb::object parameters, nb::object unit_system,
                                 nb::object validate_positive) {
        return guarded([&] {
            // validate_positive is keyword-only, defaults to True, and is read by host truthiness,
            // so 0 or an empty value turns validation off.
            const bool validate = PyValue(validate_positive).truth();
            plates::WoodLengths d = plates::wood_dimensions(PyValue(geometry), PyParameters(parameters),
                                                            unit_token(unit_system), validate);
            return floats({d[0], d[1], d[2], d[3]});
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none(), nb::kw_only(),
       "validate_positive"_a.none() = true);

    // ---- gussets of the normal truss ----

    m.def("_wood_common_values", [](nb::object geometry) {
        return guarded([&] {
            plates::WoodCommonValues v = plates::wood_common_values(PyValue(geometry));
            // Eight floats in this fixed order; callers unpack them by position.
            return floats({v.x2, v.y2, v.x3, v.y3, v.x7, v.y7, v.theta1, v.theta2});
        });
    }, "geometry"_a.none());

    m.def("_standard_wood_tc_plate", [](nb::object geometry, nb::object tc_web_length, nb::object x2, nb::object y2,
                                        nb::object theta2) {
        return guarded([&] {
            return quad(plates::standard_wood_tc_plate(PyValue(geometry), py_float(tc_web_length), py_float(x2),
                                                       py_float(y2), py_float(theta2)));
        });
    }, "geometry"_a.none(), "tc_web_length"_a.none(), "x2"_a.none(), "y2"_a.none(), "theta2"_a.none());

    m.def("_vertical_wood_context", [](nb::object geometry) {
        return guarded([&] {
            plates::VerticalWoodContext c = plates::vertical_wood_context(PyValue(geometry));
            // The four coordinates are returned as the host objects they came from; only theta3
            // becomes a new float.
            return nb::make_tuple(object_of(*c.swx4), object_of(*c.swy4), object_of(*c.strx4), object_of(*c.stry4),
                                  c.theta3);
        });
    }, "geometry"_a.none());

    m.def("_vertical_wood_tc_plate", [](nb::object geometry, nb::object tc_web_length, nb::object theta2,
                                        nb::object unit_system) {
        return guarded([&] {
            return quad(plates::vertical_wood_tc_plate(PyValue(geometry), py_float(tc_web_length), py_float(theta2),
                                                       unit_token(unit_system)));
        });
    }, "geometry"_a.none(), "tc_web_length"_a.none(), "theta2"_a.none(), "unit_system"_a.none());

    m.def("_wood_heel_plates", [](nb::object geometry, nb::object heel_length, nb::object unit_system) {
        return guarded([&] {
            return from_wood_plates(
                plates::wood_heel_plates(PyValue(geometry), py_float(heel_length), unit_token(unit_system)));
        });
    }, "geometry"_a.none(), "heel_length"_a.none(), "unit_system"_a.none());

    m.def("calculate_fink_wood_plate_plan", [](nb::object geometry, nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            return from_wood_plan(plates::calculate_fink_wood_plate_plan(PyValue(geometry), PyParameters(parameters),
                                                                         PyValue(unit_system)));
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none());

    m.def("_wood_normal_plates", [](nb::object geometry, nb::object heel_length, nb::object tc_web_length,
                                    nb::object peak_length, nb::object bc_web_length, nb::object unit_system) {
        return guarded([&] {
            // Reading the lengths into locals fixes the order in which a bad argument raises:
            // heel, then tc web, peak and bc web. Inside the call's argument list that order would
            // be unspecified.
            const double heel = py_float(heel_length);
            const double tc_web = py_float(tc_web_length);
            const double peak = py_float(peak_length);
            const double bc_web = py_float(bc_web_length);
            return from_wood_plates(
                plates::wood_normal_plates(PyValue(geometry), heel, tc_web, peak, bc_web, unit_token(unit_system)));
        });
    }, "geometry"_a.none(), "heel_length"_a.none(), "tc_web_length"_a.none(), "peak_length"_a.none(),
       "bc_web_length"_a.none(), "unit_system"_a.none());

    // ---- the plan entry ----

    m.def("calculate_fink_plate_plan", [](nb::object geometry, nb::object parameters, nb::object unit_system) {
        return guarded([&] {
            plates::FinkPlatePlan plan =
                plates::calculate_fink_plate_plan(PyValue(geometry), PyParameters(parameters), PyValue(unit_system));
            // The plan holds either a metal or a wood plate plan. A plan that isn't the metal
            // alternative is read as the wood one and converted to its record.
            if (auto* metal = std::get_if<plates::MetalPlatePlan>(&plan)) return from_metal_plan(*metal);
            return from_wood_plan(std::get<plates::WoodPlatePlan>(plan));
        });
    }, "geometry"_a.none(), "parameters"_a.none(), "unit_system"_a.none());
}
