#!/usr/bin/env python3
"""The browser build played in headless Chromium with a phone's screen (412x915 CSS pixels at a
device pixel ratio of 2.625, touch events), driven through the DevTools protocol: the page loads,
the splash reaches home, level 1 is won by touches replaying its stored solution with its sound
played through the page's AudioWorklet, the page is reloaded and the progress and coins are
still there, the page can be installed and loads with no network, a second tab leaves the store
to the first, refused and full storage lose nothing, a damaged store is kept aside, and the
console holds no warning or error the page or the game caused.

    python3 tests/web/browser_test.py [--build build-web] [--shots FOLDER] [--report]
                                      [--keep-going]

--shots keeps screenshots of home, the level and the win panel; --report measures the download,
the time to the first frame, the frame times over the level and the idle home screen's CPU;
--keep-going runs the checks after a failed one too and lists which failed and which passed.
Exits 0 when every check holds, 1 with the failed check otherwise."""
import argparse
import base64
import contextlib
import copy
import functools
import gzip
import http.server
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

ROOT = pathlib.Path(__file__).resolve().parents[2]
PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2.625, "mobile": True}


class Failure(Exception):
    pass


# What headless Chromium says of itself, whatever the page: with no GPU it composites in software
# and reads every WebGL frame back (no WebGL call of the page reads pixels).
HEADLESS_NOTES = ["GPU stall due to ReadPixels"]

# What the protocol answers when a page navigates under a question put to it.
BETWEEN_LOADS = ("navigated or closed", "Cannot find context", "Execution context was destroyed")


def serve(folder):
    """A static server for the build on a free loopback port, in a thread of its own."""
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium with one page, spoken to over the DevTools protocol."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="linefall-chromium-")
        # Software WebGL, chosen rather than fallen back to (which Chromium warns of).
        args = [chromium, "--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader",
                "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium will not start as root without it
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = pathlib.Path(self.profile) / "DevToolsActivePort"
        deadline = time.time() + 30
        while not port_file.exists() or len(port_file.read_text().split()) < 2:
            if time.time() > deadline or self.process.poll() is not None:
                raise Failure("Chromium did not start")
            time.sleep(0.1)
        port = self.port = port_file.read_text().split()[0]
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(p for p in pages if p["type"] == "page")
        self.target = page["id"]
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=120,
                                                  suppress_origin=True)
        self.next_id = 0
        self.errors = []
        self.console = []
        self.expected = []
        self.scripts = []  # identifiers of the scripts run in every new document

    def other_tab(self, url):
        """A second tab of the same browser (and profile) at `url`; close it with its socket."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?{url}", method="PUT")
        target = json.load(urllib.request.urlopen(request))
        tab = copy.copy(self)
        tab.socket = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=120,
                                                 suppress_origin=True)
        tab.next_id, tab.errors, tab.console, tab.expected = 0, [], [], []
        tab.target = target["id"]
        return tab

    def address(self):
        """The address the page shows, as the browser lists it."""
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        return next(p["url"] for p in pages if p["id"] == self.target)

    def close_tab(self):
        self.socket.close()
        urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{self.target}").read()

    def close(self):
        self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self.event(message)

    def event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append(text)
            if params["type"] in ("error", "assert", "warning"):
                self.complain(f"console {params['type']}: " + text)
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.errors.append("exception: " + details.get("exception", {}).get(
                "description", details.get("text", "")))
        elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
            entry = params["entry"]
            self.complain(f"browser {entry['level']} ({entry.get('source', '')}): " + entry["text"])

    def complain(self, line):
        """A warning or an error of the page, the game or the browser about them: a failure of the
        test unless the test itself brought it about (`self.expected` holds what it may say)."""
        if not any(text in line for text in self.expected + HEADLESS_NOTES):
            self.errors.append(line)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise Failure(f"{expression}: " + details.get("exception", {}).get(
                "description", details.get("text", "")))
        return result["result"].get("value")

    def wait_for(self, expression, what, limit=30):
        deadline = time.time() + limit
        while time.time() < deadline:
            # The page may be between two loads: its objects are not there yet, or the
            # document the question went to is gone before it answers.
            try:
                value = self.eval(f"(function () {{ try {{ return {expression}; }}"
                                  " catch (e) { return null; } })()")
            except Failure as failure:
                if not any(text in str(failure) for text in BETWEEN_LOADS):
                    raise
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise Failure(f"{what} did not happen within {limit} s")

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def wait_for_play(self, expression, what, limit):
        """Waits until `expression` is true, for at most `limit` seconds of the game's clock (and
        ten times as long on the wall clock's, should the game stop)."""
        until = self.eval("linefall.time()") + limit
        deadline = time.time() + 10 * limit
        while self.eval("linefall.time()") < until and time.time() < deadline:
            value = self.eval(expression)
            if value:
                return value
            time.sleep(0.05)
        raise Failure(f"{what} did not happen within {limit} s of play")

    def next_frame(self):
        """Waits until the game has run a frame since the input sent so far reached the page: a
        loaded machine can take longer than a frame of the display to run one."""
        now = self.eval("linefall.time()")
        deadline = time.time() + 10
        while self.eval("linefall.time()") <= now:
            if time.time() > deadline:
                raise Failure("the game ran no frame within 10 s")
            time.sleep(0.002)

    def tap(self, point):
        self.touch("touchStart", point["x"], point["y"])
        self.next_frame()  # up a frame later, as the harness's press
        self.touch("touchEnd")

    def screenshot(self, file):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        pathlib.Path(file).write_bytes(base64.b64decode(data))


