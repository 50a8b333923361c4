// Plays levels on a pool of worker processes: what the solver, the measures and the report ask
// for, each play in a fresh headless engine of its worker.
#pragma once

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/solver/Trial.h"
#include "tools/solver/Workers.h"

namespace linefall::solver {

class Lab {
 public:
  explicit Lab(int workers = Workers::DefaultCount());
  ~Lab();

  int Count() const { return workers_.Count(); }
  int Busy() const { return workers_.Busy(); }
  bool Submit(std::uint64_t id, const Attempt& attempt);
  // The next finished play; a play whose worker died comes back with its failure set.
  std::pair<std::uint64_t, Outcome> Next();

  std::vector<Outcome> PlayAll(const std::vector<Attempt>& attempts);
  Outcome PlayOne(const Attempt& attempt) { return PlayAll({attempt}).front(); }

  std::vector<bool> CatalogueLayouts();
  // PNGs of the first frame of the given levels; false where one could not be written.
  std::vector<bool> Snapshots(const std::vector<int>& levels, int width, int height,
                              const std::filesystem::path& dir);
  static std::filesystem::path SnapshotFile(const std::filesystem::path& dir, int level);

 private:
  std::filesystem::path scratch_;
  Workers workers_;
};

// Draws strokes for attempts: around a ball's path (where the ball will be, drawn a moment
// before it gets there), anywhere on the screen, or near an earlier attempt's.
class Sampler {
 public:
  // `probe`: the level played with no stroke (its path, view and scale).
  Sampler(const Outcome& probe, std::uint64_t seed);

  double Uniform(double low, double high);
  // A stroke drawn no earlier than `earliest` somewhere the ball of `path` passes later; none
  // when the ball passes no point on screen late enough.
  std::optional<Stroke> AroundPath(const std::vector<PathPoint>& path, double earliest);
  // A stroke anywhere on the screen, started between `from` and `to`.
  Stroke Anywhere(double from, double to);
  // Every stroke moved a little (a search step).
  Attempt Perturbed(const Attempt& attempt);
  // Every stroke's end points moved by up to `pixels` screen pixels on the probe's screen, and
  // its start by up to `frames` frames either way.
  Attempt Nudged(const Attempt& attempt, double pixels, int frames);

 private:
  lf::Vector2 Inside(lf::Vector2 p) const;
  Stroke Ordered(Stroke s, double earliest) const;

  Outcome probe_;
  std::mt19937_64 rng_;
};

// The earliest a first stroke is drawn: just after the tap to start.
inline constexpr double kAfterTap = 0.05;
// Frame time of every play.
inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace linefall::solver
