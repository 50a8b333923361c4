/*
 * Drives the home screen: its heading animation, its pop-up panels and the buttons that lead to
 * other scenes. The first frame hides panels left up in the layout, fills in the texts and starts
 * the heading. After that each frame only watches the back key, which runs the same handlers as
 * the panels' own buttons. Panel state is not stored separately: it is read from whether the panel
 * object is active and, for the back key, from the scale of its box. A panel that is closing
 * therefore still counts as active for a while.
 */
#include "game/menus/HomeSceneUIManager.h"

#include <array>
#include <utility>

#include "game/core/Constance.h"
#include "game/core/GameRun.h"
#include "game/core/PopupPanel.h"
#include "game/gameplay/LevelData.h"
#include "game/services/AdManager.h"
#include "game/services/BackKey.h"
#include "game/services/MenuActions.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"

namespace linefall {
namespace {

// The values are matched by position, so their order has to follow the fields of PanelTimes.
constexpr PanelTimes kSettingsPanelTimes{HomeSceneUIManager::SCALE_ONE_ONE_ANIMATION_TIME,
                                         HomeSceneUIManager::SCALE_ONE_ANIMATION_TIME,
                                         HomeSceneUIManager::SCALE_ZERO_ANIMATION_TIME};

// A panel that is not set counts as inactive, so callers need no check of their own.
bool IsActive(const lf::Ref<lf::GameObject>& panel) { return panel && panel->ActiveSelf(); }

void Set(const lf::Ref<lf::GameObject>& panel, bool value) {
  if (panel) SetPanel(*panel, value, kSettingsPanelTimes);
}

// Up and settled: the show has ended and no hide has begun to shrink the box.
bool FullyShown(const lf::Ref<lf::GameObject>& panel) {
  // The first child is the box that is scaled, so it must stay first in the layout. A panel
  // without children never counts as fully shown.
  return IsActive(panel) && panel->transform().ChildCount() > 0 &&
         panel->transform().GetChild(0).LocalScale() == lf::Vector3::One();
}

}  // namespace

void HomeSceneUIManager::Fields(lf::FieldVisitor& v) {
  v("skeletonAnimation", skeletonAnimation);
  v("headingFirstAnim1", headingFirstAnim1);
  v("headingSecondAnim1", headingSecondAnim1);
  v("settingPanel", settingPanel);
  SwitchFields(v);
  v("clearDataPanel", clearDataPanel);
  v("aboutPanel", aboutPanel);
  v("exitPanel", exitPanel);
  v("productNameText", productNameText);
  v("versionText", versionText);
  v.State("SettingPanel", SettingPanel());
  v.State("ClearDataPanel", ClearDataPanel());
  v.State("AboutPanel", AboutPanel());
  v.State("ExitPanel", ExitPanel());
}

// ---- Start and every frame

void HomeSceneUIManager::FirstFrame() {
  if (AdManager* ads = world().Service<AdManager>()) ads->LoadBanner();
  // Only a panel left up in the layout is hidden: a hide's deactivation would also end a panel
  // that a quick press opens within the shrink's time.
  for (const auto* panel : {&settingPanel, &clearDataPanel, &aboutPanel, &exitPanel}) {
    if (IsActive(*panel)) Set(*panel, false);
  }
  SetSFXImage();
  SetMusicImage();
  if (productNameText) productNameText->text = lf::Application::ProductName();
  if (versionText) versionText->text = "Version " + lf::Application::Version();

  if (!skeletonAnimation) return;
  // The first visit of a run goes straight to the loop and sets the flag; later visits play the
  // entry once and reach the loop through AnimationComplete.
  if (GameRun::Of(world()).entryAnimationShown) {
    lf::TrackEntry entry = skeletonAnimation->SetAnimation(0, headingFirstAnim1, false);
    entry.OnComplete([self = lf::Ref<HomeSceneUIManager>(this), entry] {
      if (self) self->AnimationComplete(entry);
    });
  } else {
    skeletonAnimation->SetAnimation(0, headingSecondAnim1, true);
    GameRun::Of(world()).entryAnimationShown = true;
  }
}

void HomeSceneUIManager::EveryFrame() {
  if (ScreenBackPressed(world())) OnBackKey();
}

void HomeSceneUIManager::OnBackKey() {
  // The pop-up on top first: a confirmation or the about panel can only be opened from the
  // settings panel after it has begun to close.
  const std::array<std::pair<const lf::Ref<lf::GameObject>*, void (HomeSceneUIManager::*)()>, 4>
      closers{{{&exitPanel, &HomeSceneUIManager::OnExitPanelNoButtonClick},
               {&clearDataPanel, &HomeSceneUIManager::OnNoButtonClick},
               {&aboutPanel, &HomeSceneUIManager::OnAboutPanelOkayButtonClick},
               {&settingPanel, &HomeSceneUIManager::OnSettingPanelCloseButtonClick}}};
  // The first fully shown panel in list order is closed, and only that one. Going through the
  // button handlers keeps their side effects: back on the about panel also reopens the settings.
  for (const auto& [panel, close] : closers) {
    if (FullyShown(*panel)) {
      (this->*close)();
      return;
    }
  }
  // Reached when no panel has settled. If the settings are shrinking while the about panel grows,
  // both are active and the key does nothing; without this pass the exit confirmation would open
  // over them.
  for (const auto& [panel, close] : closers) {
    if (IsActive(*panel)) return;
  }
  ExitPanel(true);
}

void HomeSceneUIManager::AnimationComplete(const lf::TrackEntry&) {
  // The heading may have gone by the time the entry ends.
  if (skeletonAnimation) skeletonAnimation->SetAnimation(0, headingSecondAnim1, true);
}

// ---- Panels

bool HomeSceneUIManager::SettingPanel() const { return IsActive(settingPanel); }
void HomeSceneUIManager::SettingPanel(bool value) { Set(settingPanel, value); }
bool HomeSceneUIManager::ClearDataPanel() const { return IsActive(clearDataPanel); }
void HomeSceneUIManager::ClearDataPanel(bool value) { Set(clearDataPanel, value); }
bool HomeSceneUIManager::AboutPanel() const { return IsActive(aboutPanel); }
void HomeSceneUIManager::AboutPanel(bool value) { Set(aboutPanel, value); }
bool HomeSceneUIManager::ExitPanel() const { return IsActive(exitPanel); }
void HomeSceneUIManager::ExitPanel(bool value) { Set(exitPanel, value); }

// ---- Buttons

int HomeSceneUIManager::PlayLevel() {
  // The count of completed levels doubles as the zero-based index of the next one: with 7
  // completed, index 7 is up. Once all are won that index would be one past the end, hence the
  // special case below.
  const int completed = Constance::LevelCompleted();
  // Every level won: the last one is played again.
  int level = completed == LevelData::TOTAL_LEVELS
                  ? LevelData::TOTAL_LEVELS - 1
                  : ClampedLevelIndex(completed, "The stored LevelComplete");
  // Steps down to the nearest level with a layout: if 12 and 11 have none but 10 does, 10 is
  // opened. Running out of levels leaves -1, which is the failure result.
  int playable = level;
  while (playable >= 0 && !LevelData::HasLayout(playable)) --playable;
  if (playable < 0) {
    lf::Log::Error("No level up to index " + std::to_string(level) + " has a layout");
  } else if (playable != level) {
    lf::Log::Info("Level index " + std::to_string(level) + " has no layout yet; PLAY opens index " +
                  std::to_string(playable));
  }
  return playable;
}

void HomeSceneUIManager::OnPlayButtonClick() {
  const int level = PlayLevel();
  // With no level to open, the button only clicks and the home screen stays.
  if (level >= 0) OpenLevel(world(), level);
  Click(world());
}

void HomeSceneUIManager::OnLevelSelectionButtonClick() {
  Load(world(), SceneName::LevelSelection);
  Click(world());
}

void HomeSceneUIManager::OnShopButtonClick() {
  Load(world(), SceneName::Shop);
  Click(world());
}

void HomeSceneUIManager::OnSettingButtonClick() {
  Click(world());
  SettingPanel(true);
}

void HomeSceneUIManager::OnSettingPanelCloseButtonClick() {
  Click(world());
  SettingPanel(false);
}

void HomeSceneUIManager::OnClearDataButtonClick() {
  Click(world());
  // The hide and the next show start together, so for a moment both panels are active; OnBackKey
  // allows for this.
  SettingPanel(false);
  ClearDataPanel(true);
}

// The panel is not closed here; everything after the yes is left to ClearAllData.
void HomeSceneUIManager::OnYesButtonClick() { ClearAllData(world()); }

void HomeSceneUIManager::OnNoButtonClick() {
  Click(world());
  ClearDataPanel(false);
}

void HomeSceneUIManager::OnAboutButtonClick() {
  Click(world());
  SettingPanel(false);
  AboutPanel(true);
}

void HomeSceneUIManager::OnAboutPanelOkayButtonClick() {
  Click(world());
  AboutPanel(false);
  // About opens from the settings, so closing it returns there.
  SettingPanel(true);
}

void HomeSceneUIManager::OnExitPanelYesButtonClick() {
  Click(world());
  lf::Application::Current().Quit();
}

void HomeSceneUIManager::OnExitPanelNoButtonClick() {
  Click(world());
  ExitPanel(false);
}

}  // namespace linefall
