"""The error lines a run of the game may log and still count as a clean run.

Normal play logs no error line, so a line that is not allowed here is a fault the run found: a
missing template, sprite or text, a content error, a failed load. Each allowed entry says why it
may appear.
"""
import re

# (pattern matched against the text after "[error] ", reason). Empty: the headless runs with the
# dummy audio device log no error line at all; add an entry only with the reason it is harmless.
ALLOWED = []


def error_lines(log_text):
    """Every error line of a log, without its "[error] " prefix."""
    return [line[len("[error] "):] for line in log_text.splitlines() if line.startswith("[error] ")]


def unexpected_errors(log_text, allowed=ALLOWED):
    """The error lines that no allowed entry explains."""
    patterns = [re.compile(p) for p, _ in allowed]
    return [line for line in error_lines(log_text) if not any(p.search(line) for p in patterns)]
