#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/Store.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

class WinTest : public ::testing::Test {
 protected:
  // `everyLevel`: a catalogue with a layout for each of the 60 levels (the first level's), for
  // levels past the shipped layouts.
  // Opens the gameplay screen on `level`. `shipped`: the catalogue holds only that many levels,
  // the others still to come.
  void Open(int level, std::optional<std::size_t> shipped = {}) {
    game.emplace("GamePlay", lf::test::TestEngineOptions{}, [shipped](lf::Engine& engine) {
      if (!shipped) return;
      auto* catalogue = engine.assets().Get<LevelData>("LevelData");
      const_cast<LevelData*>(catalogue)->levelObj.resize(*shipped);
    });
    lf::test::Run().level = level;
  }
  void Start(int level, bool everyLevel = false, std::optional<std::size_t> shipped = {}) {
    Open(level, shipped);
    if (everyLevel) {
      full.levelObj.assign(LevelData::TOTAL_LEVELS,
                           game->engine().assets().Get<lf::Template>("levels/Level01"));
      ui().levelData = &full;
    }
    game->Frames(2);  // the screen builds the level; the level's objects start
    ui().TapToStartButtonClick();
    game->Frames(1);
  }
  GamePlayUIManager& ui() { return lf::test::Service<GamePlayUIManager>(); }
  float BoxScale() { return ui().winPanel->transform().GetChild(0).LocalScale().x; }
  float Backdrop() { return ui().winPanel->GetComponent<lf::Image>()->color.a; }
  float SlotScale(int i) { return ui().stars[i]->transform().LocalScale().x; }
  bool LogHas(const std::string& line) {
    auto lines = lf::Log::Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static constexpr std::size_t kTwelve = 12;
  std::optional<GameSession> game;
  LevelData full;
};

TEST_F(WinTest, AFirstWinPaysFiftyAndItsStarsCoinsAreAlreadyInTheBalance) {
  Start(0);
  // Two stars collected just before the ball reaches the target: paid at the touch, their
  // coins still flying to the counter.
  for (const char* star : {"0Star1", "0Star2"}) {
    ++ui().starCount;
    ui().PayStar(star);
  }
  ui().AddPointAnimation({0, 0, 0});
  ui().AddPointAnimation({1, 1, 0});
  lf::test::Service<BallScript>().WinPanelOpen();

  EXPECT_EQ(Constance::Points(), 150);
  EXPECT_EQ(ui().coinText->text, "50") << "the counter waits for the flying coins";
  EXPECT_EQ(ui().currentLevelTotalCoin, 150);
  EXPECT_EQ(Constance::LevelCompleted(), 1) << "the next level is unlocked";
  EXPECT_EQ(lf::Store::Main().GetInt("LevelComPlete0"), 1);
  EXPECT_FALSE(lf::test::Service<BallScript>().gameObject().ActiveSelf());
  EXPECT_FALSE(ui().IsGameStarted);
  EXPECT_TRUE(ui().WinPanel());
  EXPECT_EQ(BoxScale(), 0);
  EXPECT_EQ(Backdrop(), 0);
  EXPECT_TRUE(ui().levelEndEffect->ActiveSelf());
  EXPECT_EQ(ui().completedLevelText->text, "LEVEL 1 COMPLETED");
  EXPECT_TRUE(LogHas("Ads"));
  EXPECT_TRUE(LogHas("interstitial not ready!!")) << "the level's interstitial is still loading";

  game->Run(0.8);
  EXPECT_EQ(ui().coinText->text, "150") << "each coin lands 0.8 s after its collection";
  EXPECT_EQ(Constance::Points(), 150);
  game->Run(0.7);  // t = 1.5
  EXPECT_EQ(Backdrop(), 0.65f);
  EXPECT_LT(BoxScale(), 0.05f);
  game->Run(0.4);  // t = 1.9
  EXPECT_NEAR(BoxScale(), 1.1f, 1e-4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotScale(i), 0);
  game->Run(0.2);  // t = 2.1: settled; the stars pop and the count runs
  EXPECT_EQ(BoxScale(), 1.0f);
  game->Run(0.2);
  EXPECT_NEAR(SlotScale(0), 1.1f, 1e-4);
  EXPECT_EQ(SlotScale(1), 0);
  game->Run(0.4);  // t = 2.7
  EXPECT_EQ(SlotScale(0), 1.0f);
  EXPECT_NEAR(SlotScale(1), 1.0f, 1e-4);
  game->Run(0.3);
  EXPECT_EQ(SlotScale(2), 1.0f);
  EXPECT_EQ(ui().stars[0]->sprite, ui().collectStar);
  EXPECT_EQ(ui().stars[1]->sprite, ui().collectStar);
  EXPECT_NE(ui().stars[2]->sprite, ui().collectStar) << "an empty slot keeps its picture";

  const std::string& count = ui().completedLevelCoinText->text;
  int shown = std::stoi(count);
  EXPECT_GT(shown, 1);
  EXPECT_LT(shown, 150) << "one a frame at least";
  game->Run(3.0);
  EXPECT_EQ(count, "150");
  EXPECT_EQ(ui().currentLevelTotalCoin, 150);
}

// A try takes all three stars of the first level and then misses. The win in the next try shows
// the three stars the level has banked: they stand on the panel from the start, with nothing to
// pop in, and their coins are not paid again.
TEST(WinStars, TheWinPanelShowsTheStarsBankedInAnEarlierTry) {
  GameSession game("GamePlay");
  game.Frames(2);
  lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
  game.Frames(1);
  lf::Transform& ball = lf::test::Service<BallScript>().transform();
  for (const char* star : {"Star1", "Star2", "Star3"}) {
    ball.Position(game.Object(std::string("LevelParent/Level01/") + star).transform().Position());
    game.Frames(2);
  }
  const std::uint64_t firstTry = lf::test::Service<GamePlayUIManager>().InstanceId();
  ball.Position(game.Object("Borders/Down").transform().Position());
  game.Run(2);
  ASSERT_NE(lf::test::Service<GamePlayUIManager>().InstanceId(), firstTry) << "the try is lost";
  for (const char* key : {"0Star1", "0Star2", "0Star3"}) {
    ASSERT_EQ(Constance::GetStarValue(key), 1) << key;
  }
  EXPECT_EQ(Constance::Points(), 3 * Constance::Score);

  game.Frames(2);
  GamePlayUIManager& ui = lf::test::Service<GamePlayUIManager>();
  ui.TapToStartButtonClick();
  game.Frames(1);
  lf::test::Service<BallScript>().WinPanelOpen();
  for (auto& slot : ui.stars) {
    EXPECT_EQ(slot->sprite, ui.collectStar);
    EXPECT_EQ(slot->transform().LocalScale().x, 1) << "banked before: there with the box";
  }
  game.Run(4);
  for (auto& slot : ui.stars) EXPECT_EQ(slot->sprite, ui.collectStar);
  EXPECT_EQ(ui.starCount, 0) << "none taken in this play";
  EXPECT_EQ(Constance::Points(), 3 * Constance::Score + Constance::Score);
  EXPECT_EQ(ui.completedLevelCoinText->text, "50") << "the coins of this play";
}

TEST_F(WinTest, ARepeatedWinPaysTwentyFive) {
  Start(0);
  Constance::SetLevelCompletedValue("LevelComPlete0");
  lf::test::Service<BallScript>().WinPanelOpen();
  EXPECT_EQ(Constance::Points(), 25);
  game->Run(4.0);
  EXPECT_EQ(ui().completedLevelCoinText->text, "25");
  for (auto& slot : ui().stars) EXPECT_NE(slot->sprite, ui().collectStar);
}

TEST_F(WinTest, WinningTheFurthestLevelUnlocksTheNextAndOnlyThat) {
  struct Case {
    int level, unlockedBefore, unlockedAfter;
  };
  for (Case c : {Case{0, 0, 1}, Case{3, 3, 4}, Case{2, 5, 5}, Case{7, 11, 11}}) {
    game.reset();
    Start(c.level);
    Constance::LevelCompleted(c.unlockedBefore);
    lf::test::Service<BallScript>().WinPanelOpen();
    EXPECT_EQ(Constance::LevelCompleted(), c.unlockedAfter) << "level index " << c.level;
    EXPECT_EQ(ui().index, c.level + 1);
  }
}

TEST_F(WinTest, TheNextButtonOpensTheFollowingLevel) {
  Start(1);
  lf::test::Service<BallScript>().WinPanelOpen();
  game->Run(2.2);
  ASSERT_EQ(game->Play("at 0 press GamePlayUIManager.OnNextButtonClick\n"), "");
  game->Frames(2);
  EXPECT_EQ(lf::test::Run().level, 2);
  EXPECT_EQ(lf::test::Service<GamePlayUIManager>().levelText->text, "LEVEL 3");
  EXPECT_EQ(lf::test::Service<GamePlayUIManager>().index, 2);
}

TEST_F(WinTest, WinningTheLastLevelHidesNextAndAdvancesNothing) {
  Start(59, true);
  Constance::LevelCompleted(59);
  lf::test::Service<BallScript>().WinPanelOpen();
  EXPECT_FALSE(ui().nextButton->ActiveSelf());
  EXPECT_EQ(ui().index, 59);
  EXPECT_EQ(Constance::LevelCompleted(), 59);
  EXPECT_EQ(ui().completedLevelText->text, "LEVEL 60 COMPLETED");
}

TEST_F(WinTest, NextIsHiddenOnTheLastLevelThatHasALayout) {
  const int last = kTwelve - 1;
  Start(last - 1, false, kTwelve);
  lf::test::Service<BallScript>().WinPanelOpen();
  EXPECT_TRUE(ui().nextButton->ActiveSelf()) << "the level after it has a layout";
  game.reset();
  Start(last, false, kTwelve);
  lf::test::Service<BallScript>().WinPanelOpen();
  EXPECT_FALSE(ui().nextButton->ActiveSelf());
  EXPECT_TRUE(LogHas("Level " + std::to_string(last + 2) + " has no layout yet: NEXT is hidden"));
  EXPECT_EQ(Constance::LevelCompleted(), last + 1) << "it still unlocks, for when it has one";
}

TEST_F(WinTest, ALevelWithoutALayoutOpensTheLevelSelectionInstead) {
  const int missing = kTwelve;
  // Open and not Start: the screen gives way to the level selection, so there is no start button
  // to tap.
  Open(missing, kTwelve);
  game->Frames(2);
  EXPECT_EQ(game->engine().scenes().ActiveName(), "LevelSelection");
  EXPECT_TRUE(LogHas("There is no layout for level index " + std::to_string(missing) +
                     "; opening the level selection"));
}

TEST_F(WinTest, AStoredLevelOutsideTheCatalogueIsClampedAndLogged) {
  Start(75, true);
  EXPECT_EQ(ui().index, 59);
  EXPECT_EQ(lf::test::Run().level, 59);
  EXPECT_TRUE(LogHas("The level to play 75 is not a level index; 59 is used"));
  game.reset();
  Start(0);
  Constance::LevelCompleted(-3);
  lf::test::Service<BallScript>().WinPanelOpen();
  EXPECT_EQ(Constance::LevelCompleted(), 1) << "a negative store reads as level 0";
  EXPECT_TRUE(LogHas("The stored LevelComplete -3 is not a level index; 0 is used"));
}

// A crash at any moment of a win keeps all of it or none of it: the file is copied after every
// transaction the win makes (what a kill at that moment would leave), and each copy, opened as
// the next launch would, holds the flag, the reward and the unlock together or none of them.
TEST_F(WinTest, AWinReachesTheFileAsOneTransaction) {
  namespace fs = std::filesystem;
  Start(0);
  lf::Store& store = game->engine().store();
  const fs::path file = store.File();
  std::vector<fs::path> copies;
  store.OnSaved([&] {
    const fs::path copy = game->dataDir() / ("crash" + std::to_string(copies.size()) + ".db");
    fs::copy_file(file, copy);
    if (fs::exists(file.string() + "-wal"))
      fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
    copies.push_back(copy);
  });
  lf::test::Service<BallScript>().WinPanelOpen();
  store.OnSaved({});

  ASSERT_FALSE(copies.empty());
  for (const fs::path& copy : copies) {
    SCOPED_TRACE(copy.filename().string());
    lf::Store reopened(copy);
    const bool won = reopened.GetInt("LevelComPlete0") == 1;
    EXPECT_EQ(reopened.GetInt("Points"), won ? Constance::Score : 0);
    EXPECT_EQ(reopened.GetInt("LevelComplete"), won ? 1 : 0);
  }
  lf::Store last(copies.back());
  EXPECT_EQ(last.GetInt("LevelComPlete0"), 1) << "the whole win saved";
}

// A balance near the largest there can be stays there: no star or win wraps it to a debt.
TEST_F(WinTest, CoinsStopAtTheLargestBalanceRatherThanWrap) {
  constexpr int kMost = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    int before;
    std::function<void(GamePlayUIManager&)> pay;
    int after;
  };
  const Case cases[] = {
      {"a star", kMost - 10, [](GamePlayUIManager& ui) { ui.PayStar("0StarA"); }, kMost},
      {"a star at the most", kMost, [](GamePlayUIManager& ui) { ui.PayStar("0StarB"); }, kMost},
      {"a win", kMost - 3, [](GamePlayUIManager& ui) { ui.AddPoint(50); }, kMost},
      {"a win with room", kMost - 60, [](GamePlayUIManager& ui) { ui.AddPoint(50); }, kMost - 10},
  };
  Start(0);
  for (const Case& c : cases) {
    Constance::Points(c.before);
    c.pay(ui());
    EXPECT_EQ(Constance::Points(), c.after) << c.what;
  }
}

// Physics starts on a whole step with each scene, so a level plays the same however many frames
// came before it in the run (a replay in a long session as in a fresh one).
TEST(LevelReplay, ALevelFallsTheSameWhateverFramesCameBefore) {
  // Where the ball is at each of the first frames of its fall.
  auto fall = [](int framesBefore) {
    GameSession game("Home");
    game.Frames(framesBefore);
    lf::test::Run().level = 0;
    game.engine().scenes().Load("GamePlay");
    game.Frames(2);
    lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
    std::vector<float> heights;
    for (int frame = 0; frame < 12; ++frame) {
      game.Frames(1);
      heights.push_back(lf::test::Service<BallScript>().transform().Position().y);
    }
    return heights;
  };
  const std::vector<float> first = fall(6);
  for (int before : {7, 8, 9}) EXPECT_EQ(fall(before), first) << before << " frames before";
}

}  // namespace
}  // namespace linefall
