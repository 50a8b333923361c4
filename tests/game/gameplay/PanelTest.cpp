/*
 * Tests the in-game panels: how they grow and shrink, how they freeze and release the ball, and
 * what their buttons and the back key do. The fixture starts a level and taps to start, so each of
 * its tests begins with a moving ball. Opening a panel makes the body static at once, while
 * closing releases it only when the shrink has ended and no other panel holds it. The waits follow
 * those tweens, about 0.6 seconds to open and 0.3 to close, so changing a tween's length means
 * changing them too.
 */
#include <gtest/gtest.h>

#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/InternetChecking.h"
#include "game/services/ServiceTesting.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;
using Type = lf::RigidbodyType2D;

class PanelTest : public ::testing::Test {
 protected:
  // Two frames let the scene come up before the tap, and one more lets the start take effect.
  void SetUp() override {
    game.Frames(2);
    ui().TapToStartButtonClick();
    game.Frames(1);
  }
  GamePlayUIManager& ui() { return lf::test::Service<GamePlayUIManager>(); }
  Type Ball() { return lf::test::Service<BallScript>().rgbd->BodyType(); }
  // The tween scales the panel's first child and not the panel itself, so the animation is read
  // from that child's x scale.
  float Box(lf::GameObject& panel) { return panel.transform().GetChild(0).LocalScale().x; }
  GameSession game{"GamePlay"};
};

TEST_F(PanelTest, ShowingGrowsOvershootsAndSettlesWhileTheBallIsFrozen) {
  ASSERT_EQ(Ball(), Type::Dynamic);
  ui().OnPauseButtonClick();
  EXPECT_EQ(Ball(), Type::Static) << "frozen before anything shows";
  EXPECT_TRUE(ui().Pause());
  EXPECT_EQ(Box(*ui().pausePanel), 0);
  game.Run(0.4);
  EXPECT_NEAR(Box(*ui().pausePanel), 1.1f, 1e-4);
  game.Run(0.2);
  EXPECT_EQ(Box(*ui().pausePanel), 1.0f);
  EXPECT_EQ(Ball(), Type::Static);
}

TEST_F(PanelTest, HidingShrinksThenDeactivatesThenReleasesTheBall) {
  ui().Pause(true);
  game.Run(0.6);
  ui().OnResumeButtonClick();
  // Just short of the end of the shrink: at 0.25 seconds the panel still counts as up, and the
  // 0.05 seconds below bring it to 0.3, where it goes and the ball is released.
  game.Run(0.25);
  EXPECT_TRUE(ui().Pause()) << "up until the shrink completes";
  EXPECT_EQ(Ball(), Type::Static);
  game.Run(0.05);
  EXPECT_FALSE(ui().Pause());
  EXPECT_EQ(Ball(), Type::Dynamic);
}

// The hide starts at 0 and the show at 0.1 seconds. At 0.25 the panel is still up, and at 0.3 the
// hide's completion turns it off although the show is still running. Showing again does not cancel
// a hide under way.
TEST_F(PanelTest, AShowDuringAHideIsStillEndedByTheHidesDeactivation) {
  ui().Pause(true);
  game.Run(0.6);
  ui().Pause(false);
  game.Run(0.1);
  ui().Pause(true);
  game.Run(0.15);
  EXPECT_TRUE(ui().Pause());
  game.Run(0.05);  // 0.3 s after the hide began
  EXPECT_FALSE(ui().Pause()) << "tweens side by side: the hide's completion still ran";
  EXPECT_EQ(Ball(), Type::Dynamic);
}

TEST_F(PanelTest, TheGameStopsBehindTheClearDataConfirmationAndNoResumesIt) {
  ui().Pause(true);
  game.Run(0.6);
  ui().OnClearDataButtonClick();
  EXPECT_TRUE(ui().ClearDataPanel());
  // Long enough for the pause panel's shrink to complete, which on its own would release the ball;
  // the confirmation above it must keep the hold.
  game.Run(0.3);
  EXPECT_FALSE(ui().Pause());
  EXPECT_TRUE(ui().ClearDataPanel());
  const lf::Vector3 where = lf::test::Service<BallScript>().transform().Position();
  game.Run(6.0);  // longer than the watchdog allows a resting ball
  EXPECT_EQ(Ball(), Type::Static) << "the pause panel's close does not release it";
  EXPECT_EQ(lf::test::Service<BallScript>().transform().Position(), where);
  EXPECT_FALSE(ui().WinPanel());
  EXPECT_EQ(game.engine().scenes().ActiveName(), "GamePlay") << "no restart behind the panel";
  ui().OnNoButtonClick();
  game.Run(0.3);
  EXPECT_FALSE(ui().ClearDataPanel());
  EXPECT_TRUE(ui().IsGameStarted) << "straight back to play";
  EXPECT_EQ(Ball(), Type::Dynamic);
  EXPECT_EQ(lf::test::Service<BallScript>().transform().Position(), where)
      << "from where it stopped";
}

TEST_F(PanelTest, YesOnTheClearDataPanelWipesTheStoreAndGoesHome) {
  // Points and level are moved away from zero first, so that the zeros checked below can come only
  // from the wipe.
  Constance::Points(300);
  lf::test::Run().level = 4;
  ui().OnClearDataButtonClick();
  game.Run(0.6);
  ASSERT_EQ(game.Play("at 0 press GamePlayUIManager.OnYesButtonClick\n"), "");
  // The scene change takes effect on a later frame and not inside the button's handler.
  game.Frames(1);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
  EXPECT_EQ(Constance::Points(), 0);
  EXPECT_EQ(lf::test::Run().level, 0);
  EXPECT_TRUE(Constance::IsMusicOn());
}

