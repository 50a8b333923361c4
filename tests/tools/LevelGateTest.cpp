// The measures of a level set and the gate over them: the statistics they rest on, the regions
// and kinds they sort levels by, the proof files, the contacts a play records, and each rule of
// the gate breaking on the figure it watches and on nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/app/BuildInfo.h"
#include "support/TestEngine.h"
#include "tools/solver/Gate.h"
#include "tools/solver/Report.h"
#include "tools/solver/Solve.h"

namespace linefall::solver {
namespace {

constexpr int kMeasureWorkers = 3;

TEST(LevelStatistics, MedianRanksSpearmanAndWilsonGiveTheTextbookValues) {
  EXPECT_EQ(Median({}), 0);
  EXPECT_EQ(Median({7, 1, 3}), 3);
  EXPECT_EQ(Median({4, 1, 3, 10}), 3.5);

  EXPECT_EQ(Ranks({10, 30, 20, 30}), (std::vector<double>{1, 3.5, 2, 3.5})) << "ties share";

  struct Case {
    std::vector<double> x, y;
    double rho;
  };
  for (const Case& c :
       {Case{{1, 2, 3, 4, 5}, {2, 4, 9, 16, 100}, 1}, Case{{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, -1},
        Case{{1, 2, 3, 4}, {7, 7, 7, 7}, 0},
        // Ranks of y: 1, 2.5, 2.5, 4: Pearson's over the ranks.
        Case{{1, 2, 3, 4}, {1, 5, 5, 9}, 0.9486833}}) {
    EXPECT_NEAR(Spearman(c.x, c.y), c.rho, 1e-6);
  }

  EXPECT_EQ(WilsonLower(0, 0), 0);
  EXPECT_EQ(WilsonLower(0, 10), 0);
  EXPECT_NEAR(WilsonLower(10, 10), 0.7225, 1e-3);
  EXPECT_NEAR(WilsonLower(85, 100), 0.7672, 1e-3);
  EXPECT_NEAR(WilsonLower(850, 1000), 0.8267, 1e-3) << "more tries, a tighter bound";
}

TEST(LevelLayout, RegionsCutTheFieldInThirdsAndKindsFollowTemplateAndComponents) {
  const lf::Vector2 low{-3, -6}, high{3, 6};
  struct Case {
    lf::Vector2 at;
    int region;
  };
  for (const Case& c :
       {Case{{-2.9f, 5.9f}, 0}, Case{{0, 5}, 1}, Case{{2.9f, 4.1f}, 2}, Case{{0, 0}, 4},
        Case{{-3, -6}, 6}, Case{{3, -6}, 8}, Case{{3.5f, 0}, -1}}) {
    EXPECT_EQ(Region(c.at, low, high), c.region) << c.at.x << "," << c.at.y;
  }
  EXPECT_EQ(RegionName(0), "top-left");
  EXPECT_EQ(RegionName(8), "bottom-right");

  struct Kinds {
    const char* entry;
    std::vector<std::string> kinds;
  };
  for (const Kinds& k : {
           Kinds{R"({"template": "Hazard", "components": [{"type": "RandomMove"}]})",
                 {"moving hazard"}},
           Kinds{R"({"template": "MovingHazard"})", {"moving hazard"}},
           Kinds{R"({"template": "Hazard"})", {"Hazard"}},
           Kinds{R"({"template": "Bar", "components": [{"type": "waveMoveGeneration"}]})",
                 {"moving platform"}},
           Kinds{R"({"template": "Circle", "components": [{"type": "TrignometricScale"}]})",
                 {"bumper"}},
           Kinds{R"({"template": "Gear", "components": [{"type": "RotateScript"}]})", {"gear"}},
           Kinds{R"({"template": "RevealSwitch"})", {"switch"}},
           Kinds{R"({"template": "SeeSaw"})", {"SeeSaw"}},
           // A sliding bar that is the switch too; what an empty rail or lane carries.
           Kinds{R"({"template": "Bar", "components": [{"type": "waveMoveGeneration"},
                                                      {"type": "RevealTarget"}]})",
                 {"moving platform", "switch"}},
           Kinds{R"({"name": "Lane", "children": [{"template": "Block"},
                                                  {"template": "MovingHazard"}]})",
                 {"", "moving hazard"}},
       }) {
    EXPECT_EQ(KindsOf(nlohmann::json::parse(k.entry)), k.kinds) << k.entry;
  }
  EXPECT_TRUE(BaseKind("Block"));
  EXPECT_FALSE(BaseKind("bumper"));

  // A layout's objects by the names the contacts report (level 9 brings in the gear).
  const std::vector<LayoutObject> objects = LayoutObjects(9);
  EXPECT_TRUE(std::any_of(objects.begin(), objects.end(),
                          [](const LayoutObject& o) { return o.kinds.front() == "gear"; }));
  EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const LayoutObject& o) {
    return o.name == "Ball";
  })) << "an object the layout does not name has its template's name";
}

