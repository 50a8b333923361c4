// One accessor write with the save that follows it, on a store the size of a well-played game.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/core/Constance.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// 60 won-flags, 180 stars, 30 shop items with their advert counts, and the fixed keys.
void FillLikeAWellPlayedGame(lf::Store& store) {
  // With the shop items and the seven fixed keys below, this makes 60 + 180 + 60 + 7 = 307 keys.
  for (int level = 0; level < 60; ++level) {
    store.SetInt("LevelComPlete" + std::to_string(level), 1);
    for (int star = 1; star <= 3; ++star) {
      store.SetInt(std::to_string(level) + "Star" + std::to_string(star), 1);
    }
  }
  for (int item = 0; item < 30; ++item) {
    store.SetInt("Item" + std::to_string(item), 1);
    store.SetInt("AdItem" + std::to_string(item), 2);
  }
  store.SetInt("Points", 1000);
  store.SetInt("LevelComplete", 59);
  store.SetInt("Sounds", 1);
  store.SetInt("Music", 1);
  store.SetString("CurrentSkin", "DefaultSkin");
  store.SetString("CurrentBackground", "DefaultBackground");
  store.SetInt("MoreGameData", 1);
  // One save for the whole fill, before the timed loop starts.
  store.Save();
}

void AccessorWriteWithSave(benchmark::State& state, const fs::path& folder) {
  lf::Log::Echo(false);
  fs::path dir = folder / ("linefall-store-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    auto store = std::make_unique<lf::Store>(dir / "store.db");
    // Constance reads and writes through the main store, so this one must be in place before the
    // accessor is called.
    lf::Store::SetMain(store.get());
    FillLikeAWellPlayedGame(*store);
    state.counters["keys"] = static_cast<double>(store->Entries().size());
    int coins = 0;
    // The counter rises each time, so every write changes the stored value: the first replaces
    // 1000 with 1, the next writes 2.
    for (auto _ : state) linefall::Constance::Points(++coins);
    if (linefall::Constance::Points() != coins) state.SkipWithError("the last write was lost");
    // The main store is a plain pointer here; it is cleared before the store is destroyed at the
    // end of the block.
    lf::Store::SetMain(nullptr);
  }
  fs::remove_all(dir);
  lf::Log::Echo(true);
}

// Gives 0 when the path cannot be examined.
dev_t DeviceOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

// The build folder is the parent of the folder holding this binary.
fs::path BuildFolder() {
  // With an error code the call does not throw on failure but returns an empty path, whose parents
  // are empty too. The registration below tests for that.
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

// Runs during static initialisation, so the benchmarks are registered before main. The build
// folder gets its own run only when it is on another device than the temporary folder.
const bool kRegistered = [] {
  fs::path tmp = fs::temp_directory_path();
  benchmark::RegisterBenchmark("AccessorWriteWithSave/tmp", AccessorWriteWithSave, tmp);
  fs::path build = BuildFolder();
  if (!build.empty() && DeviceOf(build) != DeviceOf(tmp)) {
    benchmark::RegisterBenchmark("AccessorWriteWithSave/build", AccessorWriteWithSave, build);
  }
  return true;
}();

}  // namespace
