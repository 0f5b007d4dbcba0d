"""Ground tiles, sky and the three backdrop layers of the five locations."""

import math

from common import (OUTLINE, Rng, frange, linear_grad, mix, periodic_wave, radial_grad, shade,
                    silhouette_path, smooth_path, svg_doc, wrap_copies, write, f, poly_path)

# Height of the playable surface inside edge.svg, px from the strip's top.
EDGE_W, EDGE_H, EDGE_SURFACE_Y = 512, 96, 34
FILL_SIZE = 256
SKY_W, SKY_H = 1920, 1080
LAYER_W, LAYER_H = 2048, 512

LOCATIONS = {
    "field": dict(
        seed=11, sky=("#4fb3f0", "#bfe9fb", "#eefaff"), sun="#fff3a0", clouds=5,
        far="#8cc7c0", far_kind="hills", mid="#69b545", mid_kind="round_trees",
        tree="#3f9a3a", trunk="#7a4f2c", near="#3d8a36", near_kind="bushes",
        soil="#9a6437", soil_dark="#7b4c29", pebble="#c99a63",
        edge="#6cc34a", edge_kind="grass", edge_deco="flowers"),
    "desert": dict(
        seed=23, sky=("#5ab6e6", "#ffe0a6", "#fff3d6"), sun="#fff0b0", clouds=2,
        far="#e9b98a", far_kind="mesas", mid="#dc9d58", mid_kind="cacti",
        tree="#5c9a44", trunk="#5c9a44", near="#b8713e", near_kind="rocks",
        soil="#e2ac64", soil_dark="#c98d4a", pebble="#f3cf8c",
        edge="#edc271", edge_kind="sand", edge_deco="dry_tufts"),
    "forest": dict(
        seed=37, sky=("#4a86ad", "#b4d8c6", "#e2f1df"), sun="#fff6c8", clouds=4,
        far="#6f9a96", far_kind="mountains", mid="#2f6a44", mid_kind="pines",
        tree="#2b5f3c", trunk="#5a3a22", near="#24503a", near_kind="bushes",
        soil="#6a4631", soil_dark="#4f3323", pebble="#9b7a5d",
        edge="#4f9a3e", edge_kind="moss", edge_deco="leaves"),
    "jungle": dict(
        seed=41, sky=("#35b2c8", "#c8f0d8", "#f2fbe0"), sun="#fffbd0", clouds=3,
        far="#77b996", far_kind="hills", mid="#3f9a44", mid_kind="palms",
        tree="#2f8f3a", trunk="#8a6236", near="#2a7a34", near_kind="ferns",
        soil="#94502d", soil_dark="#733a20", pebble="#c27d4e",
        edge="#45b040", edge_kind="jungle", edge_deco="big_leaves"),
    "mountain": dict(
        seed=53, sky=("#6a9fdc", "#cfe2f6", "#f4f8ff"), sun="#ffffff", clouds=4,
        far="#9fb4d2", far_kind="peaks", mid="#3f6b62", mid_kind="snow_pines",
        tree="#356357", trunk="#5a4636", near="#7b8494", near_kind="snow_rocks",
        soil="#7f828c", soil_dark="#636671", pebble="#a9adb8",
        edge="#f4f8fc", edge_kind="snow", edge_deco="sparkles"),
}


# ---------------------------------------------------------------- fill tile

