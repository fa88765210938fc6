#!/usr/bin/env python3
"""The window opens where the player left it, in a real window on a virtual display with a window
manager that puts a frame round it:

  - ten launches in a row on one data folder report the same stored position (the client area's,
    so the frame never creeps into it);
  - a stored position far off the display opens fully on it;
  - a stored size of 16384x16384 opens shrunk to the display, in one line, and costs no more
    memory than a window of that shrunk size stored as it is (before: 5.3 GB); both peaks are
    printed;
  - leaving fullscreen, after a launch into fullscreen, returns to the stored place.

Needs Xvfb and openbox (and xdotool for the fullscreen key); without them it says so and is
skipped (exit 77).

    window_place_check.py --gobble PATH --work DIR
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

SCREEN = (1920, 1080)
PEAK_MARGIN = 1.05  # the huge stored size may cost this much more than its shrunk size stored as is
PEAK_CEILING_KB = 400 * 1024  # a plain build; a sanitizer build's shadow memory is several times more
SKIP = 77


class Display:
    """A virtual display of its own (a free number picked by the server) with openbox on it."""

    def __init__(self, sanitized=False):
        r, w = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                                        "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name, SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        if sanitized:
            # A window loads the system's GL driver, which allocates for the whole process and is
            # unloaded at exit, so its blocks reach the leak check from a module that no longer has
            # a name and cannot be suppressed. The headless runs of the sanitizer stage keep the
            # leak check for our own code; these windowed runs keep every other check.
            options = [o for o in self.env.get("ASAN_OPTIONS", "").split(":") if o and not o.startswith("detect_leaks")]
            self.env["ASAN_OPTIONS"] = ":".join(options + ["detect_leaks=0"])
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(1.0)  # openbox takes the screen

    def close(self):
        for p in (self.wm, self.server):
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def launch(display, gobble, data, frames=60, during=None):
    """One run of the game in a window; returns (exit code, output, peak RSS in KiB)."""
    proc = subprocess.Popen([gobble, "--data-dir", str(data), "--frames", str(frames)], env=display.env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if during:
        during(display)
    try:
        out, _ = proc.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, _ = proc.communicate()
    return proc.returncode, out, None


def peak_kb(display, gobble, data):
    """Peak RSS of one run, as /usr/bin/time -v reports it (maximum resident set size)."""
    r = subprocess.run(["/usr/bin/time", "-v", gobble, "--data-dir", str(data), "--frames", "60"], env=display.env,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    for line in r.stdout.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1]), r.stdout
    return None, r.stdout


def stored(data):
    s = json.loads((Path(data) / "settings.json").read_text())
    return {k: s.get(k) for k in ("window_x", "window_y", "window_width", "window_height", "window_fullscreen")}


def write_settings(data, values):
    Path(data).mkdir(parents=True, exist_ok=True)
    (Path(data) / "settings.json").write_text(json.dumps(values))


def fully_on_screen(s):
    return (0 <= s["window_x"] and 0 <= s["window_y"] and s["window_x"] + s["window_width"] <= SCREEN[0]
            and s["window_y"] + s["window_height"] <= SCREEN[1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gobble", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--sanitized", action="store_true",
                        help="the game is a sanitizer build: no leak check for windowed runs, no memory ceiling")
    args = parser.parse_args()
    missing = [t for t in ("Xvfb", "openbox", "xdotool") if shutil.which(t) is None]
    if missing or not Path("/usr/bin/time").exists():
        print("window_place_check: skipped, missing " + ", ".join(missing or ["/usr/bin/time"]))
        return SKIP
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    failures = []
    display = Display(args.sanitized)
    try:
        # Ten launches in a row.
        data = work / "ten"
        seen = []
        for _ in range(10):
            rc, out, _ = launch(display, args.gobble, data)
            if rc != 0:
                failures.append(f"a launch exited {rc}: {out[-400:]}")
                break
            s = stored(data)
            seen.append((s["window_x"], s["window_y"]))
        print("ten launches:", " ".join(f"({x},{y})" for x, y in seen))
        if len(set(seen)) != 1:
            failures.append(f"the ten launches opened at {len(set(seen))} places")

        # Far off the display.
        data = work / "far"
        write_settings(data, {"window_width": 1280, "window_height": 720, "window_x": 5000, "window_y": 4000})
        rc, out, _ = launch(display, args.gobble, data)
        s = stored(data)
        print("stored far off (5000,4000): opened at", (s["window_x"], s["window_y"]), "size",
              (s["window_width"], s["window_height"]))
        if not fully_on_screen(s):
            failures.append(f"a far-off stored position opened at {s}")
        if out.count("is not mostly on a display") != 1:
            failures.append("no single line said the position was moved")

        # A huge stored size.
        data = work / "huge"
        write_settings(data, {"window_width": 16384, "window_height": 16384, "window_x": -7232, "window_y": -7652})
        kb, out = peak_kb(display, args.gobble, data)
        s = stored(data)
        same = work / "same"
        write_settings(same, {"window_width": s["window_width"], "window_height": s["window_height"],
                              "window_x": s["window_x"], "window_y": s["window_y"]})
        plain_kb, _ = peak_kb(display, args.gobble, same)
        print(f"stored 16384x16384: opened at {(s['window_x'], s['window_y'])} size "
              f"{(s['window_width'], s['window_height'])}, peak {kb} KiB; that size stored as it is: {plain_kb} KiB")
        if kb is None or plain_kb is None or kb > plain_kb * PEAK_MARGIN or (
                not args.sanitized and kb > PEAK_CEILING_KB):
            failures.append(f"peak memory {kb} KiB with a 16384x16384 stored window ({plain_kb} KiB at its size)")
        if not fully_on_screen(s):
            failures.append(f"the huge window opened at {s}")
        if out.count("is larger than the display") != 1:
            failures.append("no single line said the size was shrunk")

        # Out of fullscreen, back to the stored place.
        data = work / "fullscreen"
        place = {"window_width": 1000, "window_height": 600, "window_x": 200, "window_y": 150, "window_fullscreen": 1}
        write_settings(data, place)

        def press_f11(d):
            time.sleep(2.0)
            subprocess.run(["xdotool", "search", "--sync", "--name", "Gobble", "windowactivate", "--sync", "key",
                            "F11"], env=d.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            time.sleep(1.0)

        rc, out, _ = launch(display, args.gobble, data, frames=400, during=press_f11)
        s = stored(data)
        print("left fullscreen: stored", s)
        if s["window_fullscreen"] != 0 or (s["window_x"], s["window_y"]) != (200, 150):
            failures.append(f"leaving fullscreen stored {s}, expected the place (200, 150) windowed")
    finally:
        display.close()
    for f in failures:
        print("FAIL:", f)
    print(f"{4 - min(len(failures), 4)} passed, {min(len(failures), 4)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
