/*
 * Plays keyed animations on a small hierarchy built in code and compares the title's transform and
 * its image's alpha with values worked out from the keys. The constructor defines "intro", half a
 * second of drop and fade, and "idle", a two second sway; each test starts them on numbered tracks
 * and advances the engine by a known time, at 60 frames a second. The last test takes its
 * animation from the "Menu" fixture scene instead.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace lf {
namespace {

using test::MakeCanvas;
using test::MakeRect;

// Gives a part its target and key times in seconds. The caller then fills the channels it wants
// with one value for each time; a channel left empty is not animated by that part.
SkeletonPart Part(Transform* target, std::vector<float> times) {
  SkeletonPart p;
  p.target = target;
  p.times = std::move(times);
  return p;
}

class SkeletonGraphicTest : public ::testing::Test {
 protected:
  SkeletonGraphicTest() {
    World& world = engine.world();
    RectTransform& canvas = MakeCanvas(world);
    RectTransform& heading = MakeRect(world, "Heading", canvas, {.size = {800, 300}});
    title = &MakeRect(world, "Title", heading, {.size = {600, 200}});
    image = &title->gameObject().AddComponent<Image>();
    skeleton = &heading.gameObject().AddComponent<SkeletonGraphic>();
    // Halfway, at 0.25 s, these keys give y 150 and alpha 0.5.
    SkeletonPart drop = Part(title, {0, 0.5f});
    drop.positions = {{0, 300}, {0, 0}};
    drop.alphas = {0, 1};
    // At 0.5 s, halfway to the middle key, rotation is 5 and scale 1.1; at 2 s the pose is back
    // where it began, so the loop has no jump.
    SkeletonPart sway = Part(title, {0, 1, 2});
    sway.rotations = {0, 10, 0};
    sway.scales = {{1, 1}, {1.2f, 1.2f}, {1, 1}};
    skeleton->animations = {{"intro", {drop}}, {"idle", {sway}}};
  }

  test::TestEngine engine;
  SkeletonGraphic* skeleton = nullptr;
  RectTransform* title = nullptr;
  Image* image = nullptr;
};

TEST_F(SkeletonGraphicTest, ANonLoopingAnimationPosesItsPartsAndCompletesOnce) {
  int completions = 0;
  skeleton->SetAnimation(0, "intro", false).OnComplete([&] { ++completions; });
  // No frame has run since SetAnimation, so the first key must be applied by the call itself.
  EXPECT_EQ(title->LocalPosition(), Vector3(0, 300, 0)) << "posed at once";
  EXPECT_EQ(image->color.a, 0);

  engine.Frames(15);  // a quarter of a second
  EXPECT_NEAR(title->LocalPosition().y, 150, 0.5f);
  EXPECT_NEAR(image->color.a, 0.5f, 0.01f);
  EXPECT_EQ(completions, 0);

  // Makes 31 frames in all, one more than the 30 that fill the half second, so the end has surely
  // been passed.
  engine.Frames(16);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(title->LocalPosition(), Vector3(0, 0, 0)) << "held at the last key";
  EXPECT_EQ(image->color.a, 1);
  engine.Run(2);
  EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonGraphicTest, ALoopingAnimationRepeatsAndNeverCompletes) {
  int completions = 0;
  TrackEntry entry = skeleton->SetAnimation(0, "idle", true).OnComplete([&] { ++completions; });
  // 150 frames are 2.5 s: one full loop of 2 s and 0.5 s of the second. That gives rotation 5,
  // scale 1.1 and a track time of 0.5 rather than 2.5.
  engine.Frames(150);
  EXPECT_NEAR(title->LocalRotation(), 5, 0.2f);
  EXPECT_NEAR(title->LocalScale().x, 1.1f, 0.01f);
  EXPECT_NEAR(entry.TrackTime(), 0.5f, 0.02f);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(entry.IsComplete());
}

TEST_F(SkeletonGraphicTest, ACompletionCanStartTheNextAnimation) {
  skeleton->SetAnimation(0, "intro", false).OnComplete([&] {
    // Replaces the animation on track 0 from inside that track's own completion, so SetAnimation
    // has to work while the finished entry is still being handled.
    skeleton->SetAnimation(0, "idle", true);
  });
  engine.Run(0.6);
  EXPECT_EQ(skeleton->CurrentAnimation(0), "idle");
  engine.Run(1);
  EXPECT_GT(title->LocalRotation(), 1);
}

TEST_F(SkeletonGraphicTest, ALaterTrackOverridesAnEarlierOne) {
  // A single key at time 0 holds -30 throughout. The part has no scales, so the scale must still
  // come from track 0; alone, that track would give rotation 5 here.
  SkeletonPart tilt = Part(title, {0});
  tilt.rotations = {-30};
  skeleton->animations.push_back({"tilt", {tilt}});
  skeleton->SetAnimation(0, "idle", true);
  skeleton->SetAnimation(1, "tilt", true);
  engine.Run(0.5);
  EXPECT_EQ(title->LocalRotation(), -30);
  EXPECT_GT(title->LocalScale().x, 1) << "what the later track leaves alone still moves";
}

TEST_F(SkeletonGraphicTest, AnUnknownAnimationIsLoggedAndGivesAnEmptyEntry) {
  TrackEntry entry = skeleton->SetAnimation(0, "outro", false);
  EXPECT_FALSE(entry);
  // An empty entry must accept a handler without harm, so callers can chain OnComplete without
  // checking the name first.
  entry.OnComplete([] {});
  // Stops the test here if the log is empty, because back() on an empty list is undefined.
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("outro"), std::string::npos);
}

TEST(SkeletonGraphicContentTest, TheStartingAnimationPlaysFromContent) {
  // Needed before Start, as the scene's buttons bind to the probe's methods.
  test::UiProbe::Register();
  test::TestEngine engine({.fixture = "ui"});
  ASSERT_TRUE(engine.engine().Start("Menu"));
  GameObject* title = engine.world().Find("Canvas/Heading/Title");
  ASSERT_NE(title, nullptr);
  auto* skeleton = engine.world().Find("Canvas/Heading")->GetComponent<SkeletonGraphic>();
  EXPECT_EQ(skeleton->CurrentAnimation(0), "drop");
  // Keys are local positions: from the heading's pivot, at its top centre.
  EXPECT_EQ(title->transform().LocalPosition(), Vector3(0, 400, 0));
  engine.Run(1);
  EXPECT_EQ(title->transform().LocalPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(title->transform().Position(), Vector3(540, 40, 0)) << "screen pixels";
}

}  // namespace
}  // namespace lf
