#!/usr/bin/env python3
"""Builds the thirty shipped level scenes (assets/Scenes/Level1..30.scene.json) and the level table
(assets/Config/LevelData.json) from the descriptions of the three seas in tools/level_seas.py.

A level description gives the growth-layer table, the goal weight, the backgrounds per range of
layers, the decorations, the cast and the spawners. The cast is placed in clusters: each group of a
creature kind gets a number of cluster centres inside the map of its band (mostly in the ring that
the band adds to the map of the layer before, so bigger creatures live further out), and its
members are scattered round each centre. Every level draws from its own seeded generator, so a
rerun writes the same scenes; change a description (or a seed) and rerun to redesign a level.

Creature weights, eat weights and scales are read from the templates in assets/Prefabs/Enemy.

    python3 tools/build_levels.py          rewrites the thirty scenes and the level table
    python3 tools/build_levels.py --check  only checks the descriptions and prints a summary
    python3 tools/build_levels.py --measure build/app/gobble
                                           plays every level with the game's bot over several
                                           seeds, stores the win times in tools/level_times.json
                                           and rewrites the table with par times made from them

The first growth layer starts at the player's start weight, and every layer offers food no heavier
than its threshold: a bite never takes the player below its layer's threshold nor its start weight,
so this keeps every level winnable after any bite (the game's --validate checks the same).

Across the levels: no two share their set of backgrounds or their cast; from each sea's third
level on at least one creature with a power swims in it; the seas start at the levels the sea table
(assets/Config/SeaData.json) names. A creature whose tree never bites gets no attack, so that what
a level's attack numbers say is what bites.
"""
import json
import math
import random
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from level_seas import DECOR, NATURAL, PALETTES, SEAS, group, spawner, stream, table  # noqa: E402,F401

ROOT = Path(__file__).resolve().parents[1]
ASSETS = ROOT / "assets"


def load_creatures():
    out = {}
    for f in sorted((ASSETS / "Prefabs" / "Enemy").glob("*.prefab.json")):
        t = json.loads(f.read_text())
        e = next(c["fields"] for c in t["components"] if c["type"] == "GameLogic.Units.Enemy")
        out[t["name"]] = {"weight": e["Weight"], "eat": e["EatWeight"], "scale": t["transform"]["scale"],
                          "radius": e["_radius"] * t["transform"]["scale"], "speed": e["MoveSpeed"],
                          "rot": e["RotSpeed"], "attack": e["Attack"]}
    return out


CREATURES = load_creatures()

# Trees that leave a creature where it was placed; the levels keep them to a small share.
STILL_TREES = {"Trees/StayStill", "Trees/Spiky"}
STILL_SHARE = 0.15


def hurting_trees():
    """The trees that bite the player on contact: a creature with another tree gets no attack."""
    return {"Trees/" + f.name[:-len(".tree.json")] for f in (ASSETS / "Trees").glob("*.tree.json")
            if "HurtPlayer" in f.read_text()}


HURTS = hurting_trees()
LEVELS = [lv for _, sea in SEAS for lv in sea]


START = (0.0, 0.0)
START_WEIGHT = 1        # the player's weight at the start of every level (the table's PlayerInitWeight)
SAFE_START = 4.0        # nothing is placed this close to where the player starts
SAFE_DANGER = 9.0       # nor anything that hurts
CLUSTER_GAP = 5.0       # cluster centres keep this far apart
# The sea drawn beyond the largest map on each side: at the map's edges the camera shows past it by
# the HUD's bands (so the fish stays clear of the HUD), and that must still be sea.
BG_MARGIN = 24.0


def fail(msg):
    sys.exit(msg)


def inside(p, r, margin=0.0):
    return r[0] + margin <= p[0] <= r[0] + r[2] - margin and r[1] + margin <= p[1] <= r[1] + r[3] - margin


def pace(lv):
    """Stretches a level to its length: the growth thresholds and the goal are multiplied, and the
    groups beyond the first layer get more clusters, so that there is enough to eat on the way."""
    k, g, more = lv.get("pace", (1.0, 1.0, 1.0))
    lv["layers"] = [[round(l[0] * k), *l[1:]] for l in lv["layers"]]
    lv["layers"][0][0] = START_WEIGHT  # a bite cannot take the player below where it started
    lv["goal"] = round(lv["goal"] * g)
    for grp in lv["cast"]:
        if grp["band"] > 0:
            grp["clusters"] = round(grp["clusters"] * more)


