"""Plain transcriptions of the post and fan web formulas, evaluated in the
written order and grouping, so the modules must agree with them bit for bit.

Each function takes any object with the geometry attributes and returns
plain values: datums as a dict, members as (name, points, grain) tuples."""
import math

EPS = 1e-09


class Refused(Exception):
    """The formulas refuse the geometry; the message names the check."""


def _check(ok, message):
    if not ok:
        raise Refused(message)


def _nonzero(*values):
    return min(abs(v) for v in values) > EPS


def _mirror(span, points):
    return [(span - x, z) for x, z in points]


def queen_datums(g):
    phi = g.phi
    tan_phi = math.tan(phi)
    web_half = g.web_depth * 0.5
    span, scarf, peak_x, peak_y, bz = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    x2 = (span - 2.0 * scarf) / 4.0 + scarf
    y2 = tan_phi * x2
    kpx1 = peak_x + web_half
    kpx4 = peak_x - web_half
    kpy2 = peak_y - web_half * tan_phi
    theta_run = kpx4 - x2
    _check(abs(theta_run) > EPS, "web run")
    theta1 = math.atan((y2 - bz) / theta_run)
    c, s, sj = math.cos(theta1), math.sin(theta1), math.sin(phi + theta1)
    _check(_nonzero(c, s, sj), "diagonal web")
    return {
        "x2": x2, "y2": y2, "kpx1": kpx1, "kpx4": kpx4, "kpy2": kpy2, "theta1": theta1,
        "cwy2": bz + web_half / c,
        "cwx3": x2 + math.cos(phi) * web_half / sj, "cwy3": y2 + math.sin(phi) * web_half / sj,
        "cwx4": x2 - math.cos(phi) * web_half / sj, "cwy4": y2 - math.sin(phi) * web_half / sj,
        "cwx5": kpx4 - web_half / s,
    }


def king_post(g):
    web_half = g.web_depth * 0.5
    tan_phi = math.tan(g.phi)
    top = g.peak_y - web_half * tan_phi
    bz = g.bottom_chord_top
    return ("KP", [(g.peak_x + web_half, bz), (g.peak_x + web_half, top), (g.peak_x, g.peak_y),
                   (g.peak_x - web_half, top), (g.peak_x - web_half, bz)], math.pi * 0.5)


def queen_core(g):
    d = queen_datums(g)
    span, bz = g.span, g.bottom_chord_top
    left = [(d["kpx4"], bz), (d["kpx4"], d["cwy2"]), (d["cwx3"], d["cwy3"]), (d["cwx4"], d["cwy4"]),
            (d["cwx5"], bz)]
    kp = [(d["kpx1"], bz), (d["kpx1"], d["kpy2"]), (g.peak_x, g.peak_y), (d["kpx4"], d["kpy2"]), (d["kpx4"], bz)]
    return [("KP", kp, math.pi * 0.5), ("CWL", left, -d["theta1"]), ("CWR", _mirror(span, left), d["theta1"])]


