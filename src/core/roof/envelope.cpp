/*
 * Derives the two roof planes of a Fink roof from the truss geometry and, when asked, their
 * sheathing solids. Options under `advanced_options` set the fascia and rake extensions: the
 * fascia pushes both eaves outward and the rake board pushes the front and back ends out along the
 * building. Each eave sits on the top-chord's upper line, both planes share one ridge point, and
 * the normals point outward and up. Sheathing is built here unless an enabled return plan says it
 * shapes the main roof. All values are checked for finiteness before return.
 */
#include "envelope.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "../host_math.hpp"
#include "finite.hpp"

namespace tarvok::roof {

using namespace tarvok::readers;

namespace {

const ReaderFamily& R = kEnvelopeReaders;

template <std::size_t N>
bool one_of(const char* const (&texts)[N], const std::string& value) {
    // An exact, case-sensitive match against each listed text.
    return std::any_of(std::begin(texts), std::end(texts), [&](const char* t) { return value == t; });
}

// Only the exact text "YES" counts as yes.
bool is_yes(const char* option_text) { return std::string_view(option_text) == "YES"; }

// An enabled return plan that reshapes the main roof supplies the main-roof
// sheathing itself.
bool return_shapes_main_roof(const HostValue& plan) {
    if (plan.is_none()) return false;
    HostValuePtr enabled = plan.attr_or_null("enabled");
    // A missing `enabled` or shaping attribute is treated as false.
    if (!enabled || !enabled->truth()) return false;
    HostValuePtr shaping = plan.attr_or_null("main_roof_requires_shaping");
    return shaping && shaping->truth();
}

void check_result(const FinkRoofEnvelope& e) {
    FiniteCheck check;
    check.add({e.span, e.pitch, e.phi, e.building_length, e.front_y, e.back_y, e.fascia_extension, e.rake_extension});
    for (const RoofEnvelopePlane& plane : e.roof_planes) check.add({plane.eave, plane.ridge, plane.normal});
    for (const RoofSheathingPlane& s : e.sheathing_planes) {
        check.add(s.profile);
        check.add({s.front_y, s.back_y, s.thickness});
        check.add({s.normal});
    }
    check.require(R, "Roof envelope produced a non-finite value");
}

}  // namespace

FinkRoofEnvelope calculate_fink_roof_envelope(const HostValue& geometry, const Parameters& p,
                                              const HostValue& roof_return_plan) {
    FinkRoofEnvelope e;
    e.advanced_enabled = is_yes(option(R, p, "advanced_options", "NO"));
    e.sheathing_enabled = e.advanced_enabled && is_yes(option(R, p, "roof_sheathing_option", "NO"));
    // The building length is required even when no advanced option is on.
    e.building_length = positive(R, required_float(R, p, "building_length"), "Building length");
    e.material_id = upper_choice(p, "roof_sheathing_material", "OSB");

    const double phi = attr_float(geometry, "phi");
    const double tan_phi = host_tan(phi);
    const double cos_phi = host_cos(phi);
    const double sin_phi = host_sin(phi);
    // Several values below divide by cos φ, so a near-vertical pitch is stopped here.
    if (std::fabs(cos_phi) <= kEpsilon) fail(R, "The selected pitch cannot produce a roof envelope");

    // Without a sub-fascia the type stays NONE and the eaves do not move outward.
    e.fascia_type = "NONE";
    double fascia_width = 0.0;
    double front_overhang = 0.0;
    double back_overhang = 0.0;
    if (e.advanced_enabled) {
        if (is_yes(option(R, p, "sub_fascia_option", "NO"))) {
            e.fascia_type = upper_choice(p, "sub_fascia_type", "DROP");
            if (!one_of(kSubFasciaTypes, e.fascia_type))
                fail(R, "Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE");
            fascia_width = positive(R, required_float(R, p, "sub_fascia_width"), "Sub-fascia width");
            // DROP, BEVEL and FLUSH sub-fascias all stand outside the truss
            // tail (FLUSH only differs in height); the square one is tilted.
            if (e.fascia_type == "DROP" || e.fascia_type == "BEVEL" || e.fascia_type == "FLUSH")
                e.fascia_extension = fascia_width;
            else if (e.fascia_type == "SQUARE") e.fascia_extension = fascia_width * cos_phi;
        }
        if (is_yes(option(R, p, "rake_board_option", "NO"))) {
            // The overhangs count only with a rake board; otherwise both stay 0.
            front_overhang = nonnegative(R, required_float(R, p, "gable_overhang_front"), "Front gable overhang");
            back_overhang = nonnegative(R, required_float(R, p, "gable_overhang_back"), "Back gable overhang");
            e.rake_extension = positive(R, required_float(R, p, "rake_board_width"), "Rake board width");
        }
    }

    const double ply = attr_float(geometry, "ply");
    // Example: ply 1.5, front overhang 12 and rake 1.5 give front_y = −15.
    e.front_y = -ply - front_overhang - e.rake_extension;
    e.back_y = e.building_length - ply + back_overhang + e.rake_extension;
    if (e.back_y - e.front_y <= kEpsilon) fail(R, "The roof envelope has no valid building length");

    // Turns the chord's depth normal to the slope into a vertical rise above the chord's lower
    // line.
    const double top_chord_normal_depth = attr_float(geometry, "top_chord_depth") / cos_phi;
    const double ridge_x = attr_float(geometry, "peak_x");
    const double ridge_z = attr_float(geometry, "peak_y") + top_chord_normal_depth;
    const double left_tail_x = -attr_float(geometry, "overhang_left");
    const double span = attr_float(geometry, "span");
    const double right_tail_x = span + attr_float(geometry, "overhang_right");
    const double left_eave_x = left_tail_x - e.fascia_extension;
    const double right_eave_x = right_tail_x + e.fascia_extension;
    // Each eave height follows the chord line from its own support: x · tan φ on the left, (span −
    // x) · tan φ on the right, plus the vertical chord depth.
    const double left_eave_z = left_eave_x * tan_phi + top_chord_normal_depth;
    const double right_eave_z = (span - right_eave_x) * tan_phi + top_chord_normal_depth;

    const Point ridge{ridge_x, ridge_z};
    e.roof_planes = {
        RoofEnvelopePlane{"LEFT", {left_eave_x, left_eave_z}, ridge, {-sin_phi, cos_phi}},
        RoofEnvelopePlane{"RIGHT", {right_eave_x, right_eave_z}, ridge, {sin_phi, cos_phi}},
    };

    // The sheathing thickness and material are validated only when sheathing is actually built
    // here.
    if (e.sheathing_enabled && !return_shapes_main_roof(roof_return_plan)) {
        const double thickness =
            positive(R, required_float(R, p, "roof_sheathing_thickness"), "Roof sheathing thickness");
        if (!one_of(kRoofSheathingMaterialIds, e.material_id))
            fail(R, "Unsupported roof sheathing material: " + e.material_id);
        for (const RoofEnvelopePlane& plane : e.roof_planes) {
            const double offset_x = plane.normal[0] * thickness;
            const double offset_z = plane.normal[1] * thickness;
            const Point upper_eave{plane.eave[0] + offset_x, plane.eave[1] + offset_z};
            const Point upper_ridge{plane.ridge[0] + offset_x, plane.ridge[1] + offset_z};
            const auto outline = ordered_profile(R, plane.eave, plane.ridge, upper_ridge, upper_eave);
            // Each sheathing plane runs the full front_y..back_y, so the rake extensions widen it
            // too.
            e.sheathing_planes.push_back(RoofSheathingPlane{plane.side, Outline(outline.begin(), outline.end()),
                                                            e.front_y, e.back_y, thickness, plane.normal});
        }
    }

    e.span = span;
    e.pitch = attr_float(geometry, "pitch");
    e.phi = phi;
    check_result(e);
    return e;
}

}  // namespace tarvok::roof
