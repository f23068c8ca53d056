/*
 * Builds the main roof's sheathing and cladding as one shaped prism per roof side, cut around the
 * return at each gable end. Each public builder checks its option and the shaping test, reads
 * thickness and material, and gathers the gable-end sizes through read_ends. It then passes a
 * LayerSpec and a Reach to shaped_solids, which lays out the outline on the slope and extrudes it
 * along the slope normal. Sheathing passes an all-zero Reach. Cladding fills in its extension
 * runs, the finish-fascia offset and a lift along the normal.
 */
#include "main_layers.hpp"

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

// What both shaped layers read after their own sizes: the gable overhangs,
// the rake-board width (whatever the rake-board switch says) and the
// sub-fascia type.
struct Ends {
    double front = 0.0;
    double back = 0.0;
    double rake_width = 0.0;
    double s = 0.0;  // the flush adjustment
};

// The overhangs default to 0.0 and must be non-negative. The rake-board width is required and must
// be positive. The flush adjustment is derived from the parameters and the fascia width.
Ends read_ends(const Parameters& parameters, double fascia_width) {
    const ReaderFamily& r = kReturnReaders;
    Ends e;
    e.front = nonnegative(r, float_or(r, parameters, "gable_overhang_front", 0.0), "Front gable overhang");
    e.back = nonnegative(r, float_or(r, parameters, "gable_overhang_back", 0.0), "Back gable overhang");
    e.rake_width = positive(r, required_float(r, parameters, "rake_board_width"), "Rake-board width");
    e.s = flush_adjustment(parameters, fascia_width);
    return e;
}

// What sets the cladding apart from the sheathing; all 0.0 for the sheathing.
struct Reach {
    double eave_run = 0.0;       // run of the cladding extension past the eave
    double return_run = 0.0;     // its run along the building past the return's outer edge
    double ff_offset = 0.0;      // finish fascia at the rake lines and cuts
    bool cladding = false;
};

// name_prefix is joined with "LEFT" or "RIGHT" to form the solid's name. Thickness scales the
// slope normal into the extrusion vector. support is always written to the tags, but the outline
// is lifted by it only for cladding.
struct LayerSpec {
    const char* name_prefix;  // "SHEATHING_"
    const char* kind;
    const char* role;
    double thickness;
    std::string material_id;
    double support;  // cladding: lift along the normal
};

