# The sound recipes of the game, written as data. Edit here and run again, or edit the JSON.
import json, os
# Writes the recipes next to this folder: python3 assets/sounds/generator/make_sounds.py
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
os.makedirs(out, exist_ok=True)

def env(a=0.002, d=0.05, s=0.0, r=0.05, c=1):
    e = {"attack": a, "decay": d, "sustain": s, "release": r}
    if c != 1: e["curve"] = c
    return e

COMMENTS = {
    "buttonClick": "A crisp, short tick for every button.",
    "buttonClickExit": "A softer, falling tick for closing a window or going back.",
    "tankUpgrade": "A wrench clank, then a rising square-wave arpeggio.",
    "scrollTanks": "A short airy whoosh as the roster slides.",
    "bulletHitPlatform": "A dull thud of a shell in the ground, with a little scattered dirt.",
    "tankExplosion": "A big, driven boom with a long rumble and crackle.",
    "moveLootCard": "A paper swish ending in a light tap.",
    "coinsGet": "The classic two-note coin.",
    "coinsAdd": "A tiny tink, played again and again while a coin count runs up.",
    "diamondsGet": "A sparkling run of sine bells with echo.",
    "diamondsAdd": "A single glassy ping for each diamond counted.",
    "lootBoxGet": "A swelling pad that opens up into a bright arpeggio.",
    "lootBoxAdd": "A soft landing thump and two bell notes.",
    "purchaseDone": "A register click and a two-bell ka-ching.",
    "purchaseTank": "A short brassy fanfare for a new tank.",
    "openLootBox": "A rising hiss, a pop and a shower of sparkles.",
    "claimPresents": "A cheerful four-note jingle with bells.",
    "boosterUpgrade": "A wobbling power-up sweep with a sparkle at the top.",
    "boosterSet": "A click and lock as a booster goes into its slot.",
    "levelUpFill": "A bubbling tone that rises as the bar fills.",
    "bulletHitTank1": "A shell ringing off armour (bright).",
    "bulletHitTank2": "A shell ringing off armour (dark).",
    "bulletHitTank3": "A shell ringing off armour (high).",
    "bulletHitTank4": "A shell ringing off armour (heavy, four partials).",
    "airplaneBombExplosion": "A deeper, longer blast than a tank's, with a rolling rumble.",
    "engineIdle": "A loop: slow diesel chug at idle.",
    "engineMove": "A loop: faster engine with track rattle.",
    "gunShotLight": "A light cannon: sharp crack, short body.",
    "gunShotMedium": "A medium cannon: fuller body and more room.",
    "gunShotHeavy": "A heavy cannon: deep boom and a long tail.",
    "menuMusic": "The menu loop: C G Am F at 112 bpm, 16 bars, pad, bass, lead, bells and drums.",
}

def save(name, recipe):
    recipe = {"name": name, "comment": COMMENTS[name], **recipe}
    with open(f"{out}/{name}.json", "w") as f:
        json.dump(recipe, f, indent=2)
        f.write("\n")

def clang(start, freqs, decay, gain, seed_shift=0):
    return [{"wave": "sine", "freq": fr, "start": start, "duration": 0.001,
             "env": env(0.001, 0, 1, decay * (1 - 0.15 * i), 2.5), "gain": gain / (1 + 0.6 * i)}
            for i, fr in enumerate(freqs)]

# --- interface ---
save("buttonClick", {"seed": 1, "normalize": 0.7, "parts": [
    {"wave": "sine", "freq": 1900, "freqEnd": 1100, "slideTime": 0.02, "duration": 0.004, "env": env(0.001, 0.02, 0, 0.03, 2)},
    {"wave": "noise", "duration": 0.003, "highpass": 3500, "env": env(0.0005, 0.004, 0, 0.006), "gain": 0.35}]})
save("buttonClickExit", {"seed": 2, "normalize": 0.7, "parts": [
    {"wave": "triangle", "freq": 900, "freqEnd": 420, "slideTime": 0.05, "duration": 0.02, "env": env(0.001, 0.03, 0.3, 0.05, 2)},
    {"wave": "noise", "duration": 0.003, "highpass": 2500, "lowpass": 7000, "env": env(0.0005, 0.004, 0, 0.006), "gain": 0.3}]})
