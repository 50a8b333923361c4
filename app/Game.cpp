#include "app/Game.h"

#include "app/sandbox/SandboxTypes.h"
#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/drawing/LineDemo.h"
#include "game/gameplay/BallScript.h"
#include "game/gameplay/BoardText.h"
#include "game/gameplay/BounceBallScript.h"
#include "game/gameplay/GamePlayUIManager.h"
#include "game/gameplay/HintManager.h"
#include "game/gameplay/IntroNote.h"
#include "game/gameplay/SpawnBall.h"
#include "game/gameplay/TapHand.h"
#include "game/level_objects/AdjustFOV.h"
#include "game/level_objects/BoardScaler.h"
#include "game/level_objects/BorderManager.h"
#include "game/level_objects/ButtonAnimation.h"
#include "game/level_objects/Conveyor.h"
#include "game/level_objects/Decorations.h"
#include "game/level_objects/FallingCrate.h"
#include "game/level_objects/Level.h"
#include "game/level_objects/OneWayPlatform.h"
#include "game/level_objects/Setborder.h"
#include "game/level_objects/Star.h"
#include "game/level_objects/Target.h"
#include "game/menus/HomeSceneUIManager.h"
#include "game/menus/LevelHandler.h"
#include "game/menus/LevelSelectionUIHandler.h"
#include "game/menus/SceneHandler.h"
#include "game/menus/ShopButton.h"
#include "game/menus/ShopDataManager.h"
#include "game/menus/ShopUIManager.h"
#include "game/menus/SplashSceneUIManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsDetail.h"
#include "game/services/AppUpdateManager.h"
#include "game/services/CloudServicesInit.h"
#include "game/services/InternetChecking.h"
#include "game/services/MoreBtns.h"
#include "game/services/NativeShare.h"
#include "game/services/SaveNotice.h"
#include "game/services/UserPermission.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "platform/render/Video.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Ui.h"

