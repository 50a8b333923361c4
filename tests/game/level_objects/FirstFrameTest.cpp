// Every level's first frame on the phone, tablet and landscape screens the game is played on:
// what a player sees before touching anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/LevelData.h"
#include "game/level_objects/Setborder.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

struct Screen {
  int w, h;
};
constexpr Screen kScreens[] = {{540, 960}, {1080, 2400}, {1536, 2048}, {1920, 1080}};

struct Box {
  float left, right, bottom, top;
};

// The world box a sprite covers, turned by its object's rotation.
Box BoundsOf(const lf::SpriteRenderer& renderer) {
  const lf::Transform& t = renderer.transform();
  const lf::Vector3 scale = t.LossyScale();
  const lf::Vector2 size = renderer.sprite->Size();
  const float w = std::abs(size.x * scale.x) / 2, h = std::abs(size.y * scale.y) / 2;
  const float a = t.Rotation() * 3.14159265f / 180;
  const float hx = w * std::abs(std::cos(a)) + h * std::abs(std::sin(a));
  const float hy = w * std::abs(std::sin(a)) + h * std::abs(std::cos(a));
  const lf::Vector3 c = t.Position();
  return {c.x - hx, c.x + hx, c.y - hy, c.y + hy};
}

bool Under(const lf::Transform& t, const lf::Transform& ancestor) {
  for (const lf::Transform* p = &t; p; p = p->Parent())
    if (p == &ancestor) return true;
  return false;
}

std::unique_ptr<GameSession> OpenLevel(int level, Screen screen) {
  auto game = std::make_unique<GameSession>(
      "GamePlay", lf::test::TestEngineOptions{.width = screen.w, .height = screen.h},
      [level](lf::Engine&) { lf::test::Run().level = level; });
  game->Frames(2);
  return game;
}

class FirstFrame : public ::testing::TestWithParam<Screen> {};

// No piece of a level hides in the frame or runs under it: each lies inside the walls' inner
// edges (a floor reaches them).
TEST_P(FirstFrame, EveryPieceLiesInsideTheFrame) {
  const Screen screen = GetParam();
  std::ostringstream faults;
  for (int level = 0; level < LevelData::TOTAL_LEVELS; ++level) {
    auto game = OpenLevel(level, screen);
    Setborder& frame = *game->world().FindObjectOfType<Setborder>();
    const lf::Sprite* wall =
        frame.left->GetChild(0).gameObject().GetComponent<lf::SpriteRenderer>()->sprite;
    const float inset = wall->Size().x * Setborder::kTileScale / 2;
    const float innerLeft = frame.left->Position().x + inset;
    const float innerRight = frame.right->Position().x - inset;
    const float innerBottom = frame.down->Position().y + inset;
    const float innerTop = frame.up->Position().y - inset;
    constexpr float kTouch = 0.02f;
    lf::GameObject& root =
        lf::test::Service<GamePlayUIManager>().levelParent->transform().GetChild(0).gameObject();
    for (lf::SpriteRenderer* r : root.GetComponentsInChildren<lf::SpriteRenderer>()) {
      if (!r->sprite || Under(r->transform(), frame.transform())) continue;
      const Box b = BoundsOf(*r);
      if (b.left < innerLeft - kTouch || b.right > innerRight + kTouch)
        faults << "level " << level + 1 << " " << r->gameObject().Name() << " x " << b.left << ".."
               << b.right << " (inside " << innerLeft << ".." << innerRight << ")\n";
      if (b.bottom < innerBottom - kTouch || b.top > innerTop + kTouch)
        faults << "level " << level + 1 << " " << r->gameObject().Name() << " y " << b.bottom
               << ".." << b.top << "\n";
    }
  }
  EXPECT_EQ(faults.str(), "") << screen.w << "x" << screen.h;
}

