#!/usr/bin/env python3
"""The browser build's page as a phone on a poor connection meets it, in headless Chromium over
the DevTools protocol (the helpers of browser_test.py), served by tools/web/serve.py:

- the files go out compressed in the best encoding the browser accepts;
- at 1.6 Mbit/s with 150 ms of latency the page paints the game's name and a moving progress bar
  within a second, and the game takes over with its first frame;
- the first visit moves at most 3.5 MB over the wire, a repeat visit (the offline worker's cache
  first) next to nothing, and a new build replaces the old cache once;
- a download that breaks off says so, with a way to try again;
- a browser without WebGL is told plainly that it cannot run the game, and downloads nothing;
- the page names itself for search engines, home screens and screen readers.

    python3 tests/web/page_test.py [--build build-web] [--shots FOLDER] [--keep-going]

--keep-going runs the checks after a failed one too and lists which failed and which passed.
Prints the figures it measured; exits 0 when every check holds, 1 with the failed check."""
import brotli
import gzip
import json
import pathlib
import shutil
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools/web"))
from browser_test import PHONE, Browser, Failure, command_line  # noqa: E402
import serve  # noqa: E402

# 1.6 Mbit/s down, 750 kbit/s up, 150 ms each way: a slow phone connection.
SLOW = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
        "uploadThroughput": 750e3 / 8}
FIRST_VISIT_LIMIT = 3.5e6


def address(server):
    return f"http://127.0.0.1:{server.server_address[1]}/index.html"


class Page(Browser):
    """A Browser that also keeps what the network did and fails the requests it is told to."""

    def __init__(self, chromium, server, fail=()):
        super().__init__(chromium)
        self.server, self.fail = server, fail
        self.sent = server.sent
        self.responses = {}  # request id: (url, headers, from the worker)
        self.other_id = 1 << 30

    def event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Network.responseReceived":
            response = params["response"]
            self.responses[params["requestId"]] = (response["url"], response["headers"],
                                                   response.get("fromServiceWorker", False))
        elif method == "Fetch.requestPaused":
            # Answered at once, under whatever question is waiting for its own answer.
            self.other_id += 1
            name = params["request"]["url"].rsplit("/", 1)[-1]
            command = ({"method": "Fetch.failRequest", "params": {
                "requestId": params["requestId"], "errorReason": "InternetDisconnected"}}
                if any(name.startswith(f) for f in self.fail) else
                {"method": "Fetch.continueRequest", "params": {"requestId": params["requestId"]}})
            self.socket.send(json.dumps({"id": self.other_id, **command}))
        super().event(message)

    def start(self, url, network=None):
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride", **PHONE)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        if network:
            self.call("Network.emulateNetworkConditions", **network)
        if self.fail:
            self.call("Fetch.enable", patterns=[{"urlPattern": "*"}])
        self.call("Page.navigate", url=url)

    def over_the_wire(self):
        """Bytes the server sent since the last call (to the page and its worker), and by which
        encoding each file the page received came."""
        self.eval("1")  # takes in the events so far
        total, self.sent = self.server.sent - self.sent, self.server.sent
        encodings = {url.rsplit("/", 1)[-1]: headers.get("content-encoding", headers.get(
            "Content-Encoding", "")) for url, headers, _ in self.responses.values()}
        self.responses = {}
        return total, encodings


