// What the eave pieces and the return pieces share inside the planner: the
// datums of the eave road and the append helpers of the piece lists.
#pragma once

#include <string>
#include <vector>

#include "soffit.hpp"

namespace tarvok::soffit {

inline void add_xz(std::vector<SoffitSolid>& out, const char* name, Kind kind, const Outline& points, double y,
                   double pushpull, const char* side, const char* location = "") {
    out.push_back(SoffitSolid{name, kind, xz_prism(name, points, y, pushpull), side, location});
}

inline void add_xy(std::vector<SoffitSolid>& out, const char* name, Kind kind, const Outline& points, double z,
                   double pushpull, const char* side, const char* location = "") {
    out.push_back(SoffitSolid{name, kind, xy_prism(name, points, z, pushpull), side, location});
}

// A piece swept along Y by a length of at most kEpsilon would have no
// volume (or point away from the building): such pieces are left out.
inline bool has_length(double length) { return length > kEpsilon; }

// The shared datums of the eave road (no roof return).
struct EaveDatums {
    const SoffitSettings* settings = nullptr;
    bool angled = false, box = false;  // soffit type ("GABLE" when neither)
    bool square = false;               // SQUARE sub-fascia
    double fascia_width = 0.0, fascia_depth = 0.0, rake_depth = 0.0, front_oh = 0.0, back_oh = 0.0;
    double phi = 0.0, sin_phi = 0.0, cos_phi = 0.0, tan_phi = 0.0, sin_lda = 0.0;
    double cos_lda_phi = 0.0, sin_lda_phi = 0.0;  // cos(lda + phi), sin(lda + phi)
    double rakexl = 0.0, rakeylt = 0.0, rakexr = 0.0, rakeyrt = 0.0;
    double rakexc = 0.0, rakeyct = 0.0, rakeylb = 0.0, rakeyrb = 0.0;
    double fx2l = 0.0, fy2l = 0.0, fy3l = 0.0, fx2r = 0.0, fy2r = 0.0, fy3r = 0.0;
    double ply = 0.0, array_length = 0.0;
    bool front_only = false;  // gable_mode == "FRONT": nothing at the back gable
    double ff_start = 0.0, ff_length = 0.0;
    double ffb_start = 0.0, ffb_length = 0.0, ffb_start2 = 0.0, ffb_length2 = 0.0;
};

// The finish fascia of the eaves and gable ends, then the soffits.
void append_eave_finish_fascia(std::vector<SoffitSolid>& out, const EaveDatums& d, LazyRecord& geometry);
void append_eave_soffits(std::vector<SoffitSolid>& out, const EaveDatums& d, LazyRecord& geometry);

}  // namespace tarvok::soffit
