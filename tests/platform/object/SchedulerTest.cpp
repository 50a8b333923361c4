/*
 * Steps a test engine frame by frame and records when coroutines and delayed calls run. Both are
 * started through a Recorder component, which owns them, and the tests compare frame numbers or
 * counts with those expected. The two differ when their owner is deactivated: routines end, while
 * delayed calls go on until the owner is destroyed.
 */
#include "platform/object/Scheduler.h"

#include <gtest/gtest.h>

#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace lf {
namespace {

using test::Recorder;

// Frames are 1/60 s apart and the first frame is at time 0.
class SchedulerTest : public ::testing::Test {
 protected:
  Recorder& Owner(const std::string& name = "Owner") {
    return engine.world().CreateObject(name).AddComponent<Recorder>();
  }
  std::uint64_t Frame() { return engine.engine().clock().Frame(); }
  test::TestEngine engine;
};

// The log is held by reference across the waits, so it must outlive the routine.
Routine Steps(std::vector<std::string>& log, double wait) {
  log.push_back("start");
  co_await Seconds(wait);
  log.push_back("after " + std::to_string(Clock::Current().Frame()));
  co_await NextFrame();
  log.push_back("next " + std::to_string(Clock::Current().Frame()));
}

TEST_F(SchedulerTest, ARoutineRunsAtOnceThenResumesAtTheFirstFrameItsWaitHasPassed) {
  std::vector<std::string> log;
  engine.Frames(1);  // frame 0
  Owner().StartRoutine(Steps(log, 0.5));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  engine.Run(1.0);
  // Begun at frame 0 (t = 0): 0.5 s later is frame 30.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "after 30", "next 31"}));
}

TEST_F(SchedulerTest, AWaitOfNothingStillWaitsAFrame) {
  std::vector<std::string> log;
  engine.Frames(1);
  Owner().StartRoutine(Steps(log, 0));
  // One frame is enough for the zero wait to end, but the NextFrame after it needs another, so
  // "next" is not logged yet.
  engine.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "after 1"}));
}

Routine UntilEndOfFrame(std::vector<std::string>& log) {
  for (int i = 0; i < 2; ++i) {
    co_await EndOfFrame();
    log.push_back("end of " + std::to_string(Clock::Current().Frame()));
  }
}

TEST_F(SchedulerTest, EndOfFrameWaitsResumeAfterTheFrameStepsOncePerFrame) {
  std::vector<std::string> log;
  Recorder& r = Owner();
  r.onEveryFrame = [&](Recorder& self) {
    log.push_back("every " + std::to_string(Clock::Current().Frame()));
    // Started during frame 0's step, the routine still catches the end of that frame. Its second
    // wait begins there and lasts until the end of frame 1, and then the loop is over. The check
    // on the frame number keeps later frames from starting more routines.
    if (Clock::Current().Frame() == 0) self.StartRoutine(UntilEndOfFrame(log));
  };
  engine.Frames(3);
  EXPECT_EQ(log,
            (std::vector<std::string>{"every 0", "end of 0", "every 1", "end of 1", "every 2"}));
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(SchedulerTest, RoutinesEndWithTheirObjectsDeactivationOrDestruction) {
  int a = 0, b = 0;
  Recorder& ra = Owner("A");
  Recorder& rb = Owner("B");
  engine.Frames(1);
  ra.StartRoutine(Forever(a));
  rb.StartRoutine(Forever(b));
  engine.Frames(2);
  // The first step runs inside StartRoutine, and two more frames make 3.
  EXPECT_EQ(a, 3);
  ra.gameObject().SetActive(false);
  engine.world().Destroy(rb.gameObject());
  engine.Frames(3);
  EXPECT_EQ(a, 3) << "deactivation stops it at once";
  EXPECT_EQ(b, 3) << "destroyed at the end of the frame it was asked in: no further step";
  ra.gameObject().SetActive(true);
  engine.Frames(2);
  EXPECT_EQ(a, 3) << "not resumed by reactivation";
  // Ended routines are removed, not kept waiting for their object to become active again.
  EXPECT_EQ(engine.engine().scheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, HandlesTellWhetherARoutineRunsAndStopIt) {
  int ticks = 0;
  RoutineHandle h = Owner().StartRoutine(Forever(ticks));
  EXPECT_TRUE(h.Running());
  h.Stop();
  EXPECT_FALSE(h.Running());
  engine.Frames(2);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(RoutineHandle{}.Running());
}

TEST_F(SchedulerTest, DelayedAndRepeatingCalls) {
  std::vector<std::uint64_t> once, repeated;
  Recorder& r = Owner();
  engine.Frames(1);  // frame 0, t = 0
  r.Invoke([&] { once.push_back(Frame()); }, 0.1f);
  // The interval counts from when the call was due, not from when it ran: 0.25 s and 0.5 s are
  // frames 15 and 30, although the first call ran in frame 1.
  r.InvokeRepeating([&] { repeated.push_back(Frame()); }, 0, 0.25f);
  engine.Run(0.6);
  EXPECT_EQ(once, (std::vector<std::uint64_t>{6}));
  // "At once" is still this frame's step: made after frame 0's steps, it runs in frame 1.
  EXPECT_EQ(repeated, (std::vector<std::uint64_t>{1, 15, 30}));
}

TEST_F(SchedulerTest, CallsMadeInAFirstFrameAtOnceRunInThatFrame) {
  std::vector<std::uint64_t> calls;
  Recorder& r = Owner();
  r.onFirstFrame = [&](Recorder& self) { self.Invoke([&] { calls.push_back(Frame()); }, 0); };
  engine.Frames(2);
  EXPECT_EQ(calls, (std::vector<std::uint64_t>{0}));
}

TEST_F(SchedulerTest, CallsEndWithTheirOwnersDestructionButNotItsDeactivation) {
  int calls = 0;
  Recorder& r = Owner();
  // The interval is one frame, so two active and two inactive frames give 4 calls.
  r.InvokeRepeating([&] { ++calls; }, 0, 1.0f / 60);
  engine.Frames(2);
  r.gameObject().SetActive(false);
  engine.Frames(2);
  EXPECT_EQ(calls, 4);
  engine.world().Destroy(r.gameObject());
  engine.Frames(3);
  EXPECT_EQ(calls, 4) << "no call once it is being destroyed";
}

}  // namespace
}  // namespace lf
