// Heel-block meshes with vent holes, X-axis prisms with their Y/Z wood-grain
// UVs, and the vector products behind oriented faces.
#include "support/assembly/assembly_builder.hpp"
#include "scene/heel_block_mesh.hpp"
#include "scene/envelope_prisms.hpp"
#include "scene/uv_rules.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;
namespace core = tarvok::scene;

namespace {

// Imports the module through the interpreter's import machinery on each call, then reads the
// attribute; a failed import or a missing name raises through check and field.
nb::object import_name(const char* module, const char* name) {
    nb::object mod = check(PyImport_ImportModule(module));
    return field(mod, name);
}

// Only items 0 to 2 are read, as reals; extra items are ignored and a shorter sequence fails at
// item_at.
core::Vec3 first_three(nb::handle vector) {
    return {real_number(item_at(vector, 0)), real_number(item_at(vector, 1)), real_number(item_at(vector, 2))};
}

// Unlike first_three, this keeps every item in iteration order, so _vector_dot passes vectors of
// any length on to vector_dot.
std::vector<double> numbers_of(nb::handle vector) {
    std::vector<double> out;
    for (const HostValuePtr& v : PyValue(nb::borrow(vector)).iterate()) out.push_back(real_number(object_of(*v)));
    return out;
}

core::Point pair_at(nb::handle point) { return {real_number(item_at(point, 0)), real_number(item_at(point, 1))}; }

// `indices` as a tuple, reversed when its first three vertices face
// against `desired`.
nb::object oriented_face(nb::handle indices, nb::handle vertices, nb::handle desired) {
    // A face with fewer than three indices has no normal to test, so it comes back as a tuple in
    // its given order.
    nb::object face = check(PySequence_Tuple(indices.ptr()));
    if (PyTuple_GET_SIZE(face.ptr()) < 3) return face;
    core::Vec3 p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = first_three(check(PyObject_GetItem(vertices.ptr(), PyTuple_GET_ITEM(face.ptr(), k))));
    // The normal is (p1 - p0) x (p2 - p0), so it follows the winding. Example: p0 = (0,0,0), p1 =
    // (1,0,0), p2 = (0,1,0) gives (0,0,1); with desired (0,0,-1) the dot is -1 and the face is
    // reversed.
    core::Vec3 normal = core::vector_cross({p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                                           {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]});
    // Only a strictly negative dot reverses the face; zero (degenerate or perpendicular) and NaN
    // keep the given order.
    if (!(core::vector_dot({normal[0], normal[1], normal[2]}, numbers_of(desired)) < 0.0)) return face;
    // Tuples cannot be reversed in place, so the face is copied to a list, reversed, and turned
    // back into a tuple.
    nb::object reversed = check(PySequence_List(face.ptr()));
    if (PyList_Reverse(reversed.ptr()) < 0) throw_host_error();
    return check(PyList_AsTuple(reversed.ptr()));
}

// Blender's polygon tessellator over (y, v) loops: each loop becomes a
// polyline of vectors (y, v, 0.0); each corner it returns is a position in
// the concatenated loops or a point.
core::Tessellator blender_tessellator() {
    // Both names are imported once, when the tessellator is built, and the lambda captures them
    // for every call.
    nb::object vector = import_name("mathutils", "Vector");
    nb::object tessellate = import_name("mathutils.geometry", "tessellate_polygon");
    return [vector, tessellate](const std::vector<std::vector<core::Point>>& loops) {
        nb::object polylines = check(PyList_New(0));
        for (const auto& loop : loops) {
            nb::object line = check(PyList_New(0));
            for (const core::Point& p : loop)
                if (PyList_Append(line.ptr(), vector(nb::make_tuple(p[0], p[1], 0.0)).ptr()) < 0) throw_host_error();
            if (PyList_Append(polylines.ptr(), line.ptr()) < 0) throw_host_error();
        }
        std::vector<core::TessellatedFace> faces;
        for (const HostValuePtr& triangle : PyValue(tessellate(polylines)).iterate()) {
            core::TessellatedFace face;
            for (const HostValuePtr& corner : triangle->iterate()) {
                nb::handle entry = object_of(*corner);
                core::TessellatedEntry e;
                // An integer corner is a position; one too large for long long does not raise but
                // is marked with position_fits = false.
                if (PyLong_Check(entry.ptr())) {
                    int overflow = 0;
                    e.position = PyLong_AsLongLongAndOverflow(entry.ptr(), &overflow);
                    if (e.position == -1 && PyErr_Occurred()) throw_host_error();
                    e.position_fits = overflow == 0;
                } else {
                    // Any other corner is a point whose first two items are read as floats.
                    e.is_position = false;
                    e.x = py_float(item_at(entry, 0));
                    e.y = py_float(item_at(entry, 1));
                }
                face.push_back(e);
            }
            faces.push_back(std::move(face));
        }
        return faces;
    };
}

}  // namespace