def state(browser):
    return browser.eval("linefall.state()")


def press(browser, handler):
    point = browser.eval(f"linefall.pressPoint({json.dumps(handler)})")
    if "error" in point:
        raise Failure(f"no button for {handler}: {point['error']}")
    browser.tap(point)


def until_game_time(browser, seconds):
    """Waits until the game's clock reaches `seconds`."""
    while browser.eval("linefall.time()") < seconds:
        time.sleep(0.002)


def game_seconds(browser, seconds):
    """Waits `seconds` on the game's clock, which a loaded machine slows: a frame counts for at
    most a tenth of a second of play."""
    until_game_time(browser, browser.eval("linefall.time()") + seconds)


def replay(browser, solution):
    """Plays a stored solution's presses and world drags, each step as long after the first on
    the game's clock as the solution says (a slow frame then delays the step as it delays the
    ball); the first waits until the level has come in and its button takes a press."""
    steps = []
    for line in solution.read_text().splitlines():
        words = line.split("#")[0].split()
        if words:
            if words[0] != "at" or words[2] not in ("press", "drag-world"):
                raise Failure(f"{solution.name}: the browser test cannot play '{line}'")
            steps.append((float(words[1]), words[2], words[3:]))
    # The drags' ends in the page's pixels, found before the clock matters (the camera stays).
    for i, (at, kind, args) in enumerate(steps):
        if kind == "drag-world":
            x1, y1, x2, y2 = map(float, args[:4])
            steps[i] = (at, kind, (browser.eval(f"linefall.worldPoint({x1}, {y1})"),
                                   browser.eval(f"linefall.worldPoint({x2}, {y2})"),
                                   float(args[4]) if len(args) > 4 else 0.2))
    first = steps[0]
    if first[1] == "press":
        browser.wait_for(f"!linefall.pressPoint({json.dumps(first[2][0])}).error", "the level's button")
    game_seconds(browser, 1.0)  # the level's entry animation
    # The level's play is measured from here: its loading is behind it.
    browser.eval("window.frameGaps = []; linefall.frameWork(true)")
    start = browser.eval("linefall.time()") - first[0]
    for at, kind, args in steps:
        until_game_time(browser, start + at)
        if kind == "press":
            press(browser, args[0])
            continue
        a, b, seconds = args
        # A few moves on the way, each at its time on the game's clock: the stroke is straight,
        # and a round trip to the browser per frame would stretch it.
        began = browser.eval("linefall.time()")
        browser.touch("touchStart", a["x"], a["y"])
        browser.next_frame()  # the finger comes down in a frame of its own, then moves
        moves = 4
        for i in range(1, moves + 1):
            until_game_time(browser, began + seconds * i / moves)
            t = i / moves
            browser.touch("touchMove", a["x"] + (b["x"] - a["x"]) * t, a["y"] + (b["y"] - a["y"]) * t)
        browser.touch("touchEnd")


