#!/usr/bin/env python3
"""Builds the test-only levels of the scripted end-to-end runs (tests/fixtures/E2ELevels: three level
scenes and a level table of three rows, laid over a copy of the shipped assets by the tests) and the
scripted runs themselves (play_two_levels.input.json, play_level_3.input.json) from one description
per level, so that the trail the script swims and the creatures placed on it always agree. The
shipped levels are designed for people and are not touched here.

Each level has a trail: straight legs between waypoints with creatures lying on them, ordered so
that a player who swims the legs can eat each one when it is reached (with a margin for missing
one), growing through the layers on the way. The walk below plays the trail like the game does
(speed = the layer's camera size, a pause for the zoom after each growth step, creatures of a new
layer fading in) and refuses a trail that would not work. Off the trail the level gets creatures
for a person to hunt, decorations, and a background per range of growth layers.

Creature weights, eat weights, layer ranges and sizes are read from the templates in
assets/Prefabs/Enemy, so a retuned template is picked up by the next run of this script.

    python3 tests/e2e/trail_levels.py          rewrites the fixture levels and the input scripts
"""
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
FIXTURE = ROOT / "tests" / "fixtures" / "E2ELevels"


def load_creatures():
    out = {}
    for f in sorted((ASSETS / "Prefabs" / "Enemy").glob("*.prefab.json")):
        t = json.loads(f.read_text())
        enemy = next(c["fields"] for c in t["components"] if c["type"] == "GameLogic.Units.Enemy")
        out[t["name"]] = (enemy["Weight"], enemy["EatWeight"], t["transform"]["scale"], tuple(enemy["ActiveLayer"]))
        SPEEDS[t["name"]] = (enemy["MoveSpeed"], enemy["RotSpeed"])
    return out


SPEEDS = {}  # template: (move speed, turn speed)
CREATURES = load_creatures()  # template: (weight, eat weight, scale, layer range)

PAUSE = 0.6          # the camera's zoom after a growth step: 0.3 s wait + 0.3 s zoom
FADE = 1.0           # a creature of a new layer needs this long to fade in

def rect_clamp(p, r):
    x, y, w, h = r
    return (min(max(p[0], x), x + w), min(max(p[1], y), y + h))

def simulate(level):
    """Swims the trail like the player: straight legs between waypoints, eating what lies on them.
    Returns the creature placements and the timed legs (direction, start time, duration)."""
    layers, goal = level["layers"], level["goal"]
    weight, layer, t = level["init"], 0, 0.0
    layer_time = [0.0]
    pos = tuple(level["start"])
    placed, legs, eats = [], [], []
    done = False
    for waypoint, items in level["trail"]:
        d = (waypoint[0] - pos[0], waypoint[1] - pos[1])
        length = math.hypot(*d)
        d = (d[0] / length, d[1] / length)
        t0, travelled = t, 0.0
        for kind, dist in items:
            w, e, s, rng = CREATURES[kind]
            if dist > length: sys.exit(f"{level['name']}: {kind} at {dist} beyond its leg ({length:.1f})")
            cp = (round(pos[0] + d[0] * dist, 2), round(pos[1] + d[1] * dist, 2))
            t += (dist - travelled) / layers[layer][3]
            travelled = dist
            placed.append((kind, cp, rng, "Trees/StayStill"))
            if done: continue
            if weight < w: sys.exit(f"{level['name']}: {kind} at {cp} weighs {w}, player only {weight}")
            # a trail that still works when one of the two creatures before was missed
            if len(eats) >= 5 and weight - max(eats[-2:]) < w:
                sys.exit(f"{level['name']}: {kind} at {cp}: no margin ({weight} after {eats[-2:]}, needs {w})")
            if not (rng[0] <= layer <= rng[1]): sys.exit(f"{level['name']}: {kind} at {cp} not on layer {layer}")
            if layer > 0 and layer == rng[0] and t - layer_time[-1] < FADE + 0.2:
                sys.exit(f"{level['name']}: {kind} at {cp} still fading in")
            if rect_clamp(cp, layers[layer][4:]) != cp: sys.exit(f"{level['name']}: {kind} at {cp} outside layer {layer} map")
            weight += e
            eats.append(e)
            if weight >= goal:
                done = True
                continue
            if layer + 1 < len(layers) and weight >= layers[layer + 1][0]:
                layer += 1
                t += PAUSE
                layer_time.append(t)
        if rect_clamp(waypoint, layers[layer][4:]) != tuple(waypoint):
            sys.exit(f"{level['name']}: waypoint {waypoint} outside layer {layer} map")
        t += (length - travelled) / layers[layer][3]
        legs.append((d, t0, t - t0))
        pos = tuple(waypoint)
        if done: break
    return placed, legs, weight, layer, done

