// The mesh-data functions of the envelope solids: records read by
// attribute, the meshes made by the scene core.
#include "scene/prism.hpp"
#include "support/scene/scene_envelope.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;
namespace core = tarvok::scene;

// Reads attribute `name` the way Python's getattr does, passing the new reference through check
// like every raw C-API result in these files.
nb::object field(nb::handle obj, const char* name) { return check(PyObject_GetAttrString(obj.ptr(), name)); }

// The index is turned into a Python int so that obj[index] runs the object's own __getitem__,
// which serves lists and tuples alike; a negative index follows that object's rules.
nb::object item_at(nb::handle obj, Py_ssize_t index) {
    nb::object key = check(PyLong_FromSsize_t(index));
    return check(PyObject_GetItem(obj.ptr(), key.ptr()));
}

// PyObject_IsTrue gives -1 on error, 0 or 1; the -1 case is raised so that a failing __bool__ is
// never read as false. None and an empty sequence both give false.
bool truth(nb::handle obj) {
    int r = PyObject_IsTrue(obj.ptr());
    if (r < 0) throw_host_error();
    return r == 1;
}

// Exact floats take the fast path. Text and byte objects are rejected here with a TypeError naming
// their type, before py_float ever sees them.
double real_number(nb::handle obj) {
    if (PyFloat_CheckExact(obj.ptr())) return PyFloat_AS_DOUBLE(obj.ptr());
    if (PyUnicode_Check(obj.ptr()) || PyBytes_Check(obj.ptr()) || PyByteArray_Check(obj.ptr())) {
        PyErr_Format(PyExc_TypeError, "must be real number, not %.200s", Py_TYPE(obj.ptr())->tp_name);
        throw_host_error();
    }
    return py_float(obj);
}

// Each item must unpack into exactly two values, read as (x, z) in that order. An empty iterable
// gives an empty vector, and the points keep the iterable's order.
std::vector<core::Point> read_pairs(nb::handle points) {
    std::vector<core::Point> out;
    for (const HostValuePtr& point : PyValue(nb::borrow(points)).iterate()) {
        std::vector<HostValuePtr> xz = point->unpack(2);
        out.push_back({real_number(object_of(*xz[0])), real_number(object_of(*xz[1]))});
    }
    return out;
}

// Same as read_pairs, for a single point of three values (x, y, z).
core::Point3 read_triple(nb::handle point) {
    std::vector<HostValuePtr> xyz = PyValue(nb::borrow(point)).unpack(3);
    return {real_number(object_of(*xyz[0])), real_number(object_of(*xyz[1])), real_number(object_of(*xyz[2]))};
}

// Reads every point through read_triple, in iteration order.
std::vector<core::Point3> read_triples(nb::handle points) {
    std::vector<core::Point3> out;
    for (const HostValuePtr& point : PyValue(nb::borrow(points)).iterate()) out.push_back(read_triple(object_of(*point)));
    return out;
}

