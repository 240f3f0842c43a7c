"""Measurements of the page in headless Chromium (SwiftShader), not a test: download size,
time to the first frame, and the mean frame time in the scenes bench/bench_frame times on the
Linux build: the menu, free play with the balls at rest, free play with the balls rolling,
each half of its window as drawn and half with all fill scissored away (the main thread's cost
of a frame, beside bench_frame's 1 x 1 scissor figure). The main thread's time is the page's
count from the browser's turn to the game's swap (web_host.cpp): the game, our GL layer and
its WebGL calls.

    measure.py FOLDER [SECONDS]      SECONDS: each scene's window (default 10)

Frame times are the page's own count of presented frames over a window of performance.now(),
so they include the browser's turn each frame. Take them on the same cores as bench_frame
(e.g. both under taskset -c 0-10) to compare.
"""
import gzip
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_test  # noqa: E402
import screen as S  # noqa: E402

# Notes the first presented frame's moment from inside the page, one animation frame late at
# most, so the probe's polling adds nothing to it.
FIRST_FRAME = r"""
// The time the page spends in WebGL's bufferData: with SwiftShader the GPU process is the
// machine's CPU, and a frame's vertex upload waits there for the previous frame's work.
(function () {
  var P = WebGLRenderingContext.prototype, upload = P.bufferData;
  window.__uploadMs = 0;
  P.bufferData = function () {
    var t = performance.now();
    try { return upload.apply(this, arguments); } finally { window.__uploadMs += performance.now() - t; }
  };
})();
(function watch() {
  if (window.Module && Module.framesShown > 0) { window.__firstFrameMs = performance.now(); return; }
  requestAnimationFrame(watch);
})();
"""


def frame_time(browser, seconds):
    """The frame time, the frames, and the main thread's time in the game's code and its WebGL
    calls per frame (from the browser's turn to the swap)."""
    probe = ("[Module.framesShown || 0, performance.now(), Module.busyMs || 0, Module.busyFrames || 0,"
             " window.__uploadMs]")
    f0, t0, b0, n0, u0 = browser.eval(probe)
    time.sleep(seconds)
    f1, t1, b1, n1, u1 = browser.eval(probe)
    frames = max(1, n1 - n0)
    return (t1 - t0) / max(1, f1 - f0), f1 - f0, (b1 - b0) / frames, (u1 - u0) / frames


# All fill scissored away (the game draws no scissor of its own): what is left of a frame is
# the game's code, our GL layer and the WebGL calls, as bench_frame's 1 x 1 scissor figure.
NO_FILL = r"""
(function (on) {
  var gl = Module.canvas.getContext('webgl');
  if (on) { gl.enable(gl.SCISSOR_TEST); gl.scissor(0, 0, 1, 1); } else gl.disable(gl.SCISSOR_TEST);
})(%s)
"""


def both(browser, seconds):
    """The scene's frame as drawn, then without fill: each for half the window."""
    drawn = frame_time(browser, seconds / 2)
    browser.eval(NO_FILL % "true")
    time.sleep(0.5)
    bare = frame_time(browser, seconds / 2)
    browser.eval(NO_FILL % "false")
    return drawn, bare


def report(name, seconds, result):
    if isinstance(result[0], tuple):
        report(name, seconds / 2, result[0])
        report(name + ", no fill", seconds / 2, result[1])
        return
    ms, n, busy, upload = result
    print("%-34s %6.2f ms a frame (%d frames in %.1f s), main thread %6.2f ms a frame, "
          "%5.2f of them in bufferData, %5.2f without" % (name, ms, n, seconds, busy, upload,
                                                          busy - upload))


def rolling_window(browser, sc, x, y, seconds):
    """A full-power stroke; the frame time while the balls roll. The window ends early enough
    that two pictures taken right after it still differ (the balls were moving throughout)."""
    browser.mouse("mousePressed", x, y, "right", 2)
    cdp.wait_for("a full power bar", lambda: (lambda s: sc.bar_end(s) > 900)(sc.shot()), limit=60)
    browser.mouse("mouseReleased", x, y, "right", 0)
    cdp.wait_for("the stroke (bar gone)",
                 lambda: sc.bar_end(sc.shot()) == S.POWER_BAR[0], limit=30)
    result = both(browser, seconds)
    a = sc.shot()
    time.sleep(0.3)
    still = sc.difference(a, sc.shot()) > 500
    return result, still


def main():
    folder = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    total = [0, 0]
    for name in ("kinesis.wasm", "kinesis.data", "kinesis.js", "index.html"):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total[0] += len(data)
        total[1] += packed
        print("%-14s %9d bytes, gzip -9 %9d" % (name, len(data), packed))
    print("%-14s %9d bytes, gzip -9 %9d" % ("all", total[0], total[1]))
    server = cdp.Server(folder)
    browser = cdp.Browser()
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=768,
                     deviceScaleFactor=1, mobile=False)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        browser.call("Page.navigate", url=server.url("index.html?autostart"))
        page_test.fit_viewport(browser)
        first = cdp.wait_for("the first frame", lambda: browser.eval("window.__firstFrameMs"),
                             limit=180)
        print("first frame    %.0f ms after navigation started (local server)" % first)
        sc = S.Screen(browser)
        cdp.wait_for("the menu", lambda: sc.count(sc.shot(), S.FREE_PLAY_BUTTON, S.WHITE) > 300,
                     limit=180)
        time.sleep(2)
        report("menu", seconds, both(browser, seconds))
        # A click into the canvas takes the pointer lock (not the game's click), as a player's.
        page_test.click_at(browser, 100, 700)
        x, y, _ = page_test.enter_free_play(browser, sc)
        # The pointer leaves the view: the same camera as bench_frame's resting frame.
        time.sleep(2)
        report("free play, balls at rest", seconds, both(browser, seconds))
        roll = min(seconds, 3.0)
        result, still = rolling_window(browser, sc, x, y, roll)
        report("free play, balls rolling", roll, result)
        if not still:
            print("  (the balls had stopped by the window's end: take a shorter one)")
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()
