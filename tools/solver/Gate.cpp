/*
 * Compares the measured figures and the stored proofs of a level set with the gate's thresholds
 * and turns each breach into a line of text. CheckGate goes from single levels, shared strokes and
 * region pairs to the counts and rankings of the whole set, and carries on after a breach, so one
 * call gives the full list. It knows nothing of which rules are enforced: EnforcedRules parses
 * that choice separately, and the rule name in each Broken links the two.
 */
#include "tools/solver/Gate.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace linefall::solver {
namespace {

std::string List(const std::vector<int>& levels) {
  std::string out;
  for (int level : levels) out += (out.empty() ? "" : ", ") + std::to_string(level);
  return out;
}

std::string Share(double share) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << share * 100 << " %";
  return out.str();
}

}  // namespace

// `levels` limits the proof checks and the counts over the whole set, while the pool, the region
// pairs and the level figures are taken from `figures` as they come. Without `wholeSet` the
// star-search rule is skipped too; the regions rule still runs, although it reports level 0.
std::vector<Broken> CheckGate(const SetFigures& figures, const ProofFile& proof,
                              const std::vector<int>& levels, bool wholeSet) {
  std::vector<Broken> broken;
  // Level 0 stands for the set and gets no prefix; level 7 gives "level 7: not proved ...".
  auto add = [&](const char* rule, int level, std::string line) {
    broken.push_back({rule, level, (level ? "level " + std::to_string(level) + ": " : "") + line});
  };

  for (int level : levels) {
    auto p = proof.find(level);
    if (p == proof.end()) {
      add("proof", level,
          "not proved (linefall_solver prove --level " + std::to_string(level) + ")");
    } else if (p->second.hash != LevelHash(level)) {
      // A proof holds only for the layout and solutions it was made from, which the stored hash
      // pins down. A stale proof is reported here but still enters the star-search and strokes
      // counts below, whereas a level with no proof is absent from them.
      add("proof", level,
          "its layout or solutions changed since it was proved (linefall_solver prove --level " +
              std::to_string(level) + ")");
    }
  }
  for (const PoolStroke& s : figures.pool) {
    // Two other levels pass, a third breaks the rule.
    if (static_cast<int>(s.wins.size()) > kMostOtherWins)
      add("universal", s.level,
          "a stroke of " + s.source + " wins " + std::to_string(s.wins.size()) + " other levels (" +
              List(s.wins) + "), more than " + std::to_string(kMostOtherWins));
  }
  for (const auto& [pair, list] : figures.regionPairs) {
    if (static_cast<int>(list.size()) > kMostPerRegionPair)
      add("regions", 0,
          std::to_string(list.size()) + " levels start " + RegionName(pair.first) +
              " with the target " + RegionName(pair.second) + " (" + List(list) + "), more than " +
              std::to_string(kMostPerRegionPair));
  }
  for (const LevelFigures& f : figures.levels) {
    // Filed under the level whose solutions win, not the one being won: if level 5's solutions win
    // level 9, the line belongs to level 5.
    for (int by : f.wonByStoredOf)
      add("near-duplicate", by, "its stored solutions win level " + std::to_string(f.level));
    if (f.freeStars > 0)
      add("free-stars", f.level,
          "a tap with no stroke takes " + std::to_string(f.freeStars) + " star(s)");
    if (f.plainStars && *f.plainStars > kMostPlainWinStars)
      add("plain-stars", f.level,
          "the plain stored win takes " + std::to_string(*f.plainStars) + " stars, more than " +
              std::to_string(kMostPlainWinStars));
    // Replay faults have no rule name of their own, so switching off "fairness" covers them as
    // well.
    for (const std::string& fault : f.replayFaults) add("fairness", f.level, fault);
    for (const Fairness& x : f.fairness) {
      // With no nudged replays there is no share to judge, so such an entry is passed over.
      if (x.Passes() || x.total == 0) continue;
      add("fairness", f.level,
          x.file + " wins " + Share(x.share()) + (x.forStars ? " with every star" : "") + " of " +
              std::to_string(x.total) + " nudged replays at " + std::to_string(x.screen.width) +
              "x" + std::to_string(x.screen.height) + " (95 % lower bound " + Share(x.lower()) +
              "), under " + Share(x.forStars ? kFairStarShare : kFairShare));
    }
    // A kind that HazardKind recognises is exempt from having to be touched by winning plays.
    if (f.introduces && !HazardKind(*f.introduces) &&
        f.TouchShare(*f.introduces) < kIntroducedTouch)
      add("introduced", f.level,
          "it introduces the " + *f.introduces + ", but only " +
              Share(f.TouchShare(*f.introduces)) + " of " + std::to_string(f.winningPlays) +
              " winning plays touch one");
  }
  if (!wholeSet) return broken;

  // Every star may come cheap on a few levels, so long as it is a choice on most.
  std::vector<int> cheapStars;
  int starChoices = 0;
  for (const auto& [level, p] : proof) {
    // The proof file may hold levels outside the set being checked; they must not help to reach
    // the minimum.
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) continue;
    // With 10 plain plays, 30 for every star count as a choice and 29 do not. Multiplying rather
    // than dividing keeps a plain count of zero harmless.
    if (p.StarPlays() >= kStarSearchFactor * p.PlainPlays())
      ++starChoices;
    else
      cheapStars.push_back(level);
  }
  if (starChoices < kStarSearchLevels)
    add("star-search", 0,
        "every star takes " + std::to_string(static_cast<int>(kStarSearchFactor)) +
            " times the plain win's plays to find on " + std::to_string(starChoices) +
            " levels, fewer than " + std::to_string(kStarSearchLevels) + " (not on " +
            List(cheapStars) + ")");

  int two = 0, three = 0;
  for (const auto& [level, p] : proof) {
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) continue;
    // No win found within three strokes counts as needing at least three.
    two += p.fewest != 1 ? 1 : 0;
    // The counts overlap: fewest values of 1, 2, 3 and 0 give two = 3 and three = 2.
    three += p.fewest == 0 || p.fewest >= 3 ? 1 : 0;
  }
  if (two < kTwoStrokeLevels)
    add("strokes", 0,
        std::to_string(two) + " levels need two or more strokes, fewer than " +
            std::to_string(kTwoStrokeLevels));
  if (three < kThreeStrokeLevels)
    add("strokes", 0,
        std::to_string(three) + " levels need three strokes, fewer than " +
            std::to_string(kThreeStrokeLevels));
  const Ranking ranking = SetDifficulty(proof, levels);
  if (ranking.spearman < kLeastSpearman) {
    std::ostringstream line;
    line << std::fixed << std::setprecision(2) << "difficulty rises with the level number by "
         << ranking.spearman << " (Spearman), under " << kLeastSpearman;
    add("spearman", 0, line.str());
  }
  // Each chapter is held against the one before it, and an equal median breaks the rule too. `c`
  // counts from 0, so c = 1 is printed as chapter 2 against chapter 1; fewer than two chapters
  // leave nothing to compare.
  for (std::size_t c = 1; c < ranking.chapterMedians.size(); ++c) {
    if (ranking.chapterMedians[c] > ranking.chapterMedians[c - 1]) continue;
    std::ostringstream line;
    line << "chapter " << c + 1 << "'s median difficulty rank " << ranking.chapterMedians[c]
         << " is not above chapter " << c << "'s " << ranking.chapterMedians[c - 1];
    add("chapters", 0, line.str());
  }
  return broken;
}

// An empty set is a valid answer (nothing enforced) and differs from nullopt, which means a bad
// name. Names must match exactly: in "proof, regions" the second name starts with a space and is
// refused. Repeated names merge, and `error` is written only on failure.
std::optional<std::set<std::string>> EnforcedRules(const std::string& value, std::string& error) {
  if (value == "all") return std::set<std::string>(kGateRules.begin(), kGateRules.end());
  std::set<std::string> rules;
  if (value == "none") return rules;
  std::stringstream list(value);
  for (std::string rule; std::getline(list, rule, ',');) {
    if (std::find(kGateRules.begin(), kGateRules.end(), rule) == kGateRules.end()) {
      error = "'" + rule + "' is not a rule of the gate";
      return std::nullopt;
    }
    rules.insert(rule);
  }
  return rules;
}

}  // namespace linefall::solver
