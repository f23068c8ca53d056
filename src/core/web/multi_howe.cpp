#include "multi_howe.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "text.hpp"

namespace tarvok::web {
namespace {

using fink::kEpsilon;
using fink::profile;

constexpr double kPi = std::numbers::pi;
constexpr int kMaxVerticals = 5;

// Too small to divide by (NaN included).
bool unusable(double value) { return !(std::fabs(value) > kEpsilon); }

// One vertical web: its two faces, the top corners on them, and the faces of
// its mirrored twin (x1r the right face, x2r the left one).
struct VerticalWeb {
    double x1, x2, y3, y4, x1r, x2r;
};

// One diagonal: its angle above the horizontal and the corners of its left
// outline (foot face, upper edge on it, upper edge on the top chord, the
// vertical's top corner, lower edge on the vertical, lower edge on the chord).
struct DiagonalWeb {
    double theta, x1, y2, x3, y3, x4, y4, x5, y5, x6;
};

// Key suffixes of a web's values, in insertion order.
constexpr std::pair<const char*, double VerticalWeb::*> kVerticalKeys[] = {
    {"x1", &VerticalWeb::x1}, {"x2", &VerticalWeb::x2},   {"y3", &VerticalWeb::y3},
    {"y4", &VerticalWeb::y4}, {"x1r", &VerticalWeb::x1r}, {"x2r", &VerticalWeb::x2r},
};
constexpr std::pair<const char*, double DiagonalWeb::*> kDiagonalKeys[] = {
    {"x1", &DiagonalWeb::x1}, {"y2", &DiagonalWeb::y2}, {"x3", &DiagonalWeb::x3},
    {"y3", &DiagonalWeb::y3}, {"x4", &DiagonalWeb::x4}, {"y4", &DiagonalWeb::y4},
    {"x5", &DiagonalWeb::x5}, {"y5", &DiagonalWeb::y5}, {"x6", &DiagonalWeb::x6},
};

struct HoweWebs {
    std::array<double, kMaxHoweStations> stations;  // the layout's station block, in order
    double kpx1, kpx4, kpy2;
    std::array<VerticalWeb, kMaxVerticals> verticals;  // [m - 1]: W2m
    std::array<DiagonalWeb, kMaxVerticals> diagonals;  // [m - 1]: W2m-1
};

// The datums function's shared values, read once.
struct Dimensions {
    double phi, tan_phi, sin_phi, cos_phi, web_depth, web_half, span, scarf, peak_x, peak_y, bottom_z, panel;

    Dimensions(const FinkGeometry& g, double panels)
        : phi(g.phi),
          tan_phi(std::tan(phi)),
          sin_phi(std::sin(phi)),
          cos_phi(std::cos(phi)),
          web_depth(g.web_depth),
          web_half(web_depth * 0.5),
          span(g.span),
          scarf(g.scarf_total),
          peak_x(g.peak_x),
          peak_y(g.peak_y),
          bottom_z(g.bottom_chord_top),
          panel((span - 2.0 * scarf) / panels) {}

    // Panel point k from the left scarf point (1.0 * panel is panel exactly).
    double top(int k) const { return scarf + static_cast<double>(k) * panel; }

    double station(const HoweStation& s) const {
        switch (s.kind) {
            case HoweStation::Top: return top(s.point);
            case HoweStation::Height: return tan_phi * top(s.point);
            case HoweStation::Peak: return peak_x;
            case HoweStation::Mirror: return span - top(s.point);
        }
        return 0.0;
    }

    VerticalWeb vertical_web(double x, double y) const {
        const double x1 = x - web_half;
        const double x2v = x + web_half;
        const double y3v = y + (web_half * tan_phi);
        const double y4v = y - (web_half * tan_phi);
        return VerticalWeb{x1, x2v, y3v, y4v, span - x1, span - x2v};
    }
};

// Names of pair m (diagonal W2m-1, vertical W2m) in keys, members and messages.
struct PairNames {
    std::string diagonal_key;   // "w3", "cw"
    std::string vertical_key;   // "w4", "sw"
    std::string diagonal_name;  // "W3", "CW"
    std::string vertical_name;  // "W4", "SW"

