/*
 * Drives the hint and the first level's lesson through a running game session, and the solution
 * parser on its own. The parser cases need no session. The fixture cases start GamePlay, let two
 * frames pass, then call HintManager's button handlers and read the outcome from the notice text,
 * the coin total, the stored unlock and GamePlayUIManager's panels. The tests advance the game
 * themselves with Frames, Run or Play, so each wait covers a panel, a notice, an advert or the
 * ghost. The lesson cases at the end follow the ghost over a lost try, a kept stroke and a win.
 */
#include "game/gameplay/HintManager.h"

#include <gtest/gtest.h>

#include <sstream>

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

// Only drag-world steps become strokes: in the first script the press is accepted but not counted,
// and in the second the tap between two drags is left out, giving 2. The number after the four
// coordinates may be absent. A script with nothing but a comment parses to an empty list, which
// differs from the empty optional that a drag with two coordinates gives.
TEST(HintSolution, TheDragStrokesOfAScriptInOrder) {
  struct Case {
    const char* script;
    std::size_t strokes;
    bool parses;
  };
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
    // A failed parse leaves no value, so the size is read only when there is one.
    if (strokes) {
      EXPECT_EQ(strokes->size(), c.strokes) << c.script;
    }
  }
  std::string error;
  auto two = HintManager::ParseSolution("at 1 drag-world 1 2 3 4\nafter 1 drag-world -1 -2 -3 -4\n",
                                        "two", error);
  ASSERT_TRUE(two);
  // All four coordinates differ, so swapped ends or axes, or the first stroke returned in place of
  // the second, would show here.
  EXPECT_EQ((*two)[1].start, lf::Vector2(-1, -2));
  EXPECT_EQ((*two)[1].end, lf::Vector2(-3, -4));
}

class HintTest : public ::testing::Test {
 protected:
  // The default argument matters: TEST_F derives from the fixture and needs a constructor without
  // arguments. The settings are written in the setup callback, before the first frames run. A
  // rewarded advert is set to one second so that a test can sit through it.
  explicit HintTest(bool fill = true)
      : game("GamePlay", {}, [fill](lf::Engine& engine) {
          engine.settings().Set("ads.fill", fill);
          engine.settings().Set("ads.rewardedSeconds", 1.0);
        }) {
    game.Frames(2);
  }
  HintManager& hints() { return lf::test::Service<HintManager>(); }
  // Looked up on every call and not kept, because a restart of the level brings a new
  // GamePlayUIManager with another InstanceId.
  GamePlayUIManager& screen() { return lf::test::Service<GamePlayUIManager>(); }
  std::string Notice() { return hints().noticeText->text; }

  GameSession game;
};

TEST_F(HintTest, EveryStoredSolutionGivesAHint) {
  int levels = 0;
  for (int level = 0; level < LevelData::TOTAL_LEVELS; ++level) {
    // Indices without a level are skipped, so gaps in the catalogue do not fail the test.
    if (!screen().levelData->GetLevel(level)) continue;
    std::string error;
    auto strokes = HintManager::LoadSolution(level, error);
    ASSERT_TRUE(strokes) << "level " << level + 1 << ": " << error;
    EXPECT_FALSE(strokes->empty()) << "level " << level + 1;
    ++levels;
  }
  // Without this count the test would pass even if the loop had skipped every index.
  EXPECT_GT(levels, 0);
}

