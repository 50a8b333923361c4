// A settled headless frame of the home screen and of the level grid, once their openings are
// over: with nothing pressed, what the interface costs a frame (its layout and the list of what
// it shows), with and without the frame drawn.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/Game.h"
#include "app/desktop/DesktopPlatform.h"
#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"

namespace {

using namespace lf;
using namespace linefall;

struct Drawn final : FrameObserver {
  bool WantsPicture() override { return true; }
};

void SettledFrame(benchmark::State& state, const char* scene) {
  Log::Echo(false);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("linefall-ui-bench-" + std::to_string(getpid()) + "-" + scene);
  std::filesystem::remove_all(dir);
  ResetRunState();
  EngineOptions o;
  o.dataDir = dir;
  o.contentDir = build::kContentDir;
  o.assetDir = build::kAssetDir;
  o.seed = 1;
  {
    Engine engine(o, linefall::MakeDesktopPlatform(o));
    RegisterGameTypes();
    StartGame(engine, std::string("Home"));
    engine.Tick();
    engine.scenes().LoadNow(engine.scenes().IndexOf(scene));
    for (int i = 0; i < 240; ++i) engine.Tick();  // past the pop-ins
    Drawn drawn;
    if (state.range(0) != 0) engine.SetObserver(&drawn);
    for (auto _ : state) engine.Tick();
    engine.SetObserver(nullptr);
  }
  std::filesystem::remove_all(dir);
  state.SetLabel(state.range(0) ? "frame drawn" : "nothing drawn");
}

void HomeSettledFrame(benchmark::State& state) { SettledFrame(state, "Home"); }
BENCHMARK(HomeSettledFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LevelGridSettledFrame(benchmark::State& state) { SettledFrame(state, "LevelSelection"); }
BENCHMARK(LevelGridSettledFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
