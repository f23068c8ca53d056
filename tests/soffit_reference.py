"""The soffit pieces written out once more, formula by formula in the order
and grouping of their definitions, for bit-for-bit comparison with the
planner. Inputs are valid (no checks); a piece swept by a length of at most
1e-09 is left out, as the planner does."""

import math

EPS = 1e-09


def area(points):
    total = 0.0
    for i, (u, v) in enumerate(points):
        un, vn = points[(i + 1) % len(points)]
        total += u * vn - un * v
    return total * 0.5


def xz(name, kind, points, y, pushpull, side="", location=""):
    direction = -1.0 if area(points) > 0.0 else 1.0
    return (name, kind, tuple((x, y, z) for x, z in points), (0.0, direction * pushpull, 0.0), side, location)


def xy(name, kind, points, z, pushpull, side="", location=""):
    direction = 1.0 if area(points) > 0.0 else -1.0
    return (name, kind, tuple((x, y, z) for x, y in points), (0.0, 0.0, direction * pushpull), side, location)


def eaves(g):
    tcl = next(m for m in g.normal_members if m.name == "TCL")
    tcr = next(m for m in g.normal_members if m.name == "TCR")
    return tcl.points[-1], tcr.points[-1]


def eave_solids(g, a, p):
    stype, ftype = p["soffit_type"].upper(), p["sub_fascia_type"].upper()
    t, d = float(p["finish_fascia_thickness"]), float(p["finish_fascia_depth"])
    st, so, ext = float(p["soffit_thickness"]), float(p["soffit_offset"]), float(p["soffit_extension"])
    w, fd, rd = float(p["sub_fascia_width"]), float(p["sub_fascia_depth"]), float(p["rake_board_depth"])
    front_oh, back_oh = float(p["gable_overhang_front"]), float(p["gable_overhang_back"])
    phi = g.phi
    sin_phi, cos_phi, tan_phi = math.sin(phi), math.cos(phi), math.tan(phi)
    lda = (math.pi - phi - phi) * 0.5
    sin_lda = math.sin(lda)
    (rakexl, rakeylt), (rakexr, rakeyrt) = eaves(g)
    rakexc = g.peak_x
    rakeyct = g.peak_y + g.top_chord_depth / cos_phi
    rakeylb = rakeylt - rd / cos_phi
    rakeyrb = rakeyrt - rd / cos_phi
    if ftype == "DROP":
        fx2l, fy2l = rakexl - w, rakeylt - w * tan_phi
        fy3l = fy2l - fd
        fx2r, fy2r = rakexr + w, rakeyrt - w * tan_phi
        fy3r = fy2r - fd
    elif ftype == "BEVEL":
        fx2l, fy2l, fy3l = rakexl - w, rakeylt - w * tan_phi, rakeylt - fd
        fx2r, fy2r, fy3r = rakexr + w, rakeyrt - w * tan_phi, rakeyrt - fd
    elif ftype == "FLUSH":
        fx2l, fy2l, fy3l = rakexl - w, rakeylt, rakeylt - fd
        fx2r, fy2r, fy3r = rakexr + w, rakeyrt, rakeyrt - fd
    else:
        fx2l, fy2l = rakexl - w * cos_phi, rakeylt - (w * tan_phi) * cos_phi
        fy3l = fy2l - fd * cos_phi
        fx2r, fy2r = rakexr + w * cos_phi, rakeyrt - (w * tan_phi) * cos_phi
        fy3r = fy2r - fd * cos_phi
    ply, al, span = g.ply, a.array_length, g.span
    back = a.gable_mode != "FRONT"
    ff_start = -front_oh - w - ply
    ff_length = al + front_oh + w
    if back:
        ff_length += back_oh + w
    ffb_start = -front_oh - w - ply
    ffb_length = front_oh + w - so
    ffb_start2 = al + back_oh + w - ply
    ffb_length2 = back_oh + w - so
    box = stype == "BOX"
    out = []

    # Box-board datums (also for the BOX gable soffits).
    ffbx1l = -so + ext
    ffbx2l = ffbx1l + t
    ffby2l = fy2l + tan_phi * (ffbx1l - fx2l) - rd / cos_phi
    ffby3l = ffby2l + tan_phi * t
    ffbx1r = span + so - ext
    ffbx2r = ffbx1r - t
    ffby2r = fy2r + tan_phi * (fx2r - ffbx1r) - rd / cos_phi
    ffby3r = ffby2r + tan_phi * t

    if p["finish_fascia_option"].upper() == "YES":
        F = "FINISH_FASCIA"
        if stype == "ANGLED" and ftype == "SQUARE":
            ffx1l, ffy1l = fx2l, fy2l
            ffx2l = ffx1l - t * cos_phi
            ffy2l = ffy1l - (t * tan_phi) * cos_phi
            ffx3l, ffy3l = ffx2l + d * sin_phi, ffy2l - d * cos_phi
            ffx4l, ffy4l = ffx1l + d * sin_phi, ffy1l - d * cos_phi
            ffx1r, ffy1r = fx2r, fy2r
            ffx2r = ffx1r + t * cos_phi
            ffy2r = ffy1r - (t * tan_phi) * cos_phi
            ffx3r, ffy3r = ffx2r - d * sin_phi, ffy2r - d * cos_phi
            ffx4r, ffy4r = ffx1r - d * sin_phi, ffy1r - d * cos_phi
            ffgy1l = fy2l - (t * tan_phi) * cos_phi
            ffgy1r = fy2r - (t * tan_phi) * cos_phi
        else:
            ffx1l, ffy1l, ffx2l, ffy2l = fx2l, fy2l, fx2l - t, fy2l
            ffx3l, ffy3l, ffx4l, ffy4l = fx2l - t, fy2l - d, fx2l, fy2l - d
            ffx1r, ffy1r, ffx2r, ffy2r = fx2r, fy2r, fx2r + t, fy2r
            ffx3r, ffy3r, ffx4r, ffy4r = fx2r + t, fy2r - d, fx2r, fy2r - d
            ffgy1l = fy2l - tan_phi * t
            ffgy1r = fy2r - tan_phi * t
        ffgx1l, ffgx2l = ffx2l, rakexc
        ffgx3l = rakexc - math.cos(lda + phi) * d / sin_lda
        ffgx1r, ffgx2r = ffx2r, rakexc
        ffgy2 = rakeyct
        ffgy3 = rakeyct - math.sin(lda + phi) * d / sin_lda
        if box:
            ffwy2l = fy2l + tan_phi * ((ffbx1l - fx2l) + t) - d / cos_phi
            ffwx1l = -so + ext + t
            ffwx2l = ffwx1l - (ffwy2l - ffy3l) / tan_phi
            ffwy2r = fy2r + tan_phi * ((fx2r - ffbx1r) + t) - d / cos_phi
            ffwx1r = span + so - ext - t
            ffwx2r = ffwx1r + (ffwy2r - ffy3r) / tan_phi
            lg = ((ffgx1l, ffgy1l), (ffgx2l, ffgy2), (ffgx3l, ffgy3), (ffwx2l, ffy3l), (ffgx1l, ffy3l))
            rg = ((ffgx1r, ffgy1r), (ffgx2r, ffgy2), (ffgx3l, ffgy3), (ffwx2r, ffy3r), (ffgx1r, ffy3r))
            lbox = ((ffbx1l, ffy3l), (ffbx2l, ffy3l), (ffbx2l, ffby3l), (ffbx1l, ffby2l))
            rbox = ((ffbx1r, ffy3r), (ffbx2r, ffy3r), (ffbx2r, ffby3r), (ffbx1r, ffby2r))
            lw = ((ffwx1l, ffy3l), (ffwx1l, ffwy2l), (ffwx2l, ffy3l))
            rw = ((ffwx1r, ffy3r), (ffwx1r, ffwy2r), (ffwx2r, ffy3r))
        else:
            lg = ((ffgx1l, ffgy1l), (ffgx2l, ffgy2), (ffgx3l, ffgy3), (ffgx1l, ffgy1l - d / cos_phi))
            rg = ((ffgx1r, ffgy1r), (ffgx2r, ffgy2), (ffgx3l, ffgy3), (ffgx1r, ffgy1r - d / cos_phi))
        out += [xz("FASCIA_LEFT", F, ((ffx1l, ffy1l), (ffx2l, ffy2l), (ffx3l, ffy3l), (ffx4l, ffy4l)), ff_start,
                   -ff_length, "LEFT"),
                xz("FASCIA_RIGHT", F, ((ffx1r, ffy1r), (ffx2r, ffy2r), (ffx3r, ffy3r), (ffx4r, ffy4r)), ff_start,
                   ff_length, "RIGHT"),
                xz("FASCIA_LEFT_FRONT", F, lg, ffb_start, -t, "LEFT", "FRONT"),
                xz("FASCIA_RIGHT_FRONT", F, rg, ffb_start, t, "RIGHT", "FRONT")]
        if back:
            out += [xz("FASCIA_LEFT_BACK", F, lg, ffb_start2, t, "LEFT", "BACK"),
                    xz("FASCIA_RIGHT_BACK", F, rg, ffb_start2, -t, "RIGHT", "BACK")]
        if box:
            if ffb_length > EPS:
                out += [xz("FASCIA_BOX_LEFT_FRONT", F, lbox, ffb_start, -ffb_length, "LEFT", "FRONT"),
                        xz("FASCIA_BOX_RIGHT_FRONT", F, rbox, ffb_start, ffb_length, "RIGHT", "FRONT")]
            out += [xz("FASCIA_WEDGE_LEFT_FRONT", F, lw, ffb_start, t, "LEFT", "FRONT"),
                    xz("FASCIA_WEDGE_RIGHT_FRONT", F, rw, ffb_start, -t, "RIGHT", "FRONT")]
            if back:
                if ffb_length2 > EPS:
                    out += [xz("FASCIA_BOX_LEFT_BACK", F, lbox, ffb_start2, ffb_length2, "LEFT", "BACK"),
                            xz("FASCIA_BOX_RIGHT_BACK", F, rbox, ffb_start2, -ffb_length2, "RIGHT", "BACK")]
                out += [xz("FASCIA_WEDGE_LEFT_BACK", F, lw, ffb_start2, -t, "LEFT", "BACK"),
                        xz("FASCIA_WEDGE_RIGHT_BACK", F, rw, ffb_start2, t, "RIGHT", "BACK")]

    if p["soffit_option"].upper() == "YES":
        S = "SOFFIT"
        sofgx2 = rakexc - math.cos(lda + phi) * rd / sin_lda
        sofgx3 = sofgx2 - math.cos(lda + phi) * st / sin_lda
        sofgy2 = rakeyct - math.sin(lda + phi) * rd / sin_lda
        sofgy3 = sofgy2 - math.sin(lda + phi) * st / sin_lda
        if stype == "ANGLED":
            if ftype == "SQUARE":
                sofx1l = rakexl - w * cos_phi + rd * sin_phi
                sofy1l = rakeylb - (w * tan_phi) * cos_phi + (rd * tan_phi) * sin_phi
                sofx4l, sofy4l = sofx1l + st * sin_phi, sofy1l - st * cos_phi
                sofx1r = rakexr + w * cos_phi - rd * sin_phi
                sofy1r = rakeyrb - (w * tan_phi) * cos_phi + (rd * tan_phi) * sin_phi
                sofx4r, sofy4r = sofx1r - st * sin_phi, sofy1r - st * cos_phi
                sofgx1l, sofgy1l = sofx1l, sofy1l
                sofgx4l, sofgy4l = sofgx1l + st * sin_phi, sofgy1l - st * cos_phi
                sofgx1r, sofgy1r = sofx1r, sofy1r
                sofgx4r, sofgy4r = sofgx1r - st * sin_phi, sofgy1r - st * cos_phi
            else:
                sofx1l, sofy1l = fx2l, rakeylb - w * tan_phi
                sofx4l, sofy4l = sofx1l, sofy1l - st / cos_phi
                sofx1r, sofy1r = fx2r, rakeyrb - w * tan_phi
                sofx4r, sofy4r = sofx1r, sofy1r - st / cos_phi
                sofgx1l, sofgy1l = rakexl - w, rakeylb - w * tan_phi
                sofgx4l, sofgy4l = sofgx1l, sofgy1l - st / cos_phi
                sofgx1r, sofgy1r = rakexr + w, rakeyrb - w * tan_phi
                sofgx4r, sofgy4r = sofgx1r, sofgy1r - st / cos_phi
            sofx2l = -so
            sofy2l = sofy1l + tan_phi * (sofx2l - sofx1l)
            sofx3l, sofy3l = sofx2l, sofy2l - st / cos_phi
            sofx2r = span + so
            sofy2r = sofy1r + tan_phi * (sofx1r - sofx2r)
            sofx3r, sofy3r = sofx2r, sofy2r - st / cos_phi
            ml = ((sofx1l, sofy1l), (sofx2l, sofy2l), (sofx3l, sofy3l), (sofx4l, sofy4l))
            mr = ((sofx1r, sofy1r), (sofx2r, sofy2r), (sofx3r, sofy3r), (sofx4r, sofy4r))
            gl = ((sofgx1l, sofgy1l), (sofgx2, sofgy2), (sofgx3, sofgy3), (sofgx4l, sofgy4l))
            gr = ((sofgx1r, sofgy1r), (sofgx2, sofgy2), (sofgx3, sofgy3), (sofgx4r, sofgy4r))
        else:
            ml = ((fx2l, fy3l), (-so, fy3l), (-so, fy3l - st), (fx2l, fy3l - st))
            mr = ((fx2r, fy3r), (span + so, fy3r), (span + so, fy3r - st), (fx2r, fy3r - st))
            if box:
                gl = ((ffbx2l, ffby3l), (sofgx2, sofgy2), (sofgx3, sofgy3), (ffbx2l, ffby3l - st / cos_phi))
                gr = ((ffbx2r, ffby3r), (sofgx2, sofgy2), (sofgx3, sofgy3), (ffbx2r, ffby3r - st / cos_phi))
            else:
                sofgx1l, sofgy1l = rakexl - w, rakeylb - w * tan_phi
                sofgx1r, sofgy1r = rakexr + w, rakeyrb - w * tan_phi
                gl = ((sofgx1l, sofgy1l), (sofgx2, sofgy2), (sofgx3, sofgy3), (sofgx1l, sofgy1l - st / cos_phi))
                gr = ((sofgx1r, sofgy1r), (sofgx2, sofgy2), (sofgx3, sofgy3), (sofgx1r, sofgy1r - st / cos_phi))
        if box and ext > 0.0:
            y1, y2, y3 = -front_oh - w - ply, -so - ply, al + so - ply
            y4, y2b = al + back_oh + w - ply, al - ply

            def plan_outline(x1, x2, x3):
                if not back:
                    return ((x1, y1), (x3, y1), (x3, y2), (x2, y2), (x2, y2b), (x1, y2b))
                return ((x1, y1), (x3, y1), (x3, y2), (x2, y2), (x2, y3), (x3, y3), (x3, y4), (x1, y4))

            out += [xy("SOFFIT_LEFT", S, plan_outline(fx2l, -so, -so + ext), fy3l, -st, "LEFT"),
                    xy("SOFFIT_RIGHT", S, plan_outline(fx2r, span + so, span + so - ext), fy3r, st, "RIGHT")]
        else:
            if box:
                main_start, main_length = -front_oh - w - ply, al + front_oh + w
                if back:
                    main_length += back_oh + w
            else:
                main_start, main_length = -so - ply, al + so
                if back:
                    main_length += so
            out += [xz("SOFFIT_LEFT", S, ml, main_start, main_length, "LEFT"),
                    xz("SOFFIT_RIGHT", S, mr, main_start, -main_length, "RIGHT")]
        names = ("SOFFIT_FRONT_LEFT", "SOFFIT_FRONT_RIGHT", "SOFFIT_BACK_LEFT", "SOFFIT_BACK_RIGHT") if box else (
            "SOFFIT_LEFT_FRONT", "SOFFIT_RIGHT_FRONT", "SOFFIT_LEFT_BACK", "SOFFIT_RIGHT_BACK")
        sofg_start, sofg_length = -front_oh - w - ply, front_oh + w - so
        if sofg_length > EPS:
            out += [xz(names[0], S, gl, sofg_start, sofg_length, "LEFT", "FRONT"),
                    xz(names[1], S, gr, sofg_start, -sofg_length, "RIGHT", "FRONT")]
        sofg_start2, sofg_length2 = al + back_oh + w - ply, back_oh + w - so
        if back and sofg_length2 > EPS:
            out += [xz(names[2], S, gl, sofg_start2, -sofg_length2, "LEFT", "BACK"),
                    xz(names[3], S, gr, sofg_start2, sofg_length2, "RIGHT", "BACK")]
    return out


