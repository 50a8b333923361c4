#!/usr/bin/env python3
"""Measures the browser build with Lighthouse as a phone would load it (mobile form factor, its
default simulated throttling), served compressed by tools/web/serve.py on 127.0.0.1, and prints
First Contentful Paint, the payload and the category scores.

    python3 tools/web/lighthouse.py [BUILD]      (bash scripts/web lighthouse builds, then runs it)

Lighthouse is installed on first use into tools/web/node_modules (git-ignored), at the version
below, from the npm registry; Chromium is Debian's."""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

import serve

HERE = pathlib.Path(__file__).resolve().parent
VERSION = "12.2.3"
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")


def lighthouse():
    binary = HERE / "node_modules/.bin/lighthouse"
    installed = HERE / "node_modules/lighthouse/package.json"
    if not installed.exists() or json.loads(installed.read_text())["version"] != VERSION:
        subprocess.run(["npm", "install", "--no-save", "--no-audit", "--no-fund", "--silent",
                        "--prefix", str(HERE), "-E", f"lighthouse@{VERSION}"], check=True)
    return binary


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parents[1] / "build-web").resolve()
    if not (build / "index.html").exists():
        sys.exit(f"lighthouse: no browser build in {build} (bash scripts/web makes it)")
    chromium = shutil.which("chromium") or sys.exit("lighthouse: no chromium on PATH")
    binary = lighthouse()
    server = serve.start(build)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory(prefix="linefall-lighthouse-") as folder:
        report = pathlib.Path(folder) / "report.json"
        flags = "--headless=new --no-sandbox --disable-gpu --no-first-run --user-data-dir=" + folder + "/profile"
        try:
            subprocess.run([str(binary), url, "--quiet", "--output=json", f"--output-path={report}",
                            f"--only-categories={','.join(CATEGORIES)}", f"--chrome-flags={flags}"],
                           check=True, env={"CHROME_PATH": chromium, "PATH": "/usr/bin:/bin"})
        finally:
            server.shutdown()
        result = json.loads(report.read_text())
    audits, scores = result["audits"], result["categories"]
    fcp = audits["first-contentful-paint"]["numericValue"] / 1000
    payload = audits["total-byte-weight"]["numericValue"] / 1e6
    print(f"Lighthouse {result['lighthouseVersion']} on {url} (mobile, simulated throttling)")
    print(f"  First Contentful Paint  {fcp:.2f} s")
    lcp = audits["largest-contentful-paint"].get("numericValue")
    print("  Largest Contentful Paint " + (f"{lcp / 1000:.2f} s" if lcp is not None else "none (nothing painted)"))
    print(f"  total payload           {payload:.2f} MB")
    for name in CATEGORIES:
        score = scores[name]["score"]
        print(f"  {name:<23} " + (f"{score:.2f}" if score is not None else "not measured"))
    failed = [a["title"] for name in CATEGORIES[1:] for ref in scores[name]["auditRefs"]
              if ref["weight"] and (a := audits[ref["id"]])["score"] is not None and a["score"] < 1]
    if failed:
        print("  audits short of full marks: " + "; ".join(failed))


if __name__ == "__main__":
    main()
