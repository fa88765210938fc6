"""The seeded descriptions of the thirty shipped levels, sea by sea, for tools/build_levels.py.

Three seas of ten levels: the sunlit reef (1-10), the twilight slope (11-20) and the deep (21-30).
Each sea has its own background tiles, decorations, tints and cast; within a sea the goals, the maps
and the danger grow from level to level, and each sea starts a little harder than the one before
ended easy. From each sea's third level on, at least one creature with a power swims in it.

A level description gives the growth-layer table, the goal weight, the backgrounds per range of
layers, the decorations, the cast and the spawners; build_levels.py places the cast from the
level's seed. `pace` stretches a description to its length: (threshold factor, goal factor, factor
on the clusters beyond the first layer).
"""

# Tints: the white-and-grey sprites take any colour; the naturally coloured ones vary only a little.
PALETTES = {
    "warm": [[1, 0.82, 0.45, 1], [1, 0.6, 0.45, 1], [1, 0.92, 0.6, 1]],
    "cool": [[0.62, 0.85, 1, 1], [0.55, 1, 0.85, 1], [0.8, 0.75, 1, 1]],
    "reef": [[1, 0.55, 0.7, 1], [0.65, 1, 0.55, 1], [1, 0.85, 0.35, 1], [0.6, 0.8, 1, 1]],
    "sun": [[1, 0.9, 0.4, 1], [1, 0.7, 0.5, 1], [0.7, 1, 0.7, 1]],
    "kelp": [[0.7, 1, 0.6, 1], [0.9, 0.95, 0.55, 1], [0.55, 0.9, 0.8, 1]],
    "dusk": [[0.7, 0.7, 1, 1], [0.9, 0.65, 1, 1], [0.6, 0.85, 1, 1]],
    "deep": [[0.55, 0.7, 1, 1], [0.75, 0.55, 1, 1], [0.5, 1, 0.95, 1]],
    "glow": [[0.45, 1, 0.9, 1], [0.95, 0.55, 1, 1], [1, 0.95, 0.5, 1]],
    "ember": [[1, 0.6, 0.4, 1], [1, 0.8, 0.45, 1], [0.95, 0.5, 0.6, 1]],
}
NATURAL = [[1, 1, 1, 1], [1, 0.93, 0.88, 1], [0.9, 0.95, 1, 1]]


def rect(w, h):
    return [-w / 2, -h / 2, w, h]


# Growth-layer sizes shared by the levels: player scale, animation stage, camera half-height, map.
SIZES = [(0.4, 0, 5, rect(40, 24)), (0.65, 1, 7.5, rect(60, 36)), (0.95, 2, 10, rect(80, 48)),
         (1.3, 2, 13, rect(104, 60)), (1.7, 2, 16, rect(128, 72)), (2.1, 2, 19, rect(150, 84))]


def table(thresholds):
    return [[w, *SIZES[i][:3], *SIZES[i][3]] for i, w in enumerate(thresholds)]


# Decoration looks: (sprite, colour). Seaweed and coral grow upward.
DECOR = {
    "bay": [("rock1", None), ("seaweed", None), ("coral", None), ("rock2", None), ("bubbles", [1, 1, 1, 0.55])],
    "lagoon": [("rock2", [1, 0.97, 0.9, 1]), ("coral", [1, 0.85, 0.8, 1]), ("bubbles", [1, 1, 1, 0.6]), ("seaweed", [0.85, 1, 0.8, 1])],
    "reef": [("coral", None), ("coral", [1, 0.75, 0.45, 1]), ("coral", [0.8, 0.6, 1, 1]), ("rock2", None), ("bubbles", [1, 1, 1, 0.5])],
    "meadow": [("seaweed", [0.8, 1, 0.6, 1]), ("seaweed", [0.65, 0.95, 0.5, 1]), ("rock1", [1, 0.95, 0.85, 1]), ("bubbles", [1, 1, 1, 0.5])],
    "flats": [("rock2", [1, 0.95, 0.85, 1]), ("rock1", [0.95, 0.9, 0.8, 1]), ("coral", [1, 0.7, 0.6, 1]), ("bubbles", [1, 1, 1, 0.55])],
    "garden": [("coral", [1, 0.6, 0.7, 1]), ("coral", [1, 0.85, 0.4, 1]), ("coral", [0.6, 1, 0.7, 1]), ("coral", [0.75, 0.6, 1, 1]), ("rock2", None)],
    "atoll": [("coral", [1, 0.8, 0.6, 1]), ("rock1", [1, 0.97, 0.9, 1]), ("seaweed", [0.8, 1, 0.8, 1]), ("bubbles", [1, 1, 1, 0.6])],
    "dropoff": [("coral", [0.85, 0.7, 1, 1]), ("rock2", [0.75, 0.85, 0.95, 1]), ("rock1", [0.8, 0.85, 0.9, 1]), ("bubbles", [1, 1, 1, 0.45])],
    "channel": [("rock1", [0.85, 0.9, 0.95, 1]), ("seaweed", [0.7, 0.95, 0.75, 1]), ("coral", [1, 0.65, 0.55, 1]), ("rock2", None)],
    "reefedge": [("coral", [0.7, 0.55, 0.95, 1]), ("coral", [1, 0.6, 0.5, 1]), ("rock2", [0.7, 0.75, 0.9, 1]), ("bubbles", [0.9, 0.95, 1, 0.45])],
    "kelp": [("seaweed", None), ("seaweed", [0.75, 1, 0.6, 1]), ("seaweed", [0.6, 0.85, 0.55, 1]), ("rock1", None)],
    "kelpshade": [("seaweed", [0.5, 0.8, 0.5, 1]), ("seaweed", [0.45, 0.7, 0.45, 1]), ("rock1", [0.6, 0.7, 0.65, 1])],
    "ledges": [("rock1", [0.65, 0.75, 0.85, 1]), ("rock2", [0.6, 0.7, 0.8, 1]), ("seaweed", [0.55, 0.75, 0.7, 1])],
    "open": [("rock1", [0.8, 0.9, 1, 1]), ("bubbles", [1, 1, 1, 0.45]), ("seaweed", [0.7, 0.9, 1, 1])],
    "dusk": [("rock2", [0.6, 0.6, 0.85, 1]), ("bubbles", [0.85, 0.8, 1, 0.45]), ("seaweed", [0.55, 0.6, 0.85, 1])],
    "deep": [("rock1", [0.55, 0.6, 0.8, 1]), ("rock2", [0.5, 0.55, 0.75, 1]), ("bubbles", [0.7, 0.85, 1, 0.35])],
    "twilight": [("rock2", [0.55, 0.5, 0.8, 1]), ("bubbles", [0.8, 0.7, 1, 0.4]), ("coral", [0.55, 0.45, 0.9, 1])],
    "vent": [("rock1", [0.55, 0.4, 0.42, 1]), ("rock2", [0.6, 0.42, 0.38, 1]), ("bubbles", [1, 0.8, 0.6, 0.45])],
    "smoker": [("rock2", [0.4, 0.35, 0.38, 1]), ("rock1", [0.45, 0.36, 0.34, 1]), ("bubbles", [1, 0.7, 0.5, 0.4])],
    "brine": [("rock1", [0.5, 0.55, 0.65, 1]), ("bubbles", [0.85, 0.95, 1, 0.4]), ("rock2", [0.55, 0.6, 0.7, 1])],
    "ooze": [("rock2", [0.38, 0.38, 0.5, 1]), ("bubbles", [0.7, 0.65, 1, 0.3]), ("rock1", [0.36, 0.36, 0.46, 1])],
    "trench": [("rock1", [0.45, 0.5, 0.55, 1]), ("rock2", [0.4, 0.45, 0.5, 1]), ("seaweed", [0.4, 0.6, 0.6, 1])],
    "abyss": [("rock2", [0.3, 0.32, 0.45, 1]), ("bubbles", [0.5, 1, 0.9, 0.3]), ("rock1", [0.28, 0.3, 0.42, 1])],
}


