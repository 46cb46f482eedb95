// The page around the program: it instantiates the program that index.html compiles, for
// pluvaro.js to run; keeps pluvaro.cfg in the page's storage; offers the file for loading and
// downloading; shows the end of a run and, after Ctrl+F6, the link that replays the session (the
// address with the session in its fragment, which the program reads; a page so opened plays it
// again, and a changed fragment loads the page afresh). window.pluvaroPage tells how far the
// program is (frames drawn, the time of the first, its end) to whoever watches.
'use strict';
(function () {
  const storageKey = 'pluvaro.cfg';
  const largestSettingsFile = 64 * 1024;  // the program's file is 27 bytes
  const messageMillis = 2000;
  const byId = (id) => document.getElementById(id);

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The stored bytes as a Uint8Array, or null when the storage holds none or cannot be read.
  function storedSettings() {
    try {
      const text = localStorage.getItem(storageKey);
      if (text === null) return null;
      return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    } catch (failure) {
      return null;
    }
  }

  function storeSettings(bytes) {
    try {
      localStorage.setItem(storageKey, btoa(String.fromCharCode(...bytes)));
      return true;
    } catch (failure) {
      tell('could not store pluvaro.cfg: ' + failure.message);
      return false;
    }
  }

  // A message says what a key did for two seconds, in the title and over the canvas (where it
  // shows in full screen too); the title shows the host's status line otherwise. The host's own
  // messages come with their line, the title it gives them; the page names itself before its own.
  let statusLine = 'Pluvaro';
  let message = '';
  let messageLine = '';
  let messageTimer = null;
  function showTitle() {
    document.title = message ? messageLine : statusLine;
  }
  function tell(text, line = 'Pluvaro \u2014 ' + text) {
    message = text;
    messageLine = line;
    const note = byId('note');
    note.textContent = text;
    note.hidden = false;
    showTitle();
    clearTimeout(messageTimer);
    messageTimer = setTimeout(() => {
      message = '';
      note.hidden = true;
      showTitle();
    }, messageMillis);
  }

  const page = {
    frames: 0,
    firstFrameMillis: null,  // performance.now() when the first frame was drawn
    shownAtMillis: 0,        // the emulated PC's time of the frame on show
    layoutSize: null,        // [width, height] of the stage in device pixels the picture is laid out in
    ended: false,
    exitStatus: null,
  };
  window.pluvaroPage = page;

  // What the web host (web_page.js) calls.
  const hooks = {
    get frames() { return page.frames; },
    set frames(count) {
      if (page.firstFrameMillis === null) page.firstFrameMillis = performance.now();
      page.frames = count;
    },
    set shownAtMillis(millis) { page.shownAtMillis = millis; },
    set layoutSize(size) { page.layoutSize = size; },
    download,
    // Read before the program has arrived, which then starts on them at once.
    settingsAtLoad: storedSettings(),
    storeSettings,
    showStatus(line, hostMessage) {
      statusLine = line;
      if (hostMessage) tell(hostMessage, line); else showTitle();
    },
    tell,
    replayReached: false,
    offerReplay(fragment, name) {
      const link = byId('replay-link');
      link.href = location.pathname + location.search + '#' + fragment;
      link.textContent = 'replay ' + name;
      link.hidden = false;
    },
    ended(status, report) {
      page.ended = true;
      page.exitStatus = status;
      byId('report').textContent = report ||
          (hooks.replayReached ? 'The replay has reached its picture.' : 'Pluvaro has ended.');
      byId('report').classList.toggle('failure', report !== '');
      byId('ended').hidden = false;
      byId('restart').focus();
    },
  };

  // The canvas's drawing context and the page's layout, made ready while the program is still on
  // its way, so that its first frame waits for neither.
  byId('screen').getContext('2d');
  byId('stage').getBoundingClientRect();

  // A browser fetches nothing for a page opened as a file, so the program never arrives.
  const openedAsFile = 'pluvaro: this page is opened as a file, and a browser loads the program ' +
      'only from a web server: run scripts/serve-web in the source tree and open the address ' +
      'it prints.';
  window.Module = {
    pluvaro: hooks,
    onAbort(what) { hooks.ended(1, 'pluvaro: ' + what); },
    instantiateWasm(imports, receive) {
      window.pluvaroCode.then((code) => WebAssembly.instantiate(code, imports))
          .then((instance) => receive(instance),
                (failure) => hooks.ended(1, location.protocol === 'file:'
                    ? openedAsFile : 'pluvaro: the program cannot start: ' + failure));
      return {};
    },
  };

  // The program starts again on the stored settings; a replay's page runs on the session's, so
  // that needs the page without the replay.
  function startOnStoredSettings() {
    if (location.hash.length > 1) location.assign(location.pathname + location.search);
    else location.reload();
  }
  byId('restart').addEventListener('click', () => location.reload());
  window.addEventListener('hashchange', () => location.reload());
  byId('save-settings').addEventListener('click', (event) => {
    event.preventDefault();
    const bytes = storedSettings();
    if (bytes === null) {
      tell('no pluvaro.cfg stored yet');
      return;
    }
    download(new Blob([bytes], { type: 'application/octet-stream' }), 'pluvaro.cfg');
  });
  // The way back from a file with which nothing is drawn: without a stored file the program
  // starts again with the default settings, and writes them.
  byId('reset-settings').addEventListener('click', (event) => {
    event.preventDefault();
    try {
      localStorage.removeItem(storageKey);
    } catch (failure) {
      tell('could not reset pluvaro.cfg: ' + failure.message);
      return;
    }
    startOnStoredSettings();
  });
  byId('load-settings').addEventListener('click', (event) => {
    event.preventDefault();
    byId('settings-file').click();
  });
  // A loaded file replaces the stored one, and the program starts again to read it.
  byId('settings-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    if (file.size > largestSettingsFile) {
      tell(file.name + ' is too large for pluvaro.cfg');
      return;
    }
    if (storeSettings(new Uint8Array(await file.arrayBuffer()))) startOnStoredSettings();
  });
})();
