"""The browser checks: the page of the browser build (build-web/) in headless Chromium,
served from 127.0.0.1, against the native Linux build's runs of the same command lines.

- headless runs of the shipped playthrough and the scenario demos give the Linux build's
  state dump, screenshot, sound log and mixed output byte for byte;
- a run in the page's window draws the Linux build's F12 screenshot into the canvas pixel
  for pixel, and offers its own screenshot as a download equal to Linux's;
- keys and the mouse sent through the DevTools protocol, and a gamepad of the standard
  layout, walk, turn and fire: the recording the page writes replays on Linux to the same
  state;
- a save made, the page reloaded, the save loaded: the state goes on as Linux's does, and
  the settings changed in the first run are kept;
- a level and an episode chosen with the page's file button play at once;
- the web zip holds only the page's files.

Usage: web_checks.py NATIVE_BUILD PAGE_DIR ZIP"""

import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError, PageServer  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENARIOS = os.path.join(SOURCE, "tests", "windows")
ZIP_FILES = {"index.html", "murov.js", "murov.wasm", "murov.data", "LICENSE.txt"}

failures = []
passes = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + ("" if ok or not detail else ": " + detail))
    (passes if ok else failures).append(name)


def demo_text(*lines):
    return "\n".join(lines) + "\n"


class Native:
    """Runs of the Linux build, each in a folder of its own with the shipped content."""

    def __init__(self, build, work):
        self.build = build
        self.work = work

    def run(self, name, args, files=None):
        folder = os.path.join(self.work, "linux-" + name)
        os.makedirs(folder)
        os.symlink(os.path.join(self.build, "assets"), os.path.join(folder, "assets"))
        os.symlink(os.path.join(self.build, "episodes"), os.path.join(folder, "episodes"))
        os.makedirs(os.path.join(folder, "demos"))
        shutil.copy(os.path.join(SOURCE, "content", "demos", "playthrough.demo"),
                    os.path.join(folder, "demos"))
        for path, data in (files or {}).items():
            with open(os.path.join(folder, path), "wb") as f:
                f.write(data)
        result = subprocess.run([os.path.join(self.build, "murov")] + args, cwd=folder,
                                capture_output=True, text=True, timeout=300)
        if result.returncode != 0:
            raise RuntimeError(f"the Linux run {name} exited with {result.returncode}: "
                               f"{result.stderr}")
        return folder


class Page:
    """The page in one headless Chromium; files go into the program's file system before
    it starts (window.murovTest.files)."""

    def __init__(self, page_dir, downloads):
        self.server = PageServer(page_dir)
        self.browser = Browser(downloads=downloads)
        self.origin = self.server.url("").rstrip("/")

    def start(self, words, files=None, extra_script=""):
        encoded = {path: base64.b64encode(data).decode()
                   for path, data in (files or {}).items()}
        script = f"window.murovTest = {{files: {json.dumps(encoded)}}};" + extra_script
        query = "+".join(urllib.parse.quote(w, safe="/") for w in words)
        self.browser.open(self.server.url("index.html?args=" + query), before_load=script)

    def wait_end(self, timeout):
        self.browser.wait_for("document.body && document.body.dataset.ended !== undefined",
                              timeout, "the end of the run")
        return self.browser.evaluate("murov.exitCode")

    def run(self, words, files=None, timeout=60):
        self.start(words, files)
        return self.wait_end(timeout)

    def close(self):
        self.browser.close()
        self.server.close()


def without_fps(dump):
    """A window measures fps_value on the real clock: the one line a replay may differ in."""
    return "".join(line for line in dump.decode().splitlines(True)
                   if not line.startswith('  "fps_value":'))


def without_path(dump):
    """A dump without the name the level was loaded by."""
    dump = json.loads(json.dumps(dump))
    for group in dump.values():
        if isinstance(group, dict):
            group.pop("level_path", None)
    return dump


def bmp_pixels(data):
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    rows = abs(height)
    pixels = [v & 0xFFFFFF for v in struct.unpack_from(f"<{width * rows}I", data, offset)]
    if height > 0:  # bottom-up
        pixels = [p for r in reversed(range(rows)) for p in pixels[r * width:(r + 1) * width]]
    return width, rows, pixels


