// The measures that prove a level set: for each level where the ball starts and the target sits,
// the stars taken with no stroke and by the plain stored win, how fair its stored solutions are
// to a finger, which layout objects its winning plays touch, and which strokes of other levels
// win it; the costly ones (the fewest strokes that win, the plays the search needs to find a
// win) are kept per level in the proof file. Each figure is also given as JSON.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/solver/Lab.h"

namespace linefall::solver {

// A file's whole text, empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

// ---- Statistics

// The middle value (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);
// Ranks from 1 in ascending order, tied values sharing the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& values);
// Spearman's rank correlation (Pearson's over the ranks); 0 when either side is constant.
double Spearman(const std::vector<double>& x, const std::vector<double>& y);
// The lower end of the 95 % Wilson score interval of `wins` out of `total` (0 for no tries).
double WilsonLower(int wins, int total);

// ---- The layout

// The field cut in thirds each way: 0 top-left, 1 top-middle, ... 8 bottom-right; -1 off it.
int Region(lf::Vector2 at, lf::Vector2 viewMin, lf::Vector2 viewMax);
std::string RegionName(int region);

struct LayoutObject {
  std::string name;  // as the layout names it (its template's name when it gives none)
  std::vector<std::string> kinds;  // what a level design counts it as (see KindsOf)
};
std::filesystem::path LayoutFile(int level);
// The layout's top-level objects; none when its file cannot be read.
std::vector<LayoutObject> LayoutObjects(int level);
// What a layout entry counts as: its template, except that a Block or Bar swinging on a wave is
// a moving platform, a border area that wanders (or the sweeper) a moving hazard, a Circle a
// bumper however it pulses, a Gear a gear however it turns and anything that reveals the target
// a switch; with the kinds of what it carries (a rail's slider, a lane's sweeper), the ball
// meeting those being reported as meeting the entry. Each kind once, the entry's own first.
std::vector<std::string> KindsOf(const nlohmann::json& entry);
// The kinds every level may use from the first on (and the frame and decorations).
bool BaseKind(const std::string& kind);
// Kinds that end the play when the ball touches them: a level needs them passed, not touched.
bool HazardKind(const std::string& kind);

// A hash of the level's layout file and its stored solutions, in hex.
std::string LevelHash(int level);

// ---- The cheap measures, replayed in full by the gate

struct Fairness {
  std::string file;
  bool forStars = false;
  Screen screen;
  int wins = 0, total = 0;  // nudged replays that win (taking every star, for a -stars one)
  double share() const { return total ? static_cast<double>(wins) / total : 0; }
  double lower() const { return WilsonLower(wins, total); }
  bool Passes() const;
};

struct LevelFigures {
  int level = 0;
  int startRegion = -1, targetRegion = -1;
  std::vector<std::string> kinds;         // distinct, not base kinds, in layout order
  int freeStars = 0;                      // the most stars a tap with no stroke took
  std::optional<int> plainStars;          // taken by the plain stored win, when it wins
  std::vector<std::string> replayFaults;  // stored solutions that do not win as stored
  std::vector<Fairness> fairness;
  int winningPlays = 0;                    // every winning play measured on the level
  std::map<std::string, int> kindTouches;  // of those, how many touched each kind
  int foreignStrokeWins = 0;               // strokes of the pool from other levels that win it
  std::vector<int> wonByStoredOf;          // levels whose stored solutions win this one
  // The kind the level introduces (its first level in the set), when it does.
  std::optional<std::string> introduces;
  double TouchShare(const std::string& kind) const;
};

// A stroke of the pool: from a stored solution or a solver find of `level`.
struct PoolStroke {
  int level = 0;
  std::string source;
  double tapTime = 0.5;
  Stroke stroke;
  std::vector<int> wins;  // the other levels it wins played alone, timed as stored
};

// ---- The costly measures, kept in the proof file

struct Search {
  int plays = 0;  // search plays until a win was found; the budget when none was
  bool found = false;
};

struct Proof {
  int level = 0;
  std::string hash;  // LevelHash when proved
  int budget = 0;    // search plays per seed for one stroke (see SearchBudget)
  // The fewest strokes (1 to 3): the first count a search found a win with, or the stored plain
  // win's count when the searches with fewer found none; 0: none within 3.
  int fewest = 0;
  std::array<Search, 3> plain{};  // with `fewest` strokes, for seeds 1, 2, 3
  // A win taking every star, seeds 1, 2, 3, with the stored every-star win's strokes (3 when there
  // is none), at least `fewest`.
  std::array<Search, 3> stars{};
  std::vector<Attempt> found;  // every win found
  double PlainPlays() const;   // median over the seeds
  double StarPlays() const;
};

// Proves one level: the fewest-strokes search (1, then 2, then 3 strokes, SearchBudget plays for
// each seed, stopping at the stored plain win's count), then the every-star search (see stars).
Proof ProveLevel(Lab& lab, int level, int budget, std::ostream& progress);
// A search with more strokes has more to find: `budget` plays a stroke.
int SearchBudget(int budget, int strokes);

using ProofFile = std::map<int, Proof>;
// Each level's proof has a file of its own beside its solutions (level-NN-proof.json), so that
// levels proved on different branches merge.
// `dir`: the game's content/solutions unless given.
std::filesystem::path ProofPath(int level, const std::filesystem::path& dir = {});
// The proofs of those levels that have one; none (with `error`) when one cannot be read.
std::optional<ProofFile> ReadProofs(const std::vector<int>& levels, std::string& error,
                                    const std::filesystem::path& dir = {});
bool WriteProof(const Proof& proof, const std::filesystem::path& dir = {});

struct MeasureOptions {
  int tries = 100;  // nudged replays per nudge seed and screen
  std::vector<Screen> screens{Screen{1080, 1920}, Screen{1080, 2400}};
};

struct SetFigures {
  std::vector<LevelFigures> levels;
  std::vector<PoolStroke> pool;
  std::map<std::pair<int, int>, std::vector<int>> regionPairs;  // start, target: its levels
};

// Replays what the cheap measures need, on every level given; `proof` adds its finds to the
// stroke pool and to the winning plays.
// A kind is introduced by its first level in `catalogue` (every level with a layout).
SetFigures MeasureSet(Lab& lab, const std::vector<int>& levels, const std::vector<int>& catalogue,
                      const MeasureOptions& options, const ProofFile& proof,
                      std::ostream& progress);

// ---- The set's difficulty, from the proofs

struct Ranking {
  std::map<int, double> rank;  // per level: its rank in the set by fewest strokes, then plays
  double spearman = 0;         // of level number against that rank
  std::vector<double> chapterMedians;  // the median rank of each chapter of 12 levels
};
Ranking SetDifficulty(const ProofFile& proof, const std::vector<int>& levels);

nlohmann::json ToJson(const SetFigures& figures, const ProofFile& proof,
                      const std::vector<int>& levels);

// Nudged replays: end points up to kNudgePixels at 1080x1920, start up to kNudgeFrames; the
// shares a stored solution must reach.
inline constexpr double kFairShare = 0.85;
inline constexpr double kFairStarShare = 0.80;
inline constexpr int kLevelsPerChapter = 12;

}  // namespace linefall::solver
