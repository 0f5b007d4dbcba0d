"""Puts parts together from the index numbers alone: tank line-ups and battle mock-ups.

If a tank looks wrong here, the index is wrong, so these pictures double as a check of it.
"""

import math
import os
import re

from common import ART_ROOT, f, write

_counter = [0]


def _read(rel):
    with open(os.path.join(ART_ROOT, rel), encoding="utf-8") as fh:
        return fh.read()


def inline(rel, x, y, w=None, h=None):
    """The file's drawing as a nested <svg> at (x, y), ids made unique."""
    text = _read(rel)
    m = re.search(r"<svg[^>]*>", text)
    head = m.group(0)
    inner = text[m.end():text.rindex("</svg>")]
    vb = re.search(r'viewBox="([^"]+)"', head).group(1)
    fw = float(re.search(r'width="([\d.]+)"', head).group(1))
    fh = float(re.search(r'height="([\d.]+)"', head).group(1))
    _counter[0] += 1
    p = "i%d_" % _counter[0]
    inner = re.sub(r'id="([^"]+)"', lambda mm: 'id="%s%s"' % (p, mm.group(1)), inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda mm: "url(#%s%s)" % (p, mm.group(1)), inner)
    return '<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s">%s</svg>' % (
        f(x), f(y), f(w or fw), f(h or fh), vb, inner)


def inner_of(rel, prefix):
    text = _read(rel)
    m = re.search(r"<svg[^>]*>", text)
    inner = text[m.end():text.rindex("</svg>")]
    inner = re.sub(r'id="([^"]+)"', lambda mm: 'id="%s%s"' % (prefix, mm.group(1)), inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda mm: "url(#%s%s)" % (prefix, mm.group(1)), inner)
    return inner


def place(rel, size, pivot, px, py):
    """Draw a part so its pivot (0..1, y up from the bottom) lands on (px, py) in y-down space."""
    w, h = size
    return inline(rel, px - pivot[0] * w, py - (1 - pivot[1]) * h, w, h)


def track_points(rec):
    pts = []
    R = rec["wheel"]["radius"] * rec["wheel"]["tensRadius"]
    for wdef in rec["wheel"]["positions"]:
        wx, wy = wdef["pos"]
        kind = wdef["trackType"]
        if kind in ("top", "bottom"):
            pts.append((wx, wy + (R if kind == "top" else -R)))
            continue
        count = {"left": 6, "right": 6, "two": 2, "three": 3, "four": 4}[kind]
        ang = 0.0
        for _ in range(count):
            a = ang + math.radians(wdef["trackAngle"])
            pts.append((wx + math.cos(a) * R, wy + math.sin(a) * R))
            ang -= 32.0  # the game steps by 32 radians, about 33.46 degrees clockwise
    return pts


def tank(rec, x, y, gun_angle=8.0, flip=False, scale=1.0):
    """The whole tank with its body pivot at (x, y) (y down). Returns svg text."""
    parts = []
    elev = gun_angle
    for g in rec["gun"]:
        gx, gy = g["offset"]
        parts.append('<g transform="translate(%s,%s) rotate(%s)">%s</g>' % (
            f(gx), f(-gy), f(-elev), place(g["file"], g["size"], g["pivot"], 0, 0)))
    tw = rec["tower"]
    parts.append(place(rec["files"]["tower"], tw["size"], tw["pivot"], tw["offset"][0], -tw["offset"][1]))
    b = rec["body"]
    parts.append(place(rec["files"]["body"], b["size"], b["pivot"], 0, 0))
    tp = track_points(rec)
    d = "M" + " L".join("%s,%s" % (f(px), f(-py)) for px, py in tp) + " Z"
    tw_ = rec["track"]["width"]
    parts.append('<path d="%s" fill="none" stroke="#1f2630" stroke-width="%s" stroke-linejoin="round"/>' % (d, f(tw_ + 5)))
    parts.append('<path d="%s" fill="none" stroke="#5b626d" stroke-width="%s" stroke-linejoin="round"/>' % (d, f(tw_ - 2)))
    parts.append('<path d="%s" fill="none" stroke="#1f2630" stroke-width="%s" stroke-dasharray="4 10"/>' % (d, f(tw_ - 6)))
    for wdef in rec["wheel"]["positions"]:
        wx, wy = wdef["pos"]
        parts.append(place(rec["files"]["wheel"], rec["wheel"]["size"], [0.5, 0.5], wx, -wy))
    ds = rec["destroy"]
    parts.append(place(rec["files"]["destroy"], ds["size"], ds["pivot"], ds["offset"][0], -ds["offset"][1]))
    tr = "translate(%s,%s) scale(%s,%s)" % (f(x), f(y), f(-scale if flip else scale), f(scale))
    return '<g transform="%s">%s</g>' % (tr, "".join(parts))


def shadow(x, y, w):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000000" opacity="0.18"/>' % (f(x), f(y), f(w / 2), f(w * 0.06))


def lineup(recs, rel, cols=4, scale=0.9):
    """All tanks at one scale, so the size classes can be compared."""
    cell_w, cell_h = 600, 340
    rows = (len(recs) + cols - 1) // cols
    W, H = cols * cell_w, rows * cell_h
    out = ['<rect width="%d" height="%d" fill="#cfe6f5"/>' % (W, H)]
    for i, rec in enumerate(recs):
        cx = (i % cols) * cell_w + cell_w / 2
        cy = (i // cols) * cell_h + cell_h * 0.55
        bottom = -min(wp["pos"][1] for wp in rec["wheel"]["positions"]) + rec["wheel"]["radius"] + 14
        s = scale
        out.append('<rect x="%s" y="%s" width="%d" height="%d" fill="#9ccf6a"/>' % (
            f(cx - cell_w / 2), f(cy + bottom * s), cell_w, cell_h))
        out.append(shadow(cx, cy + bottom * s, rec["body"]["size"][0] * s))
        out.append(tank(rec, cx, cy, 10, False, s))
    write(rel, '<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
               'xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
                   W, H, W, H, "\n".join(out)))


def nine_slice(rel, size, slices, x, y, w, h):
    """Draw a nine-slice picture stretched to w x h, borders kept (scaled down only if they do not fit)."""
    sw, sh = size
    l, t, r, b = slices
    k = min(1.0, w / float(l + r), h / float(t + b))
    dl, dt, dr, db = l * k, t * k, r * k, b * k
    sx = [0, l, sw - r, sw]
    sy = [0, t, sh - b, sh]
    dx = [x, x + dl, x + w - dr, x + w]
    dy = [y, y + dt, y + h - db, y + h]
    text = _read(rel)
    m = re.search(r"<svg[^>]*>", text)
    inner = text[m.end():text.rindex("</svg>")]
    out = []
    for i in range(3):
        for j in range(3):
            _counter[0] += 1
            p = "n%d_" % _counter[0]
            body = re.sub(r'id="([^"]+)"', lambda mm: 'id="%s%s"' % (p, mm.group(1)), inner)
            body = re.sub(r"url\(#([^)]+)\)", lambda mm: "url(#%s%s)" % (p, mm.group(1)), body)
            out.append('<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s %s %s %s" preserveAspectRatio="none">%s</svg>' % (
                f(dx[j]), f(dy[i]), f(dx[j + 1] - dx[j] + 0.3), f(dy[i + 1] - dy[i] + 0.3),
                f(sx[j]), f(sy[i]), f(sx[j + 1] - sx[j]), f(sy[i + 1] - sy[i]), body))
    return "".join(out)
