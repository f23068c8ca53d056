// tarvok_truss_core.roof_return_planner: hip and full roof returns at the
// gable ends, their framing and layers, and the main roof layers shaped
// around them.
#include <nanobind/nanobind.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "roof/families.hpp"
#include "roof/layer_offsets.hpp"
#include "roof_return/datums.hpp"
#include "roof_return/framing.hpp"
#include "roof_return/main_layers.hpp"
#include "roof_return/plan.hpp"
#include "roof_return/rafters.hpp"
#include "roof_return/return_layers.hpp"
#include "roof_return/transforms.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_def.hpp"
#include "support/host/module_state.hpp"
#include "support/records/record_bridge.hpp"
#include "support/records/return_records.hpp"
#include "support/templates/roof_module.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;
namespace rr = tarvok::roof_return;

namespace {

// Every layer-offset binding in this module reads the same return layer family through this
// accessor, which returns it by reference.
const roof::LayerFamily& layers() { return roof::kReturnLayers; }

// Runs an appender on a core list and appends each solid it made to the
// caller's list with the caller's own `append`, also when it failed midway.
template <class F>
void append_made(nb::handle solids, F&& body) {
    // The core appends into this local vector; nothing reaches the caller's list until flush
    // converts it.
    rr::Solids made;
    auto flush = [&] {
        // Looks up append on the caller's object at flush time, so any object with an append
        // method works and an overridden append is used; steal takes the new reference
        // GetAttrString returns, and a null result raises the pending host error.
        nb::object append = nb::steal(PyObject_GetAttrString(solids.ptr(), "append"));
        if (!append.is_valid()) throw_host_error();
        // Solids are converted and appended one at a time in the order the core made them; if one
        // append fails, the earlier ones stay in the caller's list.
        for (const rr::PrismSolid& s : made) {
            nb::object record = solid_record(s);
            PyObject* r = PyObject_CallOneArg(append.ptr(), record.ptr());
            if (!r) throw_host_error();
            // CallOneArg returns a new reference to append's return value, which is not needed and
            // has to be released.
            Py_DECREF(r);
        }
    };
    try {
        body(made);
    } catch (const CoreError&) {
        // Only CoreError gets this partial flush; any other exception leaves the caller's list
        // untouched. For example, if the core made 2 solids and then raised CoreError, both are
        // appended before the error is rethrown. If flush itself throws here, that host error
        // propagates in place of the CoreError.
        flush();
        throw;
    }
    // On success flush runs once, after the core has finished.
    flush();
}

// The truss and array records of one call, read through views.
struct Records {
    // Members are initialised in declaration order, so geometry_value and array_value exist before
    // the truss and array views are built from them; declaring the views first would build them
    // from unconstructed values.
    Records(nb::handle geometry, nb::handle array_plan)
        : geometry_value(nb::borrow(geometry)), array_value(nb::borrow(array_plan)), truss(geometry_value),
          array(array_value) {}
    const PyValue geometry_value;
    const PyValue array_value;
    const rr::TrussView truss;
    const rr::RecordView array;
};

// float() of each host value into its field, in order.
void read_floats(std::initializer_list<std::pair<double*, nb::handle>> fields) {
    // If one conversion throws, the fields before it are already written and the rest keep their
    // previous values.
    for (const auto& [field, value] : fields) *field = py_float(value);
}

rr::HipProfile hip_profile(nb::handle hx1, nb::handle hx2, nb::handle hx3, nb::handle hx4, nb::handle hy1,
                           nb::handle hy2, nb::handle hy3, nb::handle hy4) {
    // Braced initialisation fills the HipProfile fields in declaration order, so the x values
    // followed by the y values must stay in the order those fields are declared.
    return {py_float(hx1), py_float(hx2), py_float(hx3), py_float(hx4),
            py_float(hy1), py_float(hy2), py_float(hy3), py_float(hy4)};
}

}  // namespace