def scatter(level, placed, rnd):
    """Creatures off the trail for a person to hunt, each inside the map of its first layer."""
    trail = [c[1] for c in placed]
    out = []
    far = [(kind, count, level["far_from_start"]) for kind, count in level.get("far", [])]
    for kind, count, *least in [(k, c) for k, c in level["extra"]] + far:
        rng = CREATURES[kind][3]
        # near ones inside the map of their first layer; far ones anywhere on the largest map they live on
        lv = min(rng[1] if least else rng[0], len(level["layers"]) - 1)
        x, y, w, h = level["layers"][lv][4:]
        n = 0
        while n < count:
            p = (round(rnd.uniform(x + 1, x + w - 1), 2), round(rnd.uniform(y + 1, y + h - 1), 2))
            if math.hypot(p[0] - level["start"][0], p[1] - level["start"][1]) < (least[0] if least else 4): continue
            if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 2.6 for q in trail + [o[1] for o in out]): continue
            if any(near_leg(p, leg) for leg in level["_leglines"]): continue
            out.append((kind, p, rng, tree_for(kind, min(seg_dist(p, leg) for leg in level["_leglines"])))); n += 1
    return out

# Trees for the creatures off the trail. Movers keep well clear of it (the scripted run swims the
# trail and must not be bumped or bitten on the way); closer to it creatures stay put.
MOVERS = {"Shrimp": ("Trees/Schooler", 5), "FishSmall": ("Trees/Schooler", 5), "FishClown": ("Trees/Wanderer", 9),
          "FishStriped": ("Trees/Wanderer", 9), "Jellyfish": ("Trees/Spiky", 0), "Pufferfish": ("Trees/Spiky", 0),
          "Crab": ("Trees/Spiky", 0), "Squid": ("Trees/ShyFish", 9), "Eel": ("Trees/Wanderer", 10),
          "Turtle": ("Trees/Wanderer", 10), "Shark": ("Trees/Predator", 14)}
def tree_for(kind, clearance):
    tree, need = MOVERS[kind]
    return tree if clearance >= need else "Trees/StayStill"

def seg_dist(p, seg):
    (ax, ay), (bx, by) = seg
    vx, vy = bx - ax, by - ay
    L = vx * vx + vy * vy
    u = 0 if L == 0 else max(0, min(1, ((p[0] - ax) * vx + (p[1] - ay) * vy) / L))
    return math.hypot(p[0] - (ax + u * vx), p[1] - (ay + u * vy))

def near_leg(p, seg):
    (ax, ay), (bx, by) = seg
    vx, vy = bx - ax, by - ay
    L = vx * vx + vy * vy
    u = 0 if L == 0 else max(0, min(1, ((p[0] - ax) * vx + (p[1] - ay) * vy) / L))
    return math.hypot(p[0] - (ax + u * vx), p[1] - (ay + u * vy)) < 2.0

def leg_lines(level):
    lines, pos = [], tuple(level["start"])
    for waypoint, _ in level["trail"]:
        lines.append((pos, tuple(waypoint))); pos = tuple(waypoint)
    return lines


# Spawners: each keeps copies of one creature coming while the player is on its range of layers.
# Their points (and a path spawner's whole path) keep well clear of the trail, further for a
# spawner whose creatures roam, so that nothing spawned meets the scripted run.
SPAWN_CLEARANCE = 6.0  # path swimmers hold their line, give or take a turn

