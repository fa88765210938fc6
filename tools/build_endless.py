#!/usr/bin/env python3
"""Builds the endless sea (assets/Scenes/Endless.scene.json): one long sea whose growth layers keep
coming. The scene holds the first five layers, from a small fish to the widest view; the game adds
the next ones as the player reaches each goal, and past the widest view it grows the creatures of
every spawner instead. So the cast that lasts is the spawners': the placed creatures feed the first
layers and retire, while the spawners of the later bands play on every layer after theirs (their
last layer is LAST_LAYER). Hunters heavier than the widest layer's goal keep a threat in sight
however big the player grows: they chase a player that comes near (Trees/Hunter) at a speed the
game sets from the player's own, and a den more opens at each layer from the widest view on, so
there are more of them the longer a run lasts.

It reuses the level script's helpers (creature table, groups, spawners, scene writer), so the
endless sea is built exactly as the levels are.

    python3 tools/build_endless.py          rewrites the endless scene
    python3 tools/build_endless.py --check  only prints a summary
"""
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import build_levels as bl  # noqa: E402

LAST_LAYER = 99  # "every layer from here on": the game's table grows past the scene's
THRESHOLDS = [1, 14, 38, 80, 150]

S, W, SH, P, ST, SP = "Trees/Schooler", "Trees/Wanderer", "Trees/ShyFish", "Trees/Predator", "Trees/Stinger", "Trees/Spiky"
PUFFER, DART, SPLIT, INK = "Trees/Puffer", "Trees/DartEel", "Trees/SplitSchool", "Trees/InkSquid"
HUNT = "Trees/Hunter"

# The hunters' dens, one opening at each layer from the widest view (layer 4) on; each keeps one
# hunter in the sea. They are the level script's grown hunters ("heavy": their weight a share of the
# widest layer's threshold, drawn larger): HEAVY x 150 outweighs the widest layer's goal (240), and
# keeps that lead, as every spawner's weights grow with the thresholds past the widest view. The game
# sets their speed from the player's from the first layer past the widest view on.
HUNTER_DENS = [("Shark", [54, 30]), ("Anglerfish", [-54, 30]), ("Shark", [54, -30]), ("Anglerfish", [-54, -30]),
               ("Shark", [0, 34]), ("Anglerfish", [0, -34]), ("Shark", [-60, 0]), ("Anglerfish", [60, 0]),
               ("Shark", [-28, 34]), ("Anglerfish", [28, -34]), ("Shark", [28, 34]), ("Anglerfish", [-28, -34])]
HEAVY = 1.7333
HUNTER_SPEED = 9.5  # on layer 4, where the player swims at 16
HUNTER_ATTACK = 45


# Food from the widest view on: the placed creatures have retired by then and the dens keep one
# creature each, so streams of fish cross the map at three heights and keep the sea from emptying.
# They weigh a share of the widest layer's threshold (so they stay a meal layer after layer) and are
# worth a meal that counts.
FOOD_STREAMS = [("FishStriped", (22, 12, 64), "cool"), ("FishClown", (-4, 6, 64), None),
                ("FishStriped", (-26, -16, 64), "deep")]
FOOD_SHARE = 0.55
FOOD_EAT = 12


def food_stream(i, kind, across, palette):
    stream = bl.stream(f"DeepStream{i + 1}", kind, across, [4, LAST_LAYER], 2.5, 4, palette=palette)
    return dict(stream, heavy=FOOD_SHARE, meal=FOOD_EAT)


def hunter_den(i, kind, pos):
    den = bl.spawner(f"HunterDen{i + 1}", "OutSightPoint", kind, HUNT, pos, [4 + i, LAST_LAYER], 4.0,
                     attack=HUNTER_ATTACK)
    return dict(den, heavy=HEAVY, hunter_speed=HUNTER_SPEED)