def make_fill(name, p, back=False):
    rng = Rng(p["seed"] * 7 + (1 if back else 0))
    soil = shade(p["soil"], -0.25) if back else p["soil"]
    dark = shade(p["soil_dark"], -0.25) if back else p["soil_dark"]
    pebble = shade(p["pebble"], -0.25) if back else p["pebble"]
    S = FILL_SIZE
    body = ['<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (S, S, soil)]
    # Soft wavy strata bands, each drawn three times so they wrap vertically.
    for i in range(3):
        y0 = 40 + i * 80 + rng.uniform(-10, 10)
        fn = periodic_wave(rng, S, [(1, rng.uniform(6, 12)), (2, rng.uniform(2, 5))])
        th = rng.uniform(14, 26)
        for dy in (-S, 0, S):
            top = [(x, y0 + dy + fn(x)) for x in frange(0, S, 8)]
            bot = [(x, y0 + dy + th + fn(x) * 0.7) for x in frange(0, S, 8)][::-1]
            body.append('<path d="%s" fill="%s" opacity="0.45"/>' % (poly_path(top + bot), dark))
    # Specks.
    for _ in range(40):
        x, y, r = rng.uniform(0, S), rng.uniform(0, S), rng.uniform(1.5, 3.2)
        col = shade(soil, rng.choice([-0.25, 0.18]))
        for xx in wrap_copies(x, S, 4):
            for yy in wrap_copies(y, S, 4):
                body.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(xx), f(yy), f(r), col))
    # Pebbles with dark outlines and a highlight.
    placed = []
    tries = 0
    while len(placed) < 7 and tries < 400:
        tries += 1
        x, y = rng.uniform(0, S), rng.uniform(0, S)
        rx, ry = rng.uniform(8, 16), rng.uniform(6, 11)
        ok = True
        for (px, py, pr) in placed:
            dx = min(abs(px - x), S - abs(px - x))
            dy = min(abs(py - y), S - abs(py - y))
            if math.hypot(dx, dy) < pr + rx + 10:
                ok = False
        if not ok:
            continue
        placed.append((x, y, rx))
        rot = rng.uniform(-30, 30)
        col = shade(pebble, rng.uniform(-0.12, 0.1))
        for xx in wrap_copies(x, S, 20):
            for yy in wrap_copies(y, S, 20):
                body.append(
                    '<g transform="translate(%s,%s) rotate(%s)">'
                    '<ellipse rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="3" stroke-opacity="0.75"/>'
                    '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.35"/></g>' % (
                        f(xx), f(yy), f(rot), f(rx), f(ry), col, OUTLINE,
                        f(-rx * 0.3), f(-ry * 0.35), f(rx * 0.4), f(ry * 0.3)))
    fname = "fill_back.svg" if back else "fill.svg"
    return write("terrain/%s/%s" % (name, fname), svg_doc(S, S, "\n".join(body)))


# ---------------------------------------------------------------- edge strip

