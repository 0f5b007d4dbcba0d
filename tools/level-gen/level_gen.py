#!/usr/bin/env python3
"""Writes every battle level of Cannon Ridge into assets/levels/.

    python3 tools/level-gen/level_gen.py [--out DIR] [--check] [--curve]

Ten story levels per location and one arcade level each. Every level has its own fixed seed,
so the output is the same on every run and a re-run only changes what the code changed.
--check regenerates into memory and reports files that differ from the ones on disk; --curve
prints the difficulty curve: each story level's enemies and their threat to the starting tank.

The ground is a row of control points 5 units apart that the game draws as a Catmull-Rom
curve. Each location has its character (rolling fields, long dunes, bumpy forest, jungle dips,
mountain climbs and plateaus); slopes are limited so a tank can climb them, and the start area
around the player's spawn is kept flat.
"""

import argparse
import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ENEMIES = os.path.join(ROOT, "assets", "catalogues", "enemies.json")
TANKS = os.path.join(ROOT, "assets", "catalogues", "tanks.json")

LOCATIONS = ["Field", "Desert", "Forest", "Jungle", "Mountain"]
STORY_LEVELS = 10
SPACING = 5.0            # x between control points
SAMPLES = 8              # curve samples between two control points (the ground collider's)
TENSION = 0.5
GROUND_START = -20.0     # first control point; the start fence stands 10 further
FLAT_END = 25.0          # the start area [-10, 25] stays flat
HILLS_FROM = FLAT_END + SPACING  # one level control step past the start area
BLEND = 20.0             # the hills fade in over this many units after the start area
LANDING = 7.0            # an enemy lands this far right of its spawn point
SCREEN_HALF = 12.5       # half the visible width at 16:9 (14 units high)
CAMERA_LEAD = 6.0        # the camera frames the tank this far left of centre

# Steepest slope of each location's hills, degrees; a tank climbs 30 at most.
MAX_SLOPE = {"Field": 17.0, "Desert": 20.0, "Forest": 22.0, "Jungle": 26.0, "Mountain": 27.0}

# The enemy types each location draws from. The first few are older types met before: with
# them the first levels of a new location stay within reach of the starting tank. The game
# sorts them by threat (see threat()); a level takes a window of three neighbours of that order.
LADDERS = {
    "Field": ["Enemy Tank 1", "Enemy Tank 2", "Enemy Tank 3", "Enemy Tank 4", "Enemy Tank 5",
              "Enemy Tank 6", "Enemy Tank 7", "Enemy Tank 8", "Enemy Tank 9", "Enemy Tank 10"],
    "Desert": ["Enemy Tank 3", "Enemy Tank 4", "Enemy Tank 5", "Enemy Tank 6", "Enemy Tank 8",
               "Enemy Tank 1 Sand", "Enemy Tank 9", "Enemy Tank 3 Sand"],
    "Forest": ["Enemy Tank 4", "Enemy Tank 5", "Enemy Tank 6", "Enemy Tank 8",
               "Enemy Tank 1 Sand", "Enemy Tank 3 Sand", "Enemy Tank 2 Snow",
               "Enemy Tank 10 Snow"],
    "Jungle": ["Enemy Tank 4", "Enemy Tank 5", "Enemy Tank 6", "Enemy Tank 8", "Enemy Tank 1 Sand",
               "Enemy Tank 2 Snow", "Enemy Tank 1 Jungle", "Enemy Tank 10 Snow",
               "Enemy Tank 4 Jungle", "Enemy Tank 9 Jungle"],
    "Mountain": ["Enemy Tank 4", "Enemy Tank 5", "Enemy Tank 6", "Enemy Tank 8", "Enemy Tank 1 Sand", "Enemy Tank 3 Sand",
                 "Enemy Tank 1 Jungle", "Enemy Tank 4 Jungle", "Enemy Tank 1 Mountain",
                 "Enemy Tank 9 Jungle", "Enemy Tank 6 Mountain", "Enemy Tank 10 Mountain"],
}
# The boss at the end of level 5 and of level 10.
BOSSES = {
    "Field": ("Boss Tank 1", "Boss Tank 2"),
    "Desert": ("Boss Tank 1 Sand", "Boss Tank 2 Sand"),
    "Forest": ("Boss Tank 2 Sand", "Boss Tank 2 Snow"),
    "Jungle": ("Boss Tank 2 Snow", "Boss Tank 1 Jungle"),
    "Mountain": ("Boss Tank 1 Jungle", "Boss Tank 2 Mountain"),
}

