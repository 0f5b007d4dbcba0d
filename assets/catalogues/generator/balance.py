#!/usr/bin/env python3
"""Writes the catalogue files of Cannon Ridge from the balance tables below.

The JSON files beside this folder are what the game reads; this script is how their numbers were
worked out (price and stat curves per upgrade level, coins and experience per enemy). Change a
table here and run it to rebalance, or edit the JSON by hand for one-off tweaks (a later run
overwrites them). The game checks the files when it starts; run the catalogue tests after an edit.
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

def r10(v): return int(round(v / 10.0)) * 10
def r5(v): return int(round(v / 5.0)) * 5

BOOSTERS = ["Shield", "Repair Kit", "Fast Reload", "Power Increase", "Air Strike"]
BOOSTER_KEYS = ["shield", "repair_kit", "fast_reload", "power_increase", "air_strike"]

# name, id, hull, scheme, (primary, secondary, accent), shells, dmg, reload, scatter,
# speed, accel, decel, health, moveTorque, fireTorque, up, down, angSpeed, bullet
TANKS = [
 ("Scout", "scout", "tank01_scout", "light", "olive", ("#8a9a3e", "#5e6a2c", "#f2c230"), 1, 20, 1.60, 70, 330, 1.10, 0.75, 200, 120, 12, 30, 8, 45, 18.0),
 ("Dune Runner", "dune_runner", "tank02_dune", "light", "desert sand", ("#d8b46a", "#9a7a44", "#d0452f"), 1, 24, 1.55, 72, 340, 1.05, 0.75, 240, 140, 14, 32, 8, 46, 18.5),
 ("Cobalt", "cobalt", "tank03_cobalt", "light", "cobalt blue", ("#4f86b8", "#2f5478", "#ffd24a"), 1, 28, 1.50, 74, 345, 1.00, 0.75, 280, 160, 16, 33, 9, 48, 19.0),
 ("Woodland", "woodland", "tank04_woodland", "medium", "forest camo", ("#5e8a3e", "#3b5a2a", "#f0e6b0"), 1, 34, 1.70, 75, 320, 1.15, 0.80, 320, 180, 20, 34, 9, 46, 19.5),
 ("Twin Fang", "twin_fang", "tank05_twinfang", "medium", "red and black", ("#cf3a34", "#2b2b33", "#ffd84a"), 2, 24, 2.00, 72, 320, 1.15, 0.80, 360, 200, 24, 33, 9, 44, 20.0),
 ("Arctic Fox", "arctic_fox", "tank06_arctic", "medium", "arctic", ("#e9f0f4", "#8aa2b6", "#4aa6e0"), 1, 46, 1.80, 78, 325, 1.10, 0.80, 420, 220, 26, 32, 9, 44, 20.5),
 ("Phantom", "phantom", "tank07_phantom", "heavy", "purple", ("#8050c8", "#3f2a66", "#6ff0d8"), 1, 50, 1.75, 82, 300, 1.25, 0.85, 480, 250, 28, 34, 10, 42, 21.0),
 ("Trident", "trident", "tank08_trident", "heavy", "teal", ("#2aa294", "#1f5a55", "#ff8a3a"), 3, 24, 2.20, 74, 295, 1.30, 0.90, 540, 270, 32, 34, 9, 42, 21.0),
 ("Titan", "titan", "tank09_titan", "heavy", "gunmetal", ("#4d5a58", "#2b3434", "#a6e83a"), 1, 78, 2.20, 80, 280, 1.45, 0.95, 680, 300, 36, 28, 7, 36, 22.0),
 ("Sovereign", "sovereign", "tank10_sovereign", "flagship", "royal gold", ("#e4b43c", "#6a4520", "#d8342c"), 1, 80, 2.00, 84, 300, 1.35, 0.95, 780, 320, 38, 32, 8, 40, 23.0),
]
OPEN = [0, 10, 20, 32, 45, 60, 80, 100, 125, 150]
BUY = [0, 600, 1300, 2200, 3300, 4600, 6100, 7800, 9800, 12000]
POWER_P = [0, 100, 220, 380, 600]
ENGINE_P = [0, 80, 180, 320, 500]
ARMOR_P = [0, 90, 200, 350, 550]
BOOSTER_BUY = [10, 8, 10, 12, 15]
BOOSTER_UP = [0, 150, 300, 500, 800]

tanks = []
for i, t in enumerate(TANKS):
    (name, tid, art, hull, scheme, cols, shells, dmg, rel, sc, spd, acc, dec, hp, mt, ft, up, down, ang, bs) = t
    f = 1 + 0.5 * i
    item = {
        "name": name, "openPrice": OPEN[i], "buyPrice": BUY[i], "levelOpen": i + 1,
        "tankTemplate": "tank/" + tid, "hangarTankTemplate": "hangar/" + tid,
        "localizeTankName": "tank_name_" + tid,
        "moveTorque": mt, "fireTorque": ft, "gunUpAng": up, "gunDownAng": down,
        "gunAngSpeed": ang, "bulletSpeed": bs,
        "isDoubleShot": shells == 2, "isTripleShot": shells == 3,
        "tankPowerItems": [
            {"price": r10(POWER_P[n] * f), "gunDamage": int(round(dmg * (1 + 0.12 * n))),
             "gunReloadTime": round(rel * (1 - 0.05 * n), 2),
             "gunScatterPercent": min(100, sc + 4 * n)} for n in range(5)],
        "tankEngineItems": [
            {"price": r10(ENGINE_P[n] * f), "maxSpeed": int(round(spd * (1 + 0.05 * n))),
             "timeAccel": round(acc * (1 - 0.07 * n), 2),
             "timeDecel": round(dec * (1 - 0.05 * n), 2)} for n in range(5)],
        "tankArmorItems": [
            {"price": r10(ARMOR_P[n] * f), "health": r5(hp * (1 + 0.15 * n))} for n in range(5)],
        "tankBoosterDatas": [
            {"name": BOOSTERS[j], "price": int(round(BOOSTER_BUY[j] * (1 + 0.15 * i))),
             "upgradeBoosters": [{"price": r10(BOOSTER_UP[n] * (1 + 0.3 * i))} for n in range(5)]}
            for j in range(5)],
        "look": {"scheme": scheme, "primaryColor": cols[0], "secondaryColor": cols[1],
                 "accentColor": cols[2], "hullStyle": hull, "barrelCount": shells, "artSet": art},
    }
    tanks.append(item)

def shade(c, k):
    v = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % max(0, min(255, round(x * (1 + k)))) for x in v)

SCHEMES = {
    "raider": ("#6b7180", "#3a3e48", "#e0392f"),
    "sand": ("#c99a5a", "#7a5634", "#b3261e"),
    "snow": ("#dfe6ee", "#6f8296", "#d7263d"),
    "jungle": ("#3f6e3a", "#1f3a22", "#f2c618"),
    "mountain": ("#6e7f99", "#3a4558", "#ff7a1a"),
    "pvp": ("#2e2f36", "#17181c", "#f0c23a"),
}
HULL = {  # moveTorque, fireTorque, up, down, angSpeed, accel, decel
    "light": (100, 10, 35, 10, 32, 1.4, 0.9),
    "medium": (140, 14, 32, 9, 30, 1.6, 1.0),
    "heavy": (180, 18, 30, 8, 28, 1.9, 1.2),
    "boss": (240, 24, 28, 8, 25, 2.2, 1.4),
}
# name, hull, scheme, speed, health, damage, reload, scatter, bullet, shells, guns, coins, exp
ENEMIES = [
 ("Enemy Tank 1", "light", "raider", 200, 50, 10, 3.6, 45, 16.0, 1, 1, 10, 10),
 ("Enemy Tank 2", "light", "raider", 210, 60, 12, 3.5, 48, 16.5, 1, 1, 12, 12),
 ("Enemy Tank 3", "light", "raider", 200, 75, 14, 3.4, 50, 17.0, 1, 1, 15, 14),
 ("Enemy Tank 4", "medium", "raider", 190, 90, 16, 3.3, 52, 17.0, 1, 1, 18, 16),
 ("Enemy Tank 5", "medium", "raider", 220, 100, 17, 3.1, 55, 17.5, 1, 1, 20, 18),
 ("Enemy Tank 6", "medium", "raider", 180, 110, 20, 3.4, 55, 18.0, 1, 1, 22, 20),
 ("Enemy Tank 7", "medium", "raider", 230, 120, 18, 3.0, 58, 18.0, 1, 1, 25, 22),
 ("Enemy Tank 8", "heavy", "raider", 190, 140, 22, 3.3, 56, 18.0, 1, 1, 28, 25),
 ("Enemy Tank 9", "heavy", "raider", 185, 160, 24, 3.3, 60, 18.5, 1, 1, 30, 28),
 ("Enemy Tank 10", "heavy", "raider", 170, 190, 20, 3.6, 58, 18.5, 1, 2, 36, 32),
 ("Boss Tank 1", "boss", "raider warlord", 160, 500, 30, 2.8, 65, 19.0, 1, 1, 120, 90),
 ("Boss Tank 2", "boss", "raider warlord", 155, 650, 24, 3.0, 62, 19.5, 2, 1, 150, 110),
 ("Enemy Tank 1 Sand", "light", "sand", 215, 150, 22, 3.2, 58, 18.5, 1, 1, 32, 30),
 ("Enemy Tank 3 Sand", "light", "sand", 205, 190, 26, 3.1, 60, 19.0, 1, 1, 38, 34),
 ("Enemy Tank 2 Snow", "light", "snow", 210, 230, 30, 3.0, 62, 19.5, 1, 1, 44, 40),
 ("Enemy Tank 10 Snow", "heavy", "snow", 175, 300, 28, 3.4, 62, 20.0, 1, 2, 55, 50),
 ("Enemy Tank 1 Jungle", "light", "jungle", 225, 280, 34, 2.9, 64, 20.0, 1, 1, 52, 48),
 ("Enemy Tank 4 Jungle", "medium", "jungle", 205, 340, 38, 2.9, 66, 20.5, 1, 1, 60, 55),
 ("Enemy Tank 9 Jungle", "heavy", "jungle", 190, 400, 44, 3.0, 68, 21.0, 1, 1, 68, 62),
 ("Enemy Tank 1 Mountain", "light", "mountain", 225, 380, 42, 2.8, 68, 21.0, 1, 1, 64, 60),
 ("Enemy Tank 6 Mountain", "medium", "mountain", 185, 470, 48, 2.9, 70, 21.5, 1, 1, 74, 68),
 ("Enemy Tank 10 Mountain", "heavy", "mountain", 175, 540, 54, 3.0, 70, 22.0, 1, 1, 82, 76),
 ("Boss Tank 1 Sand", "boss", "sand warlord", 165, 800, 40, 2.7, 66, 20.0, 1, 1, 180, 140),
 ("Boss Tank 2 Sand", "boss", "sand warlord", 160, 950, 32, 2.9, 66, 20.0, 2, 1, 210, 160),
 ("Boss Tank 2 Snow", "boss", "snow warlord", 160, 1200, 36, 2.9, 68, 20.5, 2, 1, 250, 190),
 ("Boss Tank 1 Jungle", "boss", "jungle warlord", 170, 1500, 56, 2.6, 70, 21.5, 1, 1, 300, 230),
 ("Boss Tank 2 Mountain", "boss", "mountain warlord", 165, 1900, 50, 2.7, 72, 22.0, 2, 1, 360, 280),
 ("Enemy Tank Pvp 1", "medium", "pvp", 240, 420, 44, 2.5, 72, 21.0, 1, 1, 90, 80),
]
enemies = []
for (name, hull, scheme, spd, hp, dmg, rel, sc, bs, shells, guns, coins, exp) in ENEMIES:
    mt, ft, up, down, ang, acc, dec = HULL[hull]
    sid = name.lower().replace(" ", "_")
    base = scheme.replace(" warlord", "")
    cols = SCHEMES[base]
    if scheme.endswith("warlord"):
        # Bosses wear a darker coat so their markings stand out.
        cols = (shade(cols[0], -0.2), shade(cols[1], -0.2), cols[2])
    enemies.append({
        "name": name, "maxSpeed": spd, "timeAcceleration": acc, "timeDeceleration": dec,
        "health": hp, "damage": dmg, "moveTorque": mt, "fireTorque": ft,
        "gunUpAng": up, "gunDownAng": down, "gunAngSpeed": ang, "timeReload": rel,
        "gunScatterPercent": sc, "bulletSpeed": bs, "shootDelay": 0,
        "isDoubleShoot": shells == 2, "isTripleShot": shells == 3,
        "enemyTemplate": "enemy/" + sid, "coins": r5(coins * 1.5), "experience": exp,
        "look": {"scheme": scheme, "primaryColor": cols[0], "secondaryColor": cols[1],
                 "accentColor": cols[2], "hullStyle": hull, "barrelCount": shells,
                 "gunCount": guns, "artSet": sid},
    })

levels = [{"level": n, "ExpToNextLevel": r10(100 + 55 * (n - 1) + 2.5 * (n - 1) ** 2)}
          for n in range(1, 31)]

boosters = [
    {"name": "Shield", "withTimer": True, "upgrade": [(5, 0), (6, 0), (7, 0), (8, 0), (10, 0)]},
    {"name": "Repair Kit", "withTimer": False, "upgrade": [(0, 25), (0, 30), (0, 35), (0, 40), (0, 50)]},
    {"name": "Fast Reload", "withTimer": True, "upgrade": [(8, 30), (9, 35), (10, 40), (11, 45), (12, 50)]},
    {"name": "Power Increase", "withTimer": True, "upgrade": [(8, 25), (9, 30), (10, 40), (11, 50), (12, 60)]},
    {"name": "Air Strike", "withTimer": False, "upgrade": [(0, 30), (0, 36), (0, 44), (0, 52), (0, 60)]},
]
booster_items = []
for b, key in zip(boosters, BOOSTER_KEYS):
    booster_items.append({
        "name": b["name"], "image": "ui/icon_booster_" + key,
        "LocalizeBoosterName": "booster_" + key + "_name",
        "LocalizeBoosterDescription": "booster_" + key + "_description",
        "withTimer": b["withTimer"],
        "upgrade": [{"timer": t, "percent": p} for (t, p) in b["upgrade"]],
    })

rewards = [{"Type": "Diamonds", "Amount": a} for a in [5, 8, 10, 12]] + \
    [{"Type": "MediumLootBox", "Amount": 1}] + \
    [{"Type": "Diamonds", "Amount": a} for a in [15, 18, 20, 25]] + \
    [{"Type": "LargeLootBox", "Amount": 1}]

loot = {
    "lootItems": [{"lootName": n, "lootObject": "loot/card_" + k} for n, k in [
        ("Coins", "coins"), ("Diamonds", "diamonds"), ("UpgradeTank", "upgrade_tank"),
        ("Booster", "booster"), ("UpgradeBooster", "upgrade_booster"), ("Tank", "tank")]],
    "lootBoxes": [
        {"name": "small", "weights": [15, 15, 25, 45], "coins": {"min": 30, "max": 50},
         "diamonds": {"min": 3, "max": 5}},
        {"name": "medium", "weights": [5, 5, 20, 50, 20], "coins": {"min": 200, "max": 400},
         "diamonds": {"min": 10, "max": 20}},
        {"name": "large", "weights": [2, 2, 2, 2, 2, 90], "coins": {"min": 500, "max": 800},
         "diamonds": {"min": 20, "max": 30}},
    ],
}

def flat(v):
    return not isinstance(v, (dict, list)) or (
        isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v))

def dumps(v, ind=0):
    pad = "  " * ind
    if isinstance(v, dict):
        if all(flat(x) for x in v.values()) and len(json.dumps(v)) <= 96 - len(pad):
            return json.dumps(v)
        items = [pad + "  " + json.dumps(k) + ": " + dumps(x, ind + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(flat(x) for x in v) or len(json.dumps(v)) <= 96 - len(pad):
            return json.dumps(v)
        items = [pad + "  " + dumps(x, ind + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(v)

def write(name, obj):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(dumps(obj) + "\n")

write("tanks.json", {"tankDataItems": tanks})
write("enemies.json", {"enemyTanks": enemies})
write("player_levels.json", {"playerLevelsItem": levels})
write("boosters.json", {"boosterItems": booster_items})
write("rewards.json", {"rewardItems": rewards})
write("loot_table.json", loot)