def make_edge(name, p, back=False):
    rng = Rng(p["seed"] * 13 + (1 if back else 0))
    W, H, SY = EDGE_W, EDGE_H, EDGE_SURFACE_Y
    kind = p["edge_kind"]
    base = shade(p["edge"], -0.28) if back else p["edge"]
    soil = shade(p["soil"], -0.25) if back else p["soil"]
    wave = periodic_wave(rng, W, [(1, 2.5), (3, 1.5)])
    low = periodic_wave(rng, W, [(2, 4), (5, 3), (9, 2)])
    top = []
    top_d = None
    back_blades = ""
    if kind in ("grass", "jungle"):
        # Curved blades: each slot is one blade whose tip leans a little.
        slots = 40 if kind == "grass" else 30
        sw = W / slots
        d = ""
        bd = ""
        for i in range(slots):
            x0 = i * sw
            h = rng.uniform(8, 14) if kind == "grass" else rng.uniform(11, 19)
            lean = rng.uniform(-3, 3)
            yb0, yb1 = SY + wave(x0) - 1, SY + wave(x0 + sw) - 1
            tip = (x0 + sw * 0.55 + lean, SY + wave(x0 + sw * 0.5) - h)
            if i == 0:
                d = "M%s,%s" % (f(x0), f(yb0))
            d += " Q%s,%s %s,%s Q%s,%s %s,%s" % (
                f(x0 + sw * 0.3), f(yb0 - h * 0.45), f(tip[0]), f(tip[1]),
                f(x0 + sw * 0.62), f(yb1 - h * 0.4), f(x0 + sw), f(yb1))
            top += [(x0, yb0), tip]
            # A darker row of blades behind, offset by half a slot.
            hb = h * rng.uniform(1.0, 1.3)
            bx = x0 + sw * 0.5
            bd += " M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
                f(bx), f(SY + wave(bx) + 2), f(bx + sw * 0.25), f(SY + wave(bx) - hb * 0.5),
                f(bx + sw * 0.5 - lean), f(SY + wave(bx) - hb), f(bx + sw * 0.7), f(SY + wave(bx) - hb * 0.4),
                f(bx + sw), f(SY + wave(bx + sw) + 2))
        top.append((W, SY + wave(W) - 1))
        top_d = d
        back_blades = ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" stroke-opacity="0.7" '
                       'stroke-linejoin="round"/>') % (bd, shade(base, -0.25), OUTLINE)
    elif kind == "moss":
        # Soft rounded moss clumps.
        for x in frange(0, W, 4):
            top.append((x, SY + wave(x) - 2 - 6 * abs(math.sin(x * math.pi * 24 / W)) ** 0.5))
    elif kind == "snow":
        for x in frange(0, W, 8):
            top.append((x, SY - 8 + wave(x) - 2 * math.sin(x * 2 * math.pi / 128)))
    else:  # sand: a smooth wind-blown ridge
        for x in frange(0, W, 8):
            top.append((x, SY - 2 + wave(x) * 1.4))
    if kind == "snow":
        bottom = [(x, SY + 30 + low(x) + 10 * max(0.0, math.sin(x * 2 * math.pi / 64)) ** 3)
                  for x in frange(0, W, 4)]
    else:
        bottom = [(x, SY + 26 + low(x)) for x in frange(0, W, 8)]
    grad = linear_grad("eg", [(0, shade(base, 0.18)), (0.45, base), (1, shade(base, -0.22))],
                       0, SY - 20, 0, SY + 40, "userSpaceOnUse")
    body = []
    # A soft dark lip under the strip blends it into the soil tile.
    lip = [(x, y + 7) for x, y in bottom]
    body.append('<path d="%s" fill="%s" opacity="0.55"/>' % (
        poly_path([(x, SY) for x, _ in bottom[::-1]] + lip), shade(soil, -0.3)))
    if top_d is None:
        top_d = poly_path(top, close=False)
    body.append(back_blades)
    body.append('<path d="%s" fill="url(#eg)"/>' % (
        top_d + " " + " ".join("L%s,%s" % (f(x), f(y)) for x, y in bottom[::-1]) + " Z"))
    # Highlight band just under the top.
    hl = [(x, y + 5) for x, y in [(x, SY + wave(x)) for x in frange(0, W, 8)]]
    hl2 = [(x, y + 4) for x, y in hl][::-1]
    body.append('<path d="%s" fill="#ffffff" opacity="0.25"/>' % poly_path(hl + hl2))
    # Outline along the top contour, under the decorations.
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (
        top_d, OUTLINE))
    # Deco on top of the strip.
    deco = p["edge_deco"]
    if deco == "flowers":
        for _ in range(9):
            x = rng.uniform(0, W)
            col = rng.choice(["#ffffff", "#ffd84a", "#ff8fb0"])
            for xx in wrap_copies(x, W, 8):
                y = SY + wave(xx % W) - 8
                body.append('<circle cx="%s" cy="%s" r="4.5" fill="%s" stroke="%s" stroke-width="2"/>'
                            '<circle cx="%s" cy="%s" r="1.6" fill="#f2a21b"/>' % (
                                f(xx), f(y), col, OUTLINE, f(xx), f(y)))
    elif deco == "dry_tufts":
        for _ in range(7):
            x = rng.uniform(0, W)
            for xx in wrap_copies(x, W, 14):
                y = SY + wave(xx % W) * 1.4 - 1
                blades = []
                for k in range(5):
                    a = -math.pi / 2 + (k - 2) * 0.35
                    L = 12 + 4 * (2 - abs(k - 2))
                    blades.append("M%s,%s L%s,%s" % (f(xx), f(y), f(xx + math.cos(a) * L), f(y + math.sin(a) * L)))
                body.append('<path d="%s" stroke="%s" stroke-width="5" stroke-linecap="round" fill="none"/>'
                            '<path d="%s" stroke="#c9a043" stroke-width="2.5" stroke-linecap="round" fill="none"/>' % (
                                " ".join(blades), OUTLINE, " ".join(blades)))
        for _ in range(10):
            x = rng.uniform(0, W)
            for xx in wrap_copies(x, W, 6):
                body.append('<ellipse cx="%s" cy="%s" rx="4" ry="3" fill="#c98f52" stroke="%s" stroke-width="2"/>' % (
                    f(xx), f(SY + 14 + rng.uniform(-3, 6)), OUTLINE))
    elif deco == "leaves":
        for _ in range(14):
            x = rng.uniform(0, W)
            col = rng.choice(["#d9822b", "#b5562a", "#e0b13a", "#8a5a2a"])
            rot = rng.uniform(-60, 60)
            for xx in wrap_copies(x, W, 10):
                y = SY + wave(xx % W) - 2 + rng.uniform(-2, 6)
                body.append('<ellipse cx="%s" cy="%s" rx="7" ry="3.5" fill="%s" stroke="%s" stroke-width="2" '
                            'transform="rotate(%s %s %s)"/>' % (f(xx), f(y), col, OUTLINE, f(rot), f(xx), f(y)))
    elif deco == "big_leaves":
        for _ in range(8):
            x = rng.uniform(0, W)
            rot = rng.uniform(-40, 40)
            col = shade(base, rng.uniform(-0.1, 0.15))
            for xx in wrap_copies(x, W, 24):
                y = SY + wave(xx % W) - 2
                body.append('<g transform="translate(%s,%s) rotate(%s)">'
                            '<path d="M0,0 C-10,-8 -8,-24 0,-30 C8,-24 10,-8 0,0 Z" fill="%s" stroke="%s" stroke-width="3"/>'
                            '<path d="M0,-2 L0,-24" stroke="%s" stroke-width="1.5"/></g>' % (
                                f(xx), f(y), f(rot), col, OUTLINE, shade(col, -0.3)))
    elif deco == "sparkles":
        for _ in range(10):
            x = rng.uniform(0, W)
            for xx in wrap_copies(x, W, 5):
                y = SY + rng.uniform(-2, 16)
                body.append('<path d="M%s,%s l1.5,3.5 3.5,1.5 -3.5,1.5 -1.5,3.5 -1.5,-3.5 -3.5,-1.5 3.5,-1.5 Z" '
                            'fill="#ffffff"/>' % (f(xx), f(y - 5)))
        # Blue-ish shading under the snow's edge.
        sh = [(x, y - 9) for x, y in bottom]
        body.append('<path d="%s" fill="#a9c4e4" opacity="0.55"/>' % poly_path(sh + bottom[::-1]))
    fname = "edge_back.svg" if back else "edge.svg"
    return write("terrain/%s/%s" % (name, fname), svg_doc(W, H, "\n".join(body), grad))