def fascia_datums(g, r):
    cos_phi = math.cos(g.phi)
    (xl, zl), (xr, zr) = eaves(g)
    k = r.fascia_width * cos_phi if r.fascia_type == "SQUARE" else r.fascia_width
    if r.fascia_type == "SQUARE":
        fy3l, fy3r = r.fy2l - r.fascia_depth * cos_phi, r.fy2r - r.fascia_depth * cos_phi
    elif r.fascia_type == "BEVEL":
        fy3l, fy3r = zl - r.fascia_depth, zr - r.fascia_depth
    else:
        fy3l, fy3r = r.fy2l - r.fascia_depth, r.fy2r - r.fascia_depth
    return xl - k, r.fy2l, fy3l, xr + k, r.fy2r, fy3r


def rake_endpoints(g, p, r, rake_depth):
    sin_phi = math.sin(g.phi)
    front, back = float(p["gable_overhang_front"]), float(p["gable_overhang_back"])
    (rakexl, rakeylt), (rakexr, rakeyrt) = eaves(g)
    fw = r.fascia_width
    if front >= r.extension and back >= r.extension:
        left = ((rakexl - fw, r.fy2l), (rakexl - fw + rake_depth / sin_phi, r.fy2l))
        right = ((rakexr + fw, r.fy2r), (rakexr + fw - rake_depth / sin_phi, r.fy2r))
        return {("LEFT", "FRONT"): left, ("RIGHT", "FRONT"): right, ("LEFT", "BACK"): left, ("RIGHT", "BACK"): right}
    tan_phi3, tan_zeta, ret2mod = math.tan(r.phi3), math.tan(r.zeta), r.returnext2mod
    out = {}
    for location, overhang in (("FRONT", front), ("BACK", back)):
        setback = r.extension - overhang
        z = rakeylt + setback * tan_phi3 + r.tcy4mod
        x = rakexl + setback * tan_zeta + ret2mod
        out["LEFT", location] = ((x, z), (x + rake_depth / sin_phi, z))
        z = rakeyrt + setback * tan_phi3 + r.tcy4rmod
        x = rakexr - setback * tan_zeta - ret2mod
        out["RIGHT", location] = ((x, z), (x - rake_depth / sin_phi, z))
    return out


