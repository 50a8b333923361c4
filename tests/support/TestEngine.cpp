/*
 * Builds an engine on the desktop platform for a test, with its data in a temporary folder of its
 * own. The constructor silences and empties the log, fills in the engine's options and switches
 * the network on; Run and Frames then advance the engine tick by tick. The log's echo is shared by
 * the whole process, so the destructor turns it back on.
 */
#include "support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <fstream>

#include "app/desktop/DesktopPlatform.h"
#include "platform/app/BuildInfo.h"
#include "platform/log/Log.h"
#include "platform/net/Connectivity.h"
#include "platform/sdk/PlatformServices.h"

namespace lf::test {
namespace {
std::atomic<int> counter{0};
}

TempDir::TempDir() {
  // The process id keeps test programs running side by side apart, and the counter the folders
  // within one. An earlier process may have had the same id, hence the remove_all.
  path_ = std::filesystem::temp_directory_path() /
          ("linefall-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(LINEFALL_TEST_FIXTURES) / name;
}

TestEngine::TestEngine(TestEngineOptions options) {
  Log::Echo(false);
  Log::Clear();
  EngineOptions o;
  o.headless = !options.window;
  o.width = options.width;
  o.height = options.height;
  o.frameTime = options.frameTime;
  o.seed = options.seed;
  o.dataDir = dir_.path();
  o.contentDir = options.fixture.empty() ? std::filesystem::path(build::kContentDir)
                                         : FixturePath(options.fixture);
  o.assetDir = build::kAssetDir;
  o.assets = options.assets;
  engine_ = std::make_unique<Engine>(o, linefall::MakeDesktopPlatform(o));
  // Online, whatever the machine running the tests says; connectivity tests say otherwise.
  std::string why;
  engine_->capabilities().SwitchNetwork(true, why);
}

TestEngine::~TestEngine() {
  // The engine goes while the echo is still off, so that anything it logs on its way out stays
  // quiet too.
  engine_.reset();
  Log::Echo(true);
}

void TestEngine::Run(double seconds) {
  const double end = engine_->clock().Now() + seconds;
  // The 1e-9 below absorbs rounding in the summed frame times, which could otherwise cost one
  // extra tick at the end.
  do {
    engine_->Tick();
  } while (engine_->clock().Now() + 1e-9 < end);
}

void TestEngine::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_->Tick();
}

}  // namespace lf::test