# ---------------------------------------------------------------- sky

def cloud(cx, cy, s, tint):
    blobs = [(-60, 0, 38), (-20, -22, 44), (28, -12, 40), (62, 4, 30), (0, 8, 36)]
    parts = []
    for bx, by, r in blobs:
        parts.append('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx + bx * s), f(cy + by * s), f(r * s)))
    base = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (
        f(cx - 90 * s), f(cy), f(180 * s), f(34 * s), f(17 * s))
    return ('<g fill="%s" opacity="0.95">%s%s</g>'
            '<g fill="#ffffff">%s</g>') % (
        tint, "".join(parts), base,
        "".join('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx + bx * s), f(cy + by * s - 6 * s), f(r * s * 0.92))
                for bx, by, r in blobs))


def make_sky(name, p):
    rng = Rng(p["seed"] * 17)
    top, mid, bot = p["sky"]
    defs = linear_grad("sky", [(0, top), (0.62, mid), (1, bot)])
    defs += radial_grad("sun", [(0, "#ffffff", 1), (0.25, p["sun"], 0.95), (0.45, p["sun"], 0.35),
                                (1, p["sun"], 0)])
    body = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (SKY_W, SKY_H)]
    sx, sy = (1450, 230) if name != "desert" else (1380, 300)
    body.append('<circle cx="%d" cy="%d" r="330" fill="url(#sun)"/>' % (sx, sy))
    body.append('<circle cx="%d" cy="%d" r="%d" fill="%s" stroke="#ffffff" stroke-opacity="0.7" stroke-width="6"/>' % (
        sx, sy, 95 if name == "desert" else 78, p["sun"]))
    tint = mix(top, "#ffffff", 0.55)
    for i in range(p["clouds"]):
        cx = 180 + i * (1600 / max(1, p["clouds"])) + rng.uniform(-60, 60)
        cy = rng.uniform(130, 420)
        s = rng.uniform(0.8, 1.5)
        body.append(cloud(cx, cy, s, tint))
    if name == "jungle":
        body.append('<rect y="640" width="%d" height="440" fill="#ffffff" opacity="0.18"/>' % SKY_W)
    if name == "mountain":
        for _ in range(40):
            body.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.6"/>' % (
                f(rng.uniform(0, SKY_W)), f(rng.uniform(0, SKY_H)), f(rng.uniform(2, 5))))
    return write("terrain/%s/sky.svg" % name, svg_doc(SKY_W, SKY_H, "\n".join(body), defs))