MeshData heel_block_mesh_data(nb::handle block, double scale) {
    nb::object profile = field(block, "profile");
    nb::object holes = field(block, "holes");
    core::HeelBlock b;
    // With no holes (None or empty), the profile is read at any length, the name is not read, and
    // no tessellator is passed.
    if (!PyValue(holes).truth()) {
        b.profile = read_pairs(profile);
        b.y_min = real_number(field(block, "y_min"));
        b.y_max = real_number(field(block, "y_max"));
        return core::heel_block_mesh(b, scale, nullptr);
    }
    // With holes, only the first four profile points are read.
    for (Py_ssize_t k = 0; k < 4; ++k) b.profile.push_back(pair_at(item_at(profile, k)));
    b.y_min = real_number(field(block, "y_min"));
    b.y_max = real_number(field(block, "y_max"));
    b.name = py_str(field(block, "name"));
    for (const HostValuePtr& hole : PyValue(holes).iterate()) {
        nb::handle h = object_of(*hole);
        core::HeelHole out;
        out.center = first_three(field(h, "center"));
        out.radius = real_number(field(h, "radius"));
        // Segments must be an integer-like value; an out-of-range count is mapped to one past
        // kMaxHoleSegments (too large) or 0 (too negative) instead of raising.
        nb::object segments = check(PyNumber_Index(field(h, "segments").ptr()));
        int overflow = 0;
        out.segments = PyLong_AsLongLongAndOverflow(segments.ptr(), &overflow);
        if (overflow) out.segments = overflow > 0 ? core::kMaxHoleSegments + 1 : 0;
        b.holes.push_back(out);
    }
    // Holed blocks need the Blender tessellator to triangulate the faces that the holes cut.
    return core::heel_block_mesh(b, scale, blender_tessellator());
}

MeshData x_prism_mesh_data(nb::handle profile, nb::handle x_min, nb::handle x_max, nb::handle scale) {
    std::vector<core::Point> outline = read_pairs(profile);
    return core::wall_prism(outline, core::WallAxis::X, real_number(x_min), real_number(x_max), real_number(scale));
}

void yz_wood_uvs(nb::handle mesh, nb::handle grain_angle, nb::handle texture_length, nb::handle texture_width) {
    double length, width;
    // This returns before the mesh or the grain angle is read, so an unusable size skips all other
    // work.
    if (!usable_sizes(texture_length, texture_width, length, width)) return;
    double grain = real_number(grain_angle);
    MeshArrays arrays = read_mesh(mesh, true);
    write_uvs(mesh, core::yz_wood_uvs(arrays.view(), grain, length, width));
}

void define_heel_meshes(nb::module_& m, ModuleGlobals& g) {
    m.def("_vector_cross", bound2([](nb::handle a, nb::handle b) {
        core::Vec3 c = core::vector_cross(first_three(a), first_three(b));
        return nb::make_tuple(c[0], c[1], c[2]);
    }), "vector1"_a.none(), "vector2"_a.none());
    m.def("_vector_dot", bound2([](nb::handle a, nb::handle b) {
        return core::vector_dot(numbers_of(a), numbers_of(b));
    }), "vector1"_a.none(), "vector2"_a.none());
    m.def("_oriented_face", bound3([](nb::handle indices, nb::handle vertices, nb::handle desired) {
        return oriented_face(indices, vertices, desired);
    }), "indices"_a.none(), "vertices"_a.none(), "desired_normal"_a.none());
    m.def("_heel_block_mesh_data", bound2([](nb::handle block, nb::handle scale) {
        return mesh_data_to_python(heel_block_mesh_data(block, real_number(scale)));
    }), "block"_a.none(), "scale"_a.none());
    m.def("_x_prism_mesh_data",
          [](nb::handle profile, nb::handle x_min, nb::handle x_max, nb::handle scale) {
              return guarded([&] { return mesh_data_to_python(x_prism_mesh_data(profile, x_min, x_max, scale)); });
          },
          "profile"_a.none(), "x_min"_a.none(), "x_max"_a.none(), "scale"_a.none());
    m.def("_assign_yz_wood_uvs",
          [](nb::handle mesh, nb::handle grain_angle, nb::handle texture_length, nb::handle texture_width) {
              guarded([&] { yz_wood_uvs(mesh, grain_angle, texture_length, texture_width); });
          },
          "mesh"_a.none(), "grain_angle"_a.none(), "texture_length"_a.none(), "texture_width"_a.none());
    // Registering these names lets mesh_data_of and assign_uvs call the C++ functions directly
    // while is_own reports them, and go through the module attribute otherwise.
    g.keep_own("_heel_block_mesh_data");
    g.keep_own("_x_prism_mesh_data");
    g.keep_own("_assign_yz_wood_uvs");
}

}  // namespace tarvok::py::scene