def group(kind, layers, tree, clusters, size, band=None, palette=None, speed=None, heavy=None):
    """A group of one creature kind: `clusters` clusters of `size` members, playing on `layers`
    (first and last growth layer), placed in the map of layer `band` (default: its first layer).
    `heavy`: a hunter grown to that share of the last layer's threshold weight (and a size larger),
    so that it stays a danger until the player has nearly reached the goal."""
    return {"kind": kind, "layers": layers, "tree": tree, "clusters": clusters, "size": size,
            "band": layers[0] if band is None else band, "palette": palette, "speed": speed, "heavy": heavy}


def spawner(name, kind, unit, tree, pos, layers, interval, max_count=1, rotation=0, path=None, attack=0,
            palette=None, heavy=None):
    return {"name": name, "kind": kind, "unit": unit, "tree": tree, "pos": pos, "layers": layers,
            "interval": interval, "max": max_count, "rotation": rotation, "path": path, "attack": attack,
            "palette": palette, "heavy": heavy}


def stream(name, unit, across, layers, interval, max_count, palette=None):
    """A path stream across the map from left to right: across = (height at which it enters, height
    at which it leaves, half the map's width). Swimmers start outside the map and leave it again."""
    y0, y1, half_w = across
    x0, x1 = -half_w - 6, half_w + 6
    path = [[x0 + 8, y0], [0, (y0 + y1) / 2], [x1 - 8, y1], [x1 + 4, y1]]
    return spawner(name, "Path", unit, "Trees/PathSwimmer", [x0, y0], layers, interval, max_count, path=path,
                   palette=palette)


def stock(last, plan, interval=2.5):
    """The shoals that keep every layer of a level stocked until the win: plan is a list of
    (layer, kind, tree, spawners, creatures each); each layer's shoals go on to the last layer.
    The last layer, where the player eats the most on its way to the goal, gets shoals at all
    eight spots, each a creature more, sent twice as often."""
    out = []
    for layer, kind, tree, count, each in plan:
        final = layer == last
        out += shoals(f"{kind}Shoal{layer}_", kind, tree, layer, last, 8 if final else count, each + final,
                      interval / 2 if final else interval)
    return out


def shoals(name, unit, tree, layer, last, count, max_count, interval, palette=None):
    """Spawners that keep a layer's map stocked until the win: `count` of them spread over the map
    of `layer` (two on each side of the middle, then the corners), each keeping up to `max_count`
    creatures while the player is on layers `layer` to `last`. What the player eats is sent again,
    so the sea never runs empty before the goal."""
    w, h = SIZES[layer][3][2], SIZES[layer][3][3]
    spots = [(0.3, 0.25), (-0.3, -0.25), (-0.3, 0.25), (0.3, -0.25), (0.0, 0.38), (0.0, -0.38), (0.42, 0.0), (-0.42, 0.0)]
    return [spawner(f"{name}{k + 1}", "FixedRotation", unit, tree, [round(w * fx, 1), round(h * fy, 1)], [layer, last],
                    interval, max_count, rotation=(45 + 90 * k) % 360, palette=palette)
            for k, (fx, fy) in enumerate(spots[:count])]


