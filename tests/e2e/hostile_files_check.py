#!/usr/bin/env python3
"""Files that come from outside, or that someone put in the data folder, never hang the game, fill
its memory or fail in silence. Each case runs the real game and expects it to end on its own within
seconds, with the exit code and the one line the case calls for:
  - a FIFO given as input script, replay, recording or screenshot; gobble.log or analytics.jsonl a
    FIFO in the data folder (play goes on); --validate with the level table a FIFO;
  - --replay /dev/zero, a recording of one huge line, a 300 MB scene: refused before memory grows;
  - recordings without a usable frame (a header alone, a first frame of garbage, frame 0, frame
    2^64, too many events, nesting deeper than 4, an unknown field, a duration of 1e-50), through
    --replay and --input-script; unknown format versions; --seed beside --replay;
  - --screenshot /dev/full; --record onto the stored settings or onto a file that is no recording.

    hostile_files_check.py --gobble PATH --assets DIR --work DIR
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

TIMEOUT = 20
HEADER = '{"recording": 2, "seed": 1, "screen": [1280, 720], "build": "elsewhere"}\n'


def run(gobble, data, args, timeout=TIMEOUT):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    os.makedirs(data, exist_ok=True)
    started = time.monotonic()
    try:
        p = subprocess.run([gobble, "--headless", "--data-dir", data] + args, env=env, capture_output=True,
                           text=True, errors="replace", timeout=timeout)
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or ""), timeout
    return p.returncode, p.stdout + p.stderr, time.monotonic() - started


def errors(text):
    return [line for line in text.splitlines() if line.startswith("[error]")]


class Checks:
    def __init__(self, gobble, work):
        self.gobble = gobble
        self.work = work
        self.problems = []
        self.count = 0

    def expect(self, name, args, rc_ok, needle, data=None, one_line=True, timeout=TIMEOUT):
        self.count += 1
        data = data or os.path.join(self.work, "data", name.replace(" ", "-").replace("/", "-"))
        rc, text, took = run(self.gobble, data, args, timeout)
        errs = errors(text)
        bad = []
        if rc is None:
            bad.append(f"still running after {timeout} s")
        elif not rc_ok(rc):
            bad.append(f"exit {rc}")
        if needle and not any(needle in e for e in errs):
            bad.append(f"no error line with '{needle}'")
        if one_line and rc is not None and len(errs) != 1:
            bad.append(f"{len(errs)} error lines")
        if "Screenshot: wrote" in text and rc != 0:
            bad.append("said 'wrote'")
        verdict = "ok" if not bad else "FAILED: " + ", ".join(bad)
        print(f"{name}: exit {rc} in {took:.1f} s: {verdict}")
        if bad:
            self.problems.append(f"{name}: {', '.join(bad)}\n" + "\n".join(text.splitlines()[-8:]))
        return rc, text


def nonzero(rc):
    return rc != 0


def zero(rc):
    return rc == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    files = os.path.join(work, "files")
    os.makedirs(files)
    c = Checks(args.gobble, work)

    fifo = os.path.join(files, "fifo")
    os.mkfifo(fifo)
    for option in ("--input-script", "--replay", "--record", "--screenshot"):
        c.expect(f"{option} a FIFO", [option, fifo, "--frames", "30"], nonzero, fifo)

    for name in ("gobble.log", "analytics.jsonl"):
        data = os.path.join(work, "data", name + "-fifo")
        os.makedirs(data)
        os.mkfifo(os.path.join(data, name))
        # The bot starts a level (analytics "level_enter") within these frames; play goes on.
        c.expect(f"{name} a FIFO", ["--autoplay", "--fixed-dt", "0.016667", "--seed", "3", "--frames", "600"],
                 zero, os.path.join(data, name), data=data)

    content = os.path.join(work, "assets-fifo-table")
    shutil.copytree(args.assets, content)
    table = os.path.join(content, "Config", "LevelData.json")
    os.remove(table)
    os.mkfifo(table)
    c.expect("--validate with the level table a FIFO", ["--assets", content, "--validate"], nonzero, table,
             one_line=False)

    c.expect("--replay /dev/zero", ["--replay", "/dev/zero"], nonzero, "/dev/zero")
    huge = os.path.join(files, "one-huge-line.jsonl")
    with open(huge, "w") as f:
        f.write(HEADER + "{")
        f.truncate(100 << 20)  # a hole: 100 MB of one line without writing it
    c.expect("a recording of one 100 MB line", ["--replay", huge], nonzero, "line 2 is longer than 65536 bytes")

    big = os.path.join(work, "assets-big-scene")
    shutil.copytree(args.assets, big)
    with open(os.path.join(big, "Scenes", "Big.scene.json"), "w") as f:
        f.write('{"objects": [')
        f.truncate(300 << 20)
    c.expect("a 300 MB scene", ["--assets", big, "--scene", "Big", "--frames", "10"], nonzero,
             "more than the 67108864 allowed", one_line=False)

    many = "".join(', {"scroll": 1}' if i else '{"scroll": 1}' for i in range(513))
    unusable = {
        "a header alone": HEADER,
        "a first frame of garbage": HEADER + "\x01\x02 garbage\n",
        "frame 0": HEADER + '{"frame": 0, "dt": 0.016667, "events": []}\n',
        "frame 2^64": HEADER + '{"frame": 18446744073709551616, "dt": 0.016667, "events": []}\n',
        "513 events": HEADER + '{"frame": 1, "dt": 0.016667, "events": [' + many + "]}\n",
        "nesting deeper than 4": HEADER + '{"frame": 1, "dt": 0.016667, "events": [[[[[1]]]]]}\n',
        "an unknown field": HEADER + '{"frame": 1, "dt": 0.016667, "events": [], "x": {"y": 1}}\n',
        "a duration of 1e-50": HEADER + '{"frame": 1, "dt": 1e-50, "events": []}\n',
    }
    for what, text in unusable.items():
        path = os.path.join(files, what.replace(" ", "-") + ".jsonl")
        with open(path, "w") as f:
            f.write(text)
        for option in ("--replay", "--input-script"):
            c.expect(f"{option} {what}", [option, path], nonzero, "no usable frame" if what != "a header alone"
                     else "has no frame")

    frames = '{"frame": 1, "dt": 0.016667, "events": []}\n{"frame": 2, "dt": 0.016667, "events": []}\n'
    for version in ('3', '"one"', '-1'):
        path = os.path.join(files, f"version-{version.strip(chr(34))}.jsonl")
        with open(path, "w") as f:
            f.write(HEADER.replace('"recording": 2', f'"recording": {version}') + frames)
        c.expect(f"recording format {version}", ["--replay", path], nonzero, "is not one this build reads")
    good = os.path.join(files, "two-frames.jsonl")
    with open(good, "w") as f:
        f.write(HEADER + frames)
    c.expect("--seed beside --replay", ["--replay", good, "--seed", "2"], nonzero, "does not go with --replay")
    rc, text = c.expect("a recording of another build", ["--replay", good], zero, None, one_line=False)
    if text.count("so the replay may differ") != 1:
        c.problems.append("a recording of another build: expected one line saying the replay may differ")

    c.expect("--screenshot /dev/full", ["--frames", "5", "--screenshot", "/dev/full"], nonzero, "/dev/full")

    data = os.path.join(work, "data", "record-settings")
    os.makedirs(data)
    settings = os.path.join(data, "settings.json")
    stored = '{"CurLv_Nor": 3, "PassLv_Nor": "1,2,"}\n'
    with open(settings, "w") as f:
        f.write(stored)
    c.expect("--record onto the stored settings", ["--record", settings, "--frames", "5"], nonzero, settings,
             data=data)
    with open(settings) as f:
        if json.load(f) != json.loads(stored):
            c.problems.append("--record onto the stored settings: the settings changed")
    notes = os.path.join(files, "notes.txt")
    with open(notes, "w") as f:
        f.write("not a recording\n")
    c.expect("--record onto a file that is no recording", ["--record", notes, "--frames", "5"], nonzero,
             "is not a recording")
    c.expect("--record --force onto it", ["--record", notes, "--force", "--frames", "5"], zero, None,
             one_line=False)
    with open(notes) as f:
        if not f.readline().startswith('{"recording": 2'):
            c.problems.append("--record --force: the file is not the recording")

    for p in c.problems:
        print("PROBLEM: " + p)
    print(f"{c.count - len({p.split(':')[0] for p in c.problems})} passed, "
          f"{len({p.split(':')[0] for p in c.problems})} failed")
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main())