// Each press must change both the stored setting and the sprite. Music is pressed twice to show
// that it flips back and is not merely switched off.
TEST_F(PanelTest, TheSwitchesFlipTheStoredSettingsAndTheirPictures) {
  ui().Pause(true);
  game.Run(0.6);
  ASSERT_EQ(game.Play("at 0 press GamePlayUIManager.OnMusicButtonClick\n"), "");
  EXPECT_FALSE(Constance::IsMusicOn());
  EXPECT_EQ(ui().musicImg->sprite, ui().musicOff);
  ASSERT_EQ(game.Play("at 0 press GamePlayUIManager.OnMusicButtonClick\n"), "");
  EXPECT_TRUE(Constance::IsMusicOn());
  EXPECT_EQ(ui().musicImg->sprite, ui().musicOn);
  ASSERT_EQ(game.Play("at 0 press GamePlayUIManager.OnSFXButtonClick\n"), "");
  EXPECT_FALSE(Constance::IsSoundOn());
  EXPECT_EQ(ui().soundImg->sprite, ui().soundOff);
}

// Before the tap to start the ball hangs still, whatever panel opens and closes.
TEST(PanelBeforeTheStart, ClosingAPanelLeavesTheLevelWaitingForTheTap) {
  GameSession game("GamePlay");
  game.Frames(2);
  GamePlayUIManager& ui = lf::test::Service<GamePlayUIManager>();
  const lf::Vector3 where = lf::test::Service<BallScript>().transform().Position();
  // The same close that releases a ball in play must leave this one static, because the level has
  // not been started; only the tap below makes it dynamic.
  ui.OnPauseButtonClick();
  game.Run(0.6);
  ui.OnResumeButtonClick();
  game.Run(1.0);
  EXPECT_EQ(lf::test::Service<BallScript>().rgbd->BodyType(), Type::Static);
  EXPECT_EQ(lf::test::Service<BallScript>().transform().Position(), where);
  EXPECT_TRUE(ui.tapToStartButton->ActiveSelf());
  EXPECT_FALSE(ui.IsGameStarted);
  ASSERT_EQ(game.Play("at 0 press GamePlayUIManager.TapToStartButtonClick\n"), "");
  EXPECT_TRUE(ui.IsGameStarted);
  EXPECT_EQ(lf::test::Service<BallScript>().rgbd->BodyType(), Type::Dynamic);
}

// The back key in play, through the harness's step, as a player's phone sends it.
class BackKeyTest : public PanelTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on with
  // the failure recorded.
  void Back() { ASSERT_EQ(game.Play("at 0 key back\n"), ""); }
};

TEST_F(BackKeyTest, OpensThePausePanelAndClosesItAgain) {
  Back();
  EXPECT_TRUE(ui().Pause());
  // The panel is let open fully before the second press, so that this tests a plain close and not
  // a show and a hide that overlap.
  game.Run(0.6);
  Back();
  game.Run(0.3);
  EXPECT_FALSE(ui().Pause());
  EXPECT_EQ(Ball(), Type::Dynamic);
  Back();
  EXPECT_TRUE(ui().Pause()) << "and again once it has closed";
}

TEST_F(BackKeyTest, ActsAsNoOnTheClearDataConfirmation) {
  ui().OnClearDataButtonClick();
  game.Run(0.6);
  Back();
  game.Run(0.3);
  EXPECT_FALSE(ui().ClearDataPanel());
  EXPECT_FALSE(ui().Pause()) << "no pause panel in its place";
  EXPECT_EQ(Ball(), Type::Dynamic);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "GamePlay");
}

TEST_F(BackKeyTest, GoesHomeFromTheWinPanel) {
  lf::test::Service<BallScript>().WinPanelOpen();
  // The win panel does not come up at once. The wait lets it arrive, so that back acts on it and
  // not on the level still in play.
  game.Run(2.2);
  Back();
  game.Frames(1);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
}

// On a phone, where the pop-up blocks play.
TEST(BackKey, LeavesTheNoConnectionPopUpWhereItIs) {
  // Declared before the session, so it is destroyed after it: the game can use the phone's
  // services until its own end.
  test::Phone phone;
  GameSession game("GamePlay", {}, test::OnPhone(phone));
  game.Frames(2);
  lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
  phone.connectivity->connected = false;
  // The connection is checked from time to time and not on every frame, so the test waits for the
  // pop-up, at most 600 frames.
  for (int guard = 0; guard < 600 && !lf::test::Service<InternetChecking>().PopUp(); ++guard)
    game.Frames(1);
  ASSERT_TRUE(lf::test::Service<InternetChecking>().PopUp()) << "no check within 10 s";
  game.Run(0.6);
  ASSERT_EQ(game.Play("at 0 key back\n"), "");
  // Longer than a panel's close, so a pop-up that had started to shrink on the key would be gone
  // by now.
  game.Run(0.6);
  EXPECT_TRUE(lf::test::Service<InternetChecking>().PopUp());
  EXPECT_FALSE(lf::test::Service<GamePlayUIManager>().Pause()) << "nothing opens behind it";
}

}  // namespace
}  // namespace linefall
