// The page's side of the browser build, run before the game's own code: the canvas, the store's
// IndexedDB, the back button, the page's visibility, no scrolling or zooming, the offline cache,
// and window.linefall for tests.
"use strict";

var LinefallStore = {
  db: null,
  text: null,
  failure: null,
  // Another tab of the game holds the store: this one reads it and writes nothing, so that the
  // two never overwrite each other's progress.
  heldElsewhere: false,

  // The store's lock for as long as the page lives (where the browser has Web Locks).
  lock: function () {
    return new Promise(function (done) {
      if (!navigator.locks) {
        done();
        return;
      }
      navigator.locks.request("linefall-store", {ifAvailable: true}, function (lock) {
        LinefallStore.heldElsewhere = lock === null;
        done();
        return lock === null ? undefined : new Promise(function () {});
      }).catch(function () { done(); });
    });
  },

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

  // A copy of the saved document (or, with `failure`, of why there is none) in the game's
  // memory, or 0.
  take: function (failure) {
    var text = failure ? LinefallStore.failure : LinefallStore.text;
    return text === null ? 0 : LinefallWeb.copy(text);
  },

  // Queues one write; a refusal that comes later reaches the game's log.
  put: function (key, text) {
    if (!LinefallStore.db || LinefallStore.heldElsewhere) return false;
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

// The page's side of the game's services (app/web/*.cpp call these).
var LinefallWeb = {
  // A copy in the game's memory, which the game frees.
  copy: function (text) {
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  },

  // One GET under the game's limits: the answer reaches linefall_fetch_done exactly once.
  fetch: function (id, url, timeoutMs, maxBytes) {
    var abort = new AbortController();
    var timedOut = false;
    var timer = setTimeout(function () { timedOut = true; abort.abort(); }, timeoutMs);
    var answered = false;
    var answer = function (status, ok, body, error) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      _linefall_fetch_done(id, status, ok ? 1 : 0, LinefallWeb.copy(body), LinefallWeb.copy(error));
    };
    var tooLarge = "response larger than " + maxBytes + " bytes";
    var broken = function (e) { return timedOut ? "timed out" : String(e && e.message || e); };
    fetch(url, {signal: abort.signal, cache: "no-store", credentials: "omit"}).then(function (response) {
      var announced = Number(response.headers.get("content-length") || 0);
      if (announced > maxBytes) {
        abort.abort();
        answer(response.status, false, "", tooLarge);
        return;
      }
      var reader = response.body.getReader();
      var parts = [];
      var size = 0;
      var next = function () {
        return reader.read().then(function (part) {
          if (part.done) {
            var bytes = new Uint8Array(size);
            var at = 0;
            parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
            answer(response.status, response.ok, new TextDecoder().decode(bytes),
                   response.ok ? "" : "HTTP status " + response.status);
            return;
          }
          size += part.value.length;
          if (size > maxBytes) {
            abort.abort();
            answer(response.status, false, "", tooLarge);
            return;
          }
          parts.push(part.value);
          return next();
        });
      };
      return next().catch(function (e) { answer(response.status, false, "", broken(e)); });
    }).catch(function (e) { answer(0, false, "", broken(e)); });
  },

  online: function () { return navigator.onLine; },

  openTab: function (url) { window.open(url, "_blank", "noopener,noreferrer"); },

  // The share sheet where there is one, else the clipboard; false where neither is.
  share: function (text) {
    if (navigator.share) {
      navigator.share({text: text}).catch(function () {});
      return true;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function () {});
      return true;
    }
    return false;
  }
};

var LinefallPage = {
  firstFrameAt: 0,

  note: function (text) {
    var note = document.getElementById("note");
    note.textContent = text;
    note.style.display = "flex";
  },

  // The first frame is on the canvas.
  drawn: function () {
    LinefallPage.firstFrameAt = performance.now();
    document.documentElement.classList.add("running");  // the loading face steps aside
    LinefallPage.keepOffline();
  },

  // The offline worker, once the game runs: its copy of the build then comes from the browser's
  // cache instead of a second download beside the first.
  keepOffline: function () {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("Linefall works online only: " + e.message);
    });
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
  // The game's log comes on stderr: its error lines as warnings (a failed fetch is one), the
  // rest as plain lines.
  printErr: function (text) {
    if (text.indexOf("[error] ") === 0) console.warn(text); else console.log(text);
  },
  onAbort: function (what) { LinefallPage.note("Linefall stopped: " + what); }
});
// Beside the packed files' own step (already in the list): the game starts once the store is read.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency("linefall-store");
  LinefallStore.lock().then(LinefallStore.open).then(function () {
    removeRunDependency("linefall-store");
  });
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

// For the page's tests: the harness's state dump, when the first frame was drawn (milliseconds
// after the page began to load), and where things are on the canvas, in CSS pixels.
window.linefall = {
  ready: function () { return LinefallPage.firstFrameAt > 0; },
  state: function () { return JSON.parse(UTF8ToString(_linefall_state())); },
  firstFrameAt: function () { return LinefallPage.firstFrameAt; },
  // The game's clock, in seconds.
  time: function () { return _linefall_time(); },
  // Whether every frame counts a fixed sixtieth of a second of that clock, not the wall clock's.
  fixedStep: function (fixed) { _linefall_fixed_step(fixed ? 1 : 0); },
  toCss: function (answer) {
    var point = JSON.parse(UTF8ToString(answer));
    if (point.error) return point;
    var canvas = Module.canvas;
    return {x: point.x * canvas.clientWidth / canvas.width,
            y: point.y * canvas.clientHeight / canvas.height};
  },
  pressPoint: function (handler) {
    return window.linefall.toCss(ccall("linefall_press_point", "number", ["string", "number"],
                                       [handler, 0]));
  },
  pressNamed: function (name) {
    return window.linefall.toCss(ccall("linefall_press_point", "number", ["string", "number"],
                                       [name, 1]));
  },
  worldPoint: function (x, y) { return window.linefall.toCss(_linefall_world_point(x, y)); },
  // The engine's work in each frame since the last reset, in milliseconds.
  frameWork: function (reset) { return JSON.parse(UTF8ToString(_linefall_frame_work(reset ? 1 : 0))); }
};