def win_level(browser, level, shot=None):
    """Plays level `level` (from 1) from its start to a win by its stored solution, on a clock of
    frames, restarting it should a stroke come a frame late; the progress after the win and the
    attempt that won."""
    browser.eval("linefall.fixedStep(true)")
    try:
        for attempt in range(1, 4):
            if attempt > 1:
                press(browser, "GamePlayUIManager.OnRestartButtonClick")
            replay(browser, ROOT / f"content/solutions/level-{level:02d}.txt")
            if shot and attempt == 1:
                time.sleep(0.4)
                browser.screenshot(shot)
            try:
                return browser.wait_for_play(
                    "(function () { var p = linefall.state().progress;"
                    f" return p.LevelCompleted >= {level} ? p : null; }})()", "the win", limit=8), attempt
            except Failure:
                if attempt == 3:
                    raise
    finally:
        browser.eval("linefall.fixedStep(false)")


def reload(browser, until="linefall.state().scene === 'Home'", what="home after a reload"):
    browser.eval("window.beforeReload = true")
    browser.call("Page.reload")
    browser.wait_for(f"!window.beforeReload && linefall.ready() && {until}", what)


def checker(browser):
    return browser.eval("linefall.state().objects.find(function (o) {"
                        " return o.path === 'Services/InternetChecking'; }).components.InternetChecking")


def shown(browser, element):
    """The text of the page's element `element` where it is on screen, else null."""
    return browser.eval(f"(function () {{ var e = document.getElementById({json.dumps(element)});"
                        " return e && e.offsetParent !== null || e && getComputedStyle(e).position"
                        " === 'fixed' && getComputedStyle(e).display !== 'none' ? e.textContent"
                        " : null; })()")


def toggle_sound(browser):
    """A save as the player makes one: the sound switch of the settings panel."""
    press(browser, "HomeSceneUIManager.OnSettingButtonClick")
    game_seconds(browser, 0.7)
    press(browser, "HomeSceneUIManager.OnSFXButtonClick")
    game_seconds(browser, 0.2)
    press(browser, "HomeSceneUIManager.OnSettingPanelCloseButtonClick")
    game_seconds(browser, 0.5)


def step_back(browser):
    """The browser's back button."""
    history = browser.call("Page.getNavigationHistory")
    entry = history["entries"][history["currentIndex"] - 1]
    browser.call("Page.navigateToHistoryEntry", entryId=entry["id"])


# Ways a browser refuses its storage, as pages run before the game's own code: the script, what
# the notice names as the reason, and whether the test lets the storage come back within the visit.
STORAGE_REFUSALS = [
    ("no IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined});",
     "no IndexedDB", False),
    ("indexedDB.open throwing",
     "IDBFactory.prototype.open = function () { throw new DOMException("
     "'The user denied permission to access the database.', 'SecurityError'); };",
     "denied permission", False),
    ("indexedDB.open reporting an error until the test lets it open",
     "(function () { var open = IDBFactory.prototype.open; IDBFactory.prototype.open = function () {"
     " if (!sessionStorage.getItem('refusing')) return open.apply(this, arguments);"
     " var request = {error: new DOMException("
     "'Internal error opening backing store', 'UnknownError')}; setTimeout(function () {"
     " request.onerror(); }, 0); return request; }; })();",
     "backing store", True),
]


# Writes refused as a full quota (or disk) refuses them: the database opens and reads, and every
# write transaction aborts with a QuotaExceededError, until the test takes 'quota-full' out of the
# tab's session storage.
FULL_QUOTA = (
    "(function () { var put = IDBObjectStore.prototype.put;"
    " IDBObjectStore.prototype.put = function () {"
    " var request = put.apply(this, arguments);"
    " if (sessionStorage.getItem('quota-full')) { var tx = this.transaction;"
    " Object.defineProperty(tx, 'error', {value: new DOMException("
    "'Quota exceeded while writing to the database.', 'QuotaExceededError')}); tx.abort(); }"
    " return request; }; })();")


