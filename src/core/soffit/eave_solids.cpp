// The pieces of the eave road: the finish fascia on the eaves and rakes (with
// the box boards and wedges of a BOX soffit), then the main and gable
// soffits of the ANGLED, GABLE and BOX styles.
#include "soffit_solids.hpp"

namespace tarvok::soffit {

namespace {

// The box-board datums of a BOX soffit: a plumb board of the finish
// thickness at the soffit's inner edge, up to the rake depth below the roof
// line through the sub-fascia's top outer corner.
struct BoxBoards {
    // The x1 value is the board face at the soffit extension and x2 lies one finish thickness
    // further in; y2 and y3 are the board's top at x1 and at x2, on the sloped line.
    double ffbx1l, ffbx2l, ffby2l, ffby3l;
    double ffbx1r, ffbx2r, ffby2r, ffby3r;
};

// The left board face sits at -soffit_offset + soffit_ext. For example, offset 12, extension 4 and
// thickness 1 give x1 = -8 and x2 = -7; the right side mirrors this from the span.
BoxBoards box_boards(const EaveDatums& d, double span) {
    const SoffitSettings& s = *d.settings;
    const double t = s.ff_thk, so = s.soffit_offset, ext = s.soffit_ext;
    BoxBoards b;
    b.ffbx1l = -so + ext;
    b.ffbx2l = b.ffbx1l + t;
    // This is the roof line through (fx2l, fy2l), with slope tan_phi, taken at x1 and lowered by
    // rake_depth / cos_phi; that turns a depth measured square to the slope into a plumb drop.
    b.ffby2l = d.fy2l + d.tan_phi * (b.ffbx1l - d.fx2l) - d.rake_depth / d.cos_phi;
    b.ffby3l = b.ffby2l + d.tan_phi * t;
    // On the right, x is measured back from span + offset and the slope term uses fx2r - x, so the
    // top rises towards the centre on both sides.
    b.ffbx1r = span + so - ext;
    b.ffbx2r = b.ffbx1r - t;
    b.ffby2r = d.fy2r + d.tan_phi * (d.fx2r - b.ffbx1r) - d.rake_depth / d.cos_phi;
    b.ffby3r = b.ffby2r + d.tan_phi * t;
    return b;
}

}  // namespace

// Appends the eave boards first, then the front and back gable boards, and for a BOX soffit the
// box boards and wedges; back pieces are left out when front_only is set. The box datums read the
// span from the geometry record.
void append_eave_finish_fascia(std::vector<SoffitSolid>& out, const EaveDatums& d, LazyRecord& geometry) {
    const SoffitSettings& s = *d.settings;
    const double t = s.ff_thk, dd = s.ff_depth;
    const double sin_phi = d.sin_phi, cos_phi = d.cos_phi, tan_phi = d.tan_phi;
    const Kind K = Kind::FinishFascia;

    // Eave boards: turned square to the slope for an ANGLED soffit on a
    // SQUARE sub-fascia, upright otherwise.
    const bool tilted = d.angled && d.square;
    // Point 1 of each eave board is the sub-fascia corner (fx2, fy2); the board's outline goes 1,
    // 2, 3, 4.
    const double ffx1l = d.fx2l, ffy1l = d.fy2l, ffx1r = d.fx2r, ffy1r = d.fy2r;
    double ffx2l, ffy2l, ffx3l, ffy3l, ffx4l, ffy4l, ffx2r, ffy2r, ffx3r, ffy3r, ffx4r, ffy4r;
    double ffgy1l, ffgy1r;
    if (tilted) {
        // Point 2 lies t down the slope from point 1, since (t * tan_phi) * cos_phi equals t *
        // sin_phi; points 3 and 4 lie dd square to the slope below points 2 and 1.
        ffx2l = ffx1l - t * cos_phi;
        ffy2l = ffy1l - (t * tan_phi) * cos_phi;
        ffx3l = ffx2l + dd * sin_phi;
        ffy3l = ffy2l - dd * cos_phi;
        ffx4l = ffx1l + dd * sin_phi;
        ffy4l = ffy1l - dd * cos_phi;
        ffx2r = ffx1r + t * cos_phi;
        ffy2r = ffy1r - (t * tan_phi) * cos_phi;
        ffx3r = ffx2r - dd * sin_phi;
        ffy3r = ffy2r - dd * cos_phi;
        ffx4r = ffx1r - dd * sin_phi;
        ffy4r = ffy1r - dd * cos_phi;
        // These are the gable boards' heights at the eave end, taken on the same downward slope
        // step as point 2.
        ffgy1l = d.fy2l - (t * tan_phi) * cos_phi;
        ffgy1r = d.fy2r - (t * tan_phi) * cos_phi;
    } else {
        // Upright boards step t out level and then dd straight down. For example, fx2l = -10, fy2l
        // = 50, t = 1 and dd = 8 give (-10,50), (-11,50), (-11,42), (-10,42).
        ffx2l = d.fx2l - t;
        ffy2l = d.fy2l;
        ffx3l = d.fx2l - t;
        ffy3l = d.fy2l - dd;
        ffx4l = d.fx2l;
        ffy4l = d.fy2l - dd;
        ffx2r = d.fx2r + t;
        ffy2r = d.fy2r;
        ffx3r = d.fx2r + t;
        ffy3r = d.fy2r - dd;
        ffx4r = d.fx2r;
        ffy4r = d.fy2r - dd;
        // The roof line is dropped by tan_phi * t over the board's thickness.
        ffgy1l = d.fy2l - tan_phi * t;
        ffgy1r = d.fy2r - tan_phi * t;
    }

    // Gable boards: from the eave end up the rake to the ridge, cut plumb there.
    const double ffgx1l = ffx2l, ffgx2l = d.rakexc;
    // The lower ridge corner is offset from the ridge point (rakexc, rakeyct) by dd / sin_lda,
    // scaled by cos_lda_phi and sin_lda_phi; it depends only on the ridge, so both sides' gable
    // outlines use ffgx3l.
    const double ffgx3l = d.rakexc - d.cos_lda_phi * dd / d.sin_lda;
    const double ffgx1r = ffx2r, ffgx2r = d.rakexc;
    const double ffgy2 = d.rakeyct;
    const double ffgy3 = d.rakeyct - d.sin_lda_phi * dd / d.sin_lda;

    Outline left_gable, right_gable, left_box, right_box, left_wedge, right_wedge;
    // In a BOX soffit the gable board's bottom stops level at the eave board's underside ffy3, and
    // a wedge fills the triangle up to the sloped bottom line.
    if (d.box) {
        const BoxBoards b = box_boards(d, geometry.number("span"));
        const double ffby1l = ffy3l, ffby1r = ffy3r;
        const double ffwy1l = ffy3l;
        // ffwy2l is the sloped bottom of the board, dd / cos_phi below the roof line, taken one
        // thickness inside the box board face; ffwx1l equals that inner face, b.ffbx2l.
        const double ffwy2l = d.fy2l + tan_phi * ((b.ffbx1l - d.fx2l) + t) - dd / cos_phi;
        const double ffwx1l = -s.soffit_offset + s.soffit_ext + t;
        // Going back down the slope until the height ffy3 is reached gives the wedge's far corner.
        // For example, a rise of 3 at tan_phi = 0.5 puts ffwx2l 6 outward of ffwx1l.
        const double ffwx2l = ffwx1l - (ffwy2l - ffy3l) / tan_phi;
        const double ffwy1r = ffy3r;
        const double ffwy2r = d.fy2r + tan_phi * ((d.fx2r - b.ffbx1r) + t) - dd / cos_phi;
        const double ffwx1r = geometry.number("span") + s.soffit_offset - s.soffit_ext - t;
        const double ffwx2r = ffwx1r + (ffwy2r - ffy3r) / tan_phi;
        left_gable = {{ffgx1l, ffgy1l}, {ffgx2l, ffgy2}, {ffgx3l, ffgy3}, {ffwx2l, ffy3l}, {ffgx1l, ffy3l}};
        right_gable = {{ffgx1r, ffgy1r}, {ffgx2r, ffgy2}, {ffgx3l, ffgy3}, {ffwx2r, ffy3r}, {ffgx1r, ffy3r}};
        // A box board hangs from its sloped top (y2 at x1, y3 at x2) down to the eave board's
        // underside.
        left_box = {{b.ffbx1l, ffby1l}, {b.ffbx2l, ffby1l}, {b.ffbx2l, b.ffby3l}, {b.ffbx1l, b.ffby2l}};
        right_box = {{b.ffbx1r, ffby1r}, {b.ffbx2r, ffby1r}, {b.ffbx2r, b.ffby3r}, {b.ffbx1r, b.ffby2r}};
        left_wedge = {{ffwx1l, ffwy1l}, {ffwx1l, ffwy2l}, {ffwx2l, ffwy1l}};
        right_wedge = {{ffwx1r, ffwy1r}, {ffwx1r, ffwy2r}, {ffwx2r, ffwy1r}};
    } else {
        // Without a box, the fourth corner is dd / cos_phi plumb below the first, so the board
        // keeps depth dd square to the slope all the way up.
        left_gable = {{ffgx1l, ffgy1l}, {ffgx2l, ffgy2}, {ffgx3l, ffgy3}, {ffgx1l, ffgy1l - dd / cos_phi}};
        right_gable = {{ffgx1r, ffgy1r}, {ffgx2r, ffgy2}, {ffgx3l, ffgy3}, {ffgx1r, ffgy1r - dd / cos_phi}};
    }

    // Signed lengths follow one pattern throughout: each left/right pair uses opposite signs for
    // the same run, and each back piece flips its front piece's sign.
    add_xz(out, "FASCIA_LEFT", K, {{ffx1l, ffy1l}, {ffx2l, ffy2l}, {ffx3l, ffy3l}, {ffx4l, ffy4l}}, d.ff_start,
           -d.ff_length, "LEFT");
    add_xz(out, "FASCIA_RIGHT", K, {{ffx1r, ffy1r}, {ffx2r, ffy2r}, {ffx3r, ffy3r}, {ffx4r, ffy4r}}, d.ff_start,
           d.ff_length, "RIGHT");
    add_xz(out, "FASCIA_LEFT_FRONT", K, left_gable, d.ffb_start, -t, "LEFT", "FRONT");
    add_xz(out, "FASCIA_RIGHT_FRONT", K, right_gable, d.ffb_start, t, "RIGHT", "FRONT");
    // With front_only set, no back gable boards are written.
    if (!d.front_only) {
        add_xz(out, "FASCIA_LEFT_BACK", K, left_gable, d.ffb_start2, t, "LEFT", "BACK");
        add_xz(out, "FASCIA_RIGHT_BACK", K, right_gable, d.ffb_start2, -t, "RIGHT", "BACK");
    }
    if (!d.box) return;
    // Box boards are added only when has_length accepts the run, but the wedges below are added in
    // every case.
    if (has_length(d.ffb_length)) {
        add_xz(out, "FASCIA_BOX_LEFT_FRONT", K, left_box, d.ffb_start, -d.ffb_length, "LEFT", "FRONT");
        add_xz(out, "FASCIA_BOX_RIGHT_FRONT", K, right_box, d.ffb_start, d.ffb_length, "RIGHT", "FRONT");
    }
    add_xz(out, "FASCIA_WEDGE_LEFT_FRONT", K, left_wedge, d.ffb_start, t, "LEFT", "FRONT");
    add_xz(out, "FASCIA_WEDGE_RIGHT_FRONT", K, right_wedge, d.ffb_start, -t, "RIGHT", "FRONT");
    if (d.front_only) return;
    if (has_length(d.ffb_length2)) {
        add_xz(out, "FASCIA_BOX_LEFT_BACK", K, left_box, d.ffb_start2, d.ffb_length2, "LEFT", "BACK");
        add_xz(out, "FASCIA_BOX_RIGHT_BACK", K, right_box, d.ffb_start2, -d.ffb_length2, "RIGHT", "BACK");
    }
    add_xz(out, "FASCIA_WEDGE_LEFT_BACK", K, left_wedge, d.ffb_start2, -t, "LEFT", "BACK");
    add_xz(out, "FASCIA_WEDGE_RIGHT_BACK", K, right_wedge, d.ffb_start2, t, "RIGHT", "BACK");
}

// Builds the main and gable soffit outlines for the style in use, then appends the main soffits,
// then the front gable soffits and, unless front_only is set, the back ones.
void append_eave_soffits(std::vector<SoffitSolid>& out, const EaveDatums& d, LazyRecord& geometry) {
    const SoffitSettings& s = *d.settings;
    const double st = s.soffit_thk, so = s.soffit_offset, ext = s.soffit_ext;
    const double w = d.fascia_width, rd = d.rake_depth;
    const double sin_phi = d.sin_phi, cos_phi = d.cos_phi, tan_phi = d.tan_phi;
    const Kind K = Kind::Soffit;
    const double span = geometry.number("span");

    // Ridge ends of the gable soffits, the same for every style.
    const double sofgx2 = d.rakexc - d.cos_lda_phi * rd / d.sin_lda;
    const double sofgx3 = sofgx2 - d.cos_lda_phi * st / d.sin_lda;
    const double sofgy2 = d.rakeyct - d.sin_lda_phi * rd / d.sin_lda;
    const double sofgy3 = sofgy2 - d.sin_lda_phi * st / d.sin_lda;

    Outline main_left, main_right, gable_left, gable_right;
    if (d.angled) {
        double sofx1l, sofy1l, sofx4l, sofy4l, sofx1r, sofy1r, sofx4r, sofy4r;
        double sofgx1l, sofgy1l, sofgx4l, sofgy4l, sofgx1r, sofgy1r, sofgx4r, sofgy4r;
        if (d.square) {  // the outer end cut square to the slope
            // Point 1 moves along the slope from the rake's bottom corner, w down and rd * tan_phi
            // back up; point 4 lies st square to the slope below point 1.
            sofx1l = d.rakexl - w * cos_phi + rd * sin_phi;
            sofy1l = d.rakeylb - (w * tan_phi) * cos_phi + (rd * tan_phi) * sin_phi;
            sofx4l = sofx1l + st * sin_phi;
            sofy4l = sofy1l - st * cos_phi;
            sofx1r = d.rakexr + w * cos_phi - rd * sin_phi;
            sofy1r = d.rakeyrb - (w * tan_phi) * cos_phi + (rd * tan_phi) * sin_phi;
            sofx4r = sofx1r - st * sin_phi;
            sofy4r = sofy1r - st * cos_phi;
            sofgx1l = sofx1l;
            sofgy1l = sofy1l;
            sofgx4l = sofgx1l + st * sin_phi;
            sofgy4l = sofgy1l - st * cos_phi;
            sofgx1r = sofx1r;
            sofgy1r = sofy1r;
            sofgx4r = sofgx1r - st * sin_phi;
            sofgy4r = sofgy1r - st * cos_phi;
        } else {  // cut plumb
            // In the plumb cut, point 1 sits at the sub-fascia x, w * tan_phi below the rake
            // bottom, and point 4 lies st / cos_phi straight below it, which is the plumb height
            // of a board st thick square to the slope.
            sofx1l = d.fx2l;
            sofy1l = d.rakeylb - w * tan_phi;
            sofx4l = sofx1l;
            sofy4l = sofy1l - st / cos_phi;
            sofx1r = d.fx2r;
            sofy1r = d.rakeyrb - w * tan_phi;
            sofx4r = sofx1r;
            sofy4r = sofy1r - st / cos_phi;
            // The gable soffit starts w out from the rake's x.
            sofgx1l = d.rakexl - w;
            sofgy1l = d.rakeylb - w * tan_phi;
            sofgx4l = sofgx1l;
            sofgy4l = sofgy1l - st / cos_phi;
            sofgx1r = d.rakexr + w;
            sofgy1r = d.rakeyrb - w * tan_phi;
            sofgx4r = sofgx1r;
            sofgy4r = sofgy1r - st / cos_phi;
        }
        const double sofx2l = -so;
        // The inner end sits at x = -so on the same slope. For example, sofx1l = -12, so = 10,
        // tan_phi = 0.5 and sofy1l = 40 give sofy2l = 41.
        const double sofy2l = sofy1l + tan_phi * (sofx2l - sofx1l);
        const double sofx3l = sofx2l;
        const double sofy3l = sofy2l - st / cos_phi;
        const double sofx2r = span + so;
        const double sofy2r = sofy1r + tan_phi * (sofx1r - sofx2r);
        const double sofx3r = sofx2r;
        const double sofy3r = sofy2r - st / cos_phi;
        main_left = {{sofx1l, sofy1l}, {sofx2l, sofy2l}, {sofx3l, sofy3l}, {sofx4l, sofy4l}};
        main_right = {{sofx1r, sofy1r}, {sofx2r, sofy2r}, {sofx3r, sofy3r}, {sofx4r, sofy4r}};
        gable_left = {{sofgx1l, sofgy1l}, {sofgx2, sofgy2}, {sofgx3, sofgy3}, {sofgx4l, sofgy4l}};
        gable_right = {{sofgx1r, sofgy1r}, {sofgx2, sofgy2}, {sofgx3, sofgy3}, {sofgx4r, sofgy4r}};
    } else {
        // Non-angled main soffits are level slabs, st thick, hanging below fy3 from the sub-fascia
        // out to -so, or to span + so on the right.
        main_left = {{d.fx2l, d.fy3l}, {-so, d.fy3l}, {-so, d.fy3l - st}, {d.fx2l, d.fy3l - st}};
        main_right = {{d.fx2r, d.fy3r}, {span + so, d.fy3r}, {span + so, d.fy3r - st}, {d.fx2r, d.fy3r - st}};
        // In a BOX soffit the gable soffit starts at the top of the box board's inner face.
        if (d.box) {  // from the box board up to the ridge
            const BoxBoards b = box_boards(d, span);
            gable_left = {{b.ffbx2l, b.ffby3l}, {sofgx2, sofgy2}, {sofgx3, sofgy3}, {b.ffbx2l, b.ffby3l - st / cos_phi}};
            gable_right = {{b.ffbx2r, b.ffby3r}, {sofgx2, sofgy2}, {sofgx3, sofgy3}, {b.ffbx2r, b.ffby3r - st / cos_phi}};
        } else {
            const double sofgx1l = d.rakexl - w, sofgy1l = d.rakeylb - w * tan_phi;
            const double sofgx1r = d.rakexr + w, sofgy1r = d.rakeyrb - w * tan_phi;
            gable_left = {{sofgx1l, sofgy1l}, {sofgx2, sofgy2}, {sofgx3, sofgy3}, {sofgx1l, sofgy1l - st / cos_phi}};
            gable_right = {{sofgx1r, sofgy1r}, {sofgx2, sofgy2}, {sofgx3, sofgy3}, {sofgx1r, sofgy1r - st / cos_phi}};
        }
    }

    // Main soffits.
    const double al = d.array_length;
    // Here the main soffit is a plan outline in X/Y. It is ext wider (out to x3) across both gable
    // overhangs and only x1 to x2 wide between them, and it is set at fy3 with thickness st. For
    // example, fx2l = -14, so = 12 and ext = 4 give x1 = -14, x2 = -12, x3 = -8.
    if (d.box && ext > 0.0) {  // plan outlines reaching in under the gable overhangs
        const double y1 = -d.front_oh - w - d.ply;
        const double y2 = -so - d.ply;
        const double y3 = al + so - d.ply;
        const double y4 = al + d.back_oh + w - d.ply;
        const double y2b = al - d.ply;
        auto outline = [&](double x1, double x2, double x3) -> Outline {
            // With front_only set, the outline stops at y2b = al - ply and keeps the narrow width
            // past y2.
            if (d.front_only) return {{x1, y1}, {x3, y1}, {x3, y2}, {x2, y2}, {x2, y2b}, {x1, y2b}};
            return {{x1, y1}, {x3, y1}, {x3, y2}, {x2, y2}, {x2, y3}, {x3, y3}, {x3, y4}, {x1, y4}};
        };
        add_xy(out, "SOFFIT_LEFT", K, outline(d.fx2l, -so, -so + ext), d.fy3l, -st, "LEFT");
        add_xy(out, "SOFFIT_RIGHT", K, outline(d.fx2r, span + so, span + so - ext), d.fy3r, st, "RIGHT");
    } else {
        double main_start, main_length;
        // A BOX main soffit spans the gable overhangs as well; any other main soffit runs from -so
        // - ply over al + so, plus so at the back. For example, al = 240 and so = 12 give 264 with
        // front_only set and 276 without.
        if (d.box) {
            main_start = -d.front_oh - w - d.ply;
            main_length = al + d.front_oh + w;
            if (!d.front_only) main_length += d.back_oh + w;
        } else {
            main_start = -so - d.ply;
            main_length = al + so;
            if (!d.front_only) main_length += so;
        }
        add_xz(out, "SOFFIT_LEFT", K, main_left, main_start, main_length, "LEFT");
        add_xz(out, "SOFFIT_RIGHT", K, main_right, main_start, -main_length, "RIGHT");
    }

    // Gable soffits across the gable overhangs.
    const double sofg_start = -d.front_oh - w - d.ply;
    const double sofg_length = d.front_oh + w - so;
    if (has_length(sofg_length)) {
        // The BOX style names these pieces with the end before the side.
        add_xz(out, d.box ? "SOFFIT_FRONT_LEFT" : "SOFFIT_LEFT_FRONT", K, gable_left, sofg_start, sofg_length, "LEFT",
               "FRONT");
        add_xz(out, d.box ? "SOFFIT_FRONT_RIGHT" : "SOFFIT_RIGHT_FRONT", K, gable_right, sofg_start, -sofg_length,
               "RIGHT", "FRONT");
    }
    if (d.front_only) return;
    // The back gable soffit starts at the outer back edge and runs inward to al + so - ply, which
    // is where a non-BOX main soffit ends.
    const double sofg_start2 = al + d.back_oh + w - d.ply;
    const double sofg_length2 = d.back_oh + w - so;
    if (has_length(sofg_length2)) {
        add_xz(out, d.box ? "SOFFIT_BACK_LEFT" : "SOFFIT_LEFT_BACK", K, gable_left, sofg_start2, -sofg_length2, "LEFT",
               "BACK");
        add_xz(out, d.box ? "SOFFIT_BACK_RIGHT" : "SOFFIT_RIGHT_BACK", K, gable_right, sofg_start2, sofg_length2,
               "RIGHT", "BACK");
    }
}

}  // namespace tarvok::soffit
