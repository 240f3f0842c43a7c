"""The page in headless Chromium: a player's visit (menu, hover, free play, a charged stroke,
the balls rolling, ESC, the music heard), and the start without data (the boxes come as
dialogs, are answered, and the page goes on).

    page_test.py [--native DIR] FOLDER [play|nodata ...]
        FOLDER: scripts/build-web's kinesis-0.01-web; DIR: the Linux build whose
        bench/bench_shots draws the menu the visit compares with (default: build/)
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import screen as S  # noqa: E402

# Every node that reaches the speakers also feeds an analyser, so the test hears the mix.
AUDIO_TAP = r"""
(function () {
  var connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target) {
    var ctx = this.context;
    if (target === ctx.destination) {
      if (!ctx.__analyser) { ctx.__analyser = ctx.createAnalyser(); ctx.__analyser.fftSize = 2048; }
      window.__analyser = ctx.__analyser;
      connect.call(this, ctx.__analyser);
    }
    return connect.apply(this, arguments);
  };
})();
"""

LOUDNESS = r"""
(function () {
  var a = window.__analyser;
  if (!a) return -1;
  var d = new Float32Array(a.fftSize);
  a.getFloatTimeDomainData(d);
  var m = 0;
  for (var i = 0; i < d.length; i++) m = Math.max(m, Math.abs(d[i]));
  return m;
})()
"""


# The visit's menu is compared with the Linux build's at this game time (the table turned by
# 22.5 degrees). Measured: 50.1 dB (the same in every run; SwiftShader's rasterizer against
# llvmpipe's, at edges), where our GL layer against Mesa's desktop GL on llvmpipe alone gives
# 70.8 dB (web.game_frames.compare). The table 100 ms (1.5 degrees) off gives 25.7 dB, 1500 ms
# off 18.3 dB: 40 dB leaves room for another SwiftShader and still catches a wrong moment, a
# wrong pointer or a wrong texture or light.
MENU_MS = 1500
MENU_PSNR_DB = 40.0


def linux_menus(native, times):
    """The menu drawn by the Linux build (test backend, Mesa) at each game time: RGB bytes."""
    tool = os.path.join(native, "bench", "bench_shots")
    if not os.access(tool, os.X_OK):
        raise AssertionError("no %s to draw the Linux build's menu (build it first: "
                             "cmake --build %s)" % (tool, native))
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    out = {}
    with tempfile.TemporaryDirectory(prefix="kinesis-menu-") as d:
        for ms in times:
            r = subprocess.run([tool, "--menu-at", str(ms), "--out", d], env=env, timeout=300,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            path = os.path.join(d, "menu-at-%d.ppm" % ms)
            if r.returncode != 0 or not os.path.isfile(path):
                raise AssertionError("bench_shots --menu-at %d failed (%d): %s" %
                                     (ms, r.returncode, r.stdout.decode(errors="replace")[-500:]))
            with open(path, "rb") as f:
                data = f.read()
            head = data.split(b"\n", 3)
            if head[0] != b"P6" or head[1] != b"1024 768" or len(head[3]) != 1024 * 768 * 3:
                raise AssertionError("bench_shots wrote an unexpected picture %r" % head[:3])
            out[ms] = head[3]
    return out


def compare_menu(browser, sc, native):
    """Steps the page's standing clock to MENU_MS and compares the menu with the Linux one."""
    refs = linux_menus(native, (0, MENU_MS))
    browser.eval("document.getElementById('full').hidden = true")  # the page's own button
    before = browser.eval("Module.framesShown || 0")
    browser.eval("Module.testClockMs = %d" % MENU_MS)
    # The frame after the step turns the table; later ones stand.
    cdp.wait_for("frames after the clock's step", lambda: browser.eval(
        "Module.framesShown || 0") > before + 5, limit=60)
    shot = sc.shot()
    db, far = sc.psnr(shot, refs[MENU_MS])
    other, _ = sc.psnr(shot, refs[0])
    print("page: menu at %d ms against the Linux build's: PSNR %.2f dB (%d pixels off by more "
          "than 8); against its menu at 0 ms: %.2f dB" % (MENU_MS, db, far, other))
    assert db >= MENU_PSNR_DB, "the menu differs from the Linux build's: %.2f dB < %.1f dB" % (
        db, MENU_PSNR_DB)
    browser.eval("Module.testClockMs = null; document.getElementById('full').hidden = false")


