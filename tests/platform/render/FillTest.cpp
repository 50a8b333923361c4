// What a frame costs in fill, counted at the painter's SDL calls: a renderer that draws in
// software pays for every pixel every draw covers, so a frame should fill its screen about once.
// Nothing under an opaque full-screen picture is painted, and a headless picture is read where
// the frame was drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTesting.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Video.h"
#include "support/GameSession.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

constexpr const char* kPlayLevelOne =
    "at 0.5 press GamePlayUIManager.TapToStartButtonClick\n"
    "at 0.55 drag-world 0.28 -3.2 -3.83 0.75 0.15\n";

// Level 1 played for two seconds (the stroke drawn, the ball rolling, not yet won), then home
// through the pause panel; the most any drawn frame of each screen filled.
struct Walk {
  double play = 0, home = 0;
};
Walk PlayThenHome(test::GameSession& game) {
  Walk walk;
  EXPECT_EQ(game.Play(std::string(kPlayLevelOne) + "at 2 network on\n"), "");
  EXPECT_EQ(game.engine().scenes().ActiveName(), "GamePlay");
  walk.play = game.engine().video().MostFramePaint();
  EXPECT_EQ(game.Play("at 0 press GamePlayUIManager.OnPauseButtonClick\n"
                      "after 0.5 press GamePlayUIManager.OnHomeButtonClick\n"
                      "after 2 network on\n"),
            "");
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
  walk.home = game.engine().video().MostFramePaint();
  return walk;
}

class WindowFill : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
};

// Without adverts: a banner adds its own picture (0.07 of the screen) to every frame.
TEST_F(WindowFill, PlayAndHomeFillTheScreenAboutOnceAFrame) {
  test::GameSession game("GamePlay", {.width = 540, .height = 960, .window = true},
                         [](Engine& engine) { engine.settings().Set("ads.fill", false); });
  const Walk walk = PlayThenHome(game);
  EXPECT_GT(walk.play, 1.0) << "the board's background alone fills the screen";
  EXPECT_LE(walk.play, 1.3);
  EXPECT_GT(walk.home, 1.0);
  EXPECT_LE(walk.home, 1.2);
}

TEST(HeadlessFill, APictureIsReadWhereItWasDrawn) {
  test::GameSession game("GamePlay");
  game.engine().app().CaptureScreenshot("play.png");
  game.Frames(1);
  const double paint = game.engine().video().LastFramePaint();
  EXPECT_GT(paint, 1.0);
  EXPECT_LE(paint, 1.3) << "no clear under the background, no copy of the frame";
  test::Png shot(game.dataDir() / "play.png");
  ASSERT_TRUE(shot.Loaded());
  EXPECT_EQ(shot.Width(), 1080);
}

// A picture over all of the screen hides the camera's colour only when nothing of it shows
// through: its every pixel opaque, drawn untinted in alpha, upright, covering every pixel.
TEST(HeadlessFill, TheBackgroundColourIsPaintedWhereverItCanShow) {
  struct Case {
    const char* what;
    float alpha, scale, rotation;
    double paint;  // screens: the camera's colour (1 when painted) and the sprite's visible part
  };
  // ui_white is 8x8 px: scaled by 45 it covers the 300x200 screen (and by 20, only its middle,
  // 160x160 px). A turned one is counted by its share of its upright bounds: not checked.
  for (const Case c :
       {Case{"opaque over all", 1, 45, 0, 1.0}, Case{"translucent", 0.5f, 45, 0, 2.0},
        Case{"over the middle only", 1, 20, 0, 1.0 + 160.0 * 160 / (300 * 200)},
        Case{"turned", 1, 45, 30, -1}}) {
    test::TestEngine t({.width = 300, .height = 200});
    GameObject& cameraObject = t.world().CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 1;
    camera.backgroundColor = {1, 0, 0, 1};
    GameObject& back = t.world().CreateObject("Back");
    SpriteRenderer& r = back.AddComponent<SpriteRenderer>();
    r.sprite = t.engine().assets().Get<Sprite>("ui_white");
    r.color = {0, 0, 1, c.alpha};
    back.transform().LocalScale({c.scale, c.scale, 1});
    back.transform().LocalRotation(c.rotation);
    t.engine().app().CaptureScreenshot("shot.png");
    t.Frames(1);
    const double paint = t.engine().video().LastFramePaint();
    if (c.paint > 0) {
      EXPECT_NEAR(paint, c.paint, 0.01) << c.what;
    } else {
      EXPECT_GT(paint, 1.0) << c.what << ": the colour is painted";
    }
    test::Png shot(t.dataDir() / "shot.png");
    ASSERT_TRUE(shot.Loaded());
    const test::Rgb middle = c.alpha < 1 ? test::Rgb{128, 0, 128} : test::Rgb{0, 0, 255};
    EXPECT_TRUE(test::Near(shot.At(150, 100), middle))
        << c.what << test::ToString(shot.At(150, 100));
    if (c.scale < 45) {
      EXPECT_TRUE(test::Near(shot.At(5, 5), {255, 0, 0}))
          << c.what << test::ToString(shot.At(5, 5));
    }
  }
}

