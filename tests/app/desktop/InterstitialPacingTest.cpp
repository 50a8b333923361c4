// The interstitial offered at every win, as the game plays with the desktop provider's own
// pacing: the first wins are seen, and a run of quick wins brings one advert, not one each.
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
    Constance::Currentlevel = 0;
    game.emplace("GamePlay");
    game->Run(2.0);  // the provider is up and the level's interstitial is loaded
  }

  // Wins the level on screen; answers whether an interstitial came up over the win.
  bool Win() {
    const std::size_t notReady = Count("interstitial not ready!!");
    GamePlayUIManager::Instance->TapToStartButtonClick();
    game->Frames(1);
    BallScript::Instance->WinPanelOpen();
    const bool shown = AdManager::Instance()->FullScreenUp();
    EXPECT_NE(shown, Count("interstitial not ready!!") > notReady);
    return shown;
  }
  // Plays the level again from the win panel, as the restart button does; the new level asks
  // for an interstitial as it starts.
  void Replay() {
    game->Run(4.0);  // a headless run's interstitial closes itself
    ASSERT_FALSE(AdManager::Instance()->FullScreenUp());
    GamePlayUIManager::Instance->OnRestartButtonClick();
    game->Run(2.0);
  }
  static std::size_t Count(const std::string& line) {
    const auto lines = lf::Log::Lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  std::optional<GameSession> game;
};

TEST_F(InterstitialPacingTest, TheFirstTwoWinsAreSeenThenOnePer90Seconds) {
  EXPECT_FALSE(Win()) << "first win";
  Replay();
  EXPECT_FALSE(Win()) << "second win";
  Replay();
  EXPECT_TRUE(Win()) << "third win";
  Replay();
  EXPECT_FALSE(Win()) << "a win 6 s after an interstitial";
  game->Run(80.0);  // on the win panel; with the replay, 92 s since the interstitial
  Replay();
  EXPECT_TRUE(Win()) << "a win 90 s after it";
}

}  // namespace
}  // namespace linefall