save("scrollTanks", {"seed": 3, "normalize": 0.6, "parts": [
    {"wave": "noise", "duration": 0.16, "lowpass": 500, "lowpassEnd": 3200, "poles": 2, "highpass": 300, "env": env(0.08, 0.05, 0.6, 0.14)},
    {"wave": "sine", "freq": 180, "freqEnd": 320, "duration": 0.15, "env": env(0.06, 0.05, 0.5, 0.1), "gain": 0.25}]})
save("moveLootCard", {"seed": 4, "normalize": 0.55, "parts": [
    {"wave": "noise", "duration": 0.07, "lowpass": 2600, "lowpassEnd": 1100, "highpass": 700, "env": env(0.025, 0.03, 0.5, 0.08)},
    {"wave": "noise", "start": 0.1, "duration": 0.004, "highpass": 2000, "lowpass": 5000, "env": env(0.001, 0.01, 0, 0.02), "gain": 0.4}]})

# --- currency ---
save("coinsGet", {"seed": 5, "normalize": 0.65, "parts": [
    {"wave": "square", "note": "B5", "duration": 0.07, "lowpass": 7000, "env": env(0.002, 0.03, 0.6, 0.01)},
    {"wave": "square", "note": "E6", "start": 0.075, "duration": 0.05, "lowpass": 7000, "env": env(0.002, 0.25, 0, 0.25, 1.5)}],
    "effects": [{"type": "delay", "time": 0.08, "feedback": 0.2, "mix": 0.2}]})
save("coinsAdd", {"seed": 6, "normalize": 0.55, "parts": [
    {"wave": "triangle", "note": "E7", "duration": 0.002, "env": env(0.001, 0, 1, 0.09, 2.5)},
    {"wave": "sine", "note": "B6", "duration": 0.002, "env": env(0.001, 0, 1, 0.07, 2), "gain": 0.6},
    {"wave": "noise", "duration": 0.002, "highpass": 5000, "env": env(0.0005, 0.002, 0, 0.004), "gain": 0.2}]})
save("diamondsGet", {"seed": 7, "normalize": 0.65, "parts": [
    {"wave": "sine", "note": n, "start": 0.045 * i, "duration": 0.01, "detune": 6,
     "env": env(0.002, 0, 1, 0.45 - 0.05 * i, 2), "gain": 0.8} for i, n in enumerate(["E6", "G#6", "B6", "E7", "G#7"])] + [
    {"wave": "triangle", "note": "E5", "duration": 0.2, "env": env(0.01, 0.1, 0.3, 0.3), "gain": 0.3}],
    "effects": [{"type": "delay", "time": 0.11, "feedback": 0.3, "mix": 0.25}, {"type": "reverb", "room": 0.5, "mix": 0.25}]})
save("diamondsAdd", {"seed": 8, "normalize": 0.6, "parts": [
    {"wave": "sine", "note": "C7", "duration": 0.003, "detune": 5, "env": env(0.001, 0, 1, 0.3, 2.5)},
    {"wave": "sine", "note": "G7", "duration": 0.003, "env": env(0.001, 0, 1, 0.2, 2.5), "gain": 0.5}],
    "effects": [{"type": "reverb", "room": 0.3, "mix": 0.2}]})

# --- loot boxes, presents, purchases ---
save("lootBoxGet", {"seed": 9, "normalize": 0.7, "parts": [
    {"wave": "saw", "note": "G3", "duration": 0.5, "detune": 12, "lowpass": 400, "lowpassEnd": 3500, "poles": 2, "env": env(0.15, 0.2, 0.7, 0.4), "gain": 0.5},
    {"wave": "saw", "note": "D4", "duration": 0.5, "detune": 10, "lowpass": 400, "lowpassEnd": 3500, "poles": 2, "env": env(0.15, 0.2, 0.7, 0.4), "gain": 0.4}] + [
    {"wave": "triangle", "note": n, "start": 0.3 + 0.06 * i, "duration": 0.01, "env": env(0.002, 0, 1, 0.35, 2), "gain": 0.45}
    for i, n in enumerate(["G5", "B5", "D6", "G6"])],
    "effects": [{"type": "reverb", "room": 0.55, "mix": 0.3}]})
