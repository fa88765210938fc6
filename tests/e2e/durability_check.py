#!/usr/bin/env python3
"""Runs the real game and ends or disturbs it the ways a player's machine does, checking that the
stored progress survives and every run ends cleanly:
  - SIGINT, SIGTERM and SIGHUP in a headless run: exit 0 with one "Quitting on ..." line;
  - SIGTERM right after the bot's first win: the win is in settings.json;
  - SIGKILL one second after the first win: the win is in settings.json all the same;
  - two instances on one data folder: the second says so in one line, the first's win is
    stored, the file stays valid (two_copies_check.py follows every win of both);
  - a pipe where settings.json should be: the start does not hang, the pipe is kept aside;
  - the data folder gone mid-run: saves fail with one line and the exit code is 1.

    durability_check.py --gobble PATH --work DIR
"""

import argparse
import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import threading
import time

WIN_LINE = re.compile(r"autoplay: level (\d+) won at frame (\d+)")
SECOND_INSTANCE = "Settings: another instance is using"


class Run:
    """One game process whose output is read as it comes, with the time each line arrived."""

    def __init__(self, gobble, data_dir, extra):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        args = [gobble, "--headless", "--data-dir", data_dir] + extra
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, errors="replace")
        self.lines = []  # (arrival time, text)
        self._cond = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.proc.stdout:
            with self._cond:
                self.lines.append((time.monotonic(), line.rstrip("\n")))
                self._cond.notify_all()
        with self._cond:
            self._cond.notify_all()

    def wait_for(self, pattern, timeout):
        """The arrival time of the first line matching `pattern`, or None after `timeout`."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern)
        with self._cond:
            while True:
                for t, text in self.lines:
                    if regex.search(text):
                        return t
                left = deadline - time.monotonic()
                if left <= 0 or (self.proc.poll() is not None and not self._reader.is_alive()):
                    return None
                self._cond.wait(min(left, 0.05))

    def finish(self, timeout=30):
        try:
            rc = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            rc = self.proc.wait()
            self.lines.append((time.monotonic(), "<<< did not exit in time, killed >>>"))
            rc = "timeout"
        self._reader.join(5)
        return rc

    def text(self):
        return "\n".join(text for _, text in self.lines)

    def count(self, needle):
        return sum(1 for _, text in self.lines if needle in text)


def fresh(work, name):
    path = os.path.join(work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def stored_passes(data_dir):
    """The level IDs in the stored "PassLv_Nor"; raises when settings.json is not valid JSON."""
    with open(os.path.join(data_dir, "settings.json"), encoding="utf-8") as f:
        doc = json.load(f)
    if not isinstance(doc, dict):
        raise ValueError("settings.json is not an object")
    passed = doc.get("PassLv_Nor", "")
    return {int(p) for p in str(passed).split(",") if p.strip().isdigit()}


def autoplay_args():
    return ["--autoplay", "--fixed-dt", "0.016667", "--seed", "7"]


def check_quit_signals(gobble, work, problems):
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        data = fresh(work, "signal-" + sig.name)
        run = Run(gobble, data, ["--fixed-dt", "0.016667"])
        if run.wait_for("RenderDevice:", 20) is None:
            problems.append(f"{sig.name}: the game did not start\n{run.text()}")
            run.proc.kill()
            run.finish()
            continue
        time.sleep(0.5)
        run.proc.send_signal(sig)
        rc = run.finish()
        if rc != 0 or run.count("Quitting on " + sig.name) != 1:
            problems.append(f"{sig.name}: exit {rc}, expected 0 with one 'Quitting on {sig.name}' line\n"
                            + run.text()[-2000:])


def first_win(run, what, problems):
    t = run.wait_for(WIN_LINE.pattern, 120)
    if t is None:
        problems.append(f"{what}: the bot won nothing\n{run.text()[-2000:]}")
        run.proc.kill()
        run.finish()
        return None, None
    level = next(int(WIN_LINE.search(text).group(1)) for _, text in run.lines if WIN_LINE.search(text))
    return t, level


def check_sigterm_after_win(gobble, work, problems):
    data = fresh(work, "sigterm-win")
    run = Run(gobble, data, autoplay_args())
    t, level = first_win(run, "SIGTERM after a win", problems)
    if t is None:
        return
    run.proc.send_signal(signal.SIGTERM)
    rc = run.finish()
    try:
        passes = stored_passes(data)
    except (OSError, ValueError) as e:
        passes = set()
        problems.append(f"SIGTERM after a win: {e}")
    if rc != 0 or level not in passes:
        problems.append(f"SIGTERM after a win: exit {rc}, stored passes {sorted(passes)}, level {level} won")


def check_sigkill_after_win(gobble, work, problems):
    data = fresh(work, "sigkill-win")
    run = Run(gobble, data, autoplay_args())
    t, level = first_win(run, "SIGKILL after a win", problems)
    if t is None:
        return
    time.sleep(max(0.0, t + 1.0 - time.monotonic()))
    run.proc.kill()
    run.finish()
    try:
        passes = stored_passes(data)
    except (OSError, ValueError) as e:
        passes = set()
        problems.append(f"SIGKILL a second after a win: {e}")
    if level not in passes:
        problems.append(f"SIGKILL a second after a win: level {level} won, stored passes {sorted(passes)}")


def check_two_instances(gobble, work, problems):
    data = fresh(work, "two-instances")
    first = Run(gobble, data, autoplay_args())
    # After a win the first surely holds the settings (they are read lazily at start-up).
    t, level = first_win(first, "two instances", problems)
    if t is None:
        return
    second = Run(gobble, data, autoplay_args())
    second_won = second.wait_for(WIN_LINE.pattern, 60)
    time.sleep(1.0)
    for run in (first, second):
        run.proc.send_signal(signal.SIGTERM)
    rc1, rc2 = first.finish(), second.finish()
    if rc1 != 0 or rc2 != 0:
        problems.append(f"two instances: exits {rc1} and {rc2}, expected 0 and 0")
    if first.count(SECOND_INSTANCE) != 0 or second.count(SECOND_INSTANCE) != 1:
        problems.append("two instances: the second should say once that another instance is using the "
                        f"file (first said it {first.count(SECOND_INSTANCE)} times, second "
                        f"{second.count(SECOND_INSTANCE)})")
    try:
        passes = stored_passes(data)
        if t is not None and level not in passes:
            problems.append(f"two instances: level {level} won by the first, stored passes {sorted(passes)}")
    except (OSError, ValueError) as e:
        problems.append(f"two instances: {e}")
    if second_won is None:
        problems.append("two instances: the second instance did not play on")
    leftovers = [n for n in os.listdir(data) if ".tmp" in n]
    if leftovers:
        problems.append(f"two instances: temporary files left: {leftovers}")


def check_pipe_settings(gobble, work, problems):
    data = fresh(work, "pipe-settings")
    os.mkfifo(os.path.join(data, "settings.json"))
    start = time.monotonic()
    run = Run(gobble, data, ["--frames", "30", "--fixed-dt", "0.016667"])
    rc = run.finish(30)
    took = time.monotonic() - start
    aside = [n for n in os.listdir(data) if n.startswith("settings.json.corrupt-")]
    if rc != 0 or len(aside) != 1 or run.count("is not a regular file") != 1:
        problems.append(f"pipe at settings.json: exit {rc} after {took:.1f} s, kept aside {aside}\n"
                        + run.text()[-2000:])
    elif not stat.S_ISFIFO(os.lstat(os.path.join(data, aside[0])).st_mode):
        problems.append("pipe at settings.json: what was kept aside is not the pipe")


def check_failed_save_exit_code(gobble, work, problems):
    data = fresh(work, "failed-save")
    run = Run(gobble, data, autoplay_args())
    t, _ = first_win(run, "a failed save", problems)
    if t is None:
        return
    # The data folder turns into a plain file under the running game: no save can succeed now.
    moved = data + ".moved"
    shutil.rmtree(moved, ignore_errors=True)
    os.rename(data, moved)
    open(data, "w").close()
    # The next win is saved at once, and fails.
    deadline = time.monotonic() + 120
    second_win = False
    while not second_win and time.monotonic() < deadline and run.proc.poll() is None:
        time.sleep(0.1)
        second_win = sum(1 for _, text in list(run.lines) if WIN_LINE.search(text)) > 1
    time.sleep(1.0)
    run.proc.send_signal(signal.SIGTERM)
    rc = run.finish()
    failures = run.count("Settings could not be saved")
    os.remove(data)
    if not second_win:
        problems.append("a failed save: the bot won no second level to store")
    elif rc != 1 or failures != 1:
        problems.append(f"a failed save: exit {rc} with {failures} error line(s), expected exit 1 with one\n"
                        + run.text()[-2000:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    problems = []
    for check in (check_quit_signals, check_sigterm_after_win, check_sigkill_after_win, check_two_instances,
                  check_pipe_settings, check_failed_save_exit_code):
        before = len(problems)
        started = time.monotonic()
        check(args.gobble, args.work, problems)
        verdict = "ok" if len(problems) == before else "FAILED"
        print(f"{check.__name__}: {verdict} ({time.monotonic() - started:.1f} s)")
    for p in problems:
        print("PROBLEM: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
