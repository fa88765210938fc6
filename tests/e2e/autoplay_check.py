#!/usr/bin/env python3
"""Runs the game twice with the bot playing (--autoplay), same seed, each in a fresh data folder,
and checks that:
  - both runs exit cleanly;
  - the bot won the levels asked for, and the stored progress "PassLv_Nor" lists them;
  - the two runs are identical: the same bot log lines, the same stored settings and the same
    analytics events (the events' wall-clock stamps aside).
The frames each win took are printed for the record, level by level and, with --sea-levels, sea
by sea: the seas' median frames of play must then rise from sea to sea, the last sea's at least
--sea-ratio times the first's (1.6 unless given)."""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

from log_errors import unexpected_errors

WIN_LINE = re.compile(r"autoplay: level (\d+) won at frame (\d+)")
PLAY_PART = re.compile(r"level (\d+) at frame (\d+) after (\d+) frames of play")


def run_game(gobble, data_dir, frames, seed, fixed_dt, settings=None):
    """Starts a headless bot run in a fresh data folder (with `settings` stored first, when given);
    returns the process and the file its output goes to."""
    if os.path.isdir(data_dir):
        shutil.rmtree(data_dir)
    os.makedirs(data_dir)
    if settings is not None:
        with open(os.path.join(data_dir, "settings.json"), "w", encoding="utf-8") as f:
            json.dump(settings, f)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    args = [gobble, "--headless", "--autoplay", "--fixed-dt", fixed_dt, "--frames", str(frames),
            "--seed", str(seed), "--data-dir", data_dir]
    out = open(os.path.join(data_dir, "stdout.txt"), "w")
    return subprocess.Popen(args, env=env, stdout=out, stderr=subprocess.STDOUT), out


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def find_key(node, key):
    """The value stored under `key` anywhere in the settings document, or None."""
    if isinstance(node, dict):
        if key in node:
            return node[key]
        for value in node.values():
            found = find_key(value, key)
            if found is not None:
                return found
    return None


def autoplay_lines(data_dir):
    return [line.strip() for line in read_text(os.path.join(data_dir, "gobble.log")).splitlines()
            if "autoplay:" in line]