def in_rect(p, r, margin=0.0):
    x, y, w, h = r
    return x - margin <= p[0] <= x + w + margin and y - margin <= p[1] <= y + h + margin

def check_spawner(level, sp):
    name, L = f"{level['name']}: spawner {sp['name']}", level["layers"]
    lo, hi = sp["layers"]
    if not (0 <= lo <= hi < len(L)): sys.exit(f"{name}: layers {lo}..{hi} not in the level")
    need = SPAWN_CLEARANCE if sp["kind"] == "Path" else ROAM[sp["tree"]]
    pts = [tuple(sp["pos"])] + [tuple(q) for q in sp.get("path", [])]
    samples = []
    for a, b in zip(pts, pts[1:] + ([] if sp["kind"] == "Path" else [pts[0]])):
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.25))
        samples += [(a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n) for k in range(n + 1)]
    for q in samples or pts:
        c = min(seg_dist(q, leg) for leg in level["_leglines"])
        if c < need: sys.exit(f"{name}: ({q[0]:.1f}, {q[1]:.1f}) only {c:.1f} from the trail, needs {need}")
    r = CREATURES[sp["unit"]][2]
    if sp["kind"] == "Path":
        # swimmers come in from outside the map, cross it, and leave it again to be recycled
        if in_rect(pts[0], L[lo][4:]): sys.exit(f"{name}: spawns inside the layer {lo} map")
        if not any(in_rect(q, L[lo][4:], -1) for q in pts[1:]): sys.exit(f"{name}: path never enters the layer {lo} map")
        if in_rect(pts[-1], L[hi][4:], r + 1): sys.exit(f"{name}: path ends inside the layer {hi} map")
    elif not in_rect(pts[0], L[lo][4:]):
        sys.exit(f"{name}: outside the layer {lo} map")

# how far from the trail a spawner of creatures running each tree must stand: a school keeps to a
# square 3 either way of where it started, roamers and hunters go further in a level's time
ROAM = {"Trees/Schooler": 8, "Trees/Wanderer": 10, "Trees/ShyFish": 10, "Trees/Predator": 14,
        "Trees/Spiky": 3, "Trees/StayStill": 3}

TINTS = [[1, 1, 1, 1], [1, 0.85, 0.75, 1], [0.8, 0.92, 1, 1]]

def spawner_record(sp):
    w, e, scale, _ = CREATURES[sp["unit"]]
    move, rot = SPEEDS[sp["unit"]]
    f = {"ActiveLayer": list(sp["layers"]), "OrderInLayer": sp.get("order", 10), "Interval": sp["interval"],
         "MaxUnitCount": sp.get("max", 1), "UnitPrefab": "Prefabs/Enemy/" + sp["unit"], "UnitScale": scale,
         "MoveSpeed": move, "RotSpeed": rot, "UnitWeight": w, "UnitEatWeight": e, "UnitColors": TINTS,
         "BehaviorAsset": sp["tree"]}
    if sp["kind"] == "FixedRotation": f["UnitRotation"] = sp.get("rotation", 0)
    if sp["kind"] in ("OutSightPoint", "Path"): f["Attack"] = sp.get("attack", 0)
    if sp["kind"] == "Path": f["Path"] = [list(q) for q in sp["path"]]
    return {"name": sp["name"], "transform": {"position": list(sp["pos"])},
            "components": [{"type": "GameLogic.Spawner_" + sp["kind"], "fields": f}]}


def j(o): return json.dumps(o, separators=(", ", ": "))

