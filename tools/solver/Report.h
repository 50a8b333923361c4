// The stored solutions and their replays, and the level report: every measure of the set
// (Measures.h) with the gate's broken rules, as a Markdown table, as JSON and with a contact
// sheet of first frames.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/solver/Gate.h"
#include "tools/solver/Lab.h"

namespace linefall::solver {

// The levels (from 1) whose catalogue entry has a layout.
std::vector<int> LevelsWithLayouts(Lab& lab);

// The shipped solutions of a level: level-NN.txt and, where there is one, level-NN-stars.txt.
std::vector<std::filesystem::path> StoredSolutions(int level);

// The attempt of a solution script on file; none (with `error`) when it cannot be read or
// holds more than a tap to start and strokes.
std::optional<Attempt> ReadSolution(const std::filesystem::path& file, int level,
                                    std::string& error);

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
  int plays = 6000;  // search plays per stroke count and seed when proving
  MeasureOptions measures;
  std::vector<int> levels;  // empty: every level with a layout
  // Proved afresh (the full measures); otherwise the proof files are read.
  bool prove = true;
};

// Everything measured on a set of levels, and the gate's verdict on it.
struct SetReport {
  std::vector<int> levels;
  bool wholeSet = false;  // every level of the catalogue
  ProofFile proof;
  SetFigures figures;
  std::vector<Broken> broken;
  double seconds = 0;
  std::string error;  // the proofs could not be read
};
SetReport MeasureLevels(Lab& lab, const ReportOptions& options, std::ostream& progress);

// Writes out/levels.md, out/levels.json, out/contact-sheet.png and the solver's finds
// (out/solutions/). False when something could not be written.
bool WriteReport(Lab& lab, const SetReport& report, const ReportOptions& options);

// One PNG of the given first-frame pictures in a grid, each with its level number.
bool ContactSheet(const std::vector<int>& levels, const std::filesystem::path& shots,
                  const std::filesystem::path& png);

}  // namespace linefall::solver