TEST(LevelProof, RoundTripsThroughItsFileAndAChangedLevelHashesAnew) {
  lf::test::TempDir dir;
  Proof p;
  p.level = 7;
  p.hash = LevelHash(7);
  p.budget = 500;
  p.fewest = 2;
  p.plain = {Search{120, true}, Search{500, false}, Search{80, true}};
  p.stars = {Search{400, true}, Search{450, true}, Search{500, false}};
  Attempt a;
  a.level = 7;
  a.strokes = {{0.55, 0.15, {1, 2}, {3, -1}}, {2.1, 0.2, {-1, 0}, {0, -2}}};
  p.found = {a};
  ASSERT_TRUE(WriteProof(p, dir.path()));
  std::string error;
  auto read = ReadProofs({6, 7}, error, dir.path());
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), 1u) << "level 6 has no proof";
  const Proof& q = read->at(7);
  EXPECT_EQ(q.hash, p.hash);
  EXPECT_EQ(q.fewest, 2);
  EXPECT_EQ(q.PlainPlays(), 120);
  EXPECT_EQ(q.StarPlays(), 450);
  ASSERT_EQ(q.found.size(), 1u);
  EXPECT_EQ(q.found[0].strokes.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(ProofPath(7, dir.path()).string() + ".new"));

  // A proof that is not one fails the read, naming its file.
  std::ofstream(ProofPath(6, dir.path())) << "{\"level\": 6}";
  EXPECT_FALSE(ReadProofs({6, 7}, error, dir.path()));
  EXPECT_NE(error.find("level-06-proof.json"), std::string::npos) << error;

  EXPECT_EQ(LevelHash(7), LevelHash(7));
  EXPECT_NE(LevelHash(7), LevelHash(8));
}

// Two levels that meet every rule; each case breaks one.
struct GateFixture {
  SetFigures set;
  ProofFile proof;
  GateFixture() {
    for (int level : {1, 2}) {
      LevelFigures f;
      f.level = level;
      f.startRegion = level == 1 ? 0 : 2;
      f.targetRegion = 8;
      f.plainStars = 1;
      f.fairness = {{"level-0" + std::to_string(level) + ".txt", false, {}, 90, 100}};
      f.winningPlays = 100;
      set.levels.push_back(f);
      set.regionPairs[{f.startRegion, f.targetRegion}].push_back(level);
      set.pool.push_back({level, "level-0" + std::to_string(level) + ".txt", 0.5, {}, {}});
      Proof p;
      p.level = level;
      p.hash = LevelHash(level);
      p.fewest = 1;
      p.plain = {Search{10, true}, Search{12, true}, Search{14, true}};
      p.stars = {Search{100, true}, Search{100, true}, Search{100, true}};
      proof[level] = p;
    }
  }
  std::vector<std::string> Rules() const {
    std::vector<std::string> out;
    for (const Broken& b : CheckGate(set, proof, {1, 2}, false)) out.push_back(b.rule);
    return out;
  }
};

