#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/TestEngine.h"

namespace lf {
namespace {

// A run of fixed steps goes on from the time the wall clock's frames left, not from the frame
// count times the step, which would throw the clock back or ahead.
TEST(ClockTest, FixedStepsGoOnFromWhereTheWallClockLeftTheTime) {
  Clock clock;
  clock.AdvanceFixed(0.5);  // the first frame, at 0
  clock.AdvanceFixed(0.5);
  EXPECT_DOUBLE_EQ(clock.Now(), 0.5);
  clock.Advance(0.25);
  clock.Advance(0.1);
  EXPECT_DOUBLE_EQ(clock.Now(), 0.85);
  clock.AdvanceFixed(0.5);
  EXPECT_DOUBLE_EQ(clock.Now(), 1.35);
  clock.AdvanceFixed(0.5);
  EXPECT_DOUBLE_EQ(clock.Now(), 1.85);
  EXPECT_DOUBLE_EQ(clock.Delta(), 0.5);
  EXPECT_EQ(clock.Frame(), 5u);
}

TEST(ClockTest, ALongRunOfFixedStepsDoesNotDrift) {
  Clock clock;
  for (int frame = 0; frame <= 600000; ++frame) clock.AdvanceFixed(1.0 / 60.0);
  EXPECT_DOUBLE_EQ(clock.Now(), 10000.0);
}

// An engine can leave the fixed steps of a headless run for the wall clock and come back.
TEST(ClockTest, AnEngineTakesTheWallClocksTimeOrFixedSteps) {
  test::TestEngine test;
  Engine& engine = test.engine();
  test.Frames(2);
  EXPECT_DOUBLE_EQ(engine.clock().Delta(), 1.0 / 60.0);
  engine.SetFixedStep(false);
  test.Frames(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  test.Frames(1);
  EXPECT_GE(engine.clock().Delta(), 0.04);
  engine.SetFixedStep(true);
  const double before = engine.clock().Now();
  test.Frames(3);
  EXPECT_DOUBLE_EQ(engine.clock().Delta(), 1.0 / 60.0);
  EXPECT_NEAR(engine.clock().Now(), before + 3.0 / 60.0, 1e-9);
}

}  // namespace
}  // namespace lf