def headless_table(page, native):
    """The same command lines headless in the page and on Linux: every file both wrote."""
    compare = open(os.path.join(SCENARIOS, "compare.demo"), "rb").read()
    scene = open(os.path.join(SCENARIOS, "scene.demo"), "rb").read()
    sound = open(os.path.join(SCENARIOS, "sound.demo"), "rb").read()
    table = [
        ("the shipped playthrough", ["--playdemo", "demos/playthrough.demo"], {}, 120),
        ("the start level", ["--playdemo", "compare.demo"], {"compare.demo": compare}, 30),
        ("a level named", ["level2.dat", "--playdemo", "compare.demo"],
         {"compare.demo": compare}, 30),
        ("the episode's zip", ["--episode", "station", "--playdemo", "compare.demo"],
         {"compare.demo": compare}, 30),
        ("a scene with its sound", ["--playdemo", "scene.demo"], {"scene.demo": scene}, 30),
        ("the game's sound", ["--game", "--playdemo", "sound.demo", "--sound-log", "sound.log",
                              "--sound-out", "sound.wav"], {"sound.demo": sound}, 60),
    ]
    for number, (name, args, files, timeout) in enumerate(table):
        words = ["--headless"] + args + ["--dump-state", "state.json"]
        linux = native.run(f"headless{number}", words, files)
        code = page.run(words, {"/" + k: v for k, v in files.items()}, timeout)
        if code != 0:
            check(f"headless: {name}", False, f"the page's run exited with {code}")
            continue
        compared = []
        for output in ("state.json", "screenshot.bmp", "sound.log", "sound.wav"):
            path = os.path.join(linux, output)
            if not os.path.exists(path):
                continue
            same = page.browser.read_file("/" + output) == open(path, "rb").read()
            check(f"headless: {name}: {output} equals Linux's", same)
            compared.append(output)
        dump_shown = page.browser.evaluate("document.getElementById('dump').textContent")
        check(f"headless: {name}: <pre id=\"dump\"> shows the dump",
              dump_shown == open(os.path.join(linux, "state.json")).read())


def window_frame(page, native, downloads):
    """A run in the page's window: the canvas's last frame is the Linux screenshot of it."""
    compare = open(os.path.join(SCENARIOS, "compare.demo"), "rb").read()
    linux = native.run("window", ["--headless", "--playdemo", "compare.demo", "--dump-state",
                                  "state.json"], {"compare.demo": compare})
    page.browser.forget_site_data(page.origin)
    code = page.run(["--playdemo", "compare.demo", "--dump-state", "state.json"],
                    {"/compare.demo": compare}, 60)
    check("window: the demo runs to its end", code == 0, f"exit code {code}")
    screenshot = open(os.path.join(linux, "screenshot.bmp"), "rb").read()
    width, height, expected = bmp_pixels(screenshot)
    cw, ch, pixels = page.browser.canvas_pixels()
    differing = sum(1 for a, b in zip(pixels, expected) if a != b)
    check("window: the canvas shows the Linux build's F12 screenshot pixel for pixel",
          (cw, ch) == (width, height) and differing == 0,
          f"canvas {cw}x{ch}, {differing} pixels differ")
    style = page.browser.evaluate(
        "(() => { const c = document.getElementById('screen'); const s = getComputedStyle(c);"
        " return [s.imageRendering, parseFloat(s.width) / c.width, parseFloat(s.height) / c.height]; })()")
    check("window: the canvas is scaled by a whole multiple, pixelated",
          style[0] == "pixelated" and style[1] == style[2] and style[1] == int(style[1]) and
          style[1] >= 1, str(style))
    deadline = time.monotonic() + 10
    offered = os.path.join(downloads, "screenshot.bmp")
    while time.monotonic() < deadline and not (os.path.exists(offered) and
                                               open(offered, "rb").read() == screenshot):
        time.sleep(0.1)
    check("window: F12 offers the screenshot as a download, equal to Linux's",
          os.path.exists(offered) and open(offered, "rb").read() == screenshot)
    check("window: the dump equals Linux's but for fps_value",
          without_fps(page.browser.read_file("/state.json")) ==
          without_fps(open(os.path.join(linux, "state.json"), "rb").read()))


def hold(browser, code, vk, seconds):
    browser.key(code, vk, True)
    time.sleep(seconds)
    browser.key(code, vk, False)


