/*
 * Checks which level layouts an engine reads, when it reads them, and what happens if one cannot
 * be read. LayoutsRead lists the layouts among the loaded templates, and the first test compares
 * that list before and after the opening frames. The second swaps a level's entry for a missing
 * one and follows the failure through the log to the level selection. The last plays one solution
 * on separate and on shared asset databases and compares where the ball ends up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/core/Constance.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/LevelData.h"
#include "platform/app/BuildInfo.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

// The level layouts the engine has read so far.
std::set<std::string> LayoutsRead(lf::Engine& engine) {
  // A set, so that the result compares with an expected list whatever order the database keeps its
  // templates in.
  std::set<std::string> names;
  for (const lf::Template* t : engine.assets().Loaded<lf::Template>()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "levels/x" passes and "old/levels/x" does not.
    if (t->Name().rfind("levels/", 0) == 0) names.insert(t->Name());
  }
  return names;
}

TEST(LevelLoadTest, APlayReadsTheLayoutOfItsOwnLevelAndNoOther) {
  for (int index : {0, 11, LevelData::TOTAL_LEVELS - 1}) {
    GameSession game("GamePlay");
    // The level may still be chosen after the session is built, because no layout is read until
    // the first frames run; the check below holds that rule.
    lf::test::Run().level = index;
    EXPECT_EQ(LayoutsRead(game.engine()), std::set<std::string>{}) << "before the first frame";
    game.Frames(2);
    const std::string name = LevelData::Catalogue()->levelObj.at(index).Name();
    EXPECT_EQ(LayoutsRead(game.engine()), std::set<std::string>{name}) << "level index " << index;
    // Exactly one child: the layout is put on the board, and only once.
    EXPECT_EQ(lf::test::Service<GamePlayUIManager>().levelParent->transform().ChildCount(), 1u);
  }
  GameSession grid("LevelSelection");
  grid.Frames(2);
  EXPECT_EQ(LayoutsRead(grid.engine()), std::set<std::string>{}) << "the level grid";
}

TEST(LevelLoadTest, ALayoutThatDoesNotLoadIsLoggedWithWhyAndOpensTheLevelSelection) {
  GameSession game("GamePlay", {}, [](lf::Engine& engine) {
    // The database hands out its content as const. The cast changes level 0's entry in this
    // session's engine, and it must happen in the setup callback, before the first frame reads the
    // layout.
    auto& levels = const_cast<LevelData&>(*engine.assets().Get<LevelData>("LevelData")).levelObj;
    levels.at(0) = lf::LazyAsset<lf::Template>(engine.assets(), "levels/NoSuchLevel");
  });
  lf::test::Run().level = 0;
  game.Frames(2);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "LevelSelection");
  const auto lines = lf::Log::Lines();
  const auto said = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("The layout of level index 0 does not load: ", 0) == 0;
  });
  // Has to be fatal, since the lines below dereference the iterator.
  ASSERT_NE(said, lines.end()) << testing::PrintToString(lines);
  EXPECT_NE(said->find("templates/levels/NoSuchLevel.json: the file"), std::string::npos) << *said;
  EXPECT_NE(said->find("; opening the level selection"), std::string::npos) << *said;
}

// Engines run one after another on one database read once play exactly as engines that read
// their own content, and only the first of them reads any file.
TEST(LevelLoadTest, EnginesThatShareWhatIsReadPlayAsThoseThatReadTheirOwn) {
  std::ifstream in(std::filesystem::path(lf::build::kContentDir) / "solutions" / "level-12.txt");
  const std::string solution{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto shared = lf::MakeAssetDatabase({lf::build::kContentDir, lf::build::kAssetDir});
  // Where the ball is two seconds after the solution's last step.
  auto play = [&](std::shared_ptr<lf::AssetDatabase> assets) {
    GameSession game("GamePlay", {.assets = std::move(assets)});
    lf::test::Run().level = 11;
    EXPECT_EQ(game.Play(solution), "");
    game.Run(2);
    return lf::test::Service<BallScript>().transform().Position();
  };
  // The order matters: a play with its own content as the reference, then two on the shared
  // database with the load count taken between them. Taken after the second, the count could not
  // show a repeated read.
  const lf::Vector3 own = play(nullptr);
  const lf::Vector3 first = play(shared);
  const std::size_t readByTheFirst = shared->LoadCount();
  const lf::Vector3 second = play(shared);
  // Guards the equality below, which would also hold at zero if the shared database had not been
  // used at all.
  EXPECT_GT(readByTheFirst, 0u);
  EXPECT_EQ(shared->LoadCount(), readByTheFirst) << "the second engine read content again";
  for (const lf::Vector3& ball : {first, second}) {
    // Compared exactly and not within a tolerance: the same solution must give the same motion to
    // the last bit, wherever the content came from.
    EXPECT_EQ(ball.x, own.x);
    EXPECT_EQ(ball.y, own.y);
  }
}

}  // namespace
}  // namespace linefall
