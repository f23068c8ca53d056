/*
 * Builds the sheathing and cladding slabs that lie on a roof return's slope. Each public builder
 * checks its option and reads its thickness and material. It then fills a LayerSink and a
 * FaceShifts and hands them to build_faces, which works out every face outline and passes each one
 * to LayerSink::add; add appends one extruded solid to the shared list. A FULL return gets one
 * front face, and other types get a quad and a triangle per side; back faces follow only when the
 * array plan is not front-only. The sheathing leaves every extension shift at 0.0, while the
 * cladding fills them from its extension and the pitches and lifts each face by the support
 * offset.
 */
#include "return_layers.hpp"

#include <cmath>

#include "../host_math.hpp"
#include "../roof/families.hpp"
#include "../roof/layer_offsets.hpp"
#include "datums.hpp"
#include "transforms.hpp"

namespace tarvok::roof_return {

using namespace tarvok::readers;
using roof::kReturnReaders;

namespace {

// Appends the layer's solids, extruded by the face normal times the thickness.
struct LayerSink {
    // The list the solids are appended to; the sink holds only a reference, so the list must
    // outlive every add call.
    Solids& solids;
    // Joined in front of each face suffix to form the solid name, so the sheathing's left front
    // quad becomes RETURN_SHEATHING_LEFT_FRONT_1.
    const char* prefix;  // "RETURN_SHEATHING_"
    const char* kind;
    const char* role;
    // Scales the face normal into the extrusion vector, so each slab is this thick along its
    // normal.
    double thickness;
    std::string material_id;
    bool lifted;  // the cladding: every face moved along its normal by `support`
    // Written as the support_offset tag of every solid, lifted or not; the sheathing passes 0.0.
    double support;

