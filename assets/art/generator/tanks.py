"""Player and enemy tank sets: body, tower, gun(s), wheel, tread and the bits lost on death.

Every tank is built in one local frame (x right, y DOWN, origin at the middle of the hull
length on the line of the road-wheel centres); each part is then cropped into its own
viewBox and its placement is written to the index in px relative to the body's pivot with
y UP, so templates can be put together from numbers alone.
"""

import math

from common import (OUTLINE, Rng, f, linear_grad, mix, radial_grad, rounded_rect_path, shade,
                    svg_doc, write)

TRACK_GAP = 9        # track centre line sits this far outside the tyre
TRACK_WIDTH = 20     # suggested width of the track line, px
TREAD_W, TREAD_H = 64, 24


def rounded_poly(points, r):
    """Closed polygon with every corner rounded by up to r (per corner r may be a list)."""
    n = len(points)
    rs = r if isinstance(r, (list, tuple)) else [r] * n
    d = ""
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        rr = min(rs[i], l1 / 2.05, l2 / 2.05)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d += ("M" if i == 0 else " L") + "%s,%s Q%s,%s %s,%s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1]))
    return d + " Z"


class Box:
    def __init__(self):
        self.x0 = self.y0 = 1e9
        self.x1 = self.y1 = -1e9

    def add(self, pts, m=0):
        for x, y in pts:
            self.x0, self.y0 = min(self.x0, x - m), min(self.y0, y - m)
            self.x1, self.y1 = max(self.x1, x + m), max(self.y1, y + m)

    def snap(self, pad):
        self.x0, self.y0 = math.floor(self.x0 - pad), math.floor(self.y0 - pad)
        self.x1, self.y1 = math.ceil(self.x1 + pad), math.ceil(self.y1 + pad)
        # Even sizes keep the centre on a whole pixel.
        if (self.x1 - self.x0) % 2:
            self.x1 += 1
        if (self.y1 - self.y0) % 2:
            self.y1 += 1
        return self

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0

    @property
    def cx(self):
        return (self.x0 + self.x1) / 2

    @property
    def cy(self):
        return (self.y0 + self.y1) / 2


def part_doc(box, body, defs=""):
    return svg_doc(box.w, box.h, body, defs, vb="%s %s %s %s" % (f(box.x0), f(box.y0), f(box.w), f(box.h)))


# ------------------------------------------------------------------ emblems

def star(cx, cy, r, fill, stroke=OUTLINE, sw=3):
    p = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        p.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        rounded_poly(p, 1.5), fill, stroke, f(sw))


def skull(cx, cy, r, bone="#f4efe4"):
    """A friendly cartoon skull: round head, two eyes, a toothy jaw."""
    return ('<g transform="translate(%s,%s) scale(%s)">'
            '<rect x="-0.55" y="0.35" width="1.1" height="0.55" rx="0.2" fill="%s" stroke="%s" stroke-width="0.16"/>'
            '<circle r="0.85" fill="%s" stroke="%s" stroke-width="0.16"/>'
            '<circle cx="-0.33" cy="0.05" r="0.25" fill="%s"/><circle cx="0.33" cy="0.05" r="0.25" fill="%s"/>'
            '<path d="M0,0.35 L-0.12,0.55 L0.12,0.55 Z" fill="%s"/>'
            '<path d="M-0.3,0.62 V0.88 M0,0.62 V0.88 M0.3,0.62 V0.88" stroke="%s" stroke-width="0.1"/>'
            '<circle cx="-0.4" cy="-0.45" r="0.16" fill="#ffffff" opacity="0.8"/></g>') % (
        f(cx), f(cy), f(r), bone, OUTLINE, bone, OUTLINE, OUTLINE, OUTLINE, OUTLINE, OUTLINE)


def chevron(cx, cy, s, col):
    return ('<path d="M%s,%s l%s,%s l%s,%s l%s,0 l%s,%s l%s,%s Z" fill="%s" stroke="%s" stroke-width="3" '
            'stroke-linejoin="round"/>') % (
        f(cx - s), f(cy - s * 0.6), f(s), f(s * 0.6), f(s), f(-s * 0.6), f(0), f(-s), f(s * 0.6), f(-s), f(-s * 0.6),
        col, OUTLINE)


def fang_mark(cx, cy, s, col):
    return ('<path d="M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="3" '
            'stroke-linejoin="round"/>') % (
        f(cx - s), f(cy - s * 0.5), f(cx + s), f(cy - s * 0.5), f(cx + s * 0.35), f(cy + s * 0.7),
        f(cx), f(cy - s * 0.05), f(cx - s * 0.35), f(cy + s * 0.7), col, OUTLINE)


# ------------------------------------------------------------------ part drawings

