// A level's movers draw from the level's own stream: the same level moves the same way whatever
// was played before it in the run and whatever the run's seed.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/core/Constance.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/level_objects/Decorations.h"
#include "game/menus/MenuActions.h"
#include "platform/random/Random.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

// Where each mover of the level on the screen stands, in hierarchy order.
std::vector<lf::Vector3> MoverPositions() {
  const lf::GameObject& level =
      GamePlayUIManager::Instance->levelParent->transform().GetChild(0).gameObject();
  std::vector<lf::Vector3> out;
  for (auto* mover : level.GetComponentsInChildren<RandomMove>())
    out.push_back(mover->transform().Position());
  for (auto* mover : level.GetComponentsInChildren<waveMoveGeneration>())
    out.push_back(mover->transform().Position());
  return out;
}

// Starts the level with index `level` and lets it run; first plays `before` for a while when
// given. Returns the movers' positions at the start and after `seconds`.
std::pair<std::vector<lf::Vector3>, std::vector<lf::Vector3>> Play(int level, std::uint64_t seed,
                                                                   std::optional<int> before,
                                                                   double seconds) {
  lf::test::TestEngineOptions options;
  options.seed = seed;
  lf::test::GameSession game("GamePlay", options);
  Constance::Currentlevel = before.value_or(level);  // the session starts from a fresh run
  game.Frames(2);
  if (before) {
    GamePlayUIManager::Instance->TapToStartButtonClick();
    game.Run(4);
    for (int i = 0; i < 17; ++i) lf::Random::Range(0, 100);  // anything else that drew
    Constance::Currentlevel = level;
    Load(SceneName::GamePlay);
    game.Frames(3);
  }
  std::vector<lf::Vector3> start = MoverPositions();
  GamePlayUIManager::Instance->TapToStartButtonClick();
  game.Run(seconds);
  return {start, MoverPositions()};
}

TEST(LevelRandomTest, ALevelsMoversGoTheSameWayWhateverCameBeforeAndWhateverTheSeed) {
  // Level 30 has a wandering hazard, level 10 a swinging cloud, level 12 both.
  for (int level : {29, 9, 11}) {
    SCOPED_TRACE(level + 1);
    const auto [start, alone] = Play(level, 1, std::nullopt, 5);
    ASSERT_FALSE(alone.empty());
    EXPECT_NE(start, alone) << "the movers moved";
    EXPECT_EQ(Play(level, 1, std::nullopt, 5).second, alone) << "again, the same";
    EXPECT_EQ(Play(level, 977, std::nullopt, 5).second, alone) << "another seed";
    EXPECT_EQ(Play(level, 5, 11, 5).second, alone) << "after level 12 was played";
    EXPECT_EQ(Play(level, 1, 29, 5).second, alone) << "after level 30 was played";
  }
}

}  // namespace
}  // namespace linefall
