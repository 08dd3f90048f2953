"""The browser build's speed figures (benchmarks, not tests: nothing here fails on a
number): the playthrough's timedemo in headless Chromium beside the native build's, the
share of the page's main thread a paced game at 60 frames per second keeps busy, and the
time from loading the page to its first frame.

Usage: web_bench.py NATIVE_BUILD PAGE_DIR"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageServer  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLAYTHROUGH = os.path.join(SOURCE, "content", "demos", "playthrough.demo")


def fps_of(text):
    match = re.search(r"timedemo: (\d+) frames, ([\d.]+) s, ([\d.]+) fps", text)
    return float(match.group(3)) if match else None


def main():
    native_build, page_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    native = subprocess.run([os.path.join(native_build, "murov"), "--timedemo", PLAYTHROUGH],
                            cwd=native_build, capture_output=True, text=True, timeout=300)
    native_fps = fps_of(native.stdout)
    server = PageServer(page_dir)
    browser = Browser()
    try:
        ended = "document.body && document.body.dataset.ended !== undefined"
        browser.open(server.url("index.html?args=--timedemo+demos/playthrough.demo"))
        browser.wait_for(ended, 300, "the timedemo")
        web_fps = fps_of(browser.evaluate("document.getElementById('log').textContent"))

        browser.open(server.url("index.html?args=--playdemo+demos/playthrough.demo+--frames+600"))
        browser.wait_for(ended, 120, "the paced run")
        frames, busy, run = browser.evaluate("[murov.frames, murov.busyMs, murov.runMs]")

        started = time.monotonic()
        browser.open(server.url("index.html"))
        first = browser.wait_for("window.murov && murov.firstFrameMs", 30, "the first frame")
        waited = time.monotonic() - started
    finally:
        browser.close()
        server.close()
    ratio = f" ({web_fps / native_fps:.0%} of native)" if web_fps and native_fps else ""
    print(f"web bench: timedemo of the playthrough: {web_fps} fps in headless Chromium, "
          f"{native_fps} fps native{ratio}")
    print(f"web bench: paced game: {frames} frames in {run / 1000:.2f} s "
          f"({frames * 1000 / run:.1f} fps), main thread busy {busy / run:.1%} of the time")
    print(f"web bench: first frame {first:.0f} ms after the page began to load "
          f"({waited:.2f} s seen from outside)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
