#include "app/Game.h"

#include "core/Constance.h"
#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/render/Video.h"
#include "platform/ui/Ui.h"

namespace linefall {

void RegisterGameTypes() {}

void ResetRunState() { Constance::ResetRunState(); }

bool StartGame(lf::Engine& engine, const std::optional<std::string>& scene) {
  auto& scenes = engine.scenes();
  if (scenes.SceneList().empty()) {
    lf::Log::Error("The project has no scenes");
    return false;
  }
  if (!scene || *scene == scenes.SceneList().front())
    return engine.Start(scenes.SceneList().front());
  if (scenes.IndexOf(*scene) < 0) {
    lf::Log::Error("Scene '" + *scene + "' is not in the scene list");
    return false;
  }
  std::string why;
  if (const auto* services = engine.assets().Get<lf::Template>(kServicesTemplate, &why)) {
    engine.world().Instantiate(services->Root());
  }
  return engine.Start(*scene);
}

std::vector<lf::DumpSection> DumpSections() {
  return {{"statics",
           [] {
             return nlohmann::json{
                 {"Constance.Currentlevel", Constance::Currentlevel},
                 {"Constance.isShowEntryAnimation", Constance::isShowEntryAnimation}};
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
  hooks.dumpSections = DumpSections();
  return hooks;
}

}  // namespace linefall
