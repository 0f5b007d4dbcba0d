"""Effects and pick-ups: shells, smoke, sparks, flashes, coins, the airplane and friends."""

import math

from common import OUTLINE, Rng, f, linear_grad, radial_grad, rounded_rect_path, shade, svg_doc, write


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = r_out if i % 2 == 0 else r_in
        p.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return p


def path_of(p):
    return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in p) + " Z"


def shell():
    W, H = 48, 20
    defs = linear_grad("sg", [(0, "#ffe08a"), (0.5, "#e2a933"), (1, "#9a6a1c")])
    defs += linear_grad("sn", [(0, "#d5dbe2"), (0.5, "#8d96a2"), (1, "#4e5661")])
    body = ('<path d="M4,4 H28 L28,16 H4 Q2,16 2,14 V6 Q2,4 4,4 Z" fill="url(#sg)" stroke="%s" stroke-width="3"/>'
            '<path d="M28,3.5 H32 Q44,4 46,10 Q44,16 32,16.5 H28 Z" fill="url(#sn)" stroke="%s" stroke-width="3" '
            'stroke-linejoin="round"/>'
            '<path d="M10,4 V16" stroke="%s" stroke-width="2.5"/>'
            '<path d="M6,7 H25" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2" stroke-linecap="round"/>') % (
        OUTLINE, OUTLINE, shade("#9a6a1c", -0.2))
    return svg_doc(W, H, body, defs)


def puff():
    S = 128
    defs = radial_grad("pg", [(0, "#ffffff", 1), (0.55, "#ffffff", 0.9), (1, "#ffffff", 0)])
    defs += radial_grad("ps", [(0, "#ffffff", 0), (0.7, "#e9edf2", 0), (1, "#dde3ea", 0.6)], 0.5, 0.35, 0.6)
    blobs = [(64, 70, 46), (40, 62, 28), (88, 58, 30), (62, 42, 30), (82, 84, 26), (44, 86, 24)]
    body = "".join('<circle cx="%d" cy="%d" r="%d" fill="url(#pg)"/>' % b for b in blobs)
    body += '<circle cx="64" cy="66" r="44" fill="#ffffff" opacity="0.85"/>'
    body += '<circle cx="64" cy="66" r="44" fill="url(#ps)"/>'
    return svg_doc(S, S, body, defs)


def spark():
    S = 64
    defs = radial_grad("kg", [(0, "#ffffff", 1), (0.3, "#fff3a0", 0.9), (1, "#ffb020", 0)])
    p = star_points(32, 32, 30, 6, 4, -90)
    p2 = star_points(32, 32, 18, 5, 4, -45)
    body = ('<circle cx="32" cy="32" r="30" fill="url(#kg)"/>'
            '<path d="%s" fill="#ffd23a" stroke="#ff8a1a" stroke-width="2" stroke-linejoin="round"/>'
            '<path d="%s" fill="#fff6c0"/><circle cx="32" cy="32" r="5" fill="#ffffff"/>') % (path_of(p), path_of(p2))
    return svg_doc(S, S, body, defs)


def flash():
    W, H = 128, 80
    defs = radial_grad("fg", [(0, "#ffffff", 1), (0.4, "#fff1a0", 0.9), (1, "#ff9a20", 0)], 0.3, 0.5, 0.7)
    outer = [(2, 40), (30, 10), (44, 24), (70, 4), (78, 26), (124, 40), (78, 54), (70, 76), (44, 56), (30, 70)]
    mid = [(4, 40), (30, 20), (44, 30), (64, 16), (70, 32), (104, 40), (70, 48), (64, 64), (44, 50), (30, 60)]
    core = [(6, 40), (28, 30), (50, 34), (76, 40), (50, 46), (28, 50)]
    body = ('<ellipse cx="46" cy="40" rx="46" ry="38" fill="url(#fg)"/>'
            '<path d="%s" fill="#ff8a1a" stroke="#c2410c" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="%s" fill="#ffc93a"/><path d="%s" fill="#fffbe0"/>') % (path_of(outer), path_of(mid), path_of(core))
    return svg_doc(W, H, body, defs)


