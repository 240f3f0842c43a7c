"""The page in headless Chromium. The test page (the game with the test clock): a player's
visit (menu compared with the Linux build's, hover, free play, a charged stroke, the balls
rolling, ESC, the music heard) under a pointer lock. The player's page: the start without data
(the boxes come as dialogs, are answered, and the page goes on), the lock's end and ESC, the
game's pointer under the page pointer without a lock, the progress bar, each failure with its
sentence and its retry, play again, full screen with a dialog, a game on touch alone, the
hidden tab, no test clock.

    page_test.py [--native DIR] TESTPAGE FOLDER [CASE ...]
        TESTPAGE: scripts/build-web's tree/page-test; FOLDER: its kinesis-0.01-web; DIR: the
        Linux build whose bench/bench_shots draws the menu the visit compares with
        (default: build/)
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
    browser.eval("Module.testClockMs = null")


def fit_viewport(browser):
    """The page as wide as the canvas, and as high as the canvas and the controls under it,
    so that the canvas is 1024 x 768 and a pixel of the picture is a pixel of the game."""
    cdp.wait_for("the page's controls", lambda: browser.eval(
        "!!document.getElementById('side') && document.readyState !== 'loading'"), limit=60)
    side = browser.eval("document.getElementById('side').offsetHeight")
    browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=768 + side,
                 deviceScaleFactor=1, mobile=False)
    cdp.wait_for("a 1024 x 768 canvas", lambda: browser.eval(
        "(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
        "return r.width === 1024 && r.height === 768;})()"), limit=30)


def navigate(browser, server, query="", before=None):
    """Opens the page; `before`: a script that runs in it before the page's own."""
    browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=768,
                 deviceScaleFactor=1, mobile=False)
    added = [browser.call("Page.addScriptToEvaluateOnNewDocument", source=AUDIO_TAP)]
    if before:
        added.append(browser.call("Page.addScriptToEvaluateOnNewDocument", source=before))
    browser.call("Page.navigate", url=server.url("index.html" + ("?" + query if query else "")))
    time.sleep(0.2)
    for a in added:  # for this visit only
        browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=a["identifier"])
    fit_viewport(browser)


def wait_started(browser):
    def started():
        st = browser.eval("window.Module ? JSON.stringify([Module.started, Module.aborted || null, "
                          "Module.failure || null]) : null")
        if st and st != '[false,null,null]' and not st.startswith("[true,null"):
            raise AssertionError("the game did not start: " + st)
        return st and st.startswith("[true")

    cdp.wait_for("the game's start on the page", started, limit=180)


def click_at(browser, x, y, button="left"):
    bits = {"left": 1, "right": 2}[button]
    browser.mouse("mouseMoved", x, y)
    browser.mouse("mousePressed", x, y, button, bits)
    time.sleep(0.05)
    browser.mouse("mouseReleased", x, y, button, 0)


def centre(browser, element):
    return browser.eval("(function(){var r=document.getElementById('%s').getBoundingClientRect();"
                        "return [r.x + r.width / 2, r.y + r.height / 2];})()" % element)


def click_element(browser, element):
    x, y = centre(browser, element)
    at = browser.eval("(function(){var e=document.elementFromPoint(%f,%f);return e&&e.id;})()" % (x, y))
    assert at == element, "#%s is not on top at its place (%r is)" % (element, at)
    click_at(browser, x, y)


def wait_sound(browser, what, want, limit=60):
    """Waits for the page's audio context to reach `want`; a failure tells where it stands."""
    state = lambda: browser.eval("Module.SDL2.audioContext.state")
    try:
        cdp.wait_for(what, lambda: state() == want, limit=limit)
    except AssertionError as e:
        raise AssertionError("%s (the sound is %r)" % (e, state()))


def start_by_click(browser):
    """The start button comes once the game can start; a click on it starts the game."""
    cdp.wait_for("the start button", lambda: browser.eval(
        "!document.getElementById('play').hidden"), limit=180)
    assert "Hazır" in browser.eval("document.getElementById('status').textContent")
    click_element(browser, "play")
    wait_started(browser)


def open_page(browser, server, query):
    navigate(browser, server, query)
    wait_started(browser)


def shows_menu_probe(sc):
    """A probe for cdp.wait_for: menu_shown on each call."""
    return lambda: menu_shown(sc)