def draw_body(t):
    L, r, e = t["L"], t["r"], t["raise"]
    enemy = t["enemy"]
    y_f = -e - r - TRACK_GAP - TRACK_WIDTH / 2 + 3
    hh = 0.62 * r + 16
    y_h = y_f - hh
    y_t = y_h - t["hull_h"]
    main, dark, accent = t["main"], t["dark"], t["accent"]
    out = []
    defs = linear_grad("hg", [(0, shade(main, 0.22)), (0.5, main), (1, shade(main, -0.18))], 0, y_t, 0, y_h,
                       "userSpaceOnUse")
    defs += linear_grad("kg", [(0, shade(dark, 0.15)), (1, shade(dark, -0.2))], 0, y_h, 0, y_f, "userSpaceOnUse")
    box = Box()
    # Upper hull.
    if enemy:
        hull = [(-L / 2 + 4, y_h + 2), (-L / 2 + 2, y_t + 8), (-L * 0.3, y_t), (L * 0.06, y_t), (L / 2 + 10, y_h - 6),
                (L / 2 + 10, y_h + 2)]
        hull_d = rounded_poly(hull, [4, 4, 5, 6, 3, 3])
    else:
        hull = [(-L / 2 + 8, y_h + 2), (-L / 2 + 14, y_t + 2), (L * 0.2, y_t), (L / 2 - 2, y_h - 6), (L / 2 - 2, y_h + 2)]
        hull_d = rounded_poly(hull, [6, 14, 12, 8, 4])
    box.add(hull, 4)
    # Track housing (fender) over the upper run of the track.
    if enemy:
        house = [(-L / 2 - 6, y_h), (L / 2 + 14, y_h), (L / 2 + 2, y_f), (-L / 2 + 6, y_f), (-L / 2 - 10, y_h + hh * 0.45)]
        house_d = rounded_poly(house, [3, 3, 4, 4, 3])
    else:
        house = [(-L / 2, y_h), (L / 2 + 4, y_h), (L / 2 + 8, y_h + hh * 0.45), (L / 2 - hh * 0.3, y_f),
                 (-L / 2 + hh * 0.5, y_f), (-L / 2 - 6, y_h + hh * 0.5)]
        house_d = rounded_poly(house, [6, 8, 8, 8, 8, 6])
    box.add(house, 4)
    if t.get("spikes"):
        spk = []
        n = 5
        for i in range(n):
            x = -L * 0.4 + i * L * 0.12
            spk.append('<path d="M%s,%s L%s,%s L%s,%s Z" fill="#d9dde3" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (
                f(x - 10), f(y_t + 4), f(x + 3), f(y_t - 20), f(x + 10), f(y_t + 4), OUTLINE))
        # Ram spikes on the nose.
        for k in range(3):
            yy = y_h + 4 + k * (hh - 10) / 2
            spk.append('<path d="M%s,%s L%s,%s L%s,%s Z" fill="#d9dde3" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
                f(L / 2 + 8), f(yy - 8), f(L / 2 + 38), f(yy), f(L / 2 + 8), f(yy + 8), OUTLINE))
        box.add([(L / 2 + 40, y_h), (-L * 0.4, y_t - 22)], 2)
        out += spk
    out.append('<path d="%s" fill="url(#hg)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (hull_d, OUTLINE))
    # Camo blotches, clipped to the hull.
    if t.get("camo"):
        rng = Rng(t["seed"])
        defs += '<clipPath id="hc"><path d="%s"/></clipPath>' % hull_d
        bl = []
        for _ in range(int(L / 28)):
            x = rng.uniform(-L / 2, L / 2)
            y = rng.uniform(y_t, y_h)
            col = rng.choice(t["camo"])
            bl.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s %s)"/>' % (
                f(x), f(y), f(rng.uniform(10, 22)), f(rng.uniform(5, 10)), col, f(rng.uniform(-30, 30)), f(x), f(y)))
        out.append('<g clip-path="url(#hc)">%s</g>' % "".join(bl))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (hull_d, OUTLINE))
    # Highlight along the top of the hull.
    out.append('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round"/>' % (
        f(-L / 2 + 22), f(y_t + 7), f(L * 0.16), f(y_t + 6)))
    if enemy:
        # Hazard band across the hull side.
        band_y = y_t + (y_h - y_t) * 0.52
        defs += '<clipPath id="bc"><path d="%s"/></clipPath>' % hull_d
        out.append('<g clip-path="url(#bc)"><rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (
            f(-L / 2 - 10), f(band_y - 5), f(L + 20), f(10), accent))
        out.append('<path d="M%s,%s H%s M%s,%s H%s" stroke="%s" stroke-width="2.5"/></g>' % (
            f(-L / 2 - 10), f(band_y - 5), f(L / 2 + 10), f(-L / 2 - 10), f(band_y + 5), f(L / 2 + 10), OUTLINE))
    out.append('<path d="%s" fill="url(#kg)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (house_d, OUTLINE))
    if t.get("double_armour"):
        plate = [(-L / 2 + 10, y_h + 5), (L / 2 - 4, y_h + 5), (L / 2 - 12, y_f - 5), (-L / 2 + 16, y_f - 5)]
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
            rounded_poly(plate, 4), shade(dark, 0.12), OUTLINE))
    out.append('<path d="M%s,%s H%s" stroke="#ffffff" stroke-opacity="0.3" stroke-width="3" stroke-linecap="round"/>' % (
        f(-L / 2 + 8), f(y_h + 5), f(L / 2 - 4)))
    if t.get("skirt"):
        # Bolted armour skirt panels over the track housing.
        n_p = 4
        pw = (L - 40) / n_p
        for k in range(n_p):
            x0 = -L / 2 + 18 + k * pw
            out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (
                rounded_rect_path(x0 + 2, y_h + 4, pw - 6, hh - 8, 5), t["skirt"], OUTLINE))
            out.append('<path d="M%s,%s H%s" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>' % (
                f(x0 + 8), f(y_h + 9), f(x0 + pw - 12)))
            for bx in (x0 + 9, x0 + pw - 13):
                out.append('<circle cx="%s" cy="%s" r="3" fill="%s" stroke="%s" stroke-width="1.8"/>' % (
                    f(bx), f(y_f - 9), shade(t["skirt"], 0.4), OUTLINE))
    if not enemy and t["size"] in ("heavy", "flagship"):
        # Engine deck grille on the rear of the hull.
        for k in range(4):
            x = -L / 2 + 26 + k * 9
            out.append('<path d="M%s,%s V%s" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % (
                f(x), f(y_t + 9), f(y_t + (y_h - y_t) * 0.55), shade(main, -0.35)))
    # Rivets along the housing.
    n_riv = 0 if t.get("skirt") else max(4, int(L / 45))
    for i in range(n_riv):
        x = -L / 2 + 26 + i * (L - 52) / (n_riv - 1)
        out.append('<circle cx="%s" cy="%s" r="3.2" fill="%s" stroke="%s" stroke-width="2"/>' % (
            f(x), f((y_h + y_f) / 2 + 1), shade(dark, 0.35), OUTLINE))
    # Emblem on the hull side.
    ex, ey = -L * 0.12, y_t + (y_h - y_t) * 0.5
    er = min(16, (y_h - y_t) * 0.36)
    if t.get("skull"):
        out.append(skull(ex, ey - 1, er * 1.35))
    elif enemy:
        out.append(fang_mark(ex, ey, er * 0.95, t.get("mark", "#ffffff")))
    else:
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(ex), f(ey), f(er), t.get("mark_bg", "#ffffff"), OUTLINE))
        out.append(star(ex, ey + 0.5, er * 0.72, accent, OUTLINE, 2))
    # Headlight / exhaust details.
    if enemy:
        out.append('<circle cx="%s" cy="%s" r="5" fill="#ffcf3a" stroke="%s" stroke-width="2.5"/>' % (
            f(L / 2 - 4), f(y_h - 8), OUTLINE))
    else:
        out.append('<rect x="%s" y="%s" width="12" height="8" rx="3" fill="#fff2a8" stroke="%s" stroke-width="2.5"/>' % (
            f(L / 2 - 20), f(y_h - 14), OUTLINE))
    box.snap(2)
    geo = dict(y_f=y_f, y_h=y_h, y_t=y_t, hull=hull, house=house)
    return part_doc(box, "\n".join(out), defs), box, geo


