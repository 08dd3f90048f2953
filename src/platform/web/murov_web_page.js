// The page's side of the browser build, run before the program (emscripten's pre-js): the
// command line from the address (index.html?args=WORDS), standard output and standard
// error in <pre id="log">, the state dump in <pre id="dump"> when the run ends, the user's
// data directory (settings and saves) kept in IndexedDB, files the game writes for the
// player offered as downloads, a level or an episode dropped onto the page or chosen with
// its file button played at once, and murovWeb, which the web back end's C++ calls through
// murov_web_library.js: the canvas, the keys, the mouse and pointer lock, the gamepads,
// Web Audio and the loop's wait. window.murov is what a test or a curious player can read.

var murovWeb = (function() {
  'use strict';
  const SAMPLE_RATE = 48000;
  // The user's directories are $XDG_DATA_HOME/murov/ (saves) and $XDG_CONFIG_HOME/murov/
  // (settings), as platform/posix/user_data.cpp finds them: both lie under DATA, which is
  // mirrored into IndexedDB.
  const DATA = '/data';
  const FRAME_W = 320;
  const FRAME_H = 240;
  // A default run plays the shipped start level with the game's effects and music.
  const DEFAULT_WORDS = ['--game'];

  const page = {
    closing: false,
    canvas: null,
    context: null,
    image: null,
    keys: 0,  // address of the 256 key bytes in the program's memory
    codesDown: new Set(),
    enterTaken: false,
    pointerWanted: false,
    motion: 0,
    audio: null,
    audioEnd: 0,
    sources: new Set(),
    offers: new Set(),
    wake: null,
    timer: 0,
    sleepMs: 0,
    channel: new MessageChannel(),
    awakeSince: 0,
    startedAt: 0,
    syncing: false,
    syncScheduled: false,
    syncTimer: 0,
    syncAgain: false,
    syncFailures: 0,
    syncWaiters: [],
  };

  // What a test or a curious player can read: the run's words, its end, its figures.
  const murov = {
    words: [],
    exitCode: null,
    ended: false,
    busyMs: 0,  // time spent running the program, outside its waits
    runMs: 0,   // from the program's start to its end
    frames: 0,
    firstFrameMs: null,  // since the page began to load
    persisted: 0,        // completed writes of the user's data into IndexedDB
    soundFrames: 0,      // sample frames handed to Web Audio
    downloads: [],
    readFile: (path) => FS.readFile(path),
    readText: (path) => new TextDecoder().decode(FS.readFile(path)),
  };
  window.murov = murov;

  function element(id) { return document.getElementById(id); }

  function log(line, isError) {
    (isError ? console.warn : console.log)(line);
    const out = element('log');
    if (out) out.textContent += line + '\n';
  }

  // --- The command line -------------------------------------------------------------------

  // index.html?args=WORDS: the words URL-encoded, separated by spaces or '+'.
  function wordsOfAddress() {
    const args = new URLSearchParams(location.search).get('args');
    if (args === null) return DEFAULT_WORDS.slice();
    return args.split(/\s+/).filter((w) => w.length > 0);
  }

  function valueAfter(words, option) {
    const at = words.indexOf(option);
    return at >= 0 && at + 1 < words.length ? words[at + 1] : null;
  }

  function addressOf(words) {
    const encoded = words.map((w) => encodeURIComponent(w).replace(/%2F/g, '/'));
    return location.pathname + '?args=' + encoded.join('+');
  }

  // --- Files ------------------------------------------------------------------------------

  function absolute(path) {
    path = path.replace(/\\/g, '/');
    if (path.startsWith('/')) return path;
    const cwd = FS.cwd();
    return (cwd.endsWith('/') ? cwd : cwd + '/') + path;
  }

  // Writes the user's data into IndexedDB; the promise settles once a write that began
  // after the call is done. A write starts when the program next waits, so that what it
  // does in one go (a save written to a temporary file and renamed) is whole by then; the
  // writes run one at a time, and one that met a file changing under it is made again.
  function persist() {
    return new Promise((resolve) => {
      page.syncWaiters.push(resolve);
      scheduleSync();
    });
  }

  function scheduleSync() {
    if (page.syncing) {
      page.syncAgain = true;
    } else if (page.closing) {
      // No later turn comes for a page that is going away; the program has ended by now.
      clearTimeout(page.syncTimer);
      startSync();
    } else if (!page.syncScheduled) {
      page.syncScheduled = true;
      page.syncTimer = setTimeout(startSync, 0);
    }
  }

  function startSync() {
    page.syncScheduled = false;
    page.syncing = true;
    page.syncAgain = false;
    const waiters = page.syncWaiters;
    page.syncWaiters = [];
    FS.syncfs(false, (error) => {
      page.syncing = false;
      if (error && page.syncFailures < 3) {
        page.syncFailures += 1;
        page.syncWaiters = waiters.concat(page.syncWaiters);
        scheduleSync();
        return;
      }
      if (error)
        log('murov: the saves and settings could not be kept in the browser: ' + error, true);
      page.syncFailures = 0;
      murov.persisted += 1;
      waiters.forEach((resolve) => resolve());
      if (page.syncAgain || page.syncWaiters.length > 0) scheduleSync();
    });
  }

  function inData(path) { return typeof path === 'string' && path.startsWith(DATA + '/'); }

  function download(path) {
    const name = path.slice(path.lastIndexOf('/') + 1);
    const blob = new Blob([FS.readFile(path)], {type: 'application/octet-stream'});
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    murov.downloads.push(name);
  }

  function fileWritten(path) {
    if (page.offers.has(path)) {
      page.offers.delete(path);
      download(path);
    }
    if (inData(path)) persist();
  }

  // Every write, rename and removal in the user's data directory is mirrored into
  // IndexedDB, and a file offered to the player goes out as a download once closed.
  function watchFiles() {
    const close = FS.close;
    FS.close = function(stream) {
      const wrote = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      const path = stream.path;
      const result = close.apply(FS, arguments);
      if (wrote) fileWritten(path);
      return result;
    };
    const rename = FS.rename;
    FS.rename = function(from, to) {
      const result = rename.apply(FS, arguments);
      if (inData(absolute(from)) || inData(absolute(to))) persist();
      return result;
    };
    const unlink = FS.unlink;
    FS.unlink = function(path) {
      const result = unlink.apply(FS, arguments);
      if (inData(absolute(path))) persist();
      return result;
    };
  }

  // A test's files, written before the program starts (window.murovTest.files: path to
  // base64 bytes).
  function writeTestFiles() {
    const files = (window.murovTest && window.murovTest.files) || {};
    for (const path of Object.keys(files)) {
      const bytes = Uint8Array.from(atob(files[path]), (c) => c.charCodeAt(0));
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, bytes);
    }
  }

  // A level (.dat) or an episode (.zip) from the player: kept in the user's data directory
  // (levels/ and episodes/, where --episode finds an episode by its name) and played at once
  // by starting the page again with it.
  function playFile(file) {
    const match = /^(.*)\.(dat|zip)$/i.exec(file.name);
    if (!match) {
      log('murov: ' + file.name + ' is neither a level (.dat) nor an episode (.zip)', true);
      return;
    }
    const stem = match[1].replace(/[^A-Za-z0-9_.-]/g, '_').replace(/^\.+/, '_');
    const kind = match[2].toLowerCase();
    const dir = DATA + '/share/murov/' + (kind === 'dat' ? 'levels' : 'episodes');
    const path = dir + '/' + stem + '.' + kind;
    file.arrayBuffer().then((buffer) => {
      FS.mkdirTree(dir);
      FS.writeFile(path, new Uint8Array(buffer));
      const words = kind === 'dat' ? [path, '--game'] : ['--episode', stem, '--game'];
      return persist().then(() => location.assign(addressOf(words)));
    });
  }

  function watchDrops() {
    const chooser = element('file');
    if (chooser) {
      chooser.addEventListener('change', () => {
        if (chooser.files.length > 0) playFile(chooser.files[0]);
      });
    }
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      if (e.dataTransfer && e.dataTransfer.files.length > 0) playFile(e.dataTransfer.files[0]);
    });
  }

  // --- The run ----------------------------------------------------------------------------

  function start() {
    watchFiles();
    const words = murov.words;
    const argv = _malloc((words.length + 2) * 4);
    const all = ['murov'].concat(words);
    all.forEach((word, i) => {
      HEAP32[(argv >> 2) + i] = allocateUTF8(word);
    });
    HEAP32[(argv >> 2) + all.length] = 0;
    page.awakeSince = performance.now();
    page.startedAt = page.awakeSince;
    const ended = ccall('main', 'number', ['number', 'number'], [all.length, argv], {async: true});
    Promise.resolve(ended).then(finish, (error) => {
      log('murov: the program stopped: ' + error, true);
      finish(1);
    });
  }

  function finish(code) {
    murov.busyMs += performance.now() - page.awakeSince;
    murov.runMs = performance.now() - page.startedAt;
    murov.exitCode = code;
    murov.ended = true;
    const dump = valueAfter(murov.words, '--dump-state');
    if (dump !== null) {
      try {
        element('dump').textContent = murov.readText(absolute(dump));
      } catch (e) {
        log('murov: the state dump ' + dump + ' was not written', true);
      }
    }
    log('murov ended with exit code ' + code +
        (page.closing ? '' : '; reload the page to play again'));
    soundClose();
    persist().then(() => {
      document.body.dataset.ended = String(code);
    });
  }

  // --- The window: canvas, keys, mouse, gamepads ------------------------------------------

  // The Windows virtual-key code of each key the game reads, by its place on the keyboard.
  const KEY_CODES = (function() {
    const codes = {
      Space: 0x20,
      Tab: 0x09,
      Escape: 0x1b,
      Enter: 0x0d,
      NumpadEnter: 0x0d,
      ArrowLeft: 0x25,
      ArrowUp: 0x26,
      ArrowRight: 0x27,
      ArrowDown: 0x28,
      ShiftLeft: 0x10,
      ShiftRight: 0x10,
      ControlLeft: 0x11,
      ControlRight: 0x11,
      Equal: 0xbb,
      Minus: 0xbd,
    };
    for (let c = 65; c <= 90; ++c) codes['Key' + String.fromCharCode(c)] = c;
    for (let d = 0; d <= 9; ++d) codes['Digit' + d] = 0x30 + d;
    for (let f = 1; f <= 12; ++f) codes['F' + f] = 0x6f + f;
    return codes;
  })();

  function setKey(vk, value) {
    if (page.keys !== 0) HEAPU8[page.keys + vk] = value;
  }

  // A key reads as down while any of the physical keys that carry its code is down.
  function updateKey(vk) {
    let down = false;
    for (const code of page.codesDown) down = down || KEY_CODES[code] === vk;
    if (vk === 0x0d && page.enterTaken) down = false;
    setKey(vk, down ? 1 : 0);
  }

  function releaseAll() {
    page.codesDown.clear();
    for (let vk = 0; vk < 256; ++vk) setKey(vk, 0);
    page.enterTaken = false;
  }

  function userActivity() {
    if (page.audio && page.audio.state === 'suspended') page.audio.resume();
  }

  function onKeyDown(e) {
    userActivity();
    const vk = KEY_CODES[e.code];
    if (vk === undefined) return;
    e.preventDefault();
    // Alt+Enter belongs to the window: fullscreen on or off, and its Enter is no key of
    // the game's until it is let go.
    if (vk === 0x0d && e.altKey) {
      if (!e.repeat) toggleFullscreen();
      page.enterTaken = true;
      updateKey(0x0d);
      return;
    }
    page.codesDown.add(e.code);
    updateKey(vk);
    if (page.pointerWanted && vk !== 0x1b) lockPointer();
  }

  function onKeyUp(e) {
    const vk = KEY_CODES[e.code];
    if (vk === undefined) return;
    e.preventDefault();
    page.codesDown.delete(e.code);
    if (vk === 0x0d) page.enterTaken = false;
    updateKey(vk);
  }

  function locked() { return document.pointerLockElement === page.canvas; }

  function lockPointer() {
    if (!page.pointerWanted || locked() || !page.canvas.requestPointerLock) return;
    const request = page.canvas.requestPointerLock();
    if (request && request.catch) request.catch(() => {});
  }

  // The canvas shows the picture at the largest whole multiple that fits the stage.
  function fit() {
    const stage = element('stage') || page.canvas.parentElement;
    const width = page.canvas.width;
    const height = page.canvas.height;
    const scale =
        Math.max(1, Math.floor(Math.min(stage.clientWidth / width, stage.clientHeight / height)));
    page.canvas.style.width = width * scale + 'px';
    page.canvas.style.height = height * scale + 'px';
  }

  function toggleFullscreen() { murovWeb.fullscreen(!document.fullscreenElement); }

  function open(title, keys) {
    document.title = title;
    page.keys = keys;
    page.canvas = element('screen');
    page.context = page.canvas.getContext('2d', {alpha: false});
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', releaseAll);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState !== 'visible') releaseAll();
    });
    page.canvas.addEventListener('mousedown', (e) => {
      userActivity();
      page.canvas.focus();
      if (e.button === 0) setKey(0x01, 1);
      lockPointer();
    });
    window.addEventListener('mouseup', (e) => {
      if (e.button === 0) setKey(0x01, 0);
    });
    page.canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('mousemove', (e) => {
      if (locked()) page.motion += e.movementX;
    });
    // The browser lets go of the pointer itself on Esc; the player meant to pause, so the
    // game sees an Esc press when it still wanted the mouse.
    document.addEventListener('pointerlockchange', () => {
      if (!locked() && page.pointerWanted) setKey(0x1b, 2);
    });
    const button = element('fullscreen');
    if (button) button.addEventListener('click', () => murovWeb.fullscreen(true));
    document.addEventListener('fullscreenchange', fit);
    window.addEventListener('resize', fit);
    fit();
  }

  function present(rgba, width, height) {
    if (page.image === null || page.image.width !== width || page.image.height !== height) {
      page.canvas.width = width;
      page.canvas.height = height;
      page.image = page.context.createImageData(width, height);
      fit();
    }
    page.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    page.context.putImageData(page.image, 0, 0);
    murov.frames += 1;
    if (murov.firstFrameMs === null) murov.firstFrameMs = performance.now();
  }

  // The standard layout's 17 buttons as pressed bits, its sticks at -32768..32767 and the
  // triggers (buttons 6 and 7) at 0..32767, for each pad that has that layout.
  function pads(out, max) {
    const all = navigator.getGamepads ? navigator.getGamepads() : [];
    let count = 0;
    for (const pad of all) {
      if (count >= max) break;
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      const at = (out >> 2) + count * 24;
      for (let b = 0; b < 17; ++b)
        HEAP32[at + b] = pad.buttons[b] && pad.buttons[b].pressed ? 1 : 0;
      for (let a = 0; a < 4; ++a) {
        const v = Math.max(-1, Math.min(1, pad.axes[a] || 0));
        HEAP32[at + 17 + a] = Math.trunc(v < 0 ? v * 32768 : v * 32767);
      }
      for (let t = 0; t < 2; ++t) {
        const trigger = pad.buttons[6 + t];
        const v = trigger ? Math.max(0, Math.min(1, trigger.value)) : 0;
        HEAP32[at + 21 + t] = Math.trunc(v * 32767);
      }
      count += 1;
    }
    return count;
  }

  // --- Sound ------------------------------------------------------------------------------

  function soundOpen() {
    if (page.audio === null) {
      try {
        page.audio = new AudioContext({sampleRate: SAMPLE_RATE, latencyHint: 'interactive'});
      } catch (e) {
        return false;
      }
    }
    page.audioEnd = 0;
    return true;
  }

  function soundQueued() {
    if (page.audio === null) return 0;
    const ahead = page.audioEnd - page.audio.currentTime;
    return ahead > 0 ? Math.floor(ahead * SAMPLE_RATE) : 0;
  }

  function soundQueue(frames, count) {
    const audio = page.audio;
    const buffer = audio.createBuffer(2, count, SAMPLE_RATE);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const at = frames >> 1;
    for (let i = 0; i < count; ++i) {
      left[i] = HEAP16[at + 2 * i] / 32768;
      right[i] = HEAP16[at + 2 * i + 1] / 32768;
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    // Right after the last block; after a gap (a busy page), a little ahead of now.
    const when = Math.max(page.audioEnd, audio.currentTime + 0.01);
    source.start(when);
    page.audioEnd = when + count / SAMPLE_RATE;
    murov.soundFrames += count;
    page.sources.add(source);
    source.onended = () => page.sources.delete(source);
  }

  function soundClose() {
    for (const source of page.sources) source.stop();
    page.sources.clear();
    page.audioEnd = 0;
  }

  // --- The loop's wait --------------------------------------------------------------------

  // A timer set from a timer's callback is held back to at least 4 ms once such calls
  // nest a few deep; set from a message's instead, the 1 ms wait stays 1 ms and the frames
  // keep their 16 ms pace.
  function sleep(ms, wakeUp) {
    const now = performance.now();
    murov.busyMs += now - page.awakeSince;
    page.wake = () => {
      page.wake = null;
      page.awakeSince = performance.now();
      wakeUp();
    };
    page.sleepMs = ms;
    page.channel.port2.postMessage(0);
  }

  function sleepTimer() {
    if (page.wake !== null) page.timer = setTimeout(page.wake, page.sleepMs);
  }

  // The page going away: the program, waiting between frames, is woken at once and learns
  // that its window closed, so its exit sequence runs while the page still stands.
  function leave() {
    if (page.closing) return;
    page.closing = true;
    if (page.wake !== null) {
      clearTimeout(page.timer);
      page.wake();
    }
  }

  // --- Start-up ---------------------------------------------------------------------------

  murov.words = wordsOfAddress();
  Module['noInitialRun'] = true;
  Module['print'] = (line) => log(line, false);
  Module['printErr'] = (line) => log(line, true);
  // The file packager's own step (the shipped files) may be in the list already.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(() => {
    ENV['XDG_DATA_HOME'] = DATA + '/share';
    ENV['XDG_CONFIG_HOME'] = DATA + '/config';
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('murov-user-data');
    FS.syncfs(true, (error) => {
      if (error)
        log('murov: the saves and settings kept in the browser cannot be read: ' + error, true);
      writeTestFiles();
      removeRunDependency('murov-user-data');
    });
  });
  Module['onRuntimeInitialized'] = start;
  page.channel.port1.onmessage = sleepTimer;
  window.addEventListener('pagehide', leave);
  document.addEventListener('DOMContentLoaded', watchDrops);
  if (document.readyState !== 'loading') watchDrops();

  return {
    get closing() { return page.closing; },
    open: open,
    present: present,
    focused: () => document.hasFocus() && document.visibilityState === 'visible',
    pointer: (wanted) => {
      page.pointerWanted = wanted;
      if (wanted)
        lockPointer();
      else if (locked())
        document.exitPointerLock();
    },
    takeMotion: () => {
      const motion = locked() ? Math.trunc(page.motion) : 0;
      page.motion = 0;
      return motion;
    },
    fullscreen: (on) => {
      const stage = element('stage') || page.canvas;
      if (on && !document.fullscreenElement) {
        const entered = stage.requestFullscreen ? stage.requestFullscreen() : null;
        // In fullscreen the keys the browser keeps for itself (Esc, Ctrl+W) are the game's.
        if (entered && entered.then) {
          entered.then(
              () => navigator.keyboard && navigator.keyboard.lock && navigator.keyboard.lock(),
              () => {});
        }
      } else if (!on && document.fullscreenElement) {
        document.exitFullscreen();
      }
    },
    pads: pads,
    sleep: sleep,
    soundOpen: soundOpen,
    soundQueued: soundQueued,
    soundQueue: soundQueue,
    soundClose: soundClose,
    offerFile: (path) => page.offers.add(absolute(path)),
  };
})();
