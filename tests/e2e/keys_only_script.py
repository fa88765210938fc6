#!/usr/bin/env python3
"""Writes keys_only_level_2.input.json: a run driven by key presses alone. From the menu the arrows
and Return open the level list and choose level 2 (from the stored progress of a player who won the
first level, it is the current one), the arrows swim its trail, and Return presses "Next" on the
win screen.

The keys steer in eight directions while the trail's legs run at any angle, so each leg is swum in
short slices, each in the key direction that brings the swum path closest to the leg (the error
carried over to the next slice), and the fish never strays far from the creatures laid on it.

    python3 tests/e2e/keys_only_script.py     rewrites the script (after trail_levels.py changed)
"""
import json
import math
from pathlib import Path

import trail_levels

SLICE = 0.1  # seconds per steering slice
KEYS = {(-1, 0): "Left", (1, 0): "Right", (0, -1): "Down", (0, 1): "Up"}


def slices(legs):
    """The key direction of every slice. A leg between two of the eight directions is swum by
    alternating the two in the share that keeps to it; that zigzag makes less way along the leg
    than a straight swim, so the leg is held for longer in proportion."""
    out = []
    for (ux, uy), _, duration in legs:
        phi = math.atan2(uy, ux) % (2 * math.pi)
        step = math.pi / 4
        lo = math.floor(phi / step + 1e-9) % 8
        theta = phi - lo * step
        a = (round(math.cos(lo * step)), round(math.sin(lo * step)))
        b = (round(math.cos((lo + 1) * step)), round(math.sin((lo + 1) * step)))
        share = math.sin(theta) / (math.sin(theta) + math.sin(step - theta))  # of b
        way = math.sin(step) / (math.sin(theta) + math.sin(step - theta))  # along the leg per unit of swim
        n = max(1, round(duration / way / SLICE))
        acc = 0.0
        for _ in range(n):
            acc += share
            if acc >= 0.5:
                out.append(b)
                acc -= 1.0
            else:
                out.append(a)
    return out


def held(d, key):
    return {"Left": d[0] < 0, "Right": d[0] > 0, "Down": d[1] < 0, "Up": d[1] > 0}[key]


def main():
    level = next(lv for lv in trail_levels.LEVELS if lv["name"] == "Level2")
    _, legs, _, _, done = trail_levels.simulate(level)
    assert done
    ev = [
        {"time": 3.0, "key": "Down"},    # shows the focus, on "Play"
        {"time": 3.3, "key": "Down"},    # "Levels"
        {"time": 3.6, "key": "Return"},  # the level list, on the current level (2)
        {"time": 4.2, "key": "Left"},    # level 1
        {"time": 4.5, "key": "Right"},   # level 2 again
        {"time": 4.8, "key": "Return"},  # it starts
    ]
    start = 9.8
    dirs = slices(legs)
    keys = []
    for name in ("Left", "Right", "Down", "Up"):
        run_from = None
        for i, d in enumerate(dirs + [(0, 0)]):
            on = held(d, name)
            if on and run_from is None:
                run_from = i
            elif not on and run_from is not None:
                keys.append({"time": round(start + run_from * SLICE, 3), "key": name,
                             "hold": round((i - run_from) * SLICE + 0.005, 3)})
                run_from = None
    ev += sorted(keys, key=lambda e: e["time"])
    end = start + len(dirs) * SLICE
    ev.append({"time": round(end + 3.0, 3), "key": "Return"})  # "Next" on the win screen
    path = Path(__file__).resolve().parent / "keys_only_level_2.input.json"
    path.write_text("[\n" + ",\n".join("  " + json.dumps(e) for e in ev) + "\n]\n")
    print(f"{path.name}: {len(ev)} key events, ends at {end + 3.0:.1f} s (frame {int((end + 3.0) * 60)})")


if __name__ == "__main__":
    main()
