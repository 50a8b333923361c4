// The engine: owns every part of the running game and advances it one frame per Tick(). The
// order of a frame is fixed in Tick() (Engine.cpp) and relied on nowhere else by accident.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/data/Asset.h"
#include "platform/data/Project.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/object/Scheduler.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"
#include "platform/task/MainThread.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

namespace lf {

class Audio;
struct FrameContext;
struct PlatformServices;
class Physics;
class Ui;
class Video;

// Sees every frame from outside: the automation harness.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Before input is sampled: what is due at this frame's time is queued or carried out.
  virtual void BeforeFrame() {}
  // Whether this frame must be drawn even by a headless run.
  virtual bool WantsPicture() { return false; }
  // After the frame is drawn, before the end of the frame.
  virtual void AfterDraw() {}
};

struct EngineOptions {
  bool headless = true;
  int width = 1080;
  int height = 1920;
  double frameTime = 1.0 / 60.0;  // headless: the fixed time of every frame
  std::uint64_t seed = 0;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> settingsFile;  // else dataDir/settings.json if present
  std::filesystem::path contentDir;
  std::filesystem::path assetDir;
  // Read by the target when it builds its platform.
  bool silentAudio = true;
  bool launchLinks = false;
  // A store whose saves are never flushed to the disk: for runs whose data folder is thrown away
  // afterwards (the solver's plays). Off, the store syncs as the game's always does.
  bool unsyncedStore = false;
  // Content already read on the same folders (MakeAssetDatabase), used again instead of read
  // anew: what is read never changes, so engines run one after another (the solver's plays) can
  // share it. One thread's engines only: the database is not shared between threads. Empty:
  // the engine reads its own.
  std::shared_ptr<AssetDatabase> assets;
};

class Engine : private WorldListener {
 public:
  // `platform`: the target's parts (its executor, video, audio, storage and services at least).
  Engine(EngineOptions options, Platform platform);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Running();

  // Loads a scene at once, before the first frame.
  bool Start(std::string_view scene);
  // One frame.
  void Tick();
  // What the screen draws of this frame: the world through its main camera, between the canvases.
  FrameContext FrameToDraw();
  bool QuitRequested() const { return app_->QuitRequested(); }

  void SetObserver(FrameObserver* observer) { observer_ = observer; }
  // The application goes to the background or comes back.
  void SetPaused(bool paused);
  // Whether every frame counts the fixed frame time (`EngineOptions::frameTime`) rather than the
  // wall clock's: a headless run always does. A page under test asks for it, so that input sent
  // from outside lands at the game time it was sent for, however slowly the machine draws.
  void SetFixedStep(bool fixed);

  const EngineOptions& options() const { return options_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  Clock& clock() { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenSystem& tweens() { return tweens_; }
  AssetDatabase& assets() { return *assets_; }
  Input& input() { return input_; }
  Store& store() { return *store_; }
  Settings& settings() { return settings_; }
  Application& app() { return *app_; }
  Video& video() { return *platform_.video; }
  Physics& physics() { return *physics_; }
  Ui& ui() { return *ui_; }
  Audio& audio() { return *platform_.audio; }
  PlatformServices& services() { return *platform_.services; }
  Executor& executor() { return *platform_.executor; }
  Capabilities& capabilities() { return *platform_.capabilities; }
  MainThreadQueue& mainThread() { return *mainThread_; }

 private:
  void ComponentDeactivated(Component& c) override;
  void ComponentRemoved(Component& c) override;
  double NextFrameTime();

  EngineOptions options_;
  Platform platform_;
  Settings settings_;
  Clock clock_;
  Scheduler scheduler_;
  TweenSystem tweens_;
  Input input_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Application> app_;
  std::shared_ptr<AssetDatabase> assets_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Ui> ui_;
  std::unique_ptr<SceneManager> scenes_;
  MainThread::Handle mainThread_;
  Log::Book log_;  // this engine's own
  FrameObserver* observer_ = nullptr;
  bool paused_ = false;
  bool fixedStep_;
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

// Registers the engine's own component types and asset kinds; each part registers its own.
void RegisterEngineTypes();
void RegisterPhysicsTypes();
void RegisterRenderTypes();
void RegisterUiTypes();
void RegisterAudioTypes();
void RegisterEngineAssetKinds(AssetDatabase& db);
// A database of the engine's asset kinds on `folders`, for engines to share (EngineOptions).
std::shared_ptr<AssetDatabase> MakeAssetDatabase(AssetDatabase::Folders folders);

}  // namespace lf
