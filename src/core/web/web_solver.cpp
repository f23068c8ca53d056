/*
 * Runs the generic web-solver entry and the heel-member builders every web type shares.
 * calculate_web first checks the normalised truss type. It then resolves the heel plan and the
 * Fink geometry through a view of the parameters whose "truss_type" reads "FINK". Next it keeps
 * the BC, TCL and TCR chords and appends the type's core webs from its descriptor. The heel-mode
 * members picked by heel type follow. Finally it validates the whole set and rejects any core web
 * whose outline crosses itself. Fink-core errors are raised again under the descriptor's error
 * class, and every builder here fails through fail with that same class.
 */
#include "web_solver.hpp"

#include <cmath>
#include <cstring>
#include <numbers>

#include "../plain_host.hpp"
#include "outline_crossing.hpp"

namespace tarvok::web {
namespace {

using fink::kEpsilon;
using fink::profile;

constexpr double kPi = std::numbers::pi;
constexpr std::string_view kTrussTypeKey = "truss_type";
constexpr std::string_view kFinkToken = "FINK";

// A magnitude that is too small to divide by (NaN counts as unusable).
bool unusable(double value) { return !(std::fabs(value) > kEpsilon); }

// A match needs both module and name text to equal the Fink error's. A passthrough class never
// matches, so it leaves the catch blocks unchanged.
bool is_fink_error(const CoreError& e) {
    const ErrorClass& cls = e.error_class();
    return !cls.passthrough() && std::strcmp(cls.module, fink::kFinkError.module) == 0 &&
           std::strcmp(cls.name, fink::kFinkError.name) == 0;
}

Point mirrored(double span, double x, double z) { return Point{span - x, z}; }

// A member's name without its side letter: "W8L" -> "W8", "KP" -> "KP".
std::string web_label(const std::string& name) {
    // Only one trailing side letter is dropped, so "CWL" and "CWR" both report as "CW".
    if (!name.empty() && (name.back() == 'L' || name.back() == 'R')) return name.substr(0, name.size() - 1);
    return name;
}

}  // namespace

std::vector<Point> mirror_all(double span, const std::vector<Point>& points) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(mirrored(span, p[0], p[1]));
    return out;
}

void fail(const WebDescriptor& desc, const std::string& message) { throw CoreError(desc.error_class(), message); }

double guard_nonzero(const WebDescriptor& desc, double value, const std::string& message) {
    if (unusable(value)) fail(desc, message);
    return value;
}

// ---- the Fink copy of the parameters ----

HostValuePtr FinkParameters::item(std::string_view key) const {
    // Each of the four lookups answers "truss_type" with a new "FINK" value and forwards every
    // other key to the caller's mapping.
    if (key == kTrussTypeKey) return make_plain_value(std::string(kFinkToken));
    return base_.item(key);
}

HostValuePtr FinkParameters::get(std::string_view key) const {
    if (key == kTrussTypeKey) return make_plain_value(std::string(kFinkToken));
    return base_.get(key);
}

HostValuePtr FinkParameters::get(std::string_view key, std::string_view default_text) const {
    if (key == kTrussTypeKey) return make_plain_value(std::string(kFinkToken));
    return base_.get(key, default_text);
}

HostValuePtr FinkParameters::get(std::string_view key, double default_number) const {
    if (key == kTrussTypeKey) return make_plain_value(std::string(kFinkToken));
    return base_.get(key, default_number);
}

// ---- adapters ----

FinkGeometry shared_common_geometry(const WebDescriptor& desc, const Parameters& parameters,
                                    const std::string& unit_upper) {
    // The view refers to parameters and lives only for this call.
    const FinkParameters fink_parameters(parameters);
    try {
        return fink::calculate_fink_upper(fink_parameters, unit_upper);
    } catch (const CoreError& e) {
        // Only the Fink error class is converted. Any other CoreError is rethrown by a bare throw,
        // which keeps its type.
        if (is_fink_error(e)) throw e.reraised_as(desc.error_class());
        throw;
    }
}

FinkHeelPlan resolve_web_heel(const WebDescriptor& desc, const Parameters& parameters, const std::string& unit_upper) {
    const FinkParameters fink_parameters(parameters);
    try {
        return fink::resolve_fink_heel_upper(fink_parameters, unit_upper);
    } catch (const CoreError& e) {
        if (is_fink_error(e)) throw e.reraised_as(desc.error_class());
        throw;
    }
}

