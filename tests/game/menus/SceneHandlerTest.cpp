/*
 * Checks which scene a load leaves active and which name `lastScene` holds before and after it. An
 * ordinary load records the scene being left at once but switches only at the end of the frame, so
 * the tests run a frame before reading the active scene. A background load also reports progress
 * and ends with `lastScene` naming the new scene.
 */
#include "game/services/SceneHandler.h"

#include <gtest/gtest.h>

#include "support/GameSession.h"

namespace linefall {
namespace {

using lf::test::GameSession;

TEST(SceneHandler, RemembersTheSceneItLeft) {
  GameSession game("Home");
  SceneHandler& handler = lf::test::Service<SceneHandler>();
  EXPECT_FALSE(handler.lastScene) << "no value until the first load";
  handler.LoadScene(SceneName::Shop);
  EXPECT_EQ(handler.lastScene, "Home");
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home") << "at the end of the frame";
  game.Frames(1);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Shop");
  // Going back is itself a load, so the two names swap: from Shop with Home remembered, the game
  // returns to Home and remembers Shop.
  handler.LoadLastScene();
  game.Frames(1);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
  EXPECT_EQ(handler.lastScene, "Shop") << "names the scene just left, not the one returned to";
  handler.LoadScene(std::string("LevelSelection"));
  game.Frames(1);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "LevelSelection");
}

TEST(SceneHandler, ABackgroundLoadReportsProgressAndNamesTheNewSceneOnceDone) {
  GameSession game("Home");
  SceneHandler& handler = lf::test::Service<SceneHandler>();
  std::vector<float> progress;
  int owner = 0;
  // The address of `owner` is the key by which the listener is taken off again below.
  SceneHandler::ProgressStatus(game.world()).Add(&owner, [&](float p) { progress.push_back(p); });
  handler.LoadScene(SceneName::GamePlay, true);
  EXPECT_EQ(handler.lastScene, "Home");
  for (int i = 0; i < 5; ++i) game.Frames(1);
  SceneHandler::ProgressStatus(game.world()).Remove(&owner);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "GamePlay");
  EXPECT_EQ(handler.lastScene, "GamePlay");
  ASSERT_FALSE(progress.empty());
  for (float p : progress) {
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 1);
  }

  // With nobody listening it still completes.
  handler.LoadScene(SceneName::Home, true);
  for (int i = 0; i < 5; ++i) game.Frames(1);
  EXPECT_EQ(game.engine().scenes().ActiveName(), "Home");
}

}  // namespace
}  // namespace linefall