def stored(browser):
    """The progress document as IndexedDB holds it, or null."""
    return browser.eval("new Promise(function (done) { var get = LinefallStore.db"
                        ".transaction('store').objectStore('store').get('values');"
                        " get.onsuccess = function () { done(get.result === undefined ? null :"
                        " JSON.parse(get.result)); }; })")


def full_quota(browser, shots):
    """A level won while the storage is full: the notice says why once, the win stays in the
    game, the saved document is left as it was, and the win reaches it once writes pass again."""
    added = page_script(browser, FULL_QUOTA)
    browser.eval("sessionStorage.setItem('quota-full', '1')")
    reload(browser, what="home with the storage full")
    console = len(browser.console)
    saved = stored(browser)
    if shown(browser, "storage-notice"):
        raise Failure("with the storage full, a notice shows before anything was refused")
    press(browser, "HomeSceneUIManager.OnPlayButtonClick")
    browser.wait_for("linefall.state().scene === 'GamePlay'", "a level with the storage full")
    level = state(browser)["statics"]["Constance.Currentlevel"] + 1
    won, _ = win_level(browser, level)
    game_seconds(browser, 2.5)
    step_back(browser)  # home from the win panel, which saves the win
    browser.wait_for("linefall.state().scene === 'Home'", "home after the win")
    browser.wait_for("!!document.getElementById('storage-notice')", "the notice of the full storage")
    notice = shown(browser, "storage-notice")
    if not notice or "QuotaExceededError" not in notice:
        raise Failure(f"with the storage full, the page shows {notice!r}, not the reason")
    if shots:
        browser.screenshot(shots / "storage-full.png")
    browser.eval("document.querySelector('#storage-notice button').click()")
    toggle_sound(browser)
    toggle_sound(browser)
    game_seconds(browser, 4.0)  # longer than the page waits between two tries
    if shown(browser, "storage-notice"):
        raise Failure("the notice of the full storage came back after the player closed it")
    if stored(browser) != saved:
        raise Failure(f"with the storage full, the saved progress became {stored(browser)}, "
                      f"not {saved}")
    if state(browser)["progress"]["LevelCompleted"] < level:
        raise Failure("with the storage full, the game let go of the win")
    told = [line for line in browser.console[console:] if "refused to save" in line]
    if len(told) != 1:
        raise Failure(f"the game's log tells the full storage {len(told)} times, not once")
    browser.eval("sessionStorage.removeItem('quota-full')")
    deadline = time.time() + 20
    while not stored(browser) or int(stored(browser).get("LevelComplete", 0)) < level:
        if time.time() > deadline:
            raise Failure("the win was not written once the storage took writes again")
        time.sleep(0.2)
    if int(stored(browser)["Points"]) != won["Points"]:
        raise Failure(f"the storage holds {stored(browser)['Points']} coins, not {won['Points']}")
    without_page_script(browser, added)
    reload(browser)
    kept = state(browser)["progress"]
    if kept["LevelCompleted"] < level or kept["Points"] != won["Points"]:
        raise Failure(f"after the storage was full, a reload finds {kept}, not level {level} won")


def renderer_cpu_seconds(browser):
    """User and system CPU so far of the browser's renderer processes (the page's)."""
    total = 0.0
    for proc in pathlib.Path("/proc").iterdir():
        try:
            # Chromium rewrites its children's command lines into one string.
            if b"--type=renderer" not in (proc / "cmdline").read_bytes():
                continue
            fields = (proc / "stat").read_text().rsplit(")", 1)[1].split()
            if is_descendant(int(proc.name), browser.process.pid):
                total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except (OSError, ValueError, IndexError):
            continue
    return total


def is_descendant(pid, ancestor):
    while pid > 1:
        if pid == ancestor:
            return True
        try:
            pid = int(pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError):
            return False
    return False


