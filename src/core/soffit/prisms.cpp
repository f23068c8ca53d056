// The soffit planner's readers, its two prism builders, the top-chord eave
// points every datum starts from, and the finiteness test of a finished plan.
#include <cmath>
#include <string>

#include "../fink/fink.hpp"
#include "soffit.hpp"

namespace tarvok::soffit {

// R below aliases this family, so its error name and two message prefixes are what each fail(R,
// ...) in the planner's steps carries.
constinit const readers::ReaderFamily kSoffitReaders{
    .module = "soffit_planner",
    .error_name = "FinkSoffitError",
    .invalid_prefix = "Missing or invalid soffit parameter: ",
    .not_finite_prefix = "Soffit parameter is not finite: ",
    .number_reader = readers::NumberReader::Required,
    .option_reader = readers::OptionReader::Flag,
    .outlines = readers::OutlineHelpers::PlaneAreas,
    .number_name = "_float",
};

namespace {

const readers::ReaderFamily& R = kSoffitReaders;

// The signed area, or the degenerate-profile failure.
double checked_area(std::string_view name, const Outline& points, const char* plane) {
    // The area is taken first so that one test covers both failures; a two-point outline fails on
    // its count although its area is also zero.
    const double area = fink::polygon_area(points);
    if (points.size() < 3 || std::fabs(area) <= kEpsilon)
        readers::fail(R, std::string(name) + " produced a degenerate " + plane + " profile");
    return area;
}

}  // namespace

// The base normal's Y component is -2 * area: a counter-clockwise outline
// (x right, z up) faces -Y. Its Z component in plan is +2 * area.
double xz_direction(std::string_view name, const Outline& points) {
    // A positive area maps to -1, so a positive pushpull sweeps toward -Y along the base normal:
    // pushpull 2 on a positive-area outline gives extrusion (0, -2, 0).
    return checked_area(name, points, "X/Z") > 0.0 ? -1.0 : 1.0;
}

double xy_direction(std::string_view name, const Outline& points) {
    // The plan view flips the mapping, since there the normal's Z component is +2 * area: a
    // positive area gives +1.
    return checked_area(name, points, "X/Y") > 0.0 ? 1.0 : -1.0;
}

Prism xz_place(const Outline& points, double y, double sweep) {
    Prism prism;
    prism.base.reserve(points.size());
    // Outline x stays X and the second coordinate becomes Z; every base point shares the station
    // Y, and no closing point is added.
    for (const Point& p : points) prism.base.push_back({p[0], y, p[1]});
    prism.extrusion = {0.0, sweep, 0.0};
    return prism;
}

Prism xy_place(const Outline& points, double z, double sweep) {
    Prism prism;
    prism.base.reserve(points.size());
    for (const Point& p : points) prism.base.push_back({p[0], p[1], z});
    prism.extrusion = {0.0, 0.0, sweep};
    return prism;
}

Prism xz_prism(std::string_view name, const Outline& points, double y, double pushpull) {
    // The direction is evaluated before placing, so a degenerate outline fails before any prism
    // exists.
    return xz_place(points, y, xz_direction(name, points) * pushpull);
}

Prism xy_prism(std::string_view name, const Outline& points, double z, double pushpull) {
    return xy_place(points, z, xy_direction(name, points) * pushpull);
}

std::pair<HostValuePtr, HostValuePtr> top_chord_eave_points(LazyRecord& geometry) {
    HostValuePtr left, right;
    HostIteratorPtr members = geometry.field("normal_members").iter();
    // The loop stops once both are found; the !left and !right guards keep the first TCL and the
    // first TCR and ignore later duplicates.
    while (!(left && right)) {
        HostValuePtr member = members->next();
        // Running out of members before both are found is the only failure here.
        if (!member) readers::fail(R, "Fink top-chord eave datums are unavailable");
        HostValuePtr name = member->attr("name");
        if (!left && name->equals_text("TCL")) {
            left = std::move(member);
        } else if (!right && name->equals_text("TCR")) {
            right = std::move(member);
        }
    }
    // at(-1) picks each member's last point, which the planner uses as that chord's eave point.
    HostValuePtr left_point = left->attr("points")->at(-1);
    HostValuePtr right_point = right->attr("points")->at(-1);
    return {std::move(left_point), std::move(right_point)};
}

std::pair<Point, Point> top_chord_eaves(LazyRecord& geometry) {
    auto [left, right] = top_chord_eave_points(geometry);
    const Point l = readers::point_of(*left);
    return {l, readers::point_of(*right)};
}

void check_finite(const FinkSoffitPlan& plan) {
    bool ok = true;
    const SoffitSettings& s = plan.settings;
    // Only the five sizes are tested; the switches and text settings cannot be non-finite.
    for (double v : {s.ff_thk, s.ff_depth, s.soffit_thk, s.soffit_offset, s.soffit_ext}) ok = ok && std::isfinite(v);
    for (const SoffitSolid& solid : plan.solids) {
        for (const Vec3& p : solid.prism.base)
            for (double v : p) ok = ok && std::isfinite(v);
        for (double v : solid.prism.extrusion) ok = ok && std::isfinite(v);
    }
    // Every value is tested first and a single failure follows, which does not name the offending
    // value.
    if (!ok) readers::fail(R, "Soffit plan produced a non-finite value");
}

}  // namespace tarvok::soffit
