/*
 * Turns replays of levels into the figures that judge a level set, and stores the costly search
 * results in a file per level. ProveLevel searches with fixed seeds and gives a Proof, which
 * WriteProof saves and ReadProofs loads again. MeasureSet takes those proofs with the stored
 * solutions, builds one long list of replays, plays it on the Lab in one go and adds each outcome
 * to its level's figures. SetDifficulty ranks the levels from the proofs alone, and ToJson joins
 * ranking, proofs and figures. A level's hash ties its proof to the layout and solutions it was
 * made from.
 */
#include "tools/solver/Measures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/app/BuildInfo.h"
#include "tools/solver/Report.h"
#include "tools/solver/Solve.h"

namespace linefall::solver {
namespace {

namespace fs = std::filesystem;

// The seeds every search and every nudged replay is measured over.
constexpr std::array<std::uint64_t, 3> kSeeds{1, 2, 3};

}  // namespace

// Opened as binary so that LevelHash sees the bytes as they are on disk, with no line-end
// translation.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- Statistics

double Median(std::vector<double> values) {
  // Tested first because the even case below would index before the start of an empty vector. For
  // {1, 2, 3, 10} the result is (2 + 3) / 2 = 2.5.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Sorts positions instead of the values, so that each rank can be put back at its value's place in
// the input. {30, 10, 30} sorts to positions 1, 0, 2 and gives ranks {2.5, 1, 2.5}: the two 30s
// hold places 2 and 3 and share their mean.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  // Each round takes one run of equal values, from i up to but not including j, and then jumps to
  // the run's end.
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j < order.size() && values[order[j]] == values[order[i]]) ++j;
    // Places i+1 .. j share their mean.
    const double shared = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;
    for (std::size_t k = i; k < j; ++k) ranks[order[k]] = shared;
    i = j;
  }
  return ranks;
}

// Pairs x and y by position; when one is longer, its extra values are left out before ranking,
// since they would shift the ranks of the rest.
double Spearman(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return 0;
  const std::vector<double> rx = Ranks({x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)});
  const std::vector<double> ry = Ranks({y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n)});
  // Ties share the mean of their places, so the ranks still add up to n(n + 1) / 2 and this mean
  // holds with or without ties.
  const double mean = (static_cast<double>(n) + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (rx[i] - mean) * (ry[i] - mean);
    sxx += (rx[i] - mean) * (rx[i] - mean);
    syy += (ry[i] - mean) * (ry[i] - mean);
  }
  // A constant side gives every value the same rank and a sum of squares of 0, which would be a
  // division by zero.
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

// Unlike the plain share, this stays low while there are few tries: 3 wins of 3 give about 0.44,
// and 85 of 100 about 0.77.
double WilsonLower(int wins, int total) {
  if (total <= 0) return 0;
  constexpr double z = 1.959964;
  const double n = total, p = static_cast<double>(wins) / n;
  const double centre = p + z * z / (2 * n);
  const double spread = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  // With no wins, centre and spread are equal, and rounding could leave a tiny negative
  // difference; the result is held at 0.
  return std::max(0.0, (centre - spread) / (1 + z * z / n));
}

// ---- The layout

int Region(lf::Vector2 at, lf::Vector2 viewMin, lf::Vector2 viewMax) {
  // An empty or inverted view has no thirds and would divide by zero below, so it counts as off
  // the field.
  const lf::Vector2 size = viewMax - viewMin;
  if (size.x <= 0 || size.y <= 0) return -1;
  // World y grows upwards while rows count from the top, so v is measured down from viewMax.y. In
  // a view from (0, 0) to (9, 9), the point (4, 8) has u = 0.44 and v = 0.11: column 1, row 0,
  // region 1.
  const double u = (at.x - viewMin.x) / size.x, v = (viewMax.y - at.y) / size.y;
  if (u < 0 || u > 1 || v < 0 || v > 1) return -1;
  // A point exactly on the right or bottom edge has u or v of 1, which would give a fourth column
  // or row; min keeps it in the last one.
  const int column = std::min(2, static_cast<int>(u * 3)),
            row = std::min(2, static_cast<int>(v * 3));
  return row * 3 + column;
}

