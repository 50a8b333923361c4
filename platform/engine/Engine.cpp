#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/Registry.h"
#include "platform/data/LocalFile.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Video.h"
#include "platform/ui/Ui.h"

namespace lf {
namespace {
thread_local Engine* currentEngine = nullptr;
// A window's frame never counts as longer than this, so a stall does not throw the ball.
constexpr double kLongestFrame = 0.1;
}  // namespace

void RegisterEngineAssetKinds(AssetDatabase& db) {
  RegisterContentKinds(db);
  Sprite::RegisterKind(db);
  AudioClip::RegisterKind(db);
}

std::shared_ptr<AssetDatabase> MakeAssetDatabase(AssetDatabase::Folders folders) {
  auto db = std::make_shared<AssetDatabase>(std::move(folders));
  RegisterEngineAssetKinds(*db);
  return db;
}

Engine::Engine(EngineOptions options, Platform platform)
    : options_(std::move(options)), platform_(std::move(platform)), fixedStep_(options_.headless) {
  assert(!currentEngine && "one engine at a time");
  assert(platform_.executor && platform_.video && platform_.audio && platform_.storage &&
         platform_.services && "the target's platform is incomplete");
  currentEngine = this;
  Executor::SetCurrent(platform_.executor.get());
  mainThread_ = std::make_shared<MainThreadQueue>();
  MainThread::SetCurrent(mainThread_);
  log_ = Log::Begin();
  Log::Use(log_);
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  // Opening a FIFO to write waits for a reader: what is not a regular file is left alone.
  const auto logFile = options_.dataDir / "linefall.log";
  if (const std::string refused = RefuseToWrite(logFile); refused.empty()) {
    Log::OpenFile(logFile);
  } else {
    Log::Error("The log file " + logFile.string() + " " + refused +
               "; the log is not kept on disk");
  }

  Settings::SetCurrent(&settings_);
  if (options_.settingsFile) {
    settings_.Load(*options_.settingsFile, true);
  } else {
    settings_.Load(options_.dataDir / "settings.json", false);
  }

  Random::Seed(options_.seed);
  Clock::SetCurrent(&clock_);
  Scheduler::SetCurrent(&scheduler_);
  TweenSystem::SetCurrent(&tweens_);
  Input::SetCurrent(&input_);

  store_ = std::make_unique<Store>(std::move(platform_.storage));
  Store::SetMain(store_.get());
  app_ =
      std::make_unique<Application>(Application::Options{options_.dataDir, platform_.links.get()});
  Application::SetCurrent(app_.get());

  std::string error;
  ProjectSettings::Current() = ProjectSettings::Load(options_.contentDir / "project.json", error);
  if (!error.empty()) Log::Error("Project settings: " + error);

  RegisterEngineTypes();
  assets_ = options_.assets ? options_.assets
                            : MakeAssetDatabase({options_.contentDir, options_.assetDir});
  assert(assets_->folders().content == options_.contentDir &&
         assets_->folders().assets == options_.assetDir && "shared content of other folders");

  world_ = std::make_unique<World>();
  world_->SetListener(this);
  physics_ = std::make_unique<Physics>(*world_);
  ui_ = std::make_unique<Ui>(*world_, input_, *platform_.video);
  scenes_ = std::make_unique<SceneManager>(*world_, *assets_, clock_);
  SceneManager::SetCurrent(scenes_.get());
  scenes_->SetSceneList(ProjectSettings::Current().scenes);

  if (!platform_.capabilities) platform_.capabilities = std::make_unique<Capabilities>();
  PlatformServices::SetCurrent(platform_.services.get());
  platform_.services->settleNetwork = options_.headless;
}

Engine::~Engine() {
  // Objects go first: their parts belong to the systems below.
  world_->SetListener(nullptr);
  world_.reset();
  mainThread_->Close();
  platform_.capabilities.reset();
  PlatformServices::SetCurrent(nullptr);
  platform_.services.reset();
  scenes_.reset();
  ui_.reset();
  physics_.reset();
  platform_.audio.reset();
  platform_.video.reset();
  SceneManager::SetCurrent(nullptr);
  Application::SetCurrent(nullptr);
  app_.reset();
  platform_.links.reset();
  Store::SetMain(nullptr);
  store_.reset();
  Input::SetCurrent(nullptr);
  TweenSystem::SetCurrent(nullptr);
  Scheduler::SetCurrent(nullptr);
  Clock::SetCurrent(nullptr);
  Settings::SetCurrent(nullptr);
  Log::CloseFile();
  platform_.executor.reset();
  Log::Use(nullptr);
  MainThread::SetCurrent(nullptr);
  Executor::SetCurrent(nullptr);
  currentEngine = nullptr;
}

Engine& Engine::Current() {
  assert(currentEngine && "the engine is not running");
  return *currentEngine;
}

bool Engine::Running() { return currentEngine != nullptr; }

bool Engine::Start(std::string_view scene) {
  int index = scenes_->IndexOf(scene);
  if (index < 0) {
    Log::Error("Scene '" + std::string(scene) + "' is not in the scene list");
    return false;
  }
  if (!scenes_->LoadNow(index)) return false;
  // Everything the first scene shows has been named by its content by now.
  const float scale = std::min(static_cast<float>(platform_.video->Width()) / 1080.0f,
                               static_cast<float>(platform_.video->Height()) / 1920.0f);
  platform_.video->Prefetch(assets_->Loaded<Sprite>(), scale);
  return true;
}

double Engine::NextFrameTime() {
  auto now = std::chrono::steady_clock::now();
  double delta = options_.frameTime;
  if (lastFrame_) delta = std::chrono::duration<double>(now - *lastFrame_).count();
  lastFrame_ = now;
  return std::min(delta, kLongestFrame);
}

// One frame, in this order:
//  1. input is sampled, and interface events (presses, clicks, drags) are dispatched;
//  2. physics: fixed steps of 0.02 s for the time accumulated, each followed by the delivery of
//     its contact-begin, contact-stay and trigger-enter events;
//  3. the first-frame step of every component that is active and has not started, in creation
//     order (components made during this frame start in the next);
//  4. the every-frame step of every active component, in creation order;
//  5. work handed to the main thread and platform service events (finished requests, advert
//     and cloud events); then the delayed and repeating calls whose time has come, then the
//     timed sequences whose time has come, oldest first;
//  6. tweens advance, running their start and completion callbacks;
//  7. the frame is drawn (headless: only when a picture is wanted);
//  8. end of frame: sequences waiting for it resume, destroyed objects are removed, a
//     requested scene load takes effect (physics then starts the new scene on a whole step), and
//     a save that waits for a busy store file tries
//     again.
void Engine::Tick() {
  if (fixedStep_) {
    clock_.AdvanceFixed(options_.frameTime);
  } else {
    clock_.Advance(NextFrameTime());
  }
  const double delta = clock_.Delta();
  world_->BeginFrame();
  if (observer_) observer_->BeforeFrame();

  if (!platform_.video->PollEvents(input_)) app_->Quit();
  if (auto paused = platform_.video->TakePauseChange(); paused && *paused != paused_)
    SetPaused(*paused);
  input_.Sample();
  ui_->RoutePointer();

  physics_->Simulate(delta);

  world_->RunFirstFrames();
  world_->RunEveryFrame();

  mainThread_->Pump();
  platform_.services->Pump();
  scheduler_.RunDue();

  tweens_.Update(delta, clock_.Frame());
  platform_.audio->Update(delta);

  std::filesystem::path capture = app_->TakeCaptureRequest();
  bool picture = !capture.empty() || (observer_ && observer_->WantsPicture());
  // Trails record their positions whether or not the frame is drawn.
  TrackRenderers(clock_.Now());
  if (platform_.video->DrawsFrame(picture)) platform_.video->Draw(FrameToDraw(), picture);
  if (!capture.empty()) platform_.video->SavePng(capture);
  if (observer_) observer_->AfterDraw();

  scheduler_.RunEndOfFrame();
  world_->EndOfFrame();
  const bool loading = scenes_->LoadPending();
  scenes_->EndOfFrame();
  if (loading) physics_->RestartSteps();
  store_->Retry();
}

FrameContext Engine::FrameToDraw() {
  return {
      .camera = Camera::Main(),
      .renderers = RenderersInDrawOrder(),
      .canvases = [this](Painter& painter, bool behindWorld) { ui_->Draw(painter, behindWorld); },
      .now = clock_.Now(),
      .sceneStart = clock_.SceneStart()};
}

void Engine::SetFixedStep(bool fixed) {
  fixedStep_ = fixed;
  // Back on the wall clock, the first frame counts from itself, not from the last measured one.
  lastFrame_.reset();
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  platform_.audio->Pause(paused);
  world_->BroadcastAppPause(paused);
}

void Engine::ComponentDeactivated(Component& c) { scheduler_.StopRoutines(c); }

void Engine::ComponentRemoved(Component& c) {
  scheduler_.StopRoutines(c);
  scheduler_.CancelInvokes(c);
}

void RegisterEngineTypes() {
  Registry::Instance().Component<Transform>();
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
}

}  // namespace lf