    void add(const std::string& suffix, const char* side, const char* location, const Polygon& points,
             const Vec3& normal) {
        SolidTags tags;
        tags.side = side;
        tags.location = location;
        tags.collection_role = role;
        tags.material_id = material_id;
        tags.support_offset = support;
        // Only the base moves, and the extrusion stays normal times thickness, so a lifted slab
        // spans from support to support plus thickness along the normal.
        Polygon base = lifted ? shift_polygon_along_normal(points, normal, support) : points;
        solids.push_back(
            make_solid(prefix + suffix, kind, std::move(base), scaled(normal, thickness), std::move(tags)));
    }
};

// The face datums of one layer; the sheathing is the cladding with no
// extension (every shift 0.0).
struct FaceShifts {
    double c = 0.0;     // horizontal run of the eave extension
    double rce3 = 0.0;  // corner shift at the main-roof intersection
    double rce4 = 0.0;  // corner shift at the hip
    // Height of the outer (eave) edge on the left and right; the cladding lowers both by its drop.
    double z_outer_l = 0.0;
    double z_outer_r = 0.0;
    // Selects the cladding formulas in build_faces; while it is false, c, rce3 and rce4 are never
    // read.
    bool cladding = false;
};

// s pulls each outer line inward. end_outer_x subtracts 2s because it starts from outer_x, which
// already carries one s.
void build_faces(LayerSink& sink, const TrussView& geometry, const RecordView& array_plan, const ReturnInputs& in,
                 double s, const FaceShifts& k) {
    const double ovl = geometry.number("overhang_left");
    const double ovr = geometry.number("overhang_right");
    const double span = geometry.number("span");
    const double ply = geometry.number("ply");
    const double w = in.fascia.width;
    const double E = in.return_extension;
    const double L = in.return_length;
    const double sin_phi3 = host_sin(in.phi3);
    const double cos_phi3 = host_cos(in.phi3);
    // The front and back normals mirror each other across a plane of constant y. With phi3 at zero
    // both are (0, 0, 1); as phi3 grows, the front one leans toward -y and the back one toward +y.
    const Vec3 front_normal{0.0, -sin_phi3, cos_phi3};
    const Vec3 back_normal{0.0, sin_phi3, cos_phi3};
    const bool back_active = !front_only(array_plan);
    // A front-only plan never has its array_length read, so that attribute need not exist there.
    const double array_length = back_active ? array_plan.number("array_length") : 0.0;
    const double inner_y_back = array_length - ply;

    // Outer lines along y: the sheathing has no extension terms at all.
    const double front_outer_y = k.cladding ? (((-E - w) - k.c) - ply) + s : ((-E - w) - ply) + s;
    const double back_outer_y =
        k.cladding ? ((((array_length + E) + w) + k.c) - ply) - s : (((array_length + E) + w) - ply) - s;
    // The inner near corners sit returnext2 plus the cut's modifier inside each overhang end; ovl
    // 12, returnext2 10 and modifier 0 give -2.
    const double inner_near_l = (-ovl + in.returnext2) + in.cut.returnext2mod;
    const double inner_near_r = ((span + ovr) - in.returnext2) - in.cut.returnext2mod;

    // A FULL return is covered by one face from the left outer x to the right outer x, with its
    // inner edge on y = -ply, and the per-side loop is skipped.
    if (in.return_type == "FULL") {
        const double x1 = k.cladding ? ((-ovl - w) - k.rce3) + s : (-ovl - w) + s;
        const double x2 = k.cladding ? (((span + ovr) + w) + k.rce3) - s : ((span + ovr) + w) - s;
        const double z = k.z_outer_l;
        sink.add("FRONT", "FULL", "FRONT",
                 {{x1, front_outer_y, z},
                  {x2, front_outer_y, z},
                  {inner_near_r, -ply, in.ry4r},
                  {inner_near_l, -ply, in.ry4l}},
                 front_normal);
        if (back_active)
            sink.add("BACK", "FULL", "BACK",
                     {{x1, back_outer_y, z}, {x2, back_outer_y, z}, {inner_near_r, inner_y_back, in.ry4r},
                      {inner_near_l, inner_y_back, in.ry4l}},
                     back_normal);
        return;
    }

    // Every other return type gets, per side, a quad on the return slope and a triangle at its end
    // whose normal leans along x instead of y.
    for (const char* side : {"LEFT", "RIGHT"}) {
        const bool left = side[0] == 'L';
        double outer_x, end_outer_x, inner_far_x, inner_near_x, tri_outer_x, fz, rz;
        Vec3 tri_normal;
        if (left) {
            outer_x = k.cladding ? ((-ovl - w) - k.rce3) + s : (-ovl - w) + s;
            // Worked example for the left sheathing with ovl 12, w 6, L 48 and s 0: outer_x is -18
            // and end_outer_x is -18 + 48 + 12 = 42.
            end_outer_x = k.cladding ? ((((outer_x + L) + 2.0 * w) + k.rce3) + k.rce4) - 2.0 * s
                                     : ((outer_x + L) + 2.0 * w) - 2.0 * s;
            // With ovl 12, L 48 and E 12 this is 24: the far corner of the quad's inner edge and
            // the triangle's third corner.
            inner_far_x = (-ovl + L) - E;
            inner_near_x = inner_near_l;
            // For the sheathing this equals end_outer_x (42 in the example), so the triangle
            // stands on the quad's far end. For the cladding, the quad end carries rce4 while this
            // line carries c.
            tri_outer_x = k.cladding ? ((((-ovl - w) + L) + 2.0 * w) + k.c) - s : (((-ovl - w) + L) + 2.0 * w) - s;
            fz = k.z_outer_l;
            rz = in.ry4l;
            tri_normal = {sin_phi3, 0.0, cos_phi3};
        } else {
            outer_x = k.cladding ? (((span + ovr) + w) + k.rce3) - s : ((span + ovr) + w) - s;
            end_outer_x = k.cladding ? ((((outer_x - L) - 2.0 * w) - k.rce3) - k.rce4) + 2.0 * s
                                     : ((outer_x - L) - 2.0 * w) + 2.0 * s;
            inner_far_x = ((span + ovr) - L) + E;
            inner_near_x = inner_near_r;
            tri_outer_x = k.cladding ? (((((span + ovr) + w) - L) - 2.0 * w) - k.c) + s
                                     : ((((span + ovr) + w) - L) - 2.0 * w) + s;
            fz = k.z_outer_r;
            rz = in.ry4r;
            tri_normal = {-sin_phi3, 0.0, cos_phi3};
        }
        // The cladding's triangle reaches out by rce4 here instead of c, matching the quad's
        // corner shift at the hip.
        const double tri_front_y = k.cladding ? (((-E - w) - k.rce4) - ply) + s : front_outer_y;
        const std::string name = side;
        sink.add(name + "_FRONT_1", side, "FRONT",
                 {{outer_x, front_outer_y, fz}, {end_outer_x, front_outer_y, fz}, {inner_far_x, -ply, rz},
                  {inner_near_x, -ply, rz}},
                 front_normal);
        // One edge of the triangle lies on x = tri_outer_x at height fz, from the outer y line to
        // y = -ply; its third corner is at inner_far_x and height rz.
        sink.add(name + "_FRONT_2", side, "FRONT",
                 {{tri_outer_x, tri_front_y, fz}, {tri_outer_x, -ply, fz}, {inner_far_x, -ply, rz}}, tri_normal);
        if (!back_active) continue;
        const double tri_back_y = k.cladding ? ((((array_length + E) + w) + k.rce4) - ply) - s : back_outer_y;
        sink.add(name + "_BACK_1", side, "BACK",
                 {{outer_x, back_outer_y, fz}, {end_outer_x, back_outer_y, fz}, {inner_far_x, inner_y_back, rz},
                  {inner_near_x, inner_y_back, rz}},
                 back_normal);
        sink.add(name + "_BACK_2", side, "BACK",
                 {{tri_outer_x, tri_back_y, fz}, {tri_outer_x, inner_y_back, fz}, {inner_far_x, inner_y_back, rz}},
                 tri_normal);
    }
}

// sqrt of the value when it is positive, else 0.0 (not-a-number counts as 0.0).
double root_or_zero(double v) { return std::sqrt(v > 0.0 ? v : 0.0); }

}  // namespace

Solids return_sheathing_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                               const ReturnInputs& in) {
    const ReaderFamily& r = kReturnReaders;
    Solids solids;
    if (!yes(r, parameters, "roof_sheathing_option")) return solids;
    const double thickness =
        positive(r, required_float(r, parameters, "roof_sheathing_thickness"), "Roof sheathing thickness");
    LayerSink sink{solids, "RETURN_SHEATHING_", "RETURN_SHEATHING", "ROOF_SHEATH", thickness,
                   upper_choice(parameters, "roof_sheathing_material", "OSB"), false, 0.0};
    const double s = flush_adjustment(parameters, in.fascia.width);
    // Every shift stays 0.0 and cladding stays false, so only the fascia heights place the outer
    // edge.
    FaceShifts k;
    k.z_outer_l = in.fascia.fy2l;
    k.z_outer_r = in.fascia.fy2r;
    build_faces(sink, geometry, array_plan, in, s, k);
    return solids;
}

