// Strokes, the warning colour and the board's words stay readable on every background: measured
// on the rendered frame as a contrast ratio (relative luminance, 3:1 at least).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/drawing/LineFactory.h"
#include "game/services/ShopDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTesting.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// Turns one sRGB channel in 0 to 1 into linear light: a straight line near black, a power curve
// above it. A mid grey of 0.5 becomes about 0.21, which is why stored values cannot be averaged
// directly.
float Channel(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// The weights add up to 1, so white has luminance 1 and black 0.
float Luminance(float r, float g, float b) {
  return 0.2126f * Channel(r) + 0.7152f * Channel(g) + 0.0722f * Channel(b);
}
// Screenshot pixels hold 0 to 255 in each channel and are scaled to 0 to 1 first, so that they
// compare with the engine's own colours.
float Luminance(lf::test::Rgb c) {
  auto channel = [](int v) { return static_cast<float>(v) / 255.f; };
  return Luminance(channel(c.r), channel(c.g), channel(c.b));
}
float Luminance(lf::Color c) { return Luminance(c.r, c.g, c.b); }
// The order of the arguments does not matter. The added 0.05 keeps black from dividing by zero and
// caps the ratio at 1.05 / 0.05 = 21, for white on black.
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

TEST(ReadableBoard, InkWarningAndWordsStandOutOnEveryBackground) {
  for (const char* name : {"DefaultBackground", "SkyBackground", "SunsetBackground",
                           "MintBackground", "NightBackground", "CandyBackground"}) {
    SCOPED_TRACE(name);
    GameSession game("GamePlay", {}, [name](lf::Engine& engine) {
      engine.store().SetString("CurrentBackground", name);
    });
    game.Frames(2);
    const Background& background = *lf::test::Service<ShopDataManager>().CurrentBackground();
    // Makes sure that the background asked for is the one in use; measuring another would pass
    // under the wrong name.
    ASSERT_EQ(background.name, name);
    // Strokes across the board, from top to bottom, where the background's art lies.
    LineFactory& factory = *game.world().FindObjectOfType<LineFactory>();
    // Two level strokes near the top and the bottom and a slanted one between them, so the samples
    // meet different parts of the art.
    const lf::Vector2 ends[][2] = {{{-4, 3}, {4, 3}}, {{-4, -1}, {4, 1}}, {{-4, -6}, {4, -6}}};
    for (const auto& e : ends) factory.GetLine(e[0], e[1], 0.1f, factory.Ink());
    game.Frames(1);
    game.engine().app().CaptureScreenshot("board.png");
    // The screenshot is only requested above; these frames let it be rendered and written before
    // the file is opened.
    game.Frames(2);
    lf::test::Png shot(game.dataDir() / "board.png");
    ASSERT_TRUE(shot.Loaded());
    const lf::Camera& camera = *lf::Camera::Main();

    // Each starts above the highest possible ratio of 21, so the first sample replaces it and the
    // worst contrast of all samples remains.
    float ink = 99, warning = 99, words = 99;
    for (const auto& e : ends) {
      // Fractions along the stroke that keep clear of its ends: on the first stroke, from x = -4
      // to 4, a fraction of 0.1 gives x = -3.2 and 0.9 gives 3.2.
      for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        const lf::Vector2 p = e[0] + (e[1] - e[0]) * t;
        const lf::Vector3 on = camera.WorldToScreenPoint({p.x, p.y, 0});
        const float drawn = Luminance(shot.At(static_cast<int>(on.x), static_cast<int>(on.y)));
        for (float dy : {-0.4f, 0.4f}) {  // the background just beside the stroke
          const lf::Vector3 off = camera.WorldToScreenPoint({p.x, p.y + dy, 0});
          const float around = Luminance(shot.At(static_cast<int>(off.x), static_cast<int>(off.y)));
          ink = std::min(ink, Contrast(drawn, around));
          // No stroke is drawn in the warning colour; its value is compared with the same
          // background pixels that the ink is measured against.
          warning = std::min(warning, Contrast(Luminance(background.warning), around));
        }
      }
    }
    const auto& label = game.Get<lf::RectTransform>("Canvas/TapToStart/Label");
    // The text colour comes from the component and not from the picture, where a sample could fall
    // between letters or on a smoothed edge.
    const float text = Luminance(game.Get<lf::Text>("Canvas/TapToStart/Label").color);
    // Around the words: above and below them, and at the label's left end (the hand may stand
    // at its right end).
    const auto corners = label.WorldCorners();
    // The corners run from the lower left by way of the upper left to the upper right, and are
    // used below directly as pixel positions.
    const lf::Vector3 lowLeft = corners[0], upLeft = corners[1], upRight = corners[2];
    const float midX = (upLeft.x + upRight.x) / 2;
    for (lf::Vector3 c :
         {lowLeft, upLeft, lf::Vector3{midX, upLeft.y, 0}, lf::Vector3{midX, lowLeft.y, 0}}) {
      const float around = Luminance(shot.At(static_cast<int>(c.x), static_cast<int>(c.y)));
      words = std::min(words, Contrast(text, around));
    }
    EXPECT_GE(ink, 3) << "strokes";
    EXPECT_GE(warning, 3) << "a stroke that crosses something";
    EXPECT_GE(words, 3) << "TAP TO START";
  }
}

}  // namespace
}  // namespace linefall
