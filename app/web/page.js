// The page's side of the browser build, run before the game's own code: the canvas, the store's
// IndexedDB, the back button, the page's visibility, no scrolling or zooming, the offline cache,
// and window.linefall for tests.
"use strict";

var LinefallStore = {
  db: null,
  text: null,
  failure: null,
  // The latest document handed to the browser, written again while the browser refuses it.
  latest: null,
  retry: 0,
  // Writes are being refused (a full storage): told once until one passes again.
  refused: false,

  // Reads the saved document before the game starts; a refusal leaves db null, says why on
  // screen and tries again now and then.
  open: function () {
    return LinefallStore.connect().then(function () {
      if (LinefallStore.db) return;
      LinefallPage.storageNotice(LinefallStore.failure);
      LinefallStore.retryOpen();
    });
  },

  connect: function () {
    return new Promise(function (done) {
      var fail = function (why) {
        LinefallStore.failure = String(why || "refused");
        done();
      };
      var request;
      try {
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
        request = indexedDB.open("linefall", 1);
      } catch (e) {
        fail(e && e.message || e);
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore("store"); };
      request.onerror = function () { fail(request.error && request.error.message); };
      request.onsuccess = function () {
        var db = request.result;
        try {
          var get = db.transaction("store").objectStore("store").get("values");
          get.onsuccess = function () {
            LinefallStore.db = db;
            LinefallStore.text = typeof get.result === "string" ? get.result : null;
            done();
          };
          get.onerror = function () { fail(get.error && get.error.message || "unreadable"); };
        } catch (e) {
          fail(e && e.message || e);
        }
      };
    });
  },

  // The storage came back during the visit: with nothing saved before, what this visit holds is
  // saved now; over a saved progress the game starts again from it rather than write the empty
  // start over it.
  retryOpen: function () {
    setTimeout(function () {
      LinefallStore.connect().then(function () {
        if (!LinefallStore.db) {
          LinefallStore.retryOpen();
        } else if (LinefallStore.text !== null) {
          location.reload();
        } else if (Module._linefall_store_back) {
          Module._linefall_store_back();
        }
      });
    }, 3000);
  },

  // A copy of the saved document (or, with `failure`, of why there is none) in the game's
  // memory, or 0.
  take: function (failure) {
    var text = failure ? LinefallStore.failure : LinefallStore.text;
    return text === null ? 0 : LinefallWeb.copy(text);
  },

  // Queues one write; a refusal that comes later reaches the game's log (the first of a run of
  // them) and the screen, and the latest document is written again until the browser takes it.
  put: function (key, text) {
    if (!LinefallStore.db || LinefallTabs.lost) return false;
    if (key === "values") LinefallStore.latest = text;
    try {
      var tx = LinefallStore.db.transaction("store", "readwrite", {durability: "strict"});
      tx.objectStore("store").put(text, key);
      tx.onabort = function () {
        var why = tx.error ? tx.error.name + ": " + tx.error.message : "refused";
        if (!LinefallStore.refused) Module.ccall("linefall_store_refused", null, ["string"], [why]);
        LinefallStore.refused = true;
        LinefallPage.storageNotice(why);
        if (key === "values" && text === LinefallStore.latest) LinefallStore.again();
      };
      tx.oncomplete = function () {
        if (!LinefallStore.refused) return;
        LinefallStore.refused = false;
        console.log("Linefall: the browser takes the progress again; it is saved");
        var notice = document.getElementById("storage-notice");
        if (notice) notice.style.display = "none";
      };
      return true;
    } catch (e) {
      LinefallPage.storageNotice(String(e && e.message || e));
      return false;
    }
  },

  again: function () {
    clearTimeout(LinefallStore.retry);
    LinefallStore.retry = setTimeout(function () {
      if (LinefallStore.latest !== null) LinefallStore.put("values", LinefallStore.latest);
    }, 3000);
  }
};