def return_solids(g, a, p, r, ff_thk, ff_depth, soffit_thk, soffit_offset, finish=True, soffit=True):
    rake_depth, front_oh, back_oh = (float(p[k]) for k in ("rake_board_depth", "gable_overhang_front",
                                                           "gable_overhang_back"))
    phi = g.phi
    sin_phi, cos_phi = math.sin(phi), math.cos(phi)
    lda = (math.pi - phi - phi) * 0.5
    sin_lda = math.sin(lda)
    fx2l, fy2l, fy3l, fx2r, fy2r, fy3r = fascia_datums(g, r)
    ends = rake_endpoints(g, p, r, rake_depth)
    rakexc = g.peak_x
    rakeyct = g.peak_y + g.top_chord_depth / cos_phi
    fw, returnext, returnlength = r.fascia_width, r.extension, r.length
    ffx1l, ffx2l, ffy1l, ffy2l = fx2l, fx2l - ff_thk, fy2l, fy2l - ff_depth
    ffx1r, ffx2r, ffy1r, ffy2r = fx2r, fx2r + ff_thk, fy2r, fy2r - ff_depth
    ply, al, span = g.ply, a.array_length, g.span
    back = a.gable_mode != "FRONT"
    hip = r.return_type.upper() == "HIP"
    ff_start = -returnext - fw - ply
    ff_length = al + 2.0 * returnext + 2.0 * fw if back else al + returnext + fw
    ffg_start, ffg_start2 = -front_oh - fw - ply, al + back_oh + fw - ply
    ffb_start, ffb_start2 = -returnext - fw - ply, al + returnext + fw - ply
    ffb_length = returnext + fw - soffit_offset
    f2x2l = -g.overhang_left - fw + returnlength + 2.0 * fw
    f2x2r = span + g.overhang_right + fw - returnlength - 2.0 * fw
    ffbx1l, ffbx2l, ffbx1r, ffbx2r = f2x2l, f2x2l + ff_thk, f2x2r, f2x2r - ff_thk
    sofy1, sofy2, sofy3 = -returnext - fw - ply, -soffit_offset - ply, al + soffit_offset - ply
    sofy4, sofy2b = al + returnext + fw - ply, al - ply
    sofx1l, sofx2l, sofx3l = fx2l, -soffit_offset, f2x2l
    sofx1r, sofx2r, sofx3r = fx2r, span + soffit_offset, f2x2r
    sofg_start, sofg_length = -front_oh - fw - ply, front_oh + fw - soffit_offset
    sofg_start2, sofg_length2 = al + back_oh + fw - ply, back_oh + fw - soffit_offset

    def gable_finish_profile(side, location):
        top, bottom = ends[side, location]
        gx2, gx3 = rakexc, rakexc - math.cos(lda + phi) * ff_depth / sin_lda
        gy2, gy3 = rakeyct, rakeyct - math.sin(lda + phi) * ff_depth / sin_lda
        last = top[0] + ff_depth / sin_phi if side == "LEFT" else top[0] - ff_depth / sin_phi
        return ((top[0], top[1]), (gx2, gy2), (gx3, gy3), (last, bottom[1]))

    def gable_soffit_profile(side, location):
        bottom = ends[side, location][1]
        gx2 = rakexc - math.cos(lda + phi) * rake_depth / sin_lda
        gx3 = gx2 - math.cos(lda + phi) * soffit_thk / sin_lda
        gy2 = rakeyct - math.sin(lda + phi) * rake_depth / sin_lda
        gy3 = gy2 - math.sin(lda + phi) * soffit_thk / sin_lda
        last = bottom[0] + sin_phi * soffit_thk if side == "LEFT" else bottom[0] - sin_phi * soffit_thk
        return ((bottom[0], bottom[1]), (gx2, gy2), (gx3, gy3), (last, bottom[1] - cos_phi * soffit_thk))

    out = []
    if finish:
        F = "FINISH_FASCIA"
        out += [xz("FASCIA_LEFT", F, ((ffx1l, ffy1l), (ffx2l, ffy1l), (ffx2l, ffy2l), (ffx1l, ffy2l)), ff_start,
                   -ff_length, "LEFT"),
                xz("FASCIA_RIGHT", F, ((ffx1r, ffy1r), (ffx2r, ffy1r), (ffx2r, ffy2r), (ffx1r, ffy2r)), ff_start,
                   ff_length, "RIGHT"),
                xz("FASCIA_LEFT_FRONT", F, gable_finish_profile("LEFT", "FRONT"), ffg_start, -ff_thk, "LEFT", "FRONT"),
                xz("FASCIA_RIGHT_FRONT", F, gable_finish_profile("RIGHT", "FRONT"), ffg_start, ff_thk, "RIGHT",
                   "FRONT")]
        if back:
            out += [xz("FASCIA_LEFT_BACK", F, gable_finish_profile("LEFT", "BACK"), ffg_start2, ff_thk, "LEFT",
                       "BACK"),
                    xz("FASCIA_RIGHT_BACK", F, gable_finish_profile("RIGHT", "BACK"), ffg_start2, -ff_thk, "RIGHT",
                       "BACK")]
        if hip:
            lbox = ((ffbx1l, ffy1l), (ffbx2l, ffy1l), (ffbx2l, ffy2l), (ffbx1l, ffy2l))
            rbox = ((ffbx1r, ffy1r), (ffbx2r, ffy1r), (ffbx2r, ffy2r), (ffbx1r, ffy2r))
            lext = ((fx2l - ff_thk, fy2l), (fx2l - ff_thk, ffy2l), (ffbx1l + ff_thk, ffy2l), (ffbx1l + ff_thk, fy2l))
            rext = ((fx2r + ff_thk, fy2r), (fx2r + ff_thk, ffy2r), (ffbx1r - ff_thk, ffy2r), (ffbx1r - ff_thk, fy2r))
            for location, y, sign in (("FRONT", ffb_start, 1.0), ("BACK", ffb_start2, -1.0)):
                if location == "BACK" and not back:
                    break
                if ffb_length > EPS:
                    out += [xz("FASCIA_BOX_LEFT_" + location, F, lbox, y, sign * ffb_length, "LEFT", location),
                            xz("FASCIA_BOX_RIGHT_" + location, F, rbox, y, -sign * ffb_length, "RIGHT", location)]
                out += [xz("FASCIA_EXT_LEFT_" + location, F, lext, y, sign * ff_thk, "LEFT", location),
                        xz("FASCIA_EXT_RIGHT_" + location, F, rext, y, -sign * ff_thk, "RIGHT", location)]
        else:
            full = ((fx2l - ff_thk, fy2l), (fx2l - ff_thk, ffy2l), (fx2r + ff_thk, ffy2l), (fx2r + ff_thk, fy2l))
            out.append(xz("FASCIA_FRONT", F, full, ffb_start, ff_thk, "", "FRONT"))
            if back:
                out.append(xz("FASCIA_BACK", F, full, ffb_start2, -ff_thk, "", "BACK"))
    if soffit:
        S = "SOFFIT"
        if hip:
            def outline(x1, x2, x3):
                if not back:
                    return ((x1, sofy1), (x3, sofy1), (x3, sofy2), (x2, sofy2), (x2, sofy2b), (x1, sofy2b))
                return ((x1, sofy1), (x3, sofy1), (x3, sofy2), (x2, sofy2), (x2, sofy3), (x3, sofy3), (x3, sofy4),
                        (x1, sofy4))

            out += [xy("SOFFIT_LEFT", S, outline(sofx1l, sofx2l, sofx3l), fy3l, -soffit_thk, "LEFT"),
                    xy("SOFFIT_RIGHT", S, outline(sofx1r, sofx2r, sofx3r), fy3r, soffit_thk, "RIGHT")]
        else:
            yb = sofy4 if back else sofy2b
            out += [xy("SOFFIT_FRONT", S, ((sofx2l, sofy1), (sofx2r, sofy1), (sofx2r, sofy2), (sofx2l, sofy2)), fy3l,
                       -soffit_thk, "", "FRONT"),
                    xy("SOFFIT_LEFT", S, ((sofx1l, sofy1), (sofx2l, sofy1), (sofx2l, yb), (sofx1l, yb)), fy3l,
                       -soffit_thk, "LEFT"),
                    xy("SOFFIT_RIGHT", S, ((sofx1r, sofy1), (sofx2r, sofy1), (sofx2r, yb), (sofx1r, yb)), fy3r,
                       soffit_thk, "RIGHT")]
            if back:
                out.append(xy("SOFFIT_BACK", S, ((sofx2l, sofy4), (sofx2r, sofy4), (sofx2r, sofy3), (sofx2l, sofy3)),
                              fy3l, soffit_thk, "", "BACK"))
        if sofg_length > EPS:
            out += [xz("SOFFIT_FRONT_LEFT", S, gable_soffit_profile("LEFT", "FRONT"), sofg_start, sofg_length, "LEFT",
                       "FRONT"),
                    xz("SOFFIT_FRONT_RIGHT", S, gable_soffit_profile("RIGHT", "FRONT"), sofg_start, -sofg_length,
                       "RIGHT", "FRONT")]
        if back and sofg_length2 > EPS:
            out += [xz("SOFFIT_BACK_LEFT", S, gable_soffit_profile("LEFT", "BACK"), sofg_start2, -sofg_length2,
                       "LEFT", "BACK"),
                    xz("SOFFIT_BACK_RIGHT", S, gable_soffit_profile("RIGHT", "BACK"), sofg_start2, sofg_length2,
                       "RIGHT", "BACK")]
    return out
