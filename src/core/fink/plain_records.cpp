/*
 * Converts truss records into plain host values. Points become two-item lists, members become
 * objects with a name, points and grain angle, and the geometry and array plan become objects
 * holding their fields under their record names. Empty optionals become the default (empty)
 * PlainValue. Member, point and station lists keep their input order.
 */
#include "plain_records.hpp"

namespace tarvok::fink {

namespace {

// An empty optional becomes a default-constructed PlainValue; a present one becomes the number.
PlainValue optional_number(const std::optional<double>& v) { return v ? PlainValue(*v) : PlainValue(); }

PlainValue plain_members(const std::vector<MemberProfile>& members) {
    PlainValue::List out;
    out.reserve(members.size());
    for (const MemberProfile& m : members) out.push_back(plain_member(m));
    return out;
}

}  // namespace

// Each point becomes a two-item list [x, z].
PlainValue plain_points(const std::vector<Point>& points) {
    PlainValue::List out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(PlainValue::List{p[0], p[1]});
    return out;
}

PlainValue plain_member(const MemberProfile& member) {
    return plain_object({{"name", member.name}, {"points", plain_points(member.points)}, {"grain_angle", member.grain_angle}});
}

PlainValue plain_geometry(const FinkGeometry& g) {
    return plain_object({{"span", g.span},
                         {"pitch", g.pitch},
                         {"phi", g.phi},
                         {"overhang_left", g.overhang_left},
                         {"overhang_right", g.overhang_right},
                         {"top_chord_depth", g.top_chord_depth},
                         {"bottom_chord_depth", g.bottom_chord_depth},
                         {"web_depth", g.web_depth},
                         {"ply", g.ply},
                         {"buttcut", g.buttcut},
                         {"heel_height", g.heel_height},
                         {"scarf_total", g.scarf_total},
                         {"peak_x", g.peak_x},
                         {"peak_y", g.peak_y},
                         {"bottom_chord_top", g.bottom_chord_top},
                         {"normal_members", plain_members(g.normal_members)},
                         {"gable_members", plain_members(g.gable_members)},
                         {"heel_type", g.heel_type},
                         {"wedge_depth", optional_number(g.wedge_depth)},
                         {"slider_depth", optional_number(g.slider_depth)},
                         {"gable_factor_left", g.gable_factor_left},
                         {"gable_factor_right", g.gable_factor_right},
                         {"gable_slider_left", g.gable_slider_left},
                         {"gable_slider_right", g.gable_slider_right}});
}

// Removed numbers beyond 64 bits are skipped, so this list can be shorter than the plan's own. A
// missing truss number becomes the default value, and uses_removal_array is stored as 0 or 1.
PlainValue plain_array_plan(const TrussArrayPlan& a) {
    PlainValue::List removed;
    for (const RemovedNumber& n : a.removed_truss_numbers)
        if (!n.big()) removed.push_back(n.value);
    PlainValue::List stations;
    for (const TrussStation& st : a.stations)
        stations.push_back(plain_object({{"name", st.name},
                                         {"station", st.station},
                                         {"geometry_kind", st.geometry_kind},
                                         {"truss_number", st.truss_number ? PlainValue(*st.truss_number) : PlainValue()}}));
    return plain_object({{"array_length", a.array_length},
                         {"spacing", a.spacing},
                         {"ply", a.ply},
                         {"gable_mode", a.gable_mode},
                         {"truss_count", a.truss_count},
                         {"uses_removal_array", static_cast<int>(a.uses_removal_array)},
                         {"removed_truss_numbers", std::move(removed)},
                         {"stations", std::move(stations)}});
}

}  // namespace tarvok::fink