def open_page(browser, server, query):
    browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=768,
                 deviceScaleFactor=1, mobile=False)
    browser.call("Page.addScriptToEvaluateOnNewDocument", source=AUDIO_TAP)
    browser.call("Page.navigate", url=server.url("index.html?" + query))

    def started():
        st = browser.eval("window.Module ? JSON.stringify([Module.started, Module.aborted || null]) : null")
        if st and '"' in st.split(",")[1]:
            raise AssertionError("the game aborted: " + st)
        return st and st.startswith("[true")

    cdp.wait_for("the game's start on the page", started, limit=180)


def check_no_abort(browser):
    aborted = browser.eval("window.Module && Module.aborted || ''")
    assert not aborted, "the game aborted: %s" % aborted


def enter_free_play(browser, sc):
    """From the menu: the pointer onto the free-play button (it turns red), a click; free play
    shown. Returns the pointer's place in the page and the first free-play shot."""
    # The game's pointer follows the mouse's motion (scaled). Far up and left pins it in the
    # corner; then small steps along the line to the free-play button pass over it, whatever
    # the scale.
    browser.mouse("mouseMoved", 1023, 767)
    x, y = 1023, 767
    for _ in range(24):
        x, y = max(0, x - 50), max(0, y - 38)
        browser.mouse("mouseMoved", x, y)
    time.sleep(0.5)
    hovered = None
    for _ in range(30):
        x, y = x + 23, y + 10
        browser.mouse("mouseMoved", x, y)
        time.sleep(0.2)
        s = sc.shot()
        if sc.count(s, S.FREE_PLAY_BUTTON, S.RED_TEXT) > 300:
            hovered = s
            break
    assert hovered, "the free-play button never turned red under the pointer"
    assert sc.count(hovered, S.EXIT_BUTTON, S.RED_TEXT) < 30, "the exit button is red too"

    # A click enters free play.
    browser.mouse("mousePressed", x, y, "left", 1)
    time.sleep(0.15)
    browser.mouse("mouseReleased", x, y, "left", 0)

    def free_play():
        s = sc.shot()
        return (sc.count(s, S.FREE_PLAY_TITLE, S.WHITE) > 200 and
                sc.count(s, S.FREE_PLAY_LINES, S.WHITE) > 200 and
                sc.count(s, S.FREE_PLAY_BUTTON, S.RED_TEXT) < 30) and s

    fp = cdp.wait_for("free play after the click", free_play, limit=30)
    return x, y, fp


def menu_shown(sc):
    """A shot showing the menu (both buttons with their texts), or False."""
    text = "(%s) || (%s)" % (S.WHITE, S.RED_TEXT)
    s = sc.shot()
    return (sc.count(s, S.FREE_PLAY_BUTTON, text) > 300 and
            sc.count(s, S.EXIT_BUTTON, text) > 300) and s


def play(browser, server, native):
    # The clocks stand at 0 until the menu has been compared, then run on.
    open_page(browser, server, "autostart&clock=0")
    sc = S.Screen(browser)

    def shows_menu():
        return menu_shown(sc)

    cdp.wait_for("the menu (both buttons with their texts)", shows_menu, limit=180)
    check_no_abort(browser)
    compare_menu(browser, sc, native)

    x, y, fp = enter_free_play(browser, sc)
    assert sc.bar_end(fp) == S.POWER_BAR[0], "a power bar before any charge"

    # Holding the right button charges: the bar grows.
    browser.mouse("mousePressed", x, y, "right", 2)

    def bar_beyond(limit):
        def probe():
            s = sc.shot()
            return sc.bar_end(s) > limit and s
        return probe

    c1 = cdp.wait_for("the power bar while charging", bar_beyond(60), limit=30)
    end1 = sc.bar_end(c1)
    # A slow machine may take its first shot only once the charge has reached its cap: that
    # bar has grown from nothing.
    if end1 >= S.BAR_CAP_END - 2:
        c2 = c1
    else:
        c2 = cdp.wait_for("the bar growing past %d" % end1, bar_beyond(end1), limit=30)

    # Releasing strikes: the bar goes and the view changes.
    browser.mouse("mouseReleased", x, y, "right", 0)

    def overview():
        s = sc.shot()
        return sc.bar_end(s) == S.POWER_BAR[0] and sc.difference(c2, s, S.TABLE_VIEW) > 10000 and s

    rolling = cdp.wait_for("the stroke (bar gone, view changed)", overview, limit=30)

    # The balls roll: the scene keeps changing from one picture to the next.
    def moving():
        s = sc.shot()
        return sc.difference(rolling, s, S.OVERVIEW_TABLE) > 500 and s

    cdp.wait_for("the balls rolling", moving, limit=30)

    # The music is heard.
    loud = cdp.wait_for("a signal at the WebAudio analyser",
                        lambda: (lambda v: v > 0.01 and v)(browser.eval(LOUDNESS)), limit=60)
    print("page: music peak %.3f" % loud)

    # ESC goes back to the menu.
    browser.key("Escape", "Escape", 27)
    cdp.wait_for("the menu after ESC", shows_menu, limit=30)
    check_no_abort(browser)
    print("page play: ok")


