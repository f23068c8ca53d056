// Soffit cut of the top-chord tails.
//
// Each tail end is either squared to the chord (square sub-fascia) or cut
// level at the bottom of the sub-fascia, optionally raised by an offset. Each
// side works from its own overhang, bearing line and tail corners only.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fink.hpp"

namespace tarvok::fink {

namespace {

std::string ascii_upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

MemberProfile finite_profile(const std::string& name, const std::vector<Point>& points, double grain_angle) {
    for (const auto& point : points) {
        if (!std::isfinite(point[0]) || !std::isfinite(point[1]))
            fail("The soffit cut of member " + name + " produced a non-finite point");
    }
    return profile(name, points, grain_angle);
}

}  // namespace

std::optional<MemberProfile> apply_soffit_cut_to_top_chord(const MemberProfile& source, const std::string& side,
                                                           const FinkGeometry& geometry,
                                                           const Parameters& parameters) {
    if (upper_choice(parameters, "advanced_options", "NO") != "YES") return std::nullopt;

    const std::string side_upper = ascii_upper(side);
    double overhang = 0.0;
    double bearing_x = 0.0;
    double direction = 0.0;
    if (side_upper == "LEFT") {
        overhang = geometry.overhang_left;
        bearing_x = 0.0;
        direction = 1.0;
    } else if (side_upper == "RIGHT") {
        overhang = geometry.overhang_right;
        bearing_x = geometry.span;
        direction = -1.0;
    } else {
        fail("Soffit-cut side must be LEFT or RIGHT");
    }

    if (overhang <= 0.0) return std::nullopt;
    if (source.points.size() != 4) fail("Soffit-cut source member " + source.name + " must have four profile points");

    const std::string fascia_type = upper_choice(parameters, "sub_fascia_type", "DROP");
    const Point lower_eave = source.points[0];
    const Point lower_inner = source.points[1];
    const Point upper_inner = source.points[2];
    const Point upper_eave = source.points[3];
    const double lower_eave_x = lower_eave[0];
    const double lower_eave_z = lower_eave[1];

    if (fascia_type == "SQUARE") {
        // Move the lower end corner up the underside so the end face is
        // square to the chord.
        const double phi = geometry.phi;
        const double tan_phi = std::tan(phi);
        const double cos_phi = std::cos(phi);
        const double sin_phi = std::sin(phi);
        const double top_chord_depth = geometry.top_chord_depth;
        const Point adjusted{lower_eave_x + direction * top_chord_depth * tan_phi * cos_phi,
                             lower_eave_z + top_chord_depth * tan_phi * sin_phi};
        return finite_profile(source.name, {adjusted, lower_inner, upper_inner, upper_eave}, source.grain_angle);
    }

    const std::string mode = upper_choice(parameters, "soffit_cut_mode", "NO");
    if (mode != "NO" && mode != "FLUSH" && mode != "OFFSET") fail("Soffit Cut must be NO, FLUSH, or OFFSET");
    if (upper_choice(parameters, "sub_fascia_option", "NO") != "YES") return std::nullopt;
    if (mode == "NO") return std::nullopt;
    if (fascia_type != "DROP" && fascia_type != "BEVEL" && fascia_type != "FLUSH")
        fail("Sub-fascia type must be DROP, FLUSH, BEVEL, or SQUARE");

    const double fascia_width = required_float(parameters, "sub_fascia_width");
    const double fascia_depth = required_float(parameters, "sub_fascia_depth");
    if (fascia_width <= 0.0 || fascia_depth <= 0.0) fail("Sub-fascia width and depth must be greater than zero");

    const double tan_phi = std::tan(geometry.phi);
    if (!(std::fabs(tan_phi) > kEpsilon)) fail("The pitch cannot produce a valid soffit cut");

    // Bottom of the sub-fascia, measured from the tail's upper end corner.
    const double upper_eave_z = upper_eave[1];
    double fascia_bottom_z = 0.0;
    if (fascia_type == "DROP") {
        fascia_bottom_z = upper_eave_z - fascia_width * tan_phi - fascia_depth;
    } else {
        fascia_bottom_z = upper_eave_z - fascia_depth;
    }

    double cut_z = fascia_bottom_z;
    if (mode == "OFFSET") {
        const double offset = required_float(parameters, "soffit_cut");
        if (offset < 0.0) fail("Soffit Cut Offset cannot be negative");
        cut_z = fascia_bottom_z + offset;
    }

    // The level cut does not reach into the tail.
    if (cut_z <= lower_eave_z + kEpsilon) return std::nullopt;
    // A cut above the tail's upper corner would grow the chord instead of
    // cutting it.
    if (cut_z > upper_eave_z + kEpsilon) fail("Soffit Cut Offset is too large for the top chord");

    std::vector<Point> points;
    if (cut_z > 0.0) {
        // The level cut would pass above the bearing point: stop it at the
        // bearing line and drop to the underside there.
        points = {{lower_eave_x, cut_z}, {bearing_x, cut_z}, {bearing_x, 0.0}, lower_inner, upper_inner, upper_eave};
    } else {
        const double delta_x = (cut_z - lower_eave_z) / tan_phi;
        points = {{lower_eave_x, cut_z}, {lower_eave_x + direction * delta_x, cut_z}, lower_inner, upper_inner,
                  upper_eave};
    }
    return finite_profile(source.name, points, source.grain_angle);
}

FinkGeometry apply_fink_soffit_cut(const FinkGeometry& geometry, const Parameters& parameters) {
    auto apply_members = [&](const std::vector<MemberProfile>& members) {
        std::vector<MemberProfile> result;
        result.reserve(members.size());
        for (const MemberProfile& member : members) {
            std::optional<MemberProfile> cut;
            if (member.name == "TCL" || member.name == "TCL1") {
                cut = apply_soffit_cut_to_top_chord(member, "LEFT", geometry, parameters);
            } else if (member.name == "TCR" || member.name == "TCR1") {
                cut = apply_soffit_cut_to_top_chord(member, "RIGHT", geometry, parameters);
            }
            result.push_back(cut ? std::move(*cut) : member);
        }
        validate_profiles(result);
        return result;
    };

    FinkGeometry result = geometry;
    result.normal_members = apply_members(geometry.normal_members);
    result.gable_members = apply_members(geometry.gable_members);
    return result;
}

}  // namespace tarvok::fink
