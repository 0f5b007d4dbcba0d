"""Interface pictures: panels, buttons, icons and the progress bar."""

import math

from common import OUTLINE, f, linear_grad, radial_grad, rounded_rect_path, shade, svg_doc, write
from fx import coin_art, diamond_art, path_of, star_points

ICON = 128


def glyph(d, fill="#ffffff", w=6):
    """A white shape with a dark outline that reads on any button colour."""
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>'
            '<path d="%s" fill="%s"/>') % (d, OUTLINE, OUTLINE, f(w * 2), d, fill)


def stroke_glyph(d, w=12, col="#ffffff"):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>') % (
        d, OUTLINE, f(w + 10), d, col, f(w))


def panel():
    S = 256
    defs = linear_grad("pg", [(0, "#fffaf0"), (1, "#efe4cc")])
    body = ('<path d="%s" fill="#c9b894"/>'
            '<path d="%s" fill="url(#pg)" stroke="%s" stroke-width="5"/>'
            '<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="4"/>') % (
        rounded_rect_path(4, 8, S - 8, S - 10, 34), rounded_rect_path(4, 3, S - 8, S - 12, 34), OUTLINE,
        rounded_rect_path(12, 11, S - 24, S - 28, 26))
    body += '<path d="%s" fill="none" stroke="%s" stroke-width="5"/>' % (rounded_rect_path(4, 3, S - 8, S - 8, 34), OUTLINE)
    return svg_doc(S, S, body, defs)


BUTTONS = {
    "green": "#4cc24a", "blue": "#3a9ae8", "orange": "#ff9a2a", "grey": "#a3abb6",
}


def button(col):
    W, H = 256, 112
    defs = linear_grad("bg", [(0, shade(col, 0.3)), (0.5, col), (1, shade(col, -0.12))])
    body = ('<path d="%s" fill="%s" stroke="%s" stroke-width="5"/>'
            '<path d="%s" fill="url(#bg)"/>'
            '<path d="%s" fill="#ffffff" opacity="0.28"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="5"/>') % (
        rounded_rect_path(4, 6, W - 8, H - 9, 30), shade(col, -0.35), OUTLINE,
        rounded_rect_path(6, 5, W - 12, H - 20, 27),
        rounded_rect_path(18, 12, W - 36, (H - 20) * 0.38, 16),
        rounded_rect_path(4, 3, W - 8, H - 6, 30), OUTLINE)
    return svg_doc(W, H, body, defs)


def badge(col="#2d6fb8", alpha=1.0):
    """Round base used by the small control icons."""
    defs = radial_grad("rb", [(0, shade(col, 0.35)), (0.75, col), (1, shade(col, -0.25))], 0.45, 0.35, 0.7)
    body = ('<circle cx="64" cy="66" r="58" fill="%s" opacity="%s"/>'
            '<circle cx="64" cy="62" r="58" fill="url(#rb)" stroke="%s" stroke-width="5" opacity="%s"/>'
            '<path d="M30,40 A42,42 0 0 1 80,22" stroke="#ffffff" stroke-opacity="0.45" stroke-width="7" fill="none" '
            'stroke-linecap="round"/>') % (shade(col, -0.4), f(alpha), OUTLINE, f(alpha))
    return body, defs


def icon(body, defs=""):
    return svg_doc(ICON, ICON, body, defs)


def star_icon(empty=False):
    p = path_of(star_points(64, 68, 58, 26))
    if empty:
        body = '<path d="%s" fill="#8d96a3" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (p, OUTLINE)
        body += '<path d="%s" fill="#b9c0ca"/>' % path_of(star_points(64, 70, 40, 18))
        return icon(body)
    defs = linear_grad("sg", [(0, "#fff2a0"), (0.5, "#ffd028"), (1, "#f29a0c")])
    body = '<path d="%s" fill="url(#sg)" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (p, OUTLINE)
    body += '<path d="M44,48 L58,30" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.8"/>'
    return icon(body, defs)