# ---------------------------------------------------------------- backdrop pieces

def tree_round(x, y, s, col, trunk, rng):
    c2 = shade(col, 0.22)
    return ('<g transform="translate(%s,%s) scale(%s)">'
            '<path d="M-9,0 L-6,-60 L6,-60 L9,0 Z" fill="%s" stroke="%s" stroke-width="4"/>'
            '<g fill="%s" stroke="%s" stroke-width="4">'
            '<circle cx="-30" cy="-78" r="32"/><circle cx="28" cy="-80" r="30"/><circle cx="0" cy="-108" r="38"/></g>'
            '<g fill="%s"><circle cx="-30" cy="-78" r="29"/><circle cx="28" cy="-80" r="27"/><circle cx="0" cy="-108" r="35"/></g>'
            '<circle cx="-10" cy="-120" r="14" fill="%s" opacity="0.8"/></g>') % (
        f(x), f(y), f(s), trunk, OUTLINE, col, OUTLINE, col, c2)


def tree_pine(x, y, s, col, trunk, snow=False):
    c2 = shade(col, 0.18)
    tiers = ""
    for i, (w, top, bot) in enumerate([(46, -70, -18), (38, -108, -56), (28, -140, -92)]):
        tiers += '<path d="M%s,%s L0,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
            f(-w), f(bot), f(top), f(w), f(bot), col, OUTLINE)
        tiers += '<path d="M0,%s L%s,%s L%s,%s Z" fill="%s"/>' % (f(top + 6), f(-w * 0.55), f(bot - 4), f(-w * 0.2), f(bot - 4), c2)
        if snow:
            tiers += '<path d="M%s,%s L0,%s L%s,%s Q0,%s %s,%s Z" fill="#f6faff" stroke="%s" stroke-width="2.5"/>' % (
                f(-w * 0.45), f(top + (bot - top) * 0.45), f(top), f(w * 0.45), f(top + (bot - top) * 0.45),
                f(top + (bot - top) * 0.3), f(-w * 0.45), f(top + (bot - top) * 0.45), OUTLINE)
    return ('<g transform="translate(%s,%s) scale(%s)">'
            '<rect x="-7" y="-24" width="14" height="26" fill="%s" stroke="%s" stroke-width="4"/>%s</g>') % (
        f(x), f(y), f(s), trunk, OUTLINE, tiers)


def cactus(x, y, s, col):
    c2 = shade(col, 0.2)
    return ('<g transform="translate(%s,%s) scale(%s)" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round">'
            '<path d="M-30,-50 Q-30,-84 -20,-84 Q-10,-84 -10,-60 L-10,-52 L-12,-40 Q-30,-40 -30,-50 Z"/>'
            '<path d="M30,-70 Q30,-104 20,-104 Q10,-104 10,-80 L10,-60 Q30,-60 30,-70 Z"/>'
            '<rect x="-13" y="-130" width="26" height="132" rx="13"/>'
            '<path d="M-4,-120 L-4,-10" stroke="%s" stroke-width="4"/></g>') % (
        f(x), f(y), f(s), col, OUTLINE, c2)


def palm(x, y, s, col, trunk, lean):
    fronds = ""
    for side in (-1, 1):
        for a in (-58, -26, 8):
            c = shade(col, 0.12 if a == -26 else 0.0)
            fronds += ('<path d="M0,0 C16,-22 54,-24 76,10 C50,-4 22,2 0,10 Z" fill="%s" stroke="%s" stroke-width="4" '
                       'stroke-linejoin="round" transform="scale(%d,1) rotate(%s)"/>') % (c, OUTLINE, side, f(a))
    tx, ty = lean * 30, -150
    return ('<g transform="translate(%s,%s) scale(%s)">'
            '<path d="M-8,0 Q%s,%s %s,%s L%s,%s Q%s,%s 8,0 Z" fill="%s" stroke="%s" stroke-width="4"/>'
            '<g transform="translate(%s,%s)">%s<circle r="9" fill="#6b4a25" stroke="%s" stroke-width="3"/></g></g>') % (
        f(x), f(y), f(s), f(lean * 6), f(-80), f(tx - 5), f(ty), f(tx + 5), f(ty), f(lean * 6 + 12), f(-80),
        trunk, OUTLINE, f(tx), f(ty), fronds, OUTLINE)