def download_report(build):
    files = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest", "sw.js",
             "icon-192.png", "icon-512.png"]
    sizes = {f: (len((build / f).read_bytes()), len(gzip.compress((build / f).read_bytes(), 9)))
             for f in files}
    total = sum(g for _, g in sizes.values())
    lines = [f"  {f}: {raw / 1e6:.2f} MB, {gz / 1e6:.2f} MB gzipped" for f, (raw, gz) in sizes.items()]
    return total, sizes["index.wasm"][1], "\n".join(lines)


class Checks:
    """The test's checks, in order. The first failure ends the run, unless `keep_going`: then a
    failed check is noted, the page is taken back to its home screen online with its own storage,
    and the next check runs, so that one run tells which checks a build fails and which it
    passes (an older build's, say)."""

    def __init__(self, browser, url, keep_going):
        self.browser, self.url, self.keep_going = browser, url, keep_going
        self.results = []

    @contextlib.contextmanager
    def check(self, name):
        try:
            yield
        except Failure as failure:
            if not self.keep_going:
                raise
            self.results.append(f"FAILED {name}: " + str(failure).split("\n")[0])
            self.recover()
        else:
            self.results.append(f"passed {name}")

    def recover(self):
        browser = self.browser
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        for identifier in browser.scripts:
            browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=identifier)
        browser.scripts.clear()
        browser.call("Page.navigate", url=self.url)
        browser.wait_for("linefall.ready() && linefall.state().scene === 'Home'",
                         "home after a failed check", 60)


def page_script(browser, source):
    """Runs `source` in every document the page loads from now on, before its own scripts; the
    identifier that takes it away again."""
    identifier = browser.call("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]
    browser.scripts.append(identifier)
    return identifier


def without_page_script(browser, identifier):
    browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=identifier)
    browser.scripts.remove(identifier)


