// The DOM side of the web backend (an Emscripten JS library): the page's
// elements by their place in the window's description, the browser's input
// delivered to the program as it comes, and the page's message box.
//
// Input is taken from the page's first paint, before this script and the
// wasm have arrived (the page's own script, early.js, keeps it until the
// runtime has attached to the page, and its rules for keys are this one's):
// each press made then is answered afterwards, in turn, as if it were made
// then.
//
// The kinds of event delivered are the runtime's: the build gives their
// numbers to both (platform/web/CMakeLists.txt).
mergeInto(LibraryManager.library, {
  $jadwalPage__postset: 'jadwalPage.listen();',
  $jadwalPage: {
    // Made by listen(): the library's objects are written out as source,
    // which keeps no Map or Set.
    elements: null,  // by place
    places: null,  // element -> place
    letters: null,  // the access letters the page's buttons show
    surface: 0,  // the program's page, to deliver to, once it takes events
    busy: false,  // while the program handles an event
    early: null,  // the presses kept before the runtime attached, not yet
                  // answered: [event, the focused element then]
    histories: null,  // text input -> its undo history
    news: null,  // text input -> its live region
    decoder: null,  // the program's texts, UTF-16
    boxElement: null,  // the message box, once found
    answerCancel: null,  // Esc on the message box, while it is up
    spaced: false,  // whether the last news ended in a space
    ended: false,

    listen: function() {
      var page = jadwalPage;
      page.elements = [];
      page.places = new Map();
      page.letters = new Set();
      page.early = [];
      page.histories = new Map();
      page.news = new Map();
      page.decoder = new TextDecoder('utf-16le');
      // The site kept for use offline, where the browser allows workers
      // (https, or this machine).
      if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('sw.js').catch(function() {});
    },

    // The runtime has attached to the page: its input is the runtime's from
    // here on. Until now the page's own script kept every press (early.js),
    // also after this script had run, while the wasm was still on its way.
    attach: function() {
      var page = jadwalPage;
      page.early = window.jadwalEarly ? window.jadwalEarly() : [];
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
      document.addEventListener('beforeinput', page.beforeInput, true);
      document.addEventListener('input', page.input, true);
      for (var button of document.querySelectorAll('[aria-keyshortcuts]'))
        page.letters.add(button.getAttribute('aria-keyshortcuts').slice(-1));
      // The kept presses start from where the focus was at the first.
      var first = page.early.length && page.early[0][1];
      if (first && first.focus) first.focus();
    },

    // The kept presses, each answered as if it were made now, in turn: by
    // the window, or by the message box that an earlier one opened.
    replay: function() {
      var page = jadwalPage;
      while (page.early.length && !page.ended) {
        var event = page.early.shift()[0];
        if (event.type === 'click') {
          var control = event.target.closest &&
                        event.target.closest('button, input');
          if (!control || box.open) continue;
          // A pointer's press took the focus when it came.
          if (event.detail) control.focus();
          page.press(event);
        } else if (event.type === 'keydown') {
          page.replayKey(event);
        }
      }
    },

    replayKey: function(event) {
      var page = jadwalPage;
      var focused = document.activeElement;
      var box = page.box();
      var plain = !event.altKey && !event.ctrlKey && !event.metaKey;
      if (event.repeat) return;
      // Enter and Space pressed a button: the one that has the focus now.
      var pressed = plain && (event.key === 'Enter' || event.key === ' ') &&
                    event.target.tagName === 'BUTTON' && focused &&
                    focused.tagName === 'BUTTON';
      if (box.open) {
        if (plain && event.key === 'Escape') page.answerCancel();
        else if (pressed && box.contains(focused)) focused.click();
        else if (event.key === 'Tab') page.boxKey(event);
      } else if (pressed) {
        page.post({kind: {{{ JADWAL_PAGE_CLICK }}}, element: focused});
      } else {
        page.key(event, focused);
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

    // The result box's own undo. The browser keeps one history of edits
    // for the page, which outlives a text the program puts: its steps,
    // undone on that text, splice the two. Its undo and redo still run (it
    // offers them only while it has steps), but what they leave is put
    // right at once from the page's own history, kept beside the box's
    // text as it truly is: a put starts it afresh, as on the desktop; a
    // step is the span an edit changed (a long paste costs its own length
    // once, not a copy of the text at every step), and a run of typing or
    // deleting is one step, as the browser makes it.
    historyOf: function(input) {
      var page = jadwalPage;
      var history = page.histories.get(input);
      if (!history) {
        history = {undo: [], redo: [], text: input.value, selection: null,
                   before: null, typing: false};
        page.histories.set(input, history);
      }
      return history;
    },

    selectionOf: function(input) {
      return [input.selectionStart, input.selectionEnd];
    },

    restart: function(input) {
      var history = jadwalPage.historyOf(input);
      history.undo = [];
      history.redo = [];
      history.text = input.value;
      history.typing = false;
    },

    beforeInput: function(event) {
      if (event.target.tagName === 'INPUT')
        jadwalPage.historyOf(event.target).before =
            jadwalPage.selectionOf(event.target);
    },

    input: function(event) {
      var page = jadwalPage;
      var input = event.target;
      var type = event.inputType;
      if (input.tagName !== 'INPUT') return;
      var history = page.historyOf(input);
      var selection = history.before || page.selectionOf(input);
      history.before = null;
      if (type === 'historyUndo' || type === 'historyRedo') {
        var undo = type === 'historyUndo';
        var step = (undo ? history.undo : history.redo).pop();
        var text = history.text;
        if (step) {
          (undo ? history.redo : history.undo).push(step);
          var from = undo ? step.inserted : step.removed;
          text = text.slice(0, step.at) + (undo ? step.removed : step.inserted) +
                 text.slice(step.at + from.length);
          history.text = text;
        }
        input.value = text;
        var at = step ? (undo ? step.selectionBefore : step.selectionAfter) :
                        [text.length, text.length];
        input.setSelectionRange(at[0], at[1]);
        history.typing = false;
        return;
      }
      // The span this edit changed: what is alike before and after it
      // is kept out.
      var before = history.text;
      var after = input.value;
      var shorter = Math.min(before.length, after.length);
      var head = 0;
      while (head < shorter && before.charCodeAt(head) === after.charCodeAt(head))
        ++head;
      var tail = 0;
      while (tail < shorter - head &&
             before.charCodeAt(before.length - 1 - tail) ===
                 after.charCodeAt(after.length - 1 - tail))
        ++tail;
      var edit = {at: head, removed: before.slice(head, before.length - tail),
                  inserted: after.slice(head, after.length - tail),
                  selectionBefore: selection,
                  selectionAfter: page.selectionOf(input)};
      history.text = after;
      history.redo = [];
      var typing = type === 'insertText' ||
                   type === 'deleteContentBackward' ||
                   type === 'deleteContentForward';
      var last = history.typing && typing &&
                 history.undo[history.undo.length - 1];
      history.typing = typing;
      if (!last || !page.extend(last, edit)) history.undo.push(edit);
    },

    // One more key of a run of typing or deleting, where it continues the
    // run's last step: that step, grown to cover it.
    extend: function(step, edit) {
      var end = step.at + step.inserted.length;
      if (!edit.removed && edit.at === end) {
        step.inserted += edit.inserted;  // typing on
      } else if (!edit.inserted && edit.at + edit.removed.length === end) {
        // Backspace: the run's own letters first, then what was before it.
        var own = Math.min(edit.removed.length, step.inserted.length);
        step.inserted = step.inserted.slice(0, step.inserted.length - own);
        step.removed = edit.removed.slice(0, edit.removed.length - own) +
                       step.removed;
        step.at = Math.min(step.at, edit.at);
      } else if (!edit.inserted && edit.at === end) {
        step.removed += edit.removed;  // Delete
      } else {
        return false;
      }
      step.selectionAfter = edit.selectionAfter;
      return true;
    },

    // To the program at once. None comes while it handles one or waits for
    // the message box's answer (the box is modal, and its keys are its own),
    // before it has started or once it has ended.
    post: function(event) {
      var page = jadwalPage;
      if (!page.surface || page.busy || page.answerCancel || page.ended)
        return;
      page.busy = true;
      _jadwal_deliver(page.surface, event.kind, page.placeOf(event.element),
                      event.backwards ? 1 : 0,
                      event.letter ? event.letter.charCodeAt(0) : 0);
      page.busy = false;
    },

    placeOf: function(element) {
      var place = jadwalPage.places.get(element);
      return place === undefined ? -1 : place;
    },

    box: function() {
      return jadwalPage.boxElement ||
             (jadwalPage.boxElement = document.getElementById('box'));
    },

    // A text of the program's: `length` UTF-16 units at `at`, decoded at
    // once (not looked through for its end in script first).
    text: function(at, length) {
      return jadwalPage.decoder.decode(HEAPU16.subarray(at >> 1,
                                                        (at >> 1) + length));
    },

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
    if (tag === 'INPUT') {
      var news = document.getElementById(element.id + '-news');
      if (news) jadwalPage.news.set(element, news);
    }
    return 1;
  },

  jadwal_ready__deps: ['$jadwalPage'],
  jadwal_ready: function() {
    jadwalPage.attach();
    document.documentElement.classList.add('ready');
  },

  // The program has started: the page's events go to it from here, the
  // kept ones first, once its start has returned to the browser. Its start
  // ends here, its stack (and the page's surface on it) left as it is.
  jadwal_serve__deps: ['$jadwalPage', 'jadwal_deliver',
                       'emscripten_exit_with_live_runtime'],
  jadwal_serve: function(surface) {
    var page = jadwalPage;
    queueMicrotask(function() {
      page.surface = surface;
      page.replay();
    });
    _emscripten_exit_with_live_runtime();
  },

  jadwal_focus__deps: ['$jadwalPage'],
  jadwal_focus: function(place) { jadwalPage.elements[place].focus(); },

  jadwal_put__deps: ['$jadwalPage'],
  jadwal_put: function(place, text, length) {
    var input = jadwalPage.elements[place];
    if (!input || !input.isConnected) return 0;
    input.value = jadwalPage.text(text, length);
    // As on Windows: the caret, and so the view, at the start of a long
    // text. A box without the focus shows its start by itself; one with it
    // keeps the view at the end the new value's caret had, and is moved
    // back (which lays the page out at once, so only then).
    input.setSelectionRange(0, 0);
    if (input === document.activeElement) input.scrollLeft = 0;
    jadwalPage.restart(input);
    // Told once to a screen reader: the input's value is not a live region.
    // Each put is a paragraph of its own, so that readers hear an insertion
    // even when the text is the one already there; and every other put ends
    // in a space, which no reader speaks, as Orca drops an insertion of the
    // same text as the one before it as a duplicate.
    var news = jadwalPage.news.get(input);
    if (news) {
      var told = document.createElement('p');
      jadwalPage.spaced = !jadwalPage.spaced;
      told.textContent = input.value + (jadwalPage.spaced ? ' ' : '');
      news.replaceChildren(told);
    }
    return 1;
  },

  jadwal_ask__deps: ['$jadwalPage', '$Asyncify'],
  // icon: the name the page's styles give its picture, or empty. Answers 1
  // for OK, 0 for Cancel.
  jadwal_ask: function(title, titleLength, prompt, promptLength, icon,
                       withCancel) {
    var box = jadwalPage.box();
    // The last news leaves the page's tree while the box is up and would
    // be told again when it comes back: the news is gone once the box asks.
    for (var news of document.querySelectorAll('.news'))
      news.replaceChildren();
    // A report of a start that failed comes before the runtime attached:
    // the program is there all the same, and the box is its to answer.
    if (window.jadwalEarly) window.jadwalEarly();
    return Asyncify.handleSleep(function(wakeUp) {
      document.getElementById('box-title').textContent =
          jadwalPage.text(title, titleLength);
      document.getElementById('box-text').textContent =
          jadwalPage.text(prompt, promptLength);
      box.dataset.icon = UTF8ToString(icon);
      var ok = document.getElementById('box-ok');
      var cancel = document.getElementById('box-cancel');
      cancel.hidden = !withCancel;
      function answer(value) {
        var page = jadwalPage;
        ok.onclick = cancel.onclick = box.oncancel = null;
        page.answerCancel = null;
        box.close();
        // The program goes on from its question, handling the event that
        // asked.
        page.busy = true;
        wakeUp(value);
        page.busy = false;
      }
      ok.onclick = function() { answer(1); };
      cancel.onclick = function() { answer(0); };
      // Esc: Cancel, or OK when there is no Cancel.
      jadwalPage.answerCancel = function() { answer(withCancel ? 0 : 1); };
      box.oncancel = function(event) {
        event.preventDefault();
        jadwalPage.answerCancel();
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