TEST_F(HintTest, CoinsUnlockTheHintForGoodAndTheGhostGoesAfterAWhile) {
  // The refusal below depends on 30 points being less than hintCost. Raising points or lowering
  // the cost past each other would turn this first half into a purchase.
  Constance::Points(30);
  hints().OnHintButtonClick();
  game.Frames(1);
  ASSERT_TRUE(screen().HintPanel()) << "a locked hint is offered";
  hints().OnHintCoinsClick();
  EXPECT_EQ(Notice(), "NOT ENOUGH COINS");
  EXPECT_EQ(Constance::Points(), 30);
  EXPECT_FALSE(HintManager::Unlocked(0));
  // A tenth of a second past the notice's own time, so the check does not fall on the very frame
  // in which it clears.
  game.Run(HintManager::NOTICE_TIME + 0.1);
  EXPECT_EQ(Notice(), "") << "the notice goes by itself";

  // The surplus of 20 shows that exactly hintCost is taken: a second charge, or none, would leave
  // another total.
  Constance::Points(hints().hintCost + 20);
  hints().OnHintCoinsClick();
  EXPECT_EQ(Constance::Points(), 20);
  // The stored key ends in the zero-based level index, so the first level's unlock is Hint0.
  EXPECT_EQ(lf::Store::Main().GetInt("Hint0"), 1);
  EXPECT_TRUE(hints().Showing());
  EXPECT_EQ(screen().coinText->text, "20");
  // One second lets the panel close. The ghost is already up by then, so the full SHOW_TIME that
  // follows ends about a second after it should have gone.
  game.Run(1);
  EXPECT_FALSE(screen().HintPanel());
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
  // Half a second gives the opening panel time to settle before the ball and the drawing state are
  // read; the wait after the close does the same for its shrink.
  game.Run(0.5);
  ASSERT_TRUE(screen().HintPanel());
  EXPECT_FALSE(screen().DrawingOpen());
  EXPECT_EQ(lf::test::Service<BallScript>().rgbd->BodyType(), lf::RigidbodyType2D::Static);
  hints().OnHintCloseClick();
  game.Run(0.5);
  EXPECT_FALSE(screen().HintPanel());
  EXPECT_TRUE(screen().DrawingOpen());
  EXPECT_EQ(lf::test::Service<BallScript>().rgbd->BodyType(), lf::RigidbodyType2D::Dynamic);
}

TEST_F(HintTest, AWatchedAdvertUnlocksTheHint) {
  // The house advert is ready after its load time.
  lf::AdSdk& sdk = *lf::PlatformServices::Current().ads;
  // Stops as soon as an advert is ready and gives up after 600 frames. The bound keeps an advert
  // that never loads from hanging the test; the unlock check below then fails instead.
  for (int i = 0; i < 600 && !sdk.IsRewardedAvailable(); ++i) game.Frames(1);
  hints().OnHintButtonClick();
  hints().OnHintWatchAdClick();
  // An empty notice straight after the click means that the request was taken; the refusal text
  // would already stand here.
  EXPECT_EQ(Notice(), "");
  // Three seconds cover the one-second advert set in the fixture and the closing of the offer
  // after it.
  game.Run(3);
  EXPECT_TRUE(HintManager::Unlocked(0));
  EXPECT_FALSE(screen().HintPanel());
  EXPECT_TRUE(hints().Showing());
}

// A class of its own, because TEST_F cannot pass arguments to a fixture: it hands false to
// HintTest, which turns ads.fill off before the game starts.
class NoAdvertHintTest : public HintTest {
 protected:
  NoAdvertHintTest() : HintTest(false) {}
};

TEST_F(NoAdvertHintTest, WithNoAdvertReadyTheOfferSaysSo) {
  // Time for an advert to load if one were coming, so the refusal below comes from the missing
  // fill and not from asking too early.
  game.Run(1.5);
  hints().OnHintButtonClick();
  hints().OnHintWatchAdClick();
  EXPECT_EQ(Notice(), "NO VIDEO READY YET, TRY AGAIN SOON");
  EXPECT_TRUE(screen().HintPanel());
  EXPECT_FALSE(HintManager::Unlocked(0));
}

