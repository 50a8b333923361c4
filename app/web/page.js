// The page's side of the browser build, run before the game's own code: the canvas, the store's
// IndexedDB, the back button, the page's visibility, no scrolling or zooming, the offline cache,
// and window.linefall for tests.
"use strict";

var LinefallStore = {
  db: null,
  text: null,
  failure: null,

  // Reads the saved document before the game starts; a refusal leaves db null and says why.
  open: function () {
    return new Promise(function (done) {
      var request;
      try {
        request = indexedDB.open("linefall", 1);
      } catch (e) {
        LinefallStore.failure = String(e && e.message || e);
        done();
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore("store"); };
      request.onerror = function () {
        LinefallStore.failure = String(request.error && request.error.message || "refused");
        done();
      };
      request.onsuccess = function () {
        var db = request.result;
        try {
          var get = db.transaction("store").objectStore("store").get("values");
          get.onsuccess = function () {
            LinefallStore.db = db;
            LinefallStore.text = typeof get.result === "string" ? get.result : null;
            done();
          };
          get.onerror = function () {
            LinefallStore.failure = String(get.error && get.error.message || "unreadable");
            done();
          };
        } catch (e) {
          LinefallStore.failure = String(e && e.message || e);
          done();
        }
      };
    });
  },

  // Queues one write; a refusal that comes later reaches the game's log.
  put: function (key, text) {
    if (!LinefallStore.db) return false;
    var refused = function (why) {
      Module.ccall("linefall_store_refused", null, ["string"], [String(why || "refused")]);
    };
    try {
      var tx = LinefallStore.db.transaction("store", "readwrite", {durability: "strict"});
      tx.objectStore("store").put(text, key);
      tx.onabort = function () { refused(tx.error && tx.error.message); };
      return true;
    } catch (e) {
      refused(e && e.message || e);
      return false;
    }
  }
};

var LinefallPage = {
  startedAt: 0,
  firstFrameAt: 0,

  note: function (text) {
    var note = document.getElementById("note");
    note.textContent = text;
    note.style.display = "flex";
  },

  started: function () {
    LinefallPage.firstFrameAt = performance.now();
  },

  // The player left from the exit confirmation: a tap starts the game again.
  left: function () {
    document.getElementById("canvas").style.display = "none";
    LinefallPage.note("See you soon! Tap to play again.");
    document.body.addEventListener("click", function () { location.reload(); }, {once: true});
  }
};

Object.assign(Module, {
  canvas: document.getElementById("canvas"),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  preRun: [function () {
    addRunDependency("linefall-store");
    LinefallStore.open().then(function () { removeRunDependency("linefall-store"); });
  }],
  onAbort: function (what) { LinefallPage.note("Linefall stopped: " + what); }
});

// The back button of a phone's browser comes as a step back in the page's history: the page
// keeps one entry of its own to step back from, and hands the step to the game as its back key.
history.replaceState({linefall: "base"}, "");
history.pushState({linefall: "game"}, "");
window.addEventListener("popstate", function () {
  history.pushState({linefall: "game"}, "");
  if (Module._linefall_back) Module._linefall_back();
});

document.addEventListener("visibilitychange", function () {
  if (Module._linefall_visible) Module._linefall_visible(document.hidden ? 0 : 1);
});

// Nothing scrolls, zooms or selects while playing.
["touchmove", "gesturestart", "dblclick"].forEach(function (name) {
  document.addEventListener(name, function (e) { e.preventDefault(); }, {passive: false});
});

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(function (e) {
    console.warn("Linefall works online only: " + e.message);
  });
}

// For the page's tests: the harness's state dump, and when the first frame was drawn.
window.linefall = {
  ready: function () { return !!Module._linefall_state && LinefallPage.firstFrameAt > 0; },
  state: function () { return JSON.parse(UTF8ToString(Module._linefall_state())); },
  firstFrameAt: function () { return LinefallPage.firstFrameAt; }
};
