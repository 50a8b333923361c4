// The pieces of the later levels, each from its own template in a running first level cleared of
// its own obstacles: the ball is lifted out of its path and dropped where a piece waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/audio/SoundManager.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/level_objects/Conveyor.h"
#include "game/level_objects/FallingCrate.h"
#include "platform/data/Project.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

class NewPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Frames(2);
    auto& ui = lf::test::Service<GamePlayUIManager>();
    ui.TapToStartButtonClick();
    // Each test meets only the pieces it puts down, whatever the first level's layout holds.
    const int obstacle = *lf::ProjectSettings::Current().LayerIndex("Obstacle");
    lf::Transform& level = ui.levelParent->transform().GetChild(0);
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
      lf::GameObject& child = level.GetChild(i).gameObject();
      if (child.Layer() == obstacle) game.world().Destroy(child);
    }
    game.Frames(1);
  }
  lf::GameObject& Piece(const std::string& name, lf::Vector2 at) {
    std::string why;
    const auto* piece = game.engine().assets().Get<lf::Template>(name, &why);
    EXPECT_NE(piece, nullptr) << why;
    lf::GameObject& o = game.world().Instantiate(piece->Root());
    o.transform().Position({at.x, at.y, 0});
    game.Frames(2);  // its colliders and bodies join with the next step
    return o;
  }
  lf::Rigidbody2D& Ball() { return *lf::test::Service<BallScript>().rgbd; }
  // The ball, still, at `at`.
  void DropBall(lf::Vector2 at) {
    Ball().transform().Position({at.x, at.y, 0});
    Ball().Velocity({0, 0});
    Ball().AngularVelocity(0);
  }
  float BallY() { return Ball().transform().Position().y; }
  lf::Vector2 BallAt() { return {Ball().transform().Position().x, BallY()}; }
  // A finger's stroke from `a` to `b`, in world units through the main camera.
  void Stroke(lf::Vector2 a, lf::Vector2 b) {
    auto screen = [](lf::Vector2 w) {
      lf::Vector3 s = lf::Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
      return lf::Vector2{s.x, s.y};
    };
    lf::Input& input = game.engine().input();
    input.QueuePointer(lf::Input::PointerAction::Down, screen(a));
    game.Frames(1);
    input.QueuePointer(lf::Input::PointerAction::Move, screen(b));
    game.Frames(1);
    input.QueuePointer(lf::Input::PointerAction::Up, screen(b));
    game.Frames(2);
  }
  // The highest the ball climbs between `after` and `until` seconds from now.
  float PeakBetween(double after, double until) {
    game.Run(after);
    float peak = BallY();
    for (double t = after; t < until; t += 0.02) {
      game.Frames(1);
      peak = std::max(peak, BallY());
    }
    return peak;
  }

  GameSession game{"GamePlay"};
};

TEST_F(NewPiecesTest, ACrateHangsUntilTheBallStrikesItThenFalls) {
  lf::GameObject& crate = Piece("Crate", {0, 1});
  auto& script = *crate.GetComponent<FallingCrate>();
  // A loose box landing on it is not the ball.
  lf::GameObject& box = game.world().CreateObject("Box");
  box.transform().Position({0, 2.5f, 0});
  box.AddComponent<lf::BoxCollider2D>().size = {0.5f, 0.5f};
  box.AddComponent<lf::Rigidbody2D>();
  DropBall({-3, 5});
  Ball().gravityScale = 0;
  game.Run(1);
  EXPECT_FALSE(script.dropped);
  EXPECT_EQ(crate.transform().Position().y, 1);
  game.world().Destroy(box);

  Ball().gravityScale = 1;
  DropBall({0.1f, 1.6f + 0.36f});  // just above its top
  game.Run(0.3);
  EXPECT_TRUE(script.dropped);
  EXPECT_EQ(script.rgbd->BodyType(), lf::RigidbodyType2D::Dynamic);
  game.Run(1);
  EXPECT_LT(crate.transform().Position().y, -1) << "it fell";
}

TEST_F(NewPiecesTest, ABouncyPadGivesBackNearlyAllOfTheDrop) {
  Piece("BouncyPad", {-2, -3});
  Piece("Block", {2, -3});
  struct Case {
    float x;
    float lowest, highest;  // of the rebound's peak, as a share of the 3-unit drop
  };
  for (const Case& c : {Case{-2, 0.75f, 1.0f}, Case{2, 0, 0.35f}}) {
    SCOPED_TRACE(c.x);
    const float top = -3 + 0.25f + 0.36f;  // the ball resting on the piece, in the middle
    DropBall({c.x, top + 3});
    // The fall takes about 0.78 s; the peak of the rebound comes after it.
    float peak = PeakBetween(0.9, 2.2);
    EXPECT_GE(peak - top, 3 * c.lowest);
    EXPECT_LE(peak - top, 3 * c.highest);
  }
}

