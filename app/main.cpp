// linefall: the game, and its automation harness (see the README and --help).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/desktop/DesktopPlatform.h"
#include "app/desktop/StopSignals.h"
#include "game/core/EnumFields.h"
#include "game/gameplay/LevelData.h"
#include "platform/app/BuildInfo.h"
#include "platform/app/GameFolders.h"
#include "platform/app/StopRequest.h"
#include "platform/content/ContentLoader.h"
#include "platform/data/LocalFile.h"
#include "platform/data/Project.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteIndex.h"
#include "platform/store/Store.h"

namespace {

using namespace linefall;

// A script may replay a session frame by frame: an hour of a move at every frame is about 4 MB.
constexpr std::size_t kMaxScriptBytes = 64 << 20;

// Every level the game counts has a layout in the catalogue and a stored solution that wins it.
void CheckLevels(lf::AssetDatabase& db, const std::filesystem::path& contentDir,
                 std::vector<std::string>& errors) {
  // A catalogue that does not load has its line from the content check, rather than one for each
  // of its levels; one that is missing has this one.
  const LevelData* catalogue = db.Get<LevelData>("LevelData");
  if (!catalogue && !std::filesystem::exists(contentDir / "data" / "LevelData.json")) {
    errors.push_back("data/LevelData.json: no level catalogue, so no level has a layout");
  }
  for (int index = 0; index < LevelData::TOTAL_LEVELS; ++index) {
    const std::string level =
        "level " + std::to_string(index + 1) + " (index " + std::to_string(index) + ")";
    if (catalogue && !catalogue->GetLevel(index)) {
      errors.push_back("data/LevelData.json: " + level + " has no layout");
    }
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d.txt", index + 1);
    const std::filesystem::path solution = contentDir / "solutions" / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(solution, ec) ||
        std::filesystem::file_size(solution, ec) == 0) {
      errors.push_back("solutions/" + std::string(name) + ": " + level + " has no stored solution");
    }
  }
}

int CheckContent(const lf::GameFolders& folders) {
  const std::filesystem::path& contentDir = folders.content;
  std::string error;
  lf::ProjectSettings::Current() = lf::ProjectSettings::Load(contentDir / "project.json", error);
  std::vector<std::string> errors;
  if (!error.empty()) errors.push_back(error);
  lf::RegisterEngineTypes();
  RegisterGameTypes();
  lf::AssetDatabase db({contentDir, folders.assets});
  lf::RegisterEngineAssetKinds(db);
  const auto& scenes = lf::ProjectSettings::Current().scenes;
  for (std::string_view needed : lf::EnumNames<SceneName>::names) {
    if (std::find(scenes.begin(), scenes.end(), needed) == scenes.end()) {
      errors.push_back("project.json: the scene list lacks '" + std::string(needed) +
                       "', which the game opens");
    }
  }
  for (const auto& scene : scenes) {
    if (!std::filesystem::exists(contentDir / "scenes" / (scene + ".json"))) {
      errors.push_back("project.json: the scene '" + scene + "' has no file scenes/" + scene +
                       ".json");
    }
  }
  for (auto& e : lf::CheckContent(db)) errors.push_back(std::move(e));
  CheckLevels(db, contentDir, errors);
  // A picture the index does not cover still loads, at the cost of opening it: said all the same,
  // since the build writes the index with the pictures.
  for (auto& e : lf::SpriteIndex::Check(folders.assets)) errors.push_back(std::move(e));
  for (const auto& e : errors) std::cerr << e << '\n';
  if (errors.empty()) std::cout << "content: no errors\n";
  return errors.empty() ? 0 : 1;
}