def fan_datums(g):
    phi = g.phi
    tan_phi = math.tan(phi)
    web_half = g.web_depth * 0.5
    span, scarf, peak_x, peak_y, bz = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    ltcp = (span - 2.0 * scarf) / 6.0
    lbcp = (span - 2.0 * scarf) / 3.0
    x2 = scarf + ltcp
    x3 = scarf + 2.0 * ltcp
    x9 = scarf + lbcp
    y2 = tan_phi * x2
    y3 = tan_phi * x3
    d = {"x2": x2, "y2": y2, "x3": x3, "y3": y3, "x5": span - x3, "x6": span - x2, "x9": x9}
    theta1_run = peak_x - x9 - web_half
    _check(abs(theta1_run) > EPS, "W1 run")
    theta1 = math.atan((peak_y - bz) / theta1_run)
    c1, s1, stp = math.cos(theta1), math.sin(theta1), math.sin(theta1 - phi)
    _check(_nonzero(c1, s1, stp), "W1 web")
    d.update(theta1=theta1, w1y2=peak_y - web_half / c1, w1x3=x9 + web_half + web_half / s1,
             w1x4=x9 + web_half, w1x5=x9 + web_half, w1y5=bz + web_half / c1,
             w1x6=peak_x - math.cos(phi) * web_half / stp, w1y6=peak_y - math.sin(phi) * web_half / stp,
             w2x1=x3 - web_half, w2x2=x3 + web_half, w2y3=y3 + web_half * tan_phi, w2y4=y3 - web_half * tan_phi)
    theta2_run = x9 - x2 - web_half
    _check(abs(theta2_run) > EPS, "W3 run")
    theta2 = math.atan((y2 - bz) / theta2_run)
    c2, s2, cd = math.cos(theta2), math.sin(theta2), math.cos(math.pi * 0.5 - theta2 - phi)
    _check(_nonzero(c2, s2, cd), "W3 web")
    w3x1 = x9 - web_half
    d.update(theta2=theta2, w3x1=w3x1, w3x2=w3x1 - web_half / s2,
             w3x3=x2 - math.cos(phi) * web_half / cd, w3y3=y2 - math.sin(phi) * web_half / cd,
             w3x4=x2 + math.cos(phi) * web_half / cd, w3y4=y2 + math.sin(phi) * web_half / cd,
             w3x5=w3x1, w3y5=bz + web_half / c2)
    return d


def fan_core(g):
    d = fan_datums(g)
    span, bz, px, py = g.span, g.bottom_chord_top, g.peak_x, g.peak_y
    w1 = [(d["w1x3"], bz), (d["w1x4"], bz), (d["w1x5"], d["w1y5"]), (d["w1x6"], d["w1y6"])]
    w2 = [(d["w2x1"], bz), (d["w2x2"], bz), (d["w2x2"], d["w2y3"]), (d["w2x1"], d["w2y4"])]
    w3 = [(d["w3x1"], bz), (d["w3x2"], bz), (d["w3x3"], d["w3y3"]), (d["w3x4"], d["w3y4"]), (d["w3x5"], d["w3y5"])]
    head = [(px, py), (px, d["w1y2"])]
    return [("W1L", head + w1, d["theta1"]), ("W1R", head + _mirror(span, w1), -d["theta1"]),
            ("W2L", w2, math.pi * 0.5), ("W2R", _mirror(span, w2), math.pi * 0.5),
            ("W3L", w3, -d["theta2"]), ("W3R", _mirror(span, w3), d["theta2"])]


def modqueen_datums(g):
    phi = g.phi
    tan_phi = math.tan(phi)
    web_half = g.web_depth * 0.5
    span, scarf, peak_x, peak_y, bz = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    ltcp = (span - 2.0 * scarf) / 6.0
    lbcp = (span - 2.0 * scarf) / 4.0
    x2 = scarf + ltcp
    x3 = scarf + 2.0 * ltcp
    x10 = scarf + lbcp
    y2, y3 = tan_phi * x2, tan_phi * x3
    d = {"x2": x2, "y2": y2, "x3": x3, "y3": y3, "x5": span - x3, "x6": span - x2, "x8": span - x10,
         "x9": peak_x, "x10": x10, "w1x1": peak_x + web_half, "w1y2": peak_y - web_half * tan_phi,
         "w1x4": peak_x - web_half}
    run2 = (peak_x - x3) - web_half
    _check(abs(run2) > EPS, "W2 run")
    t2 = math.atan((y3 - bz) / run2)
    s2, c2, k2 = math.sin(t2), math.cos(t2), math.cos(math.pi * 0.5 - t2 - phi)
    _check(_nonzero(c2, k2, s2), "W2 web")
    w2x1 = peak_x - web_half
    d.update(theta2=t2, w2x1=w2x1, w2x2=w2x1 - web_half / s2, w2x3=x3, w2y3=y3 - web_half / c2, w2x4=x3,
             w2y4=y3, w2x5=x3 + math.cos(phi) * web_half / k2, w2y5=y3 + math.sin(phi) * web_half / k2,
             w2x6=w2x1, w2y6=bz + web_half / c2)
    run3 = x3 - x10
    _check(abs(run3) > EPS, "W3 run")
    t3 = math.atan((y3 - bz) / run3)
    s3, c3, k3 = math.sin(t3), math.cos(t3), math.sin(t3 - phi)
    _check(_nonzero(c3, k3, s3), "W3 web")
    d.update(theta3=t3, w3y2=y3 - web_half / c3, w3x3=x10 + web_half / s3, w3y5=bz + web_half / c3,
             w3x6=x3 - math.cos(phi) * web_half / k3, w3y6=y3 - math.sin(phi) * web_half / k3)
    run4 = x10 - x2
    _check(abs(run4) > EPS, "W4 run")
    t4 = math.atan((y2 - bz) / run4)
    s4, c4, k4 = math.sin(t4), math.cos(t4), math.cos(math.pi * 0.5 - t4 - phi)
    _check(_nonzero(c4, k4, s4), "W4 web")
    d.update(theta4=t4, w4x2=x10 - web_half / s4, w4x3=x2 - math.cos(phi) * web_half / k4,
             w4y3=y2 - math.sin(phi) * web_half / k4, w4x4=x2 + math.cos(phi) * web_half / k4,
             w4y4=y2 + math.sin(phi) * web_half / k4, w4y5=bz + web_half / c4)
    return d


