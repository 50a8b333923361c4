// The screen as game code sees it: its size in pixels, and whether it may dim and sleep.
#pragma once

namespace lf {

struct Screen {
  // Drawable pixels (a high-density window has more pixels than its size in points).
  static int Width();
  static int Height();
  // Keeps the display awake while true; a headless run only remembers the setting.
  static void NeverSleep(bool value);
  static bool NeverSleep();
};

}  // namespace lf