def scene(level, creatures, rnd):
    name = level["name"]
    root = "/" + name
    L = level["layers"]
    flat = []
    for l in L: flat += l
    big = L[-1][4:]
    cx, cy = big[0] + big[2] / 2, big[1] + big[3] / 2
    bgsize = [round(big[2] + 16, 1), round(big[3] + 12, 1)]
    lines = ['{', '  "objects": [', '    {', f'      "name": "{name}",', '      "components": [',
             '        ' + j({"type": "GameLogic.LevelContainer", "fields": {"LevelGoalCtrl": {"ref": root}, "GameLayerCtrl": {"ref": root}}}) + ',',
             '        ' + j({"type": "GameLogic.LevelGoal", "fields": {"GoalWeight": level["goal"]}}) + ',',
             '        {"type": "GameLogic.GameLayerControl", "fields": {"_gameLayers": [',
             ]
    lines.append(',\n'.join('          ' + ', '.join(f"{v:g}" for v in l) for l in L))
    lines += ['        ]}}', '      ],', '      "children": [',
              '        ' + j({"name": "PlayerPosition", "transform": {"position": level["start"], "rotation": 0}}) + ',']
    # backgrounds: one per range of growth layers; x is the highest layer it shows on, y the lowest
    bgs = []
    for i, (art, hi, lo) in enumerate(level["backgrounds"]):
        bgs.append(j({"name": "BG_" + art.split("_")[-1], "transform": {"position": [cx, cy]},
                      "components": [
                          {"type": "Engine.SpriteRenderer", "fields": {"Sprite": "Image/Background/" + art, "DrawMode": "Tiled", "Size": bgsize, "SortingOrder": -100 + i}},
                          {"type": "GameLogic.Units.UnitModel", "fields": {"SpriteArr": [{"ref": f"{root}/Backgrounds/BG_{art.split('_')[-1]}"}]}},
                          {"type": "GameLogic.BGLayer", "fields": {"ActiveLayer": [hi, lo], "Renderer": {"ref": f"{root}/Backgrounds/BG_{art.split('_')[-1]}"}, "DefaultAlpha": 1}}]}))
    lines.append('        {"name": "Backgrounds", "children": [')
    lines.append(',\n'.join('          ' + b for b in bgs))
    lines.append('        ]},')
    # decorations
    deco = []
    arts = level["decor"]
    for k in range(level["decor_count"]):
        art = arts[k % len(arts)]
        p = [round(rnd.uniform(big[0] + 1, big[0] + big[2] - 1), 2), round(rnd.uniform(big[1] + 1, big[1] + big[3] - 1), 2)]
        s = round(rnd.uniform(0.7, 1.6), 2)
        rot = 0 if art in ("seaweed", "coral") else rnd.randrange(0, 360, 15)
        col = [1, 1, 1, 0.55] if art == "bubbles" else [1, 1, 1, 1]
        tr = {"position": p, "scale": s}
        if rot: tr["rotation"] = rot
        deco.append(j({"name": f"{art}_{k + 1}", "transform": tr,
                       "components": [{"type": "Engine.SpriteRenderer", "fields": {"Sprite": "Image/Background/" + art, "Color": col, "SortingOrder": -60 + (5 if art == 'bubbles' else 0)}}]}))
    lines.append('        {"name": "Decorations", "children": [')
    lines.append(',\n'.join('          ' + d for d in deco))
    lines.append('        ]},')
    # creatures, each driven by one StaticEnemyDriver on the "Creatures" object
    recs, drivers, counts = [], [], {}
    for kind, p, rng, tree in creatures:
        counts[kind] = counts.get(kind, 0) + 1
        nm = f"{kind}_{counts[kind]:02d}"
        rec = {"template": "Prefabs/Enemy/" + kind, "name": nm, "transform": {"position": list(p), "rotation": rnd.randrange(0, 360, 30)}}
        recs.append(j(rec))
        drivers.append(j({"type": "GameLogic.Units.StaticEnemyDriver", "fields": {"BehaviorAsset": tree, "Enemy": {"ref": f"{root}/Creatures/{nm}"}}}))
    lines.append('        {"name": "Creatures", "components": [')
    lines.append(',\n'.join('          ' + d for d in drivers))
    lines.append('        ], "children": [')
    lines.append(',\n'.join('          ' + r for r in recs))
    spawners = level.get("spawners", [])
    lines.append('        ]}' + (',' if spawners else ''))
    if spawners:
        lines.append('        {"name": "Spawners", "children": [')
        lines.append(',\n'.join('          ' + j(spawner_record(sp)) for sp in spawners))
        lines.append('        ]}')
    lines += ['      ]', '    }', '  ]', '}']
    return '\n'.join(lines) + '\n'

