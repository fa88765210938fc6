#!/usr/bin/env python3
"""Builds the ten shipped level scenes (assets/Scenes/Level1..10.scene.json) and the level table
(assets/Config/LevelData.json) from the descriptions in LEVELS below.

A level description gives the growth-layer table, the goal weight, the backgrounds per range of
layers, the decorations, the cast and the spawners. The cast is placed in clusters: each group of a
creature kind gets a number of cluster centres inside the map of its band (mostly in the ring that
the band adds to the map of the layer before, so bigger creatures live further out), and its
members are scattered round each centre. Every level draws from its own seeded generator, so a
rerun writes the same scenes; change a description (or a seed) and rerun to redesign a level.

Creature weights, eat weights and scales are read from the templates in assets/Prefabs/Enemy.

    python3 tools/build_levels.py          rewrites the ten scenes and the level table
    python3 tools/build_levels.py --check  only checks the descriptions and prints a summary
    python3 tools/build_levels.py --measure build/app/gobble
                                           plays every level with the game's bot over several
                                           seeds, stores the win times in tools/level_times.json
                                           and rewrites the table with par times made from them

The first growth layer starts at the player's start weight, and every layer offers food no heavier
than its threshold: a bite never takes the player below its layer's threshold nor its start weight,
so this keeps every level winnable after any bite (the game's --validate checks the same).
"""
import json
import math
import random
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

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

# Tints: the white-and-grey sprites take any colour; the naturally coloured ones vary only a little.
TINTABLE = {"FishSmall", "FishStriped", "Jellyfish"}
PALETTES = {
    "warm": [[1, 0.82, 0.45, 1], [1, 0.6, 0.45, 1], [1, 0.92, 0.6, 1]],
    "cool": [[0.62, 0.85, 1, 1], [0.55, 1, 0.85, 1], [0.8, 0.75, 1, 1]],
    "reef": [[1, 0.55, 0.7, 1], [0.65, 1, 0.55, 1], [1, 0.85, 0.35, 1], [0.6, 0.8, 1, 1]],
    "deep": [[0.55, 0.7, 1, 1], [0.75, 0.55, 1, 1], [0.5, 1, 0.95, 1]],
    "glow": [[0.45, 1, 0.9, 1], [0.95, 0.55, 1, 1], [1, 0.95, 0.5, 1]],
}
NATURAL = [[1, 1, 1, 1], [1, 0.93, 0.88, 1], [0.9, 0.95, 1, 1]]


def rect(w, h):
    return [-w / 2, -h / 2, w, h]


# Growth-layer sizes shared by the levels: player scale, animation stage, camera half-height, map.
SIZES = [(0.4, 0, 5, rect(40, 24)), (0.65, 1, 7.5, rect(60, 36)), (0.95, 2, 10, rect(80, 48)),
         (1.3, 2, 13, rect(104, 60)), (1.7, 2, 16, rect(128, 72))]


def table(thresholds):
    return [[w, *SIZES[i][:3], *SIZES[i][3]] for i, w in enumerate(thresholds)]


# Decoration looks: (sprite, colour, sorting offset). Seaweed and coral grow upward.
DECOR = {
    "bay": [("rock1", None), ("seaweed", None), ("coral", None), ("rock2", None), ("bubbles", [1, 1, 1, 0.55])],
    "lagoon": [("rock2", [1, 0.97, 0.9, 1]), ("coral", [1, 0.85, 0.8, 1]), ("bubbles", [1, 1, 1, 0.6]), ("seaweed", [0.85, 1, 0.8, 1])],
    "reef": [("coral", None), ("coral", [1, 0.75, 0.45, 1]), ("coral", [0.8, 0.6, 1, 1]), ("rock2", None), ("bubbles", [1, 1, 1, 0.5])],
    "kelp": [("seaweed", None), ("seaweed", [0.75, 1, 0.6, 1]), ("seaweed", [0.6, 0.85, 0.55, 1]), ("rock1", None)],
    "open": [("rock1", [0.8, 0.9, 1, 1]), ("bubbles", [1, 1, 1, 0.45]), ("seaweed", [0.7, 0.9, 1, 1])],
    "deep": [("rock1", [0.55, 0.6, 0.8, 1]), ("rock2", [0.5, 0.55, 0.75, 1]), ("bubbles", [0.7, 0.85, 1, 0.35])],
    "twilight": [("rock2", [0.55, 0.5, 0.8, 1]), ("bubbles", [0.8, 0.7, 1, 0.4]), ("coral", [0.55, 0.45, 0.9, 1])],
    "vent": [("rock1", [0.55, 0.4, 0.42, 1]), ("rock2", [0.6, 0.42, 0.38, 1]), ("bubbles", [1, 0.8, 0.6, 0.45])],
    "trench": [("rock1", [0.45, 0.5, 0.55, 1]), ("rock2", [0.4, 0.45, 0.5, 1]), ("seaweed", [0.4, 0.6, 0.6, 1])],
    "abyss": [("rock2", [0.3, 0.32, 0.45, 1]), ("bubbles", [0.5, 1, 0.9, 0.3]), ("rock1", [0.28, 0.3, 0.42, 1])],
}


