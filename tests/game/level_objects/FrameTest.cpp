/*
 * Pins down the numbers behind the board's walls, the outer bars, the canvas orientation and the
 * camera's field of view, each worked out from a camera, rectangle or screen size the test picks.
 * The wall and bar tests share a fixture that opens a session, turns off the scene's cameras and
 * adds its own camera and an empty frame. They then call the layout method directly and read back
 * where the child transforms ended up. The orientation test sizes a rectangle by hand, while the
 * field of view test lets the session's frames drive the component.
 */
#include "game/level_objects/AdjustFOV.h"
#include "game/level_objects/BoardScaler.h"
#include "game/level_objects/BorderManager.h"
#include "game/level_objects/Setborder.h"

#include <gtest/gtest.h>

#include "game/services/ShopDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// The scene's own cameras out of the way, so that the test's is the main camera.
void OnlyCamera(lf::World& world) {
  for (auto* camera : world.FindObjectsOfType<lf::Camera>()) camera->gameObject().SetActive(false);
}

// A frame builder and outer bars placed in code, under a camera of a chosen size, with the
// chosen background's line sprites (1 unit along their rows).
class FrameTest : public ::testing::Test {
 protected:
  // `size` is half the view's height; half its width follows from the screen's shape, so 5 at
  // 1080x1920 gives 5 * 1080 / 1920 = 2.8125.
  void Build(float size, int w = 1080, int h = 1920) {
    game.emplace("Home", lf::test::TestEngineOptions{.width = w, .height = h});
    game->Frames(1);
    lf::World& world = game->world();
    // This has to come before the new camera is created, or the test's own camera would be
    // switched off with the rest.
    OnlyCamera(world);
    auto& camera = world.CreateObject("Camera");
    camera.Tag("MainCamera");
    camera.AddComponent<lf::Camera>().orthographicSize = size;
    auto& frame = world.CreateObject("Frame");
    border = &frame.AddComponent<Setborder>();
    for (auto* side : {&border->left, &border->right, &border->up, &border->down}) {
      *side = &world.CreateObject("Side", &frame.transform()).transform();
    }
  }
  std::vector<float> Along(lf::Transform& holder, bool y) {
    std::vector<float> at;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
      lf::Transform& tile = holder.GetChild(i);
      EXPECT_EQ(tile.gameObject().Name(), std::to_string(i));
      at.push_back(y ? tile.LocalPosition().y : tile.LocalPosition().x);
    }
    return at;
  }
  std::optional<GameSession> game;
  // Points into the world held by `game`, so it is good only until the next Build or reset.
  Setborder* border = nullptr;
};

TEST_F(FrameTest, WallsAreRowsOfTilesFromEdgeToJustPastTheFarEdge) {
  Build(5);
  border->SetBorder();
  // A 1-unit sprite at scale 3 makes a step of 3. The row starts on the top edge at 5 and stops
  // with the first tile beyond the bottom edge at -5, which is -7.
  EXPECT_EQ(Along(*border->left, true), (std::vector<float>{5, 2, -1, -4, -7}));
  EXPECT_EQ(Along(*border->right, true), (std::vector<float>{5, 2, -1, -4, -7}));
  std::vector<float> top = Along(*border->up, false);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_FLOAT_EQ(top[0], -2.8125f);
  EXPECT_FLOAT_EQ(top[1], 0.1875f);
  EXPECT_FLOAT_EQ(top[2], 3.1875f);
  EXPECT_EQ(border->left->Position(), (lf::Vector3{-2.8125f, 0, 0}));
  EXPECT_EQ(border->up->Position(), (lf::Vector3{0, 5, 0}));
  EXPECT_EQ(border->borderpos, 5);

  lf::GameObject& tile = border->left->GetChild(0).gameObject();
  auto* renderer = tile.GetComponent<lf::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->flipX);
  EXPECT_EQ(renderer->sprite->Name(), "line_v_default");
  EXPECT_EQ(renderer->sortingOrder, 0);
  EXPECT_EQ(border->up->GetChild(0).gameObject().GetComponent<lf::SpriteRenderer>()->sortingOrder,
            1);
  EXPECT_TRUE(border->up->GetChild(0).gameObject().GetComponent<lf::SpriteRenderer>()->flipY);
  EXPECT_EQ(tile.transform().LocalScale(), (lf::Vector3{3, 3, 3}));
  EXPECT_NE(tile.GetComponent<lf::BoxCollider2D>(), nullptr) << "every tile is solid";

  border->SetBorder();
  EXPECT_EQ(border->left->ChildCount(), 10u) << "every call adds one more row";
}

TEST_F(FrameTest, ATileExactlyOnTheFarEdgeDoesNotEndTheRow) {
  Build(6);
  border->SetBorder();
  // The tile at -6 sits on the edge but not past it, so the row needs one more, at -9.
  EXPECT_EQ(Along(*border->left, true), (std::vector<float>{6, 3, 0, -3, -6, -9}));
}