R0, R1, R2, R3 = [-20, -12, 40, 24], [-30, -18, 60, 36], [-40, -24, 80, 48], [-52, -30, 104, 60]
DECOR = ["rock1", "seaweed", "coral", "rock2", "bubbles", "seaweed", "coral"]
LEVELS = [
  {"name": "Level1", "init": 1, "goal": 130, "start": [0, 0],
   "layers": [[0, 0.4, 0, 5] + R0, [15, 0.65, 1, 7.5] + R1, [45, 0.95, 2, 10] + R2],
   "backgrounds": [("bg_shallow", 0, 0), ("bg_mid", 1, 1), ("bg_deep", 9, 2)],
   "trail": [
     ((15, 0), [("Shrimp", 2.5), ("Shrimp", 4), ("FishSmall", 5.5), ("Shrimp", 7), ("FishSmall", 8.5),
                ("FishSmall", 10), ("FishClown", 12), ("FishClown", 14)]),
     ((22, 12), [("FishStriped", 4), ("FishStriped", 8), ("Jellyfish", 12)]),
     ((0, 14), [("Pufferfish", 4), ("Jellyfish", 9), ("Crab", 14), ("FishStriped", 19)]),
     ((-22, 6), [("Squid", 8), ("Crab", 13), ("Pufferfish", 17), ("Squid", 22)]),
     ((-22, -14), [("Eel", 5), ("Crab", 10), ("Squid", 15), ("Eel", 19)]),
     ((-4, -20), [("Pufferfish", 5), ("Squid", 10), ("Crab", 15)]),
   ],
   "extra": [("Shrimp", 9), ("FishSmall", 9), ("FishClown", 7), ("FishStriped", 6), ("Jellyfish", 4),
             ("Pufferfish", 4), ("Crab", 3), ("Squid", 3), ("Eel", 2)],
   "far": [("Squid", 2), ("Eel", 2), ("Turtle", 2)], "far_from_start": 26,
   "spawners": [
     {"name": "ShrimpSchool", "kind": "FixedRotation", "unit": "Shrimp", "tree": "Trees/Schooler", "pos": [8, -9],
      "layers": [0, 1], "interval": 2.0, "max": 4, "rotation": 90},
     {"name": "SmallFishSchool", "kind": "FixedRotation", "unit": "FishSmall", "tree": "Trees/Schooler", "pos": [-10, -1],
      "layers": [0, 1], "interval": 2.5, "max": 3, "rotation": 270},
     {"name": "ClownfishStream", "kind": "Path", "unit": "FishClown", "tree": "Trees/PathSwimmer", "pos": [34, -9],
      "layers": [0, 1], "interval": 1.5, "max": 5, "path": [[16, -8], [8, -14], [10, -28]]},
     {"name": "SquidStream", "kind": "Path", "unit": "Squid", "tree": "Trees/PathSwimmer", "pos": [-46, 21],
      "layers": [2, 2], "interval": 2.5, "max": 3, "path": [[-30, 21], [0, 22], [30, 21], [46, 21]]},
     {"name": "TurtleCove", "kind": "OutSightPoint", "unit": "Turtle", "tree": "Trees/Wanderer", "pos": [-34, 18],
      "layers": [2, 2], "interval": 4.0},
     {"name": "SharkDen", "kind": "OutSightPoint", "unit": "Shark", "tree": "Trees/Predator", "pos": [34, -18],
      "layers": [2, 2], "interval": 5.0, "attack": 6},
   ],
   "decor": DECOR, "decor_count": 34},
  {"name": "Level2", "init": 1, "goal": 180, "start": [0, 0],
   "layers": [[0, 0.4, 0, 5] + R0, [18, 0.65, 1, 7.5] + R1, [50, 0.95, 2, 10] + R2, [110, 1.3, 2, 13] + R3],
   "backgrounds": [("bg_shallow", 0, 0), ("bg_mid", 1, 1), ("bg_deep", 9, 2)],
   "trail": [
     ((-15, 0), [("Shrimp", 2.5), ("FishSmall", 4), ("Shrimp", 5.5), ("FishSmall", 7), ("FishSmall", 8.5),
                 ("FishClown", 10.5), ("FishClown", 12.5), ("FishSmall", 14)]),
     ((-22, -12), [("FishClown", 2), ("FishStriped", 5), ("FishStriped", 8), ("Jellyfish", 11)]),
     ((0, -14), [("Jellyfish", 4), ("Pufferfish", 8), ("Crab", 13), ("Pufferfish", 17), ("FishStriped", 21)]),
     ((24, -4), [("Squid", 10), ("Crab", 14), ("Squid", 18), ("Eel", 23)]),
     ((24, 16), [("Squid", 4), ("Eel", 9), ("Turtle", 13), ("Pufferfish", 17)]),
     ((-10, 20), [("Turtle", 6), ("Shark", 12), ("Squid", 18), ("Eel", 24), ("Turtle", 30)]),
   ],
   "extra": [("Shrimp", 9), ("FishSmall", 9), ("FishClown", 7), ("FishStriped", 6), ("Jellyfish", 5),
             ("Pufferfish", 4), ("Crab", 4), ("Squid", 4), ("Eel", 3), ("Turtle", 3), ("Shark", 2)],
   "far": [("Squid", 2), ("Eel", 2), ("Turtle", 3)], "far_from_start": 30,
   "spawners": [
     {"name": "ShrimpSchool", "kind": "FixedRotation", "unit": "Shrimp", "tree": "Trees/Schooler", "pos": [8, 6],
      "layers": [0, 1], "interval": 2.0, "max": 4, "rotation": 45},
     {"name": "StripedSchool", "kind": "FixedRotation", "unit": "FishStriped", "tree": "Trees/Schooler", "pos": [12, 5],
      "layers": [1, 2], "interval": 3.0, "max": 3, "rotation": 180},
     {"name": "SmallFishStream", "kind": "Path", "unit": "FishSmall", "tree": "Trees/PathSwimmer", "pos": [-34, 10],
      "layers": [0, 1], "interval": 1.2, "max": 5, "path": [[-24, 8], [-14, 8], [-18, 14], [-36, 16]]},
     {"name": "EelStream", "kind": "Path", "unit": "Eel", "tree": "Trees/PathSwimmer", "pos": [-56, -22],
      "layers": [2, 3], "interval": 3.0, "max": 3, "path": [[-36, -22], [0, -23], [36, -22], [58, -22]]},
     {"name": "TurtleCove", "kind": "OutSightPoint", "unit": "Turtle", "tree": "Trees/Wanderer", "pos": [-40, 24],
      "layers": [2, 3], "interval": 4.0},
     {"name": "SharkDen", "kind": "OutSightPoint", "unit": "Shark", "tree": "Trees/Predator", "pos": [40, -22],
      "layers": [3, 3], "interval": 5.0, "attack": 6},
   ],
   "decor": DECOR, "decor_count": 46},
  {"name": "Level3", "init": 1, "goal": 200, "start": [0, 0],
   "layers": [[0, 0.4, 0, 5] + R0, [18, 0.65, 1, 7.5] + R1, [50, 0.95, 2, 10] + R2, [110, 1.3, 2, 13] + R3],
   "backgrounds": [("bg_shallow", 0, 0), ("bg_mid", 1, 1), ("bg_deep", 9, 2)],
   "trail": [
     ((0, 10), [("Shrimp", 2), ("FishSmall", 3.5), ("Shrimp", 5), ("FishSmall", 6.5), ("FishClown", 8.5), ("FishSmall", 10)]),
     ((18, 4), [("FishClown", 3), ("FishClown", 6), ("FishStriped", 10), ("FishStriped", 13), ("Jellyfish", 17)]),
     ((26, -14), [("Jellyfish", 4), ("Pufferfish", 8), ("Crab", 13), ("FishStriped", 17)]),
     ((-20, -16), [("Pufferfish", 4), ("Squid", 14), ("Crab", 18), ("Squid", 23), ("Eel", 29), ("Crab", 34), ("Eel", 40)]),
     ((-30, 14), [("Turtle", 5), ("Squid", 10), ("Turtle", 16), ("Shark", 26), ("Eel", 30)]),
     ((10, 24), [("Turtle", 8), ("Shark", 18), ("Turtle", 28)]),
   ],
   "extra": [("Shrimp", 9), ("FishSmall", 9), ("FishClown", 7), ("FishStriped", 6), ("Jellyfish", 5),
             ("Pufferfish", 4), ("Crab", 4), ("Squid", 4), ("Eel", 3), ("Turtle", 3), ("Shark", 3)],
   "decor": DECOR, "decor_count": 46},
]