def group(kind, layers, tree, clusters, size, band=None, palette=None, speed=None):
    """A group of one creature kind: `clusters` clusters of `size` members, playing on `layers`
    (first and last growth layer), placed in the map of layer `band` (default: its first layer)."""
    return {"kind": kind, "layers": layers, "tree": tree, "clusters": clusters, "size": size,
            "band": layers[0] if band is None else band, "palette": palette, "speed": speed}


def spawner(name, kind, unit, tree, pos, layers, interval, max_count=1, rotation=0, path=None, attack=0,
            palette=None):
    return {"name": name, "kind": kind, "unit": unit, "tree": tree, "pos": pos, "layers": layers,
            "interval": interval, "max": max_count, "rotation": rotation, "path": path, "attack": attack,
            "palette": palette}


def stream(name, unit, across, layers, interval, max_count, palette=None):
    """A path stream across the map from left to right: across = (height at which it enters, height
    at which it leaves, half the map's width). Swimmers start outside the map and leave it again."""
    y0, y1, half_w = across
    x0, x1 = -half_w - 6, half_w + 6
    path = [[x0 + 8, y0], [0, (y0 + y1) / 2], [x1 - 8, y1], [x1 + 4, y1]]
    return spawner(name, "Path", unit, "Trees/PathSwimmer", [x0, y0], layers, interval, max_count, path=path,
                   palette=palette)


W, S, SH, P, ST, SP, PS, STILL = ("Trees/Wanderer", "Trees/Schooler", "Trees/ShyFish", "Trees/Predator",
                                   "Trees/Stinger", "Trees/Spiky", "Trees/PathSwimmer", "Trees/StayStill")

