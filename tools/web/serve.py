#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a host should: a file with a precompressed sibling
(FILE.br, FILE.gz, made by the build) goes out in the best encoding the browser accepts, with
Content-Encoding and Vary: Accept-Encoding; the offline worker and the page are revalidated on
every load, so that a new build is found at once.

    python3 tools/web/serve.py [--port 8080] [--directory build-web]

Tests import it: `start(folder)` runs one on a free port in a thread and returns the server,
whose `sent` counts the bytes of the bodies it has sent (the page's and its worker's alike)."""
import argparse
import email.utils
import functools
import http.server
import os
import pathlib
import threading

# Most preferred first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".png": "image/png"}


def accepted(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    names = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:]) == 0:
                    continue
            except ValueError:
                continue
        if name:
            names.add(name.strip().lower())
    return names


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False

    def send_head(self):
        path = pathlib.Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        if not path.is_file() or path.suffix in (".br", ".gz"):
            self.send_error(404, "File not found")
            return None
        wanted = accepted(self.headers.get("Accept-Encoding"))
        encoding, body = None, path
        for name, suffix in ENCODINGS:
            candidate = path.with_name(path.name + suffix)
            if name in wanted and candidate.is_file():
                encoding, body = name, candidate
                break
        stat = body.stat()
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + encoding if encoding else ""}"'
        if self.headers.get("If-None-Match") == tag or self.unchanged_since(stat.st_mtime):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        file = open(body, "rb")
        with self.server.counting:
            self.server.sent += stat.st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        # Everything is checked with the server before use; the worker keeps the build offline.
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return file

    def unchanged_since(self, mtime):
        """Whether an If-Modified-Since (with no If-None-Match) already has this version."""
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


class Server(http.server.ThreadingHTTPServer):
    def __init__(self, address, handler):
        super().__init__(address, handler)
        self.sent = 0
        self.counting = threading.Lock()


def start(folder, port=0, quiet=True):
    """A server for `folder` on 127.0.0.1 (a free port by default), in a thread of its own."""
    handler = functools.partial(type("QuietHandler", (Handler,), {"quiet": quiet}),
                                directory=str(folder))
    server = Server(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--directory", default=str(pathlib.Path(__file__).resolve().parents[2] / "build-web"))
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.directory)
    with Server(("127.0.0.1", args.port), handler) as server:
        print(f"Serving {os.path.relpath(args.directory)} on http://127.0.0.1:{args.port}/ (Ctrl-C stops)",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
