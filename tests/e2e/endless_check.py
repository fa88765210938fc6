#!/usr/bin/env python3
"""The bot plays an endless run to its end: every level of the shipped table is stored as passed, so
the bot goes from the menu to the endless sea, plays until its third bite at the floor of its layer,
and goes back to the menu. Three runs side by side with one seed:
  - two from nothing stored: the run ends within the frames asked for, its score is stored as
    "EndlessBest" and named in the bot's summary, and both runs play the same frame for frame;
  - one with a far better best already stored: the same run, and the stored best stays.
Each run must exit cleanly and log no error line. The run's frames of play and score are printed."""

import argparse
import json
import os
import re
import subprocess
import sys
import time

from autoplay_check import run_game, read_text
from log_errors import unexpected_errors

ENDED = re.compile(r"autoplay: endless run ended at frame (\d+) after (\d+) frames of play, score (\d+) "
                   r"\(best (\d+)\)")
SUMMARY_SCORE = re.compile(r"; endless score (\d+)")
HIGH_BEST = 10**8


def level_ids(assets):
    with open(os.path.join(assets, "Config", "LevelData.json"), encoding="utf-8") as f:
        table = json.load(f)
    rows = table["rows"] if isinstance(table, dict) else table
    return sorted(int(row["ID"]) for row in rows)


def bot_lines(data_dir):
    return [line.strip() for line in read_text(os.path.join(data_dir, "gobble.log")).splitlines()
            if "autoplay:" in line]


def stored(data_dir, key):
    try:
        return json.loads(read_text(os.path.join(data_dir, "settings.json"))).get(key)
    except (json.JSONDecodeError, AttributeError):
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--assets", required=True, help="the content whose level table is passed")
    parser.add_argument("--work", required=True)
    parser.add_argument("--frames", type=int, default=60000)
    parser.add_argument("--seed", type=int, default=3)
    parser.add_argument("--play-frames", default="3000,45000", help="MIN,MAX frames of play the run may last")
    parser.add_argument("--timeout", type=float, default=240.0)
    opts = parser.parse_args()

    ids = level_ids(opts.assets)
    passed = {"CurLv_Nor": ids[-1], "PassLv_Nor": "".join(f"{i}," for i in ids)}
    runs = {"fresh1": dict(passed), "fresh2": dict(passed), "best": dict(passed, EndlessBest=HIGH_BEST)}
    dirs = {name: os.path.join(opts.work, name) for name in runs}
    procs = {name: run_game(opts.gobble, dirs[name], opts.frames, opts.seed, "0.016667", s)
             for name, s in runs.items()}
    deadline = time.monotonic() + opts.timeout
    problems = []
    for name, (proc, out) in procs.items():
        try:
            code = proc.wait(timeout=max(1.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            proc.kill()
            code = proc.wait()
            problems.append(f"{name}: gobble did not finish within {opts.timeout:.0f} s and was stopped")
        out.close()
        if code != 0:
            problems.append(f"{name}: gobble exited with {code}")
        for line in unexpected_errors(read_text(os.path.join(dirs[name], "gobble.log"))):
            problems.append(f"{name}: unexpected error line: {line}")

    ended = {}
    for name in runs:
        found = [m for m in map(ENDED.search, bot_lines(dirs[name])) if m]
        if len(found) != 1:
            problems.append(f"{name}: expected one endless run to end, the bot logged {len(found)}")
            continue
        frame, play, score, best = (int(g) for g in found[0].groups())
        ended[name] = (frame, play, score, best)
        print(f"{name}: endless run ended at frame {frame} after {play} frames of play "
              f"({play / 60:.0f} s), score {score}, best {best}")

    low, high = (int(x) for x in opts.play_frames.split(","))
    if "fresh1" in ended:
        _, play, score, best = ended["fresh1"]
        if not low <= play <= high:
            problems.append(f"the run lasted {play} frames of play, expected {low} to {high}")
        if score <= 0 or best != score:
            problems.append(f"a first run's score {score} must be positive and its best ({best})")
        if stored(dirs["fresh1"], "EndlessBest") != score:
            problems.append(f'stored "EndlessBest" is {stored(dirs["fresh1"], "EndlessBest")!r}, expected {score}')
        summary = [line for line in bot_lines(dirs["fresh1"]) if "run ended at frame" in line]
        m = SUMMARY_SCORE.search(summary[-1]) if summary else None
        if not m or int(m.group(1)) != score:
            problems.append(f"the bot's summary does not name the endless score {score}: {summary}")
    if bot_lines(dirs["fresh1"]) != bot_lines(dirs["fresh2"]):
        problems.append("two runs with one seed played differently:\n  " + "\n  ".join(bot_lines(dirs["fresh1"])) +
                        "\nvs\n  " + "\n  ".join(bot_lines(dirs["fresh2"])))
    if "best" in ended and "fresh1" in ended:
        if ended["best"][:3] != ended["fresh1"][:3]:
            problems.append(f"a stored best changed the run: {ended['best']} vs {ended['fresh1']}")
        if ended["best"][3] != HIGH_BEST or stored(dirs["best"], "EndlessBest") != HIGH_BEST:
            problems.append(f'a worse run replaced the stored best: {stored(dirs["best"], "EndlessBest")!r}')

    for p in problems:
        print("FAIL: " + p, file=sys.stderr)
    if not problems:
        print("endless: the run ended, its score stored, and the same seed played the same")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