LEVELS = [
    # 1: a sunny bay. Shrimp and small fish in schools, a few jellies to steer round.
    {"seed": 101, "pace": (4.2, 4.6, 2.7), "goal": 70, "layers": table([0, 14, 38]), "decor": "bay", "decor_clusters": 12,
     "backgrounds": [("bg_shallow", 0, 0), ("bg_mid", 9, 1)],
     "cast": [group("Shrimp", [0, 1], S, 3, 4, palette=None), group("FishSmall", [0, 1], S, 3, 4, palette="warm"),
              group("FishClown", [0, 2], W, 4, 2), group("Starfish", [0, 2], STILL, 3, 1),
              group("FishStriped", [0, 2], W, 3, 3, band=1, palette="warm"),
              group("Jellyfish", [0, 2], ST, 3, 2, band=1, palette="cool"),
              group("Pufferfish", [1, 2], ST, 3, 1, band=2), group("Crab", [1, 2], SP, 2, 1, band=2)],
     "spawners": [spawner("ShrimpSchool", "FixedRotation", "Shrimp", S, [9, -6], [0, 1], 3.0, 4, 60),
                  stream("FishStream", "FishSmall", (8, -4, 20), [0, 1], 2.0, 4, palette="warm")]},
    # 2: a sandy lagoon. Crabs on the sand, striped fish that wander, the first puffers.
    {"seed": 202, "pace": (3.89, 5.19, 2.86), "goal": 95, "layers": table([0, 16, 44]), "decor": "lagoon", "decor_clusters": 12,
     "backgrounds": [("bg_lagoon", 0, 0), ("bg_shallow", 1, 1), ("bg_mid", 9, 2)],
     "cast": [group("Shrimp", [0, 1], S, 5, 4), group("FishSmall", [0, 1], S, 4, 4, palette="cool"),
              group("FishClown", [0, 2], W, 4, 2), group("Starfish", [0, 2], STILL, 3, 2),
              group("FishStriped", [0, 2], SH, 4, 2, band=1, palette="cool"),
              group("Jellyfish", [0, 2], ST, 3, 2, band=1, palette="warm"),
              group("Crab", [1, 2], SP, 2, 2, band=1), group("Pufferfish", [1, 2], ST, 3, 2, band=2),
              group("Squid", [1, 2], SH, 3, 2, band=2)],
     "spawners": [spawner("FishSchool", "FixedRotation", "FishSmall", S, [-10, 5], [0, 1], 3.0, 4, 200, palette="cool"),
                  stream("ClownStream", "FishClown", (-8, 6, 30), [1, 2], 2.5, 4)]},
    # 3: a coral reef. Clownfish round the coral heads, anemones that sting, squid further out.
    {"seed": 303, "pace": (4.4, 5.3, 2.76), "goal": 135, "layers": table([0, 16, 46, 90]), "decor": "reef", "decor_clusters": 16,
     "backgrounds": [("bg_reef", 1, 0), ("bg_mid", 9, 2)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("FishSmall", [0, 1], S, 4, 4, palette="reef"),
              group("FishClown", [0, 2], S, 5, 3), group("FishStriped", [0, 2], W, 4, 2, band=1, palette="reef"),
              group("Jellyfish", [0, 2], ST, 3, 2, band=1, palette="reef"), group("Anemone", [1, 3], SP, 3, 1, band=1),
              group("Pufferfish", [1, 3], ST, 3, 2, band=2), group("Squid", [2, 3], SH, 4, 2, band=2),
              group("Eel", [2, 3], W, 3, 1, band=3), group("Turtle", [3, 3], W, 2, 1, band=3)],
     "spawners": [spawner("ClownSchool", "FixedRotation", "FishClown", S, [8, 6], [0, 2], 3.0, 3, 120),
                  stream("StripedStream", "FishStriped", (14, -10, 40), [1, 2], 2.5, 4, palette="reef"),
                  stream("SquidStream", "Squid", (-20, 20, 52), [3, 3], 3.0, 3)]},
    # 4: a kelp forest. Shy striped fish and squid dart away; the first shark prowls the far edge.
    {"seed": 404, "pace": (3.09, 4.07, 2.38), "goal": 160, "layers": table([0, 16, 46, 95]), "decor": "kelp", "decor_clusters": 22,
     "backgrounds": [("bg_kelp", 1, 0), ("bg_mid", 2, 2), ("bg_deep", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("FishSmall", [0, 1], S, 5, 4, palette="warm"),
              group("FishClown", [0, 2], W, 3, 2), group("FishStriped", [0, 2], SH, 5, 2, band=1, palette="warm"),
              group("Jellyfish", [0, 2], ST, 4, 2, band=1, palette="cool"), group("Crab", [1, 3], SP, 2, 1, band=1),
              group("Pufferfish", [1, 3], ST, 3, 2, band=2), group("Squid", [2, 3], SH, 4, 2, band=2),
              group("Eel", [2, 3], W, 3, 2, band=3), group("Turtle", [3, 3], W, 2, 1, band=3)],
     "spawners": [spawner("ShrimpSchool", "FixedRotation", "Shrimp", S, [-8, -5], [0, 1], 2.5, 4, 300),
                  stream("FishStream", "FishSmall", (-6, 8, 30), [1, 1], 2.0, 5, palette="warm"),
                  spawner("SharkDen", "OutSightPoint", "Shark", P, [44, 24], [3, 3], 6.0, attack=6)]},
    # 5: open blue water: schools on path streams, turtles, two sharks.
    {"seed": 505, "pace": (3.6, 4.8, 2.8), "goal": 185, "layers": table([0, 18, 50, 100]), "decor": "open", "decor_clusters": 10,
     "backgrounds": [("bg_mid", 1, 0), ("bg_deep", 2, 2), ("bg_twilight", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("FishSmall", [0, 1], S, 5, 5, palette="cool"),
              group("FishClown", [0, 2], W, 3, 2), group("FishStriped", [0, 2], W, 5, 3, band=1, palette="cool"),
              group("Jellyfish", [0, 2], ST, 5, 2, band=1, palette="glow"), group("Pufferfish", [1, 3], ST, 4, 2, band=2),
              group("Squid", [2, 3], SH, 4, 2, band=2), group("Eel", [2, 3], W, 3, 2, band=3),
              group("Turtle", [3, 3], W, 3, 1, band=3), group("Shark", [3, 3], P, 1, 1, band=3)],
     "spawners": [stream("FishStream", "FishSmall", (6, -8, 20), [0, 1], 1.5, 5, palette="cool"),
                  stream("StripedStream", "FishStriped", (-12, 12, 30), [1, 2], 2.0, 4, palette="cool"),
                  stream("EelStream", "Eel", (24, -20, 52), [3, 3], 3.0, 3),
                  spawner("SharkDen", "OutSightPoint", "Shark", P, [-46, -24], [3, 3], 6.0, attack=6)]},
    # 6: the deep slope: darker water, more stingers, sharks from two dens.
    {"seed": 606, "pace": (2.71, 3.58, 2.16), "goal": 215, "layers": table([0, 18, 52, 105]), "decor": "deep", "decor_clusters": 14,
     "backgrounds": [("bg_deep", 1, 0), ("bg_twilight", 9, 2)],
     "cast": [group("Lanternfish", [0, 1], S, 5, 5, palette=None), group("Shrimp", [0, 1], S, 4, 3),
              group("FishStriped", [0, 2], SH, 5, 2, palette="deep"), group("Jellyfish", [0, 2], ST, 5, 2, band=1, palette="deep"),
              group("Crab", [1, 3], SP, 2, 2, band=1), group("Pufferfish", [1, 3], ST, 4, 2, band=2),
              group("Squid", [2, 3], SH, 5, 2, band=2), group("Eel", [2, 3], W, 4, 2, band=3),
              group("Turtle", [3, 3], W, 3, 1, band=3), group("Shark", [3, 3], P, 2, 1, band=3, speed=3.3)],
     "spawners": [spawner("LanternSchool", "FixedRotation", "Lanternfish", S, [7, -6], [0, 1], 2.5, 5, 30),
                  stream("StripedStream", "FishStriped", (10, -12, 30), [1, 2], 2.2, 4, palette="deep"),
                  spawner("SharkDenWest", "OutSightPoint", "Shark", P, [-46, 24], [3, 3], 5.0, attack=6),
                  spawner("SharkDenEast", "OutSightPoint", "Shark", P, [46, -24], [3, 3], 5.0, attack=6)]},
    # 7: the twilight zone: glowing lanternfish schools, jellies everywhere, an anglerfish in the dark.
    {"seed": 707, "pace": (2.99, 3.99, 2.42), "goal": 245, "layers": table([0, 18, 52, 110]), "decor": "twilight", "decor_clusters": 12,
     "backgrounds": [("bg_twilight", 1, 0), ("bg_deep", 2, 2), ("bg_abyss", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 3, 4), group("Lanternfish", [0, 1], S, 6, 5), group("FishSmall", [0, 1], S, 3, 4, palette="glow"),
              group("FishStriped", [0, 2], SH, 5, 2, palette="glow"), group("Jellyfish", [0, 2], ST, 6, 2, band=1, palette="glow"),
              group("Pufferfish", [1, 3], ST, 4, 2, band=2), group("Squid", [2, 3], SH, 5, 2, band=2),
              group("Eel", [2, 3], W, 4, 2, band=3), group("Turtle", [3, 3], W, 2, 1, band=3),
              group("Anglerfish", [3, 3], P, 2, 1, band=3), group("Shark", [3, 3], P, 1, 1, band=3, speed=3.4)],
     "spawners": [spawner("LanternSchool", "FixedRotation", "Lanternfish", S, [-8, 6], [0, 1], 2.0, 5, 240),
                  stream("JellyDrift", "Jellyfish", (-10, 10, 30), [1, 2], 3.0, 3, palette="glow"),
                  stream("SquidStream", "Squid", (22, -18, 52), [3, 3], 2.5, 4),
                  spawner("AnglerDen", "OutSightPoint", "Anglerfish", P, [46, 24], [3, 3], 6.0, attack=6)]},
    # 8: hydrothermal vents: crabs and anemones on the warm rocks, eels, anglerfish hunting.
    {"seed": 808, "pace": (2.68, 3.56, 2.19), "goal": 285, "layers": table([0, 20, 56, 115, 190]), "decor": "vent", "decor_clusters": 16,
     "backgrounds": [("bg_vent", 1, 0), ("bg_twilight", 2, 2), ("bg_abyss", 9, 3)],
     "cast": [group("Shrimp", [0, 1], S, 5, 4), group("Lanternfish", [0, 1], S, 4, 4),
              group("FishStriped", [0, 2], SH, 5, 2, palette="warm"), group("Jellyfish", [0, 2], ST, 5, 2, band=1, palette="warm"),
              group("Anemone", [1, 3], SP, 3, 2, band=1), group("Crab", [1, 3], SP, 2, 2, band=1),
              group("Pufferfish", [1, 3], ST, 4, 2, band=2), group("Squid", [2, 3], SH, 5, 2, band=2),
              group("Eel", [2, 4], W, 4, 2, band=3), group("Turtle", [3, 4], W, 3, 1, band=3),
              group("Anglerfish", [3, 4], P, 2, 1, band=3), group("Shark", [3, 4], P, 3, 1, band=4, speed=3.4)],
     "spawners": [spawner("ShrimpSchool", "FixedRotation", "Shrimp", S, [8, 5], [0, 1], 2.0, 5, 150),
                  stream("StripedStream", "FishStriped", (-12, 12, 30), [1, 2], 2.0, 4, palette="warm"),
                  stream("EelStream", "Eel", (20, -24, 52), [3, 4], 2.5, 4),
                  spawner("AnglerDen", "OutSightPoint", "Anglerfish", P, [-48, 26], [3, 4], 5.0, attack=6),
                  spawner("SharkDen", "OutSightPoint", "Shark", P, [58, -30], [4, 4], 5.0, attack=7)]},
    # 9: the trench: steep dark walls, fast sharks, shy prey that must be cornered.
    {"seed": 909, "pace": (1.99, 2.46, 1.62), "goal": 320, "layers": table([0, 20, 58, 120, 200]), "decor": "trench", "decor_clusters": 18,
     "backgrounds": [("bg_trench", 1, 0), ("bg_deep", 2, 2), ("bg_abyss", 9, 3)],
     "cast": [group("Lanternfish", [0, 1], S, 5, 5), group("Shrimp", [0, 1], S, 4, 3),
              group("FishStriped", [0, 2], SH, 6, 2, palette="deep"), group("Jellyfish", [0, 2], ST, 6, 2, band=1, palette="deep"),
              group("Crab", [1, 3], SP, 3, 1, band=1), group("Pufferfish", [1, 3], ST, 5, 2, band=2),
              group("Squid", [2, 3], SH, 6, 2, band=2), group("Eel", [2, 4], SH, 5, 2, band=3),
              group("Turtle", [3, 4], W, 3, 1, band=3), group("Shark", [3, 4], P, 3, 1, band=3, speed=3.6),
              group("Anglerfish", [3, 4], P, 3, 1, band=4)],
     "spawners": [spawner("LanternSchool", "FixedRotation", "Lanternfish", S, [-7, -6], [0, 1], 2.0, 5, 330),
                  stream("SquidStream", "Squid", (-14, 16, 40), [2, 3], 2.5, 4),
                  spawner("TurtleCove", "OutSightPoint", "Turtle", W, [-48, -26], [3, 4], 4.0),
                  spawner("SharkDenWest", "OutSightPoint", "Shark", P, [-48, 26], [3, 4], 4.5, attack=7),
                  spawner("SharkDenEast", "OutSightPoint", "Shark", P, [58, 30], [4, 4], 4.5, attack=7)]},
    # 10: the abyss: almost black, glowing prey, anglerfish and sharks on every side.
    {"seed": 1010, "pace": (2.24, 2.86, 1.79), "goal": 360, "layers": table([0, 20, 60, 125, 210]), "decor": "abyss", "decor_clusters": 12,
     "backgrounds": [("bg_abyss", 9, 0)],
     "cast": [group("Shrimp", [0, 1], S, 4, 4), group("Lanternfish", [0, 1], S, 7, 5), group("FishSmall", [0, 1], S, 3, 4, palette="glow"),
              group("FishStriped", [0, 2], SH, 6, 2, palette="glow"), group("Jellyfish", [0, 2], ST, 7, 2, band=1, palette="glow"),
              group("Anemone", [1, 3], SP, 3, 1, band=1), group("Pufferfish", [1, 3], ST, 5, 2, band=2),
              group("Squid", [2, 3], SH, 6, 2, band=2), group("Eel", [2, 4], SH, 5, 2, band=3),
              group("Turtle", [3, 4], W, 3, 1, band=3), group("Anglerfish", [3, 4], P, 3, 1, band=3, speed=2.8),
              group("Shark", [3, 4], P, 3, 1, band=4, speed=3.8)],
     "spawners": [spawner("LanternSchool", "FixedRotation", "Lanternfish", S, [8, 6], [0, 1], 2.0, 5, 200),
                  stream("JellyDrift", "Jellyfish", (12, -12, 30), [1, 2], 2.5, 4, palette="glow"),
                  stream("EelStream", "Eel", (-26, 22, 52), [3, 4], 2.5, 4),
                  spawner("AnglerDenWest", "OutSightPoint", "Anglerfish", P, [-48, -26], [3, 4], 4.5, attack=7),
                  spawner("AnglerDenEast", "OutSightPoint", "Anglerfish", P, [48, 26], [3, 4], 4.5, attack=7),
                  spawner("SharkDen", "OutSightPoint", "Shark", P, [0, -34], [4, 4], 4.0, attack=8)]},
]

START = (0.0, 0.0)
START_WEIGHT = 1        # the player's weight at the start of every level (the table's PlayerInitWeight)
SAFE_START = 4.0        # nothing is placed this close to where the player starts
SAFE_DANGER = 9.0       # nor anything that hurts
CLUSTER_GAP = 5.0       # cluster centres keep this far apart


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
        first = max(i for i, l in enumerate(L) if l[0] <= c["weight"])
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


def check_food_at_thresholds(name, lv):
    """A player at a layer's threshold (where a bite leaves it) must find something to eat there."""
    L = lv["layers"]
    for i, l in enumerate(L):
        weights = [CREATURES[g["kind"]]["weight"] for g in lv["cast"] if g["layers"][0] <= i <= g["layers"][1]]
        weights += [CREATURES[sp["unit"]]["weight"] for sp in lv["spawners"] if sp["layers"][0] <= i <= sp["layers"][1]]
        if weights and min(weights) > l[0]:
            fail(f"{name}: growth layer {i} starts at weight {l[0]} but its lightest creature weighs {min(weights)}: "
                 "a bitten player would have nothing to eat")


# Par times (the time star): from the bot's measured win times. The bot steers straight at the
# nearest food and never hesitates; a person's careful first try takes longer. The par is the
# bot's median time with this slack, rounded up to whole 5 s, so that a careful first try earns
# the time star now and then and a practised one earns it.
TIMES_FILE = ROOT / "tools" / "level_times.json"
PAR_SLACK = 1.5
PAR_STEP = 5
MEASURE_SEEDS = range(1, 9)
MEASURE_FRAMES = 60000  # 1,000 s at 60 frames a second: enough for the bot to win every level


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
         "MaxUnitCount": sp["max"], "UnitPrefab": "Prefabs/Enemy/" + sp["unit"], "UnitScale": c["scale"],
         "MoveSpeed": c["speed"], "RotSpeed": c["rot"], "UnitWeight": c["weight"], "UnitEatWeight": c["eat"],
         "UnitColors": colours, "BehaviorAsset": sp["tree"]}
    if sp["kind"] == "FixedRotation":
        f["UnitRotation"] = sp["rotation"]
    if sp["kind"] in ("OutSightPoint", "Path"):
        f["Attack"] = sp["attack"] or c["attack"]
    if sp["kind"] == "Path":
        f["Path"] = [[round(v, 2) for v in q] for q in sp["path"]]
    return {"name": sp["name"], "transform": {"position": list(sp["pos"])},
            "components": [{"type": "GameLogic.Spawner_" + sp["kind"], "fields": f}]}


def scene(n, lv, rnd):
    name = f"Level{n}"
    root = "/" + name
    L = lv["layers"]
    big = L[-1][4:]
    cx, cy = big[0] + big[2] / 2, big[1] + big[3] / 2
    bgsize = [round(big[2] + 16, 1), round(big[3] + 12, 1)]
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
        if g["speed"]:
            enemy["MoveSpeed"] = g["speed"]
        over = [{"type": "GameLogic.Units.Enemy", "fields": enemy}]
        colour = tint(kind, g["palette"], rnd)
        if colour:
            over.append({"path": "Model", "type": "Engine.SpriteRenderer", "fields": {"Color": colour}})
        recs.append(j({"template": "Prefabs/Enemy/" + kind, "name": nm,
                       "transform": {"position": list(o["pos"]), "rotation": rnd.randrange(0, 360, 15)}, "overrides": over}))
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
    total = still = 0
    rows = []
    for n, lv in enumerate(LEVELS, 1):
        pace(lv)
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