PALETTES = {
    "Field": {"fog": "#dff3ff", "tint": "#ffffff", "dust": "#c9b07a", "smoke": "#707070",
              "debris": "#5b4a32"},
    "Desert": {"fog": "#fff1d2", "tint": "#fff4e0", "dust": "#e3c27f", "smoke": "#8a7a66",
               "debris": "#8a5a2a"},
    "Forest": {"fog": "#e2f1df", "tint": "#eef6f0", "dust": "#a89a78", "smoke": "#666e6a",
               "debris": "#4a3a2a"},
    "Jungle": {"fog": "#d8f0d0", "tint": "#f2fff0", "dust": "#9a8a5a", "smoke": "#5e6a58",
               "debris": "#3e3222"},
    "Mountain": {"fog": "#e6eef6", "tint": "#eef4ff", "dust": "#c8ccd4", "smoke": "#7a7f88",
                 "debris": "#5a5e66"},
}
SKY_TINT = {"Field": "#ffffff", "Desert": "#fff8ee", "Forest": "#f4fbf4", "Jungle": "#f6fff2",
            "Mountain": "#f2f6ff"}

# far, middle, near: multiplier, y offset above the start ground, scale, sorting order
LAYERS = [((0.9, 0.9), 4.0, 2.2, -30), ((0.7, 0.8), 2.0, 1.8, -20), ((0.45, 0.6), 0.5, 1.5, -10)]
LAYER_FILES = ["far", "mid", "near"]
# Mountain levels climb high: the layers follow the camera up more closely there, so the
# silhouettes stay in view at the peaks.
LAYER_Y_MULTIPLIER = {"Mountain": [0.97, 0.94, 0.9]}


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def catmull_rom(points, samples=SAMPLES, tension=TENSION):
    """Samples the cardinal curve the game draws through the points (ends reflected)."""
    n = len(points)

    def at(i):
        if i < 0:
            return (2 * points[0][0] - points[1][0], 2 * points[0][1] - points[1][1])
        if i >= n:
            return (2 * points[-1][0] - points[-2][0], 2 * points[-1][1] - points[-2][1])
        return points[i]

    out = []
    for seg in range(n - 1):
        p0, p1, p2, p3 = at(seg - 1), at(seg), at(seg + 1), at(seg + 2)
        m1 = ((p2[0] - p0[0]) * tension, (p2[1] - p0[1]) * tension)
        m2 = ((p3[0] - p1[0]) * tension, (p3[1] - p1[1]) * tension)
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            h00, h10 = 2 * t3 - 3 * t2 + 1, t3 - 2 * t2 + t
            h01, h11 = -2 * t3 + 3 * t2, t3 - t2
            out.append((p1[0] * h00 + m1[0] * h10 + p2[0] * h01 + m2[0] * h11,
                        p1[1] * h00 + m1[1] * h10 + p2[1] * h01 + m2[1] * h11))
    out.append(points[-1])
    return out


def slopes(samples, x_from=-1e9, x_to=1e9):
    worst = 0.0
    for (ax, ay), (bx, by) in zip(samples, samples[1:]):
        if bx <= x_from or ax >= x_to:
            continue
        worst = max(worst, math.degrees(math.atan2(abs(by - ay), bx - ax)))
    return worst


def height_at(samples, x):
    for (ax, ay), (bx, by) in zip(samples, samples[1:]):
        if ax <= x <= bx:
            return ay + (by - ay) * (x - ax) / (bx - ax)
    return samples[-1][1] if x > samples[-1][0] else samples[0][1]


# --- Each location's hills: a raw height function of x, before the start area is flattened.