def modqueen_core(g):
    d = modqueen_datums(g)
    span, bz = g.span, g.bottom_chord_top
    w1 = [(d["w1x1"], bz), (d["w1x1"], d["w1y2"]), (g.peak_x, g.peak_y), (d["w1x4"], d["w1y2"]), (d["w1x4"], bz)]
    w2 = [(d["w2x1"], bz), (d["w2x2"], bz), (d["w2x3"], d["w2y3"]), (d["w2x4"], d["w2y4"]), (d["w2x5"], d["w2y5"]),
          (d["w2x6"], d["w2y6"])]
    w3l = [(d["x3"], d["y3"]), (d["x3"], d["w3y2"]), (d["w3x3"], bz), (d["x10"], bz), (d["x10"], d["w3y5"]),
           (d["w3x6"], d["w3y6"])]
    w3r = [(d["x5"], d["y3"]), (d["x5"], d["w3y2"]), (span - d["w3x3"], bz), (d["x8"], bz), (d["x8"], d["w3y5"]),
           (span - d["w3x6"], d["w3y6"])]
    w4l = [(d["x10"], bz), (d["w4x2"], bz), (d["w4x3"], d["w4y3"]), (d["w4x4"], d["w4y4"]), (d["x10"], d["w4y5"])]
    w4r = [(d["x8"], bz), (span - d["w4x2"], bz), (span - d["w4x3"], d["w4y3"]), (span - d["w4x4"], d["w4y4"]),
           (d["x8"], d["w4y5"])]
    return [("W1", w1, math.pi * 0.5), ("W2L", w2, -d["theta2"]), ("W2R", _mirror(span, w2), d["theta2"]),
            ("W3L", w3l, d["theta3"]), ("W3R", w3r, -d["theta3"]),
            ("W4L", w4l, -d["theta4"]), ("W4R", w4r, d["theta4"])]


