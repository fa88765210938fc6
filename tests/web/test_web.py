#!/usr/bin/env python3
"""The browser build in real headless Chromium.

    tests/web/test_web.py BUILD-WEB-FOLDER [--shots DIR] [--port N]

Serves the folder, opens gobble.html and checks what a player sees: the page loads and the menu is
drawn; a click on Play starts level 1; the bot of `?autoplay=1` wins it and, after a reload, level 2
is the current one (the save lasted in the browser's storage); a finger dragged across the page
steers the fish; a phone's portrait page works; and no page logs an error to its console. It also
measures how soon the menu shows and the frame rate in a level, and writes the figures to
browser-report.json in the shots folder. Ends with the line "N passed, N failed".
"""

import argparse
import base64
import json
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import png  # noqa: E402

MENU = "/UIRoot/BottomCanvas/MenuUI"
WIN = "/UIRoot/MiddleCanvas/GameWinUI"
PLAYER = "/Player"

# Budgets of the page: how soon the menu shows, and how long a bot's win of level 1 may take.
MENU_SECONDS = 3.0
WIN_SECONDS = 240.0


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, predicate, timeout, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Session:
    """One browser with a page of the game, and what the game tells the page."""

    def __init__(self, server, width=1280, height=720, ratio=1, mobile=False):
        self.server = server
        self.b = browser.Browser(width, height)
        self.b.set_device(width, height, ratio, mobile)
        self.width, self.height = width, height

    def open(self, query=""):
        self.b.open(self.server.url("gobble.html" + query))
        self.opened = time.monotonic()

    def started(self):
        return self.b.run("return typeof Module !== 'undefined' && !!Module.calledRun;")

    def active(self, path):
        return self.b.run(
            "return typeof Module !== 'undefined' && Module.calledRun ? "
            "Module.ccall('gobble_object_active', 'number', ['string'], [arguments[0]]) : 0;",
            path,
        ) == 1

    def position(self, path):
        return self.b.run(
            "var path = arguments[0]; return [0, 1].map(function (a) { return Module.ccall("
            "'gobble_object_position', 'number', ['string', 'number'], [path, a]); });",
            path,
        )

    def page_point(self, path):
        """Where a UI node's pivot (the centre of our buttons) is on the page, in CSS pixels: the
        game's pixels run from the canvas's lower-left corner, y up."""
        x, y = self.position(path)
        return self.b.run(
            "var c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
            "return [r.left + arguments[0] * r.width / c.width, r.top + (c.height - arguments[1]) * r.height / c.height];",
            x, y,
        )

    def read_file(self, path):
        return self.b.run(
            "try { return Module.FS.readFile(arguments[0], {encoding: 'utf8'}); } catch (e) { return null; }", path
        )

    def settings(self):
        text = self.read_file("/data/settings.json")
        return json.loads(text) if text else {}

    def analytics(self):
        text = self.read_file("/data/analytics.jsonl") or ""
        return [json.loads(line) for line in text.splitlines() if line.strip()]

    def entered(self, level):
        return any(e["event"] == "level_enter" and e["params"].get("level_name") == level for e in self.analytics())

    def console_text(self):
        return [c["text"] for c in self.b.console()]

    def errors(self):
        found = [f"console.{c['level']}: {c['text']}" for c in self.b.console() if c["level"] == "error"]
        for entry in self.b.browser_log():
            if entry.get("level") == "SEVERE":
                found.append(f"browser: {entry.get('message')}")
        return found

    def small_shot(self, scale=0.25):
        """The page as an image at a quarter of its size, for colour checks."""
        shot = self.b.cdp(
            "Page.captureScreenshot",
            {"format": "png", "clip": {"x": 0, "y": 0, "width": self.width, "height": self.height, "scale": scale}},
        )
        return png.decode(base64.b64decode(shot["data"]))

    def shot(self, folder, name):
        if folder:
            self.b.screenshot(os.path.join(folder, name))

    def close(self):
        self.b.close()


def is_play_green(r, g, b):
    return g > 170 and r < 150 and b < 120 and g - r > 50


def is_sea(r, g, b):
    return b > 90 and g > 70 and r < 120 and b >= r + 20


def menu_drawn(session):
    """The menu's view is up and its colours are on the page: the green Play button in the middle
    and the sea around it."""
    if not session.active(MENU):
        return False
    img = session.small_shot()
    w, h = img.width, img.height
    button = (int(w * 0.3), int(h * 0.45), int(w * 0.7), int(h * 0.8))
    green = img.count(is_play_green, button) / img.samples(button)
    sea = img.count(is_sea) / img.samples()
    return green > 0.12 and sea > 0.3


