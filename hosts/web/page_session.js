// The page's side of recorded sessions (page_session.cpp): the session's
// recording kept as the program writes it, which the end page's "Save this
// game" downloads; and a recording the player opens ("Watch a recording…",
// or a file dropped on the page), kept in sessionStorage across the reload
// that starts the program again to watch it. Each kwad_web_* function is
// headed by its C signature.
mergeInto(LibraryManager.library, {
  $kwadSession: {
    chunks: [],  // the recording's bytes as written, a Uint8Array a piece
    began: null,  // when the session began, for the file's name
    saved: null,  // the object URL of the last save
    mostBytes: 0,
    // sessionStorage: the opened file's name and its bytes, one character each.
    nameKey: 'kwad-watch-name',
    textKey: 'kwad-watch-text',
    // rolo-plumo-YYYY-MM-DD-HHMM.kwadrec, in local time.
    fileName: function(d) {
      var two = function(n) { return (n < 10 ? '0' : '') + n; };
      return 'rolo-plumo-' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) +
             '-' + two(d.getHours()) + two(d.getMinutes()) + '.kwadrec';
    },
    save: function() {
      var s = kwadSession;
      if (s.saved) URL.revokeObjectURL(s.saved);
      s.saved = URL.createObjectURL(new Blob(s.chunks, {type: 'text/plain'}));
      var a = document.createElement('a');
      a.href = s.saved;
      a.download = s.fileName(s.began);
      a.click();
    },
    // Reads the file whole and reloads the page to watch it.
    open: function(file) {
      var s = kwadSession;
      if (file.size > s.mostBytes) {
        s.problem(file.name + ': it is ' + file.size + ' bytes; a recording is at most ' +
                  s.mostBytes / 1048576 + ' MiB');
        return;
      }
      var reader = new FileReader();
      reader.onload = function() {
        try {
          sessionStorage.setItem(s.nameKey, file.name);
          sessionStorage.setItem(s.textKey, reader.result);
        } catch (e) {
          s.problem(file.name + ': this page cannot keep it to watch: ' + e.message);
          return;
        }
        location.reload();
      };
      reader.onerror = function() {
        s.problem(file.name + ': cannot read the recording: ' + reader.error.message);
      };
      // A byte a character: the program gets the file's bytes as they are.
      reader.readAsBinaryString(file);
    },
    // The end page, saying what is wrong in place of the game.
    problem: function(line) {
      var note = document.getElementById('ended');
      document.getElementById('note').textContent = line;
      document.getElementById('save').hidden = true;
      note.hidden = false;
      document.getElementById('again').focus();
    },
  },

  // void kwad_web_session_open(double most_bytes)
  kwad_web_session_open__deps: ['$kwadSession'],
  kwad_web_session_open: function(most_bytes) {
    var s = kwadSession;
    s.mostBytes = most_bytes;
    document.getElementById('save').addEventListener('click', s.save);
    var chooser = document.getElementById('recording');
    document.getElementById('watch').addEventListener('click', function() { chooser.click(); });
    chooser.addEventListener('change', function() {
      if (chooser.files.length) s.open(chooser.files[0]);
      chooser.value = '';
    });
    var carriesFiles = function(e) {
      return e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0;
    };
    document.addEventListener('dragover', function(e) {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function(e) {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      if (e.dataTransfer.files.length) s.open(e.dataTransfer.files[0]);
    });
  },

  // void kwad_web_keep_recording(const char* text, int length)
  kwad_web_keep_recording__deps: ['$kwadSession'],
  kwad_web_keep_recording: function(text, length) {
    var s = kwadSession;
    if (!s.began) {
      s.began = new Date();
      document.getElementById('save').hidden = false;
    }
    s.chunks.push(HEAPU8.slice(text, text + length));
  },

  // int kwad_web_opened_length()
  // The bytes of the recording the page was reloaded to watch; -1 for none.
  kwad_web_opened_length__deps: ['$kwadSession'],
  kwad_web_opened_length: function() {
    try {
      var text = sessionStorage.getItem(kwadSession.textKey);
      return text === null ? -1 : text.length;
    } catch (e) {
      return -1;  // no storage here: nothing was opened
    }
  },

  // void kwad_web_take_opened(char* name, int name_size, char* text)
  // Copies the opened file's name (NUL-ended, cut to name_size) and its
  // kwad_web_opened_length() bytes, and forgets them.
  kwad_web_take_opened__deps: ['$kwadSession'],
  kwad_web_take_opened: function(name, name_size, text) {
    var s = kwadSession;
    var bytes = sessionStorage.getItem(s.textKey);
    stringToUTF8(sessionStorage.getItem(s.nameKey) || '', name, name_size);
    for (var i = 0; i < bytes.length; ++i) HEAPU8[text + i] = bytes.charCodeAt(i);
    sessionStorage.removeItem(s.nameKey);
    sessionStorage.removeItem(s.textKey);
  },

  // void kwad_web_recording_problem(const char* line, int length)
  kwad_web_recording_problem__deps: ['$kwadSession'],
  kwad_web_recording_problem: function(line, length) {
    kwadSession.problem(UTF8ToString(line, length));
  },
});
