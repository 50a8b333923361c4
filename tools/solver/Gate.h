// The gate over a level set: every rule of the level plan checked against the measures, one line
// per broken rule and level. Rules can be switched off one by one (reported, but not failing),
// so that a set still being designed can run the gate before it is held to every rule.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/solver/Measures.h"

namespace linefall::solver {

// The rules, by the names the --enforce option takes.
inline const std::vector<std::string> kGateRules{
    "proof",       "universal", "regions",    "near-duplicate", "free-stars", "plain-stars",
    "star-search", "fairness",  "introduced", "strokes",        "spearman",   "chapters"};

struct Broken {
  std::string rule;
  int level = 0;  // 0: a rule of the whole set
  std::string line;
};

// Thresholds of the rules.
inline constexpr int kMostOtherWins = 2;          // levels other than its own a stroke may win
inline constexpr int kMostPerRegionPair = 8;      // levels sharing a start and target region
inline constexpr int kMostPlainWinStars = 1;      // stars the plain stored win may take
inline constexpr double kStarSearchFactor = 3;    // every-star plays over plain plays, at least
inline constexpr int kStarSearchLevels = 40;      // levels where every star takes that much more
inline constexpr double kIntroducedTouch = 0.95;  // winning plays that touch an introduced kind
inline constexpr int kTwoStrokeLevels = 24, kThreeStrokeLevels = 8;
inline constexpr double kLeastSpearman = 0.6;

// Every broken rule. The rules of the whole set (strokes, spearman, chapters) are checked only
// when `wholeSet`.
std::vector<Broken> CheckGate(const SetFigures& figures, const ProofFile& proof,
                              const std::vector<int>& levels, bool wholeSet);

// The rules an --enforce value names ("all", "none" or a comma-separated list); none (with
// `error`) for a name that is not a rule.
std::optional<std::set<std::string>> EnforcedRules(const std::string& value, std::string& error);

}  // namespace linefall::solver
