// The Howe family: a king post at the peak and, on each half, N vertical webs
// on the first N top-chord panel points from the heel, with a diagonal from
// the foot of each upright (the king post, then each vertical in turn) up to
// the top of the next vertical towards the heel. The clear span between the
// two scarf points is cut into 2N + 2 equal panels:
//
//   Howe         N = 1,  4 panels   side vertical SW, centre diagonal CW
//   Double Howe  N = 2,  6 panels   W1 ... W4
//   Triple Howe  N = 3,  8 panels   W1 ... W6
//   Quad Howe    N = 4, 10 panels   W1 ... W8
//   Penta Howe   N = 5, 12 panels   W1 ... W10
//
// Webs are numbered from the peak outward: even numbers are the verticals
// (W2 next to the king post, W2N nearest the heel), odd numbers the diagonals
// (W2m-1 climbs to the top of W2m). The right half mirrors the left.
//
// One generator builds every type; a `HoweLayout` gives what differs: the
// vertical count, the panel divisor, the station block of the datums (its keys
// and their insertion order) and, for the plain Howe, its own key names,
// member names and messages.
#pragma once

#include <cstddef>

#include "web_solver.hpp"

namespace tarvok::web {

// One entry of a layout's station block. Panel point k counts from the left
// scarf point (1 = the first panel point).
struct HoweStation {
    enum Kind {
        Top,     // scarf + k * panel
        Height,  // tan(phi) * (scarf + k * panel): the top chord's underside there
        Peak,    // peak_x itself
        Mirror,  // span - (scarf + k * panel)
    };
    const char* key;
    Kind kind;
    int point;
};

// The longest station block (Penta Howe's has 23 entries).
constexpr std::size_t kMaxHoweStations = 24;

struct HoweLayout {
    int verticals;                 // N, vertical webs per half (1 ... 5)
    double panels;                 // the clear span's divisor (2N + 2)
    const HoweStation* stations;   // the station block, in insertion order
    std::size_t station_count;     // at most kMaxHoweStations
    bool centre_web_names;         // the plain Howe: sw / cw keys, SW / CW members, "center-web" messages
};

// The datums of `layout`: the station block, the king post (kpx1, kpx4,
// kpy2), then pair by pair from the peak outward the six keys of vertical
// W2m and the ten of diagonal W2m-1 (theta<m> first). Errors are desc's class
// with desc.type_word in the message: a diagonal's run within the tolerance
// ("... W<n> run"), then its angle ("... W<n> web"), diagonals tested from the
// peak outward; then any value that is not finite ("... non-finite ...
// datums", only for a geometry that is not finite itself).
// Reads: phi, web_depth, span, scarf_total, peak_x, peak_y, bottom_chord_top.
Datums multi_howe_datums(const WebDescriptor& desc, const HoweLayout& layout, const FinkGeometry& geometry);

// KP, then for each pair from the peak outward the left and right diagonal
// and the left and right vertical. Fails as multi_howe_datums does.
// Reads: what multi_howe_datums reads.
Members multi_howe_core_members(const WebDescriptor& desc, const HoweLayout& layout, const FinkGeometry& geometry);

}  // namespace tarvok::web
