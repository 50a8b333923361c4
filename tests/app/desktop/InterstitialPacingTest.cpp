// The interstitial offered at every win, as the game plays with the desktop provider's own
// pacing: the first wins are seen, the advert waits until the player leaves the win panel, and a
// run of quick wins brings one advert, not one each.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/AdManager.h"
#include "platform/log/Log.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

class InterstitialPacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.emplace("GamePlay");
    game->Run(2.0);  // the provider is up and the level's interstitial is loaded
  }

  // Wins the level on screen and stays on the win panel until its stars have popped in; answers
  // whether a full-screen advert covered any of it.
  bool Win() {
    lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
    game->Frames(1);
    lf::test::Service<BallScript>().WinPanelOpen();
    const bool covered = lf::test::Service<AdManager>().FullScreenUp();
    game->Run(3.5);
    return covered || lf::test::Service<AdManager>().FullScreenUp();
  }
  // Leaves the win panel by one of its buttons; answers whether an interstitial came up as it
  // left. The next screen is up, and its level has asked for an interstitial, on return.
  bool Leave(void (GamePlayUIManager::*button)()) {
    (lf::test::Service<GamePlayUIManager>().*button)();
    const bool shown = lf::test::Service<AdManager>().FullScreenUp();
    game->Run(4.0);  // a headless run's interstitial closes itself
    EXPECT_FALSE(lf::test::Service<AdManager>().FullScreenUp());
    return shown;
  }

  std::optional<GameSession> game;
};

TEST_F(InterstitialPacingTest, FourWinsAreSeenThenTheAdvertComesAsThePlayerLeavesTheWin) {
  for (int win = 1; win <= 4; ++win) {
    EXPECT_FALSE(Win()) << "win " << win;
    EXPECT_FALSE(Leave(&GamePlayUIManager::OnRestartButtonClick)) << "win " << win;
  }
  EXPECT_FALSE(Win()) << "the fifth win, its panel and its stars are seen";
  EXPECT_TRUE(Leave(&GamePlayUIManager::OnNextButtonClick)) << "NEXT after the fifth win";
  EXPECT_FALSE(Win());
  EXPECT_FALSE(Leave(&GamePlayUIManager::OnRestartButtonClick)) << "a win 8 s after the advert";
  game->Run(80.0);  // playing; with that win, 92 s since the advert
  EXPECT_FALSE(Win());
  EXPECT_TRUE(Leave(&GamePlayUIManager::OnHomeButtonClick)) << "HOME, 90 s after it";
  EXPECT_EQ(game->engine().scenes().ActiveName(), "Home");
}

}  // namespace
}  // namespace linefall
