"""Rebuilds every picture, assets/art/index.json and the mock-ups.

    cd assets/art/generator && python3 build_all.py

Python 3 standard library only. The output is deterministic (fixed seeds).
"""

import json
import math
import os
import re
import sys

sys.dont_write_bytecode = True

import assemble
import fx
import terrain
import tanks
import ui
from common import ART_ROOT, OUTLINE, f, write

SCREEN_W, SCREEN_H = 1920, 1080
# Mock-up zoom: 80 screen px per world unit (the art itself is 100 px per unit).
ZOOM = 0.8


def ground_y(x, loc_seed):
    return (760 + 46 * math.sin(x / 310.0 + loc_seed) + 22 * math.sin(x / 137.0 + loc_seed * 2)
            - 0.04 * (x - 960))


def battle_mockup(loc, player, enemy):
    p = terrain.LOCATIONS[loc]
    seed = p["seed"] % 7
    s = ZOOM
    defs = []
    out = []
    out.append(assemble.inline("terrain/%s/sky.svg" % loc, 0, 0))
    # Backdrop layers, drawn twice around x = 1048 so the wrap seam is on screen.
    for name, bottom in (("far", 690), ("mid", 750), ("near", 810)):
        lh = terrain.LAYER_H * 0.9
        for x0 in (1048 - terrain.LAYER_W * 0.9, 1048):
            out.append(assemble.inline("terrain/%s/%s.svg" % (loc, name), x0, bottom - lh,
                                       terrain.LAYER_W * 0.9, lh))
    # Ground: the decorative copy 1.5 units higher, then the playable ground.
    xs = list(range(-40, SCREEN_W + 81, 40))
    for layer, dy, fill, edge in (("back", -150 * s, "fill_back", "edge_back"), ("front", 0, "fill", "edge")):
        pid = "gp_" + layer
        tile = 256 * s
        defs.append('<pattern id="%s" width="%s" height="%s" patternUnits="userSpaceOnUse">'
                    '<g transform="scale(%s)">%s</g></pattern>' % (
                        pid, f(tile), f(tile), f(s), assemble.inner_of("terrain/%s/%s.svg" % (loc, fill), pid + "_")))
        eid = "edge_" + layer
        defs.append('<g id="%s" transform="scale(%s)">%s</g>' % (
            eid, f(s), assemble.inner_of("terrain/%s/%s.svg" % (loc, edge), eid + "_")))
        pts = [(x, ground_y(x, seed) + dy) for x in xs]
        d = "M%s,%s " % (f(pts[0][0]), f(SCREEN_H + 10)) + " ".join("L%s,%s" % (f(x), f(y)) for x, y in pts)
        d += " L%s,%s Z" % (f(pts[-1][0]), f(SCREEN_H + 10))
        out.append('<path d="%s" fill="url(#%s)"/>' % (d, pid))
        u = 0.0
        ew = terrain.EDGE_W * s
        for i in range(len(pts) - 1):
            (x0, y0), (x1, y1) = pts[i], pts[i + 1]
            seg = math.hypot(x1 - x0, y1 - y0)
            ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
            cid = "c_%s_%d" % (layer, i)
            top = -terrain.EDGE_SURFACE_Y * s
            defs.append('<clipPath id="%s"><rect x="-1" y="%s" width="%s" height="%s"/></clipPath>' % (
                cid, f(top - 2), f(seg + 2), f(terrain.EDGE_H * s + 4)))
            off = u % ew
            out.append('<g transform="translate(%s,%s) rotate(%s)"><g clip-path="url(#%s)">'
                       '<use xlink:href="#%s" x="%s" y="%s"/><use xlink:href="#%s" x="%s" y="%s"/></g></g>' % (
                           f(x0), f(y0), f(ang), cid, eid, f(-off), f(top), eid, f(-off + ew), f(top)))
            u += seg

    def put_tank(rec, x, flip, gun):
        gy = ground_y(x, seed)
        slope = math.degrees(math.atan2(ground_y(x + 60, seed) - ground_y(x - 60, seed), 120))
        lift = -rec["track"]["bottom"] * s
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000000" opacity="0.2"/>' % (
            f(x), f(gy + 6), f(rec["body"]["size"][0] * s * 0.55), f(12)))
        out.append('<g transform="translate(%s,%s) rotate(%s)">%s</g>' % (
            f(x), f(gy), f(slope), assemble.tank(rec, 0, -lift, gun, flip, s)))
        return gy - lift, slope

    by, slope = put_tank(player, 430, False, 12)
    ey, eslope = put_tank(enemy, 1480, True, 10)
    # Muzzle flash and a shell on its way.
    g = player["gun"][0]
    ang = math.radians(12 - slope)
    mx = 430 + (g["offset"][0] + math.cos(ang) * g["muzzles"][0][0]) * s
    my = by + (-g["offset"][1] - math.sin(ang) * g["muzzles"][0][0]) * s
    out.append('<g transform="translate(%s,%s) rotate(%s) scale(%s)">%s</g>' % (
        f(mx), f(my), f(-math.degrees(ang)), f(s * 0.9), assemble.place("fx/flash.svg", [128, 80], [0, 0.5], 0, 0)))
    out.append('<g transform="translate(%s,%s) rotate(-8)">%s</g>' % (
        f(mx + 360), f(my - 70), assemble.place("fx/shell.svg", [48, 20], [0.5, 0.5], 0, 0)))
    for k in range(4):
        out.append('<g opacity="%s">%s</g>' % (f(0.5 - k * 0.1), assemble.place(
            "fx/puff.svg", [128, 128], [0.5, 0.5], 0, 0).replace(
            "<svg ", '<svg transform="translate(%s,%s) scale(%s)" ' % (f(mx + 60 + k * 70), f(my - 20 - k * 18),
                                                                        f(0.3 + k * 0.08)), 1)))
    out.append('<g transform="translate(%s,%s) scale(0.5)">%s</g>' % (
        f(1480), f(ey - 200), assemble.place("fx/spark.svg", [64, 64], [0.5, 0.5], 0, 0)))
    # Health bars over the tanks.
    for x, y, fill, amount in ((430, by - 150, "bar_fill", 0.8), (1480, ey - 150, "bar_fill_red", 0.55)):
        out.append(assemble.nine_slice("ui/bar_frame.svg", [512, 64], [32, 32, 32, 32], x - 80, y, 160, 24))
        out.append(assemble.nine_slice("ui/%s.svg" % fill, [492, 44], [22, 22, 22, 22], x - 76, y + 4, 152 * amount, 16))
    # HUD.
    out.append(assemble.inline("ui/icon_pause.svg", 24, 20, 96, 96))
    for px, ic in ((1560, "coin"), (1180, "diamond")):
        out.append(assemble.nine_slice("ui/panel.svg", [256, 256], [48, 48, 48, 48], px, 26, 330, 80))
        out.append(assemble.inline("ui/icon_%s.svg" % ic, px - 20, 20, 92, 92))
        out.append(assemble.nine_slice("ui/bar_frame.svg", [512, 64], [32, 32, 32, 32], px + 90, 48, 220, 36))
    for i, k in enumerate(("shield", "repair_kit", "fast_reload", "power_increase", "air_strike")):
        out.append(assemble.inline("ui/icon_booster_%s.svg" % k, 640 + i * 124, 950, 112, 112))
    out.append(assemble.inline("ui/icon_arrow_left.svg", 30, 900, 150, 150))
    out.append(assemble.inline("ui/icon_arrow_right.svg", 200, 900, 150, 150))
    out.append(assemble.inline("ui/icon_arrow_up.svg", 1470, 820, 120, 120))
    out.append(assemble.inline("ui/icon_arrow_down.svg", 1470, 950, 120, 120))
    out.append(assemble.inline("ui/button_fire.svg", 1640, 830, 240, 240))
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n') % (SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H, "".join(defs), "\n".join(out))
    write("mockups/%s.svg" % loc, text)