def lock_icon():
    defs = linear_grad("lg", [(0, "#ffe07a"), (1, "#e09a18")])
    body = ('<path d="M40,58 V40 A24,24 0 0 1 88,40 V58" fill="none" stroke="%s" stroke-width="22" stroke-linecap="round"/>'
            '<path d="M40,58 V40 A24,24 0 0 1 88,40 V58" fill="none" stroke="#b9c2cc" stroke-width="11" stroke-linecap="round"/>'
            '<rect x="22" y="54" width="84" height="66" rx="14" fill="url(#lg)" stroke="%s" stroke-width="6"/>'
            '<circle cx="64" cy="82" r="9" fill="%s"/><path d="M64,86 V102" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
            '<path d="M32,64 H70" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>') % (
        OUTLINE, OUTLINE, OUTLINE, OUTLINE)
    return icon(body, defs)


def box_icon(size):
    # small: wooden; medium: silver-blue; large: gold and purple.
    col, trim, gem = {"small": ("#c98a44", "#7a8594", "#6ee36a"), "medium": ("#4f86d0", "#d5dbe2", "#3ad0ff"),
                      "large": ("#8a4fd0", "#ffcc2e", "#ff4f6a")}[size]
    s = {"small": 0.82, "medium": 0.92, "large": 1.0}[size]
    defs = linear_grad("xg", [(0, shade(col, 0.25)), (1, shade(col, -0.2))])
    body = ('<g transform="translate(64,70) scale(%s) translate(-64,-70)">'
            '<rect x="14" y="56" width="100" height="62" rx="8" fill="url(#xg)" stroke="%s" stroke-width="6"/>'
            '<path d="M10,42 Q10,26 26,26 H102 Q118,26 118,42 V60 H10 Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
            '<rect x="52" y="22" width="24" height="98" rx="4" fill="%s" stroke="%s" stroke-width="5"/>'
            '<path d="M14,60 H114" stroke="%s" stroke-width="5"/>'
            '<rect x="50" y="50" width="28" height="24" rx="6" fill="%s" stroke="%s" stroke-width="4"/>'
            '<circle cx="64" cy="62" r="5" fill="%s" stroke="%s" stroke-width="2"/>'
            '<path d="M20,36 Q22,31 30,31 H46" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" fill="none" stroke-linecap="round"/>'
            '</g>') % (f(s), OUTLINE, shade(col, 0.1), OUTLINE, trim, OUTLINE, OUTLINE, trim, OUTLINE, gem, OUTLINE)
    if size == "large":
        body += path_of(star_points(108, 20, 13, 5)).join(['<path d="', '" fill="#fff6a0" stroke="%s" stroke-width="3"/>' % OUTLINE])
    return icon(body, defs)


def booster_icon(kind):
    cols = {"shield": "#3a9ae8", "repair_kit": "#4cc24a", "fast_reload": "#ffb020", "power_increase": "#e0392f",
            "air_strike": "#8a5ad0"}
    b, d = badge(cols[kind])
    if kind == "shield":
        b += glyph("M64,28 L96,40 Q96,82 64,102 Q32,82 32,40 Z")
        b += '<path d="M64,36 L88,45 Q87,78 64,94 Z" fill="#bfe6ff"/>'
    elif kind == "repair_kit":
        b += glyph(rounded_rect_path(30, 38, 68, 54, 10))
        b += '<path d="M54,38 V30 H74 V38" fill="none" stroke="%s" stroke-width="6"/>' % OUTLINE
        b += '<path d="M58,50 H70 V59 H79 V71 H70 V80 H58 V71 H49 V59 H58 Z" fill="#e0392f" stroke="%s" stroke-width="3"/>' % OUTLINE
    elif kind == "fast_reload":
        b += glyph("M30,46 A36,36 0 0 1 92,40 L100,30 L104,62 L74,56 L84,48 A24,24 0 0 0 42,52 Z")
        b += glyph("M98,80 A36,36 0 0 1 36,86 L28,96 L24,64 L54,70 L44,78 A24,24 0 0 0 86,74 Z")
    elif kind == "power_increase":
        b += glyph("M64,22 L98,58 H78 V100 H50 V58 H30 Z")
    else:  # air strike: a bomb with a motion trail
        b += stroke_glyph("M26,40 L40,54 M38,26 L50,40 M22,62 L34,70", 5)
        b += ('<g transform="rotate(-40 70 68)">%s%s'
              '<path d="M52,68 H88" stroke="#e0392f" stroke-width="7"/></g>') % (
            glyph("M56,38 L50,24 H90 L84,38 Z"), glyph("M70,34 Q90,38 90,66 Q90,94 70,106 Q50,94 50,66 Q50,38 70,34 Z"))
    return icon(b, d)