def debris():
    W, H = 48, 40
    p = [(4, 22), (10, 6), (26, 3), (34, 10), (44, 12), (40, 30), (24, 37), (12, 33)]
    body = ('<path d="%s" fill="#6f7884" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M12,12 L24,8 L30,14" stroke="#b4bcc6" stroke-width="3" fill="none" stroke-linecap="round"/>'
            '<path d="M16,28 L30,24" stroke="#454c57" stroke-width="3" stroke-linecap="round"/>'
            '<circle cx="34" cy="22" r="2.5" fill="%s"/>') % (path_of(p), OUTLINE, OUTLINE)
    return svg_doc(W, H, body)


def coin_art(S=96, ox=0, oy=0, gid="cg"):
    c = S / 2
    defs = radial_grad(gid, [(0, "#fff3a6"), (0.6, "#ffcc2e"), (1, "#e09410")], 0.38, 0.32, 0.75)
    r = S / 2 - 4
    body = ('<circle cx="%s" cy="%s" r="%s" fill="#c67a0c" stroke="%s" stroke-width="4"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="url(#%s)"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#e8a21c" stroke-width="%s"/>'
            '<path d="%s" fill="#f6b21c" stroke="#b86e0a" stroke-width="%s" stroke-linejoin="round"/>'
            '<path d="M%s,%s A%s,%s 0 0 1 %s,%s" stroke="#ffffff" stroke-opacity="0.7" stroke-width="%s" fill="none" '
            'stroke-linecap="round"/>') % (
        f(ox + c), f(oy + c), f(r), OUTLINE, f(ox + c), f(oy + c - S * 0.02), f(r * 0.86), gid,
        f(ox + c), f(oy + c), f(r * 0.66), f(S * 0.03),
        path_of(star_points(ox + c, oy + c + S * 0.01, r * 0.46, r * 0.2)), f(S * 0.025),
        f(ox + c - r * 0.62), f(oy + c - r * 0.22), f(r * 0.7), f(r * 0.7), f(ox + c - r * 0.1), f(oy + c - r * 0.68),
        f(S * 0.045))
    return body, defs


def diamond_art(S=96, ox=0, oy=0, gid="dg"):
    k = S / 96.0

    def P(x, y):
        return (ox + x * k, oy + y * k)
    outer = [P(20, 14), P(76, 14), P(92, 36), P(48, 88), P(4, 36)]
    defs = linear_grad(gid, [(0, "#9ff2ff"), (0.5, "#39b8f2"), (1, "#1a6fd0")])
    body = '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        path_of(outer), gid, OUTLINE, f(4 * k))
    facets = [
        ([P(20, 14), P(34, 36), P(4, 36)], "#7fe3ff"),
        ([P(20, 14), P(48, 14), P(34, 36)], "#c8f6ff"),
        ([P(48, 14), P(62, 36), P(34, 36)], "#5fd0ff"),
        ([P(48, 14), P(76, 14), P(62, 36)], "#b0efff"),
        ([P(76, 14), P(92, 36), P(62, 36)], "#43b4ee"),
        ([P(4, 36), P(34, 36), P(48, 88)], "#3aa8ea"),
        ([P(34, 36), P(62, 36), P(48, 88)], "#64cbf6"),
        ([P(62, 36), P(92, 36), P(48, 88)], "#1f7fd8"),
    ]
    for p, c in facets:
        body += '<path d="%s" fill="%s" stroke="#1b5fa8" stroke-width="%s" stroke-linejoin="round" stroke-opacity="0.6"/>' % (
            path_of(p), c, f(1.5 * k))
    body += '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        path_of(outer), OUTLINE, f(4 * k))
    body += '<path d="%s" fill="#ffffff"/>' % path_of(star_points(ox + 28 * k, oy + 24 * k, 8 * k, 2.5 * k, 4, -90))
    return body, defs


