// Opening the menus: the level grid (60 buttons and their pop-in) and the shop (16 tiles), each
// a scene load plus its first frame, headless, with and without drawing that frame (1080x1920).
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"

namespace {

using namespace lf;
using namespace linefall;

// Has every frame drawn, as a screenshot would, so the first frame's cost includes its picture.
struct Drawn final : FrameObserver {
  bool WantsPicture() override { return true; }
};

struct Menus {
  Menus() { engine->Tick(); }
  void Open(benchmark::State& state, const char* scene) {
    Drawn drawn;
    if (state.range(0) != 0) engine->SetObserver(&drawn);
    SceneManager& scenes = engine->scenes();
    const int index = scenes.IndexOf(scene);
    for (auto _ : state) {
      scenes.LoadNow(index);
      engine->Tick();
    }
    engine->SetObserver(nullptr);
  }
  bench::BenchEngine game{"menus", bench::GameStart{"Home"}};
  std::unique_ptr<Engine>& engine = game.engine;
};

void OpenLevelSelection(benchmark::State& state) {
  Menus menus;
  menus.Open(state, "LevelSelection");
  state.SetLabel(state.range(0) ? "60 buttons, pop-in started, frame drawn"
                                : "60 buttons, pop-in started, nothing drawn");
}
BENCHMARK(OpenLevelSelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void OpenShop(benchmark::State& state) {
  Menus menus;
  menus.Open(state, "Shop");
  state.SetLabel(state.range(0) ? "16 tiles, frame drawn" : "16 tiles, nothing drawn");
}
BENCHMARK(OpenShop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
