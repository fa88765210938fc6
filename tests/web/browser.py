"""Headless Chromium driven through WebDriver (chromedriver), with nothing but the standard library.

`Page` serves a folder on a loopback port and opens it in a fresh browser profile; the tests talk to
the page through WebDriver's commands and, where WebDriver has none (touch events, the device's
size and pixel ratio), through the DevTools commands chromedriver passes on.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load of the page is a fresh one: a rebuilt game is never mixed with a cached one.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server:
    """Serves `folder` on 127.0.0.1 in a thread."""

    def __init__(self, folder, port=0):
        handler = functools.partial(_Handler, directory=folder)
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self._httpd.daemon_threads = True
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()


class WebDriverError(RuntimeError):
    pass


def find_browser():
    """Chromium and its driver: GOBBLE_CHROMIUM / GOBBLE_CHROMEDRIVER, else found on PATH."""
    browser = os.environ.get("GOBBLE_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver = os.environ.get("GOBBLE_CHROMEDRIVER") or shutil.which("chromedriver")
    return browser, driver


class Browser:
    """One chromedriver and one headless Chromium session with a fresh, empty profile."""

    def __init__(self, width=1280, height=720):
        browser, driver = find_browser()
        if not browser or not driver:
            raise WebDriverError("no chromium or chromedriver on PATH (scripts/install-deps --web)")
        self._profile = tempfile.mkdtemp(prefix="gobble-chromium-")
        self._port = free_port()
        self._driver = subprocess.Popen(
            [driver, f"--port={self._port}", "--allowed-ips=127.0.0.1"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self._base = f"http://127.0.0.1:{self._port}"
        deadline = time.monotonic() + 20
        while True:
            try:
                self._call("GET", "/status")
                break
            except (OSError, WebDriverError):
                if time.monotonic() > deadline:
                    self.close()
                    raise WebDriverError("chromedriver did not start")
                time.sleep(0.1)
        args = [
            "--headless=new",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-quic",
            "--disable-default-apps",
            "--disable-extensions",
            # Without a GPU, WebGL runs on the software rasteriser only when allowed to.
            "--enable-unsafe-swiftshader",
            "--use-angle=swiftshader",
            f"--window-size={width},{height}",
            f"--user-data-dir={self._profile}",
        ]
        # Chromium refuses to start as root inside its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        caps = {
            "capabilities": {
                "alwaysMatch": {
                    "browserName": "chrome",
                    "goog:chromeOptions": {"binary": browser, "args": args},
                    "goog:loggingPrefs": {"browser": "ALL"},
                    "pageLoadStrategy": "normal",
                }
            }
        }
        try:
            answer = self._call("POST", "/session", caps)
        except Exception:
            self.close()
            raise
        self._session = answer["sessionId"]
        self.cdp("Page.enable", {})
        # Every console line and uncaught error of every page load, kept in the page for the tests.
        self.cdp(
            "Page.addScriptToEvaluateOnNewDocument",
            {
                "source": """
                (function () {
                  window.__console = [];
                  ['log', 'info', 'warn', 'error'].forEach(function (level) {
                    var original = console[level];
                    console[level] = function () {
                      var text = Array.prototype.map.call(arguments, String).join(' ');
                      window.__console.push({level: level, text: text, t: performance.now()});
                      return original.apply(console, arguments);
                    };
                  });
                  window.addEventListener('error', function (e) {
                    window.__console.push({level: 'error', text: 'uncaught: ' + e.message, t: performance.now()});
                  });
                  window.addEventListener('unhandledrejection', function (e) {
                    window.__console.push({level: 'error', text: 'unhandled rejection: ' + e.reason, t: performance.now()});
                  });
                })();
                """
            },
        )

    # --- WebDriver --------------------------------------------------------------------------
    def _call(self, method, path, body=None, timeout=120):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self._base + path, data=data, method=method)
        request.add_header("Content-Type", "application/json")
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                answer = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as e:
            try:
                detail = json.loads(e.read()).get("value", {})
            except ValueError:
                detail = {}
            raise WebDriverError(f"{method} {path}: {detail.get('error', e.code)}: {detail.get('message', '')}")
        value = answer.get("value", answer)
        return value

    def _session_call(self, method, path, body=None, timeout=120):
        return self._call(method, f"/session/{self._session}{path}", body, timeout)

    def cdp(self, command, params):
        return self._session_call("POST", "/goog/cdp/execute", {"cmd": command, "params": params})

    def open(self, url):
        self._session_call("POST", "/url", {"url": url})

    def reload(self):
        self._session_call("POST", "/refresh", {})

    def run(self, script, *args):
        """Runs `script` (a function body) in the page and returns what it returns."""
        return self._session_call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def screenshot(self, path=None):
        png = base64.b64decode(self._session_call("GET", "/screenshot"))
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return png

    def console(self):
        return self.run("return window.__console || [];")

    def browser_log(self):
        """The browser's own log (failed loads and the like), as WebDriver reports it."""
        try:
            return self._session_call("POST", "/se/log", {"type": "browser"})
        except WebDriverError:
            return []

    def actions(self, sources):
        self._session_call("POST", "/actions", {"actions": sources})
        self._session_call("DELETE", "/actions")

    def click(self, x, y):
        """A mouse click at page coordinates (CSS pixels)."""
        self.actions(
            [
                {
                    "type": "pointer",
                    "id": "mouse",
                    "parameters": {"pointerType": "mouse"},
                    "actions": [
                        {"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pause", "duration": 80},
                        {"type": "pointerUp", "button": 0},
                    ],
                }
            ]
        )

    def touch(self, kind, points):
        """One touch event ("touchStart", "touchMove", "touchEnd") with [(x, y), ...] in CSS pixels."""
        self.cdp(
            "Input.dispatchTouchEvent",
            {"type": kind, "touchPoints": [{"x": x, "y": y, "id": 1} for (x, y) in points]},
        )

    def set_device(self, width, height, ratio, mobile):
        self.cdp(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile},
        )
        if mobile:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def close(self):
        if getattr(self, "_session", None):
            try:
                self._session_call("DELETE", "", timeout=20)
            except (OSError, WebDriverError):
                pass
            self._session = None
        if self._driver.poll() is None:
            self._driver.terminate()
            try:
                self._driver.wait(10)
            except subprocess.TimeoutExpired:
                self._driver.kill()
        shutil.rmtree(self._profile, ignore_errors=True)