save("lootBoxAdd", {"seed": 10, "normalize": 0.7, "parts": [
    {"wave": "sine", "freq": 160, "freqEnd": 55, "slideTime": 0.12, "duration": 0.05, "env": env(0.002, 0.05, 0.4, 0.15, 2), "drive": 1},
    {"wave": "noise", "duration": 0.02, "lowpass": 1500, "env": env(0.001, 0.03, 0, 0.05), "gain": 0.4},
    {"wave": "triangle", "note": "C6", "start": 0.06, "duration": 0.01, "env": env(0.002, 0, 1, 0.35, 2), "gain": 0.5},
    {"wave": "triangle", "note": "G6", "start": 0.11, "duration": 0.01, "env": env(0.002, 0, 1, 0.3, 2), "gain": 0.35}],
    "effects": [{"type": "reverb", "room": 0.35, "mix": 0.15}]})
save("purchaseDone", {"seed": 11, "normalize": 0.7, "parts": [
    {"wave": "noise", "duration": 0.01, "highpass": 1800, "lowpass": 6000, "env": env(0.001, 0.02, 0, 0.03), "gain": 0.5},
    {"wave": "square", "note": "A5", "start": 0.02, "duration": 0.06, "duty": 0.3, "lowpass": 5000, "env": env(0.002, 0.04, 0.5, 0.02), "gain": 0.5},
    {"wave": "sine", "note": "E6", "start": 0.09, "duration": 0.01, "detune": 4, "env": env(0.002, 0, 1, 0.5, 2.2)},
    {"wave": "sine", "note": "A6", "start": 0.09, "duration": 0.01, "env": env(0.002, 0, 1, 0.4, 2.5), "gain": 0.5}],
    "effects": [{"type": "reverb", "room": 0.4, "mix": 0.2}]})
save("purchaseTank", {"seed": 12, "normalize": 0.75, "parts": [
    {"wave": "square", "note": n, "start": 0.09 * i, "duration": 0.08, "duty": 0.4, "lowpass": 3500, "env": env(0.003, 0.05, 0.6, 0.05), "gain": 0.45}
    for i, n in enumerate(["C5", "E5", "G5"])] + [
    {"wave": "square", "note": "C6", "start": 0.27, "duration": 0.55, "duty": 0.4, "lowpass": 3500, "vibratoRate": 5.5, "vibratoDepth": 0.15, "env": env(0.005, 0.1, 0.7, 0.35), "gain": 0.45},
    {"wave": "saw", "note": "C3", "start": 0.27, "duration": 0.55, "detune": 8, "lowpass": 900, "env": env(0.02, 0.2, 0.6, 0.35), "gain": 0.5},
    {"wave": "saw", "note": "G3", "start": 0.27, "duration": 0.55, "detune": 8, "lowpass": 900, "env": env(0.02, 0.2, 0.6, 0.35), "gain": 0.35},
    {"wave": "noise", "start": 0.27, "duration": 0.01, "highpass": 6000, "env": env(0.001, 0.05, 0, 0.2), "gain": 0.2}],
    "effects": [{"type": "reverb", "room": 0.6, "mix": 0.25}]})
save("openLootBox", {"seed": 13, "normalize": 0.75, "parts": [
    {"wave": "noise", "duration": 0.35, "highpass": 500, "lowpass": 800, "lowpassEnd": 6000, "poles": 2, "env": env(0.3, 0.02, 0.8, 0.05)},
    {"wave": "sine", "freq": 200, "freqEnd": 60, "start": 0.38, "duration": 0.05, "env": env(0.002, 0.1, 0.3, 0.3, 2), "drive": 2, "gain": 0.9},
    {"wave": "noise", "start": 0.38, "duration": 0.05, "lowpass": 2500, "lowpassEnd": 300, "env": env(0.002, 0.1, 0.2, 0.3, 2), "gain": 0.5}] + [
    {"wave": "sine", "note": n, "start": 0.42 + 0.05 * i, "duration": 0.01, "detune": 7, "env": env(0.002, 0, 1, 0.6 - 0.05 * i, 2), "gain": 0.45}
    for i, n in enumerate(["C6", "E6", "G6", "C7", "E7", "G7"])],
    "effects": [{"type": "delay", "time": 0.13, "feedback": 0.25, "mix": 0.2}, {"type": "reverb", "room": 0.6, "mix": 0.3}]})
