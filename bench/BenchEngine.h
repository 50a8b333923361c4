// What the benchmarks start from: a headless engine on the shipped content, with a data folder
// of its own that goes with it, either alone or with the game started on a scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/BuildInfo.h"
#include "platform/engine/Engine.h"

namespace linefall::bench {

// The game as a benchmark starts it: on `scene`, with level `level` (counted from 1) to play.
struct GameStart {
  std::string scene;
  int level = 1;
};

struct BenchEngine {
  // The engine alone on `content`, its first frame run.
  explicit BenchEngine(const std::string& name,
                       const std::filesystem::path& content = lf::build::kContentDir);
  // The game from a fresh run, seeded with 1, started as `start` says, its first frame run.
  BenchEngine(const std::string& name, const GameStart& start);
  ~BenchEngine();
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  std::filesystem::path dir;
  std::unique_ptr<lf::Engine> engine;
};

}  // namespace linefall::bench