def run(args):
    build = pathlib.Path(args.build).resolve()
    if not (build / "index.html").exists():
        raise Failure(f"no browser build in {build} (bash scripts/web makes it)")
    chromium = args.chromium or shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        raise Failure("no chromium on PATH (bash scripts/setup web installs it)")
    shots = pathlib.Path(args.shots) if args.shots else None
    if shots:
        shots.mkdir(parents=True, exist_ok=True)
    server = serve(build)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = Browser(chromium)
    checks = Checks(browser, url, args.keep_going)
    report = []
    coins = 0
    try:
        for domain in ("Page", "Runtime", "Log"):
            browser.call(domain + ".enable")
        browser.call("Emulation.setDeviceMetricsOverride", **PHONE)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Page.navigate", url=url)
        browser.wait_for("linefall.ready()", "the first frame")
        first_frame = browser.eval("linefall.firstFrameAt()")
        report.append(f"first frame {first_frame:.0f} ms after the page began to load")
        browser.wait_for("linefall.state().scene === 'Home'", "home after the splash")
        screen = state(browser)["screen"]
        expected = [round(PHONE["width"] * PHONE["deviceScaleFactor"]),
                    round(PHONE["height"] * PHONE["deviceScaleFactor"])]
        if abs(screen[0] - expected[0]) > 2 or abs(screen[1] - expected[1]) > 2:
            raise Failure(f"the canvas draws {screen}, not the phone's {expected} pixels")
        game_seconds(browser, 1.0)
        if shots:
            browser.screenshot(shots / "home.png")
        if args.report:
            before = renderer_cpu_seconds(browser)
            time.sleep(10)
            report.append(f"idle home: {(renderer_cpu_seconds(browser) - before) / 10 * 100:.0f} % "
                          "of a core in the renderer over 10 s")

        with checks.check("level 1 won by touches and kept across a reload"):
            press(browser, "HomeSceneUIManager.OnPlayButtonClick")
            browser.wait_for("linefall.state().scene === 'GamePlay'", "the level")
            browser.eval("window.frameGaps = []; (function tick(last) { requestAnimationFrame("
                         "function (now) { if (last) frameGaps.push(now - last); tick(now); }); })()")
            # The level is played on a clock of frames: touches reach the page a few frames after
            # they are sent, and a loaded machine draws fewer frames a second, so that on the wall
            # clock's time it would run the ball past a stroke still on its way. A stroke can still
            # come a frame late, as a player's can: then the level is restarted and played again.
            won, attempt = win_level(browser, 1, shots / "level.png" if shots else None)
            report.append(f"level 1 won at attempt {attempt} of 3")
            # The first touch started the sound: the game's mix reaches the worklet and is played.
            with checks.check("the sound plays through its worklet"):
                sound = browser.eval("linefall.audio()")
                if sound["state"] != "running" or sound["played"] < 44100 or sound["peak"] <= 0:
                    raise Failure(f"the game's sound does not play through its worklet: {sound}")
                report.append(f"sound through the worklet: {sound['played'] / 44100:.1f} s played, "
                              f"peak {sound['peak']:.2f}")
            if args.report:
                gaps = sorted(browser.eval("frameGaps"))
                work = sorted(browser.eval("linefall.frameWork(false)"))
                p99 = lambda values: values[min(len(values) - 1, int(len(values) * 0.99))]
                report.append(f"frame time over the level: median {statistics.median(gaps):.1f} ms, "
                              f"99th percentile {p99(gaps):.1f} ms ({len(gaps)} frames)")
                report.append(f"engine's work per frame: median {statistics.median(work):.2f} ms, "
                              f"99th percentile {p99(work):.2f} ms")
            game_seconds(browser, 2.5)
            if shots:
                browser.screenshot(shots / "win.png")
            coins = won["Points"]
            step_back(browser)  # home from the win panel
            browser.wait_for("linefall.state().scene === 'Home'", "home after the win")

            reload(browser)
            kept = state(browser)["progress"]
            if kept["LevelCompleted"] < 1 or kept["Points"] != coins:
                raise Failure(f"after the reload the progress is {kept}, not level 1 won with {coins} coins")
            report.append(f"level 1 won ({coins} coins), kept across a reload")

        # Installable, and played offline once visited: no pop-up stands in the way, a mark
        # says so, and a level is won.
        with checks.check("installable and played offline"):
            problems = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
            if problems:
                raise Failure(f"the page cannot be installed: {problems}")
            browser.wait_for("navigator.serviceWorker.controller !== null", "the offline worker")
            browser.call("Network.enable")
            browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                         downloadThroughput=-1, uploadThroughput=-1)
            reload(browser, what="home with no network")
            if state(browser)["progress"]["Points"] != coins:
                raise Failure("offline, the progress is not there")
            game_seconds(browser, 6.0)  # more than a connectivity check's period
            if checker(browser)["PopUp"] or not checker(browser)["OfflineMark"]:
                raise Failure(f"offline, the connectivity check shows {checker(browser)}, not only a mark")
            if "banner load" not in checker(browser).get("WaitingForNetwork", []):
                raise Failure(f"offline, the banner's load does not wait: {checker(browser)}")
            press(browser, "HomeSceneUIManager.OnPlayButtonClick")
            browser.wait_for("linefall.state().scene === 'GamePlay'", "level 2 offline")
            won, attempt = win_level(browser, 2, shots / "offline-level.png" if shots else None)
            if checker(browser)["PopUp"]:
                raise Failure("the no-connection pop-up came up during the level")
            coins = won["Points"]
            report.append(f"installable, and level 2 won offline after the first visit (attempt {attempt})")
            game_seconds(browser, 2.5)
            step_back(browser)  # home from the win panel
            browser.wait_for("linefall.state().scene === 'Home'", "home after the offline win")
            browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                         downloadThroughput=-1, uploadThroughput=-1)
            browser.wait_for_play("linefall.state().objects.find(function (o) { return o.path ==="
                                  " 'Services/InternetChecking'; }).components.InternetChecking"
                                  ".WaitingForNetwork.length === 0",
                                  "the network work that waited, run once online", 6)

        # A second tab shows that the game is open elsewhere and plays nothing until it takes
        # the game over; the first then stops, and reloads from what the second saved once it
        # is closed.
        with checks.check("a second tab takes over"):
            tab = browser.other_tab(url)
            try:
                for domain in ("Page", "Runtime"):
                    tab.call(domain + ".enable")
                tab.call("Emulation.setDeviceMetricsOverride", **PHONE)
                tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
                tab.wait_for("!!document.getElementById('play-here')", "the second tab's notice")
                time.sleep(1.0)
                if not shown(tab, "elsewhere-notice") or tab.eval("linefall.ready()"):
                    raise Failure("a second tab does not say that the game is open elsewhere, or plays")
                if shots:
                    tab.screenshot(shots / "second-tab.png")
                tab.eval("document.getElementById('play-here').click()")
                tab.wait_for("linefall.ready() && linefall.state().scene === 'Home'",
                             "the game in the second tab after taking it over")
                browser.wait_for("document.getElementById('elsewhere-notice') &&"
                                 " document.getElementById('elsewhere-notice').style.display === 'flex'",
                                 "the first tab's notice")
                stopped = browser.eval("linefall.time()")
                time.sleep(0.5)
                if browser.eval("linefall.time()") != stopped:
                    raise Failure("the first tab plays on after the second took the game over")
                if state(tab)["progress"]["Points"] != coins:
                    raise Failure("the second tab does not start from the saved progress")
                press(tab, "HomeSceneUIManager.OnPlayButtonClick")
                tab.wait_for("linefall.state().scene === 'GamePlay'", "level 3 in the second tab")
                won, _ = win_level(tab, 3)
                coins = won["Points"]
                game_seconds(tab, 1.0)
            finally:
                browser.errors += tab.errors
                browser.console += ["second tab: " + line for line in tab.console]
                tab.close_tab()
            browser.wait_for("!document.getElementById('elsewhere-notice') || document.getElementById("
                             "'elsewhere-notice').style.display !== 'flex'", "the first tab back", 60)
            browser.wait_for("linefall.ready() && linefall.state().scene === 'Home'",
                             "home in the first tab again")
            back = state(browser)["progress"]
            if back["LevelCompleted"] < 3 or back["Points"] != coins:
                raise Failure(f"the first tab came back with {back}, not the second tab's win")
            report.append("a second tab takes the game over on request and its win is kept")

        # Storage the browser refuses: the player is told, and nothing saved before is lost. The
        # game's log says so too, in warnings the test brings about.
        with checks.check("refused storage told and nothing lost"):
            browser.expected = ["store: this browser keeps no progress", "store: the browser refused",
                                "store: not saved, IndexedDB linefall/store cannot be written"]
            before = state(browser)["store"]
            for name, script, reason, passes in STORAGE_REFUSALS:
                added = page_script(browser, script)
                browser.eval("sessionStorage.setItem('refusing', '1')")
                reload(browser, what=f"home with {name}")
                notice = shown(browser, "storage-notice")
                if not notice or reason not in notice:
                    raise Failure(f"with {name}, the page shows {notice!r}, not the reason")
                if shots and name == STORAGE_REFUSALS[0][0]:
                    browser.screenshot(shots / "storage-notice.png")
                if state(browser)["progress"]["Points"] != 0:
                    raise Failure(f"with {name}, the game shows a progress it cannot have read")
                if passes:
                    browser.eval("sessionStorage.removeItem('refusing')")
                    browser.wait_for("linefall.state().progress.Points === " + str(coins),
                                     f"the saved progress once {name} passes", 20)
                else:
                    toggle_sound(browser)
                without_page_script(browser, added)
                reload(browser)
                if state(browser)["store"] != before:
                    raise Failure(f"after {name}, the store holds {state(browser)['store']}, not {before}")
            report.append("every refusal of the storage is told on screen and loses nothing")
        with checks.check("a full storage keeps the win"):
            full_quota(browser, shots)
            browser.expected = []
            report.append("with storage full, a win is kept in memory, told once and written once the "
                          "storage takes writes again")

        # A reload during a level comes back to that level's start.
        with checks.check("a reload during a level"):
            press(browser, "HomeSceneUIManager.OnPlayButtonClick")
            browser.wait_for("linefall.state().scene === 'GamePlay'", "a level")
            level = state(browser)["statics"]["Constance.Currentlevel"]
            game_seconds(browser, 1.0)
            reload(browser, "linefall.state().scene !== 'SplashScene'", "the game after a reload")
            again = state(browser)
            if again["scene"] != "GamePlay" or again["statics"]["Constance.Currentlevel"] != level:
                raise Failure(f"a reload during level {level + 1} opens {again['scene']}")
            report.append("a reload during a level comes back to its start")
            press(browser, "GamePlayUIManager.OnPauseButtonClick")
            game_seconds(browser, 0.7)
            press(browser, "GamePlayUIManager.OnHomeButtonClick")
            browser.wait_for("linefall.state().scene === 'Home'", "home from the level")

        # A saved document that cannot be read is kept aside, and the game starts anew (which the
        # game's log warns of).
        browser.expected = ["store: the saved progress cannot be read"]
        with checks.check("a damaged store is kept aside"):
            browser.eval("new Promise(function (done) { var tx = LinefallStore.db.transaction("
                         "'store', 'readwrite'); tx.objectStore('store').put('{not json', 'values');"
                         " tx.oncomplete = done; })")
            browser.eval("window.beforeReload = true")
            browser.call("Page.reload")
            browser.wait_for("!window.beforeReload && linefall.state().scene === 'Home'",
                             "home after a damaged store")
            fresh = state(browser)
            kept_aside = browser.eval("new Promise(function (done) { var get = LinefallStore.db"
                                      ".transaction('store').objectStore('store')"
                                      ".get('values.damaged'); get.onsuccess = function () {"
                                      " done(get.result); }; })")
            if fresh["progress"]["Points"] != 0 or kept_aside != "{not json" or not any(
                    "cannot be read" in line for line in fresh["log"]):
                raise Failure("a damaged store is not kept aside with a fresh start and a log line")
            report.append("a damaged store is kept aside and the game starts anew")
        browser.expected = []

        # Leaving from the exit confirmation: the back button then leaves the page.
        with checks.check("back after the exit leaves the page"):
            step_back(browser)
            browser.wait_for("linefall.state().objects.some(function (o) {"
                             " return o.path === 'Canvas/ExitPanel' && o.activeInHierarchy; })",
                             "the exit confirmation")
            game_seconds(browser, 0.7)
            press(browser, "HomeSceneUIManager.OnExitPanelYesButtonClick")
            browser.wait_for("document.getElementById('note').style.display === 'flex'", "the goodbye")
            step_back(browser)
            deadline = time.time() + 10
            while "index.html" in browser.address():
                if time.time() > deadline:
                    raise Failure("back after leaving from the exit confirmation stays on the game")
                time.sleep(0.2)
            report.append("back after leaving from the exit confirmation leaves the page")
        with checks.check("no warning or error in the console"):
            if browser.errors:
                raise Failure("the console holds warnings or errors:\n  " + "\n  ".join(browser.errors))
        if args.report:
            total, wasm, lines = download_report(build)
            report.append(f"first visit: {total / 1e6:.2f} MB gzipped, of which wasm "
                          f"{wasm / 1e6:.2f} MB\n{lines}")
        if any(line.startswith("FAILED") for line in checks.results):
            raise Failure("checks failed:\n  " + "\n  ".join(checks.results))
        report += checks.results
    except Failure as failure:
        console = browser.console[-40:] + browser.errors
        raise Failure(str(failure) + "".join("\n  | " + line for line in console)) from None
    finally:
        browser.close()
        server.shutdown()
    return report


def command_line(name, doc, run_test, more=()):
    """A browser test's command line: the build, the browser and a folder for screenshots (and
    `more` flags), then the test's run and its report. `name` heads the report."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--build", default=str(ROOT / "build-web"))
    parser.add_argument("--chromium")
    parser.add_argument("--shots")
    for flag in more:
        parser.add_argument(flag, action="store_true")
    args = parser.parse_args()
    try:
        report = run_test(args)
    except Failure as failure:
        print(f"{name}: FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"{name}: passed" + "".join("\n  " + line for line in report))
    return 0


def main():
    return command_line("browser test", __doc__, run, more=["--report", "--keep-going"])


if __name__ == "__main__":
    sys.exit(main())
