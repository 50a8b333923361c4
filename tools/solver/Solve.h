// The solver and the level measures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/solver/Lab.h"

namespace linefall::solver {

struct SolveOptions {
  int level = 1;
  int strokes = 1;        // at most this many
  bool allStars = false;  // the win must take every star
  double seconds = 60;    // wall-clock budget
  int maxPlays = 0;  // and a budget of search plays, which no machine's speed changes (0: none)
  std::uint64_t seed = 1;
  Screen screen;  // searched on, then verified on the tests' screens too
  // When above 0: a solution found is nudged this many times, and the search goes on until the
  // budget is spent for one that wins at least `fair` of its nudged tries.
  int robustTries = 0;
  double fair = 0.8;
  // Played first, and searched around like any near miss (a stored solution to make robust).
  std::vector<Attempt> from;
};

struct Solution {
  bool found = false;
  Attempt attempt;
  Outcome outcome;
  double seconds = 0;                // until it was found
  int plays = 0;                     // attempts played
  std::optional<double> robustness;  // share of nudged tries won
};

// The screens and seeds the tests replay solutions on; a solution must win on all of them.
std::vector<Attempt> Variants(const Attempt& attempt);

// The level played with no stroke on the screen, its ball's path recorded.
Outcome Probe(Lab& lab, int level, Screen screen = {});

Solution Solve(Lab& lab, const SolveOptions& options);

// Nudges of a stroke: end points up to 5 px at the reference screen, start up to a frame.
inline constexpr double kNudgePixels = 5;
inline constexpr int kNudgeFrames = 1;

// The share of `tries` nudged replays of the attempt that win (taking every star, with
// `allStars`).
double Robustness(Lab& lab, const Attempt& attempt, int tries, std::uint64_t seed,
                  bool allStars = false);

struct Difficulty {
  double oneStroke = 0, twoStrokes = 0;  // share of random attempts that win
  int accidents = 0;                     // wins of random strokes drawn in the first second
  int tries = 0;
  int noStrokeWins = 0;  // of the seeds the tests use
};
Difficulty MeasureDifficulty(Lab& lab, int level, int tries, std::uint64_t seed);

}  // namespace linefall::solver
