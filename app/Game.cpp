/*
 * Joins the game to the engine at three points: type registration, the start of a run, and the
 * state and controls offered to the automation harness. A run that starts at the first scene goes
 * straight to the engine, while one that starts elsewhere gets the services template instantiated
 * first. A level start leaves its index in GameRun and then takes that same path. The dump
 * sections and several hooks hold the engine by reference, so it must outlive them.
 */
#include "app/Game.h"

#include "app/sandbox/SandboxTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/core/Constance.h"
#include "game/core/GameRun.h"
#include "game/drawing/DrawingTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/level_objects/LevelObjectTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/services/SceneHandler.h"
#include "game/services/ServiceTypes.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/render/Video.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Ui.h"

namespace linefall {

void RegisterGameTypes() {
  lf::Registry& r = lf::Registry::Instance();
  RegisterMenuTypes(r);
  RegisterAudioTypes(r);
  RegisterServiceTypes(r);
  RegisterGameplayTypes(r);
  RegisterDrawingTypes(r);
  RegisterLevelObjectTypes(r);
  RegisterSandboxTypes();
}

// Naming the first scene outright is the same as naming none: that scene makes the services
// itself, and instantiating the template as well would make them twice.
bool StartGame(lf::Engine& engine, const std::optional<std::string>& scene) {
  auto& scenes = engine.scenes();
  // Settled first because front() on an empty list is undefined.
  if (scenes.SceneList().empty()) {
    lf::Log::Error("The project has no scenes");
    return false;
  }
  if (!scene || *scene == scenes.SceneList().front())
    return engine.Start(scenes.SceneList().front());
  // Checked before the services are made, so a refused name leaves the world as it was.
  if (scenes.IndexOf(*scene) < 0) {
    lf::Log::Error("Scene '" + *scene + "' is not in the scene list");
    return false;
  }
  std::string why;
  if (const auto* services = engine.assets().Get<lf::Template>(kServicesTemplate, &why)) {
    // Has to come before the scene starts, so that the scene's objects find the services in place.
    engine.world().Instantiate(services->Root());
  }
  return engine.Start(*scene);
}

// The index is stored before the start because StartGame has no parameter for it. It counts from 0
// while the command line counts from 1, so "--level 1" corresponds to index 0. No range check is
// made here.
bool StartLevel(lf::Engine& engine, int index) {
  GameRun::Of(engine.world()).level = index;
  return StartGame(engine, "GamePlay");
}

// Each section pairs a name with a function that gathers its JSON when called, so a dump shows the
// state at that moment and not at the time this list was made.
std::vector<lf::DumpSection> DumpSections(lf::Engine& engine) {
  return {
      // The run's state, under the names it had when it was kept in globals.
      {"statics",
       [&engine] {
         const GameRun& run = GameRun::Of(engine.world());
         const auto* scenes = engine.world().Service<SceneHandler>();
         // lastScene comes out as null both when there is no SceneHandler and when it has recorded
         // no scene.
         return nlohmann::json{
             {"Constance.Currentlevel", run.level},
             {"Constance.isShowEntryAnimation", run.entryAnimationShown},
             {"HintManager.lessonLearned", run.lessonLearned},
             {"SceneHandler.lastScene",
              scenes && scenes->lastScene ? nlohmann::json(*scenes->lastScene) : nlohmann::json()}};
       }},
      {"analytics",
       [&engine] {
         // With no event record the section is an empty array, so a reader can loop over it either
         // way.
         auto events = engine.capabilities().AnalyticsEvents();
         return events ? nlohmann::json(*events) : nlohmann::json::array();
       }},
      {"sounds", [&engine] { return nlohmann::json(GameRun::Of(engine.world()).sounds.Items()); }},
      // How many of the oldest entries of each record above were let go to bound memory.
      {"dropped",
       [&engine] {
         return nlohmann::json{{"log", lf::Log::Dropped()},
                               {"analytics", engine.capabilities().AnalyticsEventsDropped()},
                               {"sounds", GameRun::Of(engine.world()).sounds.Dropped()},
                               {"openedUrls", engine.app().OpenedUrls().Dropped()}};
       }},
      // The progress as the game reads it, defaults included (the store lists stored keys).
      {"progress", [] {
         return nlohmann::json{{"Points", Constance::Points()},
                               {"LevelCompleted", Constance::LevelCompleted()},
                               {"IsSoundOn", Constance::IsSoundOn()},
                               {"IsMusicOn", Constance::IsMusicOn()}};
       }}};
}

lf::AutomationHooks MakeAutomationHooks(lf::Engine& engine) {
  lf::AutomationHooks hooks;
  hooks.worldToScreen = [](lf::Vector3 world, std::string& why) {
    return lf::MainCameraWorldToScreen(world, why);
  };
  hooks.pressPoint = [&engine](const std::string& handler, int index, bool byName,
                               std::string& why) {
    return engine.ui().PressPoint(handler, index, byName, why);
  };
  hooks.network = [&engine](bool online, std::string& why) {
    return engine.capabilities().SwitchNetwork(online, why);
  };
  hooks.message = [&engine](const std::string& from, const std::string& id, std::string& why) {
    return engine.capabilities().DeliverPushMessage(from, id, why);
  };
  // Built once here, yet still current at each dump, since the functions read the engine afresh.
  hooks.dumpSections = DumpSections(engine);
  return hooks;
}

}  // namespace linefall
