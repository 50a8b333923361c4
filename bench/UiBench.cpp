// A settled headless frame of the home screen and of the level grid, once their openings are
// over: with nothing pressed, what the interface costs a frame (its layout and the list of what
// it shows), with and without the frame drawn.
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"

namespace {

using namespace lf;
using namespace linefall;

struct Drawn final : FrameObserver {
  bool WantsPicture() override { return true; }
};

void SettledFrame(benchmark::State& state, const char* scene) {
  {
    bench::BenchEngine game(std::string("ui-") + scene, bench::GameStart{"Home"});
    Engine& engine = *game.engine;
    engine.scenes().LoadNow(engine.scenes().IndexOf(scene));
    for (int i = 0; i < 240; ++i) engine.Tick();  // past the pop-ins
    Drawn drawn;
    if (state.range(0) != 0) engine.SetObserver(&drawn);
    for (auto _ : state) engine.Tick();
    engine.SetObserver(nullptr);
  }
  state.SetLabel(state.range(0) ? "frame drawn" : "nothing drawn");
}

void HomeSettledFrame(benchmark::State& state) { SettledFrame(state, "Home"); }
BENCHMARK(HomeSettledFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LevelGridSettledFrame(benchmark::State& state) { SettledFrame(state, "LevelSelection"); }
BENCHMARK(LevelGridSettledFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