TEST(LevelGate, EachRuleBreaksOnTheFigureItWatches) {
  EXPECT_TRUE(GateFixture().Rules().empty());
  struct Case {
    const char* rule;
    void (*breakIt)(GateFixture&);
  };
  const Case cases[] = {
      {"proof", [](GateFixture& g) { g.proof.erase(2); }},
      {"proof", [](GateFixture& g) { g.proof[2].hash = "0000000000000000"; }},
      {"universal",
       [](GateFixture& g) {
         g.set.pool[0].wins = {2, 3, 4};
       }},
      {"regions",
       [](GateFixture& g) {
         g.set.regionPairs[{0, 8}] = {1, 3, 4, 5, 6, 7, 8, 9, 10};
       }},
      {"near-duplicate", [](GateFixture& g) { g.set.levels[1].wonByStoredOf = {1}; }},
      {"free-stars", [](GateFixture& g) { g.set.levels[0].freeStars = 1; }},
      {"plain-stars", [](GateFixture& g) { g.set.levels[0].plainStars = 2; }},
      {"fairness", [](GateFixture& g) { g.set.levels[0].fairness[0].wins = 84; }},
      {"fairness",
       [](GateFixture& g) { g.set.levels[0].replayFaults = {"level-01.txt: does not win"}; }},
      {"introduced",
       [](GateFixture& g) {
         g.set.levels[1].introduces = "gear";
         g.set.levels[1].kindTouches["gear"] = 94;
       }},
  };
  for (const Case& c : cases) {
    GateFixture g;
    c.breakIt(g);
    EXPECT_EQ(g.Rules(), std::vector<std::string>{c.rule}) << c.rule;
  }
  // An every-star solution is held to 80 %; a moving hazard is passed, not touched.
  GateFixture g;
  g.set.levels[0].fairness[0] = {"level-01-stars.txt", true, {}, 80, 100};
  g.set.levels[1].introduces = "moving hazard";
  EXPECT_TRUE(g.Rules().empty());
}

TEST(LevelGate, TheSetMustNeedMoreStrokesRiseInDifficultyAndRiseByChapter) {
  std::vector<int> levels;
  ProofFile proof;
  SetFigures none;
  auto rules = [&] {
    std::set<std::string> out;
    for (const Broken& b : CheckGate(none, proof, levels, true)) {
      if (b.level == 0) out.insert(b.rule);
    }
    return out;
  };
  // Every level alike: one stroke, the same plays.
  for (int level = 1; level <= 60; ++level) {
    levels.push_back(level);
    proof[level].level = level;
    proof[level].fewest = 1;
    proof[level].plain = {Search{50, true}, Search{50, true}, Search{50, true}};
  }
  EXPECT_EQ(rules(), (std::set<std::string>{"strokes", "spearman", "chapters", "star-search"}));
  // Harder with every level: the last 24 need two strokes, the last 8 of them three; every star
  // takes three times the plain search on all but 20.
  for (int level = 1; level <= 60; ++level) {
    proof[level].fewest = level > 52 ? 3 : level > 36 ? 2 : 1;
    proof[level].plain = {Search{level * 10, true}, Search{level * 10, true}, {}};
    const int stars = level * (level % 3 ? 30 : 20);
    proof[level].stars = {Search{stars, true}, Search{stars, true}, {}};
  }
  EXPECT_TRUE(rules().empty());
  // One level fewer where every star is a choice.
  proof[1].stars = {};
  EXPECT_EQ(rules(), std::set<std::string>{"star-search"});
  proof[1].stars = {Search{30, true}, Search{30, true}, {}};
  // One level fewer needing three strokes; a chapter easier than the one before.
  proof[53].fewest = 2;
  EXPECT_EQ(rules(), std::set<std::string>{"strokes"});
  proof[53].fewest = 3;
  for (int level = 25; level <= 36; ++level) proof[level].plain = {Search{1, true}, {}, {}};
  EXPECT_EQ(rules(), std::set<std::string>{"chapters"});
}

