/*
 * Tests the watchdog that ends a try when the ball stays near one place for five seconds. The
 * fixture starts the level, then makes the ball static, so physics cannot move it and each test
 * sets its position through the transform. The watchdog measures the distance from an anchor and
 * counts time while the ball is within safetyRadius. A restart is seen as a change in
 * GamePlayUIManager's InstanceId, after the miss cue has played.
 */
#include "game/gameplay/BounceBallScript.h"

#include <gtest/gtest.h>

#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// The ball held by hand (a static body moved through its transform), so the test decides
// where it is in every frame.
class WatchdogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Frames(2);
    firstScreen = lf::test::Service<GamePlayUIManager>().InstanceId();
    lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
    lf::test::Service<BallScript>().SetStatic(true);
    game.Frames(1);
  }
  BounceBallScript& dog() { return lf::test::Service<BounceBallScript>(); }
  lf::Transform& ball() { return lf::test::Service<BallScript>().transform(); }
  bool Restarted() { return lf::test::Service<GamePlayUIManager>().InstanceId() != firstScreen; }

  GameSession game{"GamePlay"};
  std::uint64_t firstScreen = 0;
};

// At 4.9 seconds the timer still runs; 0.2 more passes the limit and starts the miss cue, and only
// after kMissCueTime is the level replaced.
TEST_F(WatchdogTest, ABallAtRestRestartsTheLevelFiveSecondsLater) {
  EXPECT_EQ(dog().ball.get(), &ball());
  game.Run(4.9);
  EXPECT_FALSE(Restarted());
  EXPECT_TRUE(dog().isBallStuck);
  game.Run(0.2);
  EXPECT_TRUE(lf::test::Service<BallScript>().Missing()) << "the miss is shown first";
  EXPECT_FALSE(Restarted());
  game.Run(BallScript::kMissCueTime);
  EXPECT_TRUE(Restarted()) << "the same level, built anew";
  EXPECT_EQ(lf::test::Service<BounceBallScript>().stuckTimer, 0);
}

TEST_F(WatchdogTest, ABallRockingInANarrowDipStillRestarts) {
  lf::Vector3 home = ball().Position();
  for (int frame = 0; frame < 290; ++frame) {
    // Changes side every ten frames. The sides are 1.8 apart, less than the 1.99 that still counts
    // as stuck below, so the anchor never moves. 290 frames are about 4.8 seconds, just short of
    // the limit.
    ball().Position(home + lf::Vector3(frame % 20 < 10 ? 0.9f : -0.9f, 0, 0));
    game.Frames(1);
    ASSERT_FALSE(Restarted()) << frame;
  }
  game.Run(0.3 + BallScript::kMissCueTime);
  EXPECT_TRUE(Restarted());
}

TEST_F(WatchdogTest, MovingTheRadiusAwayMovesTheAnchorAndResetsTheTimer) {
  game.Run(2.0);
  EXPECT_GT(dog().stuckTimer, 1.9f);
  lf::Vector3 anchor = dog().initial_Position;
  ball().Position(anchor + lf::Vector3(dog().safetyRadius, 0, 0));  // exactly the radius counts
  game.Frames(1);
  EXPECT_FALSE(dog().isBallStuck);
  EXPECT_EQ(dog().stuckTimer, 0);
  EXPECT_EQ(dog().initial_Position, ball().Position());
  // Measured from the new anchor: 1.99 stays inside the radius, so the ball counts as stuck again.
  ball().Position(ball().Position() + lf::Vector3(0, 1.99f, 0));
  game.Frames(1);
  EXPECT_TRUE(dog().isBallStuck);
  EXPECT_NEAR(dog().Distance, 1.99f, 1e-4);
}

TEST_F(WatchdogTest, APauseHoldsTheTimerWhereItStood) {
  game.Run(3.0);
  float before = dog().stuckTimer;
  lf::test::Service<GamePlayUIManager>().Pause(true);
  game.Run(60.0);
  EXPECT_FALSE(Restarted());
  EXPECT_EQ(dog().stuckTimer, before);
  lf::test::Service<GamePlayUIManager>().Pause(false);
  game.Run(0.3);  // the panel's shrink: still up
  // Closing the panel makes the ball dynamic again, so it has to be held once more or it would
  // fall away from the anchor.
  lf::test::Service<BallScript>().SetStatic(true);
  // The 3 seconds from before the pause and these 1.5 make 4.5, still under five; the next 0.5
  // reaches the limit. A timer reset by the pause would not get there.
  game.Run(1.5);
  EXPECT_FALSE(Restarted());
  game.Run(0.5 + BallScript::kMissCueTime);
  EXPECT_TRUE(Restarted());
}

}  // namespace
}  // namespace linefall