def control_icon(kind):
    b, d = badge("#2d6fb8")
    if kind == "settings":
        teeth = []
        for i in range(8):
            a = math.radians(i * 45)
            for da, rr in ((-11, 44), (11, 44)):
                aa = a + math.radians(da)
                teeth.append((64 + math.cos(aa) * rr, 62 + math.sin(aa) * rr))
            for da, rr in ((17, 32), (28, 32)):
                aa = a + math.radians(da)
                teeth.append((64 + math.cos(aa) * rr, 62 + math.sin(aa) * rr))
        b += glyph(path_of(teeth))
        b += '<circle cx="64" cy="62" r="13" fill="#2d6fb8" stroke="%s" stroke-width="6"/>' % OUTLINE
    elif kind == "pause":
        b += glyph(rounded_rect_path(40, 34, 17, 56, 5) + " " + rounded_rect_path(71, 34, 17, 56, 5))
    elif kind == "play":
        b += glyph("M50,32 L94,62 L50,92 Z")
    elif kind == "home":
        b += glyph("M64,26 L102,60 H90 V96 H72 V74 H56 V96 H38 V60 H26 Z")
    elif kind == "restart":
        b += glyph("M34,66 A30,30 0 1 0 48,38 L40,28 L34,62 L66,54 L58,46 A18,18 0 1 1 48,66 Z")
    elif kind == "next":
        b += glyph("M34,32 L66,62 L34,92 Z M64,32 L96,62 L64,92 Z")
    elif kind in ("sound_on", "sound_off"):
        b += glyph("M30,50 H46 L68,30 V94 L46,74 H30 Z")
        if kind == "sound_on":
            b += stroke_glyph("M80,48 Q90,62 80,76 M90,38 Q106,62 90,86", 6)
        else:
            b += stroke_glyph("M80,48 L102,76 M102,48 L80,76", 6, "#ff5a4a")
    elif kind in ("music_on", "music_off"):
        b += glyph("M48,36 L92,26 V80 A12,10 0 1 1 82,70 V44 L58,50 V88 A12,10 0 1 1 48,78 Z")
        if kind == "music_off":
            b += stroke_glyph("M28,28 L100,100", 7, "#ff5a4a")
    elif kind == "close":
        b, d = badge("#e0392f")
        b += stroke_glyph("M44,42 L84,82 M84,42 L44,82", 12)
    return icon(b, d)


