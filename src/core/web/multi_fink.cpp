/*
 * Lays out any Fink-family web from a single web count. multi_fink_datums numbers the joints and
 * spaces the top-chord panel points at (span - 2 * scarf) / (webs + 2) and the bottom-chord points
 * at (span - 2 * scarf) / (webs + 1). It then writes each left-half web's angle and edge corners
 * into a Datums map. multi_fink_core_members reads those keys back through the descriptor's datums
 * function and builds each left web together with its mirror about the span. Both functions derive
 * joints and web ends from the same Joints and web_ends, so the keys one writes are the keys the
 * other reads.
 */
#include "multi_fink.hpp"

#include "text.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace tarvok::web {
namespace {

using fink::profile;

constexpr double kPi = std::numbers::pi;

// Joint numbers of a layout with `webs` diagonal webs per half.
struct Joints {
    int half;    // top-chord panel points left of the peak (= bottom ones left of centre)
    int peak;    // the peak joint
    int first;   // bottom-chord panel point next to the right heel
    int last;    // bottom-chord panel point next to the left heel

    // For webs = 4 (Double Fink): half 2, peak 4, first 8, last 11. Top joints 2 and 3 lie left of
    // the peak, with 5 and 6 as their mirrors, and bottom joints 8 to 11 run from the right heel
    // to the left.
    explicit Joints(int webs)
        : half(webs / 2), peak(webs / 2 + 2), first(webs + 4), last(2 * webs + 3) {}

    // With webs = 4, top joints pair 2 with 6 and 3 with 5 about the peak, and bottom joints pair
    // 8 with 11 and 9 with 10 about the centre.
    int top_mirror(int n) const { return 2 * peak - n; }
    int bottom_mirror(int n) const { return first + last - n; }
    // Top-chord joint m places left of the peak (m = 0: the peak).
    int top(int m) const { return peak - m; }
    // Bottom-chord joint m places left of the centre (m >= 1).
    int bottom(int m) const { return first + half + m - 1; }
};

// Foot and head of web k of the left half.
struct WebEnds {
    int foot;  // bottom-chord joint
    int head;  // top-chord joint (the peak for web 1)
    bool rises_right;
    bool outermost;
};

// Odd webs rise from a bottom joint toward the peak side, and even webs fall back toward the heel;
// the two webs sharing one m share a foot. For webs = 4: W1 joins 10 to the peak 4, W2 joins 10 to
// 3, W3 joins 11 to 3, and W4, the outermost, joins 11 to 2.
WebEnds web_ends(const Joints& j, int webs, int k) {
    if (k % 2 == 1) {
        const int m = (k + 1) / 2;
        return WebEnds{j.bottom(m), j.top(m - 1), true, k == webs};
    }
    const int m = k / 2;
    return WebEnds{j.bottom(m), j.top(m), false, k == webs};
}

// A corner key is numbered("w", web) followed by the axis letter and the point number; the
// core-members function builds the same strings to look the corners up.
std::string key(const char* prefix, int n) { return numbered(prefix, n); }
std::string corner_key(int web, char axis, int point) {
    std::string out = numbered("w", web);
    out += axis;
    out += std::to_string(point);
    return out;
}

}  // namespace