def waves(rng, parts):
    """A sum of sines, each (wavelength range, amplitude range), with random phases."""
    comps = [(rng.uniform(*wl), rng.uniform(*amp), rng.uniform(0, 2 * math.pi))
             for wl, amp in parts]
    return lambda x: sum(a * math.sin(2 * math.pi * x / wl + ph) for wl, a, ph in comps)


def field_hills(rng, length, strength):
    return waves(rng, [((45, 70), (2.0 * strength, 3.5 * strength)),
                       ((25, 35), (0.8 * strength, 1.5 * strength))])


def desert_dunes(rng, length, strength):
    # Long dunes: a gentle windward rise and a shorter lee face, by skewing a sine.
    wl = rng.uniform(80, 120)
    amp = rng.uniform(4.0, 6.5) * strength
    ph = rng.uniform(0, 1)
    ripple = waves(rng, [((18, 26), (0.3, 0.6))])

    def h(x):
        u = (x / wl + ph) % 1.0
        skew = u ** 1.6  # the crest comes late in every dune
        return amp * math.sin(2 * math.pi * skew) + ripple(x)
    return h


def forest_bumps(rng, length, strength):
    return waves(rng, [((40, 60), (2.0 * strength, 3.0 * strength)),
                       ((15, 20), (0.9 * strength, 1.3 * strength)),
                       ((22, 28), (0.4, 0.7))])


def jungle_dips(rng, length, strength):
    base = waves(rng, [((35, 50), (3.5 * strength, 5.0 * strength)),
                       ((14, 20), (0.8, 1.4))])
    dips = []
    x = FLAT_END + BLEND + rng.uniform(10, 30)
    while x < length - 40:
        dips.append((x, rng.uniform(3.5, 5.5) * strength, rng.uniform(6, 9)))
        x += rng.uniform(45, 75)
    return lambda x: base(x) - sum(d * math.exp(-((x - c) / w) ** 2) for c, d, w in dips)


def mountain_steps(rng, length, strength):
    # Climbs and plateaus: a walk of rising, level and falling stretches, then smoothed by
    # the slope limit and the curve.
    knots = [(0.0, 0.0)]
    x, y = 0.0, 0.0
    climbing = True
    while x < length + 40:
        if climbing:
            run = rng.uniform(25, 45)
            rise = run * math.tan(math.radians(rng.uniform(12, 20))) * strength
            # Mostly up, but the peaks stay within reach of the backdrop.
            up = (rng.random() < 0.65 or y < 4) and y < 22
            y += rise if up else -rise
        else:
            run = rng.uniform(20, 40)  # plateau
        x += run
        knots.append((x, y))
        climbing = not climbing

    def h(px):
        for (ax, ay), (bx, by) in zip(knots, knots[1:]):
            if ax <= px <= bx:
                return ay + (by - ay) * smoothstep((px - ax) / (bx - ax))
        return knots[-1][1]
    return h


CHARACTER = {"Field": field_hills, "Desert": desert_dunes, "Forest": forest_bumps,
             "Jungle": jungle_dips, "Mountain": mountain_steps}


def limit_slope(ys, max_deg):
    """Walks both ways so no step between two control points is steeper than max_deg."""
    step = SPACING * math.tan(math.radians(max_deg))
    ys = list(ys)
    for _ in range(2):
        for i in range(1, len(ys)):
            ys[i] = max(ys[i - 1] - step, min(ys[i - 1] + step, ys[i]))
    return ys


def make_ground(rng, location, length, strength, gentle):
    """Control points from GROUND_START to length; flat start, a quiet stretch at the end."""
    raw = CHARACTER[location](rng, length, strength)
    xs = [GROUND_START + i * SPACING for i in range(int((length - GROUND_START) / SPACING) + 1)]
    limit = MAX_SLOPE[location] * (0.75 if gentle else 1.0)
    step_limit = limit - 3.0
    x_end = xs[-1]
    for attempt in range(12):
        # The hills fade in after the start area and out before the end fence, so both fences
        # and the spawn stand on level ground.
        ys = []
        for x in xs:
            w = smoothstep((x - HILLS_FROM) / BLEND) * smoothstep((x_end - 20 - x) / BLEND)
            ys.append((raw(x) - raw(HILLS_FROM)) * w)
        ys = limit_slope(ys, step_limit)
        # The slope limit works on control steps; flatten the start area again after it.
        ys = [0.0 if x <= FLAT_END else y for x, y in zip(xs, ys)]
        pts = [(x, round(y, 2)) for x, y in zip(xs, ys)]
        curve = catmull_rom(pts)
        if slopes(curve) <= limit and slopes(curve, -10, FLAT_END) <= 3.0:
            return pts, curve
        step_limit -= 1.0  # the curve overshoots a little: limit the steps more
    raise RuntimeError(f"{location}: could not keep the slopes within {limit} degrees")