save("claimPresents", {"seed": 14, "normalize": 0.7, "parts": [
    {"wave": "triangle", "note": n, "start": t, "duration": d, "env": env(0.003, 0.05, 0.6, 0.12), "gain": 0.8}
    for n, t, d in [("G5", 0, 0.08), ("C6", 0.1, 0.08), ("E6", 0.2, 0.08), ("G6", 0.3, 0.3)]] + [
    {"wave": "sine", "note": n, "start": t, "duration": 0.01, "env": env(0.002, 0, 1, 0.4, 2), "gain": 0.35}
    for n, t in [("C7", 0.3), ("E7", 0.36), ("G7", 0.42)]] + [
    {"wave": "triangle", "note": "C4", "start": 0.3, "duration": 0.3, "env": env(0.005, 0.1, 0.6, 0.2), "gain": 0.4}],
    "effects": [{"type": "delay", "time": 0.1, "feedback": 0.25, "mix": 0.2}, {"type": "reverb", "room": 0.4, "mix": 0.2}]})

# --- upgrades and boosters ---
save("tankUpgrade", {"seed": 15, "normalize": 0.75, "parts": [
    {"wave": "noise", "duration": 0.02, "lowpass": 2200, "highpass": 200, "env": env(0.001, 0.06, 0, 0.08, 2), "gain": 0.7},
    {"wave": "square", "freq": 140, "freqEnd": 90, "duration": 0.04, "duty": 0.3, "lowpass": 900, "env": env(0.001, 0.05, 0, 0.06), "gain": 0.5},
    {"wave": "noise", "start": 0.09, "duration": 0.015, "lowpass": 3000, "highpass": 500, "env": env(0.001, 0.04, 0, 0.05, 2), "gain": 0.5}] + [
    {"wave": "square", "note": n, "start": 0.14 + 0.07 * i, "duration": 0.06, "duty": 0.25, "lowpass": 4000, "env": env(0.002, 0.04, 0.5, 0.08), "gain": 0.4}
    for i, n in enumerate(["C5", "E5", "G5"])] + [
    {"wave": "square", "note": "C6", "start": 0.35, "duration": 0.2, "duty": 0.25, "lowpass": 4000, "env": env(0.002, 0.08, 0.5, 0.25), "gain": 0.4}],
    "effects": [{"type": "reverb", "room": 0.4, "mix": 0.2}]})
save("boosterUpgrade", {"seed": 16, "normalize": 0.7, "parts": [
    {"wave": "square", "freq": 260, "freqEnd": 1040, "duration": 0.45, "duty": 0.35, "lowpass": 2500, "vibratoRate": 18, "vibratoDepth": 0.4, "env": env(0.01, 0.1, 0.7, 0.1), "gain": 0.5},
    {"wave": "sine", "freq": 520, "freqEnd": 2080, "duration": 0.45, "env": env(0.01, 0.1, 0.6, 0.1), "gain": 0.3}] + [
    {"wave": "sine", "note": n, "start": 0.46 + 0.04 * i, "duration": 0.01, "env": env(0.002, 0, 1, 0.3, 2), "gain": 0.35}
    for i, n in enumerate(["C7", "E7", "G7"])],
    "effects": [{"type": "reverb", "room": 0.45, "mix": 0.2}]})
save("boosterSet", {"seed": 17, "normalize": 0.7, "parts": [
    {"wave": "noise", "duration": 0.004, "highpass": 2500, "env": env(0.0005, 0.006, 0, 0.01), "gain": 0.5},
    {"wave": "sine", "freq": 700, "freqEnd": 350, "slideTime": 0.04, "duration": 0.02, "env": env(0.001, 0.04, 0.2, 0.05, 2)},
    {"wave": "noise", "start": 0.06, "duration": 0.004, "highpass": 1800, "lowpass": 6000, "env": env(0.0005, 0.008, 0, 0.012), "gain": 0.6},
    {"wave": "triangle", "note": "A5", "start": 0.06, "duration": 0.01, "env": env(0.001, 0, 1, 0.15, 2), "gain": 0.5}]})