// The game's sound. SDL mixes it on the main thread, as it would for a ScriptProcessorNode (which
// browsers have deprecated): the page stands in for its audio context, pulls the mixed frames a
// little ahead of time and posts them to a small AudioWorklet, which plays them on the audio
// thread. The real context is made at the first touch, click or key, as browsers ask, and
// resumed at any later one should the browser have suspended it.
var LinefallAudio = {
  rate: 44100,        // what the game's mixer asks for: no resampling on the way
  ahead: 0.12,        // seconds of sound handed to the worklet before it is played
  sdl: null,          // the node SDL fills: {frames, channels, onaudioprocess}
  context: null,
  worklet: null,
  sent: 0,            // frames posted to the worklet
  played: 0,          // frames the worklet has played, as it last said
  peak: 0,            // the loudest sample it has played

  // What SDL takes for its audio context: it asks it for its rate and for a script processor.
  standIn: function () {
    return {
      sampleRate: LinefallAudio.rate,
      destination: {},
      createScriptProcessor: function (frames, inputs, channels) {
        var node = {
          frames: frames,
          channels: channels,
          onaudioprocess: null,
          connect: function () { LinefallAudio.sdl = node; },
          disconnect: function () { LinefallAudio.sdl = null; }
        };
        return node;
      },
      close: function () { if (LinefallAudio.context) LinefallAudio.context.close(); }
    };
  },

  // The worklet's side: a queue of the posted frames, played in order, silence when it runs dry.
  processor: "class LinefallMixer extends AudioWorkletProcessor {" +
    " constructor() { super(); this.queue = []; this.at = 0; this.played = 0; this.peak = 0;" +
    " this.quanta = 0; this.port.onmessage = (e) => { this.queue.push(e.data); }; }" +
    " process(inputs, outputs) { const out = outputs[0]; const n = out[0].length; let i = 0;" +
    " while (i < n && this.queue.length) { const part = this.queue[0];" +
    " const take = Math.min(n - i, part[0].length - this.at);" +
    " for (let c = 0; c < out.length; ++c) { const from = part[Math.min(c, part.length - 1)]" +
    ".subarray(this.at, this.at + take); out[c].set(from, i);" +
    " for (let k = 0; k < take; ++k) this.peak = Math.max(this.peak, Math.abs(from[k])); }" +
    " i += take; this.at += take; if (this.at >= part[0].length) { this.queue.shift(); this.at = 0; } }" +
    " this.played += i; if (++this.quanta % 8 === 0) this.port.postMessage(" +
    "{played: this.played, peak: this.peak}); return true; } }" +
    " registerProcessor('linefall-mixer', LinefallMixer);",

  // A user's gesture: the context starts, or starts again.
  gesture: function () {
    if (LinefallAudio.context) {
      if (LinefallAudio.context.state !== "running") LinefallAudio.context.resume();
      return;
    }
    if (typeof AudioContext === "undefined" || typeof AudioWorkletNode === "undefined") return;
    var context = LinefallAudio.context = new AudioContext({sampleRate: LinefallAudio.rate});
    var code = URL.createObjectURL(new Blob([LinefallAudio.processor],
                                            {type: "text/javascript"}));
    context.audioWorklet.addModule(code).then(function () {
      URL.revokeObjectURL(code);
      var node = LinefallAudio.worklet = new AudioWorkletNode(context, "linefall-mixer", {
        numberOfInputs: 0, outputChannelCount: [2]
      });
      node.port.onmessage = function (e) {
        LinefallAudio.played = e.data.played;
        LinefallAudio.peak = e.data.peak;
      };
      node.connect(context.destination);
      setInterval(LinefallAudio.pump, 10);
      LinefallAudio.pump();
    }).catch(function (e) {
      console.log("Linefall plays without sound here: " + (e && e.message || e));
    });
  },

  // Mixes what the worklet will want next: SDL's callback fills one buffer at a time.
  pump: function () {
    var sdl = LinefallAudio.sdl;
    var want = Math.round(LinefallAudio.rate * LinefallAudio.ahead);
    while (sdl && sdl.onaudioprocess && LinefallAudio.sent - LinefallAudio.played < want) {
      var data = [];
      for (var c = 0; c < sdl.channels; ++c) data.push(new Float32Array(sdl.frames));
      sdl.onaudioprocess({outputBuffer: {
        numberOfChannels: sdl.channels,
        length: sdl.frames,
        getChannelData: function (c) { return data[c]; }
      }});
      LinefallAudio.worklet.port.postMessage(data, data.map(function (d) { return d.buffer; }));
      LinefallAudio.sent += sdl.frames;
    }
  }
};
["pointerdown", "touchend", "keydown"].forEach(function (name) {
  window.addEventListener(name, LinefallAudio.gesture, true);
});

