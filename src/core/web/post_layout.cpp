/*
 * Supplies the arithmetic shared by the post and fan layouts. LayoutFrame takes the Fink geometry
 * values once. web_angle turns a diagonal's rise and run into its angle and the sine, cosine and
 * joint values that later corner offsets divide by. finite_datums is the last check on a finished
 * datums mapping. DatumsReader reads those datums back by key for the member builders, and
 * mirrored_points turns a left outline into its right twin. Every failure goes through fail with
 * the type's own message.
 */
#include "post_layout.hpp"

#include <numbers>
#include <stdexcept>

namespace tarvok::web {

LayoutFrame::LayoutFrame(const FinkGeometry& g)
    : phi(g.phi),
      tan_phi(std::tan(g.phi)),
      web_half(g.web_depth * 0.5),
      span(g.span),
      scarf(g.scarf_total),
      peak_x(g.peak_x),
      peak_y(g.peak_y),
      bottom_z(g.bottom_chord_top) {}

WebAngle web_angle(const WebDescriptor& desc, double rise, double run, double phi, ChordJoint joint,
                   std::string_view run_what, std::string_view web_what) {
    // The run is tested before dividing, so a vertical diagonal reports run_what and never reaches
    // atan.
    if (near_zero(run)) fail(desc, invalid_dimensions(desc, run_what));
    WebAngle a{};
    a.theta = std::atan(rise / run);
    a.sin = std::sin(a.theta);
    a.cos = std::cos(a.theta);
    switch (joint) {
        case ChordJoint::SinPhiPlusTheta: a.joint = std::sin(phi + a.theta); break;
        case ChordJoint::SinThetaMinusPhi: a.joint = std::sin(a.theta - phi); break;
        case ChordJoint::CosComplement: a.joint = std::cos(std::numbers::pi * 0.5 - a.theta - phi); break;
    }
    // All three values are later divisors of corner offsets, as in web_half / a.joint.
    if (near_zero(a.sin) || near_zero(a.cos) || near_zero(a.joint)) fail(desc, invalid_dimensions(desc, web_what));
    return a;
}

std::string invalid_dimensions(const WebDescriptor& desc, std::string_view what) {
    return std::string("The selected dimensions produce an invalid ") + desc.type_word + " " + std::string(what);
}

std::vector<Point> mirrored_points(double span, const std::vector<Point>& points) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(Point{span - p[0], p[1]});
    return out;
}

double DatumsReader::operator()(std::string_view key) {
    const std::size_t n = entries_.size();
    for (std::size_t step = 0; step < n; ++step) {
        // The search wraps modulo n from next_: with 12 entries and next_ = 10, step 3 checks
        // index 1. With no entries the loop never runs and the lookup throws.
        const std::size_t i = (next_ + step) % n;
        if (entries_[i].first == key) {
            // next_ stays on the found entry, so asking for the same key again matches at step 0.
            next_ = i;
            return entries_[i].second;
        }
    }
    throw std::out_of_range("datums key missing: " + std::string(key));
}

Datums finite_datums(const WebDescriptor& desc, Datums datums) {
    for (const auto& [key, value] : datums.entries()) {
        if (!std::isfinite(value)) fail(desc, std::string("The selected dimensions produce a non-finite ") +
                                                  desc.type_word + " datum " + key);
    }
    return datums;
}

}  // namespace tarvok::web
