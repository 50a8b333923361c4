/*
 * Runs scene loads against a small set of fixture scenes. A request is accepted or refused at
 * once, but the world changes only as frames run. Recorder components write their callbacks to a
 * journal shared through a static pointer, so the first test can compare the exact order of
 * events.
 */
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "platform/content/Registry.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

using test::Recorder;

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered, with the journal in place, before the scene whose objects carry recorders
    // starts.
    Registry::Instance().Component<Recorder>();
    Recorder::journal = &journal;
    ASSERT_TRUE(engine.engine().Start("First"));
  }
  void TearDown() override { Recorder::journal = nullptr; }
  SceneManager& scenes() { return engine.engine().scenes(); }
  World& world() { return engine.world(); }

  std::vector<std::string> journal;
  test::TestEngine engine{{.fixture = "scenes"}};
};

TEST_F(SceneManagerTest, ALoadTakesEffectAtTheEndOfTheFrameAndKeepsKeptObjects) {
  world().Keep(*world().Find("Kept"));
  engine.Frames(1);
  journal.clear();
  // Loading in the middle of a frame shows the delay: "Kept" still gets its turn before "One" is
  // deactivated.
  world().Find("One")->GetComponent<Recorder>()->onEveryFrame = [&](Recorder&) {
    EXPECT_TRUE(scenes().Load("Second"));
  };
  engine.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"One.every", "Kept.every", "One.deactivate",
                                               "Two.create", "Two.activate"}));
  EXPECT_EQ(scenes().ActiveName(), "Second");
  EXPECT_EQ(scenes().ActiveIndex(), 1);
  EXPECT_EQ(world().Find("One"), nullptr);
  EXPECT_NE(world().Find("Kept"), nullptr);
  EXPECT_NE(world().Find("Two"), nullptr);
}

TEST_F(SceneManagerTest, TimeSinceLoadStartsAgainWithTheNewScene) {
  engine.Run(1.0);
  scenes().Load(0);
  engine.Frames(1);  // the load is done at the end of this frame
  engine.Frames(6);
  // Six frames of 1/60 s; the frame that did the load does not count.
  EXPECT_NEAR(engine.engine().clock().SinceSceneLoad(), 0.1, 1e-9);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithALogLine) {
  EXPECT_FALSE(scenes().Load("Nowhere"));
  EXPECT_FALSE(scenes().Load(7));
  engine.Frames(1);
  EXPECT_EQ(scenes().ActiveName(), "First");
}

TEST_F(SceneManagerTest, ABackgroundLoadReportsProgressThenActivates) {
  auto load = scenes().LoadAsync(1);
  std::vector<float> progress;
  for (int i = 0; i < 4 && !load->IsDone(); ++i) {
    progress.push_back(load->Progress());
    engine.Frames(1);
  }
  EXPECT_TRUE(load->IsDone());
  // Nothing is done before the first frame, 0.9 is reported while activation is pending, and the
  // second frame finishes. The loop's limit stops a stuck load from hanging the test.
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f}));
  EXPECT_EQ(scenes().ActiveName(), "Second");
}

}  // namespace
}  // namespace lf