// One tab at a time plays and saves, holding the store's Web Lock for as long as it lives. A tab
// that finds it held shows so, with a button that takes it over, and starts once it gets it;
// a tab whose lock was taken stops and shows the same notice.
var LinefallTabs = {
  name: "linefall-store",
  held: false,
  lost: false,

  // Resolves once this tab holds the lock (at once where the browser has no Web Locks).
  lock: function () {
    return new Promise(function (held) {
      if (!navigator.locks) {
        held();
        return;
      }
      var granted = function (lock) {
        if (!lock || LinefallTabs.held) return undefined;
        LinefallTabs.held = true;
        LinefallPage.elsewhereNotice(false);
        held();
        return new Promise(function () {});
      };
      var request = function (options) {
        navigator.locks.request(LinefallTabs.name, options, granted).catch(function () {
          // Taken over by another tab.
          if (LinefallTabs.held) LinefallTabs.taken();
        });
      };
      var steal = sessionStorage.getItem("linefall-steal") === "1";
      sessionStorage.removeItem("linefall-steal");
      if (steal) {
        request({steal: true});
        return;
      }
      navigator.locks.request(LinefallTabs.name, {ifAvailable: true}, function (lock) {
        if (lock) return granted(lock);
        LinefallPage.elsewhereNotice(true, function () { request({steal: true}); });
        request({});
        return undefined;
      }).catch(function () { if (LinefallTabs.held) LinefallTabs.taken(); });
    });
  },

  // Another tab took the lock: this one stops, and plays again from the saved progress when the
  // player asks for it or once the other tab is closed.
  taken: function () {
    LinefallTabs.lost = true;
    if (Module._linefall_hold) Module._linefall_hold();
    LinefallPage.elsewhereNotice(true, function () {
      sessionStorage.setItem("linefall-steal", "1");
      location.reload();
    });
    navigator.locks.request(LinefallTabs.name, function () { location.reload(); });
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

  // The player left from the exit confirmation: a tap starts the game again, and the back
  // button leaves the page rather than step through the game's own history entry.
  left: function () {
    document.getElementById("canvas").style.display = "none";
    LinefallPage.note("See you soon! Tap to play again.");
    document.body.addEventListener("click", function () { location.reload(); }, {once: true});
    window.removeEventListener("popstate", LinefallPage.back);
    if (history.state && history.state.linefall === "game") history.back();
  },

  // The level a reload of this tab during play comes back to, or -1.
  resumeLevel: function () {
    var level = Number(sessionStorage.getItem("linefall-level"));
    sessionStorage.removeItem("linefall-level");
    return level > 0 ? level - 1 : -1;
  },

  // A panel of the page's own over the game, read out as it appears.
  panel: function (id, css) {
    var panel = document.getElementById(id);
    if (panel) return panel;
    panel = document.createElement("div");
    panel.id = id;
    panel.setAttribute("role", "alert");
    panel.style.cssText = "position: fixed; z-index: 2; box-sizing: border-box; color: #f8f4e3;" +
                          " font: bold 18px sans-serif; text-align: center; " + css;
    document.body.appendChild(panel);
    return panel;
  },

  // Said once a visit: the progress cannot be kept in this browser, and why.
  storageNotice: function (why) {
    if (LinefallPage.storageTold) return;
    LinefallPage.storageTold = true;
    var panel = LinefallPage.panel("storage-notice",
                                   "left: 8px; right: 8px; top: 8px; padding: 12px 16px;" +
                                   " border-radius: 12px; background: rgba(43, 45, 66, 0.92);");
    panel.textContent = "Your progress cannot be kept in this browser (private mode, or its " +
                        "storage is full or turned off): " + why.replace(/\.$/, "") +
                        ". Linefall keeps trying " +
                        "while you play. ";
    var ok = document.createElement("button");
    ok.textContent = "OK";
    ok.style.cssText = "font: bold 18px sans-serif; margin-left: 8px; padding: 6px 18px;";
    ok.addEventListener("click", function () { panel.style.display = "none"; });
    panel.appendChild(ok);
  },

  // Whether the game is open in another tab, with a button that plays it here instead.
  elsewhereNotice: function (show, playHere) {
    var panel = LinefallPage.panel("elsewhere-notice",
                                   "inset: 0; display: none; flex-direction: column; gap: 24px;" +
                                   " align-items: center; justify-content: center; padding: 2em;" +
                                   " font-size: 22px; background: #2b2d42;");
    panel.style.display = show ? "flex" : "none";
    if (!show) return;
    panel.textContent = "";
    var text = document.createElement("div");
    text.textContent = "Linefall is open in another tab. It plays and saves in one tab at a time.";
    var button = document.createElement("button");
    button.id = "play-here";
    button.textContent = "Play here";
    button.style.cssText = "font: bold 24px sans-serif; padding: 14px 36px; border: 0;" +
                           " border-radius: 28px; background: #ffc43d; color: #2b2d42;";
    button.addEventListener("click", playHere, {once: true});
    panel.append(text, button);
  },

  // The browser's back button: the game's back key, with the page's entry put back.
  back: function () {
    history.pushState({linefall: "game"}, "");
    if (Module._linefall_back) Module._linefall_back();
  }
};

Object.assign(Module, {
  canvas: document.getElementById("canvas"),
  SDL2: {audioContext: LinefallAudio.standIn()},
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
  LinefallTabs.lock().then(LinefallStore.open).then(function () {
    removeRunDependency("linefall-store");
  });
});

// The back button of a phone's browser comes as a step back in the page's history: the page
// keeps one entry of its own to step back from, and hands the step to the game as its back key.
if (!history.state || history.state.linefall !== "game") {
  history.replaceState({linefall: "base"}, "");
  history.pushState({linefall: "game"}, "");
}
window.addEventListener("popstate", LinefallPage.back);

window.addEventListener("pagehide", function () {
  var level = Module._linefall_level && !LinefallTabs.lost ? Module._linefall_level() : -1;
  if (level >= 0) sessionStorage.setItem("linefall-level", String(level + 1));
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
  // How far the game's sound has come: the context's state, the frames mixed and posted to the
  // worklet, the frames it has played and the loudest sample among them.
  audio: function () {
    return {state: LinefallAudio.context ? LinefallAudio.context.state : "waiting for a gesture",
            sent: LinefallAudio.sent, played: LinefallAudio.played, peak: LinefallAudio.peak};
  },
  // The engine's work in each frame since the last reset, in milliseconds.
  frameWork: function (reset) { return JSON.parse(UTF8ToString(_linefall_frame_work(reset ? 1 : 0))); }
};