Datums multi_fink_datums(const WebDescriptor& desc, const FinkFamilyLayout& layout, const FinkGeometry& geometry) {
    const int webs = layout.webs;
    const Joints j(webs);
    const double phi = geometry.phi;
    const double tan_phi = std::tan(phi);
    const double web_depth = geometry.web_depth;
    const double web_half = web_depth * 0.5;
    const double span = geometry.span;
    const double scarf = geometry.scarf_total;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bottom_z = geometry.bottom_chord_top;

    // With span 10000, no scarf and webs = 4, ltcp is 10000 / 6 = 1666.67 and lbcp is 10000 / 5 =
    // 2000.
    const double ltcp = (span - 2.0 * scarf) / static_cast<double>(webs + 2);
    const double lbcp = (span - 2.0 * scarf) / static_cast<double>(webs + 1);

    // Stations and heights by joint number (index = joint).
    std::vector<double> x(static_cast<std::size_t>(j.last + 1), 0.0);
    // x is indexed by joint up to last, but y only up to the peak, since heights are needed for
    // left top-chord joints alone; joints the loops below skip stay 0.0 and never get a key.
    std::vector<double> y(static_cast<std::size_t>(j.peak + 1), 0.0);
    // In the example, x2 = 1666.67 and x3 = 3333.33.
    for (int n = 2; n < j.peak; ++n) {
        // scarf + ltcp for the first point (1.0 * ltcp is ltcp exactly).
        x[n] = scarf + static_cast<double>(n - 1) * ltcp;
    }
    x[j.peak] = peak_x;
    // Right top stations mirror the left ones about the span, e.g. x5 = span - x3 = 6666.67.
    for (int n = j.peak + 1; n <= j.top_mirror(2); ++n) x[n] = span - x[j.top_mirror(n)];
    // Left bottom stations count from the left heel, joint last getting one lbcp: x11 = 2000 and
    // x10 = 4000. The next loop mirrors these to x9 = 6000 and x8 = 8000.
    for (int m = 1; m <= j.half; ++m) x[j.last - m + 1] = scarf + static_cast<double>(m) * lbcp;
    for (int n = j.first; n < j.first + j.half; ++n) x[n] = span - x[j.bottom_mirror(n)];
    // Heights follow the top chord's line through x = 0 at slope tan(phi); the peak takes peak_y
    // from the geometry instead.
    for (int n = 2; n < j.peak; ++n) y[n] = tan_phi * x[n];
    y[j.peak] = peak_y;

    Datums d;
    for (int n = 2; n <= j.peak; ++n) {
        d.add(key("x", n), x[n]);
        // The peak's height key is written only when the layout asks for it, which is why the
        // core-members function reads the peak from the geometry.
        if (n < j.peak || layout.peak_height_key) d.add(key("y", n), y[n]);
    }
    for (int n = j.peak + 1; n <= j.top_mirror(2); ++n) d.add(key("x", n), x[n]);
    for (int n = j.first; n <= j.last; ++n) d.add(key("x", n), x[n]);

    // Each web's message appends its number to this lead (W3 for k = 3) and then names the guard
    // that failed.
    const std::string lead = std::string("The selected dimensions produce an invalid ") + desc.type_word + " W";
    for (int k = 1; k <= webs; ++k) {
        const WebEnds e = web_ends(j, webs, k);
        const double xb = x[e.foot];
        const double xt = x[e.head];
        const double yt = y[e.head];
        const std::string web = lead + std::to_string(k);

        const double rise = yt - bottom_z;
        // The run is taken from foot to head in the web's own direction, so both directions give a
        // positive run. With peak_x = 5000 in the example, W1 runs 5000 - 4000 = 1000 and W4 runs
        // 2000 - 1666.67 = 333.33.
        const double run = guard_nonzero(desc, e.rises_right ? xt - xb : xb - xt, web + " run");
        const double theta = std::atan(rise / run);
        // sin and cos of theta become divisors for the corner offsets: web_half / sin_t shifts a
        // point along the bottom chord, and web_half / cos_t shifts it along a vertical.
        const double sin_t = guard_nonzero(desc, std::sin(theta), web + " web");
        const double cos_t = guard_nonzero(desc, std::cos(theta), web + " web");
        const std::string crossing = web + (layout.own_crossing_message ? "/top-chord intersection" : " web");

        d.add(key("theta", k), theta);
        // A rising web is cut on the vertical through its head (corner 2) and on the vertical
        // through its foot (corner 5). One edge meets the bottom chord at corner 3, and the other
        // meets the top chord at corner 6, which lies web_half / sin(theta - phi) along the chord
        // from the head.
        if (e.rises_right) {
            const double sin_t_phi = guard_nonzero(desc, std::sin(theta - phi), crossing);
            d.add(corner_key(k, 'y', 2), yt - web_half / cos_t);
            d.add(corner_key(k, 'x', 3), xb + web_half / sin_t);
            d.add(corner_key(k, 'y', 5), bottom_z + web_half / cos_t);
            d.add(corner_key(k, 'x', 6), xt - std::cos(phi) * web_half / sin_t_phi);
            d.add(corner_key(k, 'y', 6), yt - std::sin(phi) * web_half / sin_t_phi);
        } else {
            // cos(pi/2 - theta - phi) equals sin(theta + phi), the factor for a falling web's
            // crossing with the top chord; every top-chord offset below divides by it.
            const double corner = guard_nonzero(desc, std::cos(kPi * 0.5 - theta - phi), crossing);
            // The outermost web gets no vertical cut at its head. Both edges meet the top chord,
            // at corners 3 and 4 on either side of the head joint, which gives it a five-point
            // profile.
            if (e.outermost) {
                d.add(corner_key(k, 'x', 2), xb - web_half / sin_t);
                d.add(corner_key(k, 'x', 3), xt - std::cos(phi) * web_half / corner);
                d.add(corner_key(k, 'y', 3), yt - std::sin(phi) * web_half / corner);
                d.add(corner_key(k, 'x', 4), xt + std::cos(phi) * web_half / corner);
                d.add(corner_key(k, 'y', 4), yt + std::sin(phi) * web_half / corner);
                d.add(corner_key(k, 'y', 5), bottom_z + web_half / cos_t);
            } else {
                d.add(corner_key(k, 'x', 2), xb - web_half / sin_t);
                d.add(corner_key(k, 'y', 3), yt - web_half / cos_t);
                d.add(corner_key(k, 'x', 5), xt + std::cos(phi) * web_half / corner);
                d.add(corner_key(k, 'y', 5), yt + std::sin(phi) * web_half / corner);
                d.add(corner_key(k, 'y', 6), bottom_z + web_half / cos_t);
            }
        }
    }
    return d;
}