def locked(browser):
    return browser.eval("document.pointerLockElement === document.getElementById('canvas')")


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
    shows_menu = shows_menu_probe(sc)
    cdp.wait_for("the menu (both buttons with their texts)", shows_menu, limit=180)
    check_no_abort(browser)
    compare_menu(browser, sc, native)

    # A click into the canvas locks the pointer (an ?autostart start had no click to ask with);
    # that click is not the game's.
    click_at(browser, 100, 700)
    cdp.wait_for("the pointer lock after a click into the canvas", lambda: locked(browser), limit=30)
    x, y, fp = enter_free_play(browser, sc)
    assert locked(browser), "the lock ended in the menu"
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

    # ESC under the lock: the browser keeps the key and ends the lock; the page gives the game
    # its ESC (back to the menu) and asks for a click, which locks again.
    browser.key("Escape", "Escape", 27)
    cdp.wait_for("the menu after ESC", shows_menu, limit=30)
    assert not locked(browser), "the lock outlived ESC"
    assert browser.eval("Module.locksLost") == 1
    note = browser.eval("document.getElementById('note').hidden ? '' : document.getElementById('note').textContent")
    assert "Devam etmek için tıklayın" in note and "Click to continue" in note, "no click-to-continue: %r" % note
    # A player whose click brought nothing clicks again while the note still asks for it.
    for attempt in range(3):
        click_element(browser, "note")
        try:
            cdp.wait_for("the lock after the click to continue", lambda: locked(browser), limit=30)
            break
        except AssertionError as e:
            still_asking = browser.eval("!document.getElementById('note').hidden")
            if attempt == 2 or not still_asking:
                raise AssertionError("%s (pointer mode %r, note shown: %r)" % (
                    e, browser.eval("Module.pointerMode"), still_asking))
    cdp.wait_for("the note's end", lambda: browser.eval("document.getElementById('note').hidden"), limit=10)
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



# Without a lock (the browser refuses it, as in a frame that may not have one), the game's
# pointer follows the page pointer.
REFUSE_LOCK = r"""
HTMLCanvasElement.prototype.requestPointerLock = function () {
  setTimeout(function () { document.dispatchEvent(new Event('pointerlockerror')); }, 0);
};
"""


def move(browser, frm, to, step):
    """The page pointer from `frm` to `to` in steps of `step` pixels, a few a frame."""
    (x0, y0), (x1, y1) = frm, to
    n = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) / step))
    for i in range(1, n + 1):
        browser.mouse("mouseMoved", x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n)
        time.sleep(0.01)
    time.sleep(0.5)


def follow(browser, server, native):
    navigate(browser, server, before=REFUSE_LOCK)
    start_by_click(browser)
    sc = S.Screen(browser)
    cdp.wait_for("the menu", shows_menu_probe(sc), limit=180)
    at = centre(browser, "play")
    exit_at = (S.EXIT_BUTTON[0] + 225, S.EXIT_BUTTON[1] + 30)
    free_at = (S.FREE_PLAY_BUTTON[0] + 225, S.FREE_PLAY_BUTTON[1] + 30)
    # From the start button into the bottom-right corner and over the buttons, slowly and
    # fast: the game's pointer is where the page pointer is, so the button under it is red.
    for name, there, step, button, other in (
            ("corner", (1020, 764), 40, None, None),
            ("exit, slowly", exit_at, 3, S.EXIT_BUTTON, S.FREE_PLAY_BUTTON),
            ("free play, slowly", free_at, 4, S.FREE_PLAY_BUTTON, S.EXIT_BUTTON),
            ("top-left corner, fast", (3, 3), 60, None, None),
            ("exit, fast", exit_at, 30, S.EXIT_BUTTON, S.FREE_PLAY_BUTTON)):
        move(browser, at, there, step)
        at = there
        assert browser.eval("Module.pointerMode") == "follow" and not locked(browser)
        if button:
            shot = sc.shot()
            assert sc.count(shot, button, S.RED_TEXT) > 300, "%s: the button under the page pointer is not red" % name
            assert sc.count(shot, other, S.RED_TEXT) < 30, "%s: the other button is red" % name
    # Just outside the button's edge the game's pointer is outside it too.
    move(browser, at, (S.EXIT_BUTTON[0] - 6, exit_at[1]), 2)
    assert sc.count(sc.shot(), S.EXIT_BUTTON, S.RED_TEXT) < 30, "the game's pointer is off the page pointer"
    check_no_abort(browser)
    print("page follow: ok")