DOWN = (400, 220)  # the touch goes down away from the middle, so the joystick ring does not hide the player
DRAG = 160  # pixels from the touch-down point


def swim(events, t, legs, tail=0.5):
    """One touch for a whole level: down, then a move in the direction of each leg when it starts."""
    events.append({"time": round(t, 3), "touch": "down", "pos": list(DOWN)})
    t += 0.05  # the drag starts a few frames after the touch, so that it has a direction
    for (dx, dy), t0, _ in legs:
        events.append({"time": round(t + t0, 3), "touch": "move",
                       "pos": [round(DOWN[0] + dx * DRAG), round(DOWN[1] + dy * DRAG)]})
    end = t + legs[-1][1] + legs[-1][2] + tail
    events.append({"time": round(end, 3), "touch": "up"})
    return end


def input_script(legs, start=3.0):
    ev = [{"time": start, "click": "/UIRoot/BottomCanvas/MenuUI/StartGame"}]
    t = swim(ev, start + 0.3, legs["Level1"])
    t += 2.5  # the win view opens
    ev.append({"time": round(t, 3), "click": "/UIRoot/MiddleCanvas/GameWinUI/Next"})
    t = swim(ev, t + 2.0, legs["Level2"])  # the next level loads and starts by itself
    return ev, t