def end_fence_x(curve):
    return curve[-7][0] - 30


# --- Enemies
#
# The difficulty curve. A level's threat is the share of the starting tank's health (at base
# upgrades) that its enemies are expected to take, each fought alone: the seconds the tank needs
# to destroy the enemy (shells needed, one every reload plus a moment to aim, most of them
# hitting) times the damage the enemy deals meanwhile (a good part of its shells missing). The
# numbers are rough; they only need to order the enemies and the levels the way battles do.
PLAYER_HIT_SHARE = 0.8   # shells of the player that hit
PLAYER_AIM_SECONDS = 0.5  # between a reload and the shot
ENEMY_HIT_SHARE = 0.35   # shells of an enemy that hit
ENEMY_RELOAD_SPREAD = 0.5  # an enemy's reload runs up to a second longer: half on average

# Threat of the first levels of every location: the starting tank must win them. Field gives
# four such levels to learn the game on; each location after it opens a little harder.
OPENING = {"Field": [0.15, 0.25, 0.35, 0.45], "Desert": [0.26, 0.33, 0.40],
           "Forest": [0.28, 0.35, 0.42], "Jungle": [0.30, 0.37, 0.44],
           "Mountain": [0.32, 0.39, 0.46]}
# Threat of the regular enemies from the first level after the opening to level 10: by then a
# player has upgrades and a better tank (roughly: Field the first tank upgraded, Desert the
# second or third, Forest the fourth or fifth, Jungle the sixth or seventh, Mountain the best),
# so the curve grows faster than the starting tank could follow.
REGULAR_FROM_TO = {"Field": (0.6, 2.0), "Desert": (0.8, 3.5), "Forest": (1.0, 5.0),
                   "Jungle": (1.3, 8.0), "Mountain": (1.6, 14.0)}
# A boss level keeps this share of the regular threat besides its boss, so it is the hardest
# level of its half.
BOSS_LEVEL_REGULARS = 0.6
# Enemies in a level: a few in the opening, then more with every level and location.
OPENING_COUNTS = {"Field": [3, 4, 4, 5]}
OPENING_COUNTS_OTHERS = [3, 4, 5]
# The picked threat may miss the aim by this share before the picks are changed.
THREAT_SLACK = 0.08


def load_enemies():
    with open(ENEMIES, encoding="utf-8") as f:
        tanks = json.load(f)["enemyTanks"]
    return tanks


def load_starting_tank():
    with open(TANKS, encoding="utf-8") as f:
        return json.load(f)["tankDataItems"][0]


def threat(enemy, tank):
    """Share of the tank's base health one enemy takes in a duel (see the notes above)."""
    power = tank["tankPowerItems"][0]
    health = tank["tankArmorItems"][0]["health"]
    damage = power["gunDamage"] * (2 if tank["isDoubleShot"] else 1)
    shots = math.ceil(enemy["health"] / damage)
    seconds = shots * (power["gunReloadTime"] + PLAYER_AIM_SECONDS) / PLAYER_HIT_SHARE
    shells = 2 if enemy["isDoubleShoot"] else 1
    taken = (seconds * enemy["damage"] * shells * ENEMY_HIT_SHARE
             / (enemy["timeReload"] + ENEMY_RELOAD_SPREAD))
    return taken / health