// The lesson is up from the level's first frame, before anything falls, and waits for the
// player; a try that ends without a stroke brings it back with the level; a kept stroke ends it
// for the rest of the run.
TEST_F(HintTest, TheFirstLevelTeachesTheStrokeFromItsStartThroughEveryTryUntilOneIsKept) {
  ASSERT_TRUE(hints().LessonShowing()) << "before the tap to start";
  EXPECT_EQ(game.Get<lf::Text>("Canvas/Lesson").text, "DRAW A LINE");
  EXPECT_TRUE(hints().Showing()) << "the ghost finger draws";
  EXPECT_FALSE(screen().HintPanel()) << "the lesson is free";
  game.Run(5);
  EXPECT_TRUE(hints().LessonShowing()) << "it waits for the player";

  screen().TapToStartButtonClick();
  EXPECT_EQ(lf::test::Service<BallScript>().rgbd->BodyType(), lf::RigidbodyType2D::Dynamic)
      << "the tap to start releases the ball";
  // The restart is recognised by identity: the reloaded level has a new GamePlayUIManager, so an
  // InstanceId that differs from this one means that the first try is over.
  const std::uint64_t firstTry = screen().InstanceId();
  for (int frame = 0; frame < 600 && screen().InstanceId() == firstTry; ++frame) game.Frames(1);
  ASSERT_NE(screen().InstanceId(), firstTry) << "with nothing drawn the ball misses";
  game.Frames(2);
  EXPECT_TRUE(hints().LessonShowing()) << "the next try teaches again";
  EXPECT_TRUE(hints().Showing());

  // The line comes straight from the factory with no pointer input, so what ends the lesson here
  // is a line on the board and not a drag gesture.
  lf::test::Service<LineDemo>().lineFactory->GetLine({-4, -6}, {-2, -6}, 0.1f, LineDemo::kColor);
  game.Frames(2);
  EXPECT_FALSE(hints().LessonShowing());
  EXPECT_FALSE(hints().Showing());
  screen().OnRestartButtonClick();
  game.Frames(3);
  EXPECT_FALSE(hints().LessonShowing()) << "learned: not in the next try";
}

// A player who reads nothing and copies the ghost, before tapping anything, wins: the press on
// the board draws the stroke and its release starts the level.
TEST(HintLesson, APlayerWhoDrawsWhatTheGhostShowsWinsTheFirstLevel) {
  GameSession game("GamePlay", {.width = 540, .height = 960});
  game.Frames(2);
  lf::Transform& ghost = lf::test::Service<HintManager>().transform();
  // Two children are the least that the indices below can take: ChildCount() - 2 on a smaller
  // unsigned count would wrap round to a huge index.
  ASSERT_GE(ghost.ChildCount(), 2u) << "the ghost's dashes are on the board before the start";
  // The dashes run from the stroke's start to its end; the finger comes last.
  const lf::Vector3 from = ghost.GetChild(0).Position();
  // With ten children, for example, the dashes are 0 to 8 and the finger is 9, so this picks child
  // 8, the last dash.
  const lf::Vector3 to = ghost.GetChild(ghost.ChildCount() - 2).Position();
  std::ostringstream script;
  script << "at 1 drag-world " << from.x << ' ' << from.y << ' ' << to.x << ' ' << to.y << " 0.6\n";
  // Play returns an error text, so an empty string means that the script ran without one.
  ASSERT_EQ(game.Play(script.str()), "");
  // Looks for the win panel once a second and stops when it is up, with 60 seconds as the limit
  // for a ball that never arrives.
  for (int second = 0; second < 60 && !lf::test::Service<GamePlayUIManager>().WinPanel();
       ++second) {
    game.Run(1);
  }
  EXPECT_TRUE(lf::test::Service<GamePlayUIManager>().WinPanel()) << "won within the first minute";
  EXPECT_EQ(Constance::GetLevelCompletedValue("LevelComPlete0"), 1);
}

TEST(HintLesson, OtherLevelsHaveNone) {
  // The level is set in the setup callback, before the first frame loads anything. Index 1 is the
  // second level, the first one without a lesson.
  GameSession game("GamePlay", {}, [](lf::Engine&) { lf::test::Run().level = 1; });
  game.Frames(2);
  lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
  game.Run(1);
  EXPECT_FALSE(lf::test::Service<HintManager>().LessonShowing());
  EXPECT_FALSE(lf::test::Service<HintManager>().Showing());
}

}  // namespace
}  // namespace linefall