def draw_tower(t):
    tw, th = t["tw"], t["th"]
    main, accent = t["main"], t["accent"]
    enemy = t["enemy"]
    out = []
    defs = linear_grad("tg", [(0, shade(main, 0.28)), (0.6, main), (1, shade(main, -0.15))], 0, -th, 0, 0,
                       "userSpaceOnUse")
    box = Box()
    if enemy:
        pts = [(-tw / 2 - 4, 0), (tw / 2 + 6, 0), (tw / 2 - 2, -th * 0.62), (tw * 0.18, -th), (-tw * 0.38, -th),
               (-tw / 2 - 8, -th * 0.45)]
        d = rounded_poly(pts, [3, 3, 5, 5, 5, 4])
    elif t.get("tstyle") == "box":
        # Boxy turret with a rear bustle.
        pts = [(-tw / 2 + 6, 0), (tw / 2 + 2, 0), (tw / 2 + 4, -th * 0.55), (tw * 0.3, -th), (-tw * 0.45, -th),
               (-tw / 2 - 10, -th * 0.72), (-tw / 2 - 8, -th * 0.3)]
        d = rounded_poly(pts, [4, 4, 8, 8, 8, 6, 6])
    elif t.get("tstyle") == "wedge":
        # Low, long wedge turret.
        pts = [(-tw / 2, 0), (tw / 2 + 8, 0), (tw / 2 - 2, -th * 0.42), (tw * 0.05, -th * 0.95), (-tw * 0.4, -th),
               (-tw / 2 - 8, -th * 0.55)]
        d = rounded_poly(pts, [4, 4, 10, 12, 10, 8])
    else:
        pts = [(-tw / 2, 0), (tw / 2, 0), (tw / 2 + 2, -th * 0.5), (tw * 0.22, -th), (-tw * 0.3, -th),
               (-tw / 2 - 4, -th * 0.55)]
        d = rounded_poly(pts, [4, 4, th * 0.4, th * 0.4, th * 0.35, th * 0.3])
    box.add(pts, 4)
    gun_pivot = (tw / 2 - t["gt"] * 0.5, -th * 0.48)
    out.append('<path d="%s" fill="url(#tg)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (d, OUTLINE))
    if t.get("camo"):
        rng = Rng(t["seed"] + 5)
        defs += '<clipPath id="tc"><path d="%s"/></clipPath>' % d
        bl = "".join('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
            f(rng.uniform(-tw / 2, tw / 2)), f(rng.uniform(-th, 0)), f(rng.uniform(8, 16)), f(rng.uniform(4, 8)),
            rng.choice(t["camo"])) for _ in range(5))
        out.append('<g clip-path="url(#tc)">%s</g>' % bl)
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (d, OUTLINE))
    # Top highlight.
    out.append('<path d="M%s,%s Q%s,%s %s,%s" stroke="#ffffff" stroke-opacity="0.5" stroke-width="4" fill="none" '
               'stroke-linecap="round"/>' % (f(-tw * 0.3), f(-th + 7), f(-tw * 0.05), f(-th + 4), f(tw * 0.18), f(-th + 6)))
    # Base ring.
    out.append('<path d="M%s,%s H%s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
        f(-tw / 2 + 6), f(-5), f(tw / 2 - 4), shade(main, -0.35)))
    if enemy:
        # Angry eye slit: the enemy's look-out window.
        ex, ey = tw * 0.05, -th * 0.6
        out.append('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (
            f(ex - 14), f(ey - 4), f(ex + 14), f(ey + 1), f(ex + 12), f(ey + 6), f(ex - 13), f(ey + 3), "#2b1d1d", OUTLINE))
        out.append('<circle cx="%s" cy="%s" r="2.6" fill="%s"/>' % (f(ex + 5), f(ey + 2.5), t.get("eye", "#ff4a3a")))
        if t.get("skull"):
            out.append(skull(-tw * 0.22, -th * 0.42, th * 0.2))
    else:
        # Hatch with a handle.
        out.append('<path d="M%s,%s h%s a4,4 0 0 1 4,4 v2 h-%s v-2 a4,4 0 0 1 4,-4 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(-tw * 0.22), f(-th - 6), f(tw * 0.22), f(tw * 0.22 + 8), shade(main, -0.1), OUTLINE))
        box.add([(-tw * 0.22 - 6, -th - 9)], 2)
        out.append('<rect x="%s" y="%s" width="%s" height="5" rx="2.5" fill="%s" stroke="%s" stroke-width="2"/>' % (
            f(-tw * 0.32), f(-th * 0.45), f(tw * 0.34), accent, OUTLINE))
    if t.get("spikes"):
        for k in range(3):
            x = -tw * 0.3 + k * tw * 0.22
            out.insert(0, '<path d="M%s,%s L%s,%s L%s,%s Z" fill="#d9dde3" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
                f(x - 6), f(-th + 4), f(x + 2), f(-th - 14), f(x + 7), f(-th + 4), OUTLINE))
        box.add([(0, -th - 16)], 2)
    if t.get("gun2"):
        ax, ay = t["gun2"]["at"]
        out.append('<rect x="%s" y="%s" width="22" height="12" rx="4" fill="%s" stroke="%s" stroke-width="3.5"/>' % (
            f(ax - 11), f(ay - 2), shade(main, -0.2), OUTLINE))
        out.append('<circle cx="%s" cy="%s" r="7" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(ax), f(ay), shade(main, -0.05), OUTLINE))
        box.add([(ax - 13, ay - 9), (ax + 13, ay + 12)], 2)
    # Mantlet: round so the gun can turn behind it.
    mr = t["gt"] * 0.75 * (1.6 if t["barrels"] > 1 else 1.0)
    out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (
        f(gun_pivot[0]), f(gun_pivot[1]), f(mr), shade(main, -0.12), OUTLINE))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.35"/>' % (
        f(gun_pivot[0] - mr * 0.3), f(gun_pivot[1] - mr * 0.3), f(mr * 0.35)))
    box.add([(gun_pivot[0] + mr, gun_pivot[1] + mr), (gun_pivot[0] - mr, gun_pivot[1] - mr)], 3)
    box.snap(2)
    t["_tower_pts"] = pts
    return part_doc(box, "\n".join(out), defs), box, gun_pivot