def modfan_datums(g):
    phi = g.phi
    tan_phi, cos_phi, sin_phi = math.tan(phi), math.cos(phi), math.sin(phi)
    web_half = g.web_depth * 0.5
    span, scarf, peak_x, peak_y, bz = g.span, g.scarf_total, g.peak_x, g.peak_y, g.bottom_chord_top
    ltcp = (span - 2.0 * scarf) / 8.0
    lbcp = (span - 2.0 * scarf) / 4.0
    x2, x3, x4 = scarf + ltcp, scarf + 2.0 * ltcp, scarf + 3.0 * ltcp
    x12 = scarf + lbcp
    y2, y3, y4 = tan_phi * x2, tan_phi * x3, tan_phi * x4
    kpx4 = peak_x - web_half
    w2x2 = x3 + web_half
    d = {"x2": x2, "y2": y2, "x3": x3, "y3": y3, "x4": x4, "y4": y4, "x5": peak_x, "y5": peak_y,
         "x6": span - x4, "x7": span - x3, "x8": span - x2, "x9": span, "x10": span - x12, "x11": peak_x,
         "x12": x12, "kpx1": peak_x + web_half, "kpy2": peak_y - web_half * tan_phi, "kpx4": kpx4,
         "w2x1": x3 - web_half, "w2x2": w2x2, "w2y3": y3 + web_half * tan_phi, "w2y4": y3 - web_half * tan_phi}
    run1 = (peak_x - x4) - web_half
    _check(abs(run1) > EPS, "W1 run")
    t1 = math.atan((y4 - bz) / run1)
    s1, c1, j1 = math.sin(t1), math.cos(t1), math.sin(phi + t1)
    _check(_nonzero(c1, j1, s1), "W1 web")
    d.update(theta1=t1, w1x1=kpx4, w1y2=bz + web_half / c1, w1x3=x4 + cos_phi * web_half / j1,
             w1y3=y4 + sin_phi * web_half / j1, w1x4=x4, w1y4=y4, w1x5=x4, w1y5=y4 - web_half / c1,
             w1x6=kpx4 - web_half / s1)
    run2 = (x4 - x3) - web_half
    _check(abs(run2) > EPS, "W3 run")
    t2 = math.atan((y4 - bz) / run2)
    s2, c2, j2 = math.sin(t2), math.cos(t2), math.sin(t2 - phi)
    _check(_nonzero(c2, j2, s2), "W3 web")
    d.update(theta2=t2, w3x1=w2x2, w3y2=bz + web_half / c2, w3x3=x4 - cos_phi * web_half / j2,
             w3y3=y4 - sin_phi * web_half / j2, w3x4=x4, w3y4=y4, w3x5=x4, w3y5=y4 - web_half / c2,
             w3x6=w2x2 + web_half / s2)
    run3 = (x12 - x2) - web_half
    _check(abs(run3) > EPS, "W4 run")
    t3 = math.atan((y2 - bz) / run3)
    s3, c3, k3 = math.sin(t3), math.cos(t3), math.cos(math.pi * 0.5 - t3 - phi)
    _check(_nonzero(c3, k3, s3), "W4 web")
    w4x1 = x12 - web_half
    d.update(theta3=t3, w4x1=w4x1, w4x2=w4x1 - web_half / s3, w4x3=x2 - cos_phi * web_half / k3,
             w4y3=y2 - sin_phi * web_half / k3, w4x4=x2 + cos_phi * web_half / k3,
             w4y4=y2 + sin_phi * web_half / k3, w4x5=w4x1, w4y5=bz + web_half / c3)
    return d


def modfan_core(g):
    d = modfan_datums(g)
    span, bz = g.span, g.bottom_chord_top
    kp = [(d["kpx1"], bz), (d["kpx1"], d["kpy2"]), (g.peak_x, g.peak_y), (d["kpx4"], d["kpy2"]), (d["kpx4"], bz)]
    w1 = [(d["w1x1"], bz), (d["w1x1"], d["w1y2"]), (d["w1x3"], d["w1y3"]), (d["w1x4"], d["w1y4"]),
          (d["w1x5"], d["w1y5"]), (d["w1x6"], bz)]
    w2 = [(d["w2x1"], bz), (d["w2x2"], bz), (d["w2x2"], d["w2y3"]), (d["w2x1"], d["w2y4"])]
    w3 = [(d["w3x1"], bz), (d["w3x1"], d["w3y2"]), (d["w3x3"], d["w3y3"]), (d["w3x4"], d["w3y4"]),
          (d["w3x5"], d["w3y5"]), (d["w3x6"], bz)]
    w4 = [(d["w4x1"], bz), (d["w4x2"], bz), (d["w4x3"], d["w4y3"]), (d["w4x4"], d["w4y4"]), (d["w4x5"], d["w4y5"])]
    return [("KP", kp, math.pi * 0.5),
            ("W1L", w1, -d["theta1"]), ("W1R", _mirror(span, w1), d["theta1"]),
            ("W2L", w2, math.pi * 0.5), ("W2R", _mirror(span, w2), math.pi * 0.5),
            ("W3L", w3, d["theta2"]), ("W3R", _mirror(span, w3), -d["theta2"]),
            ("W4L", w4, -d["theta3"]), ("W4R", _mirror(span, w4), d["theta3"])]