Members base_members(const FinkGeometry& geometry) {
    Members out;
    out.reserve(3);
    // The order BC, TCL, TCR is fixed. calculate_web takes the size of this list as the index of
    // the first core web.
    for (const char* name : {"BC", "TCL", "TCR"}) out.push_back(fink::member_by_name(geometry.normal_members, name));
    return out;
}

// ---- wedge and slider heel members ----

void check_wedge_depth(const WebDescriptor& desc, const std::optional<double>& wedge_depth) {
    // A NaN depth is refused like a missing one.
    if (!wedge_depth || !(*wedge_depth > 0.0)) fail(desc, std::string("The ") + desc.type_word + " wedge depth is invalid");
}

void check_slider_depth(const WebDescriptor& desc, const std::optional<double>& slider_depth) {
    // The negated test rejects a missing, zero, negative or NaN depth.
    if (!slider_depth || !(*slider_depth > 0.0))
        fail(desc, std::string("The ") + desc.type_word + " slider depth is invalid");
}

Members wedge_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    const std::optional<double> wedge_depth = geometry.wedge_depth;
    check_wedge_depth(desc, wedge_depth);
    const double tan_phi = std::tan(geometry.phi);
    // tan_phi divides the next line, so a flat pitch fails here.
    if (unusable(tan_phi)) fail(desc, std::string("The ") + desc.type_word + " wedge pitch is invalid");
    // For example, bottom chord depth 3.5, buttcut 0.5 and tan_phi 0.5 give a scarf_bc of 6.
    const double scarf_bc = (geometry.bottom_chord_depth - geometry.buttcut) / tan_phi;
    const double scarf = geometry.scarf_total;
    const double bottom_z = geometry.bottom_chord_top;
    const double span = geometry.span;
    const double top_z = bottom_z + *wedge_depth;

    // The wedge is a triangle: along the bottom chord from scarf_bc to scarf, then straight up
    // wedge_depth.
    const std::vector<Point> left{{scarf_bc, bottom_z}, {scarf, bottom_z}, {scarf, top_z}};
    Members out;
    out.push_back(profile("WDGL", left, 0.0));
    // Grain is 0 on both sides, so only the points are mirrored.
    out.push_back(profile("WDGR", mirror_all(span, left), 0.0));
    return out;
}

Members slider_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    const std::optional<double> slider_depth = geometry.slider_depth;
    check_slider_depth(desc, slider_depth);
    const double depth = *slider_depth;
    const double phi = geometry.phi;
    const double span = geometry.span;
    const double scarf = geometry.scarf_total;
    const double bottom_z = geometry.bottom_chord_top;

    // For example, span 240 with divisor 10 puts slx4 at 24. The end point then steps back by
    // depth · sin(phi) and up by depth · cos(phi), square across the top chord.
    const double slx4 = span / desc.slider_divisor;
    const double slx5 = slx4 - depth * std::sin(phi);
    // sly4 lies on the line rising at tan(phi) from (scarf, bottom_z).
    const double sly4 = std::tan(phi) * (slx4 - scarf) + bottom_z;
    const double sly5 = sly4 + depth * std::cos(phi);

    // The outline runs up the bearing line from the origin, along the bottom chord to the scarf,
    // up the chord to slx4, then across the slider's depth.
    const std::vector<Point> left{{0.0, 0.0}, {0.0, bottom_z}, {scarf, bottom_z}, {slx4, sly4}, {slx5, sly5}};
    Members out;
    out.push_back(profile("SLDRL", left, phi));
    out.push_back(profile("SLDRR", mirror_all(span, left), -phi));
    return out;
}

// ---- vertical heel members with a strut to the outermost diagonal web ----

Members heel_webs(double web_depth, double tan_phi, double bottom_z, double span) {
    const double heel_x = web_depth;
    const double heel_top_z = tan_phi * heel_x;
    // The top corner sits at tan_phi · heel_x, on the top chord's underside.
    const std::vector<Point> heel_points{{0.0, 0.0}, {0.0, bottom_z}, {heel_x, bottom_z}, {heel_x, heel_top_z}};
    Members out;
    // Room for four members, because vertical_members appends STL and STR to this list.
    out.reserve(4);
    out.push_back(profile("HWL", heel_points, kPi * 0.5));
    out.push_back(profile("HWR", mirror_all(span, heel_points), kPi * 0.5));
    return out;
}