Solids shaped_solids(const TrussView& geometry, const RecordView& array_plan, const ReturnInputs& in,
                     const LayerSpec& spec, const Reach& reach, const Ends& ends) {
    const double front = ends.front;
    const double back = ends.back;
    const double rake_width = ends.rake_width;
    const double s = ends.s;
    const auto [tcy4, tcy4r] = geometry.eave_heights();
    const double phi = geometry.number("phi");
    // The ridge edge sits on top of the chords: the top-chord depth is measured square to the
    // slope and turned into a vertical rise by dividing by cos(phi).
    const double ridge_z = geometry.number("peak_y") + geometry.number("top_chord_depth") / host_cos(phi);
    const double tan_phi = host_tan(phi);
    const double tan_zeta = host_tan(in.zeta);
    // Each normal is perpendicular to its slope in the x-z plane and leans away from the ridge, so
    // the extrusion always grows outward from the roof surface.
    const Vec3 left_normal{-host_sin(phi), 0.0, host_cos(phi)};
    const Vec3 right_normal{host_sin(phi), 0.0, host_cos(phi)};
    // With only a front gable end, the outline has five points and runs straight to the back end.
    // Otherwise it has six, with a second cut at the back.
    const bool five_points = front_only(array_plan);

    const double E = in.return_extension;
    const double fw = in.fascia.width;
    const double ply = geometry.number("ply");
    const double peak_x = geometry.number("peak_x");
    const double array_length = array_plan.number("array_length");

    Solids solids;
    for (const char* side : {"LEFT", "RIGHT"}) {
        const bool left = side[0] == 'L';
        // The left eave edge is at x = -overhang_left and the right one at span + overhang_right.
        // ovl is 0.0 on the right, so its term drops out there.
        const double ovl = left ? geometry.number("overhang_left") : 0.0;
        const double edge = left ? 0.0 : geometry.number("span") + geometry.number("overhang_right");
        const double eave_z = left ? tcy4 : tcy4r;
        // The eave edge lies on the main roof's eave line, past the sub-fascia
        // of every type (as the unshaped layers); the flush adjustment only
        // moves the ends at the returns, where the return's own layers meet.
        double outer_x, outer_z;
        // The eave edge moves out past the fascia (and, for cladding, the extension run) and drops
        // tan(phi) per unit of run so it stays in the slope plane. Example: fw = 1.5, tan(phi) =
        // 0.5, eave_z = 100 gives a sheathing outer_z of 99.25.
        if (reach.cladding) {
            outer_x = left ? (-ovl - fw) - reach.eave_run : (edge + fw) + reach.eave_run;
            outer_z = eave_z - (fw + reach.eave_run) * tan_phi;
        } else {
            outer_x = left ? -ovl - fw : edge + fw;
            outer_z = eave_z - fw * tan_phi;
        }
        // The run left for the cut is the return extension less the gable overhang and the rake
        // width (and, for cladding, the finish-fascia offset). It is carried across the slope by
        // tan(zeta) and shifted by returnext2mod, and z climbs the slope over that distance.
        // Example: E = 24, overhang = 12, rake = 1.5 gives a run of 10.5. With tan(zeta) = 0.5 and
        // no shift, the point sits 5.25 in from the eave edge. The caller fills in y.
        auto cut = [&](double overhang) {
            double run = (E - overhang) - rake_width;
            if (reach.cladding) run = run - reach.ff_offset;
            const double shift = in.cut.returnext2mod;
            const double x = left ? (-ovl + run * tan_zeta) + shift : (edge - run * tan_zeta) - shift;
            return Vec3{x, 0.0, eave_z + tan_phi * (run * tan_zeta + shift)};
        };
        // The eave end reaches past the return's outer edge (-E - fw, less ply) and is moved by
        // the flush adjustment. The ridge and cut ends stop at the rake line. The back values
        // mirror these about array_length - ply, with the sign of s flipped.
        double y_front_outer, y_front_rake;
        if (reach.cladding) {
            y_front_outer = (((-E - fw) - reach.return_run) - ply) + s;
            y_front_rake = ((-ply - front) - rake_width) - reach.ff_offset;
        } else {
            y_front_outer = ((-E - fw) - ply) + s;
            y_front_rake = (-ply - front) - rake_width;
        }
        Vec3 front_cut = cut(front);
        // The cut supplies x and z, and y is moved to the rake line so the cut point lies where
        // the rake board ends.
        front_cut[1] = y_front_rake;
        Polygon outline;
        if (five_points) {
            // Front-only order: eave front, eave back, ridge back, ridge front, front cut. The
            // back end is the straight line y = array_length - ply.
            outline = {{outer_x, y_front_outer, outer_z},
                       {outer_x, array_length - ply, outer_z},
                       {peak_x, array_length - ply, ridge_z},
                       {peak_x, y_front_rake, ridge_z},
                       front_cut};
        } else {
            double y_back_outer, y_back_rake;
            if (reach.cladding) {
                y_back_outer = ((((array_length + E) + fw) + reach.return_run) - ply) - s;
                y_back_rake = (((array_length + back) + rake_width) + reach.ff_offset) - ply;
            } else {
                y_back_outer = (((array_length + E) + fw) - ply) - s;
                y_back_rake = ((array_length + back) + rake_width) - ply;
            }
            Vec3 back_cut = cut(back);
            back_cut[1] = y_back_rake;
            // Order: eave front, eave back, back cut, ridge back, ridge front, front cut.
            outline = {{outer_x, y_front_outer, outer_z},
                       {outer_x, y_back_outer, outer_z},
                       back_cut,
                       {peak_x, y_back_rake, ridge_z},
                       {peak_x, y_front_rake, ridge_z},
                       front_cut};
        }
        const Vec3& normal = left ? left_normal : right_normal;
        // Only cladding is lifted off the slope plane, by the support offset along the normal.
        // Sheathing lies on the plane itself.
        if (reach.cladding) outline = shift_polygon_along_normal(outline, normal, spec.support);
        SolidTags tags;
        tags.side = side;
        tags.collection_role = spec.role;
        tags.material_id = spec.material_id;
        tags.support_offset = spec.support;
        tags.source = kShapedSource;
        solids.push_back(make_solid(std::string(spec.name_prefix) + side, spec.kind, std::move(outline),
                                    scaled(normal, spec.thickness), std::move(tags)));
    }
    return solids;
}


}  // namespace