def check_compressed_serving(build):
    """The server answers each Accept-Encoding with the right body (table of cases)."""
    server = serve.start(build)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    raw = (build / "index.wasm").read_bytes()
    decode = {"br": brotli.decompress, "gzip": gzip.decompress, None: lambda body: body}
    cases = [("br, gzip, deflate", "br"), ("gzip", "gzip"), ("gzip;q=1, br;q=0", "gzip"),
             ("identity", None), (None, None)]
    try:
        for accept, expected in cases:
            request = urllib.request.Request(base + "index.wasm")
            if accept:
                request.add_header("Accept-Encoding", accept)
            with urllib.request.urlopen(request) as response:
                encoding, body = response.headers.get("Content-Encoding"), response.read()
                vary, kind = response.headers.get("Vary"), response.headers.get("Content-Type")
            if encoding != expected or decode[expected](body) != raw:
                raise Failure(f"Accept-Encoding {accept!r}: sent as {encoding!r}, not {expected!r}"
                              " of the same bytes")
            if vary != "Accept-Encoding" or kind != "application/wasm":
                raise Failure(f"index.wasm goes out with Vary {vary!r} and type {kind!r}")
        try:
            urllib.request.urlopen(base + "index.wasm.br")
            raise Failure("a compressed copy is served under its own name")
        except urllib.error.HTTPError as error:
            if error.code != 404:
                raise
    finally:
        server.shutdown()


def check_page_names_itself(browser):
    """What search engines, home screens and screen readers read of the page."""
    facts = browser.eval("""(function () {
      var meta = document.querySelector('meta[name=description]');
      var viewport = document.querySelector('meta[name=viewport]').content;
      var canvas = document.getElementById('canvas');
      var note = document.getElementById('note');
      return {description: meta ? meta.content : '', viewport: viewport,
              canvas: [canvas.getAttribute('role'), canvas.getAttribute('aria-label')],
              note: note.getAttribute('aria-live') || note.getAttribute('role'),
              noscript: document.getElementsByTagName('noscript').length,
              touch: (document.querySelector('link[rel=apple-touch-icon]') || {}).href || '',
              manifest: new URL('manifest.webmanifest', location.href).href};
    })()""")
    problems = []
    if len(facts["description"]) < 50:
        problems.append("no description")
    if "user-scalable=no" in facts["viewport"] or "maximum-scale" in facts["viewport"]:
        problems.append(f"the page cannot be zoomed ({facts['viewport']})")
    if not all(facts["canvas"]):
        problems.append("the canvas has no role and label")
    if not facts["note"]:
        problems.append("the notices are no live region")
    if not facts["noscript"]:
        problems.append("nothing says that the game needs JavaScript")
    if not facts["touch"] or urllib.request.urlopen(facts["touch"]).status != 200:
        problems.append("no apple-touch-icon")
    manifest = json.load(urllib.request.urlopen(facts["manifest"]))
    purposes = sorted(icon.get("purpose", "any") for icon in manifest["icons"] if icon["sizes"] == "512x512")
    if purposes != ["any", "maskable"]:
        problems.append(f"the 512 icons declare {purposes}, not any and maskable apart")
    if problems:
        raise Failure("the page: " + "; ".join(problems))