def level_plan(location, number):
    """(threat of the regular enemies, their count) of a story level."""
    loc_i = LOCATIONS.index(location)
    opening = OPENING[location]
    if number <= len(opening):
        return opening[number - 1], OPENING_COUNTS.get(location, OPENING_COUNTS_OTHERS)[number - 1]
    first, last = REGULAR_FROM_TO[location]
    steps = STORY_LEVELS - len(opening)
    t = (number - len(opening) - 1) / max(1, steps - 1)
    aim = first * (last / first) ** t  # the same rise from level to level
    count = 4 + loc_i // 2 + round((number - len(opening) - 1) * 0.7)
    if number in (5, 10):
        aim *= BOSS_LEVEL_REGULARS
        count -= 1  # the boss takes a regular's place
    return aim, count


def story_enemies(rng, catalogue, starting, location, number):
    """Catalogue indices of the level's regular enemies, weakest first, and its boss (or None)."""
    index_of = {t["name"]: i for i, t in enumerate(catalogue)}
    ladder = sorted(LADDERS[location], key=lambda n: threat(catalogue[index_of[n]], starting))
    cost = [threat(catalogue[index_of[n]], starting) for n in ladder]
    aim, count = level_plan(location, number)
    boss = None
    if number in (5, 10):
        boss = index_of[BOSSES[location][0 if number == 5 else 1]]
    if location == "Field" and number == 1:
        return [index_of["Enemy Tank 1"]] * 3, None  # the first battle: the basic tank only
    # The window: the strongest type that a level of even enemies could hold, and two below it.
    each = aim / count
    top = max([i for i, c in enumerate(cost) if c <= each * 1.25] or [0])
    top = max(top, min(2, len(ladder) - 1))
    window = [top - 2, top - 1, top]
    picks = [rng.choices(window, weights=[2, 3, 5])[0] for _ in range(count)]
    # Trade single enemies up or down the ladder until the threat is close to the aim.
    for _ in range(8 * count):
        total = sum(cost[i] for i in picks)
        if total > aim * (1 + THREAT_SLACK):
            k = max(range(count), key=lambda j: (picks[j], j))
            if picks[k] == 0:
                break
            picks[k] -= 1
        elif total < aim * (1 - THREAT_SLACK):
            k = min(range(count), key=lambda j: (picks[j], j))
            if picks[k] >= min(top + 2, len(ladder) - 1):
                break
            picks[k] += 1
        else:
            break
    # Weakest first, so a level builds up to its end.
    return [index_of[ladder[i]] for i in sorted(picks)], boss


def level_threat(catalogue, starting, spawns):
    return sum(threat(catalogue[s["indexEnemy"]], starting) for s in spawns)


def place_spawns(rng, curve, regular, boss):
    """Spawn points spread along the ground; the boss last, behind a marker area."""
    start = CAMERA_LEAD + SCREEN_HALF + 12  # first enemy out of view at the start
    last = end_fence_x(curve) - LANDING - 4
    slots = len(regular) + (1 if boss is not None else 0)
    span = last - start
    gap = span / max(1, slots)
    points, markers = [], []
    for i, idx in enumerate(regular):
        x = start + gap * i + rng.uniform(0, gap * 0.4)
        points.append({"x": round(x, 2), "y": round(height_at(curve, x) + 1.5, 2),
                       "indexEnemy": idx})
    if boss is not None:
        x = last
        points.append({"x": round(x, 2), "y": round(height_at(curve, x) + 1.5, 2),
                       "indexEnemy": boss})
        # The boss's point comes into view when the tank is about 18.5 units short of it; the
        # marker area ends there, so the label shows just before the boss rolls in.
        width = 10.0
        reach = CAMERA_LEAD + SCREEN_HALF
        markers.append({"x": round(x - reach - width / 2, 2), "width": width,
                        "height": 14.0})
    return points, markers


# --- Level files

def backdrop(location):
    loc = location.lower()
    layers = []
    for i, ((mul, yoff, scale, order), name) in enumerate(zip(LAYERS, LAYER_FILES)):
        if location in LAYER_Y_MULTIPLIER:
            mul = (mul[0], LAYER_Y_MULTIPLIER[location][i])
        layers.append({"art": f"terrain/{loc}/{name}.svg", "parallaxEffectMultiplier": list(mul),
                       "yOffset": yoff, "scale": scale, "sortingOrder": order})
    return {"art": f"terrain/{loc}/sky.svg", "tint": SKY_TINT[location]}, layers