def barrel_offsets(t):
    n, gt = t["barrels"], t["gt"]
    if n == 1:
        return [0.0], gt
    if n == 2:
        bt = gt * 0.8
        return [-bt * 0.62, bt * 0.62], bt
    bt = gt * 0.66
    return [-bt * 1.08, 0.0, bt * 1.08], bt


def draw_gun(t, length=None, thick=None, single=False, tag="gun"):
    gl = length or t["gl"]
    offs, bt = ([0.0], thick) if single else barrel_offsets(t)
    bt = thick or bt
    metal = t["gun_col"]
    enemy = t["enemy"]
    out = []
    defs = linear_grad("bg", [(0, shade(metal, 0.35)), (0.45, metal), (1, shade(metal, -0.3))], 0, 0, 0, 1)
    ext = max(abs(o) for o in offs) + bt * 0.75 + 4
    box = Box()
    box.add([(-2, -ext), (gl + 4, ext)])
    if len(offs) > 1:
        # Breech block tying the barrels together.
        out.append('<rect x="0" y="%s" width="%s" height="%s" rx="5" fill="%s" stroke="%s" stroke-width="4"/>' % (
            f(-ext + 4), f(gl * 0.22), f(2 * ext - 8), shade(metal, -0.1), OUTLINE))
    muzzles = []
    for o in offs:
        y0 = o - bt / 2
        taper = bt * 0.12
        d = "M0,%s L%s,%s L%s,%s L0,%s Z" % (f(y0), f(gl - 4), f(y0 + taper), f(gl - 4), f(y0 + bt - taper), f(y0 + bt))
        out.append('<path d="%s" fill="url(#bg)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (d, OUTLINE))
        # Collar and muzzle brake.
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(gl * 0.42), f(o - bt * 0.55), f(max(6, gl * 0.05)), f(bt * 1.1), shade(metal, -0.12), OUTLINE))
        mb = bt * (1.45 if t.get("heavy_brake") else 1.25)
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="%s" stroke="%s" stroke-width="4"/>' % (
            f(gl - max(14, gl * 0.12)), f(o - mb / 2), f(max(14, gl * 0.12)), f(mb), shade(metal, -0.05), OUTLINE))
        if enemy:
            out.append('<rect x="%s" y="%s" width="6" height="%s" fill="%s"/>' % (
                f(gl * 0.62), f(o - bt / 2 + 2), f(bt - 4), t["accent"]))
        if t.get("heavy_brake"):
            out.append('<path d="M%s,%s V%s" stroke="%s" stroke-width="3"/>' % (
                f(gl - gl * 0.06), f(o - mb / 2 + 3), f(o + mb / 2 - 3), OUTLINE))
        muzzles.append((gl, o))
        box.add([(gl + 2, o - mb / 2 - 3), (gl + 2, o + mb / 2 + 3)])
    # Keep the breech on the vertical centre of the file: pivot (0 px, middle).
    box.snap(0)
    half = max(-box.y0, box.y1)
    box.y0, box.y1 = -half, half
    box.x0 = min(box.x0, -4)
    return part_doc(box, "\n".join(out), defs), box, muzzles


