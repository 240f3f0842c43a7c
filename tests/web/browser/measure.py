"""Measurements of the page in headless Chromium (SwiftShader), not a test: time to the first
frame, mean frame time in the menu and in free play at rest, download size.

    measure.py FOLDER [SECONDS]
"""
import gzip
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_test  # noqa: E402


def frame_time(browser, seconds):
    f0, t0 = browser.eval("[Module.framesShown || 0, performance.now()]")
    time.sleep(seconds)
    f1, t1 = browser.eval("[Module.framesShown || 0, performance.now()]")
    return (t1 - t0) / max(1, f1 - f0), f1 - f0


def main():
    folder = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    for name in ("kinesis.wasm", "kinesis.data", "kinesis.js"):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        print("%-14s %9d bytes, gzip -9 %9d" % (name, len(data), len(gzip.compress(data, 9))))
    server = cdp.Server(folder)
    browser = cdp.Browser()
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=768,
                     deviceScaleFactor=1, mobile=False)
        browser.call("Page.navigate", url=server.url("index.html?autostart"))
        cdp.wait_for("the first frame", lambda: browser.eval(
            "window.Module && Module.framesShown > 0"), limit=180)
        first = browser.eval("performance.now()")
        print("first frame    %.0f ms after navigation started (poll resolution 0.1 s)" % first)
        time.sleep(2)
        ms, n = frame_time(browser, seconds)
        print("menu           %.2f ms a frame (%d frames in %.0f s)" % (ms, n, seconds))
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()