std::string RegionName(int region) {
  static const char* kRows[] = {"top", "middle", "bottom"};
  static const char* kColumns[] = {"left", "middle", "right"};
  if (region < 0 || region > 8) return "off the field";
  return std::string(kRows[region / 3]) + "-" + kColumns[region % 3];
}

fs::path LayoutFile(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "Level%02d.json", level);
  return fs::path(lf::build::kContentDir) / "templates" / "levels" / name;
}

// Needs a JSON object, as value() throws on anything else; both callers and the recursion check
// that first. The tests are not exclusive: a Gear that also has a RevealTarget component counts as
// a gear and a switch.
std::vector<std::string> KindsOf(const nlohmann::json& entry) {
  std::vector<std::string> kinds;
  auto add = [&kinds](const std::string& kind) {
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  };
  const std::string base = entry.value("template", std::string());
  // Looks for a component by its type; an entry without a component array has none.
  auto has = [&](const char* type) {
    if (!entry.contains("components") || !entry["components"].is_array()) return false;
    return std::any_of(entry["components"].begin(), entry["components"].end(),
                       [&](const nlohmann::json& c) {
                         return c.is_object() && c.value("type", std::string()) == type;
                       });
  };
  if (base == "MovingHazard" || (base == "Hazard" && has("RandomMove"))) add("moving hazard");
  if ((base == "Block" || base == "Bar") && has("waveMoveGeneration")) add("moving platform");
  if (base == "Circle") add("bumper");
  if (base == "Gear") add("gear");
  if (base == "RevealSwitch" || has("RevealTarget")) add("switch");
  // Only an entry that matched no rule above counts as its own template, so a still Block is
  // "Block" but a swinging one is just "moving platform".
  if (kinds.empty()) add(base);
  if (entry.contains("children") && entry["children"].is_array()) {
    for (const nlohmann::json& child : entry["children"]) {
      if (!child.is_object()) continue;
      for (const std::string& kind : KindsOf(child)) {
        // Plain parts of a child are dropped, so a still Bar carrying a wandering Hazard gives
        // "Bar" and "moving hazard", while one carrying a still Hazard gives "Bar" alone. The
        // recursion passes kinds up from any depth.
        if (!BaseKind(kind)) add(kind);
      }
    }
  }
  return kinds;
}

bool BaseKind(const std::string& kind) {
  // The empty string stands for an entry without a template, which KindsOf returns as an empty
  // kind; it must not appear as a kind of the level.
  static const std::set<std::string> kBase{"",       "LevelFrame", "Ball", "Target",   "Star",
                                           "Hazard", "Block",      "Bar",  "Triangle", "Cloud"};
  return kBase.count(kind) > 0;
}

std::vector<LayoutObject> LayoutObjects(int level) {
  std::vector<LayoutObject> out;
  // With exceptions turned off, text that does not parse gives a discarded value, which is no
  // object, so a missing or broken layout ends in the empty list below.
  const nlohmann::json layout = nlohmann::json::parse(ReadText(LayoutFile(level)), nullptr, false);
  if (!layout.is_object() || !layout.contains("children") || !layout["children"].is_array())
    return out;
  for (const nlohmann::json& child : layout["children"]) {
    if (!child.is_object()) continue;
    const std::string name = child.value("name", child.value("template", std::string()));
    out.push_back({name, KindsOf(child)});
  }
  return out;
}