def draw_wheel(t):
    r = t["r"]
    hub = t["hub"]
    out = []
    defs = radial_grad("wg", [(0, shade(hub, 0.35)), (0.7, hub), (1, shade(hub, -0.25))], 0.4, 0.38, 0.7)
    out.append('<circle r="%s" fill="#2e333b" stroke="%s" stroke-width="4"/>' % (f(r - 2), OUTLINE))
    # Tyre tread notches.
    for i in range(12):
        a = i * math.pi / 6
        out.append('<path d="M%s,%s L%s,%s" stroke="#454c57" stroke-width="3" stroke-linecap="round"/>' % (
            f(math.cos(a) * (r - 5)), f(math.sin(a) * (r - 5)), f(math.cos(a) * (r - 9)), f(math.sin(a) * (r - 9))))
    rr = r * 0.68
    out.append('<circle r="%s" fill="url(#wg)" stroke="%s" stroke-width="3.5"/>' % (f(rr), OUTLINE))
    if t["enemy"]:
        # Enemy wheels: five wedge cut-outs around an accent hub.
        for i in range(5):
            a0 = math.radians(i * 72 + 10)
            a1 = a0 + math.radians(38)
            p = [(math.cos(a0) * rr * 0.42, math.sin(a0) * rr * 0.42), (math.cos(a0) * rr * 0.82, math.sin(a0) * rr * 0.82),
                 (math.cos(a1) * rr * 0.82, math.sin(a1) * rr * 0.82), (math.cos(a1) * rr * 0.42, math.sin(a1) * rr * 0.42)]
            out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2.2"/>' % (
                rounded_poly(p, 2), shade(hub, -0.5), OUTLINE))
        hub = t["accent"]
    # Three lightening holes at uneven angles, so spinning reads clearly.
    for a_deg in (() if t["enemy"] else (20, 140, 250)):
        a = math.radians(a_deg)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
            f(math.cos(a) * rr * 0.58), f(math.sin(a) * rr * 0.58), f(rr * 0.18), shade(hub, -0.45), OUTLINE))
    hr = rr * 0.36
    out.append('<circle r="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (f(hr), shade(hub, 0.2), OUTLINE))
    for i in range(5):
        a = math.radians(80 + i * 72)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
            f(math.cos(a) * hr * 0.58), f(math.sin(a) * hr * 0.58), f(max(1.6, hr * 0.16)), OUTLINE))
    # One bright marker bolt on the rim.
    a = math.radians(-70)
    out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (
        f(math.cos(a) * rr * 0.82), f(math.sin(a) * rr * 0.82), f(max(2.4, r * 0.07)), t["accent"], OUTLINE))
    out.append('<path d="M%s,%s A%s,%s 0 0 1 %s,%s" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3" fill="none" '
               'stroke-linecap="round"/>' % (f(-rr * 0.7), f(-rr * 0.45), f(rr * 0.85), f(rr * 0.85), f(-rr * 0.1), f(-rr * 0.83)))
    s = 2 * r
    return svg_doc(s, s, "\n".join(out), defs, vb="%s %s %s %s" % (f(-r), f(-r), f(s), f(s)))


def draw_tread(t):
    W, H = TREAD_W, TREAD_H
    base = t["tread"]
    out = ['<rect x="0" y="3" width="%d" height="%d" fill="%s"/>' % (W, H - 6, shade(base, -0.35))]
    # Two links per tile, so pins fall on the tile edges and in the middle.
    for x0 in (0, 32):
        out.append('<rect x="%s" y="2.5" width="28" height="19" rx="4" fill="%s" stroke="%s" stroke-width="3"/>' % (
            f(x0 + 2), base, OUTLINE))
        out.append('<rect x="%s" y="5" width="20" height="4" rx="2" fill="%s" opacity="0.8"/>' % (
            f(x0 + 6), shade(base, 0.3)))
        out.append('<path d="M%s,12 H%s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
            f(x0 + 9), f(x0 + 23), shade(base, -0.45)))
    for x in (0, 32, 64):
        out.append('<circle cx="%d" cy="12" r="4" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
            x, shade(base, 0.15), OUTLINE))
    return svg_doc(W, H, "\n".join(out))


