#!/usr/bin/env python3
"""Records a session and replays it, checking that the replay is the same run:
  - a 3,000-frame bot session recorded with --record, replayed with --replay and again through
    --input-script: the same stored settings, the same analytics events (their wall-clock times
    aside) and the same final screenshot, byte for byte;
  - a recorded session killed with SIGKILL mid-run: the file replays up to its last whole frame,
    and that replay ends as a plain run of that many frames with the same seed does.

    record_replay_check.py --gobble PATH --work DIR
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

from log_errors import unexpected_errors

FRAMES = 3000
SEED = 2  # the bot wins the first level within the 3,000 frames (so there is progress to compare)
BASE = ["--headless", "--fixed-dt", "0.016667"]


def run(gobble, data, *extra, timeout=300):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    data.mkdir(parents=True, exist_ok=True)
    return subprocess.run([gobble, *BASE, "--data-dir", str(data), *extra], env=env, capture_output=True,
                          text=True, errors="replace", timeout=timeout)


def outcome(data):
    """What a run left behind that a replay must match."""
    stored = data / "settings.json"
    settings = json.loads(stored.read_text()) if stored.exists() else None
    events = []
    for line in (data / "analytics.jsonl").read_text().splitlines():
        if line.strip():
            event = json.loads(line)
            event.pop("time", None)  # wall clock
            events.append(event)
    return settings, events, (data / "end.png").read_bytes()


def compare(problems, what, expected, got):
    names = ("stored settings", "analytics events", "final screenshot")
    for name, a, b in zip(names, expected, got):
        if a != b:
            problems.append(f"{what}: the {name} differ" + ("" if name == "final screenshot" else f": {a!r} vs {b!r}"))


def clean_log(problems, what, data):
    log = (data / "gobble.log").read_text(errors="replace")
    for line in unexpected_errors(log):
        problems.append(f"{what}: error line: {line}")
    return log


def main(gobble, work):
    shutil.rmtree(work, ignore_errors=True)
    problems = []

    # A bot session, recorded.
    rec = work / "recorded"
    # Recordings live outside the data folder: --record refuses a file in it without --force.
    recordings = work / "recordings"
    recordings.mkdir(parents=True)
    recording = recordings / "run.jsonl"
    r = run(gobble, rec, "--frames", str(FRAMES), "--seed", str(SEED), "--autoplay", "--record", str(recording),
            "--screenshot", str(rec / "end.png"))
    if r.returncode != 0:
        print(f"the recorded run failed ({r.returncode}):\n{r.stdout}{r.stderr}")
        return 1
    clean_log(problems, "recorded run", rec)
    lines = recording.read_text().splitlines()
    if len(lines) != FRAMES + 1:
        problems.append(f"the recording has {len(lines)} lines, expected a header and {FRAMES} frames")
    expected = outcome(rec)
    if not any(e.get("event") == "level_win" for e in expected[1]):
        # The content changed under the bot: the comparison still holds, but says less.
        print(f"note: the recorded bot won nothing in {FRAMES} frames; pick another SEED")

    # Replayed, without the bot and without a frame count: the recording drives it all.
    for how, option in (("--replay", "--replay"), ("--input-script", "--input-script")):
        data = work / ("replay" if option == "--replay" else "replay-as-script")
        r = run(gobble, data, option, str(recording), "--screenshot", str(data / "end.png"))
        if r.returncode != 0:
            problems.append(f"{how}: exit code {r.returncode}:\n{r.stdout}{r.stderr}")
            continue
        log = clean_log(problems, how, data)
        if f"the last recorded frame ({FRAMES}) played" not in log:
            problems.append(f"{how}: the replay did not run to the recording's last frame")
        compare(problems, how, expected, outcome(data))

    # Killed while recording: the file keeps its whole frames and replays up to the last one.
    killed = work / "killed"
    killed.mkdir(parents=True)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([gobble, *BASE, "--data-dir", str(killed), "--frames", "100000000", "--seed", str(SEED),
                             "--autoplay", "--record", str(recordings / "killed.jsonl")], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A recording is renamed into place when its run ends; a killed run's frames stay in its
    # temporary file.
    cut = recordings / f"killed.jsonl.recording-{proc.pid}"
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline and (not cut.exists() or cut.stat().st_size < 400_000):
        time.sleep(0.02)
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    text = cut.read_bytes().decode(errors="replace")
    whole = text.count("\n") - 1  # the header's line aside
    if whole < 100:
        problems.append(f"the killed recording kept only {whole} frames")
    data = work / "killed-replay"
    r = run(gobble, data, "--replay", str(cut), "--screenshot", str(data / "end.png"))
    if r.returncode != 0:
        problems.append(f"replay of the killed recording: exit code {r.returncode}:\n{r.stdout}{r.stderr}")
    else:
        log = clean_log(problems, "replay of the killed recording", data)
        if f"the last recorded frame ({whole}) played" not in log:
            problems.append(f"the killed recording did not replay to its last whole frame ({whole})")
        plain = work / "plain"
        r = run(gobble, plain, "--frames", str(whole), "--seed", str(SEED), "--autoplay", "--screenshot",
                str(plain / "end.png"))
        if r.returncode != 0:
            problems.append(f"the plain run of {whole} frames failed ({r.returncode})")
        elif (plain / "end.png").read_bytes() != (data / "end.png").read_bytes():
            problems.append(f"the killed recording's replay does not end as a plain {whole}-frame run does")
        print(f"killed after {whole} whole frames; {len(text) - text.rfind(chr(10)) - 1} bytes of a cut line after them")

    for p in problems:
        print(p)
    print("record and replay:", "FAILED" if problems else "same run")
    return 1 if problems else 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--work", required=True, type=Path)
    args = parser.parse_args()
    sys.exit(main(args.gobble, args.work))
