#include "game/services/InternetChecking.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/ServiceTesting.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Ui.h"
#include "support/GameSession.h"
#include "support/RecordingBridge.h"

namespace linefall {
namespace {

using lf::test::GameSession;
using lf::test::RecordingBridge;
using test::CountLines;

constexpr const char* kUnsupported = "Internet checking is only supported on Android.";
constexpr const char* kAvailableLine = "Internet Available";
constexpr const char* kOffline = "No internet connection";

std::size_t Checks() { return CountLines(kAvailableLine) + CountLines(kOffline); }

class CheckerTest : public ::testing::Test {
 protected:
  InternetChecking& checker() { return *InternetChecking::Instance; }
  lf::GameObject& popUp() { return *checker().popUp; }
  float BoxScale() { return popUp().transform().GetChild(0).LocalScale().x; }

  // Frames until the next check has run; the game time it ran at.
  double NextCheck() {
    const std::size_t checks = Checks();
    for (int guard = 0; guard < 600 && Checks() == checks; ++guard) game->Frames(1);
    EXPECT_GT(Checks(), checks) << "no check within 10 s";
    return game->engine().clock().Now();
  }

  std::optional<GameSession> game;
};

class AndroidCheckerTest : public CheckerTest {
 protected:
  AndroidCheckerTest() {
    game.emplace("Home", lf::test::TestEngineOptions{}, test::OnAndroid(bridge));
  }
  RecordingBridge* bridge = nullptr;
};

TEST_F(AndroidCheckerTest, LooksUpTheServiceOnceThenAsksEveryFourSeconds) {
  EXPECT_TRUE(bridge->Calls().empty());
  game->Frames(1);
  EXPECT_EQ(bridge->Calls(),
            (std::vector<std::string>{"static com.linefall.engine.PlayerActivity.currentActivity",
                                      "call activity.getSystemService(\"connectivity\")",
                                      "call connectivityManager.getActiveNetworkInfo()",
                                      "call networkInfo.isConnected()"}))
      << "the first check runs at once";
  EXPECT_EQ(CountLines(kAvailableLine), 1u);
  EXPECT_EQ(CountLines(kUnsupported), 0u);
  EXPECT_FALSE(checker().PopUp());
  const double first = game->engine().clock().Now();

  bridge->ClearCalls();
  const double second = NextCheck();
  EXPECT_NEAR(second - first, 4.0, 1.5 / 60);
  EXPECT_EQ(bridge->Calls(),
            (std::vector<std::string>{"call connectivityManager.getActiveNetworkInfo()",
                                      "call networkInfo.isConnected()"}));
  game->Run(0.5);
  EXPECT_FALSE(popUp().ActiveSelf()) << "a hide on the hidden pop-up shows nothing";

  // No active network at all: one call, and the pop-up.
  bridge->SetNetwork(std::nullopt);
  bridge->ClearCalls();
  NextCheck();
  EXPECT_EQ(bridge->Calls(),
            std::vector<std::string>{"call connectivityManager.getActiveNetworkInfo()"});
  EXPECT_FALSE(checker().networkInfo);
  EXPECT_EQ(CountLines(kOffline), 1u);
  EXPECT_TRUE(checker().PopUp());
}

TEST_F(AndroidCheckerTest, ThePopUpShowsWhileOfflineReplaysItsShowAndHidesWhenBack) {
  bridge->SetNetwork(false);  // a network that is not connected
  game->Frames(1);
  EXPECT_EQ(CountLines(kOffline), 1u) << "launching offline shows the pop-up at once";
  EXPECT_TRUE(checker().PopUp());
  EXPECT_LT(BoxScale(), 0.1f);
  game->Run(0.4);
  EXPECT_NEAR(BoxScale(), 1.1f, 0.02f) << "grown past full size";
  game->Run(0.2);
  EXPECT_NEAR(BoxScale(), 1.0f, 1e-4f) << "and settled";

  NextCheck();
  EXPECT_EQ(CountLines(kOffline), 2u);
  EXPECT_LT(BoxScale(), 0.1f) << "still offline: the show starts again from nothing";
  game->Run(0.6);
  EXPECT_NEAR(BoxScale(), 1.0f, 1e-4f);

  // Back between two checks: not noticed until the next one.
  game->Run(1);
  bridge->SetNetwork(true);
  game->Run(1);
  EXPECT_TRUE(checker().PopUp());
  NextCheck();
  EXPECT_EQ(CountLines(kAvailableLine), 1u);
  EXPECT_TRUE(checker().PopUp()) << "true until the shrink has completed";
  game->Run(0.25);
  EXPECT_TRUE(checker().PopUp());
  game->Run(0.1);
  EXPECT_FALSE(checker().PopUp());
  EXPECT_EQ(BoxScale(), 0.0f);
}

// Off Android the game plays on without a connection: a check only logs that it is not supported
// there, and a mark follows the system's answer, which the harness can switch.
TEST_F(CheckerTest, OffAndroidACheckOnlyLogsAndMarksTheScreenWhileOffline) {
  game.emplace("Home");
  lf::GameObject& mark = *checker().offlineMark;
  ASSERT_EQ(game->Play("at 0 network off"), "");
  EXPECT_EQ(CountLines(kUnsupported), 2u) << "the first frame, then the first check";
  EXPECT_TRUE(mark.ActiveSelf()) << "offline from the first check";
  ASSERT_EQ(game->Play("at 0 network on\nafter 3.9 network off"), "");
  EXPECT_TRUE(mark.ActiveSelf()) << "back between two checks: not noticed until the next";
  game->Run(8.2);
  EXPECT_EQ(CountLines(kUnsupported), 5u) << "one line every 4 seconds";
  EXPECT_TRUE(mark.ActiveSelf());
  ASSERT_EQ(game->Play("at 0 network on"), "");
  game->Run(4);
  EXPECT_FALSE(mark.ActiveSelf());
  EXPECT_EQ(Checks(), 0u) << "no Android answer is logged";
  EXPECT_FALSE(checker().PopUp());
}

// Offline in a level off Android, the mark takes no touch and the back key works as ever.
TEST_F(CheckerTest, OffAndroidNoConnectionLeavesPlayAlone) {
  game.emplace("GamePlay");
  ASSERT_EQ(game->Play("at 0 network off\nafter 4.5 dump /dev/null"), "");
  ASSERT_TRUE(checker().offlineMark->ActiveSelf());
  ASSERT_FALSE(checker().PopUp());
  ASSERT_EQ(game->Play("at 0 press GamePlayUIManager.OnPauseButtonClick"), "");
  game->Frames(1);
  EXPECT_TRUE(GamePlayUIManager::Instance->Pause());
  ASSERT_EQ(game->Play("at 0.6 key back\nafter 0.4 dump /dev/null"), "");
  EXPECT_FALSE(GamePlayUIManager::Instance->Pause()) << "the back key closed the pause panel";
}

TEST_F(CheckerTest, WithNothingToAskEveryCheckOnlySaysSo) {
  game.emplace("Home", lf::test::TestEngineOptions{},
               [](lf::Engine& engine) { engine.services().connectivity = nullptr; });
  game->Frames(1);
  EXPECT_EQ(CountLines(kUnsupported), 2u) << "the first frame, then the first check";
  game->Run(4);
  EXPECT_EQ(CountLines(kUnsupported), 3u);
  game->Run(4);
  EXPECT_EQ(CountLines(kUnsupported), 4u);
  EXPECT_EQ(Checks(), 0u);
  EXPECT_FALSE(checker().PopUp());
}

// Up (on Android), the pop-up takes every touch meant for the screen behind it.
TEST_F(CheckerTest, ThePopUpBlocksTheScreenBehindIt) {
  RecordingBridge* bridge = nullptr;
  game.emplace("GamePlay", lf::test::TestEngineOptions{}, test::OnAndroid(bridge));
  game->Frames(2);
  std::string why;
  const auto pause =
      game->engine().ui().PressPoint("GamePlayUIManager.OnPauseButtonClick", 0, false, why);
  ASSERT_TRUE(pause) << why;
  const std::string tap = "at 0 tap " + std::to_string(static_cast<int>(pause->x)) + " " +
                          std::to_string(static_cast<int>(pause->y));

  bridge->SetNetwork(false);
  NextCheck();
  game->Run(0.7);
  ASSERT_TRUE(checker().PopUp());
  EXPECT_EQ(game->Play(tap), "");
  game->Frames(1);
  EXPECT_FALSE(GamePlayUIManager::Instance->Pause()) << "the touch went to the pop-up";
  const std::string failure = game->Play("at 0 press GamePlayUIManager.OnPauseButtonClick");
  EXPECT_NE(failure.find("covered"), std::string::npos) << failure;

  bridge->SetNetwork(true);
  NextCheck();
  game->Run(0.4);
  ASSERT_FALSE(checker().PopUp());
  EXPECT_EQ(game->Play(tap), "");
  game->Frames(1);
  EXPECT_TRUE(GamePlayUIManager::Instance->Pause()) << "gone, it lets touches through again";
}

TEST_F(CheckerTest, ThePopUpsOwnButtonQuits) {
  RecordingBridge* bridge = nullptr;
  game.emplace("Home", lf::test::TestEngineOptions{}, test::OnAndroid(bridge));
  bridge->SetNetwork(false);
  ASSERT_EQ(game->Play("at 0.7 press InternetChecking.Quit"), "");
  EXPECT_TRUE(game->engine().QuitRequested());
}

}  // namespace
}  // namespace linefall
