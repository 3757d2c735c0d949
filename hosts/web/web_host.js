// The browser's side of the web host: the canvas, the page's input events
// queued for the program's next wait, the local time of day. The events are
// the records of page_events.h: each macro kwadPage.Name.kValue in triple
// braces becomes that header's number when the program is linked
// (page_events.js). Emscripten reads such braces in comments too: keep them
// out of comments.
mergeInto(LibraryManager.library, {
  $kwadWeb: {
    canvas: null,
    context: null,
    image: null,
    events: [],  // records of page_events.h, taken by kwad_web_next_event
    title: 'Rolo Plumo',  // the page's title, less "(muted)"
    // While the program rests (kwad_web_rest), what wakes it.
    wake: null,
    // The canvas takes the largest 4:3 rectangle of the space the page
    // gives it (the viewport, less the bar of keys and buttons).
    layout: function() {
      var c = kwadWeb.canvas;
      var stage = c.parentElement;
      var w = stage.clientWidth, h = stage.clientHeight;
      var cw = Math.min(w, Math.floor(h * 4 / 3)), ch = Math.min(h, Math.floor(w * 3 / 4));
      c.style.width = cw + 'px';
      c.style.height = ch + 'px';
    },
    // The game has the keys while the focus is on the canvas or on nothing
    // else; a focused button keeps its own (Enter, Space, Tab).
    hasKeys: function(e) {
      return e.target === kwadWeb.canvas || e.target === document.body ||
             e.target === document.documentElement;
    },
    // Which of the game's keys the page takes from the browser: the host's
    // switches and the keys the PC types with. The rest keep what the browser
    // does with them (reload, find, the address bar, zoom, copy, help, Tab,
    // Escape leaving fullscreen), and the PC hears them as well.
    takesKey: function(e) {
      var k = e.key;
      if (k === 'F11' || (k === 'Enter' && e.altKey)) return true;
      if (e.ctrlKey && !e.altKey && !e.metaKey && (k === 'm' || k === 'M')) return true;
      if (e.ctrlKey || e.altKey || e.metaKey) return false;
      return k.length === 1 || kwadWeb.typingKeys.indexOf(k) >= 0;
    },
    typingKeys: ['Enter', 'Backspace', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'],
    // Queues a record of `kind` with its other fields 0, and returns it to
    // be filled by Field.
    record: function(kind) {
      var r = [];
      for (var i = 0; i < {{{ kwadPage.kRecordFields }}}; ++i) r.push(0);
      r[{{{ kwadPage.Field.kKind }}}] = kind;
      kwadWeb.events.push(r);
      kwadWeb.nudge();
      return r;
    },
    // Ends a rest once the event that calls it is over (and its record
    // filled): the program runs from the page's own job, not inside a listener.
    nudge: function() {
      var wake = kwadWeb.wake;
      if (!wake) return;
      kwadWeb.wake = null;
      Promise.resolve().then(wake);
    },
    // The audio context runs only while there is sound to play: a second
    // after the last has played it is suspended, and any sound, or a click or
    // key (which comes before the game's tone), resumes it at once.
    audioWanted: function() {
      var au = kwadWeb.audio;
      clearTimeout(au.idle);
      au.idle = null;
      if (au.asleep || au.context.state !== 'running') {
        au.asleep = false;
        au.context.resume();
      }
    },
    audioSilent: function() {
      var au = kwadWeb.audio;
      clearTimeout(au.idle);
      au.idle = setTimeout(function() {
        au.idle = null;
        if (au.sources.length) return;
        au.asleep = true;
        au.context.suspend();
      }, 1000);
    },
    pointer: function(e) {
      var box = kwadWeb.canvas.getBoundingClientRect();
      var r = kwadWeb.record({{{ kwadPage.PageEvent.kPointer }}});
      r[{{{ kwadPage.Field.kPointerX }}}] = Math.floor(e.clientX - box.left);
      r[{{{ kwadPage.Field.kPointerY }}}] = Math.floor(e.clientY - box.top);
      r[{{{ kwadPage.Field.kShownWidth }}}] = Math.floor(box.width);
      r[{{{ kwadPage.Field.kShownHeight }}}] = Math.floor(box.height);
    },
    button: function(e, down) {
      var r = kwadWeb.record({{{ kwadPage.PageEvent.kButton }}});
      r[{{{ kwadPage.Field.kButton }}}] = e.button;
      r[{{{ kwadPage.Field.kButtonDown }}}] = down ? 1 : 0;
    },
  },

  // void kwad_web_open(int width, int height)
  kwad_web_open__deps: ['$kwadWeb'],
  kwad_web_open: function(width, height) {
    // The audio context starts suspended; browsers let the first click or
    // key start it.
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context) {
      var a = new Context();
      var gain = a.createGain();
      gain.connect(a.destination);
      // `started` once a click or key let it run; `asleep` while suspended
      // for silence; `idle` the timer that suspends it.
      kwadWeb.audio = {context: a, gain: gain, next: 0, sources: [], started: false,
                       asleep: false, idle: null};
      a.addEventListener('statechange', function() {
        if (a.state === 'running') kwadWeb.audio.started = true;
      });
      var gesture = function() {
        var au = kwadWeb.audio;
        if (!au) return;  // the game has ended
        kwadWeb.audioWanted();
        if (!au.sources.length) kwadWeb.audioSilent();
      };
      window.addEventListener('pointerdown', gesture);
      window.addEventListener('keydown', gesture);
    }
    var c = document.getElementById('screen');
    c.width = width;
    c.height = height;
    kwadWeb.canvas = c;
    kwadWeb.context = c.getContext('2d', {alpha: false});
    kwadWeb.image = kwadWeb.context.createImageData(width, height);
    kwadWeb.layout();
    // Any change of the space given: the window, fullscreen, the bar.
    new ResizeObserver(function() {
      kwadWeb.layout();
      kwadWeb.nudge();
    }).observe(c.parentElement);
    document.addEventListener('visibilitychange', kwadWeb.nudge);
    // As in the window, the arrow follows the pointer off the canvas, pinned
    // to its edge (web_host.cpp clamps): moves anywhere on the page count,
    // and beyond it while a button held on the canvas keeps the capture.
    document.addEventListener('pointermove', kwadWeb.pointer);
    c.addEventListener('pointerdown', function(e) {
      kwadWeb.pointer(e);
      kwadWeb.button(e, true);
      c.setPointerCapture(e.pointerId);
      e.preventDefault();
      c.focus();  // the keys come back to the game
    });
    window.addEventListener('pointerup', function(e) { kwadWeb.button(e, false); });
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', function(e) {
      if (!kwadWeb.hasKeys(e)) return;
      // Single characters come as their code; the keys that name none as a NamedKey.
      var named = {
        'Enter': {{{ kwadPage.NamedKey.kEnter }}},
        'Escape': {{{ kwadPage.NamedKey.kEscape }}},
        'Backspace': {{{ kwadPage.NamedKey.kBackspace }}},
        'Tab': {{{ kwadPage.NamedKey.kTab }}},
        'ArrowLeft': {{{ kwadPage.NamedKey.kLeft }}},
        'ArrowRight': {{{ kwadPage.NamedKey.kRight }}},
        'ArrowUp': {{{ kwadPage.NamedKey.kUp }}},
        'ArrowDown': {{{ kwadPage.NamedKey.kDown }}},
        'Alt': {{{ kwadPage.NamedKey.kAlt }}},
      };
      var k = e.key;
      var code = {{{ kwadPage.NamedKey.kOther }}}, number = 0;
      if (k.length === 1) code = k.charCodeAt(0);
      else if (k in named) code = named[k];
      else if (/^F([1-9]|1[01])$/.test(k)) {
        code = {{{ kwadPage.NamedKey.kFunction }}};
        number = parseInt(k.substring(1), 10);
      }
      var r = kwadWeb.record({{{ kwadPage.PageEvent.kKey }}});
      r[{{{ kwadPage.Field.kKeyCode }}}] = code;
      r[{{{ kwadPage.Field.kFunctionNumber }}}] = number;
      r[{{{ kwadPage.Field.kModifiers }}}] = (e.ctrlKey ? {{{ kwadPage.Modifier.kCtrl }}} : 0) |
                                             (e.altKey ? {{{ kwadPage.Modifier.kAlt }}} : 0);
      r[{{{ kwadPage.Field.kRepeat }}}] = e.repeat ? 1 : 0;
      if (kwadWeb.takesKey(e)) e.preventDefault();
    });
    // Alt alone is a press once it is let go without Enter.
    window.addEventListener('keyup', function(e) {
      if (e.key === 'Alt') kwadWeb.record({{{ kwadPage.PageEvent.kAltUp }}});
    });
    window.addEventListener('blur', function() {
      kwadWeb.record({{{ kwadPage.PageEvent.kFocusLost }}});
    });
    // The page's sound button: the host's own switch, as Ctrl+M.
    var mute = document.getElementById('mute');
    if (mute) {
      mute.addEventListener('click', function() {
        kwadWeb.record({{{ kwadPage.PageEvent.kMuteButton }}});
      });
    }
  },

  // int kwad_web_next_event(int32_t* record)
  // Moves the oldest queued event into `record` (kRecordFields ints); 0 when
  // there is none.
  kwad_web_next_event__deps: ['$kwadWeb'],
  kwad_web_next_event: function(record) {
    var r = kwadWeb.events.shift();
    if (!r) return 0;
    for (var i = 0; i < {{{ kwadPage.kRecordFields }}}; ++i) HEAP32[(record >> 2) + i] = r[i];
    return 1;
  },

  // int kwad_web_rest(int timeout_ms)
  // Yields to the page until it has an event (any kind; also a resize or a
  // change of visibility, which queue none) or `timeout_ms` have passed
  // (-1: no timeout). 1 when an event ended it. Asynchronous (ASYNCIFY).
  kwad_web_rest__deps: ['$kwadWeb'],
  kwad_web_rest: function(timeout_ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (kwadWeb.events.length) {
        wakeUp(1);
        return;
      }
      var timer = null;
      kwadWeb.wake = function() {
        clearTimeout(timer);
        wakeUp(1);
      };
      if (timeout_ms >= 0) {
        timer = setTimeout(function() {
          kwadWeb.wake = null;
          wakeUp(0);
        }, timeout_ms);
      }
    });
  },

  // void kwad_web_put(const uint32_t* pixels, int x, int y, int w, int h)
  // Uploads rows y .. y + h of the RGBA pixels at `pixels` and puts the
  // rectangle on the canvas.
  kwad_web_put__deps: ['$kwadWeb'],
  kwad_web_put: function(pixels, x, y, w, h) {
    var img = kwadWeb.image;
    var row = img.width * 4;
    img.data.set(HEAPU8.subarray(pixels + y * row, pixels + (y + h) * row), y * row);
    kwadWeb.context.putImageData(img, 0, 0, x, y, w, h);
  },

  // int kwad_web_audio_rate()
  // The sample rate of the page's audio, 0 without Web Audio.
  kwad_web_audio_rate__deps: ['$kwadWeb'],
  kwad_web_audio_rate: function() {
    return kwadWeb.audio ? kwadWeb.audio.context.sampleRate : 0;
  },

  // double kwad_web_audio_ahead_ms()
  // Seconds of sound queued beyond now, in milliseconds.
  kwad_web_audio_ahead_ms__deps: ['$kwadWeb'],
  kwad_web_audio_ahead_ms: function() {
    var au = kwadWeb.audio;
    if (!au) return 0;
    return Math.max(0, (au.next - au.context.currentTime) * 1000);
  },

  // void kwad_web_audio_queue(const float* samples, int count)
  // Plays `count` mono samples at `samples` after what is queued, or soon
  // when nothing is.
  kwad_web_audio_queue__deps: ['$kwadWeb'],
  kwad_web_audio_queue: function(samples, count) {
    var au = kwadWeb.audio;
    // Before the first click or key the browser keeps the page silent.
    if (!au || !au.started) return;
    kwadWeb.audioWanted();
    var ctx = au.context;
    var buffer = ctx.createBuffer(1, count, ctx.sampleRate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(au.gain);
    var latency = 0.02;
    au.next = Math.max(au.next, ctx.currentTime + latency);
    source.start(au.next);
    au.next += count / ctx.sampleRate;
    au.sources.push(source);
    source.onended = function() {
      var i = au.sources.indexOf(source);
      if (i >= 0) au.sources.splice(i, 1);
      if (!au.sources.length && kwadWeb.audio) kwadWeb.audioSilent();
    };
  },

  // void kwad_web_audio_flush()
  // Drops what is queued from a moment from now: a new tone starts at once.
  kwad_web_audio_flush__deps: ['$kwadWeb'],
  kwad_web_audio_flush: function() {
    var au = kwadWeb.audio;
    if (!au) return;
    var at = au.context.currentTime + 0.02;
    au.sources.forEach(function(s) { s.stop(at); });
    au.sources = [];
    au.next = at;
  },

  // void kwad_web_audio_mute(int muted)
  // Sound off (1) or on, and the title and the sound button saying which.
  kwad_web_audio_mute__deps: ['$kwadWeb'],
  kwad_web_audio_mute: function(muted) {
    if (kwadWeb.audio) kwadWeb.audio.gain.gain.value = muted ? 0 : 1;
    document.title = kwadWeb.title + (muted ? ' (muted)' : '');
    var button = document.getElementById('mute');
    if (button) button.textContent = muted ? 'Sound on' : 'Sound off';
  },

  // void kwad_web_toggle_fullscreen()
  // Fullscreen on and off, where the browser allows it (after a key or click).
  kwad_web_toggle_fullscreen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  },

  // void kwad_web_watching()
  // The page shows a replay: the title says so, and the player's own
  // pointer shows over the canvas beside the recorded one.
  kwad_web_watching__deps: ['$kwadWeb'],
  kwad_web_watching: function() {
    kwadWeb.title = document.title = 'Rolo Plumo (replay)';
    document.body.classList.add('watching');
  },

  // double kwad_web_local_ms_of_day()
  // Milliseconds since local midnight, which the PC's clock starts from.
  kwad_web_local_ms_of_day: function() {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 +
           d.getMilliseconds();
  },

  // void kwad_web_ended()
  kwad_web_ended__deps: ['$kwadWeb'],
  kwad_web_ended: function() {
    var au = kwadWeb.audio;
    if (au) {
      clearTimeout(au.idle);
      au.context.close();
      kwadWeb.audio = null;
    }
    var c = kwadWeb.canvas;
    kwadWeb.context.fillStyle = '#000';
    kwadWeb.context.fillRect(0, 0, c.width, c.height);
    var note = document.getElementById('ended');
    if (note) {
      note.hidden = false;
      var again = note.querySelector('button');
      if (again) again.focus();  // Enter or Space plays again
    }
  },
});
