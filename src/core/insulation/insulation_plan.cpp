/*
 * Turns the parameters, a truss geometry record and an array-plan record into a ceiling-insulation
 * plan. The type and material are checked first. Unless advanced options, the insulation option
 * and a type other than NONE are all set, only depth and heel height are reported. Otherwise
 * insulation_profile builds one outline and SolidMaker turns it into one prism per solid: a single
 * blown layer, or one batt per nominal bay. The finished plan must hold only finite numbers. Both
 * records are read through LazyRecord, so the order of reads decides which missing attribute fails
 * first.
 */
#include <cmath>

#include "../fink/fink.hpp"
#include "../nominal_bays.hpp"
#include "../text.hpp"
#include "insulation.hpp"

namespace tarvok::insulation {
namespace {

[[noreturn]] void fail(const std::string& message) { throw CoreError(kInsulationError, message); }

// Exact, case-sensitive match; callers pass upper-cased choices.
template <std::size_t N>
bool one_of(const std::string& value, const std::array<const char*, N>& set) {
    for (const char* s : set)
        if (value == s) return true;
    return false;
}

std::string named(std::string_view name, std::string_view what) {
    std::string out(name);
    out += what;
    return out;
}

// Only the extrusion's Y is checked, because prism_of always sets its X and Z to 0.0.
bool finite_plan(const FinkInsulationPlan& plan) {
    if (!readers::finite({plan.depth, plan.heel_height})) return false;
    for (const InsulationSolid& s : plan.solids) {
        for (const Vec3& p : s.base)
            if (!readers::finite({p[0], p[1], p[2]})) return false;
        if (!readers::finite({s.extrusion[1]})) return false;
    }
    return true;
}

Prism prism_of(std::string_view name, const std::vector<Point>& profile, double area, double y0, double length) {
    // Length is checked before area, so a bay of zero length fails on its length even when the
    // outline is also degenerate.
    if (length <= 0.0) fail(named(name, " produced a non-positive insulation length"));
    if (std::fabs(area) <= kEpsilon) fail(named(name, " produced a degenerate insulation profile"));
    // A counter-clockwise outline faces -Y; pushed by -length along that
    // normal it runs towards +Y.
    const double normal_y = area > 0.0 ? -1.0 : 1.0;
    const double pushpull = -length;
    Prism prism;
    prism.base.reserve(profile.size());
    for (const Point& p : profile) prism.base.push_back({p[0], y0, p[1]});
    // Example: a positive area gives normal_y -1 and, for length 24, extrusion (0, 24, 0); a
    // negative area gives (0, -24, 0).
    prism.extrusion = {0.0, normal_y * pushpull, 0.0};
    return prism;
}

// The solids of one plan share their outline, and so its area.
class SolidMaker {
public:
    // Holds references to the plan and the profile, so both must outlive it. The plan's type and
    // material must already be set, since make copies them.
    SolidMaker(const FinkInsulationPlan& plan, const std::vector<Point>& profile)
        : plan_(plan), profile_(profile), area_(fink::polygon_area(profile)) {}