FAILURES = [
    # (file, fault, what the sentence says, a retry can mend it)
    ("kinesis.data", "missing", "bulunamadı", True),
    ("kinesis.wasm", "missing", "bulunamadı", True),
    ("kinesis.js", "missing", "bulunamadı", True),
    ("kinesis.data", "truncate", "eksik geldi", True),
    ("kinesis.data", "corrupt", "bozuk geldi", True),
    ("kinesis.wasm", "corrupt", "bozuk geldi", True),
    ("kinesis.wasm", "html", "web sayfası gönderdi", False),
    ("kinesis.data", "stall", "saniyedir gelmiyor", True),
]


def failure_shown(browser):
    return browser.eval("Module.failure || null")


def failures(browser, folder, native):
    for name, fault, words, mends in FAILURES:
        server = cdp.Server(folder, {name: [fault]})
        try:
            navigate(browser, server, before="window.KINESIS_STALL_MS = 3000;")
            text = cdp.wait_for("a sentence for %s %s" % (name, fault), lambda: failure_shown(browser), limit=60)
            shown = browser.eval("document.getElementById('status').textContent")
            assert shown == text and words in text and name in text and "(" in text, \
                "%s %s: %r" % (name, fault, shown)
            assert browser.eval("document.getElementById('play').hidden"), "a start button after a failure"
            assert not browser.eval("!!Module.ready"), "the game got ready without its file"
            retry = not browser.eval("document.getElementById('retry').hidden")
            assert retry == mends, "%s %s: retry offered %s" % (name, fault, retry)
            if mends:  # the next request is served as it should be
                click_element(browser, "retry")
                cdp.wait_for("the start button after the retry", lambda: browser.eval(
                    "!document.getElementById('play').hidden && !!Module.ready"), limit=120)
            print("page failures: %s %s: %s" % (name, fault, text))
        finally:
            server.close()
    # A right file under a wrong type plays: the page reads the bytes itself.
    server = cdp.Server(folder, {"kinesis.wasm": ["type:application/octet-stream"],
                                 "kinesis.data": ["type:text/plain"]})
    try:
        navigate(browser, server)
        start_by_click(browser)
        cdp.wait_for("frames", lambda: browser.eval("Module.framesShown || 0") > 10, limit=120)
        assert len(server.httpd.served_faults) == 2
    finally:
        server.close()
    print("page failures: ok")


def nowebgl(browser, server, native):
    navigate(browser, server)
    text = cdp.wait_for("the WebGL sentence", lambda: failure_shown(browser), limit=60)
    assert "WebGL" in text and "(" in text, text
    assert browser.eval("document.getElementById('play').hidden"), "a start button without WebGL"
    assert browser.eval("!window.FS"), "the game's script ran without WebGL"
    print("page nowebgl: %s" % text)


# The browser's answer when it cannot give the module its memory.
NO_MEMORY = r"""
WebAssembly.instantiate = function () {
  return Promise.reject(new RangeError('WebAssembly.instantiate(): Out of memory: Cannot allocate Wasm memory for new instance'));
};
"""


def memory(browser, server, native):
    navigate(browser, server, before=NO_MEMORY)
    text = cdp.wait_for("the memory sentence", lambda: failure_shown(browser), limit=120)
    assert "bellek" in text and "memory" in text, text
    assert browser.eval("document.getElementById('play').hidden")
    assert not browser.eval("document.getElementById('retry').hidden"), "no retry"
    print("page memory: %s" % text)


def progress(browser, server, native):
    # About 1.2 MB/s: the five megabytes take a few seconds, the bar moves through them.
    browser.call("Network.enable")
    browser.call("Network.emulateNetworkConditions", offline=False, latency=5,
                 downloadThroughput=1200000, uploadThroughput=-1)
    try:
        navigate(browser, server)
        seen = []
        end = time.monotonic() + 120
        while time.monotonic() < end:
            pct, width, text, ready = browser.eval(
                "[Module.loadPercent, document.getElementById('progress-fill').style.width, "
                "document.getElementById('status').textContent, !!Module.ready]")
            if pct is not None and not ready:
                assert width == "%d%%" % pct, "the bar (%s) is not the percent (%s)" % (width, pct)
                if not seen or seen[-1] != pct:
                    seen.append(pct)
                    # At 100 the page may already have moved on to starting the game.
                    starting = pct == 100 and "(Starting" in text
                    assert starting or ("%%%d" % pct in text and "%d%%" % pct in text), text
            if ready:
                break
            time.sleep(0.1)
        assert ready, "not ready within the time"
    finally:
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
    assert seen == sorted(seen), "the bar went back: %r" % seen
    assert browser.eval("Module.loadPercent") == 100
    assert len([p for p in seen if 0 < p < 100]) >= 5, "the bar did not move: %r" % seen
    # One bar over the script, the module and the data.
    sizes = browser.eval("JSON.parse(document.getElementById('files').textContent)")
    assert sorted(sizes) == ["kinesis.data", "kinesis.js", "kinesis.wasm"], sizes
    total = sum(v["size"] for v in sizes.values())
    assert browser.eval("Module.loadBytes") == [total, total], "the bar is not over all three files"
    print("page progress: ok (%d steps: %s)" % (len(seen), seen[:12]))