def draw_destroy(t):
    """Antenna on a radio box plus a jerrycan: the bits that vanish at once on death."""
    s = t["bits_scale"]
    out = []
    box = Box()
    ant_h = 70 * s
    out.append('<path d="M0,-%s Q%s,-%s %s,-%s" stroke="%s" stroke-width="5" fill="none" stroke-linecap="round"/>' % (
        f(10 * s), f(-4 * s), f(ant_h * 0.6), f(-10 * s), f(ant_h), OUTLINE))
    out.append('<path d="M0,-%s Q%s,-%s %s,-%s" stroke="#9aa3ad" stroke-width="2" fill="none" stroke-linecap="round"/>' % (
        f(10 * s), f(-4 * s), f(ant_h * 0.6), f(-10 * s), f(ant_h)))
    out.append('<circle cx="%s" cy="-%s" r="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (
        f(-10 * s), f(ant_h), f(4.5 * s), t["accent"], OUTLINE))
    out.append('<rect x="%s" y="-%s" width="%s" height="%s" rx="3" fill="%s" stroke="%s" stroke-width="3.5"/>' % (
        f(-12 * s), f(14 * s), f(24 * s), f(14 * s), shade(t["dark"], 0.1), OUTLINE))
    out.append('<rect x="%s" y="-%s" width="%s" height="%s" rx="2" fill="%s" stroke="%s" stroke-width="3"/>' % (
        f(14 * s), f(18 * s), f(16 * s), f(18 * s), t["can"], OUTLINE))
    out.append('<path d="M%s,-%s h%s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
        f(17 * s), f(21 * s), f(10 * s), OUTLINE))
    box.add([(-17 * s, -ant_h - 6 * s), (32 * s, 2)], 2)
    box.snap(2)
    return part_doc(box, "\n".join(out)), box


# ------------------------------------------------------------------ assembly

def flip(p):
    return [round(p[0], 1), round(-p[1], 1)]


