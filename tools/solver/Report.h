// The level report: for every level of the catalogue, how many strokes win it and take every
// star, how often random strokes win, how robust its stored solutions are, and whether it is
// won with no stroke or by accident; a Markdown table and a contact sheet of first frames.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/solver/Lab.h"

namespace linefall::solver {

// The levels (from 1) whose catalogue entry has a layout.
std::vector<int> LevelsWithLayouts(Lab& lab);

// The shipped solutions of a level: level-NN.txt and, where there is one, level-NN-stars.txt.
std::vector<std::filesystem::path> StoredSolutions(int level);

struct StoredCheck {
  std::filesystem::path file;
  bool wins = false;      // replayed as stored
  bool allStars = false;  // and took every star
  bool forStars = false;  // a -stars solution, there to take every star
  // Share of nudged replays that win (for a -stars solution: that win with every star).
  std::optional<double> robustness;
  std::string error;
};
// Replayed on `screen`.
std::vector<StoredCheck> CheckStored(Lab& lab, int level, int tries, std::uint64_t seed,
                                     Screen screen = {});
// One solution script of the level, replayed on `screen` as written and nudged `tries` times.
StoredCheck CheckSolution(Lab& lab, int level, const std::filesystem::path& file, bool forStars,
                          int tries, std::uint64_t seed, Screen screen = {});

struct ReportOptions {
  std::filesystem::path out;
  double seconds = 20;  // solver budget per search
  int tries = 100;      // random attempts per difficulty figure
  int nudges = 20;      // nudged replays per stored solution
  std::uint64_t seed = 1;
  std::vector<int> levels;  // empty: every level with a layout
};
// Writes out/levels.md, out/contact-sheet.png and the solutions found (out/solutions/).
// False when something could not be written.
bool WriteReport(Lab& lab, const ReportOptions& options, std::ostream& progress);

// One PNG of the given first-frame pictures in a grid, each with its level number.
bool ContactSheet(const std::vector<int>& levels, const std::filesystem::path& shots,
                  const std::filesystem::path& png);

}  // namespace linefall::solver