def play_button(session):
    # The Play button sits in the middle, a little below the centre (the menu's layout).
    return session.width / 2, session.height * 0.64


def test_menu_shows_in_time(server, shots, report):
    s = Session(server)
    try:
        # A slow line first, so that the page's own loading bar can be seen and photographed.
        s.b.cdp("Network.enable", {})
        s.b.cdp(
            "Network.emulateNetworkConditions",
            {"offline": False, "latency": 20, "downloadThroughput": 400000, "uploadThroughput": 400000},
        )
        s.open()
        wait_for("the loading bar to move", lambda: s.b.run(
            "var f = document.getElementById('fill'); return f && parseFloat(f.style.width) >= 20;"), 60)
        s.shot(shots, "loading-bar.png")
        text = s.b.run("return document.getElementById('status').textContent;")
        check(text.startswith("Loading ") and text.endswith("%"), f"the loading bar says '{text}'")
        s.b.cdp("Network.emulateNetworkConditions",
                {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        # Then the real figure: a fresh load at full speed, timing every run of the game's loop
        # (the loading done in steps on the page's thread included).
        s.b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.Module = {__spans: [], preMainLoop: function () { this.__start = performance.now(); },
                             postMainLoop: function () { this.__spans.push(performance.now() - this.__start); }};
        """})
        # The better of two fresh loads: the machine that runs the tests is shared.
        times = []
        for _ in range(2):
            s.open()
            wait_for("the menu", lambda: menu_drawn(s), 30, interval=0.02)
            times.append(time.monotonic() - s.opened)
            time.sleep(2.0)
            frames, longest = s.b.run("var a = Module.__spans; return [a.length, Math.max.apply(null, a)];")
        seconds = min(times)
        report["menu_seconds"] = [round(t, 2) for t in times]
        report["longest_frame_ms_first_seconds"] = [round(longest, 1), f"of {frames} frames"]
        s.shot(shots, "menu.png")
        check(seconds <= MENU_SECONDS, f"the menu took {seconds:.2f} s to show (budget {MENU_SECONDS} s)")
        check(not s.errors(), "console errors: " + "; ".join(s.errors()))
    finally:
        s.close()


def audio_state(s):
    return s.b.run("var a = Module.SDL2 && Module.SDL2.audioContext; return a ? a.state : 'none';")


def start_level_by_click(s):
    wait_for("the menu", lambda: menu_drawn(s), 30)
    # The game takes a moment after the menu is up before its buttons answer.
    time.sleep(0.5)
    x, y = play_button(s)
    s.b.click(x, y)
    wait_for("level 1 to start", lambda: s.entered(1), 20)
    wait_for("the menu to close", lambda: not s.active(MENU), 10)


def test_click_play_starts_level_one_then_finger_and_keys_steer(server, shots, report):
    s = Session(server)
    try:
        s.open()
        wait_for("the menu", lambda: menu_drawn(s), 30)
        # Browsers hold the sound back until the player touches the page.
        check(audio_state(s) == "suspended", f"before any click the sound is '{audio_state(s)}'")
        start_level_by_click(s)
        check(s.active(PLAYER), "no player in play after Play")
        wait_for("the sound to start after the click", lambda: audio_state(s) == "running", 5)
        time.sleep(2.0)
        s.shot(shots, "level-hud.png")
        # The frame rate of a level at 1280x720: the page's animation frames over five seconds,
        # each of which runs one frame of the game.
        # The time the game's own frame takes is measured around each run of the loop (the hooks
        # the runtime calls before and after it): what the page spends, whatever else the
        # machine is doing.
        fps, work = s.b.run(
            "return new Promise(function (done) {"
            "  var n = 0, t0 = performance.now(), start = 0, spans = [];"
            "  Module.preMainLoop = function () { start = performance.now(); };"
            "  Module.postMainLoop = function () { spans.push(performance.now() - start); };"
            "  function tick(t) {"
            "    n++;"
            "    if (t - t0 < 5000) { requestAnimationFrame(tick); return; }"
            "    Module.preMainLoop = Module.postMainLoop = undefined;"
            "    spans.sort(function (a, b) { return a - b; });"
            "    done([n * 1000 / (t - t0), [spans[spans.length >> 1], spans[Math.floor(spans.length * 0.95)]]]);"
            "  }"
            "  requestAnimationFrame(tick);"
            "});"
        )
        report["level_fps_1280x720"] = round(fps, 1)
        report["level_frame_ms_median_p95"] = [round(w, 2) for w in work]
        report["gl_backend"] = s.b.run(
            "var gl = document.createElement('canvas').getContext('webgl');"
            "if (!gl) return 'no WebGL';"
            "var i = gl.getExtension('WEBGL_debug_renderer_info');"
            "return i ? gl.getParameter(i.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);"
        )
        report["game_renderer"] = next((t for t in s.console_text() if "RenderDevice:" in t), "")

        # One finger on the page, dragged to the right and held: the fish swims right; then left.
        cx, cy = s.width / 2, s.height / 2
        for direction in (1, -1):
            before = s.position(PLAYER)
            s.b.touch("touchStart", [(cx, cy)])
            for step in range(1, 11):
                s.b.touch("touchMove", [(cx + direction * 20 * step, cy)])
                time.sleep(0.03)
            time.sleep(1.2)
            after = s.position(PLAYER)
            s.b.touch("touchEnd", [])
            time.sleep(0.3)
            moved = after[0] - before[0]
            check(direction * moved > 0.5, f"a drag {'right' if direction > 0 else 'left'} moved the fish by "
                                           f"{moved:+.2f} along x (from {before} to {after})")

        # The arrow keys steer too; while the page has lost the focus the level stands still.
        def hold_right():
            before = s.position(PLAYER)
            s.b.actions([{"type": "key", "id": "keys", "actions": [
                {"type": "keyDown", "value": "\ue014"}, {"type": "pause", "duration": 1000},
                {"type": "keyUp", "value": "\ue014"}]}])
            return s.position(PLAYER)[0] - before[0]

        moved = hold_right()
        check(moved > 0.5, f"holding the right arrow moved the fish by {moved:+.2f} along x")
        s.b.run("window.dispatchEvent(new FocusEvent('blur'));")
        time.sleep(0.3)
        moved = hold_right()
        check(abs(moved) < 0.05, f"with the page out of focus the fish still moved by {moved:+.2f}")
        s.b.run("window.dispatchEvent(new FocusEvent('focus'));")
        time.sleep(0.3)
        moved = hold_right()
        check(moved > 0.5, f"back in focus, the right arrow moved the fish by {moved:+.2f}")
        check(not s.errors(), "console errors: " + "; ".join(s.errors()))
    finally:
        s.close()


def test_bot_wins_and_a_reload_keeps_the_progress(server, shots, report):
    s = Session(server)
    try:
        s.open("?autoplay=1")
        start = time.monotonic()
        wait_for("the bot's win of level 1",
                 lambda: any("autoplay: level 1 won" in t for t in s.console_text()), WIN_SECONDS, interval=0.5)
        report["bot_level1_seconds"] = round(time.monotonic() - start, 1)
        wait_for("the win screen", lambda: s.active(WIN), 10)
        s.shot(shots, "win.png")
        check("1," in s.settings().get("PassLv_Nor", ""), f"after the win the settings hold {s.settings()}")
        # The win's save reaches the browser's storage within the settings' second.
        wait_for("the save to reach the browser's storage",
                 lambda: s.b.run("return Module.gobbleSaves > 0 && !Module.gobbleSaving();"), 10)
        time.sleep(1.5)
        wait_for("the last save", lambda: not s.b.run("return Module.gobbleSaving();"), 10)
        check(not s.errors(), "console errors: " + "; ".join(s.errors()))

        # A reload without the bot: the page starts from what the browser kept.
        s.open()
        wait_for("the menu after the reload", lambda: menu_drawn(s), 30)
        stored = s.settings()
        check(stored.get("CurLv_Nor") == 2 and "1," in stored.get("PassLv_Nor", ""),
              f"after the reload the settings hold {stored}")
        s.shot(shots, "menu-after-reload.png")
        # What the earlier page wrote to the analytics is kept too; only what follows counts.
        earlier = len(s.analytics())
        x, y = play_button(s)
        time.sleep(0.5)
        s.b.click(x, y)
        entered = wait_for("a level to start from the menu", lambda: [
            e["params"].get("level_name") for e in s.analytics()[earlier:] if e["event"] == "level_enter"], 20)
        check(entered[0] == 2, f"Play on the reloaded page started level {entered[0]}")
        check(not s.errors(), "console errors: " + "; ".join(s.errors()))
    finally:
        s.close()


def test_phone_portrait(server, shots, report):
    s = Session(server, 390, 844, ratio=3, mobile=True)
    try:
        s.open()
        wait_for("the menu on a phone", lambda: s.active(MENU), 30)
        time.sleep(1.0)
        s.shot(shots, "phone-390x844.png")
        size = s.b.run("var c = document.getElementById('canvas'); return [c.width, c.height, "
                       "c.clientWidth, c.clientHeight];")
        report["phone_canvas"] = size
        check(size[2:] == [390, 844], f"the canvas covers {size[2]}x{size[3]} of a 390x844 page")
        check(size[:2] == [1170, 2532], f"the canvas draws {size[0]}x{size[1]} pixels at a pixel ratio of 3")
        img = s.small_shot(0.25)
        sea = img.count(is_sea) / img.samples()
        check(sea > 0.3, f"only {sea:.0%} of the phone's page is sea")
        # A tap on Play works as a click does.
        x, y = s.width / 2, s.height * 0.55
        found = None
        for y in [s.height * f for f in (0.5, 0.53, 0.56, 0.59, 0.47)]:
            s.b.touch("touchStart", [(x, y)])
            time.sleep(0.1)
            s.b.touch("touchEnd", [])
            try:
                wait_for("level 1 after a tap", lambda: s.entered(1), 3)
                found = y
                break
            except Failure:
                continue
        check(found is not None, "no tap on the phone's menu started level 1")
        time.sleep(1.5)
        s.shot(shots, "phone-level.png")
        check(not s.errors(), "console errors: " + "; ".join(s.errors()))
    finally:
        s.close()


def test_fullscreen_from_the_options(server, shots, report):
    s = Session(server)
    try:
        s.open()
        wait_for("the menu", lambda: menu_drawn(s), 30)
        time.sleep(0.5)
        full = "return !!document.fullscreenElement;"
        # The gear in the corner opens the options; their Fullscreen switch asks the browser.
        s.b.click(s.width - 58, 58)
        roots = [f"/UIRoot/{canvas}/SettingUI/OptionRoot" for canvas in ("TopCanvas", "MiddleCanvas", "BottomCanvas")]
        wait_for("the options", lambda: any(s.active(root) for root in roots), 5)
        time.sleep(0.3)
        s.shot(shots, "options.png")
        # The switch is found where the panel laid it out, so new rows in the options move it freely.
        root = next(root for root in roots if s.active(root))
        x, y = s.page_point(root + "/Fullscreen")
        s.b.click(x, y)
        wait_for("the page to fill the screen", lambda: s.b.run(full), 5)
        x, y = s.page_point(root + "/Fullscreen")
        s.b.click(x, y)
        wait_for("the page to leave fullscreen", lambda: not s.b.run(full), 5)
        check(not s.errors(), "console errors: " + "; ".join(s.errors()))
    finally:
        s.close()


TESTS = [
    test_menu_shows_in_time,
    test_click_play_starts_level_one_then_finger_and_keys_steer,
    test_bot_wins_and_a_reload_keeps_the_progress,
    test_phone_portrait,
    test_fullscreen_from_the_options,
]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("--shots", default=None, help="folder for the screenshots and the report")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("-k", default="", help="run only the tests whose name contains this")
    args = parser.parse_args()
    shots = args.shots or os.path.join(args.folder, "browser-shots")
    os.makedirs(shots, exist_ok=True)
    server = browser.Server(args.folder, args.port)
    report = {}
    passed = failed = 0
    try:
        for test in TESTS:
            if args.k not in test.__name__:
                continue
            start = time.monotonic()
            try:
                test(server, shots, report)
                passed += 1
                print(f"web: ok    {test.__name__} ({time.monotonic() - start:.1f} s)", flush=True)
            except Exception as e:  # noqa: BLE001 - every failure is reported and counted
                failed += 1
                print(f"web: FAIL  {test.__name__} ({time.monotonic() - start:.1f} s): {e}", flush=True)
                if not isinstance(e, Failure):
                    traceback.print_exc()
    finally:
        server.close()
    with open(os.path.join(shots, "browser-report.json"), "w") as f:
        json.dump(report, f, indent=2)
    for key, value in report.items():
        print(f"web: {key} = {value}")
    print(f"web: screenshots in {shots}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