Members multi_fink_core_members(const WebDescriptor& desc, const FinkFamilyLayout& layout,
                                const FinkGeometry& geometry) {
    const int webs = layout.webs;
    // The datums come through the descriptor rather than from multi_fink_datums directly, so the
    // descriptor's datums function has to write this layout's keys.
    const Datums d = desc.datums(geometry);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;
    const Joints j(webs);

    auto station = [&d](int n) { return d.at(key("x", n)); };
    auto height = [&d](int n) { return d.at(key("y", n)); };
    auto c = [&d](int k, char axis, int point) { return d.at(corner_key(k, axis, point)); };

    Members out;
    // Two members per web, pushed in the order W1L, W1R, W2L, W2R and so on.
    out.reserve(static_cast<std::size_t>(2 * webs));
    for (int k = 1; k <= webs; ++k) {
        const WebEnds e = web_ends(j, webs, k);
        const std::string left_name = numbered("W", k, "L");
        const std::string right_name = numbered("W", k, "R");
        const double theta = d.at(key("theta", k));
        const double xb = station(e.foot);
        // Right-hand members reuse the left heights, take the stored stations of the mirrored
        // joints for xb and xt, and mirror every corner station as span - x.
        const double xb_r = station(j.bottom_mirror(e.foot));

        if (e.rises_right) {
            // Head on the top chord, cut by the vertical through it (the
            // centre line for web 1, which takes the peak from the geometry).
            const bool at_peak = e.head == j.peak;
            const double xt = at_peak ? peak_x : station(e.head);
            const double yt = at_peak ? peak_y : height(e.head);
            const double xt_r = at_peak ? peak_x : station(j.top_mirror(e.head));
            // A rising web has grain +theta on the left and -theta on the right; falling webs
            // below use the opposite signs.
            out.push_back(profile(left_name,
                                  {{xt, yt}, {xt, c(k, 'y', 2)}, {c(k, 'x', 3), bz}, {xb, bz}, {xb, c(k, 'y', 5)},
                                   {c(k, 'x', 6), c(k, 'y', 6)}},
                                  theta));
            out.push_back(profile(right_name,
                                  {{xt_r, yt}, {xt_r, c(k, 'y', 2)}, {span - c(k, 'x', 3), bz}, {xb_r, bz},
                                   {xb_r, c(k, 'y', 5)}, {span - c(k, 'x', 6), c(k, 'y', 6)}},
                                  -theta));
        } else if (e.outermost) {
            // The five points here match the outermost corners written by the datums: the foot,
            // the bottom-chord crossing, the two top-chord crossings and the vertical cut at the
            // foot.
            out.push_back(profile(left_name,
                                  {{xb, bz}, {c(k, 'x', 2), bz}, {c(k, 'x', 3), c(k, 'y', 3)},
                                   {c(k, 'x', 4), c(k, 'y', 4)}, {xb, c(k, 'y', 5)}},
                                  -theta));
            out.push_back(profile(right_name,
                                  {{xb_r, bz}, {span - c(k, 'x', 2), bz}, {span - c(k, 'x', 3), c(k, 'y', 3)},
                                   {span - c(k, 'x', 4), c(k, 'y', 4)}, {xb_r, c(k, 'y', 5)}},
                                  theta));
        } else {
            const double xt = station(e.head);
            const double yt = height(e.head);
            const double xt_r = station(j.top_mirror(e.head));
            out.push_back(profile(left_name,
                                  {{xb, bz}, {c(k, 'x', 2), bz}, {xt, c(k, 'y', 3)}, {xt, yt},
                                   {c(k, 'x', 5), c(k, 'y', 5)}, {xb, c(k, 'y', 6)}},
                                  -theta));
            out.push_back(profile(right_name,
                                  {{xb_r, bz}, {span - c(k, 'x', 2), bz}, {xt_r, c(k, 'y', 3)}, {xt_r, yt},
                                   {span - c(k, 'x', 5), c(k, 'y', 5)}, {xb_r, c(k, 'y', 6)}},
                                  theta));
        }
    }
    return out;
}

}  // namespace tarvok::web