double fitted_strut_angle(const WebDescriptor& desc, double rise, double run, double web_half, double alpha1) {
    // Each call is one fixed-point step, theta ← atan((rise - web_half / cos theta) / run).
    const auto refined = [&](double angle) {
        const double cos_angle = std::cos(angle);
        if (unusable(cos_angle))
            fail(desc, std::string("The selected dimensions produce an invalid ") + desc.type_word + " strut angle");
        return std::atan((rise - web_half / cos_angle) / run);
    };
    double theta = refined(alpha1);
    // There is no convergence test. For example, rise 10, run 20 and web_half 1 start at atan(0.5)
    // ≈ 0.46 and settle near 0.42.
    for (int iteration = 0; iteration < 2; ++iteration) theta = refined(theta);
    return theta;
}

Members vertical_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    const std::string word = desc.type_word;
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_depth = geometry.web_depth;
    const double web_half = web_depth * 0.5;
    const double span = geometry.span;
    const double bottom_z = geometry.bottom_chord_top;

    // Errors from the type's datums function pass unchanged, and d.at throws if a strut key is
    // absent.
    const Datums d = desc.datums(geometry);

    const double heel_x = web_depth;
    Members out = heel_webs(web_depth, tan_phi, bottom_z, span);

    // Strut from the inside corner of heel web and bottom chord up to the
    // web's corner on the top chord.
    const double strx1 = heel_x;
    const double stry1 = bottom_z;
    const double strx3 = d.at(desc.strut_keys.x);
    const double stry3 = d.at(desc.strut_keys.y);
    const double web_angle = d.at(desc.strut_keys.angle);
    const double run = strx3 - strx1;
    // The run is zero when the web corner lies exactly on the heel web's inner face.
    if (unusable(run)) fail(desc, "The selected dimensions produce an invalid " + word + " heel-strut run");
    const double alpha1 = std::atan((stry3 - stry1) / run);
    // omega is the strut's slope measured from the top chord, and it picks the form. For example,
    // alpha1 = 35° and phi = 22° give omega = 13°, which takes the scarfed form.
    const double omega = alpha1 - phi;
    const double omega_degrees = omega * (180.0 / kPi);

    std::vector<Point> strut;
    double theta3b = 0.0;
    if (omega_degrees > 10.0) {
        // Steep against the top chord: the centre line aims at the web corner
        // and the upper edge is scarfed along the top chord.
        theta3b = alpha1;
        const double cos_theta = std::cos(theta3b);
        const double sin_theta = std::sin(theta3b);
        const double sin_omega = std::sin(omega);
        // This equals sin(web_angle + theta3b) and divides the offset from the web corner along
        // the web.
        const double corner = std::cos((-kPi * 0.5 + web_angle) + theta3b);
        if (unusable(cos_theta) || unusable(sin_theta) || unusable(sin_omega) || unusable(corner))
            fail(desc, "The selected dimensions produce an invalid scarfed " + word + " strut");
        const double strx2 = heel_x;
        // The upper face meets the heel web web_half / cos above the chord. The lower face meets
        // the bottom chord web_half / sin beyond the heel web.
        const double stry2 = bottom_z + web_half / cos_theta;
        const double strx5 = heel_x + web_half / sin_theta;
        const double stry5 = bottom_z;
        // Steps back along the top chord by web_half / sin(omega) to where the strut's upper face
        // meets the chord's underside.
        const double strx3sc = strx3 - std::cos(phi) * web_half / sin_omega;
        const double stry3sc = stry3 - std::sin(phi) * web_half / sin_omega;
        const double strx4 = strx3 + std::cos(web_angle) * web_half / corner;
        const double stry4 = stry3 - std::sin(web_angle) * web_half / corner;
        // The scarfed form has six points. The extra one, on the top chord, comes before the web
        // corner.
        strut = {{strx1, stry1}, {strx2, stry2}, {strx3sc, stry3sc}, {strx3, stry3}, {strx4, stry4}, {strx5, stry5}};
    } else {
        // Flat against the top chord: the upper edge itself runs to the web
        // corner; its angle comes from a start value and two refinements.
        theta3b = fitted_strut_angle(desc, stry3 - stry1, run, web_half, alpha1);
        const double cos_theta = std::cos(theta3b);
        const double sin_theta = std::sin(theta3b);
        const double corner = std::cos((-kPi * 0.5 + web_angle) + theta3b);
        if (unusable(cos_theta) || unusable(sin_theta) || unusable(corner))
            fail(desc, "The selected dimensions produce an invalid " + word + " heel strut");
        const double strx2 = heel_x;
        const double stry2 = bottom_z + web_half / cos_theta;
        const double strx5 = heel_x + web_half / sin_theta;
        const double stry5 = bottom_z;
        // This form offsets by the full web_depth, where the scarfed form uses web_half.
        const double strx4 = strx3 + std::cos(web_angle) * web_depth / corner;
        const double stry4 = stry3 - std::sin(web_angle) * web_depth / corner;
        strut = {{strx1, stry1}, {strx2, stry2}, {strx3, stry3}, {strx4, stry4}, {strx5, stry5}};
    }

    // The left strut takes grain theta3b and its mirror takes -theta3b.
    out.push_back(profile("STL", strut, theta3b));
    out.push_back(profile("STR", mirror_all(span, strut), -theta3b));
    return out;
}