def extra_icon(kind):
    """Icons for the menus: upgrades, rewarded video, leaderboard, shop, gifts and small marks."""
    if kind == "upgrade_power":
        b, d = badge("#e0392f")
        b += glyph("M52,96 V56 Q64,22 76,56 V96 Z")
        b += '<path d="M52,84 H76" stroke="%s" stroke-width="5"/>' % OUTLINE
    elif kind == "upgrade_engine":
        # Speedometer: the engine's top speed.
        b, d = badge("#ff9a2a")
        b += stroke_glyph("M30,80 A34,34 0 0 1 98,80", 9)
        b += stroke_glyph("M64,80 L86,52", 7, "#e0392f")
        b += '<circle cx="64" cy="80" r="9" fill="#ffffff" stroke="%s" stroke-width="5"/>' % OUTLINE
    elif kind == "upgrade_armor":
        b, d = badge("#3a9ae8")
        b += glyph("M64,26 L98,38 Q98,80 64,102 Q30,80 30,38 Z")
        b += '<path d="M64,34 V94 M38,56 H90" stroke="%s" stroke-width="5"/>' % OUTLINE
    elif kind == "video":
        b, d = badge("#8a5ad0")
        b += glyph(rounded_rect_path(24, 38, 62, 48, 10))
        b += glyph("M86,56 L106,42 V82 L86,68 Z")
        b += '<path d="M46,50 L64,62 L46,74 Z" fill="#8a5ad0"/>'
    elif kind == "trophy":
        b, d = badge("#2d6fb8")
        b += glyph("M40,30 H88 V50 Q88,78 64,82 Q40,78 40,50 Z", "#ffd23a")
        b += stroke_glyph("M40,38 Q24,38 26,52 Q28,64 42,64 M88,38 Q104,38 102,52 Q100,64 86,64", 5, "#ffd23a")
        b += glyph("M58,80 H70 V92 H82 V100 H46 V92 H58 Z", "#ffd23a")
    elif kind == "shop":
        b, d = badge("#4cc24a")
        b += stroke_glyph("M22,36 H36 L46,78 H92 L100,48 H40", 7)
        b += '<circle cx="52" cy="94" r="8" fill="#ffffff" stroke="%s" stroke-width="5"/>' % OUTLINE
        b += '<circle cx="86" cy="94" r="8" fill="#ffffff" stroke="%s" stroke-width="5"/>' % OUTLINE
    elif kind == "gift":
        b, d = badge("#e0392f")
        b += glyph(rounded_rect_path(30, 56, 68, 44, 6))
        b += glyph(rounded_rect_path(26, 44, 76, 16, 5))
        b += '<rect x="58" y="44" width="12" height="56" fill="#ffd23a" stroke="%s" stroke-width="3"/>' % OUTLINE
        b += stroke_glyph("M64,44 Q48,22 40,34 Q36,44 64,44 Q80,22 88,34 Q92,44 64,44", 4, "#ffd23a")
    elif kind == "plus":
        b, d = badge("#4cc24a")
        b += glyph("M54,30 H74 V52 H96 V72 H74 V94 H54 V72 H32 V52 H54 Z")
    elif kind == "check":
        b, d = badge("#4cc24a")
        b += stroke_glyph("M38,64 L56,82 L92,42", 12)
    elif kind == "boss":
        b, d = badge("#1f2630")
        b += ('<g transform="translate(64,58) scale(34)">'
              '<rect x="-0.55" y="0.35" width="1.1" height="0.55" rx="0.2" fill="#f4efe4" stroke="%s" stroke-width="0.12"/>'
              '<circle r="0.85" fill="#f4efe4" stroke="%s" stroke-width="0.12"/>'
              '<circle cx="-0.33" cy="0.05" r="0.25" fill="#e0392f"/><circle cx="0.33" cy="0.05" r="0.25" fill="#e0392f"/>'
              '<path d="M-0.3,0.62 V0.88 M0,0.62 V0.88 M0.3,0.62 V0.88" stroke="%s" stroke-width="0.1"/></g>') % (
            OUTLINE, OUTLINE, OUTLINE)
    else:  # arcade: a target, waves keep coming
        b, d = badge("#ff9a2a")
        b += '<circle cx="64" cy="62" r="38" fill="#ffffff" stroke="%s" stroke-width="6"/>' % OUTLINE
        b += '<circle cx="64" cy="62" r="25" fill="#e0392f" stroke="%s" stroke-width="5"/>' % OUTLINE
        b += '<circle cx="64" cy="62" r="11" fill="#ffffff" stroke="%s" stroke-width="4"/>' % OUTLINE
    return icon(b, d)


def arrow_icon(direction):
    b, d = badge("#1f2630", 0.55)
    rot = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    b += '<g transform="rotate(%d 64 62)">%s</g>' % (rot, glyph("M40,48 H66 V30 L96,62 L66,94 V76 H40 Z"))
    return icon(b, d)


def fire_button():
    S = 256
    defs = radial_grad("fb", [(0, "#ff8a6a"), (0.7, "#e0392f"), (1, "#a8221a")], 0.45, 0.35, 0.7)
    body = ('<circle cx="128" cy="134" r="118" fill="#7a1812"/>'
            '<circle cx="128" cy="126" r="118" fill="url(#fb)" stroke="%s" stroke-width="7"/>'
            '<circle cx="128" cy="126" r="96" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="6"/>'
            '<path d="M56,80 A88,88 0 0 1 150,40" stroke="#ffffff" stroke-opacity="0.5" stroke-width="12" fill="none" '
            'stroke-linecap="round"/>') % OUTLINE
    # Crosshair with a shell in the middle.
    body += stroke_glyph("M128,62 V92 M128,160 V190 M64,126 H94 M162,126 H192", 10)
    body += '<circle cx="128" cy="126" r="40" fill="none" stroke="%s" stroke-width="20"/>' % OUTLINE
    body += '<circle cx="128" cy="126" r="40" fill="none" stroke="#ffffff" stroke-width="10"/>'
    body += glyph("M117,146 V116 Q128,88 139,116 V146 Z", "#ffd23a", 4)
    body += '<path d="M117,136 H139" stroke="%s" stroke-width="4"/>' % OUTLINE
    return svg_doc(S, S, body, defs)


