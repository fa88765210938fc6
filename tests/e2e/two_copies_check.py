#!/usr/bin/env python3
"""Two copies of the game on one data folder, the second started 0.15 s after the first, both
playing (the bot) and winning levels: afterwards every level either copy won is in the stored
"PassLv_Nor". Both orders of quitting are played: the first copy quits first, then the second
copy quits first. The copy that reads the settings second says once that another is using them.

    two_copies_check.py --gobble PATH --work DIR [--runs N]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time

WIN_LINE = re.compile(r"autoplay: level (\d+) won at frame (\d+)")
SECOND_INSTANCE = "Settings: another instance is using"

# (name, first copy's arguments, second copy's arguments). Headless frames run as fast as the
# machine allows, so a smaller fixed step makes a copy play longer for the same wins.
ORDERS = [
    ("the first quits first",
     ["--frames", "6000", "--fixed-dt", "0.016667", "--seed", "3"],
     ["--frames", "30000", "--fixed-dt", "0.016667", "--seed", "7"]),
    ("the second quits first",
     ["--frames", "100000", "--fixed-dt", "0.002", "--seed", "3"],
     ["--frames", "30000", "--fixed-dt", "0.016667", "--seed", "7"]),
]


ASSETS = []


def start(gobble, data, extra, log_path):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    out = open(log_path, "w", encoding="utf-8")
    proc = subprocess.Popen([gobble, "--headless", "--autoplay", "--data-dir", data] + ASSETS + extra, env=env,
                            stdout=out, stderr=subprocess.STDOUT)
    return proc, out


def stored(data):
    with open(os.path.join(data, "settings.json"), encoding="utf-8") as f:
        doc = json.load(f)
    return {int(p) for p in str(doc.get("PassLv_Nor", "")).split(",") if p.strip().isdigit()}


def play(gobble, work, run, order):
    name, first_args, second_args = order
    data = os.path.join(work, f"run-{run}")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    logs = [os.path.join(work, f"run-{run}-{who}.log") for who in ("first", "second")]
    first, f1 = start(gobble, data, first_args, logs[0])
    time.sleep(0.15)
    second, f2 = start(gobble, data, second_args, logs[1])
    rcs = []
    quit_order = []
    procs = {"first": first, "second": second}
    deadline = time.monotonic() + 120
    while procs and time.monotonic() < deadline:
        for who, proc in list(procs.items()):
            if proc.poll() is not None:
                quit_order.append(who)
                rcs.append(proc.returncode)
                del procs[who]
        time.sleep(0.01)
    for proc in procs.values():
        proc.kill()
        proc.wait()
    f1.close()
    f2.close()
    texts = [open(p, encoding="utf-8", errors="replace").read() for p in logs]
    won = [{int(m.group(1)) for m in WIN_LINE.finditer(t)} for t in texts]
    problems = []
    try:
        passes = stored(data)
    except (OSError, ValueError) as e:
        passes = set()
        problems.append(f"settings.json: {e}")
    lost = (won[0] | won[1]) - passes
    if procs or any(rc != 0 for rc in rcs):
        problems.append(f"exits {rcs}, expected 0 and 0 within 120 s")
    if not won[0] or not won[1]:
        problems.append(f"a copy won nothing (first {sorted(won[0])}, second {sorted(won[1])})")
    if lost:
        problems.append(f"levels won but not stored: {sorted(lost)}")
    # Whichever copy reads the settings second says so (on a loaded machine the later start may
    # get there first), once.
    if texts[0].count(SECOND_INSTANCE) + texts[1].count(SECOND_INSTANCE) != 1:
        problems.append(f"one copy should say once that another is using the settings "
                        f"(first {texts[0].count(SECOND_INSTANCE)}, second {texts[1].count(SECOND_INSTANCE)})")
    leftovers = [n for n in os.listdir(data) if ".tmp" in n]
    if leftovers:
        problems.append(f"temporary files left: {leftovers}")
    print(f"run {run} ({name}; quit order {', '.join(quit_order)}): first won {sorted(won[0])}, "
          f"second won {sorted(won[1])}, stored {sorted(passes)}: {'ok' if not problems else 'FAILED'}")
    return [f"run {run}: {p}" for p in problems]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--runs", type=int, default=2)
    parser.add_argument("--assets", help="content folder, for a build from elsewhere")
    args = parser.parse_args()
    if args.assets:
        ASSETS.extend(["--assets", args.assets])
    os.makedirs(args.work, exist_ok=True)
    problems = []
    for run in range(args.runs):
        problems += play(args.gobble, args.work, run + 1, ORDERS[run % len(ORDERS)])
    for p in problems:
        print("PROBLEM: " + p)
    print(f"{args.runs - len({p.split(':')[0] for p in problems})} passed, "
          f"{len({p.split(':')[0] for p in problems})} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