def bush(x, y, s, col):
    c2 = shade(col, 0.2)
    return ('<g transform="translate(%s,%s) scale(%s)">'
            '<g fill="%s" stroke="%s" stroke-width="4"><circle cx="-28" cy="-18" r="24"/><circle cx="24" cy="-16" r="26"/>'
            '<circle cx="0" cy="-34" r="30"/></g>'
            '<g fill="%s"><circle cx="-28" cy="-18" r="21"/><circle cx="24" cy="-16" r="23"/><circle cx="0" cy="-34" r="27"/></g>'
            '<circle cx="-8" cy="-44" r="10" fill="%s"/></g>') % (f(x), f(y), f(s), col, OUTLINE, col, c2)


def fern(x, y, s, col):
    out = ""
    for a in (-70, -40, -15, 15, 40, 70):
        out += ('<path d="M0,0 C-6,-30 -4,-60 0,-80 C4,-60 6,-30 0,0 Z" fill="%s" stroke="%s" stroke-width="3.5" '
                'transform="rotate(%s) scale(1,%s)"/>') % (shade(col, 0.1 if a % 2 else -0.05), OUTLINE, f(a),
                                                            f(1.0 - abs(a) / 200))
    return '<g transform="translate(%s,%s) scale(%s)">%s</g>' % (f(x), f(y), f(s), out)


def rock(x, y, s, col, snow, rng):
    n = 7
    pts = []
    for i in range(n):
        a = math.pi + i * math.pi / (n - 1)
        r = rng.uniform(0.75, 1.1)
        pts.append((math.cos(a) * 46 * r, math.sin(a) * 34 * r - 2))
    pts.append((44, 4))
    pts.append((-44, 4))
    c2 = shade(col, 0.2)
    d = smooth_path(pts, True, 0.25)
    cap = ""
    if snow:
        cap = ('<path d="M-30,-22 Q-10,-40 18,-34 Q34,-28 36,-18 Q20,-24 4,-18 Q-14,-14 -30,-22 Z" '
               'fill="#f5f9ff" stroke="%s" stroke-width="2.5"/>') % OUTLINE
    return ('<g transform="translate(%s,%s) scale(%s)"><path d="%s" fill="%s" stroke="%s" stroke-width="4"/>'
            '<path d="M-26,-16 Q-12,-28 6,-26" stroke="%s" stroke-width="6" fill="none" stroke-linecap="round"/>%s</g>') % (
        f(x), f(y), f(s), d, col, OUTLINE, c2, cap)


# ---------------------------------------------------------------- parallax layers

def layer_far(name, p):
    rng = Rng(p["seed"] * 19)
    W, H = LAYER_W, LAYER_H
    col = p["far"]
    kind = p["far_kind"]
    edge = shade(col, -0.35)
    defs = linear_grad("fg", [(0, shade(col, 0.12)), (1, shade(col, -0.05))], 0, 150, 0, 512, "userSpaceOnUse")
    body = []
    if kind in ("mountains", "peaks"):
        parts = [(rng.randint(3, 4), 170), (rng.randint(6, 8), 80), (11, 14)]
        ph = [rng.uniform(0, math.pi) for _ in parts]

        def fn(x):
            return -sum(a * (1 - abs(math.sin(math.pi * k * x / W + q))) ** 1.6
                        for (k, a), q in zip(parts, ph))
        d = silhouette_path(fn, W, H, 8, 400)
        body.append('<path d="%s" fill="url(#fg)" stroke="%s" stroke-width="3"/>' % (d, edge))
        if kind == "peaks" or name == "forest":
            snow_line = 300 if kind == "peaks" else 250
            defs += '<clipPath id="mc"><path d="%s"/></clipPath>' % d
            sw = periodic_wave(rng, W, [(16, 10), (5, 12)])
            capd = "M0,0 L%d,0 " % W + " ".join(
                "L%s,%s" % (f(W - x), f(snow_line + sw(W - x))) for x in frange(0, W, 16)) + " Z"
            body.append('<g clip-path="url(#mc)"><path d="%s" fill="#f4f8ff"/></g>' % capd)
            body.append('<path d="%s" fill="none" stroke="%s" stroke-width="3"/>' % (d, edge))
    elif kind == "mesas":
        fn0 = periodic_wave(rng, W, [(2, 30), (5, 12)])
        body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (
            silhouette_path(fn0, W, H, 16, 380), shade(col, 0.1), edge))
        for cx, w, h in [(300, 360, 150), (1100, 260, 190), (1650, 420, 120)]:
            d = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(cx - w / 2 - 40), f(400), f(cx - w / 2), f(400 - h),
                                                    f(cx + w / 2), f(400 - h), f(cx + w / 2 + 40), f(400))
            body.append('<path d="%s" fill="url(#fg)" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (d, edge))
            body.append('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="10" opacity="0.35"/>' % (
                f(cx - w / 2 + 10), f(400 - h + 22), f(cx + w / 2 - 10), f(400 - h + 22), shade(col, -0.2)))
        body.append('<rect y="395" width="%d" height="%d" fill="%s"/>' % (W, H - 395, shade(col, 0.05)))
    else:  # rolling hills
        fn = periodic_wave(rng, W, [(2, 50), (3, 35), (7, 12)])
        body.append('<path d="%s" fill="url(#fg)" stroke="%s" stroke-width="3"/>' % (
            silhouette_path(fn, W, H, 8, 300), edge))
        fn2 = periodic_wave(rng, W, [(3, 30), (5, 18)])
        body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (
            silhouette_path(fn2, W, H, 8, 380), shade(col, -0.08), edge))
    return write("terrain/%s/far.svg" % name, svg_doc(W, H, "\n".join(body), defs))


