"""Reading the game's screen from screenshots of the page's canvas. The tests size the page
so that the canvas is 1024 x 768 (page_test.fit_viewport), so a pixel of the picture is a
pixel of the game. The layout and colours are those
of the Xvfb end-to-end tests (tests/e2e/lib_xvfb.sh). The page decodes the PNG itself (into a
2D canvas of its own), and counts there: a shot stays in the page under a name."""
import base64
import json

FREE_PLAY_BUTTON = (350, 220, 450, 60)
EXIT_BUTTON = (350, 380, 450, 60)
FREE_PLAY_TITLE = (50, 16, 230, 90)
FREE_PLAY_LINES = (610, 20, 390, 85)
POWER_BAR = (50, 700, 900, 40)
SCENE_VIEW = (0, 120, 1024, 560)
# The table and floor; the lit walls above them change with time by themselves.
TABLE_VIEW = (0, 400, 1024, 280)
OVERVIEW_TABLE = (0, 300, 1024, 468)  # the table as the overview shows it, below the walls
BAR_CAP_END = POWER_BAR[0] + POWER_BAR[2]  # where the bar ends at the power's cap

# Conditions on a pixel's r, g, b (JavaScript).
WHITE = "r > 240 && g > 240 && b > 240"
RED_TEXT = "r > 200 && g < 150 && b < 160 && r - g > 100"
BAR_RED = "r > 180 && r < 225 && g < 30 && b < 30"

HELPERS = r"""
window.__shots = window.__shots || {};
window.__decode = function (name, b64) {
  return new Promise(function (done, fail) {
    var img = new Image();
    img.onload = function () {
      var c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      var g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      window.__shots[name] = g.getImageData(0, 0, img.width, img.height);
      done([img.width, img.height]);
    };
    img.onerror = function () { fail('screenshot did not decode'); };
    img.src = 'data:image/png;base64,' + b64;
  });
};
window.__count = function (name, x0, y0, w, h, cond) {
  var s = window.__shots[name], d = s.data, n = 0, f = new Function('r', 'g', 'b', 'return ' + cond);
  for (var y = y0; y < y0 + h; y++)
    for (var x = x0; x < x0 + w; x++) {
      var i = (y * s.width + x) * 4;
      if (f(d[i], d[i + 1], d[i + 2])) n++;
    }
  return n;
};
window.__barEnd = function (name, x0, y0, w, h, cond) {
  var s = window.__shots[name], d = s.data, end = x0, y = y0 + (h >> 1);
  var f = new Function('r', 'g', 'b', 'return ' + cond);
  for (var x = x0; x < x0 + w; x++) {
    var i = (y * s.width + x) * 4;
    if (f(d[i], d[i + 1], d[i + 2])) end = x + 1;
  }
  return end;
};
window.__diff = function (a, b, x0, y0, w, h, fuzz) {
  var p = window.__shots[a].data, q = window.__shots[b].data, W = window.__shots[a].width, n = 0;
  for (var y = y0; y < y0 + h; y++)
    for (var x = x0; x < x0 + w; x++) {
      var i = (y * W + x) * 4;
      if (Math.abs(p[i] - q[i]) > fuzz || Math.abs(p[i + 1] - q[i + 1]) > fuzz ||
          Math.abs(p[i + 2] - q[i + 2]) > fuzz) n++;
    }
  return n;
};
// PSNR in dB of a shot's RGB against a picture of the same size given as base64 RGB bytes
// (rows top-down), with the count of pixels off by more than 8 in a channel.
window.__psnr = function (name, b64) {
  var s = window.__shots[name], d = s.data, W = s.width, H = s.height, raw = atob(b64);
  if (raw.length !== W * H * 3) return null;
  var sum = 0, far = 0;
  for (var y = 0; y < H; y++) {
    for (var x = 0; x < W; x++) {
      var i = (y * W + x) * 4, j = (y * W + x) * 3, off = 0;
      for (var c = 0; c < 3; c++) {
        var e = d[i + c] - raw.charCodeAt(j + c);
        sum += e * e;
        if (e > 8 || e < -8) off = 1;
      }
      far += off;
    }
  }
  var mse = sum / (W * H * 3);
  return [mse ? 10 * Math.log10(255 * 255 / mse) : 99, far];
};
"""


class Screen:
    def __init__(self, browser):
        self.b = browser
        self.b.eval(HELPERS)
        self.n = 0

    def shot(self, name=None):
        self.n += 1
        name = name or "shot%d" % self.n
        # The canvas alone, at the game's size: the page's own controls are outside the picture.
        r = self.b.eval("(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
                        "return [r.x, r.y, r.width, r.height];})()")
        png = self.b.call("Page.captureScreenshot", format="png",
                          clip={"x": r[0], "y": r[1], "width": r[2], "height": r[3],
                                "scale": 1024.0 / r[2]})["data"]
        self.b.eval(HELPERS)  # a reload forgets them
        size = self.b.eval("window.__decode(%s, %s)" % (json.dumps(name), json.dumps(png)))
        if size != [1024, 768]:
            raise AssertionError("the screenshot is %r, not 1024 x 768" % (size,))
        return name

    def count(self, name, rect, cond):
        return self.b.eval("window.__count(%s, %d, %d, %d, %d, %s)" %
                           ((json.dumps(name),) + tuple(rect) + (json.dumps(cond),)))

    def bar_end(self, name):
        return self.b.eval("window.__barEnd(%s, %d, %d, %d, %d, %s)" %
                           ((json.dumps(name),) + POWER_BAR + (json.dumps(BAR_RED),)))

    def difference(self, a, b, rect=SCENE_VIEW, fuzz=20):
        return self.b.eval("window.__diff(%s, %s, %d, %d, %d, %d, %d)" %
                           ((json.dumps(a), json.dumps(b)) + tuple(rect) + (fuzz,)))

    def psnr(self, name, rgb):
        """PSNR (dB, 99 when identical) of shot `name` against top-down RGB bytes, and the
        number of pixels off by more than 8."""
        r = self.b.eval("window.__psnr(%s, %s)" %
                        (json.dumps(name), json.dumps(base64.b64encode(rgb).decode())))
        if r is None:
            raise AssertionError("the reference is not the shot's size")
        return r
