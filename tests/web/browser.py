"""Headless Chromium driven through the DevTools protocol over a pipe, and a static file
server on 127.0.0.1 for the page: what the browser checks (run_web_checks.py) and the
speed figures (web_bench.py) use. No network beyond the loopback server is touched."""

import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class BrowserError(Exception):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


class PageServer:
    """python3 -m http.server's handler on 127.0.0.1, on a free port, in a thread."""

    def __init__(self, directory):
        handler = functools.partial(QuietHandler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with one page, spoken to over --remote-debugging-pipe."""

    def __init__(self, chromium=None, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="murov-chromium-")
        chromium = chromium or find_chromium()
        if chromium is None:
            raise BrowserError("chromium is not installed")
        # Chromium reads commands from fd 3 and writes replies to fd 4.
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        args = [chromium, "--headless=new", "--disable-gpu", "--remote-debugging-pipe",
                "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
                "--autoplay-policy=no-user-gesture-required", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio",
                "--force-color-profile=srgb", "--window-size=1400,1100", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def child_fds():
            # Moved out of the way first, so that either end may already sit on 3 or 4.
            high = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_chrome_r, from_chrome_w)]
            for target, fd in zip((3, 4), high):
                os.dup2(fd, target)
                os.close(fd)

        self.log_path = os.path.join(self.profile, "chromium.log")
        with open(self.log_path, "w") as log:
            # Every other descriptor of ours is close-on-exec (os.pipe makes them so).
            self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            preexec_fn=child_fds, close_fds=False)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        if downloads is not None:
            self.call("Browser.setDownloadBehavior",
                      {"behavior": "allow", "downloadPath": downloads, "eventsEnabled": True})

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_chrome, 1 << 20)
            if not chunk:
                raise BrowserError("chromium ended: " + open(self.log_path).read()[-2000:])
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise BrowserError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def page(self, method, params=None):
        return self.call(method, params, self.session)

    def evaluate(self, expression, await_promise=False):
        result = self.page("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url, before_load=None):
        """Loads url; before_load is a script that runs in the page before its own, on this
        load and on the reloads that follow until the next open."""
        if getattr(self, "script", None):
            self.page("Page.removeScriptToEvaluateOnNewDocument", {"identifier": self.script})
            self.script = None
        if before_load:
            self.script = self.page("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": before_load})["identifier"]
        self.page("Page.navigate", {"url": url})

    def forget_site_data(self, origin):
        """Empties what the page kept in the browser (IndexedDB among it)."""
        self.page("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except BrowserError:
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise BrowserError(f"timed out after {timeout} s waiting for {what}; the page's log:\n" +
                           str(self.evaluate("(document.getElementById('log')||{}).textContent")))

    def key(self, code, vk, down):
        """A key by its place (KeyboardEvent.code) and Windows virtual-key code."""
        self.page("Input.dispatchKeyEvent", {"type": "rawKeyDown" if down else "keyUp",
                                             "code": code, "windowsVirtualKeyCode": vk,
                                             "nativeVirtualKeyCode": vk})

    def mouse(self, kind, x, y, button="left"):
        self.page("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                               "clickCount": 1})

    def read_file(self, path):
        """A file of the program's file system, as bytes."""
        text = self.evaluate(f"(() => {{ const b = murov.readFile({json.dumps(path)}); let s = '';"
                             " for (let i = 0; i < b.length; i += 32768)"
                             " s += String.fromCharCode.apply(null, b.subarray(i, i + 32768));"
                             " return btoa(s); })()")
        return base64.b64decode(text)

    def canvas_pixels(self):
        """The canvas's pixels as 0x00RRGGBB integers, row by row, with its size."""
        value = self.evaluate("(() => { const c = document.getElementById('screen');"
                              " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                              " let s = ''; for (let i = 0; i < d.length; i += 32768)"
                              " s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));"
                              " return [c.width, c.height, btoa(s)]; })()")
        width, height, data = value
        rgba = base64.b64decode(data)
        pixels = [rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2] for i in range(0, len(rgba), 4)]
        return width, height, pixels

    def close(self):
        try:
            self.call("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self.to_chrome, self.from_chrome):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)