TARVOK_MODULE(roof_return_planner, m) {
    m.doc() = "Roof returns: hip and full returns at the gable ends, their hip rafters, fascia and common rafters, "
              "their sheathing and cladding, and the main roof sheathing and cladding shaped around them.";

    // The final flag is false, as in the envelope planner.
    init_roof_planner_module(m, roof::kReturnReaders,
                             "Raised when the roof-return settings cannot produce a valid return plan.", false);
    // Exposes the array-plan record type held by fink_records() under the name TrussArrayPlan, and
    // the core constant rr::kSqrt2 as _SQRT2.
    m.attr("TrussArrayPlan") = fink_records().array_plan.get();
    m.attr("_SQRT2") = rr::kSqrt2;
    define_return_records(m);

    // ---- layer offsets and the shaping test ----
    m.def("_support_offset", [](nb::object parameters) {
        // This form takes only parameters, unlike the cladding planner's, which also reads the
        // roof envelope.
        return guarded([&] { return roof::support_offset(layers(), PyParameters(parameters)); });
    }, "parameters"_a.none());
    m.def("_finish_fascia_offset", [](nb::object parameters) {
        return guarded([&] { return roof::finish_fascia_offset(layers(), PyParameters(parameters)); });
    }, "parameters"_a.none());
    m.def("_main_roof_requires_shaping", [](nb::object parameters, nb::object extension) {
        return guarded([&] {
            // extension is converted with py_float and passed to the core together with the shared
            // layer family.
            return roof::main_roof_requires_shaping(layers(), PyParameters(parameters), py_float(extension));
        });
    }, "parameters"_a.none(), "extension"_a.none());

    // ---- datums ----
    m.def("_top_eaves", [](nb::object geometry) {
        return guarded([&] {
            auto [left, right] = rr::top_eaves(PyValue(geometry));
            // Returns the two eaves as a (left, right) tuple of host objects built by object_of.
            return nb::make_tuple(object_of(*left), object_of(*right));
        });
    }, "geometry"_a.none());
    m.def("_fascia_datums", [](nb::object geometry, nb::object parameters) {
        return guarded([&] {
            // As in Records, the value is held in a named local, so the view is built from a value
            // that stays alive for the rest of the body.
            const PyValue geometry_value(geometry);
            const rr::TrussView truss(geometry_value);
            rr::FasciaDatums d = rr::fascia_datums(truss, PyParameters(parameters));
            // The tuple order is the fascia type as a str, width, depth, then fy1l, fy2l, fy1r,
            // fy2r; callers unpack it by position.
            return nb::make_tuple(nb::str(d.fascia_type.c_str()), d.width, d.depth, d.fy1l, d.fy2l, d.fy1r, d.fy2r);
        });
    }, "geometry"_a.none(), "parameters"_a.none());

    // ---- transforms and the solid builder ----
    m.def("_rotate_z_point", [](nb::object point, nb::object angle, nb::object origin) {
        return guarded([&] {
            // point is read with unpacked_vec3 and origin with unpacked_vec2; origin defaults to
            // (0.0, 0.0).
            rr::Vec3 p = unpacked_vec3(point);
            double a = py_float(angle);
            return vec3_object(rr::rotate_z_point(p, a, unpacked_vec2(origin)));
        });
    }, "point"_a.none(), "angle"_a.none(), "origin"_a.none() = nb::make_tuple(0.0, 0.0));
    m.def("_rotate_z_vector", [](nb::object vector, nb::object angle) {
        return guarded([&] {
            rr::Vec3 v = unpacked_vec3(vector);
            return vec3_object(rr::rotate_z_vector(v, py_float(angle)));
        });
    }, "vector"_a.none(), "angle"_a.none());
    m.def("_translate_point", [](nb::object point, nb::object vector) {
        return guarded([&] {
            // Unlike the rotation bindings, this one reads both point and vector with
            // indexed_vec3.
            rr::Vec3 p = indexed_vec3(point);
            return vec3_object(rr::translate_point(p, indexed_vec3(vector)));
        });
    }, "point"_a.none(), "vector"_a.none());
    m.def("_transform_base", [](nb::object base, nb::object mirror_y_about, nb::object rotation,
                                nb::object rotation_origin, nb::object translation) {
        return guarded([&] {
            // The options after base are keyword-only. A mirror_y_about of None leaves the
            // optional empty; any other value is converted with py_float and passed as the mirror
            // value. The defaults are rotation 0.0, origin (0.0, 0.0) and translation (0.0, 0.0,
            // 0.0).
            rr::Polygon points = unpacked_polygon(base);
            std::optional<double> mirror;
            if (!mirror_y_about.is_none()) mirror = py_float(mirror_y_about);
            double angle = py_float(rotation);
            rr::Vec2 origin = unpacked_vec2(rotation_origin);
            rr::Vec3 move = indexed_vec3(translation);
            return polygon_object(rr::transform_base(points, mirror, angle, origin, move));
        });
    }, "base"_a.none(), nb::kw_only(), "mirror_y_about"_a.none() = nb::none(), "rotation"_a.none() = 0.0,
       "rotation_origin"_a.none() = nb::make_tuple(0.0, 0.0), "translation"_a.none() = nb::make_tuple(0.0, 0.0, 0.0));
    m.def("_transform_vector", [](nb::object vector, nb::object mirror_y, nb::object rotation) {
        return guarded([&] {
            rr::Vec3 v = unpacked_vec3(vector);
            // mirror_y is read by host truthiness, so for example 0, an empty string or None all
            // mean false; it defaults to false.
            bool mirror = PyValue(mirror_y).truth();
            return vec3_object(rr::transform_vector(v, mirror, py_float(rotation)));
        });
    }, "vector"_a.none(), nb::kw_only(), "mirror_y"_a.none() = false, "rotation"_a.none() = 0.0);
    m.def("_shift_base", [](nb::object base, nb::object dx, nb::object dy, nb::object dz) {
        return guarded([&] {
            rr::Polygon points = unpacked_polygon(base);
            // Each offset defaults to 0.0 and is converted with py_float.
            return polygon_object(rr::shift_base(points, py_float(dx), py_float(dy), py_float(dz)));
        });
    }, "base"_a.none(), "dx"_a.none() = 0.0, "dy"_a.none() = 0.0, "dz"_a.none() = 0.0);
    m.def("_shift_polygon_along_normal", [](nb::object base, nb::object normal, nb::object distance) {
        return guarded([&] {
            rr::Polygon points = unpacked_polygon(base);
            rr::Vec3 n = unpacked_vec3(normal);
            return polygon_object(rr::shift_polygon_along_normal(points, n, py_float(distance)));
        });
    }, "base"_a.none(), "normal"_a.none(), "distance"_a.none());
    // Builds a solid record after checking the points and the extrusion; side, location,
    // collection_role and material_id are keyword-only and default to empty strings,
    // support_offset defaults to 0.0 and source to rr::kReturnSource.
    m.def("_solid", [](nb::object name, nb::object kind, nb::object base, nb::object extrusion, nb::object side,
                       nb::object location, nb::object collection_role, nb::object material_id,
                       nb::object support_offset, nb::object source) {
        return guarded([&] {
            // The name is read first so the point-count and extrusion checks below can name the
            // solid they reject.
            const std::string name_text = py_str(name);
            // PySequence_List copies any sequence or iterable into a new list once, so the count
            // check and the unpacking below read the same points even when base is a one-shot
            // iterator; a null result raises the pending host error.
            nb::object points = nb::steal(PySequence_List(base.ptr()));
            if (!points.is_valid()) throw_host_error();
            // PyList_GET_SIZE needs no type check here because PySequence_List always returns a
            // list.
            rr::check_point_count(name_text, static_cast<std::size_t>(PyList_GET_SIZE(points.ptr())));
            const rr::Vec3 ext = unpacked_vec3(extrusion);
            rr::check_extrusion(name_text, ext);
            // The polygon is rebuilt from the unpacked points rather than stored as given, so the
            // record holds a fresh polygon object.
            nb::object polygon = polygon_object(unpacked_polygon(points));
            // support_offset is converted with py_float, so the record holds a float even for an
            // int argument such as 0.
            const double offset = py_float(support_offset);
            // keep turns a handle into a new strong reference through borrow and then release; the
            // polygon, the extrusion vector and the offset float are already new references. make
            // receives the fields in parameter order, with base, extrusion and support_offset
            // replaced by their converted forms.
            auto keep = [](nb::handle h) { return nb::borrow(h).release().ptr(); };
            return solid_shape().make({keep(name),
                                       keep(kind),
                                       polygon.release().ptr(),
                                       vec3_object(ext).release().ptr(),
                                       keep(side),
                                       keep(location),
                                       keep(collection_role),
                                       keep(material_id),
                                       PyFloat_FromDouble(offset),
                                       keep(source)});
        });
    }, "name"_a.none(), "kind"_a.none(), "base"_a.none(), "extrusion"_a.none(), nb::kw_only(), "side"_a.none() = "",
       "location"_a.none() = "", "collection_role"_a.none() = "", "material_id"_a.none() = "",
       "support_offset"_a.none() = 0.0, "source"_a.none() = rr::kReturnSource);

    // ---- appenders ----
    m.def("_append_hip_rafter1", [](nb::object solids, nb::object side, nb::object geometry, nb::object array_plan,
                                    nb::object zeta, nb::object hx1, nb::object hx2, nb::object hx3, nb::object hx4,
                                    nb::object hy1, nb::object hy2, nb::object hy3, nb::object hy4,
                                    nb::object translation_front, nb::object translation_back) {
        // Appenders return nothing to the host: guarded's result is dropped and the made solids go
        // into the caller's solids list. All inputs are converted before append_made, so a
        // conversion error leaves that list unchanged, while a CoreError from the core still
        // flushes the solids made so far.
        guarded([&] {
            const Records records(geometry, array_plan);
            // side goes through py_upper before it reaches the core, whereas free text such as
            // names goes through py_str.
            const std::string side_text = py_upper(side);
            const double z = py_float(zeta);
            // hip_profile reads the eight hx and hy values into the profile in argument order.
            const rr::HipProfile profile = hip_profile(hx1, hx2, hx3, hx4, hy1, hy2, hy3, hy4);
            const rr::Vec3 front = indexed_vec3(translation_front);
            const rr::Vec3 back = indexed_vec3(translation_back);
            append_made(solids, [&](rr::Solids& made) {
                rr::append_hip_rafter1(made, side_text, records.truss, records.array, z, profile, front, back);
            });
        });
    }, "solids"_a.none(), nb::kw_only(), "side"_a.none(), "geometry"_a.none(), "array_plan"_a.none(), "zeta"_a.none(),
       "hx1"_a.none(), "hx2"_a.none(), "hx3"_a.none(), "hx4"_a.none(), "hy1"_a.none(), "hy2"_a.none(), "hy3"_a.none(),
       "hy4"_a.none(), "translation_front"_a.none(), "translation_back"_a.none());
    m.def("_append_hip_rafter2", [](nb::object solids, nb::object side, nb::object geometry, nb::object array_plan,
                                    nb::object return_extension, nb::object return_length, nb::object h2y1,
                                    nb::object h2y2, nb::object h2y3, nb::object h2y4) {
        guarded([&] {
            const Records records(geometry, array_plan);
            const std::string side_text = py_upper(side);
            const double extension = py_float(return_extension);
            const double length = py_float(return_length);
            // The four h2y values are kept in argument order, h2y1 first.
            const std::array<double, 4> h2y{py_float(h2y1), py_float(h2y2), py_float(h2y3), py_float(h2y4)};
            append_made(solids, [&](rr::Solids& made) {
                rr::append_hip_rafter2(made, side_text, records.truss, records.array, extension, length, h2y);
            });
        });
    }, "solids"_a.none(), nb::kw_only(), "side"_a.none(), "geometry"_a.none(), "array_plan"_a.none(),
       "return_extension"_a.none(), "return_length"_a.none(), "h2y1"_a.none(), "h2y2"_a.none(), "h2y3"_a.none(),
       "h2y4"_a.none());
    m.def("_append_front_back_axis_solid", [](nb::object solids, nb::object name, nb::object kind,
                                              nb::object profile_front, nb::object front_extrusion,
                                              nb::object profile_back, nb::object back_extrusion,
                                              nb::object array_plan, nb::object side, nb::object collection_role) {
        guarded([&] {
            // Only the array plan is needed here, so no Records is built and no geometry is read.
            const PyValue array_value(array_plan);
            const rr::RecordView array(array_value);
            const rr::Polygon front = unpacked_polygon(profile_front);
            const rr::Vec3 front_ext = unpacked_vec3(front_extrusion);
            const rr::Polygon back = unpacked_polygon(profile_back);
            const rr::Vec3 back_ext = unpacked_vec3(back_extrusion);
            append_made(solids, [&](rr::Solids& made) {
                // name, kind, side and collection_role are converted with py_str inside the
                // appender body, after the profiles, so side keeps its case here, unlike in the
                // appenders that use py_upper.
                rr::append_front_back_axis_solid(made, py_str(name), py_str(kind), front, front_ext, back, back_ext,
                                                 array, py_str(side), py_str(collection_role));
            });
        });
    }, "solids"_a.none(), nb::kw_only(), "name"_a.none(), "kind"_a.none(), "profile_front"_a.none(),
       "front_extrusion"_a.none(), "profile_back"_a.none(), "back_extrusion"_a.none(), "array_plan"_a.none(),
       "side"_a.none(), "collection_role"_a.none());
    m.def("_common_rafter_base", [](nb::object xvalue, nb::object geometry, nb::object return_extension,
                                    nb::object phi3, nb::object ry1) {
        // xvalue is positional and the rest are keyword-only; the result is a base polygon of the
        // kind _append_common_rafter_instance takes as base.
        return guarded([&] {
            const PyValue geometry_value(geometry);
            const rr::TrussView truss(geometry_value);
            return polygon_object(rr::common_rafter_base(py_float(xvalue), truss, py_float(return_extension),
                                                         py_float(phi3), py_float(ry1)));
        });
    }, "xvalue"_a.none(), nb::kw_only(), "geometry"_a.none(), "return_extension"_a.none(), "phi3"_a.none(),
       "ry1"_a.none());
    m.def("_append_common_rafter_instance", [](nb::object solids, nb::object name, nb::object base, nb::object side,
                                               nb::object array_plan, nb::object geometry, nb::object dx) {
        guarded([&] {
            const Records records(geometry, array_plan);
            const rr::Polygon points = unpacked_polygon(base);
            const std::string side_text = py_upper(side);
            // dx defaults to 0.0 and, like every other input, is converted before the core runs.
            const double shift = py_float(dx);
            append_made(solids, [&](rr::Solids& made) {
                rr::append_common_rafter_instance(made, py_str(name), points, side_text, records.array, records.truss,
                                                  shift);
            });
        });
    }, "solids"_a.none(), nb::kw_only(), "name"_a.none(), "base"_a.none(), "side"_a.none(), "array_plan"_a.none(),
       "geometry"_a.none(), "dx"_a.none() = 0.0);

    // ---- framing and layers ----
    m.def("_append_return_framing",
          [](nb::object geometry, nb::object array_plan, nb::object parameters, nb::object return_type,
             nb::object phi3, nb::object phihip2, nb::object return_extension, nb::object return_length,
             nb::object returnext2, nb::object returnext2mod, nb::object returnexthip, nb::object phihip,
             nb::object zeta, nb::object tcy4mod, nb::object tcy4rmod, nb::object abar, nb::object hipoffsetx,
             nb::object fy1l, nb::object fy2l, nb::object fy1r, nb::object fy2r, nb::object fascia_width,
             nb::object fascia_depth) {
        return guarded([&] {
            // Unlike the appenders, framing returns a fresh solids list instead of appending to
            // the caller's list, so on a CoreError no partial solids reach the host.
            const Records records(geometry, array_plan);
            // ReturnInputs fields not read here, such as ry4l and ry4r, keep whatever a
            // default-constructed ReturnInputs holds.
            rr::ReturnInputs in;
            in.return_type = py_str(return_type);
            // The pairs send each argument to its field, including the nested cut and fascia
            // groups; their order only decides which conversion fails first.
            read_floats({{&in.phi3, phi3}, {&in.phihip2, phihip2}, {&in.return_extension, return_extension},
                         {&in.return_length, return_length}, {&in.returnext2, returnext2},
                         {&in.cut.returnext2mod, returnext2mod}, {&in.returnexthip, returnexthip},
                         {&in.phihip, phihip}, {&in.zeta, zeta}, {&in.cut.tcy4mod, tcy4mod},
                         {&in.cut.tcy4rmod, tcy4rmod}, {&in.cut.abar, abar}, {&in.cut.hipoffsetx, hipoffsetx},
                         {&in.fascia.fy1l, fy1l}, {&in.fascia.fy2l, fy2l}, {&in.fascia.fy1r, fy1r},
                         {&in.fascia.fy2r, fy2r}, {&in.fascia.width, fascia_width},
                         {&in.fascia.depth, fascia_depth}});
            rr::Framing f = rr::append_return_framing(records.truss, records.array, PyParameters(parameters), in);
            // The result order is (solids, left_common_x, right_common_x,
            // full_spacing_source_length, full_actual_boundary_span).
            return nb::make_tuple(solids_list(f.solids), f.left_common_x, f.right_common_x,
                                  f.full_spacing_source_length, f.full_actual_boundary_span);
        });
    }, nb::kw_only(), "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "return_type"_a.none(),
       "phi3"_a.none(), "phihip2"_a.none(), "return_extension"_a.none(), "return_length"_a.none(),
       "returnext2"_a.none(), "returnext2mod"_a.none(), "returnexthip"_a.none(), "phihip"_a.none(), "zeta"_a.none(),
       "tcy4mod"_a.none(), "tcy4rmod"_a.none(), "abar"_a.none(), "hipoffsetx"_a.none(), "fy1l"_a.none(),
       "fy2l"_a.none(), "fy1r"_a.none(), "fy2r"_a.none(), "fascia_width"_a.none(), "fascia_depth"_a.none());

    // Shared reader for the two return-layer bindings: it reads return_type with py_str and ten
    // numbers with read_floats into a fresh ReturnInputs. It captures nothing, so copying it into
    // each binding's lambda carries no state.
    auto layer_inputs = [](nb::handle return_type, nb::handle phi3, nb::handle return_extension,
                           nb::handle return_length, nb::handle returnext2, nb::handle returnext2mod, nb::handle fy2l,
                           nb::handle fy2r, nb::handle ry4l, nb::handle ry4r, nb::handle fascia_width) {
        rr::ReturnInputs in;
        in.return_type = py_str(return_type);
        read_floats({{&in.phi3, phi3}, {&in.return_extension, return_extension}, {&in.return_length, return_length},
                     {&in.returnext2, returnext2}, {&in.cut.returnext2mod, returnext2mod}, {&in.fascia.fy2l, fy2l},
                     {&in.fascia.fy2r, fy2r}, {&in.ry4l, ry4l}, {&in.ry4r, ry4r}, {&in.fascia.width, fascia_width}});
        return in;
    };
    m.def("_return_sheathing_solids",
          [layer_inputs](nb::object geometry, nb::object array_plan, nb::object parameters, nb::object return_type,
                         nb::object phi3, nb::object return_extension, nb::object return_length, nb::object returnext2,
                         nb::object returnext2mod, nb::object fy2l, nb::object fy2r, nb::object ry4l, nb::object ry4r,
                         nb::object fascia_width) {
        return guarded([&] {
            const Records records(geometry, array_plan);
            rr::ReturnInputs in = layer_inputs(return_type, phi3, return_extension, return_length, returnext2,
                                                    returnext2mod, fy2l, fy2r, ry4l, ry4r, fascia_width);
            // Sheathing needs only the shared inputs; the solids come back as a new list built by
            // solids_list.
            return solids_list(rr::return_sheathing_solids(records.truss, records.array, PyParameters(parameters), in));
        });
    }, nb::kw_only(), "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "return_type"_a.none(),
       "phi3"_a.none(), "return_extension"_a.none(), "return_length"_a.none(), "returnext2"_a.none(),
       "returnext2mod"_a.none(), "fy2l"_a.none(), "fy2r"_a.none(), "ry4l"_a.none(), "ry4r"_a.none(),
       "fascia_width"_a.none());
    m.def("_return_cladding_solids",
          [layer_inputs](nb::object geometry, nb::object array_plan, nb::object parameters, nb::object return_type,
                         nb::object phi3, nb::object phihip, nb::object phihip2, nb::object return_extension,
                         nb::object return_length, nb::object returnext2, nb::object returnext2mod, nb::object fy2l,
                         nb::object fy2r, nb::object ry4l, nb::object ry4r, nb::object fascia_width) {
        return guarded([&] {
            const Records records(geometry, array_plan);
            rr::ReturnInputs in = layer_inputs(return_type, phi3, return_extension, return_length, returnext2,
                                                    returnext2mod, fy2l, fy2r, ry4l, ry4r, fascia_width);
            // Cladding also needs phihip and phihip2, which are set after the shared inputs so
            // that layer_inputs stays common to both bindings.
            in.phihip = py_float(phihip);
            in.phihip2 = py_float(phihip2);
            return solids_list(rr::return_cladding_solids(records.truss, records.array, PyParameters(parameters), in));
        });
    }, nb::kw_only(), "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "return_type"_a.none(),
       "phi3"_a.none(), "phihip"_a.none(), "phihip2"_a.none(), "return_extension"_a.none(),
       "return_length"_a.none(), "returnext2"_a.none(), "returnext2mod"_a.none(), "fy2l"_a.none(), "fy2r"_a.none(),
       "ry4l"_a.none(), "ry4r"_a.none(), "fascia_width"_a.none());
    m.def("_main_sheathing_solids", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                       nb::object return_extension, nb::object returnext2mod, nb::object zeta,
                                       nb::object fascia_width) {
        return guarded([&] {
            const Records records(geometry, array_plan);
            // Main-roof sheathing reads only four numbers; every other ReturnInputs field,
            // return_type included, keeps its default.
            rr::ReturnInputs in;
            read_floats({{&in.return_extension, return_extension}, {&in.cut.returnext2mod, returnext2mod},
                         {&in.zeta, zeta}, {&in.fascia.width, fascia_width}});
            return solids_list(rr::main_sheathing_solids(records.truss, records.array, PyParameters(parameters), in));
        });
    }, nb::kw_only(), "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "return_extension"_a.none(),
       "returnext2mod"_a.none(), "zeta"_a.none(), "fascia_width"_a.none());
    m.def("_main_cladding_solids", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                      nb::object return_extension, nb::object returnext2mod, nb::object zeta,
                                      nb::object phihip, nb::object fascia_width) {
        return guarded([&] {
            const Records records(geometry, array_plan);
            rr::ReturnInputs in;
            // Main-roof cladding reads the same four numbers plus phihip.
            read_floats({{&in.return_extension, return_extension}, {&in.cut.returnext2mod, returnext2mod},
                         {&in.zeta, zeta}, {&in.phihip, phihip}, {&in.fascia.width, fascia_width}});
            return solids_list(rr::main_cladding_solids(records.truss, records.array, PyParameters(parameters), in));
        });
    }, nb::kw_only(), "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "return_extension"_a.none(),
       "returnext2mod"_a.none(), "zeta"_a.none(), "phihip"_a.none(), "fascia_width"_a.none());

    m.def("calculate_fink_roof_return_plan", [](nb::object geometry, nb::object array_plan, nb::object parameters,
                                                nb::object) {
        return guarded([&] {
            // The whole return plan is computed in one core call from the truss and array views
            // and the parameters, then wrapped by plan_record.
            const Records records(geometry, array_plan);
            return plan_record(
                rr::calculate_fink_roof_return_plan(records.truss, records.array, PyParameters(parameters)));
        });
    }, "geometry"_a.none(), "array_plan"_a.none(), "parameters"_a.none(), "unit_system"_a.none());
}