def layer_mid(name, p):
    rng = Rng(p["seed"] * 23)
    W, H = LAYER_W, LAYER_H
    col = p["mid"]
    kind = p["mid_kind"]
    fn = periodic_wave(rng, W, [(2, 35), (4, 20), (9, 6)])
    base = 370
    trees = []
    x = rng.uniform(0, 80)
    while x < W:
        s = rng.uniform(0.75, 1.15)
        trees.append((x, s))
        x += rng.uniform(110, 260) if kind not in ("pines", "snow_pines") else rng.uniform(60, 130)
    body = []
    defs = linear_grad("mg", [(0, shade(col, 0.12)), (1, shade(col, -0.15))], 0, 300, 0, 512, "userSpaceOnUse")
    for tx, s in trees:
        # Both copies of a tree at the seam are drawn from the same numbers, and the margin
        # covers the widest crown (a leaning palm), so the picture tiles without a cut tree.
        tree_seed = int(rng.uniform(0, 1e9))
        lean = rng.uniform(-1, 1)
        for xx in wrap_copies(tx, W, 160):
            y = base + fn(xx % W) + 12
            if kind == "round_trees":
                trees_svg = tree_round(xx, y, s, p["tree"], p["trunk"], Rng(tree_seed))
            elif kind == "cacti":
                trees_svg = cactus(xx, y, s * 0.9, p["tree"])
            elif kind == "pines":
                trees_svg = tree_pine(xx, y, s, p["tree"], p["trunk"])
            elif kind == "snow_pines":
                trees_svg = tree_pine(xx, y, s, p["tree"], p["trunk"], snow=True)
            else:
                trees_svg = palm(xx, y, s, p["tree"], p["trunk"], lean)
            body.append(trees_svg)
    ground = silhouette_path(fn, W, H, 8, base)
    body.append('<path d="%s" fill="url(#mg)" stroke="%s" stroke-width="4"/>' % (ground, OUTLINE))
    hl = periodic_wave(rng, W, [(3, 6)])
    body.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="6"/>' % " ".join(
        ("M" if i == 0 else "L") + "%s,%s" % (f(x), f(base + fn(x) + 10 + hl(x) * 0.2))
        for i, x in enumerate(frange(0, W, 16))))
    if kind in ("snow_pines",):
        snow = [(x, base + fn(x)) for x in frange(-16, W + 16, 8)]
        snow_b = [(x, base + fn(x) + 18 + 6 * math.sin(2 * math.pi * 8 * x / W)) for x in frange(-16, W + 16, 8)][::-1]
        body.append('<path d="%s" fill="#f4f8fc" stroke="%s" stroke-width="3"/>' % (poly_path(snow + snow_b), OUTLINE))
    return write("terrain/%s/mid.svg" % name, svg_doc(W, H, "\n".join(body), defs))


