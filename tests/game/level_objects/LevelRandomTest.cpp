// A level's movers draw from the level's own stream: the same level moves the same way whatever
// was played before it in the run and whatever the run's seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "game/core/Constance.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/level_objects/Decorations.h"
#include "game/services/MenuActions.h"
#include "platform/app/BuildInfo.h"
#include "platform/random/Random.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

// Where each mover of the level on the screen stands, in hierarchy order.
std::vector<lf::Vector3> MoverPositions() {
  const lf::GameObject& level =
      lf::test::Service<GamePlayUIManager>().levelParent->transform().GetChild(0).gameObject();
  std::vector<lf::Vector3> out;
  for (auto* mover : level.GetComponentsInChildren<RandomMove>())
    out.push_back(mover->transform().Position());
  for (auto* mover : level.GetComponentsInChildren<waveMoveGeneration>())
    out.push_back(mover->transform().Position());
  return out;
}

// The index of the first shipped level whose layout uses the component `type` (the levels change
// as they are designed; the test follows them).
int FirstLevelWith(const std::string& type) {
  for (int index = 0; index < LevelData::TOTAL_LEVELS; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "Level%02d.json", index + 1);
    std::ifstream in(std::filesystem::path(lf::build::kContentDir) / "templates" / "levels" / name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("\"" + type + "\"") != std::string::npos) return index;
  }
  return -1;
}

// Starts the level with index `level` and lets it run; first plays `before` for a while when
// given. Returns the movers' positions at the start and after `seconds`.
std::pair<std::vector<lf::Vector3>, std::vector<lf::Vector3>> Play(int level, std::uint64_t seed,
                                                                   std::optional<int> before,
                                                                   double seconds) {
  lf::test::TestEngineOptions options;
  options.seed = seed;
  lf::test::GameSession game("GamePlay", options);
  lf::test::Run().level = before.value_or(level);  // the session starts from a fresh run
  game.Frames(2);
  if (before) {
    lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
    game.Run(4);
    for (int i = 0; i < 17; ++i) lf::Random::Range(0, 100);  // anything else that drew
    lf::test::Run().level = level;
    Load(game.world(), SceneName::GamePlay);
    game.Frames(3);
  }
  std::vector<lf::Vector3> start = MoverPositions();
  lf::test::Service<GamePlayUIManager>().TapToStartButtonClick();
  game.Run(seconds);
  return {start, MoverPositions()};
}

TEST(LevelRandomTest, ALevelsMoversGoTheSameWayWhateverCameBeforeAndWhateverTheSeed) {
  // A level with a wanderer and one with a swinging platform, each played alone and after the
  // other.
  const int wandering = FirstLevelWith("RandomMove");
  const int swinging = FirstLevelWith("waveMoveGeneration");
  ASSERT_GE(wandering, 0);
  ASSERT_GE(swinging, 0);
  for (int level : {wandering, swinging}) {
    SCOPED_TRACE(level + 1);
    const auto [start, alone] = Play(level, 1, std::nullopt, 5);
    ASSERT_FALSE(alone.empty());
    EXPECT_NE(start, alone) << "the movers moved";
    EXPECT_EQ(Play(level, 1, std::nullopt, 5).second, alone) << "again, the same";
    EXPECT_EQ(Play(level, 977, std::nullopt, 5).second, alone) << "another seed";
    EXPECT_EQ(Play(level, 5, wandering, 5).second, alone) << "after the wanderer's level";
    EXPECT_EQ(Play(level, 1, swinging, 5).second, alone) << "after the swinging level";
  }
}

}  // namespace
}  // namespace linefall
