#!/usr/bin/env python3
"""Measures the levels' difficulty curve with the autoplay bot and prints it as a table.

The bot plays the levels in order from the menu, once per seed (seeds 1 to 5 unless told), each run
headless with a fixed frame time in a fresh data folder; the runs go side by side. For every level
the table gives the frames of play the win took (the median over the seeds, and each seed's), and
the medians of what the bot saw (its "seen" line): the share of the creatures in view that could
bite it and their mean attack, the bites it took, and the lowest five-second stretch of edible
creatures in view as a share of the level's opening.

Then the curve's rules are checked and each is printed with its figures:
  - every level is won on every seed;
  - the seas' medians of frames of play rise from sea to sea, the last sea's at least 1.6 times
    the first's;
  - no level's median is more than 25% below the level before it;
  - the biters' share and their attack rise from sea to sea;
  - the first two levels stay gentle: at most one bite on any seed;
  - the sea never runs empty: the edible creatures in view, over the thinnest five seconds after
    the opening (median over the seeds), stay at a third of the opening or more.

    python3 tools/curve.py [--gobble build/app/gobble] [--seeds 1,2,3,4,5] [--frames 400000]

Exits non-zero when a rule does not hold. The seas are read from the sea table
(assets/Config/SeaData.json); without one all levels are one sea.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
WON = re.compile(r"autoplay: level (\d+) won at frame (\d+)")
SEEN = re.compile(r"autoplay: level (\d+) seen over (\d+) frames of play: in view ([\d.]+), edible ([\d.]+) \(opening ([\d.]+), "
                  r"lowest 5 s ([\d.]+) = (\d+)% at frame \d+\), biters ([\d.]+)% of those in view with attack ([\d.]+), "
                  r"bitten (\d+) times \(-(\d+)\)")


def level_count():
    rows = json.loads((ROOT / "assets" / "Config" / "LevelData.json").read_text())["rows"]
    return len(rows)


def seas(levels):
    """The first level of each sea, in order."""
    path = ROOT / "assets" / "Config" / "SeaData.json"
    if not path.exists():
        return [1]
    firsts = sorted(r["FirstLevel"] for r in json.loads(path.read_text())["rows"])
    return [f for f in firsts if f <= levels] or [1]


def sea_of(level, firsts):
    return max(i for i, f in enumerate(firsts) if f <= level)


def play(gobble, seed, frames, last):
    """One bot run, stopped once level `last` is won: {level: {"frames": n, "biters": %, "attack": a,
    "bites": b, "lowest": %}} of the first win of each level."""
    out = {}
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        proc = subprocess.Popen([gobble, "--headless", "--autoplay", "--fixed-dt", "0.016667", "--frames", str(frames),
                                 "--seed", str(seed), "--data-dir", data], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, errors="replace")
        for line in proc.stdout:
            m = SEEN.search(line)
            if not m:
                continue
            lv = int(m.group(1))
            out.setdefault(lv, {"frames": int(m.group(2)), "lowest": int(m.group(7)), "biters": float(m.group(8)),
                                "attack": float(m.group(9)), "bites": int(m.group(10))})
            if lv == last:
                proc.terminate()
                break
        proc.stdout.close()
        proc.wait()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--gobble", default=str(ROOT / "build" / "app" / "gobble"))
    ap.add_argument("--seeds", default="1,2,3,4,5")
    ap.add_argument("--frames", type=int, default=400000, help="frames each run may take at most")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",") if s]
    n = level_count()
    firsts = seas(n)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = list(pool.map(lambda s: play(args.gobble, s, args.frames, n), seeds))

    problems = []
    med = {}
    print("level sea  frames (median; seeds " + ", ".join(map(str, seeds)) + ")" + " " * 14 +
          "biters%  attack  bites  lowest edible%")
    for lv in range(1, n + 1):
        got = [r.get(lv) for r in runs]
        missing = [s for s, g in zip(seeds, got) if g is None]
        if missing:
            problems.append(f"level {lv} not won on seed(s) {missing}")
        have = [g for g in got if g]
        if not have:
            print(f"{lv:5d} {sea_of(lv, firsts) + 1:3d}  not won")
            continue
        frames = [g["frames"] for g in have]
        row = {k: statistics.median(g[k] for g in have) for k in ("biters", "attack", "bites", "lowest")}
        row["frames"] = statistics.median(frames)
        row["max_bites"] = max(g["bites"] for g in have)
        row["min_lowest"] = min(g["lowest"] for g in have)
        med[lv] = row
        per_seed = " ".join(f"{g['frames']:6d}" if g else "     -" for g in got)
        print(f"{lv:5d} {sea_of(lv, firsts) + 1:3d}  {row['frames']:7.0f}  ({per_seed})  {row['biters']:7.1f}  "
              f"{row['attack']:6.1f}  {row['bites']:5.0f}  {row['lowest']:6.0f} (lowest seed {row['min_lowest']})")

    sea_rows = []
    for i in range(len(firsts)):
        levels = [lv for lv in med if sea_of(lv, firsts) == i]
        if levels:
            sea_rows.append({k: statistics.median(med[lv][k] for lv in levels) for k in ("frames", "biters", "attack")})
    print("sea  median frames  biters%  attack")
    for i, s in enumerate(sea_rows):
        print(f"{i + 1:3d}  {s['frames']:13.0f}  {s['biters']:7.1f}  {s['attack']:6.1f}")

    failed = []

    def rule(ok, text):
        print(("ok   " if ok else "FAIL ") + text)
        failed.append(not ok)

    if len(sea_rows) > 1:
        rising = all(a["frames"] < b["frames"] for a, b in zip(sea_rows, sea_rows[1:]))
        rule(rising, "the seas' median frames of play rise: " + " < ".join(f"{s['frames']:.0f}" for s in sea_rows))
        ratio = sea_rows[-1]["frames"] / sea_rows[0]["frames"]
        rule(ratio >= 1.6, f"the last sea's median is {ratio:.2f} times the first's (at least 1.6)")
        for key, name in (("biters", "biters' share"), ("attack", "biters' attack")):
            rule(all(a[key] < b[key] for a, b in zip(sea_rows, sea_rows[1:])),
                 f"the {name} rises from sea to sea: " + " < ".join(f"{s[key]:.1f}" for s in sea_rows))
    drops = [(lv, med[lv]["frames"] / med[lv - 1]["frames"]) for lv in med if lv - 1 in med]
    worst = min(drops, key=lambda d: d[1]) if drops else (0, 1.0)
    rule(worst[1] >= 0.75, f"no level more than 25% below the one before (the largest drop: level {worst[0]}, "
                           f"{(1 - worst[1]) * 100:.0f}%)")
    gentle = [med[lv]["max_bites"] for lv in (1, 2) if lv in med]
    rule(all(b <= 1 for b in gentle), f"levels 1 and 2 are gentle: at most {max(gentle, default=0)} bite(s) on any seed")
    thin = min(((med[lv]["lowest"], lv) for lv in med), default=(100, 0))
    worst_seed = min(((med[lv]["min_lowest"], lv) for lv in med), default=(100, 0))
    rule(thin[0] >= 33, f"the sea never runs empty: the thinnest stretch (median over the seeds) is {thin[0]:.0f}% of "
                        f"the opening (level {thin[1]}; the thinnest of any one seed {worst_seed[0]}%, level {worst_seed[1]})")
    for p in problems:
        print("FAIL " + p)
    return 1 if problems or any(failed) else 0


if __name__ == "__main__":
    sys.exit(main())