TEST(LevelGate, EnforcedRulesAreAllNoneOrAListOfKnownNames) {
  std::string error;
  EXPECT_EQ(EnforcedRules("all", error)->size(), kGateRules.size());
  EXPECT_TRUE(EnforcedRules("none", error)->empty());
  EXPECT_EQ(*EnforcedRules("proof,fairness", error), (std::set<std::string>{"proof", "fairness"}));
  EXPECT_FALSE(EnforcedRules("proof,fairnes", error));
  EXPECT_NE(error.find("fairnes"), std::string::npos);
}

TEST(LevelMeasures, APlayRecordsTheLayoutObjectsTheBallMeetsInOrderAndNotTheStrokes) {
  Lab lab(kMeasureWorkers);
  // On level 5 a ball left to fall lands on the bumper it brings in, and is lost in the border
  // area at the bottom.
  Attempt tap;
  tap.level = 5;
  const Outcome fell = lab.PlayOne(tap);
  EXPECT_TRUE(fell.lost);
  ASSERT_FALSE(fell.touched.empty());
  EXPECT_EQ(fell.touched.front(), "Bumper");
  EXPECT_EQ(fell.touched.back(), "Floor");

  // A stored win names only what the layout holds: the strokes it runs along are not objects of
  // the layout, and the target that ends it is not recorded.
  std::string error;
  auto stored = ReadSolution(StoredSolutions(8).front(), 8, error);
  ASSERT_TRUE(stored) << error;
  const Outcome won = lab.PlayOne(*stored);
  ASSERT_TRUE(won.won);
  std::set<std::string> names;
  for (const LayoutObject& o : LayoutObjects(8)) names.insert(o.name);
  for (const std::string& name : won.touched) {
    EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(name.find("Target"), std::string::npos);
  }
}

TEST(LevelMeasures, TheSetsFiguresComeFromRealReplays) {
  Lab lab(kMeasureWorkers);
  MeasureOptions o;
  o.tries = 4;
  o.screens = {Screen{}};
  std::ostringstream progress;
  const SetFigures set = MeasureSet(lab, {5, 6, 41}, {5, 6, 41}, o, {}, progress);
  ASSERT_EQ(set.levels.size(), 3u);
  for (const LevelFigures& f : set.levels) {
    SCOPED_TRACE(f.level);
    EXPECT_TRUE(f.replayFaults.empty());
    EXPECT_GE(f.startRegion, 0);
    EXPECT_GE(f.targetRegion, 0);
    ASSERT_TRUE(f.plainStars);
    EXPECT_GT(f.winningPlays, 0);
    ASSERT_FALSE(f.fairness.empty());
    EXPECT_EQ(f.fairness[0].total, 3 * o.tries) << "each of three nudge seeds";
  }
  // Each stroke of the pool wins, of the other levels, exactly those its replay there wins.
  ASSERT_FALSE(set.pool.empty());
  for (const PoolStroke& s : set.pool) {
    SCOPED_TRACE(s.source);
    std::vector<int> wins;
    for (int level : {5, 6, 41}) {
      if (level == s.level) continue;
      Attempt a;
      a.level = level;
      a.tapTime = s.tapTime;
      a.strokes = {s.stroke};
      if (lab.PlayOne(a).won) wins.push_back(level);
    }
    EXPECT_EQ(s.wins, wins);
  }
}

TEST(Solver, StopsAtItsBudgetOfPlays) {
  Lab lab(kMeasureWorkers);
  SolveOptions o;
  o.level = 10;  // every star takes far more than this
  o.allStars = true;
  o.seconds = 600;
  o.maxPlays = 40;
  Solution s = Solve(lab, o);
  EXPECT_FALSE(s.found);
  EXPECT_EQ(s.plays, 40);
}

}  // namespace
}  // namespace linefall::solver