save("levelUpFill", {"seed": 18, "normalize": 0.6, "parts": [
    {"wave": "saw", "freq": 330, "freqEnd": 990, "duration": 0.9, "detune": 10, "lowpass": 700, "lowpassEnd": 4000, "poles": 2, "tremoloRate": 14, "tremoloDepth": 0.5, "env": env(0.05, 0.1, 0.8, 0.15)},
    {"wave": "sine", "freq": 660, "freqEnd": 1980, "duration": 0.9, "tremoloRate": 14, "tremoloDepth": 0.6, "env": env(0.05, 0.1, 0.7, 0.15), "gain": 0.3}],
    "effects": [{"type": "reverb", "room": 0.3, "mix": 0.15}]})

# --- battle impacts ---
save("bulletHitPlatform", {"seed": 19, "normalize": 0.8, "parts": [
    {"wave": "brown", "duration": 0.05, "lowpass": 900, "lowpassEnd": 200, "env": env(0.002, 0.1, 0.3, 0.3, 2)},
    {"wave": "sine", "freq": 130, "freqEnd": 45, "slideTime": 0.15, "duration": 0.05, "env": env(0.002, 0.08, 0.3, 0.15, 2), "drive": 1.5, "gain": 0.8},
    {"wave": "noise", "duration": 0.02, "highpass": 1500, "lowpass": 5000, "env": env(0.001, 0.04, 0, 0.08, 2), "gain": 0.35},
    {"wave": "noise", "start": 0.07, "duration": 0.1, "highpass": 2500, "tremoloRate": 35, "tremoloDepth": 0.9, "env": env(0.01, 0.1, 0, 0.1), "gain": 0.12}]})
for k, (freqs, thud, seed) in enumerate([
        ([620, 1510, 2790], 120, 21), ([480, 1240, 2330], 100, 22),
        ([760, 1830, 3410], 140, 23), ([540, 1390, 2950, 4100], 90, 24)], start=1):
    save(f"bulletHitTank{k}", {"seed": seed, "normalize": 0.8, "parts": [
        {"wave": "noise", "duration": 0.01, "highpass": 1200, "env": env(0.0005, 0.04, 0, 0.06, 2), "gain": 0.8},
        {"wave": "sine", "freq": thud, "freqEnd": thud * 0.45, "slideTime": 0.1, "duration": 0.03, "env": env(0.001, 0.05, 0.3, 0.1, 2), "drive": 1, "gain": 0.7},
        {"wave": "brown", "duration": 0.03, "lowpass": 1200, "env": env(0.001, 0.06, 0.2, 0.12, 2), "gain": 0.4}] +
        clang(0.002, freqs, 0.32 + 0.03 * k, 0.55),
        "effects": [{"type": "reverb", "room": 0.2, "mix": 0.12}]})
save("tankExplosion", {"seed": 25, "normalize": 0.9, "parts": [
    {"wave": "brown", "duration": 0.15, "lowpass": 1800, "lowpassEnd": 120, "poles": 2, "env": env(0.003, 0.2, 0.6, 1.3, 2.2)},
    {"wave": "sine", "freq": 95, "freqEnd": 32, "slideTime": 0.6, "duration": 0.2, "env": env(0.002, 0.2, 0.5, 0.6, 2), "drive": 2.5, "gain": 0.9},
    {"wave": "noise", "duration": 0.05, "highpass": 800, "lowpass": 6000, "env": env(0.001, 0.08, 0.2, 0.3, 2), "gain": 0.5},
    {"wave": "noise", "start": 0.15, "duration": 0.5, "highpass": 2000, "tremoloRate": 23, "tremoloDepth": 0.9, "env": env(0.05, 0.3, 0.3, 0.4), "gain": 0.12}],
    "effects": [{"type": "distortion", "drive": 0.8}, {"type": "reverb", "room": 0.6, "mix": 0.25}]})