TEST_F(FrameTest, ALineSpriteOfNoSizeBuildsNoRow) {
  Build(5);
  // With no size the step along the row would be 0, and a row laid by steps would never reach the
  // far edge.
  lf::Sprite flat;
  BackgroundData catalogue;
  Background record;
  record.name = "DefaultBackground";
  record.verticalLine = &flat;
  record.horizontalLine = &flat;
  catalogue.backgroundList.push_back(record);
  lf::test::Service<ShopDataManager>().backgroundData = &catalogue;
  border->SetBorder();
  EXPECT_EQ(border->left->ChildCount(), 0u);
  EXPECT_EQ(border->left->Position().x, -2.8125f) << "the holders are placed all the same";
  bool logged = false;
  for (const auto& line : lf::Log::Lines())
    logged |= line.find("has no size along its row") != std::string::npos;
  EXPECT_TRUE(logged);
  // The session outlives this test's locals, so the pointer to `catalogue` is cleared before they
  // go. An ASSERT above that failed would return early and skip this.
  lf::test::Service<ShopDataManager>().backgroundData = nullptr;
}

TEST_F(FrameTest, TheOuterBarsLieFourUnitsOutsideTheView) {
  Build(5);
  auto& holder = game->world().CreateObject("Bars");
  auto& bars = holder.AddComponent<BorderManager>();
  for (auto* side : {&bars.left, &bars.right, &bars.up, &bars.down}) {
    *side = &game->world().CreateObject("Bar", &holder.transform()).transform();
  }
  bars.mainCamera = lf::Camera::Main();
  bars.Set_Border();
  // Half the view plus 4: 2.8125 + 4 across, 5 + 4 up and down.
  EXPECT_EQ(bars.left->Position(), (lf::Vector3{-6.8125f, 0, 0}));
  EXPECT_EQ(bars.right->Position(), (lf::Vector3{6.8125f, 0, 0}));
  EXPECT_EQ(bars.up->Position(), (lf::Vector3{0, 9, 0}));
  EXPECT_EQ(bars.down->Position(), (lf::Vector3{0, -9, 0}));
  // Each bar is as long as the whole view plus 4: 2 * 5 + 4 = 14 and 2 * 2.8125 + 4 = 9.625.
  EXPECT_EQ(bars.left->LocalScale(), (lf::Vector3{0.5f, 14, 1}));
  EXPECT_EQ(bars.up->LocalScale(), (lf::Vector3{9.625f, 0.5f, 1}));
}

TEST(BoardScaler, TellsPortraitFromLandscapeByItsRectangle) {
  GameSession game("Home");
  auto& canvas =
      game.world().CreateObject("Canvas", nullptr, std::make_unique<lf::RectTransform>());
  canvas.AddComponent<lf::Canvas>();
  auto& box =
      game.world().CreateObject("Box", &canvas.transform(), std::make_unique<lf::RectTransform>());
  auto& scaler = canvas.AddComponent<BoardScaler>();
  scaler.Scaler_Img_RT = static_cast<lf::RectTransform*>(&box.transform());
  struct Case {
    lf::Vector2 size;
    const char* orientation;
  };
  // A square counts as landscape: only a height greater than the width gives "P".
  for (Case c : {Case{{300, 500}, "P"}, Case{{500, 300}, "L"}, Case{{400, 400}, "L"}}) {
    scaler.Scaler_Img_RT->SizeDelta(c.size);
    scaler.Current_Oreientation();
    EXPECT_EQ(scaler.Current_Orientation, c.orientation) << c.size.x << "x" << c.size.y;
  }
  // The loop's last case leaves the current orientation at "L", so both are set alike to give
  // Scale no change to act on.
  scaler.Old_Orientation = scaler.Current_Orientation = "P";
  scaler.Scale();
  EXPECT_EQ(scaler.Old_Orientation, "P") << "nothing placed, nothing changed";
}

TEST(AdjustFOV, FollowsTheScreensAspectRatio) {
  struct Case {
    int w, h;
    float fov;
  };
  // The expected value is 60 times the screen's height over width, relative to 1920 / 1080. For
  // 1080x2400 that is 60 * 2.2222 / 1.7778 = 75.
  for (Case c : {Case{1080, 1920, 60}, Case{1080, 2400, 75}, Case{1536, 2048, 45},
                 Case{1920, 1080, 18.984375f}}) {
    GameSession game("Home", {.width = c.w, .height = c.h});
    OnlyCamera(game.world());
    auto& camera = game.world().CreateObject("Camera");
    camera.Tag("MainCamera");
    auto& cam = camera.AddComponent<lf::Camera>();
    // A start value that matches none of the cases, so a component that did nothing would fail.
    cam.fieldOfView = 10;
    camera.AddComponent<AdjustFOV>();
    game.Frames(2);
    EXPECT_FLOAT_EQ(cam.fieldOfView, c.fov) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace linefall
