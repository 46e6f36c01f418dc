// The DOM side of the web backend (an Emscripten JS library): the page's
// elements by their place in the window's description, the browser's input
// queued for the runtime's event loop, and the page's message box.
//
// Input is taken from the page's first paint, before this script and the
// wasm have arrived (the page's own script, early.js, keeps it until this
// runs, and its rules for keys are this one's): a press made then waits in
// the queue and is answered once the runtime has attached to the page.
//
// The kinds of event posted to the loop are the runtime's: the build gives
// their numbers to both (platform/web/CMakeLists.txt).
mergeInto(LibraryManager.library, {
  $jadwalPage__postset: 'jadwalPage.listen();',
  $jadwalPage: {
    // Made by listen(): the library's objects are written out as source,
    // which keeps no Map or Set.
    elements: null,  // by place
    places: null,  // element -> place
    letters: null,  // the access letters the page's buttons show
    queue: null,
    wake: null,  // the loop's wait, while it waits
    ended: false,

    listen: function() {
      var page = jadwalPage;
      page.elements = [];
      page.places = new Map();
      page.letters = new Set();
      page.queue = [];
      // What the page's own script kept of the presses made before this
      // one ran (page.cpp), its listeners gone from here on.
      var early = window.jadwalEarly ? window.jadwalEarly() : [];
      // A press on the window outside its controls leaves the focus where
      // it was, as on the desktop.
      document.addEventListener('mousedown', function(event) {
        if (!event.target.closest('button, input, dialog'))
          event.preventDefault();
      });
      document.addEventListener('click', page.press);
      // Before the page's own handling: Tab moves within the window and
      // wraps, which a browser does not do by itself.
      document.addEventListener('keydown', function(event) {
        page.key(event, document.activeElement);
      }, true);
      for (var button of document.querySelectorAll('[aria-keyshortcuts]'))
        page.letters.add(button.getAttribute('aria-keyshortcuts').slice(-1));
      // The site kept for use offline, where the browser allows workers
      // (https, or this machine).
      if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('sw.js').catch(function() {});
      // In the order they came, each once; what the browser would have done
      // with them was stopped when they came.
      for (var kept of early) {
        if (kept[0].type === 'click') page.press(kept[0]);
        else if (kept[0].type === 'keydown') page.key(kept[0], kept[1]);
      }
    },

    press: function(event) {
      var page = jadwalPage;
      var button = event.target.closest && event.target.closest('button');
      if (!button || page.ended || page.box().open) return;
      page.post({kind: {{{ JADWAL_PAGE_CLICK }}}, element: button});
    },

    // focused: where the focus was when the key came.
    key: function(event, focused) {
      var page = jadwalPage;
      if (page.ended) return;
      var rule = window.jadwalKeyRule(event);
      // A held Enter or Space presses once: its repeats answer nothing,
      // neither on a button nor in a box that the first press opened.
      if (rule === 'held') {
        event.preventDefault();
        return;
      }
      if (page.box().open) {
        page.boxKey(event);
        return;
      }
      if (rule === 'tab') {
        event.preventDefault();
        page.post({kind: {{{ JADWAL_PAGE_TAB }}}, element: focused,
                   backwards: event.shiftKey});
        return;
      }
      if (rule === 'letter') {
        var letter = event.key.toUpperCase();
        // Alt with a letter no button has is nobody's key, as on the
        // desktop: it types nothing.
        event.preventDefault();
        if (page.letters.has(letter))
          page.post({kind: {{{ JADWAL_PAGE_ACCESS_KEY }}}, element: focused,
                     letter: letter});
      }
    },

    post: function(event) {
      jadwalPage.queue.push(event);
      if (jadwalPage.wake) {
        var wake = jadwalPage.wake;
        jadwalPage.wake = null;
        wake();
      }
    },

    placeOf: function(element) {
      var place = jadwalPage.places.get(element);
      return place === undefined ? -1 : place;
    },

    box: function() { return document.getElementById('box'); },

    // Tab and Shift+Tab go round the box's buttons; Esc is the dialog's
    // own cancel.
    boxKey: function(event) {
      if (event.key !== 'Tab') return;
      event.preventDefault();
      var buttons = Array.from(jadwalPage.box().querySelectorAll('button'))
                        .filter(function(b) { return !b.hidden; });
      var at = buttons.indexOf(document.activeElement);
      var step = event.shiftKey ? buttons.length - 1 : 1;
      buttons[(Math.max(at, 0) + step) % buttons.length].focus();
    },
  },

  jadwal_attach__deps: ['$jadwalPage'],
  jadwal_attach: function(place, name, length, tag) {
    var element = document.getElementById(UTF8ToString(name, length));
    tag = UTF8ToString(tag);
    if (!element || (tag && element.tagName !== tag)) return 0;
    jadwalPage.elements[place] = element;
    jadwalPage.places.set(element, place);
    return 1;
  },

  jadwal_ready__deps: ['$jadwalPage'],
  jadwal_ready: function() {
    document.documentElement.classList.add('ready');
  },

  jadwal_next_event__deps: ['$jadwalPage', '$Asyncify'],
  jadwal_next_event: function(kind, place, backwards, letter) {
    var page = jadwalPage;
    return Asyncify.handleSleep(function(wakeUp) {
      function deliver() {
        var event = page.queue.shift();
        HEAP32[kind >> 2] = event.kind;
        HEAP32[place >> 2] = page.placeOf(event.element);
        HEAP32[backwards >> 2] = event.backwards ? 1 : 0;
        HEAP32[letter >> 2] = event.letter ? event.letter.charCodeAt(0) : 0;
        wakeUp();
      }
      if (page.queue.length) deliver();
      else page.wake = deliver;
    });
  },

  jadwal_focus__deps: ['$jadwalPage'],
  jadwal_focus: function(place) { jadwalPage.elements[place].focus(); },

  jadwal_put__deps: ['$jadwalPage'],
  jadwal_put: function(place, text, length) {
    var input = jadwalPage.elements[place];
    if (!input || !input.isConnected) return 0;
    input.value = UTF16ToString(text, length * 2);
    // As on Windows: the caret, and so the view, at the start of a long
    // text.
    input.setSelectionRange(0, 0);
    input.scrollLeft = 0;
    // Told once to a screen reader: the input's value is not a live region.
    var news = document.getElementById(input.id + '-news');
    if (news) news.textContent = input.value;
    return 1;
  },

  jadwal_ask__deps: ['$jadwalPage', '$Asyncify'],
  // icon: the name the page's styles give its picture, or empty. Answers 1
  // for OK, 0 for Cancel.
  jadwal_ask: function(title, titleLength, prompt, promptLength, icon,
                       withCancel) {
    var box = jadwalPage.box();
    return Asyncify.handleSleep(function(wakeUp) {
      document.getElementById('box-title').textContent =
          UTF16ToString(title, titleLength * 2);
      document.getElementById('box-text').textContent =
          UTF16ToString(prompt, promptLength * 2);
      box.dataset.icon = UTF8ToString(icon);
      var ok = document.getElementById('box-ok');
      var cancel = document.getElementById('box-cancel');
      cancel.hidden = !withCancel;
      function answer(value) {
        ok.onclick = cancel.onclick = box.oncancel = null;
        box.close();
        wakeUp(value);
      }
      ok.onclick = function() { answer(1); };
      cancel.onclick = function() { answer(0); };
      // Esc: Cancel, or OK when there is no Cancel.
      box.oncancel = function(event) {
        event.preventDefault();
        answer(withCancel ? 0 : 1);
      };
      box.showModal();
      ok.focus();
    });
  },

  jadwal_end__deps: ['$jadwalPage', '$Asyncify'],
  jadwal_end: function() {
    // The window goes at once, and with it everything that takes input;
    // a window that script or an installed app opened closes.
    jadwalPage.ended = true;
    document.body.remove();
    window.close();
    // The program waits here for ever: nothing of it runs any more.
    return Asyncify.handleSleep(function() {});
  },
});
