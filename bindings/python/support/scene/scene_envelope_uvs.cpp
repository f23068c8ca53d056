// The UV functions of the envelope solids: sizes and record fields read as
// the rules need them, the rules run by the scene core on the mesh's arrays
// read back once, one write of the layer "UVMap".
#include "support/host/module_state.hpp"
#include "scene/envelope_uvs.hpp"
#include "support/scene/scene_envelope.hpp"

namespace tarvok::py::scene {

using namespace nb::literals;
namespace core = tarvok::scene;

// Returns the cached arrays when they hold normals or none are asked for. So arrays(true) followed
// by arrays(false) reads the mesh once, while arrays(false) followed by arrays(true) reads it
// twice. Without normals, stored arrays are used in place of a host read when there are any.
const MeshArrays& MeshSource::arrays(bool normals) {
    if (arrays_ && (with_normals_ || !normals)) return *arrays_;
    if (stored_ && !normals) arrays_ = MeshArrays::stored(*stored_);
    else arrays_ = read_mesh(mesh_, normals);
    // Records whether the cache now holds normals, which decides whether a later request with
    // normals must read again.
    with_normals_ = normals;
    return *arrays_;
}

namespace {

// mathutils.Vector, resolved when the module is imported.
ImportedObject g_vector_type;

// Depends on init_envelope_uvs having set the vector type first. A failing constructor call is
// raised as the host's error.
nb::object vector_of(nb::handle values) { return check(PyObject_CallOneArg(g_vector_type.get().ptr(), values.ptr())); }

core::Vec3f components(nb::handle vector) {
    core::Vec3f out{};
    // Only items 0 to 2 are read, and each goes through the host's float conversion before being
    // narrowed to single precision.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(py_float(item_at(vector, i)));
    return out;
}

// A vector of the host's type that must have three components: any other
// size fails as the host's own vector arithmetic with a 3D vector does.
core::Vec3f three_components(nb::handle vector) {
    Py_ssize_t n = PyObject_Length(vector.ptr());
    // A value with no length raises the host's own error here.
    if (n < 0) throw_host_error();
    if (n != 3) {
        nb::object zero = vector_of(nb::make_tuple(0.0, 0.0, 0.0));
        check(PyObject_CallMethod(zero.ptr(), "dot", "O", vector.ptr()));
    }
    return components(vector);
}

// The host vector type's own normalisation.
core::Vec3f host_normalized(const core::Vec3f& v) {
    // Each call builds a host vector and reads its normalised copy back, so the core's
    // normalisation gives the same single-precision numbers the host would.
    nb::object vector = vector_of(nb::make_tuple(v[0], v[1], v[2]));
    return components(check(PyObject_CallMethod(vector.ptr(), "normalized", nullptr)));
}

// Texture sizes given as a pair: unpacked as the host unpacks, then tested.
bool usable_pair(nb::handle size, double& width, double& height) {
    // A value that is not a two-item sequence raises the host's unpacking error. A false result
    // from usable_sizes tells the caller to write nothing.
    std::vector<HostValuePtr> pair = PyValue(nb::borrow(size)).unpack(2);
    return usable_sizes(object_of(*pair[0]), object_of(*pair[1]), width, height);
}

}  // namespace

void init_envelope_uvs() {
    // Setting the type only once makes repeated module imports harmless.
    if (!g_vector_type.is_set()) g_vector_type.set(import_attr("mathutils", "Vector"));
}

// When the texture sizes are not usable the function returns before reading the mesh, and the
// "UVMap" layer is left as it was.
void roof_sheathing_uvs(MeshSource& source, nb::handle plane, nb::handle texture_u, nb::handle texture_v,
                        nb::handle horizontal) {
    double u, v;
    if (!usable_sizes(texture_u, texture_v, u, v)) return;
    bool left = text_is(field(plane, "side"), "LEFT");
    nb::object normal = field(plane, "normal");
    // Item 1 of the plane's normal is passed to the core as its z component and item 0 as x. Item
    // 1 is read first, so a normal too short for index 1 fails before index 0 is touched.
    double normal_z = real_number(item_at(normal, 1));
    double normal_x = real_number(item_at(normal, 0));
    bool flag = truth(horizontal);
    // The core rule needs the polygon normals, so the mesh is read with normals even if an earlier
    // call cached it without them.
    const MeshArrays& arrays = source.arrays(true);
    write_uvs(source.mesh(), core::roof_sheathing_uvs(arrays.view(), left, normal_x, normal_z, u, v, flag));
}

void wall_sheathing_uvs(MeshSource& source, nb::handle exterior_polygon_index, nb::handle base_size,
                        nb::handle exterior_size) {
    const MeshArrays& arrays = source.arrays(true);
    // There is one loop_start entry per polygon, so its size is the polygon count.
    const std::size_t polygons = arrays.loop_start.size();
    // Each size unpacked when a polygon first uses it.
    std::optional<core::TextureSize> base, exterior;
    auto unpack = [](nb::handle size) {
        core::TextureSize t;
        std::vector<HostValuePtr> pair = PyValue(nb::borrow(size)).unpack(2);
        t.width = py_float(object_of(*pair[0]));
        t.height = py_float(object_of(*pair[1]));
        return t;
    };
    std::vector<core::TextureSize> sizes(polygons);
    for (std::size_t p = 0; p < polygons; ++p) {
        nb::object index = nb::int_(p);
        // Host equality is used, so any value equal to the int p matches. For example, with
        // exterior_polygon_index 2 and a non-None exterior size, polygon 2 takes the exterior size
        // and every other polygon takes the base size.
        int equal = PyObject_RichCompareBool(index.ptr(), exterior_polygon_index.ptr(), Py_EQ);
        if (equal < 0) throw_host_error();
        // A None exterior_size makes every polygon use the base size.
        if (equal && !exterior_size.is_none()) {
            if (!exterior) exterior = unpack(exterior_size);
            sizes[p] = *exterior;
        } else {
            // Sizes are unpacked lazily. With no polygons neither size is unpacked, and an
            // exterior size that no polygon selects is never checked.
            if (!base) base = unpack(base_size);
            sizes[p] = *base;
        }
    }
    core::UvWrite uvs = core::dominant_axis_uvs(arrays.view(), sizes);
    // Only the loops the rule marked as written replace layer values; the rest keep what the layer
    // held.
    write_uvs(source.mesh(), uvs.uv, &uvs.written);
}

void wall_cladding_uvs(MeshSource& source, nb::handle solid, nb::handle texture_size, nb::handle scale) {
    double width, height;
    if (!usable_pair(texture_size, width, height)) return;
    // Both offsets are scaled, so an offset of 0.5 with scale 2 reaches the core as 1.0.
    double s = real_number(scale);
    double horizontal = real_number(field(solid, "material_horizontal_offset")) * s;
    double vertical = real_number(field(solid, "material_vertical_offset")) * s;
    // Any axis text other than "Y" passes false.
    bool axis_y = text_is(field(solid, "axis"), "Y");
    const MeshArrays& arrays = source.arrays(true);
    write_uvs(source.mesh(), core::wall_cladding_uvs(arrays.view(), axis_y, horizontal, vertical, width, height));
}

void return_framing_uvs(const ModuleGlobals& g, MeshSource& source, nb::handle solid, nb::handle texture_length,
                        nb::handle texture_width) {
    double length, width;
    if (!usable_sizes(texture_length, texture_width, length, width)) return;
    // The vertex count comes from the host collection before any arrays are read. A mesh with
    // fewer than two vertices gets no UV write.
    Py_ssize_t vertices = PyObject_Length(field(source.mesh(), "vertices").ptr());
    if (vertices < 0) throw_host_error();
    if (vertices < 2) return;
    nb::object base = field(solid, "base");
    nb::object extrusion = field(solid, "extrusion");
    // prism_grain_axis is looked up in the module's globals at each call, so a rebinding of that
    // name in the module takes effect.
    nb::object axis = g["prism_grain_axis"](base, extrusion, field(solid, "name"));
    nb::object grain = check(PyObject_CallMethod(vector_of(axis).ptr(), "normalized", nullptr));
    // The normalised grain and the extrusion must both be three-dimensional, and this check fails
    // otherwise.
    core::Vec3f unit_grain = three_components(grain);
    core::Vec3f extrusion_vector = three_components(vector_of(extrusion));
    const MeshArrays& arrays = source.arrays(true);
    core::UvWrite uvs =
        core::return_framing_uvs(arrays.view(), unit_grain, extrusion_vector, &host_normalized, length, width);
    write_uvs(source.mesh(), uvs.uv, &uvs.written);
}

void return_layer_uvs(MeshSource& source, nb::handle solid, nb::handle texture_u, nb::handle texture_v,
                      nb::handle horizontal, nb::handle phi, nb::handle phi3, bool sheathing) {
    double u, v;
    if (!usable_sizes(texture_u, texture_v, u, v)) return;
    nb::object kind = field(solid, "kind");
    bool main = text_is(kind, sheathing ? "MAIN_RETURN_SHAPED_SHEATHING" : "MAIN_RETURN_SHAPED_CLADDING");
    // Only the fields of the chosen branch are read. A main solid's "side" is read with phi, and
    // any other solid's "location" is read with phi3.
    core::SlopeProjection projection =
        main ? core::main_roof_slope(text_is(field(solid, "side"), "LEFT"), real_number(phi))
             : core::return_roof_slope(text_is(field(solid, "location"), "FRONT"), real_number(phi3));
    // The cladding path passes an empty handle for horizontal. It is never evaluated, because the
    // conditional skips truth when sheathing is false.
    bool transverse_first = sheathing ? truth(horizontal) : true;
    // Slope projection needs no normals, so a cached read without normals is enough.
    const MeshArrays& arrays = source.arrays(false);
    write_uvs(source.mesh(), core::slope_uvs(arrays.view(), projection, u, v, transverse_first));
}

void insulation_uvs(MeshSource& source, nb::handle texture_width, nb::handle texture_height) {
    double width, height;
    if (!usable_sizes(texture_width, texture_height, width, height)) return;
    const MeshArrays& arrays = source.arrays(true);
    // Every polygon gets the same size.
    std::vector<core::TextureSize> sizes(arrays.loop_start.size(), core::TextureSize{width, height});
    // The written mask is dropped, so the whole layer is replaced.
    write_uvs(source.mesh(), core::dominant_axis_uvs(arrays.view(), sizes).uv);
}

void roof_cladding_uvs(MeshSource& source, nb::handle side, nb::handle texture_u, nb::handle texture_v,
                       nb::handle phi) {
    double u, v;
    if (!usable_sizes(texture_u, texture_v, u, v)) return;
    core::SlopeProjection projection = core::main_roof_slope(text_is(side, "LEFT"), real_number(phi));
    const MeshArrays& arrays = source.arrays(false);
    // Cladding always runs the transverse direction first.
    write_uvs(source.mesh(), core::slope_uvs(arrays.view(), projection, u, v, true));
}

void ridge_cap_uvs(MeshSource& source, nb::handle texture_u, nb::handle texture_v) {
    double u, v;
    if (!usable_sizes(texture_u, texture_v, u, v)) return;
    const MeshArrays& arrays = source.arrays(false);
    write_uvs(source.mesh(), core::ridge_cap_uvs(arrays.view(), u, v));
}

void define_envelope_uvs(nb::module_& m, ModuleGlobals& g) {
    // A pointer is captured by value so that the bound function can reach the globals after this
    // frame returns. The globals must outlive the module's functions.
    const ModuleGlobals* gp = &g;
    // Each UV function: the mesh first, read back at most once.
    auto uv_function = [&](const char* name, const auto& args, auto rule) {
        define_function(m, name, args, [rule](const auto& a) {
            // The source is built fresh on each call, so cached arrays never carry over between
            // calls.
            MeshSource source(a[0]);
            rule(source, a);
            return nb::none();
        });
        g.keep_own(name);
    };
    uv_function("_assign_roof_sheathing_uvs",
                std::array{"mesh", "plane", "texture_u", "texture_v", "horizontal"},
                [](MeshSource& s, const auto& a) { roof_sheathing_uvs(s, a[1], a[2], a[3], a[4]); });
    uv_function("_assign_wall_sheathing_uvs",
                std::array{"mesh", "exterior_polygon_index", "base_size", "exterior_size"},
                [](MeshSource& s, const auto& a) { wall_sheathing_uvs(s, a[1], a[2], a[3]); });
    uv_function("_assign_wall_cladding_uvs", std::array{"mesh", "solid", "texture_size", "scale"},
                [](MeshSource& s, const auto& a) { wall_cladding_uvs(s, a[1], a[2], a[3]); });
    uv_function("_assign_return_framing_wood_uvs", std::array{"mesh", "solid", "texture_length", "texture_width"},
                [gp](MeshSource& s, const auto& a) { return_framing_uvs(*gp, s, a[1], a[2], a[3]); });
    uv_function("_assign_return_roof_sheathing_uvs",
                std::array{"mesh", "solid", "texture_u", "texture_v", "horizontal", "phi", "phi3"},
                [](MeshSource& s, const auto& a) { return_layer_uvs(s, a[1], a[2], a[3], a[4], a[5], a[6], true); });
    uv_function("_assign_return_roof_cladding_uvs", std::array{"mesh", "solid", "texture_u", "texture_v", "phi", "phi3"},
                [](MeshSource& s, const auto& a) {
                    // Return cladding has no horizontal argument, so its remaining arguments shift
                    // down by one slot.
                    return_layer_uvs(s, a[1], a[2], a[3], nb::handle(), a[4], a[5], false);
                });
    uv_function("_assign_insulation_uvs", std::array{"mesh", "texture_width", "texture_height"},
                [](MeshSource& s, const auto& a) { insulation_uvs(s, a[1], a[2]); });
    uv_function("_assign_roof_cladding_uvs", std::array{"mesh", "side", "texture_u", "texture_v", "phi"},
                [](MeshSource& s, const auto& a) { roof_cladding_uvs(s, a[1], a[2], a[3], a[4]); });
    uv_function("_assign_ridge_cap_uvs", std::array{"mesh", "texture_u", "texture_v"},
                [](MeshSource& s, const auto& a) { ridge_cap_uvs(s, a[1], a[2]); });
}

}  // namespace tarvok::py::scene
