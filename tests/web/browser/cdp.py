"""Headless Chromium driven over the DevTools protocol, serving a folder from a local port.

Everything is started here and ended here: the http server, the browser with a fresh profile.
Waits poll with generous limits and fail naming what did not come up."""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/")
        queue = self.server.faults.get(name)
        if not queue:
            return super().do_GET()
        fault = queue.pop(0)
        self.server.served_faults.append((name, fault))
        if fault == "missing":
            return self.send_error(404)
        with open(os.path.join(self.directory, name), "rb") as f:
            data = f.read()
        kind = self.guess_type(name)
        if fault == "truncate":
            data = data[:len(data) // 2]
        elif fault == "corrupt":
            data = bytearray(data)
            for i in range(len(data) // 3, len(data) // 3 + 64):
                data[i] ^= 0x5A
            data = bytes(data)
        elif fault == "html":
            data, kind = b"<!doctype html><title>404</title><p>Not here.</p>", "text/html"
        elif fault.startswith("type:"):
            kind = fault[5:]
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if fault == "stall":
            # A part, then nothing: the connection stays open without another byte.
            self.wfile.write(data[:len(data) // 4])
            self.wfile.flush()
            time.sleep(120)
            return
        self.wfile.write(data)


class Server:
    """A static file server for `folder` on a free port of 127.0.0.1. `faults` maps a file's
    name to the faults its next requests get, one each: "missing" (404), "truncate" (the first
    half), "corrupt" (64 bytes changed), "html" (a web page in its place), "stall" (a quarter,
    then silence), "type:MIME" (the file with that Content-Type)."""

    def __init__(self, folder, faults=None):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.httpd.faults = {k: list(v) for k, v in (faults or {}).items()}
        self.httpd.served_faults = []
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def wait_for(what, probe, limit=120.0, step=0.1):
    """Polls `probe` until it gives a true value; fails naming `what` after `limit` seconds."""
    end = time.monotonic() + limit
    last = None
    while time.monotonic() < end:
        last = probe()
        if last:
            return last
        time.sleep(step)
    raise AssertionError("%s did not come up within %.0f s (last: %r)" % (what, limit, last))


class Browser:
    def __init__(self, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="kinesis-chromium-")
        args = [shutil.which("chromium") or "chromium", "--headless=new",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--disable-quic",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--window-size=1024,768", "--user-data-dir=" + self.profile,
                "--remote-debugging-port=0"] + list(extra_args) + ["about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        env = dict(os.environ)
        env.pop("DISPLAY", None)  # never a display we did not start
        env.pop("WAYLAND_DISPLAY", None)
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, env=env)
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def port():
            if self.proc.poll() is not None:
                raise AssertionError("chromium ended with %s" % self.proc.returncode)
            try:
                with open(port_file) as f:
                    return int(f.readline())
            except (OSError, ValueError):
                return None

        self.port = wait_for("chromium's DevTools port", port)

        def page():
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                    return pages[0]["webSocketDebuggerUrl"] if pages else None
            except OSError:
                return None

        self.ws = websocket.create_connection(wait_for("chromium's page", page), timeout=120)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == mine:
                if "error" in msg:
                    raise AssertionError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def eval(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise AssertionError("page script failed: %s" % r["exceptionDetails"])
        return r["result"].get("value")

    def console(self):
        out = []
        for e in self.events:
            if e["method"] == "Runtime.consoleAPICalled":
                out.append(" ".join(str(a.get("value", a.get("description", "")))
                                    for a in e["params"]["args"]))
        return out

    def screenshot_png(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def touch(self, kind, points):
        """A touch event: kind touchStart, touchMove, touchEnd; points [(x, y, id), ...]."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 1, "radiusY": 1, "force": 1} for x, y, i in points])

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    def key(self, key, code, vk, hold=0.2):
        """Down, held for `hold` seconds (the game reads the keys' state once a frame), up."""
        self.call("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=code,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
        time.sleep(hold)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
