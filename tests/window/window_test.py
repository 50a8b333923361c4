#!/usr/bin/env python3
"""The stroke under a real pointer: the game in a window under Xvfb, driven by xdotool as a
player's mouse drives it. xdotool sends a press and the moves after it faster than a frame, so
several events arrive between two frames, as they do from a quick finger; the harness's own steps
cannot show what that does.

Checks, on level 2 at 540x960:
  - a plain click leaves no stroke, and no undo button;
  - pressing the hint button, closing what it opened and clicking the board draws nothing;
  - a stroke shows while the finger is held before the tap to start, starts exactly where the
    press was, and is kept when the finger lifts (which starts the level);
  - after the start, a press and its first moves in one frame still start the stroke at the press.

    python3 tests/window/window_test.py [--binary build/linefall]
"""
import argparse
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent.parent / "scripts"))
from xwindow import ROOT, GameWindow  # noqa: E402

SCREEN = "540x960"
# World units a stroke's end may be off the press: under a pixel at this screen is 0.03.
TOLERANCE = 0.06


class Check(GameWindow):
    def __init__(self, binary):
        super().__init__(binary, SCREEN, None, args=["--level", "2"], period=0.1)
        self.failures = []

    def expect(self, ok, what):
        print("  %s %s" % ("ok  " if ok else "FAIL", what))
        if not ok:
            self.failures.append(what)

    def screen_to_world(self, x, y):
        cam = next(o for o in self.dump()["objects"] if "Camera" in o["components"])
        size = cam["components"]["Camera"]["orthographicSize"]
        scale = self.height / (2 * size)
        return (cam["position"][0] + (x - self.width / 2) / scale,
                cam["position"][1] - (y - self.height / 2) / scale)

    @staticmethod
    def lines(dump):
        """The strokes in the field: (start, end) of every active line."""
        return [(o["components"]["Line"]["startPosition"], o["components"]["Line"]["endPosition"])
                for o in dump["objects"] if o["activeInHierarchy"] and "Line" in o["components"]]

    @staticmethod
    def component(dump, name):
        return next(o["components"][name] for o in dump["objects"] if name in o["components"])

    @staticmethod
    def active(dump, path):
        return next((o["activeInHierarchy"] for o in dump["objects"] if o["path"] == path), False)

    def settled(self, seconds=0.3):
        time.sleep(seconds)
        return self.fresh_dump()

    def restart(self):
        self.click("GamePlayUIManager.OnRestartButtonClick", settle=0)
        self.wait_for(lambda d: not self.component(d, "GamePlayUIManager")["IsGameStarted"]
                      and not self.lines(d))
        time.sleep(0.5)

    def button_or_none(self, dump, handler):
        for o in dump["objects"]:
            b = o["components"].get("Button")
            if b and o["activeInHierarchy"] and b.get("onClick") == handler:
                return self.centre(dump, o)
        return None

    def wait_for(self, test, timeout=15):
        end = time.time() + timeout
        while time.time() < end:
            dump = self.fresh_dump()
            if test(dump):
                return dump
        raise RuntimeError("the game never reached the state waited for")

    def near(self, point, screen_xy):
        wx, wy = self.screen_to_world(*screen_xy)
        return abs(point[0] - wx) < TOLERANCE and abs(point[1] - wy) < TOLERANCE

    def plain_click(self):
        print("a plain click on the board")
        self.xdo("mousemove", 270, 700, "click", "1")
        dump = self.settled()
        game = self.component(dump, "GamePlayUIManager")
        self.expect(game["IsGameStarted"], "the click started the level")
        self.expect(not self.lines(dump), "it left no stroke")
        self.expect(not self.active(dump, "Canvas/Top/Undo"), "the undo button stays hidden")

    def hint_then_click(self):
        print("the hint button, then a click on the board")
        hint = self.button_or_none(self.fresh_dump(), "HintManager.OnHintButtonClick")
        self.xdo("mousemove", int(hint[0]), int(hint[1]), "click", "1")
        time.sleep(1.0)
        close = self.button_or_none(self.fresh_dump(), "HintManager.OnHintCloseClick")
        if close:
            self.xdo("mousemove", int(close[0]), int(close[1]), "click", "1")
            time.sleep(1.0)
        self.xdo("mousemove", 100, 880, "click", "1")
        dump = self.settled()
        self.expect(self.component(dump, "GamePlayUIManager")["IsGameStarted"],
                    "the click started the level")
        self.expect(not self.lines(dump), "no stroke from the hint button to the click")

    def stroke(self, press, to, started):
        """A press and two moves sent at once (one frame), held, then released."""
        before = len(self.lines(self.fresh_dump()))
        middle = ((press[0] + to[0]) // 2, (press[1] + to[1]) // 2)
        self.xdo("mousemove", *press, "mousedown", "1", "mousemove", *middle, "mousemove", *to)
        held = self.settled()
        live = self.lines(held)
        if not started:
            self.expect(not self.component(held, "GamePlayUIManager")["IsGameStarted"],
                        "the level waits for the release")
        self.expect(len(live) == before + 1, "the stroke shows while the finger is held")
        if live:
            self.expect(self.near(live[-1][0], press), "it starts where the press was")
            self.expect(self.near(live[-1][1], to), "it ends under the pointer")
        self.xdo("mouseup", "1")
        dump = self.settled()
        kept = self.lines(dump)
        self.expect(self.component(dump, "GamePlayUIManager")["IsGameStarted"],
                    "the level runs after the release")
        self.expect(any(self.near(k[0], press) and self.near(k[1], to) for k in kept),
                    "the stroke is kept as drawn")
        self.expect(self.active(dump, "Canvas/Top/Undo"), "the undo button shows")

    def run(self):
        self.wait_scene("GamePlay")
        time.sleep(1.0)
        self.plain_click()
        self.restart()
        self.hint_then_click()
        self.restart()
        # The level's own winning stroke, so that the ball does not miss and reset the level
        # while the next stroke is checked.
        print("a stroke before the tap to start")
        x1, y1, x2, y2 = self.solution(2)[0]
        press = tuple(int(round(v)) for v in self.world_to_screen(x1, y1))
        to = tuple(int(round(v)) for v in self.world_to_screen(x2, y2))
        self.stroke(press, to, started=False)
        print("a stroke after the start")
        self.stroke((60, 300), (160, 340), started=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=str(ROOT / "build" / "linefall"))
    args = parser.parse_args()
    check = Check(args.binary)
    try:
        check.run()
    finally:
        check.close()
    if check.failures:
        print("%d window checks failed" % len(check.failures))
        return 1
    print("every window check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
