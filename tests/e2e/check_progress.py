#!/usr/bin/env python3
"""Checks what a scripted run of two levels left in its data folder: the stored progress names both
levels as passed, and the analytics file holds one enter and one win event per level, in order."""
import json
import sys
from pathlib import Path


def main(data_dir: Path) -> int:
    problems = []
    settings_file = data_dir / "settings.json"
    try:
        settings = json.loads(settings_file.read_text())
    except (OSError, ValueError) as e:
        settings = {}
        problems.append(f"{settings_file}: {e}")
    passed = settings.get("PassLv_Nor")
    if passed != "1,2,":
        problems.append(f'PassLv_Nor is {passed!r}, expected "1,2,"')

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
    expected = [("level_enter", 1), ("level_win", 1), ("level_enter", 2), ("level_win", 2)]
    if seen != expected:
        problems.append(f"analytics events {seen}, expected {expected}")
    for e in events:
        if e.get("event") == "level_win" and not isinstance(e.get("params", {}).get("level_usetime"), int):
            problems.append(f"level_win without an integer level_usetime: {e}")

    # A click the script could not make means the run never got where it was meant to go.
    log_file = data_dir / "gobble.log"
    try:
        for line in log_file.read_text().splitlines():
            if "InputScript" in line:
                problems.append(f"{log_file}: {line}")
    except OSError as e:
        problems.append(f"{log_file}: {e}")

    for p in problems:
        print(p)
    if not problems:
        print("progress and analytics hold two won levels")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: check_progress.py DATA_DIR")
        sys.exit(2)
    sys.exit(main(Path(sys.argv[1])))