def again(browser, server, native):
    navigate(browser, server)
    start_by_click(browser)
    sc = S.Screen(browser)
    cdp.wait_for("the menu", shows_menu_probe(sc), limit=180)
    browser.key("F12", "F12", 123)
    cdp.wait_for("the game's end", lambda: browser.eval("!!Module.ended"), limit=60)
    note = browser.eval("document.getElementById('note').textContent")
    assert "Oyun bitti" in note and "The game has ended" in note, note
    assert not locked(browser), "the lock outlived the game"
    buttons = browser.eval("Array.from(document.querySelectorAll('#note button')).map(b => b.textContent)")
    assert buttons == ["Yeniden oyna (Play again)"], buttons
    x, y = browser.eval("(function(){var r=document.querySelector('#note button').getBoundingClientRect();"
                        "return [r.x + r.width / 2, r.y + r.height / 2];})()")
    click_at(browser, x, y)
    cdp.wait_for("the page again", lambda: browser.eval("!!window.Module && !Module.ended && "
                                                        "!document.getElementById('start').hidden"), limit=60)
    fit_viewport(browser)
    start_by_click(browser)
    sc = S.Screen(browser)
    cdp.wait_for("the menu of the second game", shows_menu_probe(sc), limit=180)
    print("page again: ok")


def fullscreen(browser, server, native):
    navigate(browser, server, "nodata")
    cdp.wait_for("the start button", lambda: browser.eval("!document.getElementById('play').hidden"), limit=180)
    # F11 on the start page: the whole page goes full screen, the start button still on top.
    browser.key("F11", "F11", 122, hold=0.05)
    cdp.wait_for("full screen", lambda: browser.eval(
        "document.fullscreenElement && document.fullscreenElement.id"), limit=30)
    assert browser.eval("document.fullscreenElement.id") == "shell"
    time.sleep(0.5)
    click_element(browser, "play")
    wait_started(browser)
    # The game's boxes come in full screen, on top, and are answered there.
    answered = 0
    while answered < 20:
        try:
            cdp.wait_for("a dialog", lambda: browser.eval("!!Module.boxOpen"), limit=15)
        except AssertionError:
            break
        assert browser.eval("document.fullscreenElement && document.fullscreenElement.contains("
                            "document.getElementById('box'))"), "the dialog is outside full screen"
        # The page gives the pointer back for the dialog.
        cdp.wait_for("the lock's end for the dialog", lambda: not locked(browser), limit=10)
        click_element(browser, "box-ok")
        cdp.wait_for("the answer", lambda: browser.eval("Module.boxesAnswered || 0") > answered, limit=30)
        answered += 1
    assert answered >= 1, "no dialog"
    assert browser.eval("document.fullscreenElement && document.fullscreenElement.id") == "shell"
    # Where the browser has the keyboard lock, ESC in full screen is the game's key: the page
    # stays full screen and the key reaches it.
    keyboard = browser.eval("!!(navigator.keyboard && navigator.keyboard.lock)")
    if keyboard:
        cdp.wait_for("the keyboard lock", lambda: browser.eval("Module.keyboardLocked === true"), limit=10)
        browser.eval("window.__esc = 0; window.addEventListener('keydown', function (e) {"
                     " if (e.key === 'Escape') window.__esc++; }, true)")
        browser.key("Escape", "Escape", 27, hold=0.05)
        cdp.wait_for("ESC at the page", lambda: browser.eval("window.__esc") >= 1, limit=10)
        assert browser.eval("document.fullscreenElement && document.fullscreenElement.id") == "shell", \
            "ESC left full screen under the keyboard lock"
    print("page fullscreen: ok (%d dialogs in full screen, keyboard lock %s)" % (answered, keyboard))


def tap(browser, x, y):
    browser.touch("touchStart", [(x, y, 1)])
    time.sleep(0.05)
    browser.touch("touchEnd", [])


