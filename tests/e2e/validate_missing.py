#!/usr/bin/env python3
"""--validate on a copy of the assets with one file taken out must fail and name what is missing.

    validate_missing.py --gobble BIN --assets DIR --work DIR --remove RELPATH --expect TEXT
"""
import argparse
import os
import shutil
import subprocess
import sys


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--gobble", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--remove", required=True)
    ap.add_argument("--expect", required=True)
    args = ap.parse_args()

    copy = os.path.join(args.work, "assets")
    shutil.rmtree(args.work, ignore_errors=True)
    shutil.copytree(args.assets, copy)
    os.remove(os.path.join(copy, args.remove))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    run = subprocess.run([args.gobble, "--headless", "--validate", "--assets", copy,
                          "--data-dir", os.path.join(args.work, "data")],
                         capture_output=True, text=True, env=env, timeout=240)
    out = run.stdout + run.stderr
    problems = []
    if run.returncode == 0:
        problems.append("--validate passed without " + args.remove)
    if not any(line.startswith("[error] ") and args.expect in line for line in out.splitlines()):
        problems.append("no error line names it: expected one with " + repr(args.expect))
    for p in problems:
        print(p)
    if problems:
        print(out)
        return 1
    print("--validate fails without " + args.remove + " and names it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