def _heel_webs(g):
    web_depth, bz, span = g.web_depth, g.bottom_chord_top, g.span
    top = math.tan(g.phi) * web_depth
    left = [(0.0, 0.0), (0.0, bz), (web_depth, bz), (web_depth, top)]
    return [("HWL", left, math.pi * 0.5), ("HWR", _mirror(span, left), math.pi * 0.5)]


def strut_to_web(g, corner_x, corner_z, angle):
    """The vertical heel whose strut climbs from the heel web's foot to a web
    corner on the top chord (the form shared by Queen, Fan, Mod Queen, Mod Fan)."""
    phi, web_depth, bz = g.phi, g.web_depth, g.bottom_chord_top
    web_half = web_depth * 0.5
    run = corner_x - web_depth
    _check(abs(run) > EPS, "heel-strut run")
    alpha1 = math.atan((corner_z - bz) / run)
    omega = alpha1 - phi
    if omega * (180.0 / math.pi) > 10.0:
        theta = alpha1
        c, s, so = math.cos(theta), math.sin(theta), math.sin(omega)
        corner = math.cos((-math.pi * 0.5 + angle) + theta)
        _check(_nonzero(c, s, so, corner), "scarfed strut")
        left = [(web_depth, bz), (web_depth, bz + web_half / c),
                (corner_x - math.cos(phi) * web_half / so, corner_z - math.sin(phi) * web_half / so),
                (corner_x, corner_z),
                (corner_x + math.cos(angle) * web_half / corner, corner_z - math.sin(angle) * web_half / corner),
                (web_depth + web_half / s, bz)]
    else:
        ca = math.cos(alpha1)
        _check(abs(ca) > EPS, "strut angle")
        theta = math.atan(((corner_z - bz) - web_half / ca) / run)
        for _ in range(2):
            ct = math.cos(theta)
            _check(abs(ct) > EPS, "strut angle")
            theta = math.atan(((corner_z - bz) - web_half / ct) / run)
        c, s = math.cos(theta), math.sin(theta)
        corner = math.cos((-math.pi * 0.5 + angle) + theta)
        _check(_nonzero(c, s, corner), "heel strut")
        left = [(web_depth, bz), (web_depth, bz + web_half / c), (corner_x, corner_z),
                (corner_x + math.cos(angle) * web_depth / corner, corner_z - math.sin(angle) * web_depth / corner),
                (web_depth + web_half / s, bz)]
    return _heel_webs(g) + [("STL", left, theta), ("STR", _mirror(g.span, left), -theta)]


def king_vertical(g):
    phi, web_depth, bz = g.phi, g.web_depth, g.bottom_chord_top
    tan_phi = math.tan(phi)
    web_half = web_depth * 0.5
    heel_x = web_depth
    heel_top_z = tan_phi * heel_x
    strx1, stry1 = g.peak_x - web_half, bz
    run = strx1 - heel_x
    _check(abs(run) > EPS, "heel-strut run")
    alpha1 = math.atan((heel_top_z - stry1) / run)
    if alpha1 * (180.0 / math.pi) > 10.0:
        theta3 = alpha1
        c, s, sj = math.cos(theta3), math.sin(theta3), math.sin(theta3 + phi)
        _check(_nonzero(c, s, sj), "scarfed strut")
        left = [(strx1, stry1), (strx1, stry1 + web_half / c),
                (heel_x + web_half * math.cos(phi) / sj, heel_top_z + web_half * math.sin(phi) / sj),
                (heel_x, heel_top_z), (heel_x, heel_top_z - web_half / c), (strx1 - web_half / s, bz)]
    else:
        ca = math.cos(alpha1)
        _check(abs(ca) > EPS, "strut angle")
        theta3 = math.atan((heel_top_z - stry1 - web_half / ca) / run)
        for _ in range(2):
            ct = math.cos(theta3)
            _check(abs(ct) > EPS, "strut angle")
            theta3 = math.atan((heel_top_z - stry1 - web_half / ct) / run)
        c, sj = math.cos(theta3), math.sin(theta3 + phi)
        _check(_nonzero(c, sj), "heel strut")
        left = [(strx1, stry1), (strx1, stry1 + web_depth / c),
                (heel_x + web_half * math.cos(phi) / sj, heel_top_z + web_half * math.sin(phi) / sj),
                (heel_x, heel_top_z), (heel_x, heel_top_z - web_half / c)]
    return _heel_webs(g) + [("STL", left, -theta3), ("STR", _mirror(g.span, left), theta3)]