def main():
    (FIXTURE / "Scenes").mkdir(parents=True, exist_ok=True)
    (FIXTURE / "Config").mkdir(parents=True, exist_ok=True)
    legs = {}
    for i, level in enumerate(LEVELS):
        rnd = random.Random(100 + i)
        placed, level_legs, weight, layer, done = simulate(level)
        print(level["name"], "weight", weight, "layer", layer, "swum in %.1f s" % (level_legs[-1][1] + level_legs[-1][2]),
              "trail", len(placed))
        if not done:
            sys.exit(level["name"] + ": the trail does not reach the goal weight")
        level["_leglines"] = leg_lines(level)
        for sp in level.get("spawners", []): check_spawner(level, sp)
        extra = scatter(level, placed, rnd)
        (FIXTURE / "Scenes" / (level["name"] + ".scene.json")).write_text(scene(level, placed + extra, rnd))
        legs[level["name"]] = level_legs
    rows = ",\n".join(f'    {{"ID": {i + 1}, "SceneName": "{lv["name"]}", "PlayerInitWeight": {lv["init"]}}}'
                      for i, lv in enumerate(LEVELS))
    (FIXTURE / "Config" / "LevelData.json").write_text(
        '{\n  "type": "Assets.Config.LevelDataConfig",\n  "rows": [\n' + rows + '\n  ]\n}\n')
    here = Path(__file__).resolve().parent
    events, end = input_script(legs)
    write_script(here / "play_two_levels.input.json", events)
    print("two-level script ends at %.1f s (frame %d)" % (end, int(end * 60)))
    # Level 3 on its own, from stored progress that has it as the current level.
    events = [{"time": 3.0, "click": "/UIRoot/BottomCanvas/MenuUI/StartGame"}]
    end = swim(events, 3.3, legs["Level3"])
    write_script(here / "play_level_3.input.json", events)
    print("level-3 script ends at %.1f s (frame %d)" % (end, int(end * 60)))


def write_script(path, events):
    path.write_text("[\n" + ",\n".join("  " + json.dumps(e) for e in events) + "\n]\n")


if __name__ == "__main__":
    main()