def weigh(lv):
    """Every group's and spawner's weight and eat weight: the template's, or a hunter's grown one."""
    top = lv["layers"][-1][0]
    for o in lv["cast"] + lv["spawners"]:
        c = CREATURES[o["unit"] if "unit" in o else o["kind"]]
        if o.get("heavy"):
            o["weight"] = round(o["heavy"] * top)
            o["eat"] = c["eat"] * HEAVY_EAT
            o["grown"] = HEAVY_SCALE
        else:
            o["weight"], o["eat"], o["grown"] = c["weight"], c["eat"], 1.0


HEAVY_SCALE = 1.35  # a grown hunter is drawn this much larger than its template
HEAVY_EAT = 2       # and is worth this many times its template's eat weight: a prize, not a shortcut


def check_level(n, lv):
    name = f"Level{n}"
    L = lv["layers"]
    for a, b in zip(L, L[1:]):
        if not (a[0] < b[0] and a[1] < b[1] and a[3] < b[3]):
            fail(f"{name}: growth layers must rise in weight, size and camera size: {a[:4]} then {b[:4]}")
    if lv["goal"] <= L[-1][0]:
        fail(f"{name}: goal {lv['goal']} not above the last layer's weight {L[-1][0]}")
    for g in lv["cast"]:
        x, y = g["layers"]
        c = CREATURES[g["kind"]]
        if not (0 <= x <= y < len(L)):
            fail(f"{name}: {g['kind']} layers {x}..{y} not in the level")
        # visible by the time the player can eat it (a hidden creature would be chased in vain):
        # a group shows from the layer in which the player reaches its weight, or earlier
        first = max(i for i, l in enumerate(L) if l[0] <= g["weight"])
        if x > first:
            g["layers"] = [first, y]
    check_food_at_thresholds(name, lv)
    for sp in lv["spawners"]:
        x, y = sp["layers"]
        if not (0 <= x <= y < len(L)):
            fail(f"{name}: spawner {sp['name']} layers {x}..{y} not in the level")
        if sp["kind"] == "Path" and inside(sp["pos"], L[x][4:]):
            fail(f"{name}: path spawner {sp['name']} starts inside the layer {x} map")
        if sp["kind"] != "Path" and not inside(sp["pos"], L[x][4:]):
            fail(f"{name}: spawner {sp['name']} outside the layer {x} map")


POWER_TREES = {"Trees/Puffer", "Trees/DartEel", "Trees/InkSquid", "Trees/SplitSchool"}


def check_seas():
    """What holds across the levels: each level its own look and cast, the powers in every sea from
    its third level on, and the sea table in step with the seas."""
    looks, casts = {}, {}
    n = 0
    firsts = []
    for sea_name, levels in SEAS:
        firsts.append(n + 1)
        for i, lv in enumerate(levels):
            n += 1
            look = tuple(b[0] for b in lv["backgrounds"])
            if look in looks:
                fail(f"Level{n}: the backgrounds {list(look)} are those of Level{looks[look]}")
            looks[look] = n
            cast = tuple(sorted({(g["kind"], g["tree"]) for g in lv["cast"]} | {(sp["unit"], sp["tree"]) for sp in lv["spawners"]}))
            if cast in casts:
                fail(f"Level{n}: the same cast as Level{casts[cast]}")
            casts[cast] = n
            trees = {g["tree"] for g in lv["cast"]} | {sp["tree"] for sp in lv["spawners"]}
            if i >= 2 and not trees & POWER_TREES:
                fail(f"Level{n}: level {i + 1} of the {sea_name} has no creature with a power")
            for g in lv["cast"]:
                if g["tree"] in HURTS and not CREATURES[g["kind"]]["attack"]:
                    fail(f"Level{n}: {g['kind']} bites with {g['tree']} but has no attack")
    table = json.loads((ASSETS / "Config" / "SeaData.json").read_text())["rows"]
    named = sorted(r["FirstLevel"] for r in table)
    if named != firsts:
        fail(f"the sea table starts its seas at levels {named}, the descriptions at {firsts}")


def check_food_at_thresholds(name, lv):
    """A player at a layer's threshold (where a bite leaves it) must find something to eat there."""
    L = lv["layers"]
    for i, l in enumerate(L):
        weights = [g["weight"] for g in lv["cast"] if g["layers"][0] <= i <= g["layers"][1]]
        weights += [sp["weight"] for sp in lv["spawners"] if sp["layers"][0] <= i <= sp["layers"][1]]
        if weights and min(weights) > l[0]:
            fail(f"{name}: growth layer {i} starts at weight {l[0]} but its lightest creature weighs {min(weights)}: "
                 "a bitten player would have nothing to eat")