def analytics_events(data_dir):
    events = []
    for line in read_text(os.path.join(data_dir, "analytics.jsonl")).splitlines():
        if not line.strip():
            continue
        try:
            record = json.loads(line)
        except json.JSONDecodeError:
            events.append(("unreadable", line))
            continue
        if isinstance(record, dict):
            record.pop("time", None)
        events.append(json.dumps(record, sort_keys=True))
    return events


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--work", required=True, help="folder for the two runs' data folders")
    parser.add_argument("--frames", type=int, default=40000)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--fixed-dt", default="0.016667")
    parser.add_argument("--levels", default="1,2", help="levels that must be won, in order (1,2,3 or 1-30)")
    parser.add_argument("--timeout", type=float, default=1100.0, help="seconds a run may take")
    parser.add_argument("--play-frames", default="", help="MIN,MAX frames of play each won level must take")
    parser.add_argument("--sea-levels", type=int, default=0, help="levels per sea: check that the seas' medians rise")
    parser.add_argument("--sea-ratio", type=float, default=1.6, help="the last sea's median over the first's, at least")
    opts = parser.parse_args()

    dirs = [os.path.join(opts.work, "run1"), os.path.join(opts.work, "run2")]
    # The two runs share nothing but the binary and the assets: run them side by side.
    procs = [run_game(opts.gobble, d, opts.frames, opts.seed, opts.fixed_dt) for d in dirs]
    deadline = time.monotonic() + opts.timeout
    codes = []
    problems = []
    for d, (proc, out) in zip(dirs, procs):
        try:
            codes.append(proc.wait(timeout=max(1.0, deadline - time.monotonic())))
        except subprocess.TimeoutExpired:
            proc.kill()
            codes.append(proc.wait())
            problems.append(f"{d}: gobble did not finish within {opts.timeout:.0f} s and was stopped")
        out.close()

    for d, code in zip(dirs, codes):
        if code != 0:
            problems.append(f"{d}: gobble exited with {code}")
        # Normal play logs no error line.
        for line in unexpected_errors(read_text(os.path.join(d, "gobble.log"))):
            problems.append(f"{d}: unexpected error line: {line}")

    wanted = []
    for part in (x for x in opts.levels.split(",") if x):
        first, _, last = part.partition("-")
        wanted += list(range(int(first), int(last or first) + 1))
    lines = autoplay_lines(dirs[0])
    wins = [(int(m.group(1)), int(m.group(2))) for m in map(WIN_LINE.search, lines) if m]
    won_levels = [lv for lv, _ in wins]
    if won_levels[:len(wanted)] != wanted:
        problems.append(f"expected wins of levels {wanted} first, the bot won {won_levels}")
    previous = 0
    for level, frame in wins:
        print(f"level {level} won at frame {frame} ({frame - previous} frames after the previous win)")
        previous = frame
    summaries = [line for line in lines if "run ended" in line]
    if not summaries:
        problems.append("the bot logged no summary at the end of the run")
    for line in summaries:
        print(line)
    played = [(int(m.group(1)), int(m.group(3))) for line in summaries[:1] for m in PLAY_PART.finditer(line)]
    played = played[:len(wanted)]
    if played:
        print("level  sea  frames of play  seconds")
        for level, frames in played:
            sea = (level - 1) // opts.sea_levels + 1 if opts.sea_levels else 1
            print(f"{level:5d}  {sea:3d}  {frames:14d}  {frames / 60:7.1f}")
    if opts.sea_levels and played:
        seas = {}
        for level, frames in played:
            seas.setdefault((level - 1) // opts.sea_levels, []).append(frames)
        medians = [statistics.median(seas[k]) for k in sorted(seas)]
        print("sea medians of frames of play: " + ", ".join(f"{m:.0f}" for m in medians))
        if any(a >= b for a, b in zip(medians, medians[1:])):
            problems.append(f"the seas' median frames of play do not rise: {medians}")
        if len(medians) > 1 and medians[-1] < opts.sea_ratio * medians[0]:
            problems.append(f"the last sea's median {medians[-1]:.0f} is less than {opts.sea_ratio} times the "
                            f"first's {medians[0]:.0f}")
    if opts.play_frames:
        low, high = (int(x) for x in opts.play_frames.split(","))
        for level, frames in played[:len(wanted)]:
            if not low <= frames <= high:
                problems.append(f"level {level} took {frames} frames of play, expected {low} to {high}")

    text = read_text(os.path.join(dirs[0], "settings.json"))
    try:
        settings = json.loads(text) if text else None
    except json.JSONDecodeError as e:
        settings = None
        problems.append(f"settings.json is not valid JSON: {e}")
    passed = find_key(settings, "PassLv_Nor") if settings is not None else None
    want_passed = "".join(f"{lv}," for lv in wanted)
    if not isinstance(passed, str) or not passed.startswith(want_passed):
        problems.append(f'stored "PassLv_Nor" is {passed!r}, expected it to start with {want_passed!r}')
    else:
        print(f'stored "PassLv_Nor" = {passed!r}')

    if autoplay_lines(dirs[1]) != lines:
        problems.append("the two runs' bot lines differ:\n  " + "\n  ".join(lines) + "\nvs\n  " +
                        "\n  ".join(autoplay_lines(dirs[1])))
    if read_text(os.path.join(dirs[1], "settings.json")) != text:
        problems.append("the two runs stored different settings")
    if analytics_events(dirs[1]) != analytics_events(dirs[0]):
        problems.append("the two runs logged different analytics events")

    for p in problems:
        print("FAIL: " + p, file=sys.stderr)
    if not problems:
        print("autoplay: both runs won " + ", ".join(f"level {lv}" for lv in wanted) + " and match")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