    PairNames(const HoweLayout& layout, int m) {
        if (layout.centre_web_names) {
            diagonal_key = "cw";
            vertical_key = "sw";
            diagonal_name = "CW";
            vertical_name = "SW";
        } else {
            diagonal_key = numbered("w", 2 * m - 1);
            vertical_key = numbered("w", 2 * m);
            diagonal_name = numbered("W", 2 * m - 1);
            vertical_name = numbered("W", 2 * m);
        }
    }
};

std::string lead(const WebDescriptor& desc) {
    return std::string("The selected dimensions produce an invalid ") + desc.type_word + " ";
}

std::string run_message(const WebDescriptor& desc, const HoweLayout& layout, int m) {
    if (layout.centre_web_names) return lead(desc) + "center-web run";
    return lead(desc) + numbered("W", 2 * m - 1, " run");
}

std::string web_message(const WebDescriptor& desc, const HoweLayout& layout, int m) {
    if (layout.centre_web_names) return lead(desc) + "center web";
    return lead(desc) + numbered("W", 2 * m - 1, " web");
}

// The diagonal whose centre line runs from (start_x, bottom_z) on the face of
// the upright at its foot to (target_x2, target_y3), the top corner of the
// vertical's inner face; `run` is the clear gap between those two faces.
DiagonalWeb diagonal(const WebDescriptor& desc, const HoweLayout& layout, int m, const Dimensions& s,
                     double start_x, double target_x2, double target_y3, double run) {
    if (unusable(run)) fail(desc, run_message(desc, layout, m));
    const double theta = std::atan((target_y3 - s.bottom_z) / run);
    const double sin_theta = std::sin(theta);
    const double cos_theta = std::cos(theta);
    const double sin_joint = std::sin(s.phi + theta);
    if (unusable(sin_theta) || unusable(cos_theta) || unusable(sin_joint)) fail(desc, web_message(desc, layout, m));
    return DiagonalWeb{
        theta,
        start_x,
        s.bottom_z + s.web_half / cos_theta,
        target_x2 + (s.cos_phi * s.web_half) / sin_joint,
        target_y3 + (s.sin_phi * s.web_half) / sin_joint,
        target_x2,
        target_y3,
        target_x2,
        target_y3 - s.web_half / cos_theta,
        start_x - s.web_half / sin_theta,
    };
}

bool all_finite(const HoweWebs& w, const HoweLayout& layout) {
    bool ok = std::isfinite(w.kpx1) && std::isfinite(w.kpx4) && std::isfinite(w.kpy2);
    for (std::size_t i = 0; i < layout.station_count; ++i) ok = ok && std::isfinite(w.stations[i]);
    for (int m = 0; m < layout.verticals; ++m) {
        for (const auto& entry : kVerticalKeys) ok = ok && std::isfinite(w.verticals[m].*entry.second);
        for (const auto& entry : kDiagonalKeys) ok = ok && std::isfinite(w.diagonals[m].*entry.second);
        ok = ok && std::isfinite(w.diagonals[m].theta);
    }
    return ok;
}

// The stations and every web of the left half: the verticals from the peak
// outward, then the diagonals in the same order (the first failing diagonal
// decides the error).
HoweWebs howe_webs(const WebDescriptor& desc, const HoweLayout& layout, const Dimensions& s) {
    const int n = layout.verticals;
    HoweWebs w{};
    for (std::size_t i = 0; i < layout.station_count; ++i) w.stations[i] = s.station(layout.stations[i]);
    w.kpx1 = s.peak_x + s.web_half;
    w.kpx4 = s.peak_x - s.web_half;
    w.kpy2 = s.peak_y - s.web_half * s.tan_phi;

    // W2m stands on panel point N - m + 1.
    for (int m = 1; m <= n; ++m) {
        const double x = s.top(n - m + 1);
        w.verticals[m - 1] = s.vertical_web(x, s.tan_phi * x);
    }
    for (int m = 1; m <= n; ++m) {
        const VerticalWeb& target = w.verticals[m - 1];
        // Inner upright: the king post at the peak, else vertical W2m-2.
        const double start_x = m == 1 ? w.kpx4 : w.verticals[m - 2].x1;
        const double inner = m == 1 ? s.peak_x : s.top(n - m + 2);
        const double run = (inner - s.top(n - m + 1)) - s.web_depth;
        w.diagonals[m - 1] = diagonal(desc, layout, m, s, start_x, target.x2, target.y3, run);
    }
    // Only a geometry that is itself not finite gets here with inf or NaN:
    // the king post's height, for one, is never tested on the way.
    if (!all_finite(w, layout))
        fail(desc, std::string("The selected dimensions produce non-finite ") + desc.type_word + " datums");
    return w;
}

std::string key(const std::string& prefix, const char* suffix) {
    std::string out = prefix;
    out += suffix;
    return out;
}

}  // namespace

Datums multi_howe_datums(const WebDescriptor& desc, const HoweLayout& layout, const FinkGeometry& geometry) {
    const Dimensions s(geometry, layout.panels);
    const HoweWebs w = howe_webs(desc, layout, s);

    Datums d;
    for (std::size_t i = 0; i < layout.station_count; ++i) d.add(layout.stations[i].key, w.stations[i]);
    d.add("kpx1", w.kpx1);
    d.add("kpx4", w.kpx4);
    d.add("kpy2", w.kpy2);
    for (int m = 1; m <= layout.verticals; ++m) {
        const PairNames names(layout, m);
        const VerticalWeb& v = w.verticals[m - 1];
        for (const auto& [suffix, field] : kVerticalKeys) d.add(key(names.vertical_key, suffix), v.*field);
        const DiagonalWeb& g = w.diagonals[m - 1];
        d.add(numbered("theta", m), g.theta);
        for (const auto& [suffix, field] : kDiagonalKeys) d.add(key(names.diagonal_key, suffix), g.*field);
    }
    return d;
}

Members multi_howe_core_members(const WebDescriptor& desc, const HoweLayout& layout, const FinkGeometry& geometry) {
    const Dimensions s(geometry, layout.panels);
    const HoweWebs w = howe_webs(desc, layout, s);
    const double span = geometry.span;
    const double peak_x = geometry.peak_x;
    const double peak_y = geometry.peak_y;
    const double bz = geometry.bottom_chord_top;

    Members out;
    out.reserve(static_cast<std::size_t>(1 + 4 * layout.verticals));
    out.push_back(profile("KP", {{w.kpx1, bz}, {w.kpx1, w.kpy2}, {peak_x, peak_y}, {w.kpx4, w.kpy2}, {w.kpx4, bz}},
                          kPi * 0.5));
    for (int m = 1; m <= layout.verticals; ++m) {
        const PairNames names(layout, m);
        const DiagonalWeb& g = w.diagonals[m - 1];
        const VerticalWeb& v = w.verticals[m - 1];
        out.push_back(profile(names.diagonal_name + "L",
                              {{g.x1, bz}, {g.x1, g.y2}, {g.x3, g.y3}, {g.x4, g.y4}, {g.x5, g.y5}, {g.x6, bz}},
                              -g.theta));
        out.push_back(profile(names.diagonal_name + "R",
                              {{span - g.x1, bz},
                               {span - g.x1, g.y2},
                               {span - g.x3, g.y3},
                               {span - g.x4, g.y4},
                               {span - g.x5, g.y5},
                               {span - g.x6, bz}},
                              g.theta));
        out.push_back(profile(names.vertical_name + "L", {{v.x1, bz}, {v.x2, bz}, {v.x2, v.y3}, {v.x1, v.y4}},
                              kPi * 0.5));
        out.push_back(profile(names.vertical_name + "R", {{v.x1r, bz}, {v.x2r, bz}, {v.x2r, v.y3}, {v.x1r, v.y4}},
                              kPi * 0.5));
    }
    return out;
}

}  // namespace tarvok::web