# Par times (the time star): from the bot's measured win times. The bot steers straight at the
# nearest food and never hesitates; a person's careful first try takes longer. The par is the
# bot's median time with this slack, rounded up to whole 5 s, so that a careful first try earns
# the time star now and then and a practised one earns it. Played by hand, a careful first win of
# level 1 without a bite took 74 s where the bot's median is 34 s: half again on the bot (55 s)
# left a careful player no time star at all.
TIMES_FILE = ROOT / "tools" / "level_times.json"
PAR_SLACK = 2.0
PAR_STEP = 5
MEASURE_SEEDS = range(1, 9)
MEASURE_FRAMES = 300000  # 5,000 s at 60 frames a second: enough for the bot to win every level


def par_time(samples):
    """The par time in seconds for a level's measured win times (None without any)."""
    if not samples:
        return None
    return int(math.ceil(statistics.median(samples) * PAR_SLACK / PAR_STEP) * PAR_STEP)


def measure(gobble):
    """Plays the levels with the bot over several seeds and returns {level id: [win seconds]}."""
    times = {}
    for seed in MEASURE_SEEDS:
        with tempfile.TemporaryDirectory() as data:
            subprocess.run([gobble, "--headless", "--autoplay", "--frames", str(MEASURE_FRAMES), "--fixed-dt",
                            "0.016667", "--seed", str(seed), "--data-dir", data], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            seen = set()
            for line in (Path(data) / "analytics.jsonl").read_text().splitlines():
                e = json.loads(line)
                lv = e.get("params", {}).get("level_name")
                if e.get("event") == "level_win" and lv not in seen:  # first pass of each level only
                    seen.add(lv)
                    times.setdefault(str(lv), []).append(e["params"]["level_usetime"])
    return times


def read_times():
    return json.loads(TIMES_FILE.read_text()) if TIMES_FILE.exists() else {}


def place_cast(lv, rnd):
    L = lv["layers"]
    placed, centres = [], []
    for g in lv["cast"]:
        c = CREATURES[g["kind"]]
        band = min(g["band"], len(L) - 1)
        outer = L[band][4:]
        inner = L[band - 1][4:] if band > 0 else None
        danger = g["tree"] in ("Trees/Predator", "Trees/Stinger", "Trees/Spiky")
        spread = 1.2 + c["radius"] * 2.2 + (1.5 if g["tree"] == "Trees/Schooler" else 0.0)
        for _ in range(g["clusters"]):
            for attempt in range(400):
                p = (rnd.uniform(outer[0] + 2, outer[0] + outer[2] - 2), rnd.uniform(outer[1] + 2, outer[1] + outer[3] - 2))
                # most clusters in the ring this band adds to the map, some anywhere in it
                if inner and attempt < 300 and rnd.random() < 0.7 and inside(p, inner, 2):
                    continue
                d0 = math.hypot(p[0] - START[0], p[1] - START[1])
                if d0 < SAFE_START + spread or (danger and d0 < SAFE_DANGER):
                    continue
                if any(math.hypot(p[0] - q[0], p[1] - q[1]) < CLUSTER_GAP for q in centres) and attempt < 350:
                    continue
                break
            centres.append(p)
            members = 0
            for attempt in range(200):
                if members == g["size"]:
                    break
                a, r = rnd.uniform(0, 2 * math.pi), spread * math.sqrt(rnd.random()) if members else 0.0
                q = (round(p[0] + math.cos(a) * r, 2), round(p[1] + math.sin(a) * r, 2))
                if not inside(q, outer, 1):
                    continue
                if any(math.hypot(q[0] - o["pos"][0], q[1] - o["pos"][1]) < c["radius"] + o["r"] + 0.4 for o in placed):
                    continue
                placed.append({"group": g, "pos": q, "r": c["radius"]})
                members += 1
    return placed


def place_decor(lv, rnd):
    big = lv["layers"][-1][4:]
    arts = DECOR[lv["decor"]]
    out = []
    for _ in range(lv["decor_clusters"]):
        cx, cy = rnd.uniform(big[0] + 2, big[0] + big[2] - 2), rnd.uniform(big[1] + 2, big[1] + big[3] - 2)
        for _ in range(rnd.randint(2, 5)):
            art, colour = rnd.choice(arts)
            a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, 3.5)
            p = [round(cx + math.cos(a) * r, 2), round(cy + math.sin(a) * r, 2)]
            if not inside(p, big, 0.5):
                continue
            out.append((art, colour, p, round(rnd.uniform(0.6, 1.7), 2),
                        0 if art in ("seaweed", "coral") else rnd.randrange(0, 360, 15)))
    return out