def nodata(browser, server, native):
    open_page(browser, server, "autostart&nodata")
    answered = 0
    while True:
        def box_or_end():
            st = browser.eval("JSON.stringify([!!Module.boxOpen, !!Module.ended, Module.aborted || ''])")
            return st if (st.startswith("[true") or ",true," in st or not st.endswith('""]')) else None

        # After the last box the game runs on without its data (or ends): no box for 15 s.
        try:
            st = cdp.wait_for("a dialog or the game's end", box_or_end, limit=15)
        except AssertionError:
            st = None
        check_no_abort(browser)
        if not st or not st.startswith("[true"):
            break
        title = browser.eval("document.getElementById('box-title').textContent")
        body = browser.eval("document.getElementById('box-text').textContent")
        assert title and body, "an empty dialog"
        assert not browser.eval("document.getElementById('box').hidden"), "the dialog is hidden"
        print("page nodata: dialog %r: %r" % (title, body))
        # Answered alternately by a click on OK and by Return.
        if answered % 2 == 0:
            r = browser.eval("(function(){var b=document.getElementById('box-ok').getBoundingClientRect();"
                             "return [b.x + b.width / 2, b.y + b.height / 2];})()")
            at = browser.eval("(function(){var e=document.elementFromPoint(%f,%f);return e&&e.id;})()"
                              % (r[0], r[1]))
            assert at == "box-ok", "the OK button is not on top at its place (%r is)" % at
            browser.mouse("mouseMoved", r[0], r[1])
            browser.mouse("mousePressed", r[0], r[1], "left", 1)
            browser.mouse("mouseReleased", r[0], r[1], "left", 0)
        else:
            browser.key("Enter", "Enter", 13)
        # The next box may follow at once: the count of answers tells this one's.
        cdp.wait_for("the dialog's answer",
                     lambda: browser.eval("Module.boxesAnswered || 0") > answered, limit=30)
        answered += 1
        assert answered < 20, "dialogs without end"
    assert answered >= 1, "the game ended without data and without any dialog"
    # The page goes on: the game draws frames, or it has ended by itself.
    if not browser.eval("!!Module.ended"):
        before = browser.eval("Module.framesShown || 0")
        cdp.wait_for("frames after the dialogs",
                     lambda: browser.eval("Module.framesShown || 0") > before + 10, limit=60)
    print("page nodata: ok (%d dialogs, exit code %s)" % (answered, browser.eval("Module.exitCode")))


CASES = {"play": play, "nodata": nodata}


def main():
    args = sys.argv[1:]
    native = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "build")
    if args[:1] == ["--native"] and len(args) > 1:
        native, args = args[1], args[2:]
    if not args or any(n not in CASES for n in args[1:]):
        print(__doc__)
        return 2
    folder = args[0]
    names = args[1:] or list(CASES)
    if not os.path.isfile(os.path.join(folder, "kinesis.wasm")):
        print("page_test: %s has no kinesis.wasm (run scripts/build-web)" % folder)
        return 1
    failed = 0
    for name in names:
        server = cdp.Server(folder)
        browser = cdp.Browser()
        try:
            CASES[name](browser, server, native)
        except AssertionError as e:
            failed += 1
            print("page %s: FAILED: %s" % (name, e))
            for line in browser.console()[-15:]:
                print("  console: " + line)
        finally:
            browser.close()
            server.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