def layer_near(name, p):
    rng = Rng(p["seed"] * 29)
    W, H = LAYER_W, LAYER_H
    col = p["near"]
    kind = p["near_kind"]
    fn = periodic_wave(rng, W, [(3, 14), (5, 8)])
    base = 420
    body = []
    x = rng.uniform(0, 60)
    while x < W:
        s = rng.uniform(1.1, 1.8)
        # One set of numbers per object, shared by its copies at the seam.
        obj_seed = int(rng.uniform(0, 1e9))
        tint = rng.uniform(-0.05, 0.1)
        for xx in wrap_copies(x, W, 140):
            y = base + fn(xx % W) + 22
            if kind == "bushes":
                body.append(bush(xx, y, s, shade(col, tint)))
            elif kind == "ferns":
                body.append(fern(xx, y, s, col))
            else:
                body.append(rock(xx, y, s, col, kind == "snow_rocks", Rng(obj_seed)))
        x += rng.uniform(120, 300)
    defs = linear_grad("ng", [(0, shade(col, 0.05)), (1, shade(col, -0.25))], 0, 420, 0, 512, "userSpaceOnUse")
    ground_col = col if kind in ("bushes", "ferns") else shade(p["soil"], -0.1)
    defs = linear_grad("ng", [(0, shade(ground_col, 0.05)), (1, shade(ground_col, -0.25))], 0, 420, 0, 512,
                       "userSpaceOnUse")
    body.append('<path d="%s" fill="url(#ng)" stroke="%s" stroke-width="4"/>' % (
        silhouette_path(fn, W, H, 8, base), OUTLINE))
    if kind == "snow_rocks":
        snow = [(x, base + fn(x)) for x in frange(-16, W + 16, 8)]
        snow_b = [(x, base + fn(x) + 14 + 5 * math.sin(2 * math.pi * 11 * x / W)) for x in frange(-16, W + 16, 8)][::-1]
        body.append('<path d="%s" fill="#f4f8fc" stroke="%s" stroke-width="3"/>' % (poly_path(snow + snow_b), OUTLINE))
    if name == "desert":
        dune = periodic_wave(rng, W, [(2, 10), (4, 6)])
        body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (
            silhouette_path(dune, W, H, 8, 470), shade(p["soil"], 0.05), OUTLINE))
    return write("terrain/%s/near.svg" % name, svg_doc(W, H, "\n".join(body), defs))


def build():
    entries = []
    for name, p in LOCATIONS.items():
        d = "terrain/%s/" % name
        make_fill(name, p)
        make_fill(name, p, back=True)
        make_edge(name, p)
        make_edge(name, p, back=True)
        make_sky(name, p)
        layer_far(name, p)
        layer_mid(name, p)
        layer_near(name, p)
        entries += [
            dict(file=d + "fill.svg", role="terrain_fill", location=name, size=[FILL_SIZE, FILL_SIZE],
                 tiling="both", note="soil tile under the playable ground"),
            dict(file=d + "fill_back.svg", role="terrain_fill_back", location=name, size=[FILL_SIZE, FILL_SIZE],
                 tiling="both", note="darker soil for the decorative ground copy behind the playable ground"),
            dict(file=d + "edge.svg", role="terrain_edge", location=name, size=[EDGE_W, EDGE_H], tiling="x",
                 surfaceY=EDGE_SURFACE_Y,
                 note="top strip; the ground surface line is surfaceY px below the strip's top edge"),
            dict(file=d + "edge_back.svg", role="terrain_edge_back", location=name, size=[EDGE_W, EDGE_H],
                 tiling="x", surfaceY=EDGE_SURFACE_Y, note="darker strip for the decorative ground copy"),
            dict(file=d + "sky.svg", role="sky", location=name, size=[SKY_W, SKY_H], tiling="none",
                 note="fixed to the screen behind everything"),
            dict(file=d + "far.svg", role="parallax_far", location=name, size=[LAYER_W, LAYER_H], tiling="x",
                 parallax=[0.9, 0.9], note="transparent above the silhouette; suggested multiplier"),
            dict(file=d + "mid.svg", role="parallax_mid", location=name, size=[LAYER_W, LAYER_H], tiling="x",
                 parallax=[0.7, 0.8]),
            dict(file=d + "near.svg", role="parallax_near", location=name, size=[LAYER_W, LAYER_H], tiling="x",
                 parallax=[0.45, 0.6]),
        ]
    return entries


if __name__ == "__main__":
    build()