def j(o):
    return json.dumps(o, separators=(", ", ": "))


def tint(kind, palette, rnd):
    if palette:
        return rnd.choice(PALETTES[palette])
    return None


def spawner_record(sp):
    c = CREATURES[sp["unit"]]
    colours = PALETTES[sp["palette"]] if sp["palette"] else NATURAL
    f = {"ActiveLayer": list(sp["layers"]), "OrderInLayer": 10, "Interval": sp["interval"],
         "MaxUnitCount": sp["max"], "UnitPrefab": "Prefabs/Enemy/" + sp["unit"],
         "UnitScale": round(c["scale"] * sp["grown"], 3), "MoveSpeed": c["speed"], "RotSpeed": c["rot"],
         "UnitWeight": sp["weight"], "UnitEatWeight": sp["eat"],
         "UnitColors": colours, "BehaviorAsset": sp["tree"]}
    if sp["kind"] == "FixedRotation":
        f["UnitRotation"] = sp["rotation"]
    if sp["kind"] in ("OutSightPoint", "Path"):
        f["Attack"] = (sp["attack"] or c["attack"]) if sp["tree"] in HURTS else 0
    if sp["kind"] == "Path":
        f["Path"] = [[round(v, 2) for v in q] for q in sp["path"]]
    return {"name": sp["name"], "transform": {"position": list(sp["pos"])},
            "components": [{"type": "GameLogic.Spawner_" + sp["kind"], "fields": f}]}


def scene(n, lv, rnd):
    if any("grown" not in o for o in lv["cast"] + lv["spawners"]):
        weigh(lv)  # a description from another script, not yet weighed
    name = f"Level{n}"
    root = "/" + name
    L = lv["layers"]
    big = L[-1][4:]
    cx, cy = big[0] + big[2] / 2, big[1] + big[3] / 2
    bgsize = [round(big[2] + 2 * BG_MARGIN, 1), round(big[3] + 2 * BG_MARGIN, 1)]
    lines = ['{', '  "objects": [', '    {', f'      "name": "{name}",', '      "components": [',
             '        ' + j({"type": "GameLogic.LevelContainer", "fields": {"LevelGoalCtrl": {"ref": root}, "GameLayerCtrl": {"ref": root}}}) + ',',
             '        ' + j({"type": "GameLogic.LevelGoal", "fields": {"GoalWeight": lv["goal"]}}) + ',',
             '        {"type": "GameLogic.GameLayerControl", "fields": {"_gameLayers": [']
    lines.append(',\n'.join('          ' + ', '.join(f"{v:g}" for v in l) for l in L))
    lines += ['        ]}}', '      ],', '      "children": [',
              '        ' + j({"name": "PlayerPosition", "transform": {"position": list(START), "rotation": 0}}) + ',']
    bgs = []
    for i, (art, hi, lo) in enumerate(lv["backgrounds"]):
        bn = "BG_" + art.split("_")[-1]
        bgs.append(j({"name": bn, "transform": {"position": [cx, cy]},
                      "components": [
                          {"type": "Engine.SpriteRenderer", "fields": {"Sprite": "Image/Background/" + art, "DrawMode": "Tiled", "Size": bgsize, "SortingOrder": -100 + i}},
                          {"type": "GameLogic.Units.UnitModel", "fields": {"SpriteArr": [{"ref": f"{root}/Backgrounds/{bn}"}]}},
                          {"type": "GameLogic.BGLayer", "fields": {"ActiveLayer": [hi, lo], "Renderer": {"ref": f"{root}/Backgrounds/{bn}"}, "DefaultAlpha": 1}}]}))
    lines += ['        {"name": "Backgrounds", "children": [', ',\n'.join('          ' + b for b in bgs), '        ]},']
    deco = []
    for k, (art, colour, p, s, rot) in enumerate(place_decor(lv, rnd)):
        tr = {"position": p, "scale": s}
        if rot:
            tr["rotation"] = rot
        fields = {"Sprite": "Image/Background/" + art, "SortingOrder": -60 + (5 if art == "bubbles" else 0)}
        if colour:
            fields["Color"] = colour
        deco.append(j({"name": f"{art}_{k + 1}", "transform": tr, "components": [{"type": "Engine.SpriteRenderer", "fields": fields}]}))
    lines += ['        {"name": "Decorations", "children": [', ',\n'.join('          ' + d for d in deco), '        ]},']
    recs, drivers, counts = [], [], {}
    for o in place_cast(lv, rnd):
        g = o["group"]
        kind = g["kind"]
        counts[kind] = counts.get(kind, 0) + 1
        nm = f"{kind}_{counts[kind]:02d}"
        enemy = {"ActiveLayer": list(g["layers"])}
        if g["tree"] not in HURTS and CREATURES[kind]["attack"]:
            enemy["Attack"] = 0
        if g["speed"]:
            enemy["MoveSpeed"] = g["speed"]
        if g["heavy"]:
            enemy["Weight"], enemy["EatWeight"] = g["weight"], g["eat"]
        over = [{"type": "GameLogic.Units.Enemy", "fields": enemy}]
        colour = tint(kind, g["palette"], rnd)
        if colour:
            over.append({"path": "Model", "type": "Engine.SpriteRenderer", "fields": {"Color": colour}})
        transform = {"position": list(o["pos"]), "rotation": rnd.randrange(0, 360, 15)}
        if g["heavy"]:
            transform["scale"] = round(CREATURES[kind]["scale"] * g["grown"], 3)
        recs.append(j({"template": "Prefabs/Enemy/" + kind, "name": nm, "transform": transform, "overrides": over}))
        drivers.append(j({"type": "GameLogic.Units.StaticEnemyDriver", "fields": {"BehaviorAsset": g["tree"], "Enemy": {"ref": f"{root}/Creatures/{nm}"}}}))
    lines += ['        {"name": "Creatures", "components": [', ',\n'.join('          ' + d for d in drivers),
              '        ], "children": [', ',\n'.join('          ' + r for r in recs), '        ]},']
    lines += ['        {"name": "Spawners", "children": [', ',\n'.join('          ' + j(spawner_record(sp)) for sp in lv["spawners"]), '        ]}']
    lines += ['      ]', '    }', '  ]', '}']
    return '\n'.join(lines) + '\n', counts, len(recs)


