"""The page in headless Chromium when the browser loses its WebGL context (WEBGL_lose_context
does what a GPU reset, a driver update or memory pressure do) and gives it back: while it is
lost the page says so and the game goes on counting frames; once it is back the menu is drawn
as before, pixel for pixel at the same game time, and free play still opens with its texts.

    context_test.py FOLDER      (scripts/build-web's kinesis-0.01-web)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import page_test  # noqa: E402
import screen as S  # noqa: E402

WHOLE = (0, 0, 1024, 768)
# The page's note area when it has one (index.html), else the host's own notice.
NOTICE_SHOWN = ("(function(){var n=document.getElementById('note');"
                "if (n && n.dataset.key === 'context' && !n.hidden) return n.textContent;"
                "n=document.getElementById('context-lost');"
                "return !!n && getComputedStyle(n).display !== 'none' && n.textContent;})()")


def frames(browser):
    return browser.eval("Module.framesShown || 0")


def frames_go_on(browser, what, count=5):
    start = frames(browser)
    cdp.wait_for(what, lambda: frames(browser) > start + count, limit=60)


def lost_and_restored(browser, server):
    # The game's clocks stand: the menu's table does not turn, so the picture after the
    # restore must be the one before the loss.
    page_test.open_page(browser, server, "autostart&clock=0")
    sc = S.Screen(browser)
    cdp.wait_for("the menu", lambda: page_test.menu_shown(sc), limit=180)
    frames_go_on(browser, "frames of the menu")
    before = sc.shot()
    assert not browser.eval(NOTICE_SHOWN), "a notice before any loss"

    browser.eval("window.__lose = Module.canvas.getContext('webgl')"
                 ".getExtension('WEBGL_lose_context'); window.__lose.loseContext(); 1")
    notice = cdp.wait_for("the page's notice of the lost context",
                          lambda: browser.eval(NOTICE_SHOWN), limit=30)
    print("context: lost; the page says %r" % notice)
    assert browser.eval("Module.contextLost === true"), "the page did not see the loss"
    frames_go_on(browser, "frames while the context is lost")
    page_test.check_no_abort(browser)

    browser.eval("window.__lose.restoreContext(); 1")
    cdp.wait_for("the context restored by the game",
                 lambda: browser.eval("Module.contextRestores || 0") >= 1, limit=30)
    assert not browser.eval(NOTICE_SHOWN), "the notice stays after the restore"
    frames_go_on(browser, "frames after the restore")
    after = sc.shot()
    off = sc.difference(before, after, WHOLE, 8)
    print("context: restored after %d frames; %d pixels off by more than 8 from the menu "
          "before the loss" % (frames(browser), off))
    assert off < 100, "the menu after the restore differs from the one before (%d pixels)" % off
    page_test.check_no_abort(browser)

    # The clocks run again and the game takes its input: free play, with its texts.
    browser.eval("Module.testClockMs = null")
    # The first click into the canvas takes the pointer lock and is not the game's.
    page_test.click_at(browser, 100, 700)
    cdp.wait_for("the pointer lock after a click into the canvas",
                 lambda: page_test.locked(browser), limit=30)
    page_test.enter_free_play(browser, sc)
    page_test.check_no_abort(browser)
    print("page context: ok")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "kinesis.wasm")):
        print("context_test: %s has no kinesis.wasm (run scripts/build-web)" % folder)
        return 1
    server = cdp.Server(folder)
    browser = cdp.Browser()
    try:
        lost_and_restored(browser, server)
        return 0
    except AssertionError as e:
        print("page context: FAILED: %s" % e)
        for line in browser.console()[-15:]:
            print("  console: " + line)
        return 1
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    sys.exit(main())