def shield_bubble():
    S = 512
    defs = radial_grad("bb", [(0, "#bfefff", 0.05), (0.72, "#7fd4ff", 0.18), (0.93, "#49b6ff", 0.55),
                              (1, "#2a8cf0", 0.85)])
    body = '<circle cx="256" cy="256" r="250" fill="url(#bb)"/>'
    # Faint honeycomb.
    hexes = []
    rh = 34
    for row in range(-8, 9):
        for col in range(-8, 9):
            x = 256 + col * rh * 1.5
            y = 256 + row * rh * math.sqrt(3) + (col % 2) * rh * math.sqrt(3) / 2
            if math.hypot(x - 256, y - 256) < 215:
                hexes.append("M" + " L".join("%s,%s" % (f(x + math.cos(math.radians(a)) * rh * 0.92),
                                                         f(y + math.sin(math.radians(a)) * rh * 0.92))
                                              for a in range(0, 360, 60)) + " Z")
    body += '<path d="%s" fill="none" stroke="#d8f6ff" stroke-opacity="0.22" stroke-width="3"/>' % " ".join(hexes)
    body += '<circle cx="256" cy="256" r="248" fill="none" stroke="#e6fbff" stroke-opacity="0.9" stroke-width="6"/>'
    body += '<path d="M110,150 A190,190 0 0 1 250,70" stroke="#ffffff" stroke-opacity="0.8" stroke-width="16" fill="none" stroke-linecap="round"/>'
    body += '<circle cx="96" cy="196" r="9" fill="#ffffff" opacity="0.8"/>'
    return svg_doc(S, S, body, defs)