RIBBONS = {"green": "#4cc24a", "red": "#e0392f", "blue": "#3a9ae8"}


def ribbon(col):
    """A title banner: a band with folded tails behind both ends (nine-sliced across the band)."""
    W, H = 512, 152
    dark = shade(col, -0.38)
    defs = linear_grad("rg", [(0, shade(col, 0.32)), (0.55, col), (1, shade(col, -0.15))])
    # Tails: behind the band, lower, with a notch; the fold is a darker triangle.
    left_tail = "M8,54 H92 V138 H8 L34,96 Z"
    right_tail = "M504,54 H420 V138 H504 L478,96 Z"
    folds = "M62,116 L92,138 V116 Z M450,116 L420,138 V116 Z"
    band = rounded_rect_path(50, 12, W - 100, 104, 18)
    body = ('<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>') % (
        left_tail, shade(col, -0.18), OUTLINE, right_tail, shade(col, -0.18), OUTLINE,
        folds, dark, OUTLINE)
    body += ('<path d="%s" fill="%s"/>'
             '<path d="%s" fill="url(#rg)" stroke="%s" stroke-width="5"/>'
             '<path d="%s" fill="#ffffff" opacity="0.25"/>'
             '<path d="M70,100 H442" stroke="%s" stroke-width="4" stroke-opacity="0.55" '
             'stroke-dasharray="10 9" stroke-linecap="round"/>') % (
        rounded_rect_path(50, 18, W - 100, 104, 18), dark, band, OUTLINE,
        rounded_rect_path(64, 20, W - 128, 34, 14), shade(col, 0.55))
    return svg_doc(W, H, body, defs)


def rays():
    """Soft light rays that turn behind a reward."""
    S = 512
    defs = radial_grad("ry", [(0, "#fff6c8", 0.95), (0.45, "#ffe27a", 0.55), (1, "#ffd23a", 0)])
    n = 14
    d = ""
    for i in range(n):
        a0 = math.radians(i * 360.0 / n - 7)
        a1 = math.radians(i * 360.0 / n + 7)
        r = 250
        d += "M256,256 L%s,%s L%s,%s Z " % (f(256 + r * math.cos(a0)), f(256 + r * math.sin(a0)),
                                            f(256 + r * math.cos(a1)), f(256 + r * math.sin(a1)))
    body = ('<circle cx="256" cy="256" r="120" fill="url(#ry)"/>'
            '<path d="%s" fill="url(#ry)"/>') % d
    return svg_doc(S, S, body, defs)


def timer_face():
    """The round face of a countdown: a light dial with a dark rim."""
    S = 256
    defs = radial_grad("tf", [(0, "#ffffff"), (0.8, "#f4ecda"), (1, "#ddd0b0")], 0.45, 0.38, 0.7)
    body = ('<circle cx="128" cy="134" r="118" fill="#b9a57c"/>'
            '<circle cx="128" cy="126" r="118" fill="#2a3140" stroke="%s" stroke-width="6"/>'
            '<circle cx="128" cy="126" r="86" fill="url(#tf)" stroke="%s" stroke-width="5"/>'
            '<path d="M70,92 A70,70 0 0 1 140,58" stroke="#ffffff" stroke-opacity="0.7" stroke-width="9" '
            'fill="none" stroke-linecap="round"/>') % (OUTLINE, OUTLINE)
    return svg_doc(S, S, body, defs)


def timer_ring():
    """The time left around a countdown's face, drawn as a radial fill over the dark rim."""
    S = 256
    defs = linear_grad("tr", [(0, "#ffd23a"), (1, "#ff8a1a")])
    body = '<circle cx="128" cy="126" r="102" fill="none" stroke="url(#tr)" stroke-width="24"/>'
    return svg_doc(S, S, body, defs)


def bar_frame():
    W, H = 512, 64
    body = ('<path d="%s" fill="#2a3140" stroke="%s" stroke-width="5"/>'
            '<path d="%s" fill="#1a1f29"/>'
            '<path d="M24,12 H488" stroke="#ffffff" stroke-opacity="0.2" stroke-width="3" stroke-linecap="round"/>') % (
        rounded_rect_path(3, 3, W - 6, H - 6, 28), OUTLINE, rounded_rect_path(10, 10, W - 20, H - 20, 21))
    return svg_doc(W, H, body)