def main():
    check_only = "--check" in sys.argv
    if "--measure" in sys.argv:
        gobble = sys.argv[sys.argv.index("--measure") + 1]
        times = measure(gobble)
        TIMES_FILE.write_text(json.dumps({"how": f"first-pass win seconds of the bot, seeds "
                                                 f"{MEASURE_SEEDS.start}..{MEASURE_SEEDS.stop - 1}",
                                          "levels": times}, indent=1) + "\n")
    times = read_times().get("levels", {})
    check_seas()
    total = still = 0
    rows = []
    for n, lv in enumerate(LEVELS, 1):
        pace(lv)
        weigh(lv)
        check_level(n, lv)
        rnd = random.Random(lv["seed"])
        text, counts, placed = scene(n, lv, rnd)
        total += placed
        still_here = sum(1 for line in text.splitlines() for t in STILL_TREES if f'"BehaviorAsset": "{t}"' in line and "StaticEnemyDriver" in line)
        still += still_here
        print(f"Level{n}: goal {lv['goal']}, {len(lv['layers'])} layers, {placed} creatures ({still_here} sitting still), "
              f"{len(lv['spawners'])} spawners")
        if not check_only:
            (ASSETS / "Scenes" / f"Level{n}.scene.json").write_text(text)
        row = {"ID": n, "SceneName": f"Level{n}", "PlayerInitWeight": START_WEIGHT}
        par = par_time(times.get(str(n)))
        if par:
            row["ParTime"] = par
        rows.append(row)
    share = still / total
    print(f"sitting still: {still} of {total} placed creatures ({share:.0%})")
    if share > STILL_SHARE:
        fail(f"too many creatures sit still: {share:.0%} (at most {STILL_SHARE:.0%})")
    if not check_only:
        body = ',\n'.join('    ' + j(r) for r in rows)
        (ASSETS / "Config" / "LevelData.json").write_text(
            '{\n  "type": "Assets.Config.LevelDataConfig",\n  "rows": [\n' + body + '\n  ]\n}\n')


if __name__ == "__main__":
    main()