namespace linefall {

void RegisterGameTypes() {
  lf::Registry& r = lf::Registry::Instance();
  r.Component<SceneHandler>();
  r.Component<SplashSceneUIManager>();
  r.Component<HomeSceneUIManager>();
  r.Method<HomeSceneUIManager>("OnPlayButtonClick", &HomeSceneUIManager::OnPlayButtonClick);
  r.Method<HomeSceneUIManager>("OnLevelSelectionButtonClick",
                               &HomeSceneUIManager::OnLevelSelectionButtonClick);
  r.Method<HomeSceneUIManager>("OnShopButtonClick", &HomeSceneUIManager::OnShopButtonClick);
  r.Method<HomeSceneUIManager>("OnSettingButtonClick", &HomeSceneUIManager::OnSettingButtonClick);
  r.Method<HomeSceneUIManager>("OnSettingPanelCloseButtonClick",
                               &HomeSceneUIManager::OnSettingPanelCloseButtonClick);
  r.Method<HomeSceneUIManager>("OnSFXButtonClick", &HomeSceneUIManager::OnSFXButtonClick);
  r.Method<HomeSceneUIManager>("OnMusicButtonClick", &HomeSceneUIManager::OnMusicButtonClick);
  r.Method<HomeSceneUIManager>("OnClearDataButtonClick",
                               &HomeSceneUIManager::OnClearDataButtonClick);
  r.Method<HomeSceneUIManager>("OnYesButtonClick", &HomeSceneUIManager::OnYesButtonClick);
  r.Method<HomeSceneUIManager>("OnNoButtonClick", &HomeSceneUIManager::OnNoButtonClick);
  r.Method<HomeSceneUIManager>("OnAboutButtonClick", &HomeSceneUIManager::OnAboutButtonClick);
  r.Method<HomeSceneUIManager>("OnAboutPanelOkayButtonClick",
                               &HomeSceneUIManager::OnAboutPanelOkayButtonClick);
  r.Method<HomeSceneUIManager>("OnExitPanelYesButtonClick",
                               &HomeSceneUIManager::OnExitPanelYesButtonClick);
  r.Method<HomeSceneUIManager>("OnExitPanelNoButtonClick",
                               &HomeSceneUIManager::OnExitPanelNoButtonClick);
  r.Component<SoundManager>();
  r.Method<SoundManager>("StopSFX", &SoundManager::StopSFX);
  r.Component<MoreBtns>();
  r.Method<MoreBtns>("OnMoreBtns", &MoreBtns::OnMoreBtns);
  r.Component<ShopDataManager>();
  r.Data<SkinData>();
  r.Data<BackgroundData>();
  r.Component<AdManager>();
  r.Component<AppUpdateManager>();
  r.Method<AppUpdateManager>("OpenLink", &AppUpdateManager::OpenLink);
  r.Component<InternetChecking>();
  r.Method<InternetChecking>("Quit", &InternetChecking::Quit);
  r.Component<CloudServicesInit>();
  r.Component<AnalyticsDetail>();
  r.Component<SaveNotice>();
  r.Component<UserPermission>();
  r.Component<NativeShare>();

  r.Data<LevelData>();
  r.Component<Line>();
  r.Component<LineFactory>();
  r.Component<LineDemo>();
  r.Component<BallScript>();
  r.Component<BounceBallScript>();
  r.Component<SpawnBall>();
  r.Component<GamePlayUIManager>();
  r.Method<GamePlayUIManager>("TapToStartButtonClick", &GamePlayUIManager::TapToStartButtonClick);
  r.Method<GamePlayUIManager>("OnPauseButtonClick", &GamePlayUIManager::OnPauseButtonClick);
  r.Method<GamePlayUIManager>("OnResumeButtonClick", &GamePlayUIManager::OnResumeButtonClick);
  r.Method<GamePlayUIManager>("OnHomeButtonClick", &GamePlayUIManager::OnHomeButtonClick);
  r.Method<GamePlayUIManager>("OnRestartButtonClick", &GamePlayUIManager::OnRestartButtonClick);
  r.Method<GamePlayUIManager>("OnMusicButtonClick", &GamePlayUIManager::OnMusicButtonClick);
  r.Method<GamePlayUIManager>("OnSFXButtonClick", &GamePlayUIManager::OnSFXButtonClick);
  r.Method<GamePlayUIManager>("OnClearDataButtonClick", &GamePlayUIManager::OnClearDataButtonClick);
  r.Method<GamePlayUIManager>("OnYesButtonClick", &GamePlayUIManager::OnYesButtonClick);
  r.Method<GamePlayUIManager>("OnNoButtonClick", &GamePlayUIManager::OnNoButtonClick);
  r.Method<GamePlayUIManager>("OnNextButtonClick", &GamePlayUIManager::OnNextButtonClick);
  r.Method<LineDemo>("Clear", &LineDemo::Clear);
  r.Method<GamePlayUIManager>("OnUndoButtonClick", &GamePlayUIManager::OnUndoButtonClick);
  r.Component<HintManager>();
  r.Component<IntroNote>();
  r.Data<IntroNotes>();
  r.Method<HintManager>("OnHintButtonClick", &HintManager::OnHintButtonClick);
  r.Method<HintManager>("OnHintWatchAdClick", &HintManager::OnHintWatchAdClick);
  r.Method<HintManager>("OnHintCoinsClick", &HintManager::OnHintCoinsClick);
  r.Method<HintManager>("OnHintCloseClick", &HintManager::OnHintCloseClick);

  r.Component<Star>();
  r.Component<Target>();
  r.Component<RevealTarget>();
  r.Component<RandomMove>();
  r.Component<RotateScript>();
  r.Component<waveMoveGeneration>();
  r.Component<Cloud>();
  r.Component<TrignometricScale>();
  r.Component<TapHand>();
  r.Component<BoardText>();
  r.Component<FallingCrate>();
  r.Component<Conveyor>();
  r.Component<OneWayPlatform>();
  r.Component<Level>();
  r.Component<Setborder>();
  r.Component<BorderManager>();
  r.Component<BoardScaler>();
  r.Component<AdjustFOV>();
  r.Component<ButtonAnimation>();
  r.Component<buttonAnim>();
  r.Component<Draw>();
  r.Component<GameEvents>();
  r.Method<NativeShare>("ShareScreenshotWithText", &NativeShare::ShareScreenshotWithText);
  r.Component<LevelSelectionUIHandler>();
  r.Method<LevelSelectionUIHandler>("OnBackButtonClick",
                                    &LevelSelectionUIHandler::OnBackButtonClick);
  r.Method<LevelSelectionUIHandler>("OnShopButtonClick",
                                    &LevelSelectionUIHandler::OnShopButtonClick);
  r.Method<LevelSelectionUIHandler>("RatingButton", &LevelSelectionUIHandler::RatingButton);
  r.Component<LevelHandler>();
  r.Method<LevelHandler>("OnLevelButtonClick", &LevelHandler::OnLevelButtonClick);
  r.Component<ShopUIManager>();
  r.Method<ShopUIManager>("BackButtonClick", &ShopUIManager::BackButtonClick);
  r.Component<ShopButton>();
  r.Method<ShopButton>("OnCoinBuyButtonClick", &ShopButton::OnCoinBuyButtonClick);
  r.Method<ShopButton>("OnSelectButtonClick", &ShopButton::OnSelectButtonClick);
  r.Method<ShopButton>("OnSelectedButtonClick", &ShopButton::OnSelectedButtonClick);

  RegisterSandboxTypes();
}

void ResetRunState() {
  Constance::ResetRunState();
  HintManager::lessonLearned = false;
  SoundManager::requested.Clear();
}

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

std::vector<lf::DumpSection> DumpSections(lf::Engine& engine) {
  return {
      {"statics",
       [] {
         return nlohmann::json{
             {"Constance.Currentlevel", Constance::Currentlevel},
             {"Constance.isShowEntryAnimation", Constance::isShowEntryAnimation},
             {"HintManager.lessonLearned", HintManager::lessonLearned},
             {"SceneHandler.lastScene", SceneHandler::Instance && SceneHandler::Instance->lastScene
                                            ? nlohmann::json(*SceneHandler::Instance->lastScene)
                                            : nlohmann::json()}};
       }},
      {"analytics",
       [&engine] {
         auto events = engine.capabilities().AnalyticsEvents();
         return events ? nlohmann::json(*events) : nlohmann::json::array();
       }},
      {"sounds", [] { return nlohmann::json(SoundManager::requested.Items()); }},
      // How many of the oldest entries of each record above were let go to bound memory.
      {"dropped",
       [&engine] {
         return nlohmann::json{{"log", lf::Log::Dropped()},
                               {"analytics", engine.capabilities().AnalyticsEventsDropped()},
                               {"sounds", SoundManager::requested.Dropped()},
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
  hooks.dumpSections = DumpSections(engine);
  return hooks;
}

}  // namespace linefall
