/*
 * Checks the hint from stored solution to ghost on screen: scripts are parsed into strokes, the
 * offer panel sells the unlock for coins or an advert, and the ghost then shows for a limited
 * time. The button handlers are called directly on the managers, and frames are run so that panels
 * and timers can catch up. The unlock is saved per level in the store, so later clicks skip the
 * offer. The first level also has a free lesson that uses the same ghost.
 */
#include "game/gameplay/HintManager.h"

#include <gtest/gtest.h>

#include "game/core/Constance.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/store/Store.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

TEST(HintSolution, TheDragStrokesOfAScriptInOrder) {
  struct Case {
    const char* script;
    std::size_t strokes;
    bool parses;
  };
  // Only drag-world lines become strokes; press and tap are passed over, and the fifth number is
  // optional. A script with no drags parses to an empty list, which differs from failing, as the
  // drag with two numbers does.
  const Case cases[] = {
      {"at 0.5 press GamePlayUIManager.TapToStartButtonClick\n"
       "at 0.55 drag-world 0.28 -3.2 -3.83 0.75 0.15\n",
       1, true},
      {"at 1 drag-world 1 2 3 4\nafter 1 tap 5 5\nafter 1 drag-world -1 -2 -3 -4 0.2\n", 2, true},
      {"# only a comment\n", 0, true},
      {"at 1 drag-world 1 2\n", 0, false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto strokes = HintManager::ParseSolution(c.script, "case", error);
    ASSERT_EQ(strokes.has_value(), c.parses) << c.script << error;
    if (strokes) {
      EXPECT_EQ(strokes->size(), c.strokes) << c.script;
    }
  }
  std::string error;
  auto two = HintManager::ParseSolution("at 1 drag-world 1 2 3 4\nafter 1 drag-world -1 -2 -3 -4\n",
                                        "two", error);
  ASSERT_TRUE(two);
  EXPECT_EQ((*two)[1].start, lf::Vector2(-1, -2));
  EXPECT_EQ((*two)[1].end, lf::Vector2(-3, -4));
}

class HintTest : public ::testing::Test {
 protected:
  // The callback puts the advert settings in place while the session is being built. The default
  // argument lets TEST_F construct the fixture, and a derived fixture passes false to have no
  // adverts filled.
  explicit HintTest(bool fill = true)
      : game("GamePlay", {}, [fill](lf::Engine& engine) {
          engine.settings().Set("ads.fill", fill);
          engine.settings().Set("ads.rewardedSeconds", 1.0);
        }) {
    game.Frames(2);
  }
  HintManager& hints() { return *HintManager::Instance; }
  GamePlayUIManager& screen() { return *GamePlayUIManager::Instance; }
  std::string Notice() { return hints().noticeText->text; }

  GameSession game;
};

TEST_F(HintTest, EveryStoredSolutionGivesAHint) {
  int levels = 0;
  for (int level = 0; level < LevelData::TOTAL_LEVELS; ++level) {
    // Numbers without level data are skipped, and the count at the end keeps the test from passing
    // when all of them were.
    if (!screen().levelData->GetLevel(level)) continue;
    std::string error;
    auto strokes = HintManager::LoadSolution(level, error);
    ASSERT_TRUE(strokes) << "level " << level + 1 << ": " << error;
    EXPECT_FALSE(strokes->empty()) << "level " << level + 1;
    ++levels;
  }
  EXPECT_GT(levels, 0);
}

TEST_F(HintTest, CoinsUnlockTheHintForGoodAndTheGhostGoesAfterAWhile) {
  // 30 coins are below the price, so the purchase must change nothing: the coins stay and the
  // level remains locked.
  Constance::Points(30);
  hints().OnHintButtonClick();
  game.Frames(1);
  ASSERT_TRUE(screen().HintPanel()) << "a locked hint is offered";
  hints().OnHintCoinsClick();
  EXPECT_EQ(Notice(), "NOT ENOUGH COINS");
  EXPECT_EQ(Constance::Points(), 30);
  EXPECT_FALSE(HintManager::Unlocked(0));
  game.Run(HintManager::NOTICE_TIME + 0.1);
  EXPECT_EQ(Notice(), "") << "the notice goes by itself";

  // Paying the price out of hintCost + 20 leaves exactly 20, whatever the cost is set to.
  Constance::Points(hints().hintCost + 20);
  hints().OnHintCoinsClick();
  EXPECT_EQ(Constance::Points(), 20);
  EXPECT_EQ(lf::Store::Main().GetInt("Hint0"), 1);
  EXPECT_TRUE(hints().Showing());
  EXPECT_EQ(screen().coinText->text, "20");
  game.Run(1);
  EXPECT_FALSE(screen().HintPanel());
  // One second has already passed, so this runs beyond the full showing time.
  game.Run(HintManager::SHOW_TIME);
  EXPECT_FALSE(hints().Showing()) << "the ghost stays a few seconds";

  hints().OnHintButtonClick();  // unlocked: shown at once, nothing paid
  EXPECT_TRUE(hints().Showing());
  EXPECT_FALSE(screen().HintPanel());
  EXPECT_EQ(Constance::Points(), 20);

  screen().OnYesButtonClick();  // clear all data takes the unlock too
  EXPECT_FALSE(HintManager::Unlocked(0));
}

TEST_F(HintTest, TheOfferHoldsTheBallAndDrawingWhileItIsUp) {
  screen().TapToStartButtonClick();
  game.Frames(2);
  hints().OnHintButtonClick();
  // Gives the panel time to open before its effects are checked.
  game.Run(0.5);
  ASSERT_TRUE(screen().HintPanel());
  EXPECT_FALSE(screen().DrawingOpen());
  // A static body is not moved by gravity, so the ball hangs where it was until the offer closes
  // and the body is dynamic again.
  EXPECT_EQ(BallScript::Instance->rgbd->BodyType(), lf::RigidbodyType2D::Static);
  hints().OnHintCloseClick();
  game.Run(0.5);
  EXPECT_FALSE(screen().HintPanel());
  EXPECT_TRUE(screen().DrawingOpen());
  EXPECT_EQ(BallScript::Instance->rgbd->BodyType(), lf::RigidbodyType2D::Dynamic);
}

TEST_F(HintTest, AWatchedAdvertUnlocksTheHint) {
  // The house advert is ready after its load time.
  lf::AdSdk& sdk = *lf::PlatformServices::Current().ads;
  // Polls for at most 600 frames and stops as soon as an advert is ready, so the load time need
  // not be known here.
  for (int i = 0; i < 600 && !sdk.IsRewardedAvailable(); ++i) game.Frames(1);
  hints().OnHintButtonClick();
  hints().OnHintWatchAdClick();
  EXPECT_EQ(Notice(), "");
  // The rewarded advert is set to last 1 second, so 3 leave room for the reward and the closing of
  // the panel.
  game.Run(3);
  EXPECT_TRUE(HintManager::Unlocked(0));
  EXPECT_FALSE(screen().HintPanel());
  EXPECT_TRUE(hints().Showing());
}

class NoAdvertHintTest : public HintTest {
 protected:
  NoAdvertHintTest() : HintTest(false) {}
};

TEST_F(NoAdvertHintTest, WithNoAdvertReadyTheOfferSaysSo) {
  // Waits first, so the refusal comes from having no advert to fill and not from asking too early.
  game.Run(1.5);
  hints().OnHintButtonClick();
  hints().OnHintWatchAdClick();
  EXPECT_EQ(Notice(), "NO VIDEO READY YET, TRY AGAIN SOON");
  EXPECT_TRUE(screen().HintPanel());
  EXPECT_FALSE(HintManager::Unlocked(0));
}

TEST_F(HintTest, TheFirstLevelTeachesTheStrokeUntilOneIsKept) {
  EXPECT_FALSE(hints().LessonShowing()) << "not before the tap to start";
  screen().TapToStartButtonClick();
  game.Run(1);  // before the falling ball meets the border area and the level restarts
  ASSERT_TRUE(hints().LessonShowing());
  EXPECT_EQ(game.Get<lf::Text>("Canvas/Lesson").text, "DRAW A LINE");
  EXPECT_TRUE(hints().Showing()) << "the ghost finger draws";
  EXPECT_FALSE(screen().HintPanel()) << "the lesson is free";
  // Takes a line straight from the factory, without a finger: an active line there is enough to
  // end the lesson and its ghost.
  LineDemo::Instance()->lineFactory->GetLine({-4, -6}, {-2, -6}, 0.1f, LineDemo::kColor);
  game.Frames(2);
  EXPECT_FALSE(hints().LessonShowing());
  EXPECT_FALSE(hints().Showing());
}

TEST(HintLesson, OtherLevelsHaveNone) {
  // Levels count from 0, so 1 is the second level. It is set in the callback because the scene
  // reads it while starting.
  GameSession game("GamePlay", {}, [](lf::Engine&) { Constance::Currentlevel = 1; });
  game.Frames(2);
  GamePlayUIManager::Instance->TapToStartButtonClick();
  game.Run(1);
  EXPECT_FALSE(HintManager::Instance->LessonShowing());
  EXPECT_FALSE(HintManager::Instance->Showing());
}

}  // namespace
}  // namespace linefall