Solids return_cladding_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                              const ReturnInputs& in) {
    const ReaderFamily& r = kReturnReaders;
    Solids solids;
    if (!yes(r, parameters, "roof_cladding_option")) return solids;
    const double thickness =
        positive(r, required_float(r, parameters, "roof_cladding_thickness"), "Roof cladding thickness");
    // An absent extension reads as 0.0, which zeroes c, rce3, rce4 and the drop; the pitch checks
    // below still run.
    const double extension =
        nonnegative(r, float_or(r, parameters, "roof_cladding_extension", 0.0), "Roof cladding extension");
    const double support = roof::support_offset(roof::kReturnLayers, parameters);
    LayerSink sink{solids, "RETURN_CLADDING_", "RETURN_CLADDING", "ROOF_CLAD", thickness,
                   upper_choice(parameters, "roof_cladding_material", "WW"), true, support};
    const double s = flush_adjustment(parameters, in.fascia.width);

    FaceShifts k;
    k.cladding = true;
    // The horizontal run of the extension laid along the slope: extension 10 with cos(phi3) 0.8
    // gives 8.
    k.c = extension * host_cos(in.phi3);
    const double sin_phihip = host_sin(in.phihip);
    if (std::fabs(sin_phihip) <= kEpsilon) fail("Roof-return hip pitch cannot support cladding");
    const double q3 = host_sin(in.phi3) / sin_phihip;
    // rce3 = extension * sqrt((sin phi3 / sin phihip)^2 - 1). For example, sin phi3 0.6 and sin
    // phihip 0.5 give q3 1.2, rad3 0.44 and rce3 about 0.663 * extension.
    const double rad3 = q3 * q3 - 1.0;
    if (rad3 < -kEpsilon) fail("Roof-return cladding extension is geometrically invalid");
    k.rce3 = extension * root_or_zero(rad3);
    // Only a HIP return computes rce4; every other type keeps 0.0.
    if (in.return_type == "HIP") {
        const double sin_phihip2 = host_sin(in.phihip2);
        if (std::fabs(sin_phihip2) <= kEpsilon) fail("Roof-return second hip pitch cannot support cladding");
        const double q4 = host_sin(in.phi3) / sin_phihip2;
        const double rad4 = q4 * q4 - 1.0;
        if (rad4 < -kEpsilon) fail("Roof-return cladding corner extension is invalid");
        k.rce4 = extension * root_or_zero(rad4);
    }
    // The outer edge drops by the extension's rise: with c 8 and tan(phi3) 0.75, both eave heights
    // fall by 6.
    const double drop = k.c * host_tan(in.phi3);
    k.z_outer_l = in.fascia.fy2l - drop;
    k.z_outer_r = in.fascia.fy2r - drop;
    build_faces(sink, geometry, array_plan, in, s, k);
    return solids;
}

}  // namespace tarvok::roof_return
