// One accessor write with the save that follows it, on a store the size of a well-played game.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchEngine.h"
#include "game/core/Constance.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// 60 won-flags, 180 stars, 30 shop items with their advert counts, and the fixed keys.
void FillLikeAWellPlayedGame(lf::Store& store) {
  for (int level = 0; level < 60; ++level) {
    store.SetInt(linefall::Constance::LevelCompletedKey(level), 1);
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

// Another process that opens `file` and holds its write lock (a transaction begun and left
// open) until `release` is closed; its process id, once it holds the lock, or -1.
pid_t HoldWriteLock(const fs::path& file, int& release) {
  int held[2];
  int wait[2];
  if (pipe(held) != 0) return -1;
  if (pipe(wait) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(held[0]);
    close(wait[1]);
    sqlite3* db = nullptr;
    char byte = 0;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
        write(held[1], &byte, 1) == 1) {
      while (read(wait[0], &byte, 1) > 0) {
      }
    }
    _exit(0);
  }
  close(held[1]);
  close(wait[0]);
  char byte = 0;
  const bool holds = pid > 0 && read(held[0], &byte, 1) == 1;
  close(held[0]);
  release = wait[1];
  return holds ? pid : -1;
}

// A level in play, with a coin write and its save in every frame, while another program holds
// the store's write lock: the longest frame, and whether the saves land once the lock is let go.
void FramesWhileAnotherProgramHoldsTheStore(benchmark::State& state) {
  linefall::bench::BenchEngine game("locked-store", {"GamePlay", 1});
  lf::Engine& engine = *game.engine;
  int release = -1;
  const pid_t holder = HoldWriteLock(engine.store().File(), release);
  if (holder < 0) {
    state.SkipWithError("no process could hold the store's lock");
    return;
  }
  double longest = 0;
  int coins = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    linefall::Constance::Points(++coins);
    engine.Tick();
    longest = std::max(
        longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  close(release);
  waitpid(holder, nullptr, 0);
  for (int frame = 0; frame < 3; ++frame) engine.Tick();
  state.counters["longest_frame_ms"] = longest;
  state.counters["landed_after_release"] = engine.store().Pending() ? 0 : 1;
}
BENCHMARK(FramesWhileAnotherProgramHoldsTheStore)->Unit(benchmark::kMillisecond)->Iterations(20);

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
