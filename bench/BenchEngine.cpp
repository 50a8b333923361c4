/*
 * Builds and tears down the engine that a benchmark runs. Each constructor first clears a folder
 * named for the benchmark and the process, then makes the engine on it and runs one Tick.
 */
#include "bench/BenchEngine.h"

#include <unistd.h>

#include "app/Game.h"
#include "app/desktop/DesktopPlatform.h"
#include "game/core/GameRun.h"
#include "platform/log/Log.h"

namespace linefall::bench {
namespace {

std::filesystem::path FreshDir(const std::string& name) {
  lf::Log::Echo(false);
  auto dir = std::filesystem::temp_directory_path() /
             ("linefall-" + name + "-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

lf::EngineOptions Options(const std::filesystem::path& dir, const std::filesystem::path& content) {
  lf::EngineOptions o;
  o.dataDir = dir;
  o.contentDir = content;
  o.assetDir = lf::build::kAssetDir;
  return o;
}

}  // namespace

BenchEngine::BenchEngine(const std::string& name, const std::filesystem::path& content)
    : dir(FreshDir(name)) {
  const lf::EngineOptions o = Options(dir, content);
  engine = std::make_unique<lf::Engine>(o, MakeDesktopPlatform(o));
  engine->Tick();
}

BenchEngine::BenchEngine(const std::string& name, const GameStart& start) : dir(FreshDir(name)) {
  lf::EngineOptions o = Options(dir, lf::build::kContentDir);
  o.seed = 1;
  engine = std::make_unique<lf::Engine>(o, MakeDesktopPlatform(o));
  RegisterGameTypes();
  // The run counts levels from 0, so level 12 is stored as 11.
  GameRun::Of(engine->world()).level = start.level - 1;
  StartGame(*engine, start.scene);
  engine->Tick();
}

BenchEngine::~BenchEngine() {
  // Members outlive this body, so without the reset the engine would still exist while its folder
  // is deleted.
  engine.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace linefall::bench