def check_loading_face(chromium, build, shots, report):
    """Throttled: the face is the first paint, within a second, and the bar moves; then the game's
    first frame replaces it. The first visit's bytes, then a repeat visit's from the worker."""
    server = serve.start(build)  # of its own, to count what this page alone receives
    browser = Page(chromium, server)
    try:
        browser.start(address(server), SLOW)
        paint = browser.wait_for("performance.getEntriesByName('first-contentful-paint')[0].toJSON()",
                                 "the first paint", limit=20)
        face = browser.eval("""(function () {
          var face = document.getElementById('face'), bar = document.getElementById('bar');
          var box = bar ? bar.getBoundingClientRect() : {width: 0};
          return {title: face ? face.querySelector('h1').textContent : '',
                  shown: face ? getComputedStyle(face).display !== 'none' : false, bar: box.width};
        })()""")
        if paint["startTime"] > 1000 or face["title"] != "LINEFALL" or not face["shown"] or face["bar"] < 100:
            raise Failure(f"throttled, the first paint at {paint['startTime']:.0f} ms shows {face}, "
                          "not the game's name and a progress bar within 1 s")
        report.append(f"throttled 1.6 Mbit/s: the loading face painted at {paint['startTime']:.0f} ms")
        if shots:
            browser.screenshot(shots / "loading-waiting.png")
        progress = browser.wait_for("(function () { var v = Number(document.getElementById('bar')"
                                    ".getAttribute('aria-valuenow')); return v >= 30 ? v : 0; })()",
                                    "the progress bar at 30 %", limit=60)
        if shots:
            browser.screenshot(shots / "loading-progress.png")
        browser.wait_for("linefall.ready()", "the first frame on a slow network", limit=120)
        cold = browser.eval("linefall.firstFrameAt()")
        hidden = browser.eval("getComputedStyle(document.getElementById('face')).display")
        if hidden != "none":
            raise Failure("the loading face stays over the game")
        first, encodings = browser.over_the_wire()
        report.append(f"throttled: progress seen at {progress} %, the first frame at {cold / 1000:.1f} s")
        plain = [f for f in ("index.html", "index.js", "index.wasm", "index.data") if encodings.get(f) != "br"]
        if plain:
            raise Failure(f"sent without Brotli: {plain} ({encodings})")
        if first > FIRST_VISIT_LIMIT:
            raise Failure(f"the first visit moved {first / 1e6:.2f} MB, more than 3.5 MB")
        report.append(f"first visit: {first / 1e6:.2f} MB over the wire")

        browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        browser.wait_for("navigator.serviceWorker.controller !== null", "the offline worker")
        browser.over_the_wire()
        for visit in ("repeat", "repeat on a slow network"):
            if visit != "repeat":
                browser.call("Network.emulateNetworkConditions", **SLOW)
            browser.eval("window.beforeReload = true")
            browser.call("Page.reload")
            browser.wait_for("!window.beforeReload && linefall.ready()", f"the first frame ({visit})")
            warm = browser.eval("linefall.firstFrameAt()")
            again, _ = browser.over_the_wire()
            report.append(f"{visit} visit: {again / 1e3:.1f} kB over the wire, the first frame at "
                          f"{warm:.0f} ms")
            if again > 50e3:
                raise Failure(f"a {visit} visit moved {again / 1e3:.0f} kB: the worker's cache is not first")
    finally:
        browser.close()
        server.shutdown()


def check_new_build(chromium, build, report):
    """A changed build is taken once, in the background: the next load runs it, and the old
    cache is gone."""
    with tempfile.TemporaryDirectory(prefix="linefall-build-") as folder:
        copy = pathlib.Path(folder) / "web"
        shutil.copytree(build, copy, ignore=shutil.ignore_patterns("CMakeFiles", "package", "*.ninja*"))
        server = serve.start(copy)
        browser = Page(chromium, server)
        try:
            browser.start(address(server))
            browser.wait_for("linefall.ready()", "the first frame")
            browser.wait_for("navigator.serviceWorker.controller !== null", "the offline worker")
            old = browser.eval("caches.keys()")
            browser.over_the_wire()
            # The next build: another page and another worker (named for it), the rest the same.
            for name in ("index.html", "sw.js"):
                text = (copy / name).read_text()
                text = text.replace('<html lang="en">', '<html lang="en" data-build="next">') if name == "index.html" else \
                    text.replace(old[0], old[0] + "-next")
                (copy / name).write_text(text)
                for suffix, pack in ((".br", brotli.compress), (".gz", gzip.compress)):
                    (copy / (name + suffix)).write_bytes(pack(text.encode()))
            browser.eval("navigator.serviceWorker.getRegistration().then(function (r) { return r.update(); })")
            browser.wait_for("caches.keys().then(function (k) { return k.length === 1 && k[0] !== "
                             f"{json.dumps(old[0])}; }})", "the new build's cache alone")
            update, _ = browser.over_the_wire()
            if update > 50e3:
                raise Failure(f"the update moved {update / 1e3:.0f} kB: more than the files that changed")
            browser.eval("window.beforeReload = true")
            browser.call("Page.reload")
            browser.wait_for("!window.beforeReload && linefall.ready()", "the new build's first frame")
            if browser.eval("document.documentElement.dataset.build") != "next":
                raise Failure("after an update the old build still loads")
            again, _ = browser.over_the_wire()
            if again > 50e3:
                raise Failure(f"the load after an update moved {again / 1e3:.0f} kB again")
            report.append(f"a new build replaces the old cache once: {update / 1e3:.1f} kB for the update,"
                          f" {again / 1e3:.1f} kB on the next load")
        finally:
            browser.close()
            server.shutdown()


