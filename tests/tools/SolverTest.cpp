// The level solver: what it finds replays to a win in the game itself, no level is won with no
// stroke, nudges stay within a finger's reach, and a worker process that dies costs one play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/app/BuildInfo.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"
#include "tools/solver/Report.h"
#include "tools/solver/Solve.h"

namespace linefall::solver {
namespace {

using ::testing::HasSubstr;

// Few workers: the tests share the machine with each other.
constexpr int kWorkers = 3;

// Checks the solver against the game itself: the stroke found in the lab is written out as a
// script, played by the real binary in a separate process, and judged by the store that process
// dumps.
TEST(Solver, FindsAnEasyLevelsStrokeAndItsScriptWinsInTheGame) {
  Lab lab(kWorkers);
  SolveOptions o;
  o.level = 1;
  o.seconds = 10;
  o.seed = 3;
  Solution s = Solve(lab, o);
  ASSERT_TRUE(s.found) << s.plays << " plays";
  EXPECT_EQ(s.attempt.strokes.size(), 1u);

  lf::test::TempDir dir;
  const auto script = dir.path() / "play.txt";
  const auto dump = dir.path() / "dump.json";
  // The dump is timed at 14 seconds to come after the win, and the data folder lies in a new
  // temporary folder, so no earlier run can have left the level marked as complete.
  std::ofstream(script) << "at 0 network on\n"
                        << ScriptOf(s.attempt, "found") << "at 14 dump " << dump.string() << "\n";
  lf::test::GameRun run =
      lf::test::RunGame({"--headless", "--data-dir", (dir.path() / "data").string(), "--seed", "1",
                         "--level", "1", "--script", script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // A key that is absent from the store reads as 0 and fails the check like a level not won.
  EXPECT_EQ(lf::test::ReadJson(dump)["store"].value("LevelComPlete0", 0), 1) << run.output;
}

// With robustTries and fair set, a win alone is not enough: the solution must also keep winning
// when nudged, here in at least 0.7 of its replays.
TEST(Solver, SearchesOnForAStrokeThatSurvivesNudges) {
  Lab lab(kWorkers);
  SolveOptions o;
  o.level = 11;  // its shipped stroke wins only a fifth of its nudged replays
  o.seconds = 30;
  o.robustTries = 10;
  o.fair = 0.7;
  Solution s = Solve(lab, o);
  ASSERT_TRUE(s.found);
  ASSERT_TRUE(s.robustness);
  EXPECT_GE(*s.robustness, o.fair);
  // Measured afresh, with a lower bar than the search used, because the share of wins in only ten
  // tries swings from one set of nudges to the next.
  EXPECT_GE(Robustness(lab, s.attempt, 10, 5), 0.5) << "other nudges win mostly too";
}

TEST(Solver, StartsFromAGivenSolution) {
  Lab lab(kWorkers);
  std::ifstream in(std::filesystem::path(lf::build::kContentDir) / "solutions" /
                   "level-10-stars.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto stored = AttemptOf(text.str(), 10, error);
  ASSERT_TRUE(stored) << error;
  SolveOptions o;
  o.level = 10;
  o.strokes = 2;
  o.allStars = true;  // which the stored strokes take, and which a search finds only slowly
  o.seconds = 5;
  o.from = {*stored};
  Solution s = Solve(lab, o);
  ASSERT_TRUE(s.found);
  EXPECT_EQ(s.outcome.stars, s.outcome.starTotal);
  // So few plays show that the answer came from the given strokes and not from a search of its
  // own.
  EXPECT_LT(s.plays, 20);
}

// A level that won itself would make any stroke look like a solution. The check for an empty list
// keeps the loop from passing without having tested a level.
TEST(Solver, NoLevelOfTheCatalogueIsWonWithNoStroke) {
  Lab lab(kWorkers);
  const std::vector<int> levels = LevelsWithLayouts(lab);
  ASSERT_FALSE(levels.empty());
  for (int level : levels) {
    EXPECT_EQ(MeasureDifficulty(lab, level, 0, 1).noStrokeWins, 0) << "level " << level;
  }
}

TEST(Solver, GivesUpWhenTheBudgetIsSpentWithNoWin) {
  Lab lab(kWorkers);
  SolveOptions o;
  o.level = 10;  // one stroke takes hundreds of attempts here, with every star far more
  o.allStars = true;
  o.seconds = 0.2;
  Solution s = Solve(lab, o);
  EXPECT_FALSE(s.found);
  // Far looser than the 0.2 seconds allowed, so that a busy machine does not fail the test but a
  // search that ignores its budget does.
  EXPECT_LT(s.seconds, 5);
}

// Works on a made-up Outcome, so no play is needed: a view of 10.8 by 19.2 units at 0.01 units a
// pixel, which is 1080 by 1920 pixels.
TEST(Nudge, MovesEveryEndPointByAtMostFivePixelsAndTheStartByAtMostAFrame) {
  Outcome probe;
  probe.viewMin = {-5.4f, -9.6f};
  probe.viewMax = {5.4f, 9.6f};
  probe.worldPerPixel = 0.01;
  Sampler sampler(probe, 9);
  Attempt a;
  a.strokes = {{0.55, 0.15, {1, 2}, {3, -1}}, {1.5, 0.2, {-2, 0}, {-1, -3}}};
  // Five pixels at 0.01 units each give 0.05 units, plus a little for float rounding. The 5 is
  // written out here, so raising kNudgePixels breaks the test.
  const double reach = 5 * probe.worldPerPixel + 1e-6;
  double widest = 0;
  std::set<long> shifts;
  for (int i = 0; i < 200; ++i) {
    Attempt n = sampler.Nudged(a, kNudgePixels, kNudgeFrames);
    ASSERT_EQ(n.strokes.size(), a.strokes.size());
    for (std::size_t k = 0; k < a.strokes.size(); ++k) {
      const Stroke &was = a.strokes[k], &now = n.strokes[k];
      for (auto [p, q] : {std::pair{was.from, now.from}, std::pair{was.to, now.to}}) {
        EXPECT_LE(std::abs(p.x - q.x), reach);
        EXPECT_LE(std::abs(p.y - q.y), reach);
        widest = std::max<double>(widest, std::abs(p.x - q.x));
      }
      // Times are in seconds and a frame is a sixtieth of one, so a start moved from 0.55 to
      // 0.5667 counts as 1. The shift must be a whole frame, and the stroke's duration must not
      // change.
      const double frames = (now.time - was.time) * 60;
      EXPECT_NEAR(frames, std::round(frames), 1e-6);
      EXPECT_LE(std::abs(frames), 1 + 1e-6);
      shifts.insert(std::lround(frames));
      EXPECT_EQ(now.seconds, was.seconds);
    }
  }
  // Guards against nudges that are too timid: over 200 rounds the largest sideways move must pass
  // 0.04 of the 0.05 units allowed, and the shifts must include -1, 0 and 1.
  EXPECT_GT(widest, 0.8 * 5 * probe.worldPerPixel) << "nudges use the whole reach";
  EXPECT_EQ(shifts.size(), 3u) << "early, on time and late";
}

// The first stroke goes through Rounded before it is written, so the values expected back are the
// two-decimal ones: 0.553 becomes 0.55, 2.104 becomes 2.1 and 2.7249 becomes 2.72.
TEST(SolutionScript, RoundTripsThroughTheShippedFormat) {
  Attempt a;
  a.level = 4;
  a.strokes = {Rounded({0.553, 0.15, {2.104f, 1.51f}, {0.4f, 2.7249f}}),
               {1.2, 0.2, {-1, 0}, {1, 0}}};
  std::string error;
  auto back = AttemptOf(ScriptOf(a, "a comment"), 4, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->tapTime, a.tapTime);
  ASSERT_EQ(back->strokes.size(), 2u);
  EXPECT_DOUBLE_EQ(back->strokes[0].time, 0.55);
  EXPECT_FLOAT_EQ(back->strokes[0].from.x, 2.1f);
  EXPECT_FLOAT_EQ(back->strokes[0].to.y, 2.72f);
  EXPECT_DOUBLE_EQ(back->strokes[1].seconds, 0.2);
}

TEST(SolutionScript, OnlyTapsAndWorldDragsCanBeNudged) {
  struct Case {
    const char* script;
    const char* error;
  };
  // In turn: a drag with no tap before it, a drag that is not in world units, a step that is
  // neither tap nor drag, and a misspelt command. The number after "solution:" is the script line
  // at fault.
  const Case cases[] = {
      {"at 0.6 drag-world 0 0 1 1\n", "no tap to start"},
      {"at 0.5 press GamePlayUIManager.TapToStartButtonClick\nat 0.6 drag 10 10 50 50\n",
       "solution:2: only a tap to start and drag-world steps"},
      {"at 0.5 press GamePlayUIManager.TapToStartButtonClick\nat 0.6 screenshot a.png\n",
       "solution:2:"},
      {"at 0.5 presss X.Y\n", "solution:1:"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AttemptOf(c.script, 1, error)) << c.script;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.script;
  }
}

// Two of the six requests kill the process that takes them. Answers keep the order of the
// requests, so exactly places 1 and 4 are empty, and the others must be answered despite the
// deaths.
TEST(Workers, AWorkerThatDiesFailsItsRequestAndIsReplaced) {
  Workers workers(2, [](const std::string& request) -> std::string {
    // _exit ends the worker at once, without running exit handlers, as a crash would.
    if (request == "die") _exit(3);
    return "pid " + std::to_string(getpid()) + " " + request;
  });
  auto answers = workers.Map({"a", "die", "b", "c", "die", "d"});
  ASSERT_EQ(answers.size(), 6u);
  // The space put before the request matters: a bare "d" would already match the "pid" that starts
  // each answer.
  for (auto [i, request] : {std::pair{0, "a"}, {2, "b"}, {3, "c"}, {5, "d"}}) {
    ASSERT_TRUE(answers[i]) << request;
    EXPECT_THAT(*answers[i], HasSubstr(std::string(" ") + request));
  }
  EXPECT_FALSE(answers[1]);
  EXPECT_FALSE(answers[4]);
  EXPECT_EQ(workers.Count(), 2);
  // The pool must still serve a new batch after the deaths, not merely report the right count.
  EXPECT_TRUE(workers.Map({"e"})[0]);
}

}  // namespace
}  // namespace linefall::solver