// Depends on file names, contents and their order, the layout coming first and the solutions as
// StoredSolutions lists them. Adding, renaming or editing a solution therefore changes the hash,
// and ToJson then shows the stored proof as not current.
std::string LevelHash(int level) {
  // FNV-1a over each file's name and bytes.
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&h](const std::string& bytes) {
    for (unsigned char c : bytes) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  std::vector<fs::path> files{LayoutFile(level)};
  for (const fs::path& f : StoredSolutions(level)) files.push_back(f);
  for (const fs::path& f : files) {
    add(f.filename().string());
    // The zero byte marks where the name ends; without it, characters could move between name and
    // text and leave the hash the same.
    add(std::string(1, '\0'));
    add(ReadText(f));
  }
  // Sixteen hex digits for 64 bits, and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

bool HazardKind(const std::string& kind) { return kind == "moving hazard"; }

// ---- The figures

bool Fairness::Passes() const { return share() >= (forStars ? kFairStarShare : kFairShare); }

// MeasureSet counts a kind at most once per winning play, so the share never goes above 1. A kind
// that no winning play touched gives 0, as does a level without wins.
double LevelFigures::TouchShare(const std::string& kind) const {
  if (winningPlays == 0) return 0;
  auto it = kindTouches.find(kind);
  return it == kindTouches.end() ? 0 : static_cast<double>(it->second) / winningPlays;
}

// A seed that found nothing counts with its full play limit, so one failure still leaves a real
// figure: 120, 340 and a failure at 1000 give 340. Two failures give the limit itself.
double Proof::PlainPlays() const {
  return Median({static_cast<double>(plain[0].plays), static_cast<double>(plain[1].plays),
                 static_cast<double>(plain[2].plays)});
}

double Proof::StarPlays() const {
  return Median({static_cast<double>(stars[0].plays), static_cast<double>(stars[1].plays),
                 static_cast<double>(stars[2].plays)});
}

// Runs in two stages: the plain searches settle `fewest`, and the every-star searches need that
// number for their stroke count. The hash is taken at the start from the files as they are now.
Proof ProveLevel(Lab& lab, int level, int budget, std::ostream& progress) {
  Proof p;
  p.level = level;
  p.hash = LevelHash(level);
  p.budget = budget;
  // The stored plain win shows the level falls to that many strokes: the search need not try more.
  // Every star is searched for with as many strokes as its stored win draws (a second idea may
  // take them), and never fewer than the plain win needs.
  std::size_t stored = 0, storedStars = 0;
  // Solutions that cannot be read are skipped here, and MeasureSet reports them. A count stays 0
  // when the level has no such solution; with several of a sort, the last one read decides.
  for (const fs::path& file : StoredSolutions(level)) {
    std::string error;
    auto attempt = ReadSolution(file, level, error);
    if (!attempt) continue;
    (file.stem().string().ends_with("-stars") ? storedStars : stored) = attempt->strokes.size();
  }
  auto search = [&](int strokes, bool allStars, std::uint64_t seed) {
    SolveOptions o;
    o.level = level;
    o.strokes = strokes;
    o.allStars = allStars;
    o.seed = seed;
    o.seconds = 86400;  // the play budget decides
    o.maxPlays = SearchBudget(budget, strokes);
    Solution s = Solve(lab, o);
    // Plain and every-star wins are both kept; MeasureSet later replays them and adds their
    // strokes to its pool.
    if (s.found) p.found.push_back(s.attempt);
    // A failed search reports its limit as its plays, which keeps the medians meaningful and ranks
    // a hard level behind an easier one.
    return Search{s.found ? s.plays : o.maxPlays, s.found};
  };
  for (int strokes = 1; strokes <= 3 && !p.fewest; ++strokes) {
    // All three seeds run even after one has won, as the median needs each of them. Every round
    // overwrites `plain`, so it ends up holding the searches of the last stroke count tried.
    for (std::size_t i = 0; i < kSeeds.size(); ++i) p.plain[i] = search(strokes, false, kSeeds[i]);
    const bool found =
        std::any_of(p.plain.begin(), p.plain.end(), [](const Search& s) { return s.found; });
    // With a stored win of 2 strokes, a failed round at 1 goes on to 2 and stops there, win or no
    // win. Without a stored plain win `stored` is 0, which no round matches, so the loop can run
    // to 3 and leave `fewest` at 0.
    if (found || static_cast<std::size_t>(strokes) == stored) p.fewest = strokes;
    progress << " " << strokes
             << (found      ? " stroke(s) win"
                 : p.fewest ? " stroke(s): the stored win"
                            : " stroke(s): none")
             << std::flush;
  }
  // For example, `fewest` 2 with a stored every-star win of 1 stroke gives 2; `fewest` 1 with one
  // of 4 strokes gives 4; no stored every-star win gives 3 at least.
  const int starStrokes =
      std::max(p.fewest ? p.fewest : 3, storedStars ? static_cast<int>(storedStars) : 3);
  for (std::size_t i = 0; i < kSeeds.size(); ++i) p.stars[i] = search(starStrokes, true, kSeeds[i]);
  return p;
}

int SearchBudget(int budget, int strokes) { return budget * strokes; }

fs::path ProofPath(int level, const fs::path& dir) {
  char name[32];
  std::snprintf(name, sizeof name, "level-%02d-proof.json", level);
  return (dir.empty() ? fs::path(lf::build::kContentDir) / "solutions" : dir) / name;
}

namespace {

nlohmann::json SearchJson(const std::array<Search, 3>& s) {
  nlohmann::json out = nlohmann::json::array();
  for (const Search& one : s) out.push_back({{"plays", one.plays}, {"found", one.found}});
  return out;
}

// Reads by position, the order of the seeds. A shorter list leaves the remaining searches at 0
// plays and not found; a missing key throws, which ReadProofs turns into its error.
std::array<Search, 3> SearchOf(const nlohmann::json& j) {
  std::array<Search, 3> out{};
  for (std::size_t i = 0; i < out.size() && i < j.size(); ++i)
    out[i] = {j.at(i).at("plays"), j.at(i).at("found")};
  return out;
}

}  // namespace

// A level without a proof file is left out of the result, but one bad file fails the whole call,
// so callers never get a partial set that looks complete.
std::optional<ProofFile> ReadProofs(const std::vector<int>& levels, std::string& error,
                                    const fs::path& dir) {
  ProofFile proofs;
  for (int level : levels) {
    const fs::path file = ProofPath(level, dir);
    std::error_code ec;
    if (!fs::exists(file, ec)) continue;
    try {
      const nlohmann::json e = nlohmann::json::parse(ReadText(file));
      Proof p;
      p.level = e.at("level");
      p.hash = e.at("hash");
      p.budget = e.at("budget");
      p.fewest = e.at("fewest");
      p.plain = SearchOf(e.at("plain"));
      p.stars = SearchOf(e.at("stars"));
      p.found = e.at("found").get<std::vector<Attempt>>();
      // Catches a proof file copied or renamed to another level's name, which would otherwise be
      // credited to the wrong level.
      if (p.level != level)
        throw std::runtime_error("it is the proof of level " + std::to_string(p.level));
      proofs[level] = std::move(p);
    } catch (const std::exception& e) {
      error = file.string() + ": " + e.what();
      return std::nullopt;
    }
  }
  return proofs;
}

bool WriteProof(const Proof& p, const fs::path& dir) {
  const nlohmann::json j{{"level", p.level},
                         {"hash", p.hash},
                         {"budget", p.budget},
                         {"fewest", p.fewest},
                         {"plain", SearchJson(p.plain)},
                         {"stars", SearchJson(p.stars)},
                         {"found", p.found}};
  // Written whole, then moved over the old file, so that an interrupted write loses nothing.
  const fs::path file = ProofPath(p.level, dir);
  // In the same folder as the final file, so the rename does not have to cross file systems.
  const fs::path temporary = file.string() + ".new";
  {
    // The inner block closes the stream, writing out what is buffered, before the file is renamed.
    std::ofstream out(temporary);
    out << j.dump(1) << '\n';
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  return !ec;
}

// ---- Measuring the set

namespace {

// A replay of the measures: which level it is on and what it is for.
struct Replay {
  enum class Kind { Stored, NoStroke, Nudged, Pool, Found } kind;
  int level;           // played on
  std::size_t source;  // the stored solution, the pool entry or the find
  // Index into the level's list of fairness figures; used by Nudged replays only.
  std::size_t fairness = 0;
  Attempt attempt;
};

// A solution that could be read. Replays and `singles` refer to it by its index, which stays valid
// while the vector grows.
struct Stored {
  int level;
  fs::path file;
  bool forStars;
  Attempt attempt;
};

}  // namespace

// Works in three steps: set up the figures and the stroke pool, queue every replay, then play them
// in one batch and sort the outcomes by kind. The pool must be complete before its replays are
// queued, and `set.levels` must not grow after the first step, since references into it are held
// later.
SetFigures MeasureSet(Lab& lab, const std::vector<int>& levels, const std::vector<int>& catalogue,
                      const MeasureOptions& options, const ProofFile& proof,
                      std::ostream& progress) {
  SetFigures set;
  std::map<int, std::string> introduces;
  std::set<std::string> seenKinds;
  for (int level : catalogue) {
    for (const LayoutObject& o : LayoutObjects(level)) {
      // The first level of a kind introduces it (the first such kind, should there be two).
      for (const std::string& kind : o.kinds) {
        // The kind is marked as seen even when the level already introduces another, so no later
        // level is credited with it. The order of `catalogue` decides which level comes first.
        if (!BaseKind(kind) && seenKinds.insert(kind).second && !introduces.count(level))
          introduces[level] = kind;
      }
    }
  }
  std::map<int, std::size_t> at;                                           // level -> its figures
  std::map<int, std::map<std::string, std::vector<std::string>>> kindsOf;  // level -> name -> kinds
  for (int level : levels) {
    at[level] = set.levels.size();
    LevelFigures f;
    f.level = level;
    for (const LayoutObject& o : LayoutObjects(level)) {
      // Outcomes give touched objects by name alone, so this lookup turns a name back into kinds.
      // It needs names that are distinct within a level.
      kindsOf[level][o.name] = o.kinds;
      for (const std::string& kind : o.kinds) {
        if (!BaseKind(kind) && std::find(f.kinds.begin(), f.kinds.end(), kind) == f.kinds.end())
          f.kinds.push_back(kind);
      }
    }
    // Taken from the whole catalogue, so measuring only a few levels does not make them introduce
    // kinds that an earlier level already has.
    if (auto it = introduces.find(level); it != introduces.end()) f.introduces = it->second;
    set.levels.push_back(std::move(f));
  }

  // The stored solutions, and the pool of single strokes (each once).
  std::vector<Stored> stored;
  std::map<std::string, std::size_t> inPool;
  // The stored solutions of a single stroke, by that stroke's place in the pool: its replays on
  // the other levels are the pool's.
  std::map<std::size_t, std::vector<std::size_t>> singles;
  // Adds each stroke of an attempt and returns the index of the last one, which identifies the
  // attempt only when it has a single stroke; the caller uses it only then. A stroke met again
  // keeps the level and source that brought it in first.
  auto pool = [&](int level, const std::string& source, const Attempt& a) {
    std::size_t index = 0;
    for (const Stroke& s : a.strokes) {
      // The tap time is part of the key, because the same stroke after a different tap is a
      // different play.
      const std::string key = nlohmann::json({a.tapTime, s}).dump();
      auto [it, fresh] = inPool.emplace(key, set.pool.size());
      if (fresh) set.pool.push_back({level, source, a.tapTime, s, {}});
      index = it->second;
    }
    return index;
  };
  for (int level : levels) {
    for (const fs::path& file : StoredSolutions(level)) {
      std::string error;
      auto attempt = ReadSolution(file, level, error);
      if (!attempt) {
        // A solution that cannot be read becomes a fault of its level and takes no further part in
        // the measures.
        set.levels[at[level]].replayFaults.push_back(file.filename().string() + ": " + error);
        continue;
      }
      stored.push_back({level, file, file.stem().string().ends_with("-stars"), *attempt});
      const std::size_t stroke = pool(level, file.filename().string(), *attempt);
      if (attempt->strokes.size() == 1) singles[stroke].push_back(stored.size() - 1);
    }
    if (auto p = proof.find(level); p != proof.end()) {
      for (const Attempt& a : p->second.found) pool(level, "found by the solver", a);
    }
  }

  std::vector<Replay> plays;
  // Each stored solution as stored, and on every other level (a near-duplicate wins there).
  for (std::size_t i = 0; i < stored.size(); ++i) {
    for (int level : levels) {
      // The pool replays already play a single stroke on every level, and `singles` leads their
      // wins back to the solution, so only longer solutions are played abroad here.
      if (level != stored[i].level && stored[i].attempt.strokes.size() == 1) continue;
      Attempt a = stored[i].attempt;
      a.level = level;
      plays.push_back({Replay::Kind::Stored, level, i, 0, a});
    }
  }
  // A tap with no stroke, on the seeds and screens the tests use.
  for (int level : levels) {
    Attempt blank;
    blank.level = level;
    for (const Attempt& a : Variants(blank))
      plays.push_back({Replay::Kind::NoStroke, level, 0, 0, a});
  }
  // Nudged replays: per screen, `tries` for each nudge seed, spread over the game seeds.
  std::map<int, Outcome> probes;
  for (int level : levels) probes[level] = Probe(lab, level);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    LevelFigures& f = set.levels[at[stored[i].level]];
    for (const Screen& screen : options.screens) {
      // The index is kept rather than a reference, as the list grows with each further solution
      // and screen.
      const std::size_t index = f.fairness.size();
      f.fairness.push_back({stored[i].file.filename().string(), stored[i].forStars, screen});
      for (std::uint64_t nudgeSeed : kSeeds) {
        Sampler sampler(probes[stored[i].level], nudgeSeed);
        // Each screen gets three times `tries` replays, 300 for the default of 100. Within one
        // nudge seed, k % 3 deals those 100 out as 34, 33 and 33 over the three game seeds.
        for (int k = 0; k < options.tries; ++k) {
          Attempt a = sampler.Nudged(stored[i].attempt, kNudgePixels, kNudgeFrames);
          a.seed = kSeeds[static_cast<std::size_t>(k) % kSeeds.size()];
          a.width = screen.width;
          a.height = screen.height;
          plays.push_back({Replay::Kind::Nudged, stored[i].level, i, index, a});
        }
      }
    }
  }
  // Every stroke of the pool alone, on every level.
  for (std::size_t i = 0; i < set.pool.size(); ++i) {
    // The level the stroke came from is included: a win there adds to its winning plays and
    // touches, but not to the foreign wins.
    for (int level : levels) {
      Attempt a;
      a.level = level;
      a.tapTime = set.pool[i].tapTime;
      a.strokes = {set.pool[i].stroke};
      plays.push_back({Replay::Kind::Pool, level, i, 0, a});
    }
  }
  // The solver's finds, for the objects their wins touch.
  for (int level : levels) {
    auto p = proof.find(level);
    if (p == proof.end()) continue;
    for (std::size_t i = 0; i < p->second.found.size(); ++i) {
      Attempt a = p->second.found[i];
      a.level = level;
      plays.push_back({Replay::Kind::Found, level, i, 0, a});
    }
  }

  progress << plays.size() << " replays on " << lab.Count() << " workers..." << std::flush;
  std::vector<Attempt> attempts;
  attempts.reserve(plays.size());
  for (const Replay& r : plays) attempts.push_back(r.attempt);
  // One batch keeps all the workers busy across the kinds of replay. The outcomes are read by
  // index below, so `attempts` must keep the order of `plays`.
  const std::vector<Outcome> outcomes = lab.PlayAll(attempts);
  progress << " done\n";

  // A set, because several solutions of one level may win the same other level and should count
  // once. Its order also leaves each `wonByStoredOf` list ascending.
  std::set<std::pair<int, int>> duplicates;  // (won, by the stored solutions of)
  for (std::size_t i = 0; i < plays.size(); ++i) {
    const Replay& r = plays[i];
    const Outcome& o = outcomes[i];
    LevelFigures& f = set.levels[at[r.level]];
    // Whether the play runs on the level its solution or stroke came from; the other kinds of
    // replay are only ever queued for their own level.
    const bool own = r.kind == Replay::Kind::Pool     ? set.pool[r.source].level == r.level
                     : r.kind == Replay::Kind::Stored ? stored[r.source].level == r.level
                                                      : true;
    if (o.won) {
      ++f.winningPlays;
      // Collected in a set first, so that a play touching two gears adds one to "gear", not two.
      std::set<std::string> kinds;
      for (const std::string& name : o.touched) {
        auto k = kindsOf[r.level].find(name);
        if (k != kindsOf[r.level].end()) kinds.insert(k->second.begin(), k->second.end());
      }
      for (const std::string& k : kinds) ++f.kindTouches[k];
    }
    switch (r.kind) {
      case Replay::Kind::Stored:
        if (own) {
          // An every-star solution must also take every star on its replay; a plain one only has
          // to win.
          if (!o.won || (stored[r.source].forStars && o.stars < o.starTotal)) {
            f.replayFaults.push_back(stored[r.source].file.filename().string() +
                                     (o.failure.empty()
                                          ? (o.won ? ": misses a star" : ": does not win as stored")
                                          : ": " + o.failure));
          }
          if (o.won && !stored[r.source].forStars) f.plainStars = o.stars;
          // A replay that loses can still give the start region, but the target's is taken from a
          // win only.
          if (!o.path.empty()) {
            f.startRegion = Region(o.path.front().at, o.viewMin, o.viewMax);
            if (o.won) f.targetRegion = Region(o.target, o.viewMin, o.viewMax);
          }
        } else if (o.won) {
          duplicates.insert({r.level, stored[r.source].level});
        }
        break;
      case Replay::Kind::NoStroke:
        // The best of the variants played, so one lucky seed or screen is enough to count a star
        // as free.
        f.freeStars = std::max(f.freeStars, o.stars);
        break;
      case Replay::Kind::Nudged: {
        Fairness& fair = f.fairness[r.fairness];
        ++fair.total;
        fair.wins += o.won && (!fair.forStars || o.stars == o.starTotal) ? 1 : 0;
        break;
      }
      case Replay::Kind::Pool:
        if (!own && o.won) {
          set.pool[r.source].wins.push_back(r.level);
          ++f.foreignStrokeWins;
        }
        if (o.won) {
          // Goes through every stored solution with this stroke, not just the one the pool entry
          // is named after. If levels 3 and 8 store the same stroke, the entry belongs to 3, yet
          // its win on 3 must still record that 8's solution wins there.
          for (std::size_t s : singles[r.source]) {
            if (stored[s].level != r.level) duplicates.insert({r.level, stored[s].level});
          }
        }
        break;
      case Replay::Kind::Found:
        break;
    }
  }
  for (const auto& [won, by] : duplicates) set.levels[at[won]].wonByStoredOf.push_back(by);
  for (const LevelFigures& f : set.levels) {
    // A level whose start or target region is unknown takes part in no pair.
    if (f.startRegion >= 0 && f.targetRegion >= 0)
      set.regionPairs[{f.startRegion, f.targetRegion}].push_back(f.level);
  }
  return set;
}

// Levels without a proof are left out, so ranks run over the proved levels only, and a low rank
// means an easy level.
Ranking SetDifficulty(const ProofFile& proof, const std::vector<int>& levels) {
  Ranking r;
  std::vector<int> proved;
  std::vector<double> number, score;
  for (int level : levels) {
    auto p = proof.find(level);
    if (p == proof.end()) continue;
    // The fewest strokes first (none found within three counts as more), then the plays.
    const int strokes = p->second.fewest ? p->second.fewest : 4;
    proved.push_back(level);
    number.push_back(level);
    // The factor puts the stroke count first for any play count below 1e9: 2 strokes with 50 plays
    // score 2000000050, behind 1 stroke with 9000 plays at 1000009000.
    score.push_back(strokes * 1e9 + p->second.PlainPlays());
  }
  const std::vector<double> ranks = Ranks(score);
  for (std::size_t i = 0; i < proved.size(); ++i) r.rank[proved[i]] = ranks[i];
  r.spearman = Spearman(number, score);
  std::map<int, std::vector<double>> chapters;
  // Levels 1 to 12 fall in chapter 0 and 13 to 24 in chapter 1. A chapter without any proved level
  // adds no median, so a place in `chapterMedians` is a chapter number only when none is missing
  // before it.
  for (const auto& [level, rank] : r.rank)
    chapters[(level - 1) / kLevelsPerChapter].push_back(rank);
  for (const auto& [chapter, ranks] : chapters) r.chapterMedians.push_back(Median(ranks));
  return r;
}

nlohmann::json ToJson(const SetFigures& figures, const ProofFile& proof,
                      const std::vector<int>& levels) {
  // Ranked once for the whole set; a level that has a proof but is not in `levels` gets rank 0
  // below.
  const Ranking ranking = SetDifficulty(proof, levels);
  nlohmann::json out;
  nlohmann::json perLevel = nlohmann::json::array();
  for (const LevelFigures& f : figures.levels) {
    nlohmann::json fairness = nlohmann::json::array();
    for (const Fairness& x : f.fairness) {
      fairness.push_back(
          {{"file", x.file},
           {"screen", std::to_string(x.screen.width) + "x" + std::to_string(x.screen.height)},
           {"wins", x.wins},
           {"tries", x.total},
           {"share", x.share()},
           {"lower95", x.lower()},
           {"passes", x.Passes()}});
    }
    nlohmann::json j{{"level", f.level},
                     {"start", RegionName(f.startRegion)},
                     {"target", RegionName(f.targetRegion)},
                     {"kinds", f.kinds},
                     {"freeStars", f.freeStars},
                     {"plainWinStars", f.plainStars ? nlohmann::json(*f.plainStars) : nullptr},
                     {"replayFaults", f.replayFaults},
                     {"fairness", fairness},
                     {"winningPlays", f.winningPlays},
                     {"kindTouches", f.kindTouches},
                     {"foreignStrokeWins", f.foreignStrokeWins},
                     {"wonByStoredSolutionsOf", f.wonByStoredOf}};
    if (f.introduces) {
      j["introduces"] = *f.introduces;
      j["introducedTouchShare"] = f.TouchShare(*f.introduces);
    }
    if (auto p = proof.find(f.level); p != proof.end()) {
      const Proof& x = p->second;
      // The hash is worked out again from the files on disk, so `current` turns false once the
      // layout or a stored solution has changed since the proof was made.
      j["proof"] = {{"hash", x.hash},
                    {"current", x.hash == LevelHash(f.level)},
                    {"budget", x.budget},
                    {"fewestStrokes", x.fewest},
                    {"playsToFind", x.PlainPlays()},
                    {"playsToFindEveryStar", x.StarPlays()},
                    {"starToPlainRatio", x.PlainPlays() > 0 ? x.StarPlays() / x.PlainPlays() : 0},
                    {"difficultyRank", ranking.rank.count(f.level) ? ranking.rank.at(f.level) : 0}};
    }
    perLevel.push_back(std::move(j));
  }
  nlohmann::json pool = nlohmann::json::array();
  for (const PoolStroke& s : figures.pool) {
    pool.push_back({{"level", s.level},
                    {"source", s.source},
                    {"stroke", s.stroke},
                    {"tap", s.tapTime},
                    {"winsOtherLevels", s.wins}});
  }
  nlohmann::json pairs = nlohmann::json::array();
  for (const auto& [pair, list] : figures.regionPairs) {
    pairs.push_back(
        {{"start", RegionName(pair.first)}, {"target", RegionName(pair.second)}, {"levels", list}});
  }
  out["levels"] = perLevel;
  out["pool"] = pool;
  out["regionPairs"] = pairs;
  out["spearman"] = ranking.spearman;
  out["chapterMedianRanks"] = ranking.chapterMedians;
  return out;
}

}  // namespace linefall::solver