def airplane():
    W, H = 440, 170
    main, dark = "#5f8fd0", "#2f5a94"
    defs = linear_grad("ag", [(0, shade(main, 0.3)), (0.55, main), (1, shade(main, -0.2))])
    body = []
    # Far wing (behind the fuselage).
    body.append('<path d="M190,78 L246,22 L272,22 L250,80 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
        dark, OUTLINE))
    # Tail.
    body.append('<path d="M40,70 L22,22 L54,22 L92,66 Z" fill="url(#ag)" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % OUTLINE)
    body.append('<path d="M30,86 L8,96 L20,104 L80,96 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (dark, OUTLINE))
    # Fuselage.
    body.append('<path d="M30,70 Q120,52 300,54 Q372,56 384,86 Q372,116 300,116 Q120,114 30,96 Q20,83 30,70 Z" '
                'fill="url(#ag)" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % OUTLINE)
    body.append('<path d="M60,72 Q160,60 300,62" stroke="#ffffff" stroke-opacity="0.5" stroke-width="5" fill="none" stroke-linecap="round"/>')
    # Cockpit canopy.
    body.append('<path d="M232,56 Q252,26 292,30 Q312,36 316,56 Z" fill="#bfefff" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % OUTLINE)
    body.append('<path d="M250,50 Q260,36 282,36" stroke="#ffffff" stroke-width="4" fill="none" stroke-linecap="round"/>')
    # Nose cowling and propeller.
    body.append('<path d="M372,64 Q396,68 400,86 Q396,104 372,108 Q380,86 372,64 Z" fill="#e04a3a" stroke="%s" stroke-width="4"/>' % OUTLINE)
    body.append('<ellipse cx="408" cy="86" rx="10" ry="72" fill="#dfe6ee" opacity="0.45"/>')
    body.append('<path d="M406,20 Q414,50 408,86 Q402,122 410,152" stroke="%s" stroke-width="7" fill="none" stroke-linecap="round"/>' % OUTLINE)
    body.append('<circle cx="406" cy="86" r="9" fill="#ffd23a" stroke="%s" stroke-width="3.5"/>' % OUTLINE)
    # Near wing.
    body.append('<path d="M170,92 L300,92 Q312,100 300,108 L196,150 L160,150 Z" fill="url(#ag)" stroke="%s" stroke-width="4" '
                'stroke-linejoin="round"/>' % OUTLINE)
    body.append('<circle cx="226" cy="118" r="13" fill="#ffffff" stroke="%s" stroke-width="3"/>' % OUTLINE)
    body.append('<path d="%s" fill="#e04a3a"/>' % path_of(star_points(226, 119, 10, 4.2)))
    return svg_doc(W, H, "".join(body), defs)


def bomb():
    W, H = 40, 80
    defs = linear_grad("mg", [(0, "#7a8594"), (0.45, "#4a5360"), (1, "#2c333c")], 0, 0, 1, 0)
    body = ('<path d="M8,4 H32 L26,18 H14 Z" fill="#4a5360" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M20,14 Q36,20 36,44 Q36,70 20,77 Q4,70 4,44 Q4,20 20,14 Z" fill="url(#mg)" stroke="%s" stroke-width="4"/>'
            '<path d="M5,34 H35" stroke="#e0392f" stroke-width="6"/>'
            '<path d="M12,26 Q12,44 14,58" stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" fill="none" stroke-linecap="round"/>') % (
        OUTLINE, OUTLINE)
    return svg_doc(W, H, body, defs)


def crate():
    S = 128
    wood, dark = "#c98a44", "#8a5726"
    body = [
        '<rect x="6" y="10" width="116" height="112" rx="8" fill="%s" stroke="%s" stroke-width="5"/>' % (wood, OUTLINE),
    ]
    for y in (38, 66, 94):
        body.append('<path d="M12,%d H116" stroke="%s" stroke-width="3" opacity="0.6"/>' % (y, dark))
    body.append('<path d="M16,22 L112,110 M112,22 L16,110" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % OUTLINE)
    body.append('<path d="M16,22 L112,110 M112,22 L16,110" stroke="#e2a662" stroke-width="6" stroke-linecap="round"/>')
    body.append('<rect x="6" y="10" width="116" height="112" rx="8" fill="none" stroke="%s" stroke-width="5"/>' % OUTLINE)
    body.append('<rect x="14" y="18" width="100" height="96" rx="4" fill="none" stroke="%s" stroke-width="4"/>' % dark)
    for x, y in ((14, 18), (106, 18), (14, 106), (106, 106)):
        body.append('<circle cx="%d" cy="%d" r="4" fill="#5a6270" stroke="%s" stroke-width="2"/>' % (x + 4, y + 4, OUTLINE))
    body.append('<path d="M12,16 H60" stroke="#ffffff" stroke-opacity="0.4" stroke-width="4" stroke-linecap="round"/>')
    # Red cross badge: a supply crate.
    body.append('<circle cx="64" cy="66" r="18" fill="#ffffff" stroke="%s" stroke-width="3.5"/>' % OUTLINE)
    body.append('<path d="M58,54 H70 V60 H76 V72 H70 V78 H58 V72 H52 V60 H58 Z" fill="#e0392f"/>')
    return svg_doc(S, S, "".join(body))


def parachute():
    W, H = 200, 180
    body = ('<path d="M20,80 Q100,-30 180,80 Q160,70 140,80 Q120,70 100,80 Q80,70 60,80 Q40,70 20,80 Z" fill="#f2f2f2" '
            'stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M60,80 Q70,20 100,12 Q80,40 100,80 M140,80 Q130,20 100,12" fill="#e0392f" stroke="%s" stroke-width="3"/>'
            '<path d="M22,80 L92,176 M60,80 L96,176 M140,80 L104,176 M178,80 L108,176" stroke="%s" stroke-width="3"/>') % (
        OUTLINE, OUTLINE, OUTLINE)
    return svg_doc(W, H, body)


def confetti():
    S = 128
    rng = Rng(77)
    cols = ["#ff4f6a", "#ffd23a", "#3ad0ff", "#6ee36a", "#b06aff", "#ff9a2a"]
    body = []
    for i in range(16):
        x, y = rng.uniform(14, 114), rng.uniform(14, 114)
        rot = rng.uniform(0, 180)
        c = cols[i % len(cols)]
        if i % 3 == 0:
            body.append('<circle cx="%s" cy="%s" r="5" fill="%s" stroke="%s" stroke-width="2"/>' % (f(x), f(y), c, OUTLINE))
        else:
            body.append('<rect x="-8" y="-4" width="16" height="8" rx="2" fill="%s" stroke="%s" stroke-width="2" '
                        'transform="translate(%s,%s) rotate(%s)"/>' % (c, OUTLINE, f(x), f(y), f(rot)))
    return svg_doc(S, S, "".join(body))


def confetti_piece():
    return svg_doc(24, 14, '<rect x="2" y="2" width="20" height="10" rx="3" fill="#ffffff"/>'
                           '<path d="M5,5 H16" stroke="#e6e6e6" stroke-width="2" stroke-linecap="round"/>')


def explosion():
    S = 256
    defs = radial_grad("eg", [(0, "#ffffff", 1), (0.3, "#fff0a0", 1), (0.65, "#ff9a2a", 0.9), (1, "#ff5a1a", 0)])
    outer = star_points(128, 128, 120, 78, 11, -90)
    mid = star_points(128, 128, 92, 60, 9, -70)
    body = ('<circle cx="128" cy="128" r="124" fill="url(#eg)"/>'
            '<path d="%s" fill="#ff7a1a" stroke="#b8360c" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="%s" fill="#ffc23a"/><circle cx="128" cy="128" r="44" fill="#fff3c0"/>'
            '<circle cx="112" cy="112" r="16" fill="#ffffff"/>') % (path_of(outer), path_of(mid))
    return svg_doc(S, S, body, defs)


def coin_file():
    b, d = coin_art(96)
    return svg_doc(96, 96, b, d)


def diamond_file():
    b, d = diamond_art(96)
    return svg_doc(96, 96, b, d)


FX = [
    ("shell", shell, [48, 20], "shell in flight, nose to +x; pivot at its centre"),
    ("puff", puff, [128, 128], "soft white smoke/dust puff; tint it per use"),
    ("spark", spark, [64, 64], "hit spark"),
    ("flash", flash, [128, 80], "muzzle flash pointing +x; pivot at its left middle (the muzzle)"),
    ("debris", debris, [48, 40], "metal chunk thrown by explosions"),
    ("explosion", explosion, [256, 256], "fireball for tank explosions and shell hits"),
    ("coin", coin_file, [96, 96], "flying coin"),
    ("diamond", diamond_file, [96, 96], "flying diamond"),
    ("shield_bubble", shield_bubble, [512, 512], "translucent shield; scale to the tank, about 1.3 x hull length"),
    ("airplane", airplane, [440, 170], "air strike / supply airplane, side view facing +x"),
    ("bomb", bomb, [40, 80], "air strike bomb, nose DOWN"),
    ("crate", crate, [128, 128], "supply crate"),
    ("parachute", parachute, [200, 180], "canopy for the supply crate; lines meet at the bottom middle"),
    ("confetti", confetti, [128, 128], "confetti burst picture (victory)"),
    ("confetti_piece", confetti_piece, [24, 14], "single white confetti piece for particles; tint it"),
]


def build():
    entries = []
    for name, fn, size, note in FX:
        write("fx/%s.svg" % name, fn())
        e = dict(file="fx/%s.svg" % name, role="fx_" + name, size=size, pivot=[0.5, 0.5], note=note)
        if name == "flash":
            e["pivot"] = [0.0, 0.5]
        if name == "parachute":
            e["pivot"] = [0.5, 0.0]
        entries.append(e)
    return entries


if __name__ == "__main__":
    build()