def check_failed_download(chromium, server, shots, report):
    """A file that does not arrive: the face says so and offers to try again (table of files)."""
    for file in ("index.data", "index.wasm", "index.js"):
        browser = Page(chromium, server, fail=(file,))
        try:
            browser.start(address(server))
            said = browser.wait_for("(function () { var s = document.getElementById('status');"
                                    " var b = document.querySelector('#face button');"
                                    " return /could not be downloaded/.test(s.textContent) &&"
                                    " b.getBoundingClientRect().width > 0 ? s.textContent : ''; })()",
                                    f"a message for a failed {file}", limit=30)
            if shots and file == "index.data":
                browser.screenshot(shots / "loading-failed.png")
        finally:
            browser.close()
    report.append(f"a failed download says: {said}")


def check_no_webgl(chromium, server, shots, report):
    """Without WebGL the page says that this browser cannot run the game, and fetches no more."""
    with tempfile.TemporaryDirectory(prefix="linefall-nowebgl-") as folder:
        wrapper = pathlib.Path(folder) / "chromium"
        wrapper.write_text(f'#!/bin/sh\nexec {chromium} --disable-webgl --disable-3d-apis "$@"\n')
        wrapper.chmod(0o755)
        browser = Page(str(wrapper), server)
        try:
            browser.start(address(server))
            said = browser.wait_for("(function () { var s = document.getElementById('status');"
                                    " return /cannot run Linefall/.test(s.textContent) &&"
                                    " getComputedStyle(document.getElementById('face')).display !== 'none'"
                                    " ? s.textContent : ''; })()", "the no-WebGL message", limit=20)
            time.sleep(1)
            fetched = browser.eval("performance.getEntriesByType('resource').map(function (e) {"
                                   " return e.name.split('/').pop(); })")
            if any(name.startswith("index.") for name in fetched):
                raise Failure(f"without WebGL the page still downloads the game: {fetched}")
            if shots:
                browser.screenshot(shots / "no-webgl.png")
        finally:
            browser.close()
    report.append(f"without WebGL: {said}")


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
    report = []
    checks = []

    def check(name, body):
        """Runs one check; with --keep-going a failure is listed and the next check runs."""
        try:
            body()
        except Failure as failure:
            if not args.keep_going:
                raise
            checks.append(f"FAILED {name}: " + str(failure).split("\n")[0])
        else:
            checks.append(f"passed {name}")

    def names_itself():
        browser = Page(chromium, server)
        try:
            browser.start(address(server))
            browser.wait_for("document.readyState === 'complete'", "the page")
            check_page_names_itself(browser)
        finally:
            browser.close()
        report.append("the page has its description, icons, labels and live notices")

    def compressed():
        check_compressed_serving(build)
        report.append("served compressed: Brotli, gzip or plain as the browser asks")

    check("compressed serving", compressed)
    server = serve.start(build)
    try:
        check("the page names itself", names_itself)
        check("a failed download", lambda: check_failed_download(chromium, server, shots, report))
        check("no WebGL", lambda: check_no_webgl(chromium, server, shots, report))
    finally:
        server.shutdown()
    check("the loading face", lambda: check_loading_face(chromium, build, shots, report))
    check("a new build", lambda: check_new_build(chromium, build, report))
    if any(line.startswith("FAILED") for line in checks):
        raise Failure("checks failed:\n  " + "\n  ".join(checks))
    return report + checks


def main():
    return command_line("page test", __doc__, run, more=["--keep-going"])


if __name__ == "__main__":
    sys.exit(main())