int Run(const CommandLine& cl) {
  std::optional<lf::Script> script;
  if (cl.script) {
    lf::LocalFileError why;
    const std::optional<std::string> text = lf::ReadLocalFile(*cl.script, kMaxScriptBytes, why);
    if (!text) {
      std::cerr << "linefall: cannot read the script " << cl.script->string() << ": it " << why.why
                << '\n';
      return 2;
    }
    std::string error;
    script = lf::ParseScript(*text, cl.script->string(), std::filesystem::current_path(), error);
    if (!script) {
      std::cerr << "linefall: " << error << '\n';
      return 2;
    }
  }

  lf::EngineOptions options;
  options.headless = cl.headless;
  options.width = cl.width.value_or(cl.headless ? 1080 : 540);
  options.height = cl.height.value_or(cl.headless ? 1920 : 960);
  options.frameTime = cl.dt.value_or(1.0 / 60.0);
  options.seed = cl.seed.value_or(
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  options.dataDir = cl.dataDir.value_or(DefaultDataDir());
  options.settingsFile = cl.settings;
  const lf::GameFolders folders = lf::FindGameFolders();
  options.contentDir = folders.content;
  options.assetDir = folders.assets;
  options.silentAudio = cl.headless;
  options.launchLinks = !cl.headless;

  lf::Engine engine(options, MakeDesktopPlatform(options));
  RegisterGameTypes();

  if (cl.level && !LevelData::HasLayout(*cl.level - 1)) {
    int playable = 0;
    for (int i = 0; i < LevelData::TOTAL_LEVELS; ++i) playable += LevelData::HasLayout(i);
    std::cerr << "linefall: level " << *cl.level << " has no layout yet; " << playable << " of the "
              << LevelData::TOTAL_LEVELS << " levels can be played\n";
    return 1;
  }
  // The layout is read now rather than by the scene, so that one that does not load stops the
  // run here, saying why, instead of opening the level selection.
  std::string why;
  if (cl.level && !LevelData::Catalogue()->GetLevel(*cl.level - 1, &why)) {
    std::cerr << "linefall: level " << *cl.level << " does not load: " << why << '\n';
    return 1;
  }
  if (!(cl.level ? StartLevel(engine, *cl.level - 1) : StartGame(engine, cl.scene))) return 1;

  std::optional<lf::Automation> automation;
  if (script) {
    automation.emplace(engine, std::move(*script), MakeAutomationHooks(engine));
    engine.SetObserver(&*automation);
  }

  // Headless runs end with their script (or at --until); an empty run is one frame.
  const bool endsWithScript = cl.headless && !cl.until;
  const auto framePeriod = std::chrono::microseconds(16667);
  auto nextFrame = std::chrono::steady_clock::now();
  while (!engine.QuitRequested() && !lf::StopRequested()) {
    engine.Tick();
    if (cl.until && engine.clock().Now() + 1e-9 >= *cl.until) break;
    if (endsWithScript && (!automation || automation->Finished())) break;
    if (!cl.headless) {
      nextFrame += framePeriod;
      auto now = std::chrono::steady_clock::now();
      if (nextFrame > now) {
        std::this_thread::sleep_until(nextFrame);
      } else {
        nextFrame = now;
      }
    }
  }
  if (const int signal = lf::StopRequested()) {
    lf::Log::Info("Stopped by " + SignalName(signal));
    engine.store().Flush(kStopSaveWait);
    return StoppedStatus(signal);
  }
  // A save the medium refused left its changes pending: one last try, and a run that loses
  // progress does not end as a success.
  const bool saved = engine.store().Flush();
  if (automation && automation->Failure()) {
    std::cerr << "linefall: " << *automation->Failure() << '\n';
    return 2;
  }
  return saved || !cl.headless ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Large blocks (pictures and their textures) are mapped and unmapped on their own, so that
  // what a screen lets go of goes back to the system; glibc would otherwise raise this bound
  // as such blocks are freed and keep the later ones in its heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  std::string error;
  auto cl = ParseCommandLine(argc, argv, error);
  if (!cl) {
    std::cerr << "linefall: " << error << "\n" << Usage();
    return 1;
  }
  if (cl->help) {
    std::cout << Usage();
    return 0;
  }
  lf::Log::EchoInfo(cl->verbose);
  if (cl->checkContent) return CheckContent(lf::FindGameFolders());
  CatchStopSignals();
  return Run(*cl);
}