// Returns an empty list when the option is not YES or the return does not shape the main roof;
// nothing else is read in that case. The material defaults to "OSB".
Solids main_sheathing_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                             const ReturnInputs& in) {
    const ReaderFamily& r = kReturnReaders;
    if (!yes(r, parameters, "roof_sheathing_option")) return {};
    if (!roof::main_roof_requires_shaping(roof::kReturnLayers, parameters, in.return_extension)) return {};
    const double thickness =
        positive(r, required_float(r, parameters, "roof_sheathing_thickness"), "Roof sheathing thickness");
    std::string material_id = upper_choice(parameters, "roof_sheathing_material", "OSB");
    const Ends ends = read_ends(parameters, in.fascia.width);
    const LayerSpec spec{"SHEATHING_", "MAIN_RETURN_SHAPED_SHEATHING", "ROOF_SHEATH", thickness, std::move(material_id),
                         0.0};
    return shaped_solids(geometry, array_plan, in, spec, Reach{}, ends);
}

// Returns an empty list under the same two conditions as the sheathing, checked against
// "roof_cladding_option". The extension defaults to 0.0 and must be non-negative, and the material
// defaults to "WW".
Solids main_cladding_solids(const TrussView& geometry, const RecordView& array_plan, const Parameters& parameters,
                            const ReturnInputs& in) {
    const ReaderFamily& r = kReturnReaders;
    if (!yes(r, parameters, "roof_cladding_option")) return {};
    if (!roof::main_roof_requires_shaping(roof::kReturnLayers, parameters, in.return_extension)) return {};
    const double thickness =
        positive(r, required_float(r, parameters, "roof_cladding_thickness"), "Roof cladding thickness");
    const double extension =
        nonnegative(r, float_or(r, parameters, "roof_cladding_extension", 0.0), "Roof cladding extension");
    const double support = roof::support_offset(roof::kReturnLayers, parameters);
    Reach reach;
    reach.cladding = true;
    reach.ff_offset = roof::finish_fascia_offset(roof::kReturnLayers, parameters);
    std::string material_id = upper_choice(parameters, "roof_cladding_material", "WW");
    const Ends ends = read_ends(parameters, in.fascia.width);

    const double phi = geometry.number("phi");
    // The cladding extension is measured along the slope, so cos(phi) turns it into a horizontal
    // run. Example: extension 2 with cos(phi) = 0.8 gives 1.6.
    reach.eave_run = extension * host_cos(phi);
    if (std::fabs(host_sin(in.zeta)) <= kEpsilon) fail("Roof-return intersection cannot support cladding");
    const double sin_phihip = host_sin(in.phihip);
    if (sin_phihip == 0.0) fail("Main roof-return cladding projection is invalid");
    // The run past the return's outer edge is extension * sqrt(q^2 - 1), with q = sin(phi) /
    // sin(phihip). Example: q = 1.25 gives rad = 0.5625, and an extension of 2 gives 2 * 0.75 =
    // 1.5. A rad that is negative but within kEpsilon is treated as 0.0, so rounding near q = 1
    // neither fails nor yields NaN.
    const double q = host_sin(phi) / sin_phihip;
    const double rad = q * q - 1.0;
    if (rad < -kEpsilon) fail("Main roof-return cladding projection is invalid");
    reach.return_run = extension * std::sqrt(rad > 0.0 ? rad : 0.0);

    const LayerSpec spec{"CLADDING_", "MAIN_RETURN_SHAPED_CLADDING", "ROOF_CLAD", thickness, std::move(material_id),
                         support};
    return shaped_solids(geometry, array_plan, in, spec, reach, ends);
}

}  // namespace tarvok::roof_return