def bar_fill():
    W, H = 492, 44
    defs = linear_grad("ff", [(0, "#9cf06a"), (0.5, "#4cc24a"), (1, "#2f8a32")])
    body = ('<path d="%s" fill="url(#ff)"/>'
            '<path d="%s" fill="#ffffff" opacity="0.35"/>') % (
        rounded_rect_path(0, 0, W, H, 21), rounded_rect_path(10, 5, W - 20, 10, 5))
    return svg_doc(W, H, body, defs)


def bar_fill_red():
    W, H = 492, 44
    defs = linear_grad("ff", [(0, "#ff8a7a"), (0.5, "#e0392f"), (1, "#a8221a")])
    body = ('<path d="%s" fill="url(#ff)"/>'
            '<path d="%s" fill="#ffffff" opacity="0.35"/>') % (
        rounded_rect_path(0, 0, W, H, 21), rounded_rect_path(10, 5, W - 20, 10, 5))
    return svg_doc(W, H, body, defs)


def build():
    e = []

    def add(name, text, size, role, **kw):
        write("ui/%s.svg" % name, text)
        d = dict(file="ui/%s.svg" % name, role=role, size=size, pivot=[0.5, 0.5])
        d.update(kw)
        e.append(d)

    add("panel", panel(), [256, 256], "ui_panel", nineSlice=[48, 48, 48, 48],
        note="nineSlice = left, top, right, bottom border widths in px")
    for name, col in BUTTONS.items():
        add("button_" + name, button(col), [256, 112], "ui_button", nineSlice=[44, 40, 44, 44])
    cb, cd = coin_art(112, 8, 8)
    add("icon_coin", icon(cb, cd), [ICON, ICON], "ui_icon")
    db, dd = diamond_art(112, 8, 10)
    add("icon_diamond", icon(db, dd), [ICON, ICON], "ui_icon")
    add("icon_star", star_icon(), [ICON, ICON], "ui_icon")
    add("icon_star_empty", star_icon(True), [ICON, ICON], "ui_icon")
    add("icon_lock", lock_icon(), [ICON, ICON], "ui_icon")
    for s in ("small", "medium", "large"):
        add("icon_box_" + s, box_icon(s), [ICON, ICON], "ui_icon_lootbox")
    for k in ("shield", "repair_kit", "fast_reload", "power_increase", "air_strike"):
        add("icon_booster_" + k, booster_icon(k), [ICON, ICON], "ui_icon_booster")
    for k in ("settings", "pause", "play", "home", "restart", "next", "sound_on", "sound_off", "music_on",
              "music_off", "close"):
        add("icon_" + k, control_icon(k), [ICON, ICON], "ui_icon")
    for k in ("left", "right", "up", "down"):
        add("icon_arrow_" + k, arrow_icon(k), [ICON, ICON], "ui_icon_control",
            note="driving (left/right) and gun aim (up/down) buttons")
    for k in ("upgrade_power", "upgrade_engine", "upgrade_armor", "video", "trophy", "shop", "gift", "plus",
              "check", "boss", "arcade"):
        add("icon_" + k, extra_icon(k), [ICON, ICON], "ui_icon")
    add("button_fire", fire_button(), [256, 256], "ui_fire_button")
    for name, col in RIBBONS.items():
        add("ribbon_" + name, ribbon(col), [512, 152], "ui_ribbon", nineSlice=[112, 40, 112, 40],
            note="title banner; the tails stay at both ends")
    add("rays", rays(), [512, 512], "ui_rays", note="turns slowly behind the stars of a victory")
    add("timer_face", timer_face(), [256, 256], "ui_timer", note="countdown dial")
    add("timer_ring", timer_ring(), [256, 256], "ui_timer",
        note="drawn as a radial fill over timer_face for the time left")
    add("bar_frame", bar_frame(), [512, 64], "ui_bar_frame", nineSlice=[32, 32, 32, 32],
        note="fill sits 10 px inside the frame")
    add("bar_fill", bar_fill(), [492, 44], "ui_bar_fill", nineSlice=[22, 22, 22, 22],
        note="stretch or crop horizontally for the fill amount")
    add("bar_fill_red", bar_fill_red(), [492, 44], "ui_bar_fill", nineSlice=[22, 22, 22, 22],
        note="red fill for enemy health bars")
    return e


if __name__ == "__main__":
    build()