def make_tank(folder, t):
    L, r, n, e = t["L"], t["r"], t["wheels"], t["raise"]
    body_svg, bbox, geo = draw_body(t)
    tower_svg, tbox, gun_pivot_local = draw_tower(t)
    gun_svg, gbox, muzzles = draw_gun(t)
    cx, cy = bbox.cx, bbox.cy  # body pivot in the tank frame

    # Wheels: front first (right, +x), so the track loop runs front top → bottom → rear top.
    lt = L * t.get("track_span", 0.84)
    xs = [lt / 2 - r - i * (lt - 2 * r) / (n - 1) for i in range(n)]
    wheels = []
    for i, x in enumerate(xs):
        end = i in (0, n - 1)
        y = -e if end else 0.0
        wheels.append(dict(pos=flip((x - cx, y - cy)),
                           trackType="right" if i == 0 else ("left" if i == n - 1 else "bottom"),
                           trackAngle=80 if i == 0 else (-93 if i == n - 1 else 0)))
    tens = round((r + TRACK_GAP) / r, 3)

    ring = (-L * t.get("tower_back", 0.06), geo["y_t"] + 6)
    tower_pivot = (ring[0] + tbox.cx, ring[1] + tbox.cy)
    gun_pivot = (ring[0] + gun_pivot_local[0], ring[1] + gun_pivot_local[1])
    destroy_svg, dbox = draw_destroy(t)
    d_anchor = (ring[0] - t["tw"] * 0.36, ring[1] - t["th"] * 0.8)
    destroy_pivot = (d_anchor[0] + dbox.cx, d_anchor[1] + dbox.cy)

    files = {
        "body.svg": body_svg, "tower.svg": tower_svg, "gun.svg": gun_svg,
        "wheel.svg": draw_wheel(t), "tread.svg": draw_tread(t), "destroy.svg": destroy_svg,
    }
    guns = [dict(file="tanks/" + folder + "/gun.svg", size=[gbox.w, gbox.h], pivot=[round(-gbox.x0 / gbox.w, 4), 0.5],
                 offset=flip((gun_pivot[0] - cx, gun_pivot[1] - cy)),
                 muzzles=[flip(m) for m in muzzles], barrels=len(muzzles))]
    if t.get("gun2"):
        g2 = t["gun2"]
        g2svg, g2box, m2 = draw_gun(t, g2["gl"], g2["gt"], single=True)
        files["gun2.svg"] = g2svg
        p2 = (ring[0] + g2["at"][0], ring[1] + g2["at"][1])
        guns.append(dict(file="tanks/" + folder + "/gun2.svg", size=[g2box.w, g2box.h], pivot=[round(-g2box.x0 / g2box.w, 4), 0.5],
                         offset=flip((p2[0] - cx, p2[1] - cy)), muzzles=[flip(m) for m in m2], barrels=1,
                         note="second gun on a mount on the turret roof; drawn behind the tower"))
    for name, text in files.items():
        write("tanks/%s/%s" % (folder, name), text)

    y_track_top = -e - r - TRACK_GAP - TRACK_WIDTH / 2
    y_track_bot = r + TRACK_GAP + TRACK_WIDTH / 2
    hull = [flip((x - cx, y - cy)) for x, y in geo["hull"] + geo["house"]]
    return dict(
        set=folder.split("/")[-1], kind="enemy" if t["enemy"] else "player", displayName=t["name"],
        sizeClass=t["size"], barrels=t["barrels"], guns=len(guns), colours=t["colours"],
        facing="right",
        flipForEnemy=bool(t["enemy"]),
        files={k[:-4]: "tanks/" + folder + "/" + k for k in files},
        body=dict(size=[bbox.w, bbox.h], pivot=[0.5, 0.5],
                  hullPolygon=hull[:len(geo["hull"])], housingPolygon=hull[len(geo["hull"]):]),
        tower=dict(size=[tbox.w, tbox.h], pivot=[0.5, 0.5], offset=flip((tower_pivot[0] - cx, tower_pivot[1] - cy)),
                   gunPivotInTower=flip((gun_pivot[0] - tower_pivot[0], gun_pivot[1] - tower_pivot[1])),
                   polygon=[flip((x - tbox.cx, y - tbox.cy)) for x, y in t["_tower_pts"]]),
        gun=guns,
        muzzle=flip((gun_pivot[0] + muzzles[len(muzzles) // 2][0] - cx, gun_pivot[1] + muzzles[len(muzzles) // 2][1] - cy)),
        wheel=dict(size=[2 * r, 2 * r], radius=r, tensRadius=tens, positions=wheels),
        track=dict(top=round(-(y_track_top - cy), 1), bottom=round(-(y_track_bot - cy), 1), width=TRACK_WIDTH,
                   tile=[TREAD_W, TREAD_H], loop=True),
        destroy=dict(size=[dbox.w, dbox.h], pivot=[0.5, 0.5],
                     offset=flip((destroy_pivot[0] - cx, destroy_pivot[1] - cy))),
    )


# ------------------------------------------------------------------ the sets

PLAYER = [
    # folder, name, size, L, wheels, r, hull_h, tw, th, gl, gt, barrels, colours
    ("tank01_scout", "Scout", "light", 240, 4, 24, 30, 86, 40, 120, 14, 1, "#8a9a3e", "#5e6a2c", "#f2c230", None),
    ("tank02_dune", "Dune Runner", "light", 262, 4, 25, 32, 92, 42, 130, 15, 1, "#d8b46a", "#9a7a44", "#d0452f", None),
    ("tank03_cobalt", "Cobalt", "light", 282, 4, 27, 34, 98, 44, 140, 16, 1, "#4f86b8", "#2f5478", "#ffd24a", None),
    ("tank04_woodland", "Woodland", "medium", 300, 5, 26, 36, 104, 46, 150, 17, 1, "#5e8a3e", "#3b5a2a", "#f0e6b0",
     ["#3a5a28", "#8a7a45", "#2b3f22"]),
    ("tank05_twinfang", "Twin Fang", "medium", 320, 5, 28, 38, 112, 48, 156, 18, 2, "#cf3a34", "#2b2b33", "#ffd84a", None),
    ("tank06_arctic", "Arctic Fox", "medium", 336, 5, 29, 40, 116, 50, 166, 19, 1, "#e9f0f4", "#8aa2b6", "#4aa6e0",
     None),
    ("tank07_phantom", "Phantom", "heavy", 352, 5, 30, 42, 122, 52, 174, 20, 1, "#8050c8", "#3f2a66", "#6ff0d8", None),
    ("tank08_trident", "Trident", "heavy", 372, 6, 29, 44, 128, 54, 170, 24, 3, "#2aa294", "#1f5a55", "#ff8a3a", None),
    ("tank09_titan", "Titan", "heavy", 396, 6, 32, 46, 136, 58, 196, 23, 1, "#4d5a58", "#2b3434", "#a6e83a", None),
    ("tank10_sovereign", "Sovereign", "flagship", 420, 6, 36, 50, 146, 62, 214, 26, 1, "#e4b43c", "#6a4520", "#d8342c",
     None),
]


TURRET_STYLE = ["dome", "dome", "box", "dome", "box", "wedge", "wedge", "box", "wedge", "box"]


def player_sets():
    out = []
    for i, (folder, name, size, L, n, r, hh, tw, th, gl, gt, nb, main, dark, accent, camo) in enumerate(PLAYER):
        t = dict(name=name, size=size, L=L, wheels=n, r=r, raise_=0, hull_h=hh * 1.35, tw=tw * 1.1, th=th * 1.1, gl=gl, gt=gt,
                 barrels=nb, main=main, dark=dark, accent=accent, camo=camo, enemy=False, seed=100 + i,
                 gun_col=mix(dark, "#707a84", 0.5), hub=mix(main, "#c9ced6", 0.35), tread="#59606b",
                 bits_scale=0.8 + 0.05 * i, can="#c9462e" if main != "#cf3a34" else "#6a7a3a",
                 heavy_brake=size in ("heavy", "flagship"),
                 colours=dict(main=main, dark=dark, accent=accent))
        t["raise"] = round(r * 0.3, 1)
        t["tstyle"] = TURRET_STYLE[i]
        if folder == "tank10_sovereign":
            t["skirt"] = "#c8922a"
        if folder == "tank09_titan":
            t["skirt"] = "#3a4544"
        out.append(make_tank("player/" + folder, t))
    return out


# Enemy lines: the numbers give the hull size; the suffix picks the paint.
ENEMY_PAINT = {
    "": dict(main="#6b7180", dark="#3a3e48", accent="#e0392f", mark="#f3f0e6", eye="#ff4a3a", gun="#4a505c",
             tread="#4a4f58", can="#e0392f"),
    "sand": dict(main="#c99a5a", dark="#7a5634", accent="#b3261e", mark="#2b1d1d", eye="#ff6a2a", gun="#6a5038",
                 tread="#6a5a48", can="#3a3e48"),
    "snow": dict(main="#dfe6ee", dark="#6f8296", accent="#d7263d", mark="#2b3442", eye="#2fd0ff", gun="#5b6a7c",
                 tread="#56606e", can="#d7263d"),
    "jungle": dict(main="#3f6e3a", dark="#1f3a22", accent="#f2c618", mark="#f2c618", eye="#ffe14a", gun="#2f3a30",
                   tread="#3c4438", can="#f2c618"),
    "mountain": dict(main="#6e7f99", dark="#3a4558", accent="#ff7a1a", mark="#ffffff", eye="#ff9a2a", gun="#434d5e",
                     tread="#4c5260", can="#ff7a1a"),
    "pvp": dict(main="#2e2f36", dark="#17181c", accent="#f0c23a", mark="#f0c23a", eye="#f0c23a", gun="#3a3b44",
                tread="#3a3b42", can="#f0c23a"),
}

# Enemy catalogue entries in catalogue order, with the art set that draws each one.
ENEMY_ENTRIES = [
    ("EnemyTank1", "enemy_tank_1", 1, ""), ("EnemyTank2", "enemy_tank_2", 2, ""),
    ("EnemyTank3", "enemy_tank_3", 3, ""), ("EnemyTank4", "enemy_tank_4", 4, ""),
    ("EnemyTank5", "enemy_tank_5", 5, ""), ("EnemyTank6", "enemy_tank_6", 6, ""),
    ("EnemyTank7", "enemy_tank_7", 7, ""), ("EnemyTank8", "enemy_tank_8", 8, ""),
    ("EnemyTank9", "enemy_tank_9", 9, ""), ("EnemyTank10", "enemy_tank_10", 10, ""),
    ("BossTank1", "boss_tank_1", "B1", ""), ("BossTank2", "boss_tank_2", "B2", ""),
    ("EnemyTank1Sand", "enemy_tank_1_sand", 1, "sand"), ("EnemyTank3Sand", "enemy_tank_3_sand", 3, "sand"),
    ("EnemyTank2Snow", "enemy_tank_2_snow", 2, "snow"), ("EnemyTank10Snow", "enemy_tank_10_snow", 10, "snow"),
    ("EnemyTank1Jungle", "enemy_tank_1_jungle", 1, "jungle"), ("EnemyTank4Jungle", "enemy_tank_4_jungle", 4, "jungle"),
    ("EnemyTank9Jungle", "enemy_tank_9_jungle", 9, "jungle"),
    ("EnemyTank1Mountain", "enemy_tank_1_mountain", 1, "mountain"),
    ("EnemyTank6Mountain", "enemy_tank_6_mountain", 6, "mountain"),
    ("EnemyTank10Mountain", "enemy_tank_10_mountain", 10, "mountain"),
    ("BossTank1Sand", "boss_tank_1_sand", "B1", "sand"), ("BossTank2Sand", "boss_tank_2_sand", "B2", "sand"),
    ("BossTank2Snow", "boss_tank_2_snow", "B2", "snow"), ("BossTank1Jungle", "boss_tank_1_jungle", "B1", "jungle"),
    ("BossTank2Mountain", "boss_tank_2_mountain", "B2", "mountain"), ("EnemyTankPvp1", "enemy_tank_pvp_1", 7, "pvp"),
]


def enemy_shape(k):
    if k == "B1":
        return dict(size="boss", L=450, wheels=6, r=36, hull_h=54, tw=156, th=64, gl=210, gt=28, barrels=1,
                    spikes=True, double_armour=True, skull=True, heavy_brake=True)
    if k == "B2":
        return dict(size="boss", L=480, wheels=7, r=36, hull_h=58, tw=164, th=66, gl=220, gt=30, barrels=2,
                    spikes=True, double_armour=True, skull=True, heavy_brake=True)
    L = 228 + (k - 1) * 17
    size = "light" if k <= 3 else ("medium" if k <= 7 else "heavy")
    return dict(size=size, L=L, wheels=3 + (k + 1) // 3, r=22 + k * 1.2, hull_h=28 + k * 2, tw=80 + k * 6,
                th=38 + k * 2, gl=112 + k * 8, gt=13 + k * 0.9, barrels=1, spikes=False,
                double_armour=k >= 8, skull=False, heavy_brake=k >= 8)


def enemy_sets():
    out = []
    for i, (entry, folder, k, paint) in enumerate(ENEMY_ENTRIES):
        sh = enemy_shape(k)
        pal = dict(ENEMY_PAINT[paint])
        if sh["size"] == "boss":
            # Bosses wear a darker coat so the spikes and skull stand out.
            pal["main"] = shade(pal["main"], -0.2)
            pal["dark"] = shade(pal["dark"], -0.2)
        t = dict(sh)
        t["hull_h"] *= 1.3
        t["tw"] *= 1.1
        t["th"] *= 1.1
        t.update(name=entry, enemy=True, seed=300 + i, main=pal["main"], dark=pal["dark"], accent=pal["accent"],
                 mark=pal["mark"], eye=pal["eye"], gun_col=pal["gun"], hub=mix(pal["main"], "#9aa2ac", 0.4),
                 tread=pal["tread"], can=pal["can"], bits_scale=0.8 if sh["size"] != "boss" else 1.1,
                 tower_back=0.1, camo=["#2a4a26", "#5a7a3a"] if paint == "jungle" else None,
                 colours=dict(main=pal["main"], dark=pal["dark"], accent=pal["accent"]))
        t["r"] = round(t["r"])
        t["raise"] = round(t["r"] * 0.25, 1)
        if k == 10 and paint in ("", "snow"):
            # "Enemy Tank 10" and its snow twin carry two gun components: the main gun and a
            # light gun on the roof. The mountain type 10 has one gun.
            t["gun2"] = dict(gl=round(t["gl"] * 0.55), gt=9, at=(-t["tw"] * 0.05, -t["th"] - 4))
        entry_idx = i
        rec = make_tank("enemy/" + folder, t)
        rec["enemyEntry"] = entry
        rec["enemyIndex"] = entry_idx
        out.append(rec)
    return out


def build():
    return player_sets(), enemy_sets()


if __name__ == "__main__":
    build()