def level_doc(location, mode, number, pts, spawns, markers):
    sky, layers = backdrop(location)
    name = f"Arcade {location}" if mode == "Arcade" else f"Story {location} {number}"
    lowest = min(y for _, y in pts)
    doc = {
        "name": name,
        "mode": mode,
        "location": location,
        "arcade": mode == "Arcade",
    }
    if mode == "Story":
        doc["number"] = number
    doc.update({
        "ground": {
            "profile": f"{location[0].lower()}{location[1:]}Platform",
            "tension": TENSION,
            "samplesPerSegment": SAMPLES,
            "bottomY": round(math.floor(lowest) - 15.0, 2),
            "controlPoints": [[x, y] for x, y in pts],
        },
        "sky": sky,
        "layers": layers,
        "palette": PALETTES[location],
        "spawnPoints": spawns,
        "bossMarkers": markers,
    })
    return doc


def story_level(catalogue, starting, location, number):
    loc_i = LOCATIONS.index(location)
    rng = random.Random(1000 + loc_i * 100 + number)
    progress = (loc_i * STORY_LEVELS + number - 1) / (len(LOCATIONS) * STORY_LEVELS - 1)
    length = 160 + 220 * progress  # end x: 180 to 400 units of ground
    strength = 0.75 + 0.35 * (number - 1) / (STORY_LEVELS - 1)
    pts, curve = make_ground(rng, location, length, strength, gentle=False)
    regular, boss = story_enemies(rng, catalogue, starting, location, number)
    spawns, markers = place_spawns(rng, curve, regular, boss)
    return level_doc(location, "Story", number, pts, spawns, markers)


def arcade_level(location):
    loc_i = LOCATIONS.index(location)
    rng = random.Random(5000 + loc_i)
    pts, _ = make_ground(rng, location, 1200, 0.8, gentle=True)
    return level_doc(location, "Arcade", 0, pts, [], [])


def render(doc):
    # One control point per line keeps diffs readable without making the file long.
    text = json.dumps(doc, indent=1)
    text = re.sub(r"\[\s*(-?[0-9.e+-]+),\s*(-?[0-9.e+-]+)\s*\]", r"[\1, \2]", text)
    return text + "\n"


def all_levels():
    catalogue = load_enemies()
    starting = load_starting_tank()
    out = {}
    for location in LOCATIONS:
        folder = location.lower()
        for n in range(1, STORY_LEVELS + 1):
            out[f"{folder}/story_{n}.json"] = render(story_level(catalogue, starting, location, n))
        out[f"{folder}/arcade.json"] = render(arcade_level(location))
    return out


def print_curve():
    """The difficulty curve: per story level its enemies and their threat to the starting tank."""
    catalogue = load_enemies()
    starting = load_starting_tank()
    for location in LOCATIONS:
        for n in range(1, STORY_LEVELS + 1):
            doc = story_level(catalogue, starting, location, n)
            names = [catalogue[s["indexEnemy"]]["name"].replace("Enemy Tank ", "")
                     for s in doc["spawnPoints"]]
            print(f"{location:9} {n:2}  threat {level_threat(catalogue, starting, doc['spawnPoints']):5.2f}"
                  f"  {len(names):2} enemies: {', '.join(names)}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "levels"))
    ap.add_argument("--check", action="store_true", help="report files that differ; write none")
    ap.add_argument("--curve", action="store_true",
                    help="print each story level's enemies and threat; write none")
    args = ap.parse_args()
    if args.curve:
        print_curve()
        return 0
    levels = all_levels()
    stale = []
    for rel, text in sorted(levels.items()):
        path = os.path.join(args.out, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                f.write(text)
            os.replace(path + ".tmp", path)
    if args.check:
        for rel in stale:
            print(f"stale: {rel}")
        return 1 if stale else 0
    print(f"{len(levels)} levels, {len(stale)} written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
