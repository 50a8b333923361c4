#!/usr/bin/env python3
"""Plays Linefall in a real window under Xvfb with real mouse and key input (xdotool), the way a
player would: splash, home, settings, the level grid, a level won, the shop, the next level with
the new skin and the exit confirmation. A screenshot of the window is taken at every stop.

    python3 scripts/walkthrough.py [--screen 540x960] [--out build/walkthrough]
"""
import argparse
import pathlib
import shutil
import sys
import time

from xwindow import ROOT, GameWindow


class Walk(GameWindow):
    def __init__(self, binary, screen, out):
        # Coins for the shop.
        super().__init__(binary, screen, out, setup=["at 0 store-set Points 2000"])

    def play_level(self, level):
        self.wait_scene("GamePlay")
        time.sleep(0.6)
        self.click("GamePlayUIManager.TapToStartButtonClick", settle=0.25)
        for stroke in self.solution(level):
            self.draw_world(*stroke)
            time.sleep(0.1)



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screen", default="540x960")
    parser.add_argument("--out", default=str(ROOT / "build" / "walkthrough"))
    parser.add_argument("--binary", default=str(ROOT / "build" / "linefall"))
    args = parser.parse_args()
    out = pathlib.Path(args.out) / args.screen
    shutil.rmtree(out, ignore_errors=True)
    walk = Walk(args.binary, args.screen, out)
    try:
        walk.wait_scene("SplashScene")
        time.sleep(0.5)
        walk.shot("splash")
        walk.wait_scene("Home")
        time.sleep(2.0)
        walk.shot("home")
        walk.click("HomeSceneUIManager.OnSettingButtonClick")
        walk.shot("settings")
        walk.key_back()
        walk.click("HomeSceneUIManager.OnLevelSelectionButtonClick")
        walk.wait_scene("LevelSelection")
        time.sleep(1.5)
        walk.shot("level-grid")
        walk.click("LevelHandler.OnLevelButtonClick", settle=0)
        walk.play_level(1)
        time.sleep(2.5)
        # Interstitials are paced (none before the third win by default): one may or may not be up.
        if walk.advert_close(walk.fresh_dump()):
            walk.shot("interstitial")
            walk.close_advert()
        time.sleep(1.5)
        walk.shot("level-1-won")
        walk.click("GamePlayUIManager.OnHomeButtonClick")
        walk.wait_scene("Home")
        time.sleep(1.0)
        walk.click("HomeSceneUIManager.OnLevelSelectionButtonClick")
        walk.wait_scene("LevelSelection")
        time.sleep(1.5)
        walk.shot("level-grid-one-won")
        walk.click("LevelSelectionUIHandler.OnShopButtonClick")
        walk.wait_scene("Shop")
        time.sleep(1.0)
        walk.shot("shop")
        walk.click("ShopButton.OnCoinBuyButtonClick", settle=0.5)
        walk.shot("shop-bought")
        walk.click("ShopButton.OnSelectButtonClick", settle=0.5)
        walk.shot("shop-selected")
        walk.key_back()
        walk.wait_scene("LevelSelection")
        time.sleep(1.5)
        walk.click("LevelHandler.OnLevelButtonClick", settle=0, index=1)
        walk.wait_scene("GamePlay")
        time.sleep(1.0)
        walk.shot("level-with-new-skin")
        walk.key_back()
        walk.shot("paused")
        walk.click("GamePlayUIManager.OnHomeButtonClick")
        walk.wait_scene("Home")
        time.sleep(1.0)
        walk.key_back()
        walk.shot("exit-confirmation")
    finally:
        walk.close()
    print("%d screenshots in %s" % (len(walk.shots), out))


if __name__ == "__main__":
    sys.exit(main())
