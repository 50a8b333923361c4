#include "game/gameplay/IntroNote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "game/core/Constance.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/LevelData.h"
#include "game/level_objects/Star.h"
#include "game/level_objects/Target.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "support/GameSession.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace linefall {
namespace {

using lf::test::GameSession;

GameSession::Setup AtLevel(int index) {
  return [index](lf::Engine&) { lf::test::Run().level = index; };
}

// The note's middle in world units, from its place on the screen.
float NoteHeight(const IntroNote& note) {
  const lf::Vector3 screen = note.card->transform().Position();
  return lf::Camera::Main()->ScreenToWorldPoint(screen).y;
}

// Level 5 introduces bumpers: its note shows from the start, clear of the ball's start and the
// target, and goes at the first stroke, or by itself after a few seconds.
TEST(IntroNote, ShowsOnTheIntroducingLevelClearOfBallAndTargetUntilTheFirstStrokeOrAWhile) {
  struct Case {
    const char* what;
    std::function<void(GameSession&)> end;
    double within;  // seconds
  };
  const Case cases[] = {
      {"a stroke",
       [](GameSession& game) {
         lf::Camera& camera = *lf::Camera::Main();
         const lf::Vector3 a = camera.WorldToScreenPoint({-3, -2, 0});
         const lf::Vector3 b = camera.WorldToScreenPoint({-1, -3, 0});
         game.engine().input().QueuePointer(lf::Input::PointerAction::Down, {a.x, a.y});
         game.Frames(1);
         game.engine().input().QueuePointer(lf::Input::PointerAction::Move, {b.x, b.y});
       },
       0.05},
      {"the time", [](GameSession&) {}, IntroNote::SHOW_TIME + 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession game("GamePlay", {}, AtLevel(4));
    game.Frames(2);
    IntroNote& note = lf::test::Service<IntroNote>();
    ASSERT_TRUE(note.Showing());
    EXPECT_EQ(note.label->text, note.notes->For(4));
    EXPECT_FALSE(note.label->text.empty());
    EXPECT_EQ(lf::Store::Main().GetInt("Intro4"), 1) << "remembered as soon as it shows";
    // Half the card's height is about 0.75 world units: nothing to aim at lies under it.
    const float y = NoteHeight(note);
    EXPECT_GT(std::abs(y - lf::test::Service<BallScript>().transform().Position().y), 1.2f);
    for (const Target* target : game.world().FindObjectsOfType<Target>(true)) {
      EXPECT_GT(std::abs(y - target->transform().Position().y), 1.2f);
    }
    game.Run(1);
    ASSERT_TRUE(note.Showing()) << "not gone on its own yet";
    c.end(game);
    game.Run(c.within);
    EXPECT_FALSE(note.Showing());
  }
}

// On every level that brings in an object, the card covers neither the ball's start nor the
// target, and no star either (a note that hides a star hides a choice).
TEST(IntroNote, OnEveryIntroducingLevelTheCardLeavesBallTargetAndStarsInSight) {
  for (int index = 0; index < LevelData::TOTAL_LEVELS; ++index) {
    GameSession game("GamePlay", {}, AtLevel(index));
    game.Frames(2);
    const IntroNote& note = lf::test::Service<IntroNote>();
    if (!note.Showing()) continue;
    SCOPED_TRACE("level " + std::to_string(index + 1));
    const float y = NoteHeight(note);
    EXPECT_GT(std::abs(y - lf::test::Service<BallScript>().transform().Position().y), 1.2f);
    for (const Target* target : game.world().FindObjectsOfType<Target>(true)) {
      EXPECT_GT(std::abs(y - target->transform().Position().y), 1.2f);
    }
    for (const Star* star : game.world().FindObjectsOfType<Star>()) {
      EXPECT_GT(std::abs(y - star->transform().Position().y), 0.9f) << star->gameObject().Name();
    }
  }
}

TEST(IntroNote, ALevelThatIntroducesNothingOrWhoseNoteWasSeenShowsNone) {
  struct Case {
    int index;
    bool seen;
  };
  for (const Case& c : {Case{5, false}, Case{4, true}}) {
    SCOPED_TRACE(c.index);
    GameSession game("GamePlay", {}, [c](lf::Engine& engine) {
      lf::test::Run().level = c.index;
      if (c.seen) engine.store().SetInt(IntroNote::Key(c.index), 1);
    });
    game.Frames(2);
    EXPECT_FALSE(lf::test::Service<IntroNote>().Showing());
  }
}

// Played once, the note does not come back on the next launch of the game, nor on a try after.
TEST(IntroNote, ShowsTheFirstTimeOnlyAcrossARestartOfTheGame) {
  lf::test::TempDir dir;
  const std::string data = dir.path().string();
  auto showing = [&](const std::string& name) {
    const std::string dump = (dir.path() / (name + ".json")).string();
    const std::string script = (dir.path() / (name + ".txt")).string();
    std::ofstream(script) << "at 0.3 dump " << dump << "\n";
    const auto run = lf::test::RunGame(
        {"--headless", "--data-dir", data, "--level", "49", "--script", script, "--until", "0.5"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json state = lf::test::ReadJson(dump);
    for (const auto& o : state["objects"]) {
      if (o["components"].contains("IntroNote")) return o["components"]["IntroNote"]["Showing"];
    }
    ADD_FAILURE() << "no note in " << dump;
    return nlohmann::json(false);
  };
  EXPECT_EQ(showing("first"), true);
  EXPECT_EQ(showing("again"), false);
}

}  // namespace
}  // namespace linefall
