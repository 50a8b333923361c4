// The home screen's frame with and without its heading and PLAY's pulse: the difference is what
// the two animations cost a frame (the heading's keyframes and the pulse's tweens).
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "game/level_objects/ButtonAnimation.h"
#include "platform/ui/SkeletonGraphic.h"

namespace {

using namespace lf;
using namespace linefall;

struct Home {
  explicit Home(bool animated) : game(animated ? "home-a" : "home-b", bench::GameStart{"Home"}) {
    if (!animated) {
      GameObject* heading = engine->world().Find("Canvas/Heading");
      GameObject* play = engine->world().Find("Canvas/Play");
      engine->world().Destroy(*heading->GetComponent<SkeletonGraphic>());
      engine->world().Destroy(*play->GetComponent<ButtonAnimation>());
    }
    // Past the step that was running: without the component no further one starts.
    for (int i = 0; i < 180; ++i) engine->Tick();
  }
  bench::BenchEngine game;
  std::unique_ptr<Engine>& engine = game.engine;
};

void HomeFrame(benchmark::State& state) {
  Home home(state.range(0) != 0);
  for (auto _ : state) home.engine->Tick();
  state.SetLabel(state.range(0) ? "heading and pulse running" : "without them");
}
BENCHMARK(HomeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
