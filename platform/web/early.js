// In the page itself, so that it runs before the page paints: the presses
// made before the runtime's script has run, kept for it (dom.js takes them
// and answers each in turn). What the browser itself would do with them is
// stopped here, by the rules the script then follows too.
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
  function keep(event) {
    if (event.type === 'mousedown') {
      if (!event.target.closest('button, input, dialog'))
        event.preventDefault();
      return;
    }
    if (event.type === 'keydown' && window.jadwalKeyRule(event))
      event.preventDefault();
    kept.push([event, document.activeElement]);
  }
  kinds.forEach(function (kind) {
    document.addEventListener(kind, keep, true);
  });
  window.jadwalEarly = function () {
    kinds.forEach(function (kind) {
      document.removeEventListener(kind, keep, true);
    });
    return kept;
  };
})();
