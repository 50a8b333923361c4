#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace lf {
namespace {

TEST(TrailRendererTest, KeepsOnlyTheLastTimeSecondsOfPoints) {
  test::TestEngine t;
  GameObject& ball = t.world().CreateObject("Ball");
  TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  const double frame = 1.0 / 60;

  // Moving: one point a frame, none older than `time` (headless frames are not drawn, and the
  // trail records all the same).
  for (int i = 0; i < 120; ++i) {
    ball.transform().Position({0.1f * static_cast<float>(i), 0, 0});
    t.Frames(1);
  }
  const double now = t.engine().clock().Now();
  ASSERT_FALSE(trail.Points().empty());
  EXPECT_LE(now - trail.Points().front().time, trail.time + 1e-9);
  EXPECT_GT(now - trail.Points().front().time, trail.time - frame);
  EXPECT_NEAR(trail.Points().back().position.x, 11.9f, 1e-5);
  EXPECT_GE(trail.Points().size(), 30u);
  EXPECT_LE(trail.Points().size(), 31u);

  // Standing still: the old points age away and the newest stays, refreshed.
  t.Run(0.6);
  ASSERT_EQ(trail.Points().size(), 1u);
  EXPECT_EQ(trail.Points().back().time, t.engine().clock().Now());

  // A shorter time drops the excess at the next frame.
  for (int i = 0; i < 30; ++i) {
    ball.transform().Position({0, 0.1f * static_cast<float>(i), 0});
    t.Frames(1);
  }
  trail.time = 0.1f;
  t.Frames(1);
  EXPECT_LE(trail.Points().size(), 7u);

  trail.Clear();
  EXPECT_TRUE(trail.Points().empty());
}

TEST(TrailRendererTest, AnInactiveTrailRecordsNothing) {
  test::TestEngine t;
  GameObject& ball = t.world().CreateObject("Ball");
  TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
  ball.SetActive(false);
  for (int i = 0; i < 10; ++i) {
    ball.transform().Position({0.1f * static_cast<float>(i), 0, 0});
    t.Frames(1);
  }
  EXPECT_TRUE(trail.Points().empty());
}

}  // namespace
}  // namespace lf
