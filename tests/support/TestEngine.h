// A headless engine for tests: a fresh data folder per engine, the game's content and built
// assets (or a fixture content folder), and helpers to step frames.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace lf::test {

// A folder under the system's temporary folder, removed when this goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The lines of a text file, in order (none when it cannot be read).
std::vector<std::string> ReadLines(const std::filesystem::path& file);

struct TestEngineOptions {
  // Content folder: the game's own by default; tests/fixtures/<name> when given.
  std::string fixture{};
  int width = 1080, height = 1920;
  std::uint64_t seed = 1;
  double frameTime = 1.0 / 60.0;
  bool window = false;  // a real window (frames then take the wall clock's time)
  std::shared_ptr<AssetDatabase> assets{};  // content already read, to share (EngineOptions)
};

class TestEngine {
 public:
  explicit TestEngine(TestEngineOptions options = {});
  ~TestEngine();

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  // Runs frames until `seconds` of game time have passed (at least one frame).
  void Run(double seconds);
  void Frames(int count);

 private:
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

std::filesystem::path FixturePath(const std::string& name);

}  // namespace lf::test