TEST_F(NewPiecesTest, ASeeSawTipsUnderTheBallAboutItsBoltAndStopsAtItsLimit) {
  lf::GameObject& seesaw = Piece("SeeSaw", {0, -2});
  lf::GameObject& plank = seesaw.transform().Find("Plank")->gameObject();
  auto& hinge = *plank.GetComponent<lf::HingeJoint2D>();
  game.Run(0.5);
  EXPECT_TRUE(hinge.Holding());
  EXPECT_NEAR(plank.transform().Rotation(), 0, 0.5) << "balanced on its bolt";

  DropBall({1.8f, 0});
  game.Run(1.5);
  EXPECT_NEAR(plank.transform().Position().x, 0, 0.02);
  EXPECT_NEAR(plank.transform().Position().y, -2, 0.02);
  EXPECT_NEAR(hinge.JointAngle(), -30, 2) << "the right end down, as far as it goes";
}

TEST_F(NewPiecesTest, AMovingBorderAreaSweepsAcrossAndRestartsTheLevelWhereItMeetsTheBall) {
  lf::GameObject& hazard = Piece("MovingHazard", {0, -1});
  lf::Ref<BallScript> ball = lf::Engine::Current().world().Service<BallScript>();
  DropBall({3, -1});
  Ball().gravityScale = 0;
  game.Run(0.15);
  ASSERT_TRUE(ball) << "not reached yet";
  EXPECT_GT(hazard.transform().Position().x, 0.5f) << "on its way";
  game.Run(1);
  EXPECT_FALSE(ball) << "the level restarted";
}

TEST_F(NewPiecesTest, AConveyorCarriesWhatRestsOnItsTopAlongTheBeltAtItsSpeed) {
  struct Case {
    float rotation;  // degrees
    float speed;     // along the belt, world units per second
  };
  // A tilted belt running uphill carries the ball up its slope.
  for (const Case& c : {Case{0, 2}, Case{0, -3}, Case{15, 1.5f}}) {
    SCOPED_TRACE(testing::Message() << c.rotation << " " << c.speed);
    lf::GameObject& belt = Piece("Conveyor", {0, -3});
    belt.transform().Rotation(c.rotation);
    auto& conveyor = *belt.GetComponent<Conveyor>();
    conveyor.speed = c.speed;
    const lf::Vector2 along = conveyor.Direction();
    const lf::Vector2 up{-along.y, along.x};
    // Resting on the top, upstream of the middle.
    const float clear = Conveyor::kHeight / 2 + 0.36f + 0.02f;
    DropBall(lf::Vector2{0, -3} + up * clear + along * (c.speed > 0 ? -1.0f : 1.0f));
    game.Run(0.3);
    const lf::Vector2 from = BallAt();
    game.Run(0.3);
    const lf::Vector2 moved = BallAt() - from;
    EXPECT_NEAR(moved.x * along.x + moved.y * along.y, c.speed * 0.3f, std::abs(c.speed) * 0.05f);
    EXPECT_NEAR(moved.x * up.x + moved.y * up.y, 0, 0.02f) << "it stays on the top";
    game.world().Destroy(belt);
    game.Frames(1);
  }

  // Pressed against the underside, the ball is not carried.
  Piece("Conveyor", {0, -3});
  Ball().gravityScale = -1;
  DropBall({0, -3 - Conveyor::kHeight / 2 - 0.36f - 0.02f});
  game.Run(0.5);
  EXPECT_NEAR(Ball().Velocity().x, 0, 0.01f);
  EXPECT_NEAR(Ball().transform().Position().x, 0, 0.01f);
}

TEST_F(NewPiecesTest, TheBallJumpsUpThroughAOneWayPlatformWithoutAKnockAndLandsOnIt) {
  Piece("OneWayPlatform", {-1.5f, -3});
  DropBall({-1.5f, -5});
  Ball().Velocity({0, 9});  // rises about 4 units: well clear of the top
  lf::test::Run().sounds.Clear();
  const float peak = PeakBetween(0, 0.9);
  EXPECT_GT(peak, -3 + 0.15f + 0.36f + 1) << "through it and on up";
  EXPECT_TRUE(lf::test::Run().sounds.Items().empty()) << "passing it knocks nothing";
  game.Run(2.5);
  EXPECT_NEAR(BallY(), -3 + 0.15f + 0.36f, 0.03f) << "come to rest on its top";
  EXPECT_NEAR(Ball().transform().Position().x, -1.5f, 0.05f);
}

TEST_F(NewPiecesTest, AStrokeThatTouchesAOneWayPlatformIsRejectedLikeAnyObstacle) {
  Piece("OneWayPlatform", {-1.5f, -3});
  Ball().gravityScale = 0;
  Stroke({-3.5f, -3}, {0.5f, -3});  // along it, through it
  EXPECT_EQ(lf::test::Service<LineDemo>().KeptStrokes(), 0);
  Stroke({-3.5f, -3.6f}, {0.5f, -3.6f});  // just under it
  EXPECT_EQ(lf::test::Service<LineDemo>().KeptStrokes(), 1);
}

}  // namespace
}  // namespace linefall
