// Two games in one process, each on a thread of its own (a tool may run engines side by side
// this way): each engine has its own world, clock, store, log and content, and the static
// accessors on a thread reach that thread's engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/core/Constance.h"
#include "game/gameplay/GamePlayUIManager.h"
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
};

std::string Mark(int level) { return "playing level " + std::to_string(level) + " here"; }

Played PlayOnThisThread(int level, std::uint64_t seed) {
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
  p.failure = game.Play(Solution(level));
  game.Run(kPlayFor);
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
  std::thread a([&] { first = PlayOnThisThread(1, 11); });
  std::thread b([&] { second = PlayOnThisThread(2, 22); });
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
  }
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

}  // namespace
}  // namespace linefall
