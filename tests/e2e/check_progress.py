#!/usr/bin/env python3
"""Checks what a scripted run left in its data folder: the stored progress names the levels that
should be passed, and the analytics file holds one enter and one win event per level played, in
order.

    check_progress.py DATA_DIR [--levels 1,2] [--passed 1,2,] [--entered 3] [--setting KEY=VALUE ...]

--entered names a level the run went on to (it enters it after the won ones and ends in it).

The run must also have logged no error line that tests/e2e/log_errors.py does not allow.
"""
import argparse
import json
import sys
from pathlib import Path

from log_errors import unexpected_errors


def main(data_dir: Path, levels: list, passed_expected: str, settings_expected=(), entered=None) -> int:
    problems = []
    settings_file = data_dir / "settings.json"
    try:
        settings = json.loads(settings_file.read_text())
    except (OSError, ValueError) as e:
        settings = {}
        problems.append(f"{settings_file}: {e}")
    passed = settings.get("PassLv_Nor")
    if passed != passed_expected:
        problems.append(f"PassLv_Nor is {passed!r}, expected {passed_expected!r}")
    for key, value in settings_expected:
        if str(settings.get(key)) != value:
            problems.append(f"{key} is {settings.get(key)!r}, expected {value}")

    analytics_file = data_dir / "analytics.jsonl"
    events = []
    try:
        for n, line in enumerate(analytics_file.read_text().splitlines(), 1):
            if line.strip():
                try:
                    events.append(json.loads(line))
                except ValueError as e:
                    problems.append(f"{analytics_file}:{n}: {e}")
    except OSError as e:
        problems.append(f"{analytics_file}: {e}")
    seen = [(e.get("event"), e.get("params", {}).get("level_name")) for e in events]
    expected = [pair for lv in levels for pair in (("level_enter", lv), ("level_win", lv))]
    if entered is not None:
        expected.append(("level_enter", entered))
    if seen != expected:
        problems.append(f"analytics events {seen}, expected {expected}")
    for e in events:
        if e.get("event") == "level_win" and not isinstance(e.get("params", {}).get("level_usetime"), int):
            problems.append(f"level_win without an integer level_usetime: {e}")

    # A click the script could not make means the run never got where it was meant to go.
    log_file = data_dir / "gobble.log"
    try:
        log_text = log_file.read_text()
    except OSError as e:
        log_text = ""
        problems.append(f"{log_file}: {e}")
    for line in log_text.splitlines():
        if "InputScript" in line:
            problems.append(f"{log_file}: {line}")
    # Normal play logs no error line.
    for line in unexpected_errors(log_text):
        problems.append(f"{log_file}: unexpected error line: {line}")

    for p in problems:
        print(p)
    if not problems:
        print(f"progress and analytics hold the won levels {levels}")
    return 1 if problems else 0


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("data_dir", type=Path)
    ap.add_argument("--levels", default="1,2", help="the levels played, in order")
    ap.add_argument("--passed", default="1,2,", help="the stored passed levels afterwards")
    ap.add_argument("--setting", action="append", default=[], metavar="KEY=VALUE",
                    help="a stored setting the run must leave behind")
    ap.add_argument("--entered", type=int, help="a level entered after the won ones, still in play at the end")
    a = ap.parse_args()
    sys.exit(main(a.data_dir, [int(x) for x in a.levels.split(",")], a.passed,
                  [tuple(s.split("=", 1)) for s in a.setting], a.entered))