namespace {

// A record's attribute, read through real_number, so a text value fails with TypeError.
double number(nb::handle obj, const char* name) { return real_number(field(obj, name)); }

// ---- the families' meshes ----

MeshResult roof_sheathing_mesh(const ModuleGlobals&, nb::handle plane, nb::handle scale) {
    // front_y and back_y are multiplied by the scale here, while the profile goes to prism_layout
    // unscaled with s alongside. For example, front_y 2.0 at scale 0.5 gives 1.0.
    const double s = real_number(scale);
    const double front = number(plane, "front_y") * s;
    const double back = number(plane, "back_y") * s;
    return {core::prism_layout(read_pairs(field(plane, "profile")), s, front, back), {}};
}

// Both wall families: the axis decides the layout; the exterior cap is the
// near one for "MIN" and the far one for any other text.
MeshResult wall_mesh(const ModuleGlobals& g, nb::handle solid, nb::handle scale, const char* axis_message) {
    // Unlike the roof sheathing, depth_min and depth_max are passed to wall_prism unscaled, with
    // the scale given separately.
    std::vector<core::Point> outline = read_pairs(field(solid, "profile"));
    const double s = real_number(scale);
    const double depth_min = number(solid, "depth_min");
    const double depth_max = number(solid, "depth_max");
    nb::object axis = field(solid, "axis");
    core::WallAxis layout;
    // Only the texts "Y" and "X" are accepted. Any other axis value goes to geometry_error, with
    // the family's message followed by str(axis), e.g. "Unsupported wall cladding axis: Z".
    if (text_is(axis, "Y")) layout = core::WallAxis::Y;
    else if (text_is(axis, "X")) layout = core::WallAxis::X;
    else geometry_error(g, axis_message + py_str(str_of(axis)));
    MeshResult result{core::wall_prism(outline, layout, depth_min, depth_max, s), {}};
    // Exterior index 0 for "MIN" and 1 for anything else, stored as a Python int. It becomes the
    // third item of a triple result, and the gable sheathing step uses it as a polygon index.
    result.exterior_index = nb::int_(text_is(field(solid, "exterior_face"), "MIN") ? 0 : 1);
    return result;
}

MeshResult wall_sheathing_mesh(const ModuleGlobals& g, nb::handle panel, nb::handle scale) {
    return wall_mesh(g, panel, scale, "Unsupported wall sheathing axis: ");
}

MeshResult wall_cladding_mesh(const ModuleGlobals& g, nb::handle solid, nb::handle scale) {
    return wall_mesh(g, solid, scale, "Unsupported wall cladding axis: ");
}

// Serves the framing, batten, gypsum, roof-cladding and ridge-cap families, and the straight
// gutter. It reads y_min and y_max and scales them like roof sheathing scales front_y and back_y.
MeshResult framing_solid_mesh(const ModuleGlobals&, nb::handle solid, nb::handle scale) {
    std::vector<core::Point> outline = read_pairs(field(solid, "profile"));
    const double s = real_number(scale);
    const double y_min = number(solid, "y_min") * s;
    const double y_max = number(solid, "y_max") * s;
    return {core::prism_layout(outline, s, y_min, y_max), {}};
}

// A straight gutter without a plan path, else the outline swept along it;
// the path is checked whole before the outline is read.
MeshResult gutter_mesh(const ModuleGlobals& g, nb::handle solid, nb::handle scale) {
    nb::object path_xy = field(solid, "path_xy");
    // A falsy path_xy (None or an empty sequence) means a straight gutter built from y_min and
    // y_max instead of a sweep.
    if (!truth(path_xy)) return framing_solid_mesh(g, solid, scale);
    std::vector<core::Point> path = read_pairs(path_xy);
    std::vector<core::SweepFrame> frames;
    // gutter_frames fills `frames` and reports the first fault it finds; with a fault, no outline
    // or anchor is read.
    core::GutterPathFault fault = core::gutter_frames(path, frames);
    if (fault != core::GutterPathFault::None) {
        // Each fault picks its own message text. For a gutter named "G1" with a zero-length
        // segment, the message is "Gutter G1 return path has a zero-length segment".
        const char* what = fault == core::GutterPathFault::Incomplete          ? " return path is incomplete"
                           : fault == core::GutterPathFault::ZeroLengthSegment ? " return path has a zero-length segment"
                                                                               : " return path has an invalid miter";
        geometry_error(g, py_str(concatenate({text("Gutter "), field(solid, "name"), text(what)})));
    }
    std::vector<core::Point> outline = read_pairs(field(solid, "profile"));
    const double anchor_x = number(solid, "anchor_x");
    return {core::gutter_sweep(outline, anchor_x, path, frames, real_number(scale)), {}};
}

MeshResult downspout_mesh(const ModuleGlobals& g, nb::handle solid, nb::handle scale) {
    std::vector<core::Point> centerline = read_pairs(field(solid, "centerline"));
    // Fewer than two centerline points is rejected before the section type is read.
    if (centerline.size() < 2) geometry_error(g, "Downspout path is incomplete");
    core::DownspoutSection section{};
    // Only the exact text "ROUND" reads the diameter; any other section type reads depth and
    // width. The fields that are not read stay zero from the value-initialisation.
    section.round = text_is(field(solid, "section_type"), "ROUND");
    if (section.round) {
        section.diameter = number(solid, "diameter");
    } else {
        section.depth = number(solid, "section_depth");
        section.width = number(solid, "section_width");
    }
    const double y_center = number(solid, "y_center");
    MeshResult result;
    // downspout_sweep writes straight into result.data. Every fault it can report is given the
    // single zero-length-tangent message.
    if (core::downspout_sweep(centerline, y_center, section, real_number(scale), result.data) !=
        core::DownspoutFault::None)
        geometry_error(g, "Downspout path contains a zero-length tangent");
    return result;
}

MeshResult planar_prism_mesh(const ModuleGlobals& g, nb::handle solid, nb::handle scale) {
    std::vector<core::Point3> base = read_triples(field(solid, "base"));
    core::Point3 extrusion = read_triple(field(solid, "extrusion"));
    MeshResult result;
    // A false result from planar_prism means the extrusion was refused. The message is the
    // record's name followed by the fixed text.
    if (!core::planar_prism(base, extrusion, real_number(scale), result.data))
        geometry_error(g, py_str(concatenate({field(solid, "name"), text(" has an invalid prism extrusion")})));
    return result;
}

MeshResult insulation_mesh(const ModuleGlobals& g, nb::handle solid, nb::handle scale) {
    // The base is iterated once, so its length can be checked: fewer than three points fails
    // before any point is parsed.
    std::vector<HostValuePtr> points = PyValue(field(solid, "base")).iterate();
    if (points.size() < 3)
        geometry_error(g, py_str(concatenate({text("Insulation "), field(solid, "name"), text(" has an invalid profile")})));
    std::vector<core::Point3> base;
    for (const HostValuePtr& point : points) base.push_back(read_triple(object_of(*point)));
    core::Point3 extrusion = read_triple(field(solid, "extrusion"));
    MeshResult result;
    core::insulation_prism(base, extrusion, real_number(scale), result.data);
    return result;
}

// Two-item families return the converted data as it is. Triple families return its first two items
// followed by the exterior index.
nb::object mesh_result_to_python(const MeshFunction& function, const MeshResult& result) {
    nb::object pair = mesh_data_to_python(result.data);
    if (!function.triple) return pair;
    return nb::make_tuple(nb::borrow(item_at(pair, 0)), nb::borrow(item_at(pair, 1)), result.exterior_index);
}

}  // namespace

