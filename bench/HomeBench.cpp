// The home screen's frame with and without its heading and PLAY's pulse: the difference is what
// the two animations cost a frame (the heading's keyframes and the pulse's tweens).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/Game.h"
#include "app/desktop/DesktopPlatform.h"
#include "game/level_objects/ButtonAnimation.h"
#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"
#include "platform/ui/SkeletonGraphic.h"

namespace {

using namespace lf;
using namespace linefall;

struct Home {
  explicit Home(bool animated) {
    Log::Echo(false);
    dir = std::filesystem::temp_directory_path() /
          ("linefall-home-bench-" + std::to_string(getpid()) + (animated ? "-a" : "-b"));
    std::filesystem::remove_all(dir);
    ResetRunState();
    EngineOptions o;
    o.dataDir = dir;
    o.contentDir = build::kContentDir;
    o.assetDir = build::kAssetDir;
    o.seed = 1;
    engine = std::make_unique<Engine>(o, linefall::MakeDesktopPlatform(o));
    RegisterGameTypes();
    StartGame(*engine, std::string("Home"));
    engine->Tick();
    if (!animated) {
      GameObject* heading = engine->world().Find("Canvas/Heading");
      GameObject* play = engine->world().Find("Canvas/Play");
      engine->world().Destroy(*heading->GetComponent<SkeletonGraphic>());
      engine->world().Destroy(*play->GetComponent<ButtonAnimation>());
    }
    // Past the step that was running: without the component no further one starts.
    for (int i = 0; i < 180; ++i) engine->Tick();
  }
  ~Home() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
};

void HomeFrame(benchmark::State& state) {
  Home home(state.range(0) != 0);
  for (auto _ : state) home.engine->Tick();
  state.SetLabel(state.range(0) ? "heading and pulse running" : "without them");
}
BENCHMARK(HomeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