    InsulationSolid make(std::string name, double y0, double length, const char* bay_role) const {
        Prism prism = prism_of(name, profile_, area_, y0, length);
        return {std::move(name), plan_.insulation_type, std::move(prism.base), prism.extrusion, plan_.material_id,
                bay_role};
    }

private:
    const FinkInsulationPlan& plan_;
    const std::vector<Point>& profile_;
    double area_;
};

void batt_solids(FinkInsulationPlan& plan, const SolidMaker& maker, LazyRecord& geometry, LazyRecord& array_plan) {
    // The reads run spacing, truss_count, gable_mode, array_length, then ply, which fixes which
    // missing field is reported first.
    const double spacing = array_plan.number("spacing");
    const std::int64_t truss_count = bays::checked_truss_count(array_plan.field("truss_count"), kInsulationError);
    const HostValue& gable_mode = array_plan.field("gable_mode");
    // Exact, case-sensitive comparisons: any other gable-mode text counts as no gable ends.
    const bool gable_ends = gable_mode.equals_text("ON") || gable_mode.equals_text("FRONT");
    const double array_length = array_plan.number("array_length");
    const double ply = geometry.number("ply");

    const auto nominal = bays::nominal_bays(spacing, ply, truss_count, gable_ends, array_length);
    plan.solids.reserve(nominal.size());
    for (const bays::NominalBay& bay : nominal) {
        switch (bay.location) {
            case bays::BayLocation::Regular:
                plan.solids.push_back(maker.make(numbered("INSUL", bay.index), bay.start, bay.length, "INTERIOR"));
                break;
            case bays::BayLocation::Front:
                plan.solids.push_back(maker.make("INSULF", bay.start, bay.length, "FRONT"));
                break;
            case bays::BayLocation::Back:
                plan.solids.push_back(maker.make("INSULB", bay.start, bay.length, "BACK"));
                break;
        }
    }
}

}  // namespace

bool yes(const Parameters& parameters, std::string_view key, std::string_view default_text) {
    return readers::yes(kInsulationReaders, parameters, key, default_text);
}

double required_float(const Parameters& parameters, std::string_view key) {
    return readers::required_float(kInsulationReaders, parameters, key);
}

std::vector<Point> insulation_profile(LazyRecord& geometry, double depth) {
    const double x1 = 0.0;
    const double x2 = geometry.number("span");
    const double z1 = -geometry.number("buttcut");
    const double z2 = z1 + depth;
    const double heel_height = geometry.number("heel_height");
    // A layer no deeper than the heel is a plain rectangle from x = 0 to span.
    if (depth <= heel_height) return {Point{x1, z1}, Point{x2, z1}, Point{x2, z2}, Point{x1, z2}};

    // Above the heel the layer follows the roof slope in from both bearings.
    const double tan_phi = std::tan(geometry.number("phi"));
    if (std::fabs(tan_phi) <= kEpsilon) fail("Roof pitch is invalid for ceiling insulation");
    // Example: span 300, buttcut 5, heel 4, depth 10 and tan(phi) 0.5 give inset 12 and the
    // outline (0,-5), (300,-5), (300,-1), (288,5), (12,5), (0,-1).
    const double inset = (depth - heel_height) / tan_phi;
    const double x1i = x1 + inset;
    const double x2i = x2 - inset;
    // The two sloped insets must leave a flat top wider than kEpsilon.
    if (x1i >= x2i - kEpsilon) fail("Ceiling insulation depth is too large for the Common/Fink roof profile");
    const double heel_z = z1 + heel_height;
    return {Point{x1, z1}, Point{x2, z1}, Point{x2, heel_z}, Point{x2i, z2}, Point{x1i, z2}, Point{x1, heel_z}};
}

Prism solid_prism(std::string_view name, const std::vector<Point>& profile, double y0, double length) {
    return prism_of(name, profile, fink::polygon_area(profile), y0, length);
}

FinkInsulationPlan calculate_fink_insulation_plan(const HostValue& geometry_value, const HostValue& array_plan_value,
                                                  const Parameters& parameters) {
    const bool advanced = yes(parameters, "advanced_options", "NO");
    const bool option = yes(parameters, "ceiling_insulation_option", "NO");

    FinkInsulationPlan plan;
    // The type and material are validated even when the plan ends up disabled.
    plan.insulation_type = upper_choice(parameters, "ceiling_insulation_type", "BATT");
    if (!one_of(plan.insulation_type, kInsulationTypes)) fail("Ceiling insulation type must be BATT, BLOWN, or NONE");
    plan.material_id = upper_choice(parameters, "ceiling_insulation_material", "PFG");
    if (!one_of(plan.material_id, kInsulationMaterials))
        fail("Unsupported ceiling insulation material: " + plan.material_id);

    LazyRecord geometry(geometry_value);
    plan.enabled = advanced && option && plan.insulation_type != "NONE";
    if (!plan.enabled) {
        // Reported only: the host's own conversion, its errors unchanged.
        plan.depth = parameters.get("ceiling_insulation_depth", 12.0)->to_float();
        readers::check_finite(kInsulationReaders, "ceiling_insulation_depth", plan.depth);
        plan.heel_height = geometry.number("heel_height");
    } else {
        plan.depth = required_float(parameters, "ceiling_insulation_depth");
        // Checked before any geometry is read.
        if (plan.depth <= 0.0) fail("Ceiling insulation depth must be greater than zero");
        const std::vector<Point> profile = insulation_profile(geometry, plan.depth);
        const SolidMaker maker(plan, profile);
        LazyRecord array_plan(array_plan_value);
        if (plan.insulation_type == "BLOWN") {
            // One blown solid starts at -ply and runs the whole array length.
            const double y0 = -geometry.number("ply");
            plan.solids.push_back(maker.make("INSUL_CEILING", y0, array_plan.number("array_length"), "CONTINUOUS"));
        } else {
            batt_solids(plan, maker, geometry, array_plan);
        }
        // insulation_profile already read heel_height, so this read is served from the cache.
        plan.heel_height = geometry.number("heel_height");
    }
    if (!finite_plan(plan)) fail("Ceiling insulation produced a non-finite value");
    return plan;
}

}  // namespace tarvok::insulation