def drag(browser, frm, to, steps=20, finger=1):
    (x0, y0), (x1, y1) = frm, to
    browser.touch("touchStart", [(x0, y0, finger)])
    for i in range(1, steps + 1):
        browser.touch("touchMove", [(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, finger)])
        time.sleep(0.03)
    browser.touch("touchEnd", [])
    time.sleep(0.3)


def touch(browser, server, native):
    # A phone held sideways: 844 x 390, touch only.
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    browser.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=1,
                 mobile=True)
    browser.call("Page.navigate", url=server.url("index.html"))
    cdp.wait_for("the start button", lambda: browser.eval(
        "!!document.getElementById('play') && !document.getElementById('play').hidden"), limit=180)
    r = browser.eval("(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
                     "return [r.x, r.y, r.width, r.height];})()")
    assert r[3] == 390 or r[2] >= 844 - 200, "the picture does not take the landscape screen: %r" % r
    x, y = centre(browser, "play")
    tap(browser, x, y)
    wait_started(browser)
    sc = S.Screen(browser)
    cdp.wait_for("the menu", shows_menu_probe(sc), limit=180)
    cx, cy = r[0] + r[2] / 2, r[1] + r[3] / 2

    def page_point(gx, gy):  # a game pixel's place on the page
        return r[0] + gx * r[2] / 1024, r[1] + gy * r[3] / 768
    # A long drag up-left pins the game's pointer in the corner; short drags down-right then
    # bring it onto the free-play button.
    drag(browser, page_point(1000, 740), page_point(10, 10))
    hovered = False
    for _ in range(40):
        drag(browser, (cx, cy), (cx + 16, cy + 7), steps=4)  # more than a tap's travel
        if sc.count(sc.shot(), S.FREE_PLAY_BUTTON, S.RED_TEXT) > 300:
            hovered = True
            break
    assert hovered, "a finger's drag never brought the pointer onto the free-play button"

    def free_play():  # its title and its lines (the picture is half size here)
        s = sc.shot()
        return (sc.count(s, S.FREE_PLAY_TITLE, S.WHITE) > 40 and
                sc.count(s, S.FREE_PLAY_LINES, S.WHITE) > 40) and s
    # A player taps again when a tap did nothing; so does the test, three times at most.
    for attempt in range(3):
        tap(browser, cx, cy)
        try:
            cdp.wait_for("free play after a tap", free_play, limit=20)
            break
        except AssertionError:
            if attempt == 2:
                raise
            print("page touch: no free play after tap %d; tapping again" % (attempt + 1))
    # Press and hold with a second finger charges; lifting it strikes.
    browser.touch("touchStart", [(cx, cy, 1)])
    browser.touch("touchStart", [(cx, cy, 1), (cx + 100, cy, 2)])
    charged = cdp.wait_for("the bar while the second finger is down",
                           lambda: (lambda s: sc.bar_end(s) > 200 and s)(sc.shot()), limit=30)
    browser.touch("touchEnd", [(cx, cy, 1)])
    browser.touch("touchEnd", [])
    rolling = cdp.wait_for("the stroke", lambda: (lambda s: sc.bar_end(s) == S.POWER_BAR[0] and
                                                  sc.difference(charged, s, S.TABLE_VIEW) > 5000 and s)(sc.shot()),
                           limit=30)
    cdp.wait_for("the balls rolling", lambda: sc.difference(rolling, sc.shot(), S.OVERVIEW_TABLE) > 300, limit=30)
    # The ESC button beside the picture: back to the menu.
    x, y = centre(browser, "esc")
    tap(browser, x, y)
    cdp.wait_for("the menu after the ESC button", shows_menu_probe(sc), limit=30)
    check_no_abort(browser)
    # Held upright, the page asks for the phone to be turned.
    browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=1,
                 mobile=True)
    cdp.wait_for("the ask to turn the phone", lambda: browser.eval(
        "getComputedStyle(document.getElementById('turn')).display !== 'none'"), limit=10)
    print("page touch: ok")