// Each entry holds the exported name, the native builder, and whether the result carries a third
// item. Only the two wall families are triple, and they are also the only builders that set
// exterior_index.
const MeshFunction kRoofSheathingMesh{"_roof_sheathing_mesh_data", &roof_sheathing_mesh, false};
const MeshFunction kWallSheathingMesh{"_wall_sheathing_mesh_data", &wall_sheathing_mesh, true};
const MeshFunction kWallCladdingMesh{"_wall_cladding_mesh_data", &wall_cladding_mesh, true};
const MeshFunction kFramingSolidMesh{"_framing_solid_mesh_data", &framing_solid_mesh, false};
const MeshFunction kGutterMesh{"_gutter_prism_mesh_data", &gutter_mesh, false};
const MeshFunction kDownspoutMesh{"_downspout_sweep_mesh_data", &downspout_mesh, false};
const MeshFunction kPlanarPrismMesh{"_soffit_prism_mesh_data", &planar_prism_mesh, false};
const MeshFunction kInsulationMesh{"_insulation_prism_mesh_data", &insulation_mesh, false};

// When the module global under this name is still the one registered here, the native builder runs
// directly. Otherwise whatever Python now holds under that name is called, and its 2- or 3-tuple
// is converted back, so a replacement installed from Python is honoured.
MeshResult run_mesh_function(const ModuleGlobals& g, const MeshFunction& function, nb::handle solid,
                             nb::handle scale) {
    if (g.is_own(function.name)) return function.build(g, solid, scale);
    nb::object given = g[function.name](solid, scale);
    std::vector<HostValuePtr> parts = PyValue(given).unpack(function.triple ? 3 : 2);
    MeshResult result{mesh_data_from_python(object_of(*parts[0]), object_of(*parts[1])), {}};
    if (function.triple) result.exterior_index = nb::borrow(object_of(*parts[2]));
    return result;
}

void define_envelope_meshes(nb::module_& m, ModuleGlobals& g) {
    const ModuleGlobals* gp = &g;
    for (const MeshFunction* function : {&kRoofSheathingMesh, &kWallSheathingMesh, &kWallCladdingMesh,
                                         &kFramingSolidMesh, &kGutterMesh, &kDownspoutMesh, &kPlanarPrismMesh,
                                         &kInsulationMesh}) {
        // The first argument is named "plane" for roof sheathing, "panel" for wall sheathing, and
        // "solid" for every other builder.
        const char* record = function == &kRoofSheathingMesh  ? "plane"
                             : function == &kWallSheathingMesh ? "panel"
                                                               : "solid";
        // The exported function always calls the native builder, never run_mesh_function, so
        // replacing the global does not change what this binding computes.
        define_function(m, function->name, std::array{record, "scale"}, [gp, function](const auto& a) {
            return mesh_result_to_python(*function, function->build(*gp, a[0], a[1]));
        });
        // Recorded after definition so that is_own can later tell whether the global has been
        // replaced.
        g.keep_own(function->name);
    }
}

}  // namespace tarvok::py::scene
