// In the page itself, so that it runs before the page paints: the presses
// made before the program is there, kept for it (dom.js takes them once the
// runtime has attached to the page, and answers each in turn). What the
// browser itself would do with them is stopped here, by the rules the script
// then follows too; so is the click that Enter or Space would make on a
// button, the key itself being kept.
//
// It also watches the start: when the program (at the page's end) does not
// arrive, is refused or fails, or the program is not there after a minute
// (longer than the slowest link takes to bring the site), the window is made
// inert and dimmed and the page says so (its notice, #trouble); the program
// taking the kept presses takes back a notice that only the time put up.
(function () {
  // What the window does with a key rather than the browser: a held Enter
  // or Space presses once ('held', its repeats answer nothing), Tab moves
  // within the window ('tab'), Alt with a letter is an access key
  // ('letter'); anything else is the browser's ('').
  window.jadwalKeyRule = function (event) {
    var key = event.key, plain = !event.ctrlKey && !event.metaKey;
    if (event.repeat && (key === 'Enter' || key === ' ')) return 'held';
    if (plain && key === 'Tab' && !event.altKey) return 'tab';
    if (plain && event.altKey && /^[a-z]$/i.test(key)) return 'letter';
    return '';
  };
  var kept = [];
  var kinds = ['mousedown', 'click', 'keydown'];
  var root = document.documentElement;
  function keep(event) {
    if (event.type === 'mousedown') {
      if (!event.target.closest('button, input, dialog'))
        event.preventDefault();
      return;
    }
    // Esc, kept for the question an earlier press may ask, would also stop
    // the page's load, and with it the program at the page's end.
    if (event.type === 'keydown' &&
        (window.jadwalKeyRule(event) || event.key === 'Escape' ||
         (event.key === 'Enter' || event.key === ' ') &&
             event.target.tagName === 'BUTTON'))
      event.preventDefault();
    kept.push([event, document.activeElement]);
  }
  function listen(on) {
    kinds.forEach(function (kind) {
      if (on) document.addEventListener(kind, keep, true);
      else document.removeEventListener(kind, keep, true);
    });
  }
  function show(failed) {
    var notice = document.getElementById('trouble');
    root.classList.toggle('failed', failed);
    if (notice) notice.hidden = !failed;
    for (var element of document.body.children)
      if (element !== notice) element.inert = failed;
  }
  function fail() {
    if (root.classList.contains('ready') ||
        root.classList.contains('failed')) return;
    listen(false);
    kept = [];
    if (document.body) show(true);
    else document.addEventListener('DOMContentLoaded', fail);
  }
  // A script that does not load or a page error; a picture that fails is no
  // failure.
  addEventListener('error', function (event) {
    if (!(event.target instanceof Element) ||
        event.target.tagName === 'SCRIPT') fail();
  }, true);
  addEventListener('unhandledrejection', fail);
  // The program comes at the page's end: a page whose end did not come, or
  // whose program's script the policy refused, has none once it is in.
  document.addEventListener('DOMContentLoaded', function () {
    if (!window.jadwalProgram) fail();
  });
  var late = setTimeout(fail, 60000);
  listen(true);
  // The program is there: the presses so far, once; the watch ends.
  window.jadwalEarly = function () {
    clearTimeout(late);
    listen(false);
    if (root.classList.contains('failed')) show(false);
    var taken = kept;
    kept = [];
    return taken;
  };
})();
