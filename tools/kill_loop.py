#!/usr/bin/env python3
"""Kills the game at random moments while the bot plays, many times over, and checks after every
kill that the stored progress held:
  - settings.json, where it exists, is a whole JSON object (never torn, never empty);
  - every win the bot logged at least a second before the kill is in the stored "PassLv_Nor",
    and so is every pass stored by an earlier run on the same data folder (never lost);
  - no file was kept aside as corrupt.
Runs reuse a data folder for a few kills in a row (so a run starts from the progress the killed
one left), then start afresh. Not part of the test suite: it takes minutes.

    kill_loop.py --gobble PATH --work DIR [--kills 300] [--jobs 3] [--seed 1]
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

WIN_LINE = re.compile(r"autoplay: level (\d+) won at frame (\d+)")
SETTLE = 1.0  # seconds between a win and the kill after which the win must be on disk


def read_settings(data):
    """(passes, problem): the stored passes, or a problem when the file is not valid."""
    path = os.path.join(data, "settings.json")
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        return set(), None
    try:
        doc = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        return set(), f"settings.json is not valid JSON ({len(raw)} bytes): {e}"
    if not isinstance(doc, dict):
        return set(), "settings.json is not an object"
    passed = str(doc.get("PassLv_Nor", ""))
    return {int(p) for p in passed.split(",") if p.strip().isdigit()}, None


def one_run(gobble, data, rng):
    """Starts a run, kills it at a random moment; returns (wins with their arrival times, kill time)."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    args = [gobble, "--headless", "--autoplay", "--fixed-dt", "0.016667", "--seed", str(rng.randrange(1 << 32)),
            "--data-dir", data]
    proc = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            errors="replace")
    wins = []  # (arrival, level)
    lines = []

    def read():
        for line in proc.stdout:
            lines.append(line)
            m = WIN_LINE.search(line)
            if m:
                wins.append((time.monotonic(), int(m.group(1))))

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    # Mostly while levels are being played and won; some during start-up.
    delay = rng.uniform(0.02, 0.5) if rng.random() < 0.15 else rng.uniform(0.5, 6.0)
    time.sleep(delay)
    killed_at = time.monotonic()
    early_exit = proc.poll()
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    reader.join(5)
    return [w for w in wins if w[0] <= killed_at], killed_at, early_exit, lines


def worker(index, args, kills, results, lock):
    rng = random.Random(args.seed * 1000 + index)
    data = os.path.join(args.work, f"data-{index}")
    stored = set()  # what earlier runs on this folder left on disk
    runs_left = 0
    while True:
        with lock:
            if results["kills"] >= kills:
                return
            results["kills"] += 1
            n = results["kills"]
        if runs_left == 0:
            shutil.rmtree(data, ignore_errors=True)
            os.makedirs(data)
            stored = set()
            runs_left = rng.randint(1, 6)
        runs_left -= 1
        wins, killed_at, early_exit, lines = one_run(args.gobble, data, rng)
        passes, problem = read_settings(data)
        settled = {level for t, level in wins if killed_at - t >= SETTLE}
        problems = []
        if problem:
            problems.append(problem)
        if early_exit is not None:
            problems.append(f"the run had already exited with {early_exit} before the kill")
        lost = (settled | stored) - passes
        if not problem and lost:
            problems.append(f"passes lost: {sorted(lost)} (stored {sorted(passes)}, settled wins "
                            f"{sorted(settled)}, stored before {sorted(stored)})")
        aside = [f for f in os.listdir(data) if ".corrupt-" in f]
        if aside:
            problems.append(f"kept aside as corrupt: {aside}")
        with lock:
            results["wins"] += len(wins)
            results["settled"] += sum(1 for t, _ in wins if killed_at - t >= SETTLE)
            results["recent"] += sum(1 for t, _ in wins if killed_at - t < SETTLE)
            results["recent_stored"] += sum(1 for t, lv in wins if killed_at - t < SETTLE and lv in passes)
            for p in problems:
                results["problems"].append(f"kill {n} ({data}): {p}\n" + "".join(lines[-15:]))
        if not problem:
            stored |= passes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    results = {"kills": 0, "wins": 0, "settled": 0, "recent": 0, "recent_stored": 0, "problems": []}
    lock = threading.Lock()
    started = time.monotonic()
    threads = [threading.Thread(target=worker, args=(i, args, args.kills, results, lock)) for i in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    temps = sum(1 for i in range(args.jobs) for f in os.listdir(os.path.join(args.work, f"data-{i}"))
                if ".tmp" in f)
    print(f"{results['kills']} kills in {time.monotonic() - started:.0f} s: {results['wins']} wins logged, "
          f"{results['settled']} followed by >= {SETTLE:.0f} s of play (all must be stored), "
          f"{results['recent']} killed within {SETTLE:.0f} s of the win ({results['recent_stored']} of them "
          f"stored anyway); {len(results['problems'])} problem(s); {temps} temporary file(s) left by the "
          f"last kills")
    for p in results["problems"]:
        print("PROBLEM: " + p)
    return 1 if results["problems"] else 0


if __name__ == "__main__":
    sys.exit(main())