def check_index(files):
    """Every listed file exists with the listed size, and every picture on disk is listed."""
    listed = set()
    for e in files:
        path = os.path.join(ART_ROOT, e["file"])
        with open(path, encoding="utf-8") as fh:
            head = fh.read(400)
        m = re.search(r'<svg[^>]*width="([\d.]+)" height="([\d.]+)"', head)
        size = [int(float(m.group(1))), int(float(m.group(2)))]
        if e.get("size") is None:
            e["size"] = size
        assert list(e["size"]) == size, (e["file"], e["size"], size)
        listed.add(e["file"])
    on_disk = set()
    for dirpath, _, names in os.walk(ART_ROOT):
        top = os.path.relpath(dirpath, ART_ROOT).split(os.sep)[0]
        if top not in ("terrain", "tanks", "fx", "ui", "mockups"):
            continue  # other folders belong to other tools
        for n in names:
            if n.endswith(".svg"):
                on_disk.add(os.path.relpath(os.path.join(dirpath, n), ART_ROOT))
    missing = on_disk - listed
    assert not missing, sorted(missing)[:10]


def main():
    entries = terrain.build() + fx.build() + ui.build()
    players, enemies = tanks.build()
    entry_map = {rec["enemyEntry"]: rec["set"] for rec in enemies}
    index_files = list(entries)
    index = dict(
        version=1,
        pixelsPerUnit=100,
        conventions=dict(
            paths="relative to assets/art/",
            size="[width, height] in px of the file's viewBox",
            pivot="[x, y] as fractions of the picture: x from the left edge, y UP from the bottom edge; "
                  "[0.5, 0.5] is the centre and is used wherever no pivot is given",
            offsets="px relative to the tank body's pivot (the centre of body.svg), x right, y UP",
            facing="every tank is drawn facing right (+x, barrel pointing +x); enemies are mirrored on x by the game",
            drawOrder="tank parts back to front: gun(s), tower, body, track line (tread), wheels, destroy",
            guns="gun[].offset is the gun pivot (breech) relative to the body pivot; gun[].muzzles are relative "
                 "to that gun's pivot with the gun unrotated; the tank's 'muzzle' is the middle barrel's muzzle "
                 "relative to the body pivot at 0 degrees elevation",
            colliders="body.hullPolygon / body.housingPolygon are relative to the body pivot; tower.polygon is "
                      "relative to the tower pivot (px, y up)",
            enemies="tanks.enemy[i] draws the enemy catalogue entry of the same index (enemyIndex / enemyEntry "
                    "name of the enemy enumeration); enemyEntries repeats that map",
            tracks="wheel positions are listed front (+x) first; the suggested trackType/trackAngle/tensRadius "
                   "make one closed loop front top -> under the wheels -> rear top; track.top/bottom are the outer "
                   "edges of that loop in y, px",
        ),
        files=index_files,
        tanks=dict(player=players, enemy=enemies),
        enemyEntries=[dict(index=rec["enemyIndex"], entry=rec["enemyEntry"], set=rec["set"]) for rec in enemies],
        mockups=["mockups/%s.svg" % loc for loc in terrain.LOCATIONS] + ["mockups/tanks_player.svg",
                                                                           "mockups/tanks_enemy.svg"],
    )
    assert len(entry_map) == 28
    # Flat entries for every tank part too, so each file of the art set appears in "files".
    for rec in players + enemies:
        for part, path in sorted(rec["files"].items()):
            e = dict(file=path, role="tank_" + part, tankSet=rec["set"], kind=rec["kind"])
            if part == "body":
                e.update(size=rec["body"]["size"], pivot=[0.5, 0.5])
            elif part == "tower":
                e.update(size=rec["tower"]["size"], pivot=[0.5, 0.5])
            elif part in ("gun", "gun2"):
                g = rec["gun"][0 if part == "gun" else 1]
                e.update(size=g["size"], pivot=g["pivot"], note="pivot at the breech; barrel(s) point +x")
            elif part == "wheel":
                e.update(size=rec["wheel"]["size"], pivot=[0.5, 0.5])
            elif part == "tread":
                e.update(size=rec["track"]["tile"], pivot=[0.5, 0.5], tiling="x",
                         note="track link tile for the track line's scrolling texture")
            elif part == "destroy":
                e.update(size=rec["destroy"]["size"], pivot=[0.5, 0.5])
            index_files.append(e)
    index_files.extend(dict(file=m, role="mockup", size=[SCREEN_W, SCREEN_H] if "tanks_" not in m else None,
                            note="check picture, not used by the game") for m in index["mockups"])
    assemble.lineup(players, "mockups/tanks_player.svg", 4)
    assemble.lineup(enemies, "mockups/tanks_enemy.svg", 6, 0.85)
    check_index(index_files)
    with open(os.path.join(ART_ROOT, "index.json"), "w", encoding="utf-8") as fh:
        json.dump(index, fh, indent=1)
        fh.write("\n")
    pairs = {"field": (0, "enemy_tank_3"), "desert": (1, "enemy_tank_3_sand"), "forest": (3, "enemy_tank_8"),
             "jungle": (7, "boss_tank_1_jungle"), "mountain": (5, "enemy_tank_10_mountain")}
    by_set = {rec["set"]: rec for rec in enemies}
    for loc, (pi, es) in pairs.items():
        battle_mockup(loc, players[pi], by_set[es])


if __name__ == "__main__":
    main()