// Under an opaque block the background is not drawn, and the frame looks the same: the block
// where it is, the background up to its edges.
TEST(HeadlessFill, NothingIsDrawnUnderAnOpaquePicture) {
  test::TestEngine t({.width = 300, .height = 200});
  GameObject& cameraObject = t.world().CreateObject("Main Camera");
  cameraObject.AddComponent<Camera>().orthographicSize = 1;
  auto add = [&](const char* name, Color color, float scale, int order) {
    GameObject& o = t.world().CreateObject(name);
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = t.engine().assets().Get<Sprite>("ui_white");
    r.color = color;
    r.sortingOrder = order;
    o.transform().LocalScale({scale, scale, 1});
  };
  add("Back", {0, 0, 1, 1}, 45, 0);   // over all of the screen
  add("Block", {1, 1, 0, 1}, 10, 1);  // 80x80 px in the middle, pixels 110..189 and 60..139
  t.engine().app().CaptureScreenshot("block.png");
  t.Frames(1);
  // The background but for the block's inside (in from its edges by half a texel and a pixel),
  // and the block: where both whole would be 1.11 screens.
  EXPECT_LT(t.engine().video().LastFramePaint(), 1.05);
  test::Png shot(t.dataDir() / "block.png");
  ASSERT_TRUE(shot.Loaded());
  for (auto [x, y] : {std::pair{110, 60}, {150, 100}, {189, 139}}) {
    EXPECT_TRUE(test::Near(shot.At(x, y), {255, 255, 0})) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{108, 100}, {191, 100}, {150, 58}, {150, 141}, {5, 5}}) {
    EXPECT_TRUE(test::Near(shot.At(x, y), {0, 0, 255})) << x << "," << y;
  }
}

// Draws the [u0, u1] part of a sprite (all of it when whole) over a 200x100 box centred on the
// 300x100 screen.
class StripPart final : public Renderer {
  LF_COMPONENT(StripPart)

 public:
  const Sprite* sprite = nullptr;
  float u0 = 0, u1 = 1;
  bool whole = false, flipX = false;

  void Draw(Painter& painter, const CameraView&) override {
    if (whole) {
      painter.DrawSprite(*sprite, {150, 50}, {200, 100}, 0, Color::White(), flipX, false);
    } else {
      painter.DrawSpritePart(*sprite, u0, 0, u1, 1, {150, 50}, {200, 100}, 0, Color::White());
    }
  }
};

// A picture white only between 60% and 80% of its width, transparent elsewhere: only that strip
// (and a pixel of border) is kept and drawn, in its place whichever way the picture is drawn.
TEST(HeadlessFill, OnlyThePartOfAPictureThatShowsIsDrawnInItsPlace) {
  struct Case {
    const char* what;
    bool whole, flipX;
    float u0, u1;
    int whiteFrom, whiteTo;  // screen columns the strip covers (the box spans 50..249)
  };
  for (const Case c :
       {Case{"whole", true, false, 0, 1, 170, 210}, Case{"mirrored", true, true, 0, 1, 90, 130},
        Case{"the right half", false, false, 0.5f, 1, 90, 170},
        Case{"a part mirrored", false, false, 1, 0.5f, 130, 210},
        Case{"the left half", false, false, 0, 0.5f, -1, -1}}) {
    test::TestEngine t({.width = 300, .height = 100});
    Sprite strip;
    const auto png = t.dataDir() / "strip.png";
    ASSERT_TRUE(test::WritePng(png, 100, 50, [](int x, int) {
      return x >= 60 && x < 80 ? SDL_Color{255, 255, 255, 255} : SDL_Color{255, 255, 255, 0};
    }));
    test::PointSpriteAt(strip, png);
    GameObject& cameraObject = t.world().CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 0.5f;
    camera.backgroundColor = Color::Black();
    StripPart& part = t.world().CreateObject("Strip").AddComponent<StripPart>();
    part.sprite = &strip;
    part.whole = c.whole;
    part.flipX = c.flipX;
    part.u0 = c.u0;
    part.u1 = c.u1;
    t.engine().app().CaptureScreenshot("strip.png");
    t.Frames(1);
    test::Png shot(t.dataDir() / "strip.png");
    ASSERT_TRUE(shot.Loaded());
    for (int x = 40; x < 260; x += 3) {
      const bool white = x >= c.whiteFrom + 2 && x < c.whiteTo - 2;
      const bool black = x < c.whiteFrom - 2 || x >= c.whiteTo + 2;
      EXPECT_TRUE(!white || test::Near(shot.At(x, 50), {255, 255, 255})) << c.what << " " << x;
      EXPECT_TRUE(!black || test::Near(shot.At(x, 50), {0, 0, 0})) << c.what << " " << x;
    }
    // The clear, and the strip with its border: at most 22 of the picture's 100 columns.
    const double stripShare = c.whiteFrom < 0 ? 0 : 22.0 / 100 * (c.whole ? 2 : 4) / 3;
    EXPECT_LE(t.engine().video().LastFramePaint(), 1 + stripShare + 0.01) << c.what;
  }
}

}  // namespace
}  // namespace lf
