/*
 * Drives the panels of GamePlayUIManager and checks how their opening and closing tie in with the
 * ball's body type, the stored settings and the active scene. The fixture gets a game going in the
 * GamePlay scene; the tests then call button handlers or set a panel directly, run the session for
 * a stretch of time and look at the state at chosen moments. An opened panel has settled by 0.6 s,
 * while a closing one goes 0.3 s after the close began, and that is when the ball is released.
 */
#include <gtest/gtest.h>

#include "core/Constance.h"
#include "gameplay/BallScript.h"
#include "gameplay/GamePlayUIManager.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;
using Type = lf::RigidbodyType2D;

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ui() dereferences Instance, so the scene gets its first frames before the button is used.
    game.Frames(2);
    ui().TapToStartButtonClick();
    game.Frames(1);
  }
  GamePlayUIManager& ui() { return *GamePlayUIManager::Instance; }
  Type Ball() { return BallScript::Instance->rgbd->BodyType(); }
  // The animation scales the panel's first child, not the panel itself: 0 when it starts to show,
  // 1 at rest.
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
  // 0.25 s falls just short of the 0.3 s shrink; the 0.05 s further on completes it.
  game.Run(0.25);
  EXPECT_TRUE(ui().Pause()) << "up until the shrink completes";
  EXPECT_EQ(Ball(), Type::Static);
  game.Run(0.05);
  EXPECT_FALSE(ui().Pause());
  EXPECT_EQ(Ball(), Type::Dynamic);
}

TEST_F(PanelTest, AShowDuringAHideIsStillEndedByTheHidesDeactivation) {
  ui().Pause(true);
  game.Run(0.6);
  ui().Pause(false);
  game.Run(0.1);
  // Counted from the hide, this show begins at 0.1 s and the panel is still up at 0.25 s. At 0.3 s
  // it goes, with the show only 0.2 s old.
  ui().Pause(true);
  game.Run(0.15);
  EXPECT_TRUE(ui().Pause());
  game.Run(0.05);  // 0.3 s after the hide began
  EXPECT_FALSE(ui().Pause()) << "tweens side by side: the hide's completion still ran";
  EXPECT_EQ(Ball(), Type::Dynamic);
}

TEST_F(PanelTest, ClearingFromThePausePanelReleasesTheBallOnceThePausePanelHasGone) {
  ui().Pause(true);
  game.Run(0.6);
  ui().OnClearDataButtonClick();
  EXPECT_TRUE(ui().ClearDataPanel());
  game.Run(0.3);
  EXPECT_FALSE(ui().Pause());
  EXPECT_TRUE(ui().ClearDataPanel());
  EXPECT_EQ(Ball(), Type::Dynamic) << "as the pause panel's close makes it";
  ui().OnNoButtonClick();
  game.Run(0.3);
  EXPECT_FALSE(ui().ClearDataPanel());
  EXPECT_TRUE(ui().IsGameStarted) << "straight back to play";
}

TEST_F(PanelTest, YesOnTheClearDataPanelWipesTheStoreAndGoesHome) {
  Constance::Points(300);
  Constance::Currentlevel = 4;
  ui().OnClearDataButtonClick();
  game.Run(0.6);
  ASSERT_EQ(game.Play("at 0 press GamePlayUIManager.OnYesButtonClick\n"), "");
  game.Frames(1);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
  // The 300 points and level 4 set above are gone, and the settings read as their defaults.
  EXPECT_EQ(Constance::Points(), 0);
  EXPECT_EQ(Constance::Currentlevel, 0);
  EXPECT_TRUE(Constance::IsMusicOn());
}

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

}  // namespace
}  // namespace linefall