save("airplaneBombExplosion", {"seed": 26, "normalize": 0.9, "parts": [
    {"wave": "noise", "duration": 0.06, "highpass": 400, "lowpass": 7000, "env": env(0.001, 0.06, 0.3, 0.25, 2), "gain": 0.6},
    {"wave": "brown", "duration": 0.3, "lowpass": 900, "lowpassEnd": 70, "poles": 3, "env": env(0.005, 0.3, 0.7, 1.8, 2)},
    {"wave": "sine", "freq": 70, "freqEnd": 25, "slideTime": 1.0, "duration": 0.3, "env": env(0.003, 0.3, 0.6, 1.0, 2), "drive": 3, "gain": 1.0},
    {"wave": "brown", "start": 0.35, "duration": 0.8, "lowpass": 300, "tremoloRate": 6, "tremoloDepth": 0.5, "env": env(0.2, 0.3, 0.5, 0.8), "gain": 0.35},
    {"wave": "noise", "start": 0.25, "duration": 0.7, "highpass": 2500, "tremoloRate": 17, "tremoloDepth": 0.95, "env": env(0.05, 0.4, 0.3, 0.4), "gain": 0.1}],
    "effects": [{"type": "distortion", "drive": 1.2}, {"type": "reverb", "room": 0.8, "mix": 0.3}]})

# --- battle loops and shots ---
save("engineIdle", {"seed": 27, "loop": True, "length": 1.0, "normalize": 0.6, "parts": [
    {"wave": "saw", "freq": 44, "duration": 1.0, "lowpass": 320, "poles": 2, "tremoloRate": 11, "tremoloDepth": 0.55, "env": env(0, 0, 1, 0)},
    {"wave": "square", "freq": 22, "duration": 1.0, "duty": 0.3, "lowpass": 180, "poles": 2, "env": env(0, 0, 1, 0), "gain": 0.6},
    {"wave": "brown", "duration": 1.0, "lowpass": 250, "tremoloRate": 11, "tremoloDepth": 0.4, "env": env(0, 0, 1, 0), "gain": 0.5}]})
save("engineMove", {"seed": 28, "loop": True, "length": 1.0, "normalize": 0.65, "parts": [
    {"wave": "saw", "freq": 68, "duration": 1.0, "detune": 15, "lowpass": 520, "poles": 2, "tremoloRate": 17, "tremoloDepth": 0.5, "env": env(0, 0, 1, 0)},
    {"wave": "square", "freq": 34, "duration": 1.0, "duty": 0.3, "lowpass": 260, "poles": 2, "env": env(0, 0, 1, 0), "gain": 0.6},
    {"wave": "brown", "duration": 1.0, "lowpass": 450, "env": env(0, 0, 1, 0), "gain": 0.5},
    {"wave": "noise", "duration": 1.0, "highpass": 1800, "lowpass": 5000, "tremoloRate": 9, "tremoloDepth": 0.85, "env": env(0, 0, 1, 0), "gain": 0.12}]})
for name, seed, body, crack, decay, verb in [
        ("gunShotLight", 29, 220, 0.6, 0.18, 0.2), ("gunShotMedium", 30, 150, 0.5, 0.3, 0.3),
        ("gunShotHeavy", 31, 95, 0.45, 0.5, 0.45)]:
    save(name, {"seed": seed, "normalize": 0.85, "parts": [
        {"wave": "noise", "duration": 0.01, "highpass": 1500, "env": env(0.0005, 0.03, 0, 0.05, 2), "gain": crack},
        {"wave": "brown", "duration": 0.04, "lowpass": 2500, "lowpassEnd": 250, "poles": 2, "env": env(0.001, decay * 0.5, 0.4, decay, 2)},
        {"wave": "sine", "freq": body, "freqEnd": body * 0.3, "slideTime": decay, "duration": 0.03, "env": env(0.001, decay * 0.4, 0.4, decay * 0.8, 2), "drive": 2, "gain": 0.8}],
        "effects": [{"type": "reverb", "room": verb, "mix": 0.2}]})

# --- menu music: C G Am F, 16 bars at 112 bpm ---
def rep(s, n): return " ".join([s] * n)
bass = " ".join([
    "C3:1 C3:0.5 C3:0.5 G2:1 C3:1 C3:1 C3:0.5 C3:0.5 G2:1 E2:1",
    "G2:1 G2:0.5 G2:0.5 D3:1 G2:1 G2:1 G2:0.5 G2:0.5 D3:1 B2:1",
    "A2:1 A2:0.5 A2:0.5 E3:1 A2:1 A2:1 A2:0.5 A2:0.5 E3:1 C3:1",
    "F2:1 F2:0.5 F2:0.5 C3:1 F2:1 F2:1 F2:0.5 F2:0.5 C3:1 A2:1"])