def replayed_on_linux(page, native, name, recording):
    """The page's recording, replayed headless on Linux, ends in the page's state."""
    demo = page.browser.read_file("/" + recording)
    linux = native.run(name, ["--headless", "--playdemo", recording, "--dump-state",
                              "state.json"], {recording: demo})
    same = without_fps(page.browser.read_file("/state.json")) == without_fps(
        open(os.path.join(linux, "state.json"), "rb").read())
    return demo.decode(), json.load(open(os.path.join(linux, "state.json"))), same


def keys_and_mouse(page, native):
    page.browser.forget_site_data(page.origin)
    page.start(["--game", "--record", "keys.demo", "--frames", "150", "--dump-state",
                "state.json"])
    browser = page.browser
    browser.wait_for("murov.frames > 5", 20, "the first frames")
    hold(browser, "KeyW", 0x57, 0.5)
    hold(browser, "ArrowRight", 0x27, 0.3)
    hold(browser, "Space", 0x20, 0.1)
    time.sleep(0.3)
    browser.mouse("mouseMoved", 640, 400)
    browser.mouse("mousePressed", 640, 400)
    time.sleep(0.1)
    browser.mouse("mouseReleased", 640, 400)
    locked = browser.evaluate("document.pointerLockElement === document.getElementById('screen')")
    if locked:
        for _ in range(10):
            browser.page("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 700, "y": 400})
            time.sleep(0.02)
            browser.page("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 640, "y": 400})
    code = page.wait_end(30)
    check("keys: the run ends", code == 0, f"exit code {code}")
    demo, state, same = replayed_on_linux(page, native, "keys", "keys.demo")
    lines = [line for line in demo.splitlines() if not line.startswith("#")]
    for key in ("W", "RIGHT", "SPACE", "MOUSE1"):
        check(f"keys: {key} reached the game", any(key in line.split() for line in lines))
    check("keys: the player walked and turned", (state["player"]["x"], state["player"]["y"],
                                                 state["player"]["angle"]) != (160, 160, 0) and
          state["player"]["angle"] != 0, str(state["player"]))
    check("keys: the recording replays on Linux to the page's state", same)
    if locked:
        check("mouse: pointer lock turns the player",
              any(word.startswith("TURN=") for line in lines for word in line.split()))
    else:
        print("note: headless Chromium gave no pointer lock; mouse turning is not checked")
    sound = browser.evaluate("murov.soundFrames")
    check("sound: the game's sound reached Web Audio", sound > 0, f"{sound} sample frames")


# A gamepad of the standard layout that the test moves (navigator.getGamepads replaced).
FAKE_PAD = """
window.murovPad = {connected: true, mapping: 'standard', id: 'test pad', index: 0,
  axes: [0, 0, 0, 0],
  buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
navigator.getGamepads = () => [window.murovPad, null, null, null];
"""


def gamepad(page, native):
    page.browser.forget_site_data(page.origin)
    page.start(["--record", "pad.demo", "--frames", "120", "--dump-state", "state.json"],
               extra_script=FAKE_PAD)
    browser = page.browser
    browser.wait_for("murov.frames > 5", 20, "the first frames")
    browser.evaluate("murovPad.axes[1] = -1")  # the left stick up: walk forward
    time.sleep(0.4)
    browser.evaluate("murovPad.axes[1] = 0; murovPad.axes[2] = 1")  # the right stick: turn
    time.sleep(0.3)
    browser.evaluate("murovPad.axes[2] = 0; murovPad.buttons[7] = {pressed: true, value: 1}")
    time.sleep(0.15)
    browser.evaluate("murovPad.buttons[7] = {pressed: false, value: 0}")
    code = page.wait_end(30)
    check("gamepad: the run ends", code == 0, f"exit code {code}")
    demo, state, same = replayed_on_linux(page, native, "pad", "pad.demo")
    words = [w for line in demo.splitlines() if not line.startswith("#") for w in line.split()]
    for key, what in (("W", "the left stick"), ("RIGHT", "the right stick"),
                      ("CTRL", "the right trigger")):
        check(f"gamepad: {what} stands for {key}", key in words)
    check("gamepad: the recording replays on Linux to the page's state", same)


def save_and_reload(page, native):
    """F5 in one run, the page loaded again, --continue: the game goes on from the save."""
    save = demo_text("40: W", "MINUS", "F5", "10: -").encode()
    page.browser.forget_site_data(page.origin)
    code = page.run(["--playdemo", "save.demo"], {"/save.demo": save}, 30)
    check("saves: the first run ends", code == 0, f"exit code {code}")
    # The save is made after frame 42 (F5 is its key); the frame after it has no key.
    linux = native.run("save", ["--headless", "--playdemo", "save.demo", "--frames", "43",
                                "--dump-state", "state.json"], {"save.demo": save})
    code = page.run(["--continue", "--frames", "1", "--dump-state", "state.json"], timeout=30)
    check("saves: the reloaded page continues", code == 0, f"exit code {code}")
    saves = page.browser.evaluate("JSON.stringify(FS.readdir('/data/share/murov/saves'))") or ""
    check("saves: the quicksave is kept in the browser", "quick1.sav" in saves, saves)
    settings = page.browser.read_file("/data/config/murov/settings.ini").decode()
    check("saves: the settings changed in the first run are kept", "volume=90" in settings,
          settings)
    check("saves: the loaded game goes on as Linux's does",
          without_fps(page.browser.read_file("/state.json")) ==
          without_fps(open(os.path.join(linux, "state.json"), "rb").read()))


def chosen_files(page, native, work):
    """A level and an episode chosen with the file button play at once."""
    browser = page.browser
    level = os.path.join(work, "my level.dat")
    shutil.copy(os.path.join(native.build, "assets", "level2.dat"), level)
    episode = os.path.join(work, "station-copy.zip")
    shutil.copy(os.path.join(native.build, "episodes", "station.zip"), episode)
    for path, words, name in ((level, ["/data/share/murov/levels/my_level.dat", "--game"], "level"),
                              (episode, ["--episode", "station-copy", "--game"], "episode")):
        page.browser.forget_site_data(page.origin)
        page.start([])
        browser.wait_for("murov.frames > 2", 20, "the first frames")
        node = browser.page("DOM.querySelector", {
            "nodeId": browser.page("DOM.getDocument")["root"]["nodeId"], "selector": "#file"})
        browser.page("DOM.setFileInputFiles", {"files": [path], "nodeId": node["nodeId"]})
        expected_words = json.dumps(json.dumps(words, separators=(",", ":")))
        try:
            played = browser.wait_for(
                f"window.murov && JSON.stringify(murov.words) === {expected_words}"
                " && murov.frames > 2", 20, "the chosen file's run")
        except BrowserError as e:
            played = False
            print(e)
        check(f"files: a chosen {name} plays at once", bool(played))
        code = page.run(words[:-1] + ["--headless", "--frames", "1", "--dump-state", "state.json"])
        dump = json.loads(page.browser.read_file("/state.json"))
        level_words = ["level2.dat"] if name == "level" else ["--episode", "station"]
        expected = json.load(open(os.path.join(native.run(
            "chosen-" + name, level_words + ["--headless", "--frames", "1", "--dump-state",
                                             "state.json"]), "state.json")))
        check(f"files: the chosen {name} is kept and is the one played",
              code == 0 and without_path(dump) == without_path(expected),
              f"exit code {code}")


def zip_contents(path):
    names = set(zipfile.ZipFile(path).namelist())
    check("zip: the web zip holds only the page's files", names == ZIP_FILES, str(sorted(names)))


def main():
    native_build, page_dir, zip_path = (os.path.abspath(a) for a in sys.argv[1:4])
    work = tempfile.mkdtemp(prefix="murov-web-checks-")
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    native = Native(native_build, work)
    page = Page(page_dir, downloads)
    try:
        zip_contents(zip_path)
        for part in (lambda: headless_table(page, native),
                     lambda: window_frame(page, native, downloads),
                     lambda: keys_and_mouse(page, native), lambda: gamepad(page, native),
                     lambda: save_and_reload(page, native),
                     lambda: chosen_files(page, native, work)):
            try:
                part()
            except (BrowserError, RuntimeError, OSError, ValueError, KeyError) as e:
                check("the checks ran through", False, f"{type(e).__name__}: {e}")
    finally:
        page.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"web: {len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
