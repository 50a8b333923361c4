// Two games in one process, each on a thread of its own (a tool may run engines side by side
// this way): each engine has its own world, clock, store, log and content, its own services and
// run of the game, and the static accessors on a thread reach that thread's engine. Engines made
// one after another on one thread (the solver's plays) each start a fresh run.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/services/SceneHandler.h"
#include "game/services/ShopDataManager.h"
#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/time/Time.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

// Long enough for the slower of the two solutions to reach its target.
constexpr double kPlayFor = 8;

std::string Solution(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level-%02d.txt", level);
  std::ifstream in(std::filesystem::path(lf::build::kContentDir) / "solutions" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Played {
  int level = 0;
  std::string failure;
  bool ownAccessors = false;  // every accessor on the thread reached the thread's engine
  bool won = false;
  bool otherLevelWon = false;
  double clock = 0;
  std::size_t objects = 0;
  std::filesystem::path storeFile;
  std::filesystem::path contentRoot;
  std::vector<std::string> log;  // the engine's kept lines
  std::string logFile;           // its file's text
  // What each game wrote of its own once both had written theirs, read back after both played.
  int runLevel = -1, screenLevel = -1;
  bool servicesOwn = false;  // every service asked for is of this engine's world
  std::string skin;
  long lockedSounds = 0;
  bool lessonLearned = false;
};

std::string Mark(int level) { return "playing level " + std::to_string(level) + " here"; }

// The games meet here, so that each has marked its own run before either reads its back.
using Meeting = std::barrier<>;

// Marks of its own for the game on `level`: a skin, `level` locked-level sounds, and the
// lesson learned on level 1 only.
void MarkRun(int level) {
  auto& shop = lf::test::Service<ShopDataManager>();
  shop.CurrentSkin(shop.skinData->GetSkinList().at(static_cast<std::size_t>(level)));
  for (int i = 0; i < level; ++i)
    lf::test::Service<SoundManager>().PlaySFXSound(SFXType::LevelLocked);
  lf::test::Run().lessonLearned = level == 1;
}

void ReadMarks(lf::Engine& engine, Played& p) {
  lf::World& world = engine.world();
  p.runLevel = lf::test::Run().level;
  p.screenLevel = lf::test::Service<GamePlayUIManager>().index;
  const auto own = [&world](const lf::Component& c) { return &c.world() == &world; };
  p.servicesOwn = own(lf::test::Service<GamePlayUIManager>()) &&
                  own(lf::test::Service<ShopDataManager>()) &&
                  own(lf::test::Service<SoundManager>()) && own(lf::test::Service<SceneHandler>());
  p.skin = lf::test::Service<ShopDataManager>().CurrentSkin()->name;
  const auto& sounds = lf::test::Run().sounds;
  p.lockedSounds = std::count(sounds.begin(), sounds.end(), "LevelLocked");
  p.lessonLearned = lf::test::Run().lessonLearned;
}

Played PlayOnThisThread(int level, std::uint64_t seed, Meeting& meeting) {
  Played p;
  p.level = level;
  lf::test::GameSession game("GamePlay", {.seed = seed},
                             [level](lf::Engine& e) { GameRun::Of(e.world()).level = level - 1; });
  lf::Engine& engine = game.engine();
  p.ownAccessors = &lf::Engine::Current() == &engine && &lf::Store::Main() == &engine.store() &&
                   &lf::Physics::Current() == &engine.physics() &&
                   &lf::Clock::Current() == &engine.clock() &&
                   &lf::Input::Current() == &engine.input();
  lf::Log::Info(Mark(level));
  game.Frames(1);
  MarkRun(level);
  meeting.arrive_and_wait();
  p.failure = game.Play(Solution(level));
  game.Run(kPlayFor);
  meeting.arrive_and_wait();
  ReadMarks(engine, p);
  const lf::Store& store = engine.store();
  p.won = store.GetInt(Constance::LevelCompletedKey(level - 1)) == 1;
  p.otherLevelWon = store.GetInt(Constance::LevelCompletedKey(level == 1 ? 1 : 0)) == 1;
  p.clock = engine.clock().Now();
  p.objects = engine.world().ObjectCount();
  p.storeFile = store.File();
  p.contentRoot = engine.options().contentDir;
  p.log = lf::Log::Lines();
  std::ifstream file(engine.options().dataDir / "linefall.log");
  std::stringstream text;
  text << file.rdbuf();
  p.logFile = text.str();
  return p;
}

TEST(TwoEnginesTest, TwoGamesSideBySideEachWinTheirOwnLevel) {
  Played first, second;
  Meeting meeting(2);
  std::thread a([&] { first = PlayOnThisThread(1, 11, meeting); });
  std::thread b([&] { second = PlayOnThisThread(2, 22, meeting); });
  a.join();
  b.join();

  for (const Played* p : {&first, &second}) {
    SCOPED_TRACE("level " + std::to_string(p->level));
    EXPECT_EQ(p->failure, "");
    EXPECT_TRUE(p->ownAccessors);
    EXPECT_TRUE(p->won) << "the solution wins the level";
    EXPECT_FALSE(p->otherLevelWon) << "the other game's win is not in this store";
    EXPECT_GE(p->clock, kPlayFor);
    EXPECT_GT(p->objects, 0u);
    EXPECT_EQ(p->runLevel, p->level - 1);
    EXPECT_TRUE(p->servicesOwn);
    EXPECT_EQ(p->lockedSounds, p->level);
    EXPECT_EQ(p->lessonLearned, p->level == 1);
  }
  EXPECT_EQ(first.screenLevel, 1) << "won: the screen offers the next level";
  EXPECT_EQ(second.screenLevel, 2);
  EXPECT_NE(first.skin, second.skin);
  EXPECT_NE(first.storeFile, second.storeFile);
  EXPECT_EQ(first.contentRoot, second.contentRoot);

  // Each engine's log, in memory and on disk, holds its own lines and none of the other's.
  for (auto [own, other] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
    SCOPED_TRACE("level " + std::to_string(own->level));
    const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(own->log, Mark(own->level)));
    EXPECT_FALSE(has(own->log, Mark(other->level)));
    EXPECT_NE(own->logFile.find(Mark(own->level)), std::string::npos);
    EXPECT_EQ(own->logFile.find(Mark(other->level)), std::string::npos);
  }
}

// One engine after another on one thread, as the solver plays: the second starts from a fresh
// run whatever the first left, with nothing of the first listening to it.
TEST(TwoEnginesTest, AnEngineMadeAfterAnotherOnTheSameThreadStartsAFreshRun) {
  {
    lf::test::GameSession splash;  // the first scene, which listens to background loads
    splash.Frames(1);
    ASSERT_FALSE(SceneHandler::ProgressStatus(splash.world()).Empty());
    GameRun& run = lf::test::Run();
    run.level = 4;
    run.entryAnimationShown = true;
    run.lessonLearned = true;
    lf::test::Service<SoundManager>().PlaySFXSound(SFXType::LevelLocked);
  }
  lf::test::GameSession game("GamePlay");
  game.Frames(1);
  const GameRun& run = lf::test::Run();
  EXPECT_EQ(run.level, 0);
  EXPECT_EQ(lf::test::Service<GamePlayUIManager>().index, 0);
  EXPECT_FALSE(run.entryAnimationShown);
  EXPECT_FALSE(run.lessonLearned);
  EXPECT_EQ(std::count(run.sounds.begin(), run.sounds.end(), "LevelLocked"), 0);
  EXPECT_TRUE(SceneHandler::ProgressStatus(game.world()).Empty());
}

}  // namespace
}  // namespace linefall
