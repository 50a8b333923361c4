// The board on screens of every shape: always the portrait reference's shape, centred with the
// backdrop at its sides or above and below, and refitted at once when a window changes size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/level_objects/BorderManager.h"
#include "game/level_objects/Setborder.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderTesting.h"
#include "platform/render/Video.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

struct Walls {
  float left, right, top, bars;
  std::size_t leftTiles, topTiles;
};

Walls Measure(GameSession& game) {
  Setborder& frame = *game.world().FindObjectOfType<Setborder>();
  BorderManager& bars = lf::test::Service<BorderManager>();
  auto live = [](lf::Transform& holder) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
      n += holder.GetChild(i).gameObject().Destroying() ? 0 : 1;
    return n;
  };
  return {frame.left->Position().x, frame.right->Position().x, frame.up->Position().y,
          bars.right->Position().x, live(*frame.left),         live(*frame.up)};
}

float HalfHeight() { return lf::Camera::Main()->orthographicSize; }

TEST(BoardFit, TheBoardKeepsThePortraitShapeOnEveryScreen) {
  struct Case {
    int w, h;
    float cameraHalfHeight;  // what the camera shows above and below the centre
  };
  constexpr float S = 9.6f, W = S * 0.5625f;  // the content's board
  for (Case c : {Case{1080, 1920, S}, Case{1080, 2400, 12}, Case{1536, 2048, S},
                 Case{1920, 1080, S}, Case{540, 960, S}}) {
    GameSession game("GamePlay", {.width = c.w, .height = c.h});
    game.Frames(3);
    const Walls walls = Measure(game);
    EXPECT_FLOAT_EQ(HalfHeight(), c.cameraHalfHeight) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(walls.left, -W) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(walls.right, W) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(walls.top, S) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(walls.bars, W + BorderManager::kOutside) << c.w << "x" << c.h;
  }
}

class WindowedBoard : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(WindowedBoard, AResizedWindowRefitsTheFrameAtOnce) {
  GameSession game("GamePlay", {.width = 540, .height = 960, .window = true});
  game.Frames(3);
  const Walls portrait = Measure(game);
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);

  // Landscape: the board keeps its portrait shape in the middle of the window.
  SDL_SetWindowSize(window, 960, 540);
  game.engine().app().CaptureScreenshot("landscape.png");
  game.Frames(2);
  ASSERT_EQ(game.engine().video().Width(), 960);
  const float S = HalfHeight();
  Walls landscape = Measure(game);
  EXPECT_FLOAT_EQ(landscape.left, -S * 0.5625f);
  EXPECT_FLOAT_EQ(landscape.right, S * 0.5625f);
  EXPECT_FLOAT_EQ(landscape.bars, S * 0.5625f + BorderManager::kOutside);
  EXPECT_EQ(landscape.leftTiles, portrait.leftTiles) << "one row per side, the old ones gone";
  EXPECT_EQ(landscape.topTiles, portrait.topTiles);
  // The backdrop fills the sides: the window's edge is as light as the board's middle, and the
  // walls stand dark between them.
  lf::test::Png shot(game.dataDir() / "landscape.png");
  ASSERT_TRUE(shot.Loaded());
  const float wallX = 480 - 0.5625f * 270;
  auto light = [](lf::test::Rgb c) { return c.r + c.g + c.b > 600; };
  EXPECT_TRUE(light(shot.At(20, 300))) << lf::test::ToString(shot.At(20, 300));
  EXPECT_TRUE(light(shot.At(940, 300))) << lf::test::ToString(shot.At(940, 300));
  EXPECT_FALSE(light(shot.At(static_cast<int>(wallX), 300)))
      << lf::test::ToString(shot.At(static_cast<int>(wallX), 300));

  // Narrower than the reference: the board takes the window's whole width, and the camera
  // shows it whole with the backdrop above and below.
  SDL_SetWindowSize(window, 400, 960);
  game.Frames(2);
  Walls narrow = Measure(game);
  EXPECT_FLOAT_EQ(narrow.right, S * 0.5625f);
  EXPECT_FLOAT_EQ(narrow.top, S);
  EXPECT_FLOAT_EQ(HalfHeight(), S * 0.5625f * 960 / 400);
  EXPECT_EQ(narrow.topTiles, portrait.topTiles);
}

}  // namespace
}  // namespace linefall