ENDLESS = {
    "seed": 4242, "goal": 240, "layers": bl.table(THRESHOLDS), "decor": "open", "decor_clusters": 18,
    "backgrounds": [("bg_shallow", 0, 0), ("bg_mid", 1, 1), ("bg_deep", 2, 2), ("bg_twilight", 3, 3), ("bg_abyss", 99, 4)],
    "cast": [bl.group("Shrimp", [0, 1], S, 5, 4), bl.group("FishSmall", [0, 1], S, 4, 4, palette="warm"),
             bl.group("Sardine", [0, 2], SPLIT, 3, 6), bl.group("FishClown", [0, 2], W, 4, 2),
             bl.group("FishStriped", [0, 2], SH, 4, 2, band=1, palette="cool"),
             bl.group("Jellyfish", [0, 2], ST, 3, 2, band=1, palette="glow"),
             bl.group("Blowfish", [1, 3], PUFFER, 4, 1, band=1), bl.group("Crab", [1, 3], SP, 2, 1, band=2),
             bl.group("InkSquid", [2, 3], INK, 4, 1, band=2), bl.group("Squid", [2, 3], SH, 3, 2, band=2),
             bl.group("DartEel", [2, 4], DART, 3, 1, band=3), bl.group("Turtle", [3, 4], W, 3, 1, band=3),
             bl.group("Anglerfish", [3, 4], P, 2, 1, band=4), bl.group("Shark", [3, 4], P, 2, 1, band=4)],
    "spawners": [bl.spawner("ShrimpSchool", "FixedRotation", "Shrimp", S, [9, -6], [0, 1], 2.5, 5, 60),
                 bl.stream("FishStream", "FishSmall", (8, -4, 20), [0, 1], 2.0, 5, palette="warm"),
                 bl.spawner("StripedCove", "OutSightPoint", "FishStriped", SH, [-18, 10], [1, 2], 2.5, 4),
                 bl.spawner("PufferCove", "OutSightPoint", "Blowfish", PUFFER, [20, -12], [1, 3], 4.0, 3),
                 bl.spawner("SquidCove", "OutSightPoint", "InkSquid", INK, [-30, -15], [2, LAST_LAYER], 3.0, 4),
                 bl.spawner("EelDen", "OutSightPoint", "DartEel", DART, [34, 18], [2, LAST_LAYER], 3.5, 3),
                 bl.spawner("TurtleCove", "OutSightPoint", "Turtle", W, [-44, 26], [3, LAST_LAYER], 3.0, 4),
                 bl.spawner("AnglerDen", "OutSightPoint", "Anglerfish", P, [46, -26], [3, LAST_LAYER], 3.0, 4, attack=15),
                 bl.spawner("SharkDen", "OutSightPoint", "Shark", P, [-50, -28], [3, LAST_LAYER], 3.0, 4, attack=15),
                 *[food_stream(i, kind, across, palette) for i, (kind, across, palette) in enumerate(FOOD_STREAMS)],
                 *[hunter_den(i, kind, pos) for i, (kind, pos) in enumerate(HUNTER_DENS)]],
}


def spawner_record(sp):
    """The level script's spawner record, with the hunters' own speed and the streams' meals."""
    rec = _level_spawner_record(sp)
    fields = rec["components"][0]["fields"]
    if "hunter_speed" in sp:
        fields["MoveSpeed"] = sp["hunter_speed"]
    if "meal" in sp:
        fields["UnitEatWeight"] = sp["meal"]
    return rec


_level_spawner_record = bl.spawner_record
bl.spawner_record = spawner_record


def main():
    lv = ENDLESS
    rnd = random.Random(lv["seed"])
    text, counts, placed = bl.scene("Endless", lv, rnd)
    # The writer names a level scene "Level<n>"; the endless sea is "Endless".
    text = text.replace("LevelEndless", "Endless")
    print(f"Endless: {len(lv['layers'])} layers in the scene, {placed} creatures placed, {len(lv['spawners'])} spawners")
    if "--check" not in sys.argv:
        (bl.ASSETS / "Scenes" / "Endless.scene.json").write_text(text)


if __name__ == "__main__":
    main()
