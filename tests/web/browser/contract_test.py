"""The platform contract on the web backend, in headless Chromium: the cases of
tests/contract built as a page (scripts/build-web writes tree/contract/), their gtest output
read from the console, their result from the page. While a case shows a message box, Return
is pressed on it through the browser, as a player answers it.

    contract_test.py FOLDER      FOLDER: scripts/build-web's tree/contract
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

STATE = ("JSON.stringify(window.Module ? [!!Module.testsEnded, Module.testsResult, "
         "Module.aborted || null, (function () { var b = document.getElementById('box'); "
         "return !!(b && !b.hidden && Module.boxWanted && "
         "document.getElementById('box-title').textContent === Module.boxWanted); })()] : null)")


def run(folder):
    server = cdp.Server(folder)
    browser = cdp.Browser()
    try:
        browser.call("Page.navigate", url=server.url("contract.html"))
        started = time.monotonic()
        end = started + 900
        state = None
        while time.monotonic() < end:
            if time.monotonic() > started + 180 and not any(
                    line.startswith("[==========] Running") for line in browser.console()):
                raise AssertionError("the contract cases did not start within 180 s")
            raw = browser.eval(STATE)
            state = raw and json.loads(raw)
            if state and state[2]:
                raise AssertionError("the page aborted: %s" % state[2])
            if state and state[0]:
                break
            if state and state[3]:
                # The box asked for is up: the player presses Return on it.
                browser.key("Enter", "Enter", 13, hold=0.05)
            time.sleep(0.1)
        else:
            raise AssertionError("the contract cases did not end within 900 s (last: %r)" % state)
        lines = browser.console()
        summary = False
        for line in lines:
            if line.startswith("[==========]") and "ran." in line:
                summary = True
            if summary or line.startswith("[  FAILED  ]"):
                print("contract web: " + line)
        if not summary:
            raise AssertionError("no gtest summary on the console")
        if state[1] != 0:
            for line in lines:
                print("  console: " + line)
            raise AssertionError("gtest ended with %s" % state[1])
        print("contract web: ok")
    finally:
        browser.close()
        server.close()


def main():
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "contract_web.wasm")):
        print("contract_test: %s has no contract_web.wasm (run scripts/build-web)" % folder)
        return 1
    try:
        run(folder)
    except AssertionError as e:
        print("contract web: FAILED: %s" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
