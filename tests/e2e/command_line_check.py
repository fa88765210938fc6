#!/usr/bin/env python3
"""Starts the game with bad command lines and checks that each is refused at once: a non-zero exit
(not a crash), a short error naming the option, no number printed hundreds of digits long, and
nothing written to the data folder but the lock and the log. A few edge values that are fine must
start and exit 0.

    command_line_check.py --gobble PATH --work DIR
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

LONG_NUMBER = "1" + "0" * 400

REFUSED = [
    (["--frames", "-1"], "--frames"),
    (["--frames", "-5"], "--frames"),
    (["--frames", "1e3"], "--frames"),
    (["--frames", "12x"], "--frames"),
    (["--frames", "99999999999999999999"], "--frames"),
    (["--fixed-dt", "nan"], "--fixed-dt"),
    (["--fixed-dt", "NaN"], "--fixed-dt"),
    (["--fixed-dt", "inf"], "--fixed-dt"),
    (["--fixed-dt", "-inf"], "--fixed-dt"),
    (["--fixed-dt", "1e39"], "--fixed-dt"),
    (["--fixed-dt", LONG_NUMBER], "--fixed-dt"),
    (["--fixed-dt", "0"], "--fixed-dt"),
    (["--fixed-dt", "-0.01"], "--fixed-dt"),
    (["--fixed-dt", "1e-50"], "--fixed-dt"),
    (["--fixed-dt", "0.016x"], "--fixed-dt"),
    (["--seed", "-1"], "--seed"),
    (["--seed", "18446744073709551616"], "--seed"),
    (["--seed", LONG_NUMBER], "--seed"),
    (["--seed", "0x10"], "--seed"),
    (["--seed", " 7"], "--seed"),
    (["--input-script", "no-such-script.json"], "--input-script"),
    (["--frames", "3", "--input-script", "BROKEN_SCRIPT"], "input script"),
]

ACCEPTED = [
    ["--frames", "0"],
    ["--frames", "3", "--seed", "18446744073709551615"],
    ["--frames", "3", "--seed", "0", "--fixed-dt", "1e-3"],
]


def run(gobble, data, args):
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    try:
        p = subprocess.run([gobble, "--headless", "--data-dir", data] + args, env=env, capture_output=True,
                           text=True, errors="replace", timeout=60)
        return p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    broken = os.path.join(args.work, "broken-script.json")
    with open(broken, "w") as f:
        f.write("{not json")
    data = os.path.join(args.work, "data")
    problems = []
    for cmd, names in REFUSED:
        cmd = [broken if a == "BROKEN_SCRIPT" else a for a in cmd]
        rc, out = run(args.gobble, data, cmd)
        shown = " ".join(a if len(a) < 30 else a[:27] + "..." for a in cmd)
        left = sorted(set(os.listdir(data)) - {"gobble.log", "settings.json.lock"})
        if not isinstance(rc, int) or rc <= 0:
            problems.append(f"{shown}: exit {rc}, expected a refusal (a positive exit code)")
        elif names not in out:
            problems.append(f"{shown}: the error does not name {names}: {out[-300:]!r}")
        elif re.search(r"\d{40}", out):
            problems.append(f"{shown}: the error prints a number dozens of digits long: {out[:300]!r}...")
        elif left:
            problems.append(f"{shown}: refused, but left {left} in the data folder")
    for cmd in ACCEPTED:
        rc, out = run(args.gobble, data, cmd)
        if rc != 0:
            problems.append(f"{' '.join(cmd)}: exit {rc}, expected 0\n{out[-1000:]}")
    print(f"{len(REFUSED)} bad command lines, {len(ACCEPTED)} good ones: {len(problems)} problem(s)")
    for p in problems:
        print("PROBLEM: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
