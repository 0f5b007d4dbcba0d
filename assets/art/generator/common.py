"""Shared helpers for the Cannon Ridge art generator.

Every picture is plain SVG 1.1 (paths, rects, circles, ellipses, gradients,
groups, opacity) so librsvg and any other small SVG loader can draw it.
"""

import math
import os
import random

OUTLINE = "#1f2630"
ART_ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def hex_to_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#%02x%02x%02x" % tuple(int(clamp(round(c), 0, 255)) for c in rgb)


def shade(h, f):
    """f > 0 mixes towards white, f < 0 towards black (f in -1..1)."""
    r, g, b = hex_to_rgb(h)
    if f >= 0:
        return rgb_to_hex((r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f))
    f = -f
    return rgb_to_hex((r * (1 - f), g * (1 - f), b * (1 - f)))


def mix(a, b, t):
    ra, ga, ba = hex_to_rgb(a)
    rb, gb, bb = hex_to_rgb(b)
    return rgb_to_hex((ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t))


def f(v):
    """Compact number formatting for path data."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def poly_path(points, close=True):
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if close else "")


def smooth_path(points, close=True, tension=0.5):
    """Catmull-Rom through the points, written as cubic Beziers."""
    n = len(points)
    if n < 3:
        return poly_path(points, close)
    d = "M%s,%s" % (f(points[0][0]), f(points[0][1]))
    count = n if close else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if close or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if close or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += " C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + (" Z" if close else "")


def rounded_rect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s "
            "A%s,%s 0 0 1 %s,%s Z") % (
        f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
        f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
        f(x + r), f(y))


def linear_grad(gid, stops, x1=0, y1=0, x2=0, y2=1, units=None):
    u = ' gradientUnits="%s"' % units if units else ""
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
        for o, c, a in [(st + (None,))[:3] for st in stops])
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
        gid, f(x1), f(y1), f(x2), f(y2), u, s)


def radial_grad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
    u = ' gradientUnits="%s"' % units if units else ""
    fxy = ""
    if fx is not None:
        fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
        for o, c, a in [(st + (None,))[:3] for st in stops])
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
        gid, f(cx), f(cy), f(r), fxy, u, s)


def svg_doc(w, h, body, defs="", vb=None):
    vb = vb or "0 0 %s %s" % (f(w), f(h))
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%s" height="%s" '
            'viewBox="%s">\n%s\n%s\n</svg>\n') % (f(w), f(h), vb, d, body)


def write(rel, text):
    path = os.path.join(ART_ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    return rel


def periodic_wave(rng, width, terms):
    """A function y(x) that repeats every `width`: a sum of sines with whole periods.

    terms: list of (cycles, amplitude)."""
    parts = [(k, a, rng.uniform(0, 2 * math.pi)) for k, a in terms]

    def y(x):
        return sum(a * math.sin(2 * math.pi * k * x / width + ph) for k, a, ph in parts)

    return y


def wave_points(fn, width, step, base):
    return [(x, base + fn(x)) for x in frange(0, width, step)]


def frange(a, b, step):
    out = []
    x = a
    while x < b - 1e-9:
        out.append(x)
        x += step
    out.append(b)
    return out


def silhouette_path(fn, width, height, step=8, base=0.0):
    """Closed shape from the curve y = base + fn(x) down to the bottom edge."""
    # The sides and bottom run just outside the picture so their outline never shows at the
    # wrap seam; fn repeats every `width`, so the curve matches across it.
    p = [(x, base + fn(x)) for x in frange(-12, width + 12, step)]
    d = "M-12,%s" % f(height + 12)
    for x, y in p:
        d += " L%s,%s" % (f(x), f(y))
    d += " L%s,%s Z" % (f(width + 12), f(height + 12))
    return d


def wrap_copies(x, width, margin):
    """x positions at which to draw an object so it tiles across the seam."""
    xs = [x]
    if x < margin:
        xs.append(x + width)
    if x > width - margin:
        xs.append(x - width)
    return xs


def Rng(seed):
    return random.Random(seed)
