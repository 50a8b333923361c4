"""The game in a real window under Xvfb with real mouse and key input (xdotool), the way a
player would drive it: the walkthrough and the window test share it.

The game runs with a script that dumps its state a few times a second; the driver reads the
latest dump to find where things are on screen, then moves the real pointer there.
"""
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


class GameWindow:
    """The game in a window of its own Xvfb display, driven by xdotool. `setup` is the start of
    the game's script (store-set lines and the like); the script then dumps the state every
    `period` seconds for ten minutes, into `live`."""

    def __init__(self, binary, screen, out, setup=(), args=(), period=0.2):
        self.width, self.height = (int(v) for v in screen.split("x"))
        self.out = out
        self.shots = []
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="linefall-window-"))
        self.live = self.work / "live.json"
        self.display = ":%d" % (90 + os.getpid() % 500)
        self.xvfb = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "%dx%dx24" % (self.width, self.height),
             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        time.sleep(1.0)
        script = self.work / "dumps.txt"
        with open(script, "w") as f:
            for line in setup:
                f.write(line + "\n")
            for i in range(1, int(600 / period)):
                f.write("at %.2f dump %s\n" % (i * period, self.live))
        self.game = subprocess.Popen(
            [binary, "--data-dir", str(self.work / "data"), "--seed", "3",
             "--screen", screen, "--script", str(script), *args],
            env=self.env, cwd=self.work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.game.terminate()
        self.game.wait(timeout=10)
        self.xvfb.terminate()
        shutil.rmtree(self.work, ignore_errors=True)

    def dump(self):
        """The latest state dump (retried while the game is writing it)."""
        for _ in range(50):
            try:
                return json.loads(self.live.read_text())
            except (OSError, ValueError):
                time.sleep(0.05)
        raise RuntimeError("the game wrote no state dump")

    def fresh_dump(self):
        """A dump written after now."""
        before = self.live.stat().st_mtime if self.live.exists() else 0
        for _ in range(100):
            time.sleep(0.1)
            if self.live.exists() and self.live.stat().st_mtime > before:
                time.sleep(0.05)
                return self.dump()
        raise RuntimeError("the game stopped dumping its state")

    def wait_scene(self, name, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if self.live.exists() and self.dump().get("scene") == name:
                return
            time.sleep(0.2)
        raise RuntimeError("scene %s never opened" % name)

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def centre(self, dump, o):
        """Screen centre of an interface object: its position is its pivot's, and its size is in
        the reference units of its canvas (1080x1920)."""
        x, y = o["position"][0], o["position"][1]
        rect = o["components"].get("RectTransform")
        if not rect:
            return x, y
        root = o["path"].split("/")[0]
        canvas = next((r["components"]["Canvas"] for r in dump["objects"]
                       if r["path"] == root and "Canvas" in r["components"]), {})
        wide, high = self.width / 1080, self.height / 1920
        if canvas.get("scaleMode") == "Expand":
            scale = min(wide, high)
        else:
            m = canvas.get("match", 0)
            scale = wide ** (1 - m) * high ** m
        (px, py), (w, h) = rect["pivot"], rect["sizeDelta"]
        return x + (0.5 - px) * w * scale, y + (py - 0.5) * h * scale

    def button(self, handler=None, name=None, index=0):
        """Screen centre of the index-th active button bound to `handler` (or named `name`)."""
        dump = self.fresh_dump()
        for o in dump["objects"]:
            b = o["components"].get("Button")
            if not b or not o["activeInHierarchy"] or not b.get("interactable", True):
                continue
            if (handler and b.get("onClick") == handler) or (name and o["name"] == name):
                if index == 0:
                    return self.centre(dump, o)
                index -= 1
        raise RuntimeError("no button %s on screen" % (handler or name))

    def click(self, handler=None, name=None, settle=1.0, index=0, timeout=15):
        """Clicks the button once it is on screen and pressable (a software-drawn window at a
        large size runs slower than the clock)."""
        end = time.time() + timeout
        while True:
            try:
                x, y = self.button(handler, name, index)
                break
            except RuntimeError:
                if time.time() > end:
                    raise
                time.sleep(0.3)
        self.xdo("mousemove", int(x), int(y), "click", "1")
        time.sleep(settle)

    def key_back(self, settle=1.0):
        self.xdo("search", "--sync", "--onlyvisible", "--class", "linefall",
                 "windowfocus", "--sync", "key", "Escape")
        time.sleep(settle)

    def world_to_screen(self, x, y):
        cam = next(o for o in self.dump()["objects"] if "Camera" in o["components"])
        size = cam["components"]["Camera"]["orthographicSize"]
        scale = self.height / (2 * size)
        return (self.width / 2 + (x - cam["position"][0]) * scale,
                self.height / 2 - (y - cam["position"][1]) * scale)

    def draw_world(self, x1, y1, x2, y2, steps=8):
        (sx, sy), (ex, ey) = self.world_to_screen(x1, y1), self.world_to_screen(x2, y2)
        args = ["mousemove", int(sx), int(sy), "mousedown", "1"]
        for i in range(1, steps + 1):
            t = i / steps
            args += ["mousemove", int(sx + (ex - sx) * t), int(sy + (ey - sy) * t), "sleep", "0.015"]
        self.xdo(*args, "mouseup", "1")

    def shot(self, label):
        self.out.mkdir(parents=True, exist_ok=True)
        path = self.out / ("%02d-%s.png" % (len(self.shots) + 1, label))
        subprocess.run(["import", "-display", self.display, "-window", "root", str(path)],
                       check=True)
        self.shots.append(path)
        print("  " + path.name)

    @staticmethod
    def advert_close(dump):
        """The full-screen advert's close control, if an advert is up."""
        return [o for o in dump["objects"]
                if o["activeInHierarchy"]
                and o["components"].get("Button", {}).get("onClick") == "AdCloseButton.Close"]

    def close_advert(self, timeout=20):
        """Presses the full-screen advert's close control once its countdown has run, until the
        advert has gone."""
        end = time.time() + timeout
        while time.time() < end:
            dump = self.fresh_dump()
            close = self.advert_close(dump)
            if not close:
                return
            if close[0]["components"]["Button"].get("interactable", True):
                x, y = self.centre(dump, close[0])
                self.xdo("mousemove", int(x), int(y), "click", "1")
            time.sleep(0.5)
        raise RuntimeError("the advert never closed")

    def solution(self, level):
        """The drag-world strokes of a level's stored solution, in order."""
        text = (ROOT / "content" / "solutions" / ("level-%02d.txt" % level)).read_text()
        return [[float(v) for v in line.split()[3:7]]
                for line in text.splitlines() if " drag-world " in line]