def hidden(browser, server, native):
    navigate(browser, server)
    start_by_click(browser)
    sc = S.Screen(browser)
    cdp.wait_for("the menu", shows_menu_probe(sc), limit=180)
    cdp.wait_for("the sound running", lambda: browser.eval(
        "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state") == "running", limit=30)
    # Another tab in front: this page is hidden.
    other = browser.call("Target.createTarget", url="about:blank")["targetId"]
    try:
        cdp.wait_for("the page hidden", lambda: browser.eval("document.hidden"), limit=30)
        cdp.wait_for("the loop asleep", lambda: browser.eval("!!Module.sleeping"), limit=30)
        f0 = browser.eval("Module.framesShown")
        time.sleep(2)
        assert browser.eval("Module.framesShown") - f0 <= 1, "frames drawn while hidden"
        wait_sound(browser, "the sound suspended", "suspended")
    finally:
        browser.call("Target.closeTarget", targetId=other)
    cdp.wait_for("the page shown", lambda: not browser.eval("document.hidden"), limit=30)
    f0 = browser.eval("Module.framesShown")
    cdp.wait_for("frames again", lambda: browser.eval("Module.framesShown") > f0 + 10, limit=60)
    wait_sound(browser, "the sound again", "running")
    # The mute button: silence, remembered over a reload.
    click_element(browser, "mute")
    wait_sound(browser, "muted", "suspended")
    assert browser.eval("localStorage.getItem('kinesis.muted')") == "1"
    assert "Ses kapalı" in browser.eval("document.getElementById('mute').textContent")
    browser.call("Page.reload")
    time.sleep(0.5)
    fit_viewport(browser)
    start_by_click(browser)
    cdp.wait_for("the menu after the reload", shows_menu_probe(S.Screen(browser)), limit=180)
    # The start's click asked for the pointer lock, and under it a click goes to the game, not
    # to the page's buttons: a player ends the lock (ESC) first.
    cdp.wait_for("the lock after the start's click", lambda: locked(browser), limit=30)
    browser.key("Escape", "Escape", 27)
    cdp.wait_for("the lock's end after ESC", lambda: not locked(browser), limit=30)
    time.sleep(1.5)
    assert browser.eval("Module.SDL2.audioContext.state") == "suspended", "the mute was forgotten"
    click_element(browser, "mute")
    wait_sound(browser, "the sound back", "running")
    print("page hidden: ok")


def shipped(browser, server, native):
    """The player's page has no test clock: ?clock=0 does not stand the game's time."""
    folder = server.httpd.RequestHandlerClass.keywords["directory"]
    for name in ("kinesis.js", "index.html"):
        with open(os.path.join(folder, name), "rb") as f:
            assert b"testClock" not in f.read(), "%s has the test clock" % name
    navigate(browser, server, "autostart&clock=0")
    wait_started(browser)
    sc = S.Screen(browser)
    cdp.wait_for("the menu", shows_menu_probe(sc), limit=180)
    a = sc.shot()
    time.sleep(1.0)
    assert sc.difference(a, sc.shot(), S.SCENE_VIEW) > 1000, "the menu stands still with ?clock=0"
    print("page shipped: ok (no test clock)")


CASES = {"play": play, "nodata": nodata, "follow": follow, "failures": failures,
         "nowebgl": nowebgl, "memory": memory, "progress": progress, "again": again,
         "fullscreen": fullscreen, "touch": touch, "hidden": hidden, "shipped": shipped}
# The test page's cases (the test clock); the rest run on the player's page.
ON_TEST_PAGE = {"play"}
# Each case's browser options, and whether it serves its own folder (with faults).
BROWSER_ARGS = {"nowebgl": ["--disable-3d-apis"]}
OWN_SERVER = {"failures"}



def main():
    args = sys.argv[1:]
    native = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "build")
    if args[:1] == ["--native"] and len(args) > 1:
        native, args = args[1], args[2:]
    if len(args) < 2 or any(n not in CASES for n in args[2:]):
        print(__doc__)
        return 2
    test_page, folder = args[0], args[1]
    names = args[2:] or list(CASES)
    for f in (test_page, folder):
        if not os.path.isfile(os.path.join(f, "kinesis.wasm")):
            print("page_test: %s has no kinesis.wasm (run scripts/build-web)" % f)
            return 1
    failed = 0
    for name in names:
        where = test_page if name in ON_TEST_PAGE else folder
        server = cdp.Server(where)
        browser = cdp.Browser(BROWSER_ARGS.get(name, ()))
        t0 = time.monotonic()
        try:
            CASES[name](browser, where if name in OWN_SERVER else server, native)
        except AssertionError as e:
            failed += 1
            print("page %s: FAILED: %s" % (name, e))
            for line in browser.console()[-15:]:
                print("  console: " + line)
        finally:
            browser.close()
            server.close()
        print("page %s: %.0f s" % (name, time.monotonic() - t0))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