pad = "C4+E4+G4:8 B3+D4+G4:8 A3+C4+E4:8 A3+C4+F4:8"
lead = " ".join([
    "E5:1 G5:1 C6:1 B5:0.5 A5:0.5 G5:2 E5:1 D5:1",
    "D5:1 G5:1 B5:1 A5:0.5 G5:0.5 D5:3 r:1",
    "C5:1 E5:1 A5:1 G5:0.5 E5:0.5 C5:2 E5:1 G5:1",
    "A5:1.5 G5:0.5 F5:1 E5:1 D5:1 C5:1 D5:2",
    "G5:0.5 A5:0.5 G5:0.5 E5:0.5 C6:2 G5:1 E5:1 G5:2",
    "B5:0.5 C6:0.5 B5:0.5 G5:0.5 D6:2 B5:1 G5:1 D5:2",
    "C6:0.5 B5:0.5 A5:0.5 E5:0.5 A5:2 C6:1 B5:1 A5:2",
    "A5:1 C6:1 F5:1 A5:1 G5:1.5 F5:0.5 E5:1 D5:1"])
bell = " ".join([rep("C6:0.5 E6:0.5 G6:0.5@0.7 E6:0.5@0.8", 4), rep("B5:0.5 D6:0.5 G6:0.5@0.7 D6:0.5@0.8", 4),
                 rep("A5:0.5 C6:0.5 E6:0.5@0.7 C6:0.5@0.8", 4), rep("A5:0.5 C6:0.5 F6:0.5@0.7 C6:0.5@0.8", 4)])
save("menuMusic", {"seed": 32, "channels": 2, "loop": True, "normalize": 0.8,
    "sequence": {"tempo": 112, "beats": 64,
        "instruments": {
            "pad": {"wave": "saw", "detune": 14, "lowpass": 1300, "poles": 2, "env": env(0.35, 0.5, 0.7, 0.9)},
            "bass": {"wave": "square", "duty": 0.35, "lowpass": 650, "poles": 2, "env": env(0.004, 0.15, 0.5, 0.08)},
            "lead": {"wave": "square", "duty": 0.25, "lowpass": 3200, "vibratoRate": 5, "vibratoDepth": 0.12, "env": env(0.01, 0.12, 0.6, 0.18)},
            "bell": {"wave": "triangle", "env": env(0.002, 0.05, 0.2, 0.25, 2)},
            "kick": {"wave": "sine", "fixedPitch": True, "freq": 150, "freqEnd": 42, "slideTime": 0.09, "drive": 1, "env": env(0.001, 0.12, 0, 0.05, 2)},
            "snare": {"wave": "noise", "fixedPitch": True, "highpass": 1200, "lowpass": 7000, "env": env(0.001, 0.12, 0, 0.06, 2)},
            "hat": {"wave": "noise", "fixedPitch": True, "highpass": 7000, "env": env(0.001, 0.03, 0, 0.02, 2)}},
        "tracks": [
            {"instrument": "pad", "notes": pad, "repeat": 2, "gain": 0.2, "gate": 0.95},
            {"instrument": "bass", "notes": bass, "repeat": 2, "gain": 0.42, "gate": 0.8},
            {"instrument": "lead", "notes": lead, "gain": 0.26, "pan": -0.15, "gate": 0.85},
            {"instrument": "bell", "notes": bell, "offset": 32, "gain": 0.1, "pan": 0.35, "gate": 0.5},
            {"instrument": "kick", "notes": "x:1 r:1 x:1 r:0.5 x:0.5@0.7", "repeat": 16, "gain": 0.55},
            {"instrument": "snare", "notes": "r:1 x:1 r:1 x:1", "repeat": 16, "gain": 0.25},
            {"instrument": "hat", "notes": "x:0.5@0.9 x:0.5@0.5", "repeat": 64, "gain": 0.1, "pan": 0.2}]},
    "effects": [{"type": "delay", "time": 0.401785, "feedback": 0.2, "mix": 0.12},
                {"type": "reverb", "room": 0.5, "damp": 0.6, "mix": 0.18}]})
print(len(os.listdir(out)), "recipes")
