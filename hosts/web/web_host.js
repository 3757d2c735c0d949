// The browser's side of the web host: the canvas, the page's input events
// queued for the program's next wait, the local time of day.
mergeInto(LibraryManager.library, {
  $kwadWeb: {
    canvas: null,
    context: null,
    image: null,
    events: [],  // [kind, a, b] per event, taken by kwad_web_next_event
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
    point: function(e) {
      var r = kwadWeb.canvas.getBoundingClientRect();
      return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top),
              Math.floor(r.width), Math.floor(r.height)];
    },
  },

  kwad_web_open__deps: ['$kwadWeb'],
  kwad_web_open: function(width, height) {
    // The audio context starts suspended; browsers let the first click or
    // key start it.
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context) {
      var a = new Context();
      var gain = a.createGain();
      gain.connect(a.destination);
      kwadWeb.audio = {context: a, gain: gain, next: 0, sources: []};
      var start = function() { if (a.state === 'suspended') a.resume(); };
      window.addEventListener('pointerdown', start);
      window.addEventListener('keydown', start);
    }
    var c = document.getElementById('screen');
    c.width = width;
    c.height = height;
    kwadWeb.canvas = c;
    kwadWeb.context = c.getContext('2d', {alpha: false});
    kwadWeb.image = kwadWeb.context.createImageData(width, height);
    // Any change of the space given: the window, fullscreen, the bar.
    new ResizeObserver(kwadWeb.layout).observe(c.parentElement);
    var q = kwadWeb.events;
    // As in the window, the arrow follows the pointer off the canvas, pinned
    // to its edge (web_host.cpp clamps): moves anywhere on the page count,
    // and beyond it while a button held on the canvas keeps the capture.
    document.addEventListener('pointermove', function(e) {
      var p = kwadWeb.point(e);
      q.push([1, p[0], p[1], p[2], p[3]]);
    });
    c.addEventListener('pointerdown', function(e) {
      var p = kwadWeb.point(e);
      q.push([1, p[0], p[1], p[2], p[3]]);
      q.push([2, e.button, 1, 0, 0]);
      c.setPointerCapture(e.pointerId);
      e.preventDefault();
      c.focus();  // the keys come back to the game
    });
    window.addEventListener('pointerup', function(e) { q.push([2, e.button, 0, 0, 0]); });
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', function(e) {
      if (!kwadWeb.hasKeys(e)) return;
      // Single characters come as their code; the named keys as negative ids
      // that web_host.cpp knows.
      var named = {'Enter': -1, 'Escape': -2, 'Backspace': -3, 'Tab': -4, 'ArrowLeft': -5,
                   'ArrowRight': -6, 'ArrowUp': -7, 'ArrowDown': -8, 'Alt': -10};
      var k = e.key;
      var code = 0, number = 0;
      if (k.length === 1) code = k.charCodeAt(0);
      else if (k in named) code = named[k];
      else if (/^F([1-9]|1[01])$/.test(k)) { code = -9; number = parseInt(k.substring(1), 10); }
      q.push([3, code, number, (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0), e.repeat ? 1 : 0]);
      if (kwadWeb.takesKey(e)) e.preventDefault();
    });
    // Alt alone is a press once it is let go without Enter.
    window.addEventListener('keyup', function(e) { if (e.key === 'Alt') q.push([4, 0, 0, 0, 0]); });
    window.addEventListener('blur', function() { q.push([5, 0, 0, 0, 0]); });
    // The page's sound button: the host's own switch, as Ctrl+M.
    var mute = document.getElementById('mute');
    if (mute) mute.addEventListener('click', function() { q.push([6, 0, 0, 0, 0]); });
  },

  kwad_web_next_event__deps: ['$kwadWeb'],
  kwad_web_next_event: function(out) {
    var e = kwadWeb.events.shift();
    if (!e) return 0;
    for (var i = 0; i < 5; ++i) HEAP32[(out >> 2) + i] = e[i];
    return 1;
  },

  // Uploads rows y .. y + h of the RGBA pixels at `pixels` and puts the
  // rectangle on the canvas.
  kwad_web_put__deps: ['$kwadWeb'],
  kwad_web_put: function(pixels, x, y, w, h) {
    var img = kwadWeb.image;
    var row = img.width * 4;
    img.data.set(HEAPU8.subarray(pixels + y * row, pixels + (y + h) * row), y * row);
    kwadWeb.context.putImageData(img, 0, 0, x, y, w, h);
  },

  // The sample rate of the page's audio, 0 without Web Audio.
  kwad_web_audio_rate__deps: ['$kwadWeb'],
  kwad_web_audio_rate: function() {
    return kwadWeb.audio ? kwadWeb.audio.context.sampleRate : 0;
  },

  // Seconds of sound queued beyond now, in milliseconds.
  kwad_web_audio_ahead_ms__deps: ['$kwadWeb'],
  kwad_web_audio_ahead_ms: function() {
    var au = kwadWeb.audio;
    if (!au) return 0;
    return Math.max(0, (au.next - au.context.currentTime) * 1000);
  },

  // Plays `count` mono samples at `samples` after what is queued, or soon
  // when nothing is.
  kwad_web_audio_queue__deps: ['$kwadWeb'],
  kwad_web_audio_queue: function(samples, count) {
    var au = kwadWeb.audio;
    if (!au || au.context.state !== 'running') return;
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
    };
  },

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

  kwad_web_audio_mute__deps: ['$kwadWeb'],
  kwad_web_audio_mute: function(muted) {
    if (kwadWeb.audio) kwadWeb.audio.gain.gain.value = muted ? 0 : 1;
    document.title = muted ? 'Rolo Plumo (muted)' : 'Rolo Plumo';
    var button = document.getElementById('mute');
    if (button) button.textContent = muted ? 'Sound on' : 'Sound off';
  },

  // Fullscreen on and off, where the browser allows it (after a key or click).
  kwad_web_toggle_fullscreen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  },

  kwad_web_local_ms_of_day: function() {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 +
           d.getMilliseconds();
  },

  kwad_web_ended__deps: ['$kwadWeb'],
  kwad_web_ended: function() {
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