// A rectangle on the screen in pixels, y down.
struct Pixels {
  float left, right, top, bottom;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

Pixels OnScreen(const lf::RectTransform& rect) {
  Pixels p{1e9f, -1e9f, 1e9f, -1e9f};
  for (lf::Vector3 c : rect.WorldCorners()) {
    p = {std::min(p.left, c.x), std::max(p.right, c.x), std::min(p.top, c.y),
         std::max(p.bottom, c.y)};
  }
  return p;
}

// The header's buttons belong to the board: over its top on a portrait screen, beside it on a
// landscape one; never on the frame's walls, and big enough for a finger.
TEST_P(FirstFrame, TheHeaderStandsOnTheBoard) {
  const Screen screen = GetParam();
  auto game = OpenLevel(0, screen);
  game->Object("Canvas/Top/Undo").SetActive(true);
  game->Frames(1);
  Setborder& frame = *game->world().FindObjectOfType<Setborder>();
  const lf::Camera& camera = *lf::Camera::Main();
  const lf::Vector3 topLeft =
      camera.WorldToScreenPoint(frame.left->Position() + lf::Vector3{0, frame.up->Position().y, 0});
  const lf::Vector3 topRight = camera.WorldToScreenPoint(frame.right->Position());
  const float wallHalf = 0.24f * (topRight.x - topLeft.x) / (2 * frame.right->Position().x);
  const float boardLeft = topLeft.x, boardRight = topRight.x, boardTop = topLeft.y;
  const bool landscape = screen.w > screen.h;
  const float shortSide = static_cast<float>(std::min(screen.w, screen.h));
  for (const char* name : {"Pause", "Restart", "Coins", "Undo", "Hint"}) {
    const Pixels b = OnScreen(game->Get<lf::RectTransform>(std::string("Canvas/Top/") + name));
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(screen.w) + "x" +
                 std::to_string(screen.h));
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, screen.w);
    EXPECT_GE(b.top, boardTop);
    if (std::string(name) != "Coins") {  // a counter, not a button
      EXPECT_GE(std::min(b.Width(), b.Height()), 0.085f * shortSide) << "a finger's size";
    }
    // Clear of both walls.
    for (float wall : {boardLeft, boardRight}) {
      EXPECT_TRUE(b.right < wall - wallHalf || b.left > wall + wallHalf)
          << b.left << ".." << b.right << " against the wall at " << wall;
    }
    const bool inside = b.left > boardLeft && b.right < boardRight;
    EXPECT_EQ(inside, !landscape) << b.left << ".." << b.right;
    if (landscape) {  // beside the board, not off in the window's corner
      const float gap = b.left > boardRight ? b.left - boardRight : boardLeft - b.right;
      EXPECT_LT(gap, (boardRight - boardLeft) / 3) << b.left << ".." << b.right;
    }
  }
}

// The TAP TO START hand, at its largest as it pulses, leaves the ball in sight on every level.
TEST_P(FirstFrame, TheTapHandLeavesTheBallInSight) {
  const Screen screen = GetParam();
  std::ostringstream faults;
  for (int level = 0; level < LevelData::TOTAL_LEVELS; ++level) {
    auto game = OpenLevel(level, screen);
    const Pixels hand = OnScreen(game->Get<lf::RectTransform>("Canvas/TapToStart/Hand"));
    const float growX = hand.Width() * 0.05f, growY = hand.Height() * 0.05f;
    const Box ball = BoundsOf(*lf::test::Service<BallScript>().GetComponent<lf::SpriteRenderer>());
    const lf::Camera& camera = *lf::Camera::Main();
    const lf::Vector3 a = camera.WorldToScreenPoint({ball.left, ball.top, 0});
    const lf::Vector3 b = camera.WorldToScreenPoint({ball.right, ball.bottom, 0});
    if (b.x > hand.left - growX && a.x < hand.right + growX && b.y > hand.top - growY &&
        a.y < hand.bottom + growY)
      faults << "level " << level + 1 << "\n";
  }
  EXPECT_EQ(faults.str(), "") << screen.w << "x" << screen.h;
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstFrame, ::testing::ValuesIn(kScreens), [](const auto& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
}  // namespace linefall
