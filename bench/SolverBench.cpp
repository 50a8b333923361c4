// The level solver's throughput: simulated frames per second of plays spread over one worker
// process and over every core; and every level's stored solutions replayed in one process.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tools/solver/Report.h"
#include "tools/solver/Solve.h"

namespace {

using namespace linefall::solver;

// The same plays whatever the worker count: strokes drawn under the ball's path of level 12.
std::vector<Attempt> Plays(const Outcome& probe, int count) {
  Sampler sampler(probe, 11);
  std::vector<Attempt> plays;
  for (int i = 0; i < count; ++i) {
    Attempt a;
    a.level = 12;
    if (auto s = sampler.AroundPath(probe.path, a.tapTime + kAfterTap)) a.strokes.push_back(*s);
    plays.push_back(a);
  }
  return plays;
}

void SolverThroughput(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  Lab lab(workers);
  const std::vector<Attempt> plays = Plays(Probe(lab, 12), 40 * workers);
  double frames = 0;
  for (auto _ : state) {
    for (const Outcome& o : lab.PlayAll(plays)) frames += o.time / kFrame;
  }
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["plays_per_s"] = benchmark::Counter(
      static_cast<double>(plays.size() * state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(workers) + " worker process(es), a fresh engine per play");
}
BENCHMARK(SolverThroughput)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReplayEveryStoredSolutionInOneProcess(benchmark::State& state) {
  // The catalogue's levels, asked of one worker, then every solution played here.
  std::vector<int> levels;
  {
    Lab lab(1);
    levels = LevelsWithLayouts(lab);
  }
  std::vector<Attempt> attempts;
  for (int level : levels) {
    for (const auto& file : StoredSolutions(level)) {
      std::string error;
      if (auto a = AttemptOf(Read(file), level, error)) attempts.push_back(*a);
    }
  }
  const auto dir = std::filesystem::temp_directory_path() /
                   ("linefall-solver-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    for (const Attempt& a : attempts) {
      if (!Play(a, dir).won) state.SkipWithError("a stored solution did not win");
    }
  }
  std::filesystem::remove_all(dir);
  state.counters["solutions"] = static_cast<double>(attempts.size());
  state.SetLabel(std::to_string(levels.size()) + " levels, each solution until its win");
}
BENCHMARK(ReplayEveryStoredSolutionInOneProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
