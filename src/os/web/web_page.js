// The page's side of the web backend: message boxes as a dialog, and the page's pointer.
// index.html gives the elements (#box, #box-title, #box-text, #box-ok) and Module.pointer;
// without the dialog the text goes to the console and the box counts as answered, without
// the pointer SDL's mouse is the mouse.
mergeInto(LibraryManager.library, {
  // SDL's audio needs these two from the runtime; they come in with the dialog.
  kinesis_box_show__deps: ['$autoResumeAudioContext', '$dynCall'],
  kinesis_box_show: function (title, text, icon) {
    var t = UTF8ToString(title), b = UTF8ToString(text);
    var box = document.getElementById('box');
    Module.boxOpen = false;
    if (!box) { console.log('box: ' + t + ': ' + b); return; }
    document.getElementById('box-title').textContent = t;
    document.getElementById('box-text').textContent = b;
    box.dataset.icon = String(icon);
    // The pointer lock goes while the box waits, so that its button can be clicked.
    if (Module.releasePointer) Module.releasePointer();
    Module.boxOpen = true;
    Module.boxesShown = (Module.boxesShown || 0) + 1;
    box.hidden = false;
    var ok = document.getElementById('box-ok');
    function answer(e) {
      if (e.type === 'keydown' && e.key !== 'Enter') return;
      e.preventDefault();
      e.stopPropagation();
      ok.removeEventListener('click', answer);
      window.removeEventListener('keydown', answer, true);
      box.hidden = true;
      Module.boxOpen = false;
      Module.boxesAnswered = (Module.boxesAnswered || 0) + 1;
      if (Module.onBoxAnswered) Module.onBoxAnswered();
    }
    ok.addEventListener('click', answer);
    // Return answers it before the game's own key handling sees the key.
    window.addEventListener('keydown', answer, true);
    ok.focus();
  },
  // The page's pointer (index.html's Module.pointer), as web_host.cpp reads it.
  kinesis_pointer_read: function (out) {
    var P = Module.pointer;
    if (!P) return 0;
    var dx = Math.trunc(P.dx), dy = Math.trunc(P.dy);
    P.dx -= dx;
    P.dy -= dy;
    var v = [dx, dy, Math.round(P.x), Math.round(P.y), P.follow ? 1 : 0, P.buttons | P.pressed,
             Module.canvas.width, Module.canvas.height];
    P.pressed = 0;  // a press shorter than a frame is seen down once
    for (var i = 0; i < 8; i++) HEAP32[(out >> 2) + i] = v[i];
    return 1;
  },
  kinesis_box_open: function () {
    return Module.boxOpen ? 1 : 0;
  },

  // The browser gives a lost WebGL context back only when the loss's default is prevented.
  // While it is lost a notice says so: in the page's note area (index.html), else over the
  // canvas in one made here. The page counts losses and restores (tests).
  kinesis_context_watch: function () {
    var canvas = Module['canvas'];
    if (!canvas || canvas.kinesisWatched) return;
    canvas.kinesisWatched = true;
    var text = 'Görüntü kayboldu; tarayıcı geri verince oyun kaldığı yerden sürecek. ' +
      '(The picture was lost; the game goes on where it was once the browser gives it back.)';
    Module.contextNotice = function (show) {
      // The page's own note area, inside its full screen, when it has one.
      if (window.kinesisPage) {
        window.kinesisPage.note('context', show ? text : null);
        return;
      }
      var n = document.getElementById('context-lost');
      if (!n && show) {
        n = document.createElement('div');
        n.id = 'context-lost';
        n.setAttribute('role', 'status');
        n.style.cssText = 'position:fixed;inset:0;align-items:center;justify-content:center;' +
          'background:rgba(0,0,0,.8);color:#ddd;font:16px sans-serif;text-align:center;padding:1em';
        n.textContent = text;
        document.body.appendChild(n);
      }
      if (n) n.style.display = show ? 'flex' : 'none';
    };
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      Module.contextLost = true;
      Module.contextLosses = (Module.contextLosses || 0) + 1;
      Module.contextNotice(true);
    }, false);
    canvas.addEventListener('webglcontextrestored', function () {
      Module.contextLost = false;
      Module.contextGivenBack = true;
    }, false);
  },
  kinesis_context_take_restore: function () {
    if (!Module.contextGivenBack || Module.contextLost) return 0;
    Module.contextGivenBack = false;
    return 1;
  },
  kinesis_context_restored: function () {
    Module.contextRestores = (Module.contextRestores || 0) + 1;
    Module.contextNotice(false);
  },
});