def wedges(g):
    tan_phi = math.tan(g.phi)
    scarf_bc = (g.bottom_chord_depth - g.buttcut) / tan_phi
    bz, scarf, span = g.bottom_chord_top, g.scarf_total, g.span
    top = bz + g.wedge_depth
    return [("WDGL", [(scarf_bc, bz), (scarf, bz), (scarf, top)], 0.0),
            ("WDGR", [(span - scarf_bc, bz), (span - scarf, bz), (span - scarf, top)], 0.0)]


def sliders(g, left_grain_sign):
    """Sliders reaching span / 8.0; SLDRL's grain is left_grain_sign * phi."""
    phi, span, scarf, bz, depth = g.phi, g.span, g.scarf_total, g.bottom_chord_top, g.slider_depth
    slx4 = span / 8.0
    slx5 = slx4 - depth * math.sin(phi)
    sly4 = math.tan(phi) * (slx4 - scarf) + bz
    sly5 = sly4 + depth * math.cos(phi)
    left = [(0.0, 0.0), (0.0, bz), (scarf, bz), (slx4, sly4), (slx5, sly5)]
    right = [(span, 0.0), (span, bz), (span - scarf, bz), (span - slx4, sly4), (span - slx5, sly5)]
    grain = phi if left_grain_sign > 0 else -phi
    return [("SLDRL", left, grain), ("SLDRR", right, -grain)]


# type suffix -> (datums, core members, strut keys, SLDRL grain sign)
TYPES = {
    "king": (None, lambda g: [king_post(g)], None, -1),
    "queen": (queen_datums, queen_core, ("cwx4", "cwy4", "theta1"), -1),
    "fan": (fan_datums, fan_core, ("w3x3", "w3y3", "theta2"), 1),
    "modqueen": (modqueen_datums, modqueen_core, ("w4x3", "w4y3", "theta4"), 1),
    "modfan": (modfan_datums, modfan_core, ("w4x3", "w4y3", "theta3"), 1),
}


def vertical(suffix, g):
    datums, _, keys, _ = TYPES[suffix]
    if datums is None:
        return king_vertical(g)
    d = datums(g)
    return strut_to_web(g, d[keys[0]], d[keys[1]], d[keys[2]])


def normal_members(suffix, g):
    """Webs and heel members of a calculated geometry `g` (the Fink result),
    without the three chords."""
    _, core, _, sign = TYPES[suffix]
    members = core(g)
    heel = g.heel_type
    if heel == "WEDGE":
        members += wedges(g)
    elif heel in ("SLIDER_2X4", "SLIDER_2X6"):
        members += sliders(g, sign)
    elif heel == "VERTICAL":
        members += vertical(suffix, g)
    return members


def cleaned(points):
    """The points `_profile` keeps: none within EPS of the last kept one on
    both axes, and no last point closing onto the first."""
    def close(a, b):
        return abs(a[0] - b[0]) <= EPS and abs(a[1] - b[1]) <= EPS
    out = []
    for p in points:
        if not out or not close(out[-1], p):
            out.append((float(p[0]), float(p[1])))
    if len(out) > 1 and close(out[0], out[-1]):
        out.pop()
    return out
