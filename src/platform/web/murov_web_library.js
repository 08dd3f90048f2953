// The functions the web back end's C++ calls (web_page.h says what each does). Each hands
// over to murovWeb, the page's own code in murov_web_page.js, which holds the canvas, the
// listeners and the sound; this file is only the seam emscripten links against.
mergeInto(LibraryManager.library, {
  murov_web_open: function(title, keys) { murovWeb.open(UTF8ToString(title), keys); },
  murov_web_present: function(rgba, width, height) { murovWeb.present(rgba, width, height); },
  murov_web_closing: function() { return murovWeb.closing ? 1 : 0; },
  murov_web_focused: function() { return murovWeb.focused() ? 1 : 0; },
  murov_web_pointer: function(wanted) { murovWeb.pointer(wanted !== 0); },
  murov_web_take_motion: function() { return murovWeb.takeMotion(); },
  murov_web_fullscreen: function(on) { murovWeb.fullscreen(on !== 0); },
  murov_web_pads: function(out, max) { return murovWeb.pads(out, max); },
  // The loop's wait: the wasm stack unwinds to the browser and is wound back up when the
  // timer fires (Asyncify), or at once when the page is going away.
  murov_web_sleep__deps: ['$Asyncify'],
  murov_web_sleep: function(
      ms) { return Asyncify.handleSleep(function(wakeUp) { murovWeb.sleep(ms, wakeUp); }); },
  murov_web_sound_open: function() { return murovWeb.soundOpen() ? 1 : 0; },
  murov_web_sound_queued: function() { return murovWeb.soundQueued(); },
  murov_web_sound_queue: function(frames, count) { murovWeb.soundQueue(frames, count); },
  murov_web_sound_close: function() { murovWeb.soundClose(); },
  murov_web_offer_file: function(path) { murovWeb.offerFile(UTF8ToString(path)); },
});
