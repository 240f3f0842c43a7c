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
});
