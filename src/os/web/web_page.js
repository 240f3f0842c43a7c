// The page's side of the web backend: message boxes as a dialog. index.html gives the
// elements (#box, #box-title, #box-text, #box-ok); without them the text goes to the console
// and the box counts as answered.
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
    }
    ok.addEventListener('click', answer);
    // Return answers it before the game's own key handling sees the key.
    window.addEventListener('keydown', answer, true);
    ok.focus();
  },
  kinesis_box_open: function () {
    return Module.boxOpen ? 1 : 0;
  },

  // The browser gives a lost WebGL context back only when the loss's default is prevented.
  // While it is lost a notice covers the canvas: index.html's #context-lost if it has one,
  // else one made here. The page counts losses and restores (tests).
  kinesis_context_watch: function () {
    var canvas = Module['canvas'];
    if (!canvas || canvas.kinesisWatched) return;
    canvas.kinesisWatched = true;
    Module.contextNotice = function (show) {
      var n = document.getElementById('context-lost');
      if (!n && show) {
        n = document.createElement('div');
        n.id = 'context-lost';
        n.setAttribute('role', 'status');
        n.style.cssText = 'position:fixed;inset:0;align-items:center;justify-content:center;' +
          'background:rgba(0,0,0,.8);color:#ddd;font:16px sans-serif;text-align:center;padding:1em';
        n.textContent = 'Görüntü kayboldu: tarayıcı ekran kartı bağlamını geri verince oyun ' +
          'kaldığı yerden sürer…';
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
