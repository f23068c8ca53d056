// The King post web (a single post under the peak) and its vertical heel,
// whose struts run from the heel webs' top corners down to the post's feet.
#include <cmath>
#include <numbers>

#include "post_family.hpp"

namespace tarvok::web {
namespace {

using fink::profile;

constexpr double kPi = std::numbers::pi;

}  // namespace

MemberProfile king_post(const FinkGeometry& geometry) {
    const double web_half = geometry.web_depth * 0.5;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bottom_z = geometry.bottom_chord_top;
    const double tan_phi = std::tan(geometry.phi);
    const double top_side_z = peak_y - web_half * tan_phi;
    return profile("KP",
                   {{peak_x + web_half, bottom_z},
                    {peak_x + web_half, top_side_z},
                    {peak_x, peak_y},
                    {peak_x - web_half, top_side_z},
                    {peak_x - web_half, bottom_z}},
                   kPi * 0.5);
}

Members king_vertical_members(const WebDescriptor& desc, const FinkGeometry& geometry) {
    // The struts' feet on the king post's faces.
    return heel_corner_strut_members(desc, geometry, geometry.peak_x - geometry.web_depth * 0.5);
}

}  // namespace tarvok::web