// ---- entry ----

bool accepts_truss_type(const WebDescriptor& desc, const std::string& truss_type_normalised) {
    // An alias is tried only when it is set. Both tests are exact text comparisons, so the caller
    // must pass the normalised form.
    if (desc.alias != nullptr && truss_type_normalised == desc.alias) return true;
    return truss_type_normalised == desc.token;
}

FinkGeometry calculate_web(const WebDescriptor& desc, const Parameters& parameters,
                           const std::string& truss_type_normalised, const std::string& unit_upper) {
    // The type is rejected before any heel or geometry work reads the parameters.
    if (!accepts_truss_type(desc, truss_type_normalised)) fail(desc, desc.type_message());

    // The heel plan is resolved before the geometry, and each step builds its own Fink view.
    const FinkHeelPlan heel_plan = resolve_web_heel(desc, parameters, unit_upper);
    FinkGeometry shared = shared_common_geometry(desc, parameters, unit_upper);

    Members normal = base_members(shared);
    Members core = desc.core_members(shared);

    Members extras;
    const std::string& heel_type = heel_plan.heel_type;
    // Both slider sizes share one builder, which reads its depth from the geometry. An unknown
    // type fails with heel_message followed by the raw text.
    if (heel_type == "STANDARD") {
        // no heel-mode members
    } else if (heel_type == "WEDGE") {
        extras = desc.wedge(desc, shared);
    } else if (heel_type == "SLIDER_2X4" || heel_type == "SLIDER_2X6") {
        extras = desc.slider(desc, shared);
    } else if (heel_type == "VERTICAL") {
        extras = desc.vertical(desc, shared);
    } else {
        fail(desc, desc.heel_message() + heel_type);
    }

    // Both values are recorded before appending, so the crossing test below covers only the core
    // webs that follow the three chords.
    const std::size_t first_web = normal.size();
    const std::size_t web_count = core.size();
    normal.reserve(normal.size() + core.size() + extras.size());
    for (auto& m : core) normal.push_back(std::move(m));
    for (auto& m : extras) normal.push_back(std::move(m));
    // Profile validation runs over the whole set first, so its errors come before any crossing
    // error.
    fink::validate_profiles(normal);

    // A web whose outline folds over itself cuts into or through a chord.
    for (std::size_t i = first_web; i < first_web + web_count; ++i) {
        // The first crossing web in order fails. For example, W8L of a Quad Fink gives "...invalid
        // Quad Fink W8 web".
        if (outline_crosses_itself(normal[i].points))
            fail(desc, std::string("The selected dimensions produce an invalid ") + desc.type_word + " " +
                           web_label(normal[i].name) + " web");
    }

    // Only normal_members is replaced, and every other field of the Fink geometry is returned as
    // computed.
    shared.normal_members = std::move(normal);
    return shared;
}

}  // namespace tarvok::web