W, S, SH, P, ST, SP, PS, STILL = ("Trees/Wanderer", "Trees/Schooler", "Trees/ShyFish", "Trees/Predator",
                                   "Trees/Stinger", "Trees/Spiky", "Trees/PathSwimmer", "Trees/StayStill")
# The creatures with powers and their trees.
PUFF, DART, INK, SPLIT = "Trees/Puffer", "Trees/DartEel", "Trees/InkSquid", "Trees/SplitSchool"


# ---- The sunlit reef: bright shallow water, coral and sand; jellies, anemones and puffers sting,
# reef sharks at the edge from level 8 on. -----------------------------------------------------

REEF = [
    # 1: a sunny bay. Shrimp and small fish in schools, a few jellies to steer round.
    {"seed": 101, "pace": (4.17, 4.56, 2.7), "goal": 70, "layers": table([0, 14, 38]), "decor": "bay", "decor_clusters": 12,
     "backgrounds": [("bg_shallow", 0, 0), ("bg_mid", 9, 1)],
     "cast": [group("Shrimp", [0, 1], S, 3, 4), group("FishSmall", [0, 1], S, 3, 4, palette="warm"),
              group("FishClown", [0, 2], W, 4, 2), group("Starfish", [0, 2], STILL, 3, 1),
              group("FishStriped", [0, 2], W, 3, 3, band=1, palette="warm"),
              group("Jellyfish", [0, 2], ST, 3, 2, band=1, palette="cool"),
              group("Pufferfish", [1, 2], ST, 3, 1, band=2), group("Crab", [1, 2], SP, 2, 1, band=2)],
     "spawners": [spawner("ShrimpSchool", "FixedRotation", "Shrimp", S, [9, -6], [0, 1], 3.0, 4, 60),
                  stream("FishStream", "FishSmall", (8, -4, 20), [0, 1], 2.0, 4, palette="warm")]},
    # 2: a sandy lagoon. Crabs on the sand, striped fish that wander, the first puffers.
    {"seed": 202, "pace": (3.96, 5.39, 2.86), "goal": 95, "layers": table([0, 16, 44]), "decor": "lagoon", "decor_clusters": 12,
     "backgrounds": [("bg_lagoon", 0, 0), ("bg_shallow", 1, 1), ("bg_mid", 9, 2)],
     "cast": [group("Shrimp", [0, 1], S, 5, 4), group("FishSmall", [0, 1], S, 4, 4, palette="cool"),
              group("FishClown", [0, 2], W, 4, 2), group("Starfish", [0, 2], STILL, 3, 2),
              group("FishStriped", [0, 2], SH, 4, 2, band=1, palette="cool"),
              group("Jellyfish", [0, 2], ST, 3, 2, band=1, palette="warm"),
              group("Crab", [1, 2], SP, 2, 2, band=1), group("Pufferfish", [1, 2], ST, 3, 2, band=2),
              group("Squid", [1, 2], SH, 3, 2, band=2)],
     "spawners": [spawner("FishSchool", "FixedRotation", "FishSmall", S, [-10, 5], [0, 1], 3.0, 4, 200, palette="cool"),
                  stream("ClownStream", "FishClown", (-8, 6, 30), [1, 2], 2.5, 4)]},
    # 3: a coral reef. Clownfish round the coral heads, anemones that sting, the first puffers that swell.
    {"seed": 303, "pace": (4.53, 4.78, 2.76), "goal": 135, "layers": table([0, 16, 46, 90]), "decor": "reef", "decor_clusters": 16,
     "backgrounds": [("bg_reef", 1, 0), ("bg_mid", 9, 2)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("FishSmall", [0, 1], S, 4, 4, palette="reef"),
              group("FishClown", [0, 2], S, 5, 3), group("FishStriped", [0, 2], W, 4, 2, band=1, palette="reef"),
              group("Jellyfish", [0, 2], ST, 3, 2, band=1, palette="reef"), group("Anemone", [1, 3], SP, 3, 1, band=1),
              group("Blowfish", [1, 3], PUFF, 3, 1, band=2), group("Squid", [2, 3], SH, 4, 2, band=2),
              group("Eel", [2, 3], W, 3, 1, band=3), group("Turtle", [3, 3], W, 2, 1, band=3)],
     "spawners": [spawner("ClownSchool", "FixedRotation", "FishClown", S, [8, 6], [0, 2], 3.0, 3, 120),
                  stream("StripedStream", "FishStriped", (14, -10, 40), [1, 2], 2.5, 4, palette="reef"),
                  stream("SquidStream", "Squid", (-20, 20, 52), [3, 3], 3.0, 3)]},
    # 4: a seagrass meadow. Sardine schools that part round the fish, striped fish hiding in the grass.
    {"seed": 404, "pace": (3.3, 5.9, 2.9), "goal": 160, "layers": table([0, 16, 46, 95]), "decor": "meadow", "decor_clusters": 22,
     "backgrounds": [("bg_seagrass", 1, 0), ("bg_shallow", 2, 2), ("bg_mid", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("Sardine", [0, 1], SPLIT, 5, 4),
              group("FishClown", [0, 2], W, 3, 2), group("FishStriped", [0, 2], SH, 5, 2, band=1, palette="sun"),
              group("Jellyfish", [0, 2], ST, 4, 2, band=1, palette="cool"), group("Crab", [1, 3], SP, 2, 1, band=1),
              group("Pufferfish", [1, 3], ST, 3, 2, band=2), group("Squid", [2, 3], SH, 4, 2, band=2),
              group("Eel", [2, 3], W, 3, 2, band=3), group("Turtle", [3, 3], W, 2, 1, band=3)],
     "spawners": [spawner("ShrimpSchool", "FixedRotation", "Shrimp", S, [-8, -5], [0, 1], 2.5, 4, 300),
                  stream("FishStream", "FishSmall", (-6, 8, 30), [1, 1], 2.0, 5, palette="sun")]},
    # 5: sand flats in full sun: open water, puffers on the sand, turtles grazing.
    {"seed": 505, "pace": (3.12, 5.22, 2.8), "goal": 185, "layers": table([0, 18, 50, 100]), "decor": "flats", "decor_clusters": 10,
     "backgrounds": [("bg_sand", 1, 0), ("bg_lagoon", 2, 2), ("bg_mid", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("FishSmall", [0, 1], S, 5, 5, palette="sun"),
              group("FishClown", [0, 2], W, 3, 2), group("FishStriped", [0, 2], W, 5, 3, band=1, palette="sun"),
              group("Jellyfish", [0, 2], ST, 5, 2, band=1, palette="warm"), group("Blowfish", [1, 3], PUFF, 4, 2, band=2),
              group("Squid", [2, 3], SH, 4, 2, band=2), group("Eel", [2, 3], W, 3, 2, band=3),
              group("Turtle", [3, 3], W, 3, 1, band=3)],
     "spawners": [stream("FishStream", "FishSmall", (6, -8, 20), [0, 1], 1.5, 5, palette="sun"),
                  stream("StripedStream", "FishStriped", (-12, 12, 30), [1, 2], 2.0, 4, palette="sun"),
                  stream("EelStream", "Eel", (24, -20, 52), [3, 3], 3.0, 3)]},
    # 6: a coral garden: coral heads close together, ink squid that cloud the water.
    {"seed": 606, "pace": (2.8, 5.0, 2.5), "goal": 215, "layers": table([0, 18, 52, 105]), "decor": "garden", "decor_clusters": 18,
     "backgrounds": [("bg_coralgarden", 1, 0), ("bg_reef", 2, 2), ("bg_mid", 9, 3)],
     "cast": [group("FishSmall", [0, 1], S, 5, 5, palette="reef"), group("Shrimp", [0, 1], S, 4, 3),
              group("FishStriped", [0, 2], SH, 5, 2, palette="reef"), group("Jellyfish", [0, 2], ST, 5, 2, band=1, palette="reef"),
              group("Anemone", [1, 3], SP, 2, 2, band=1), group("Pufferfish", [1, 3], ST, 4, 2, band=2),
              group("InkSquid", [2, 3], INK, 4, 1, band=2), group("Squid", [2, 3], SH, 3, 2, band=2),
              group("Eel", [2, 3], W, 4, 2, band=3), group("Turtle", [3, 3], W, 3, 1, band=3)],
     "spawners": [spawner("FishSchool", "FixedRotation", "FishSmall", S, [7, -6], [0, 1], 2.5, 5, 30, palette="reef"),
                  stream("StripedStream", "FishStriped", (10, -12, 30), [1, 2], 2.2, 4, palette="reef")]},
    # 7: an atoll: a ring of reef round a pale lagoon; sardines, puffers and the first reef shark.
    {"seed": 707, "pace": (3.72, 5.72, 2.42), "goal": 245, "layers": table([0, 18, 52, 110]), "decor": "atoll", "decor_clusters": 14,
     "backgrounds": [("bg_lagoon", 1, 0), ("bg_coralgarden", 2, 2), ("bg_shallow", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 3, 4), group("Sardine", [0, 1], SPLIT, 6, 4), group("FishSmall", [0, 1], S, 3, 4, palette="warm"),
              group("FishStriped", [0, 2], SH, 5, 2, palette="warm"), group("Jellyfish", [0, 2], ST, 6, 2, band=1, palette="warm"),
              group("Blowfish", [1, 3], PUFF, 4, 2, band=2), group("Squid", [2, 3], SH, 5, 2, band=2),
              group("Eel", [2, 3], W, 4, 2, band=3), group("Turtle", [3, 3], W, 2, 1, band=3),
              group("Shark", [3, 3], P, 1, 1, band=3, speed=3.2)],
     "spawners": [spawner("SardineSchool", "FixedRotation", "Sardine", SPLIT, [-8, 6], [0, 1], 2.0, 5, 240),
                  stream("JellyDrift", "Jellyfish", (-10, 10, 30), [1, 2], 3.0, 3, palette="warm"),
                  stream("SquidStream", "Squid", (22, -18, 52), [3, 3], 2.5, 4),
                  spawner("SharkDen", "OutSightPoint", "Shark", P, [46, 24], [3, 3], 7.0, attack=5)]},
    # 8: the reef drop-off: the coral gives way to blue depth; dart eels on the wall, reef sharks.
    {"seed": 808, "pace": (3.97, 6.29, 2.19), "goal": 285, "layers": table([0, 20, 56, 115, 190]), "decor": "dropoff", "decor_clusters": 16,
     "backgrounds": [("bg_reef", 1, 0), ("bg_mid", 2, 2), ("bg_deep", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 5, 4), group("FishSmall", [0, 1], S, 4, 4, palette="reef"),
              group("FishStriped", [0, 2], SH, 5, 2, palette="reef"), group("Jellyfish", [0, 2], ST, 5, 2, band=1, palette="cool"),
              group("Anemone", [1, 3], SP, 3, 2, band=1), group("Crab", [1, 3], SP, 2, 2, band=1),
              group("Pufferfish", [1, 3], ST, 4, 2, band=2), group("Squid", [2, 3], SH, 5, 2, band=2),
              group("DartEel", [2, 4], DART, 3, 1, band=3), group("Turtle", [3, 4], W, 3, 1, band=3),
              group("Shark", [3, 4], P, 2, 1, band=4, speed=3.3)],
     "spawners": [spawner("ShrimpSchool", "FixedRotation", "Shrimp", S, [8, 5], [0, 1], 2.0, 5, 150),
                  stream("StripedStream", "FishStriped", (-12, 12, 30), [1, 2], 2.0, 4, palette="reef"),
                  stream("EelStream", "Eel", (20, -24, 52), [3, 4], 2.5, 4),
                  spawner("SharkDen", "OutSightPoint", "Shark", P, [58, -30], [4, 4], 6.0, attack=6)]},
    # 9: a channel through the outer reef: a current of fish, shy prey that must be cornered.
    {"seed": 909, "pace": (2.4, 6.1, 1.9), "goal": 320, "layers": table([0, 20, 58, 120, 200]), "decor": "channel", "decor_clusters": 18,
     "backgrounds": [("bg_sand", 1, 0), ("bg_seagrass", 2, 2), ("bg_mid", 9, 3)],
     "cast": [group("Sardine", [0, 1], SPLIT, 5, 5), group("Shrimp", [0, 1], S, 4, 3),
              group("FishStriped", [0, 2], SH, 6, 2, palette="sun"), group("Jellyfish", [0, 2], ST, 6, 2, band=1, palette="reef"),
              group("Crab", [1, 3], SP, 3, 1, band=1), group("Pufferfish", [1, 3], ST, 5, 2, band=2),
              group("Squid", [2, 3], SH, 6, 2, band=2), group("Eel", [2, 4], SH, 5, 2, band=3),
              group("Turtle", [3, 4], W, 3, 1, band=3), group("Shark", [3, 4], P, 3, 1, band=3, speed=3.4),
              group("DartEel", [3, 4], DART, 2, 1, band=4)],
     "spawners": [spawner("SardineSchool", "FixedRotation", "Sardine", SPLIT, [-7, -6], [0, 1], 2.0, 5, 330),
                  stream("SquidStream", "Squid", (-14, 16, 40), [2, 3], 2.5, 4),
                  spawner("SharkDenWest", "OutSightPoint", "Shark", P, [-48, 26], [3, 4], 5.0, attack=6),
                  spawner("SharkDenEast", "OutSightPoint", "Shark", P, [58, 30], [4, 4], 5.0, attack=6)]},
    # 10: the reef's outer edge: every power of the reef, and sharks on both sides.
    {"seed": 1010, "pace": (2.28, 6.4, 2.6), "goal": 360, "layers": table([0, 20, 60, 125, 210]), "decor": "reefedge", "decor_clusters": 14,
     "backgrounds": [("bg_coralgarden", 1, 0), ("bg_mid", 2, 2), ("bg_deep", 3, 3), ("bg_twilight", 9, 4)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("Sardine", [0, 1], SPLIT, 6, 5), group("FishSmall", [0, 1], S, 3, 4, palette="reef"),
              group("FishStriped", [0, 2], SH, 6, 2, palette="reef"), group("Jellyfish", [0, 2], ST, 7, 2, band=1, palette="reef"),
              group("Anemone", [1, 3], SP, 3, 1, band=1), group("Blowfish", [1, 3], PUFF, 5, 2, band=2),
              group("InkSquid", [2, 3], INK, 4, 1, band=2), group("Squid", [2, 3], SH, 4, 2, band=2),
              group("DartEel", [2, 4], DART, 4, 1, band=3), group("Turtle", [3, 4], W, 3, 1, band=3),
              group("Shark", [3, 4], P, 3, 1, band=4, speed=3.6)],
     "spawners": [spawner("SardineSchool", "FixedRotation", "Sardine", SPLIT, [8, 6], [0, 1], 2.0, 5, 200),
                  stream("FishStream", "FishSmall", (-8, 8, 30), [0, 2], 2.0, 5, palette="reef"),
                  *shoals("ShrimpShoal0_", "Shrimp", W, 0, 1, 4, 3, 2.0),
                  stream("JellyDrift", "Jellyfish", (12, -12, 30), [1, 2], 2.5, 4, palette="reef"),
                  stream("EelStream", "Eel", (-26, 22, 52), [3, 4], 2.5, 4),
                  spawner("SharkDenWest", "OutSightPoint", "Shark", P, [-48, -26], [3, 4], 4.5, attack=6),
                  spawner("SharkDenEast", "OutSightPoint", "Shark", P, [48, 26], [3, 4], 4.5, attack=6)]},
]


# Every layer is kept stocked until the win (see stock()), with creatures that never bite.
REEF_STOCK = [(1, "FishClown", W, 3, 2), (2, "FishStriped", W, 3, 2), (3, "Squid", W, 3, 2), (3, "Eel", W, 3, 2),
              (4, "Turtle", W, 3, 2), (4, "Eel", W, 3, 2)]
for _lv in REEF:
    _last = len(_lv["layers"]) - 1
    _lv["spawners"] += stock(_last, [p for p in REEF_STOCK if p[0] <= _last])


# ---- The twilight slope: kelp forests falling away down rock ledges into blue dusk; dart eels and
# ink squid in the kelp, sharks patrolling, lanternfish rising from below. The maps are a size wider
# and the goals heavier than the reef's. -------------------------------------------------------


def slope_level(i, seed, backgrounds, decor, small, mid, powers, hunters, palette, pace):
    """A level of the twilight slope, i = 0..9 its place in the sea. `small`: the schooling food of
    the first layers ((kind, tree) pairs); `mid`: the mid-weight food; `powers`: (kind, tree) of the
    creatures with powers; `hunters`: (kind, attack) of the predators, grown to stay a danger until
    late, from dens beyond the map's middle; `pace` the level's (threshold, goal, clusters) factors.
    The food stays the same through the sea while the goals grow, so each level takes longer."""
    last = 4
    cast = [group(small[0][0], [0, 1], small[0][1], 5, 4), group(small[1][0], [0, 1], small[1][1], 4, 4, palette=palette),
            group("FishClown", [0, 2], W, 3, 2), group("FishStriped", [0, 2], SH, 5, 2, band=1, palette=palette),
            group("Jellyfish", [0, 2], ST, 4 + i // 3, 2, band=1, palette=palette),
            group(mid[0], [1, 3], W, 4, 2, band=2, palette=palette if mid[0] in ("FishStriped",) else None),
            group("Squid", [2, 3], SH, 4, 2, band=2), group("Eel", [2, last], SH, 4, 2, band=3),
            group("Turtle", [3, last], W, 3, 1, band=3), group("Crab", [1, 3], SP, 2 + i // 3, 1, band=1),
            group("Pufferfish", [1, 3], ST, 2 + i // 3, 2, band=2)]
    if "Shrimp" not in (small[0][0], small[1][0]):
        cast.append(group("Shrimp", [0, 1], S, 3, 4))  # the lightest food, for a fish bitten at the start
    for kind, tree in powers:
        band = {"Sardine": 0, "Blowfish": 1, "InkSquid": 2, "DartEel": 3}[kind]
        first = {"Sardine": 0, "Blowfish": 1, "InkSquid": 2, "DartEel": 2}[kind]
        cast.append(group(kind, [first, last if kind != "Sardine" else 1], tree, 3 + i // 3, 2 if kind != "DartEel" else 1, band=band))
    if i >= 5:
        cast.append(group("Anemone", [1, 3], SP, 2, 1, band=2))
    heavy = 1.0 + 0.03 * i
    for kind, attack in hunters:
        cast.append(group(kind, [2, last], P, 1 + i // 4, 1, band=3, speed=3.0 + 0.05 * i, heavy=heavy))
    spawners = [spawner("SmallSchool", "FixedRotation", small[0][0], small[0][1], [8, -6], [0, 1], 2.2, 5, 60 + 30 * i),
                stream("StripedStream", "FishStriped", (-12, 12, 30), [1, 2], 2.2, 4, palette=palette),
                stream("SquidStream", "Squid", (20, -18, 52), [3, 3], 2.5, 4),
                *stock(last, [(0, "Shrimp", W, 5, 3), (1, "FishStriped", W, 4, 3), (2, "Squid", W, 4, 2), (3, "Eel", W, 4, 2),
                              (4, "Turtle", W, 4, 2)])]
    dens = [[-48, 26], [48, -26], [48, 26], [-48, -26]]
    for k, (kind, attack) in enumerate(hunters):
        spawners.append(spawner(f"{kind}Den{k + 1}", "OutSightPoint", kind, P, dens[k % 4], [3, last],
                                max(3.5, 6.0 - 0.25 * i), attack=attack, heavy=heavy))
    return {"seed": seed, "pace": pace, "goal": 360, "layers": table([0, 20, 60, 125, 210]), "decor": decor,
            "decor_clusters": 16, "backgrounds": backgrounds, "cast": cast, "spawners": spawners}


SLOPE = [
    # 11: the kelp's sunny top: shrimp and sardines between the stalks.
    slope_level(0, 1111, [("bg_kelp", 1, 0), ("bg_mid", 2, 2), ("bg_slope", 9, 3)], "kelp",
                [("Shrimp", S), ("FishSmall", S)], ("FishStriped",), [("Sardine", SPLIT)], [("Shark", 5)], "kelp",
                (1.74, 4.61, 1.6)),
    # 12: deeper in the kelp: shade, ink squid.
    slope_level(1, 1212, [("bg_kelpdark", 1, 0), ("bg_kelp", 2, 2), ("bg_slope", 9, 3)], "kelpshade",
                [("Shrimp", S), ("Sardine", SPLIT)], ("FishClown",), [("InkSquid", INK)], [("Shark", 5)], "kelp",
                (1.92, 5.11, 1.6)),
    # 13: the kelp's edge over the first ledges: puffers and sardines.
    slope_level(2, 1313, [("bg_kelp", 1, 0), ("bg_slope", 2, 2), ("bg_deep", 9, 3)], "ledges",
                [("Sardine", SPLIT), ("FishSmall", S)], ("FishStriped",), [("Blowfish", PUFF)], [("Shark", 6)], "cool",
                (1.78, 5.49, 1.6)),
    # 14: rock ledges: dart eels in the cracks.
    slope_level(3, 1414, [("bg_slope", 1, 0), ("bg_kelpdark", 2, 2), ("bg_deep", 9, 3)], "ledges",
                [("Shrimp", S), ("Sardine", SPLIT)], ("FishClown",), [("DartEel", DART)], [("Shark", 6)], "cool",
                (2.12, 5.74, 1.6)),
    # 15: open blue over the slope: schools drifting, ink squid, the first lanternfish.
    slope_level(4, 1515, [("bg_mid", 1, 0), ("bg_slope", 2, 2), ("bg_dusk", 9, 3)], "open",
                [("Lanternfish", S), ("FishSmall", S)], ("FishStriped",), [("InkSquid", INK), ("Sardine", SPLIT)],
                [("Shark", 6)], "dusk", (2.44, 6.94, 1.6)),
    # 16: dusk falls: the light goes violet, puffers and dart eels.
    slope_level(5, 1616, [("bg_dusk", 1, 0), ("bg_deep", 2, 2), ("bg_twilight", 9, 3)], "dusk",
                [("Lanternfish", S), ("Shrimp", S)], ("FishClown",), [("Blowfish", PUFF), ("DartEel", DART)],
                [("Shark", 6)], "dusk", (2.31, 7.54, 1.6)),
    # 17: the shaded slope at dusk: kelp in the blue, sharks from two sides.
    slope_level(6, 1717, [("bg_kelpdark", 1, 0), ("bg_dusk", 2, 2), ("bg_twilight", 9, 3)], "kelpshade",
                [("Sardine", SPLIT), ("Lanternfish", S)], ("FishStriped",), [("InkSquid", INK)],
                [("Shark", 6), ("Shark", 6)], "dusk", (2.23, 8.02, 1.6)),
    # 18: the twilight zone begins: lanternfish everywhere, ink squid and dart eels.
    slope_level(7, 1818, [("bg_twilight", 1, 0), ("bg_slope", 2, 2), ("bg_deep", 9, 3)], "twilight",
                [("Lanternfish", S), ("Shrimp", S)], ("FishClown",), [("InkSquid", INK), ("DartEel", DART)],
                [("Shark", 7), ("Shark", 6)], "deep", (2.24, 7.90, 1.6)),
    # 19: the slope's foot: rock, dusk and the first anglerfish.
    slope_level(8, 1919, [("bg_slope", 1, 0), ("bg_twilight", 2, 2), ("bg_dusk", 9, 3)], "deep",
                [("Lanternfish", S), ("Sardine", SPLIT)], ("FishStriped",), [("Blowfish", PUFF), ("DartEel", DART)],
                [("Shark", 7), ("Anglerfish", 6)], "deep", (2.13, 8.55, 1.6)),
    # 20: the last light: every power of the slope, hunters on three sides.
    slope_level(9, 2020, [("bg_dusk", 1, 0), ("bg_twilight", 2, 2), ("bg_abyss", 9, 3)], "twilight",
                [("Lanternfish", S), ("Shrimp", S)], ("FishClown",),
                [("InkSquid", INK), ("DartEel", DART), ("Blowfish", PUFF)],
                [("Shark", 7), ("Anglerfish", 7), ("Shark", 7)], "glow", (2.16, 9.53, 1.6)),
]


# ---- The deep: hydrothermal vents, brine pools, the trench and the abyss; glowing prey, anglerfish
# and sharks that hit hard. Six growth layers, the largest map of all. ----------------------------


def deep_level(i, seed, backgrounds, decor, small, powers, hunters, palette, pace):
    """A level of the deep, i = 0..9 its place in the sea; the arguments as for slope_level."""
    last = 5
    cast = [group(small[0][0], [0, 1], small[0][1], 5, 4), group(small[1][0], [0, 1], small[1][1], 4, 4, palette=palette),
            group("FishStriped", [0, 2], SH, 5, 2, palette=palette), group("Jellyfish", [0, 2], ST, 5 + i // 3, 2, band=1, palette=palette),
            group("Crab", [1, 3], SP, 3 + i // 3, 1, band=1), group("Pufferfish", [1, 3], ST, 3 + i // 3, 2, band=2),
            group("Squid", [2, last], SH, 5, 2, band=2), group("Eel", [2, last], SH, 4, 2, band=3),
            group("Turtle", [3, last], W, 3, 1, band=3), group("Turtle", [4, last], W, 3, 1, band=4)]
    if "Shrimp" not in (small[0][0], small[1][0]):
        cast.append(group("Shrimp", [0, 1], S, 3, 4))  # the lightest food, for a fish bitten at the start
    for kind, tree in powers:
        band = {"Sardine": 0, "Blowfish": 1, "InkSquid": 2, "DartEel": 3}[kind]
        first = {"Sardine": 0, "Blowfish": 1, "InkSquid": 2, "DartEel": 2}[kind]
        cast.append(group(kind, [first, last if kind != "Sardine" else 1], tree, 3 + i // 3, 2 if kind != "DartEel" else 1, band=band))
    cast.append(group("Anemone", [1, 3], SP, 2 + i // 4, 1, band=2))
    heavy = 1.2 + 0.03 * i
    for kind, attack in hunters:
        cast.append(group(kind, [2, last], P, 1 + i // 3, 1, band=3, speed=3.1 + 0.05 * i, heavy=heavy))
    spawners = [spawner("SmallSchool", "FixedRotation", small[0][0], small[0][1], [-8, 6], [0, 1], 2.0, 5, 90 + 25 * i),
                stream("JellyDrift", "Jellyfish", (10, -10, 30), [1, 2], 2.5, 4, palette=palette),
                stream("SquidStream", "Squid", (-22, 18, 52), [3, 4], 2.5, 4),
                *stock(last, [(0, "Shrimp", W, 3, 2), (1, "FishStriped", W, 4, 3), (2, "Squid", W, 4, 2), (3, "Eel", W, 4, 2),
                              (4, "Turtle", W, 4, 2), (5, "Turtle", W, 5, 2), (5, "Eel", W, 4, 2)])]
    dens = [[-60, 32], [60, -32], [60, 32], [-60, -32], [0, 34]]
    for k, (kind, attack) in enumerate(hunters):
        spawners.append(spawner(f"{kind}Den{k + 1}", "OutSightPoint", kind, P, dens[k % 5], [4, last],
                                max(3.0, 5.5 - 0.25 * i), attack=attack, heavy=heavy))
    return {"seed": seed, "pace": pace, "goal": 480, "layers": table([0, 20, 60, 125, 210, 330]), "decor": decor,
            "decor_clusters": 16, "backgrounds": backgrounds, "cast": cast, "spawners": spawners}


DEEP = [
    # 21: the vent field: warm rocks, shrimp swarms, crabs.
    deep_level(0, 2121, [("bg_vent", 1, 0), ("bg_twilight", 3, 2), ("bg_abyss", 9, 4)], "vent",
               [("Shrimp", S), ("Lanternfish", S)], [("Blowfish", PUFF)], [("Anglerfish", 6)], "ember", (2.01, 8.60, 1.6)),
    # 22: black smokers: chimneys glowing at the rim, ink squid in the smoke.
    deep_level(1, 2222, [("bg_smoker", 1, 0), ("bg_vent", 3, 2), ("bg_abyss", 9, 4)], "smoker",
               [("Shrimp", S), ("Sardine", SPLIT)], [("InkSquid", INK)], [("Anglerfish", 6)], "ember", (2.24, 8.22, 1.6)),
    # 23: a brine pool: a silver lake on the sea floor, dart eels at its shore.
    deep_level(2, 2323, [("bg_brine", 1, 0), ("bg_deep", 3, 2), ("bg_abyss", 9, 4)], "brine",
               [("Lanternfish", S), ("Shrimp", S)], [("DartEel", DART)], [("Anglerfish", 7)], "deep", (2.41, 8.52, 1.6)),
    # 24: the abyssal plain: pale ooze, lanternfish, puffers.
    deep_level(3, 2424, [("bg_ooze", 1, 0), ("bg_brine", 3, 2), ("bg_twilight", 9, 4)], "ooze",
               [("Lanternfish", S), ("Sardine", SPLIT)], [("Blowfish", PUFF), ("InkSquid", INK)],
               [("Anglerfish", 7), ("Shark", 7)], "glow", (2.45, 9.06, 1.6)),
    # 25: the vents again, hotter: smokers and dart eels.
    deep_level(4, 2525, [("bg_vent", 1, 0), ("bg_smoker", 3, 2), ("bg_trench", 9, 4)], "vent",
               [("Shrimp", S), ("Lanternfish", S)], [("DartEel", DART), ("Blowfish", PUFF)],
               [("Shark", 7), ("Anglerfish", 7)], "ember", (2.34, 9.12, 1.6)),
    # 26: the trench's lip: steep dark walls.
    deep_level(5, 2626, [("bg_trench", 1, 0), ("bg_ooze", 3, 2), ("bg_abyss", 9, 4)], "trench",
               [("Lanternfish", S), ("Sardine", SPLIT)], [("InkSquid", INK), ("DartEel", DART)],
               [("Shark", 7), ("Anglerfish", 7)], "deep", (2.40, 9.14, 1.6)),
    # 27: down the trench: brine seeps and anglerfish lights.
    deep_level(6, 2727, [("bg_brine", 1, 0), ("bg_trench", 3, 2), ("bg_ooze", 9, 4)], "brine",
               [("Lanternfish", S), ("Shrimp", S)], [("Blowfish", PUFF), ("InkSquid", INK)],
               [("Anglerfish", 8), ("Shark", 7), ("Anglerfish", 7)], "glow", (2.41, 9.95, 1.6)),
    # 28: the trench floor: smokers in the dark, sharks from every side.
    deep_level(7, 2828, [("bg_smoker", 1, 0), ("bg_trench", 3, 2), ("bg_abyss", 9, 4)], "smoker",
               [("Sardine", SPLIT), ("Shrimp", S)], [("DartEel", DART), ("InkSquid", INK)],
               [("Shark", 8), ("Anglerfish", 8), ("Shark", 7)], "ember", (2.50, 8.55, 1.6)),
    # 29: the abyss: almost black, glowing prey, every power.
    deep_level(8, 2929, [("bg_abyss", 1, 0), ("bg_ooze", 3, 2), ("bg_trench", 9, 4)], "abyss",
               [("Lanternfish", S), ("Shrimp", S)], [("Blowfish", PUFF), ("DartEel", DART), ("InkSquid", INK)],
               [("Anglerfish", 8), ("Shark", 8), ("Anglerfish", 8)], "glow", (2.47, 10.22, 1.6)),
    # 30: the bottom of the sea: the biggest map, the heaviest goal, hunters all round.
    deep_level(9, 3030, [("bg_abyss", 3, 0), ("bg_trench", 4, 4), ("bg_ooze", 9, 5)], "abyss",
               [("Lanternfish", S), ("Sardine", SPLIT)], [("InkSquid", INK), ("DartEel", DART), ("Blowfish", PUFF)],
               [("Shark", 8), ("Anglerfish", 8), ("Shark", 8), ("Anglerfish", 8)], "glow", (2.49, 12.99, 1.6)),
]

# The seas in order: (name, levels). The sea table (assets/Config/SeaData.json) gives the same
# seas their names, music and colours.
SEAS = [("Sunlit Reef", REEF), ("Twilight Slope", SLOPE), ("The Deep", DEEP)]
