// The home screen, the scene the splash opens: the animated heading, the banner advert, PLAY
// (the furthest unlocked level that has a layout), level selection, the shop, and four pop-ups
// (settings with the two sound switches, clear-all-data, about, and the exit confirmation). The
// back key opens the exit confirmation when no pop-up is up, and closes the pop-up that is.
#pragma once

#include <string>

#include "game/services/MenuActions.h"
#include "platform/object/Behaviour.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace linefall {

class HomeSceneUIManager final : public lf::Behaviour, public SoundSwitches {
  LF_COMPONENT(HomeSceneUIManager)

 public:
  static constexpr float SCALE_ONE_ONE_ANIMATION_TIME = 0.4f;
  static constexpr float SCALE_ONE_ANIMATION_TIME = 0.2f;
  static constexpr float SCALE_ZERO_ANIMATION_TIME = 0.3f;

  // The heading and its two animations: the entry, played once on returning visits, and the loop.
  lf::Ref<lf::SkeletonGraphic> skeletonAnimation;
  std::string headingFirstAnim1;
  std::string headingSecondAnim1;

  lf::Ref<lf::GameObject> settingPanel;
  lf::Ref<lf::GameObject> clearDataPanel;
  lf::Ref<lf::GameObject> aboutPanel;
  lf::Ref<lf::GameObject> exitPanel;
  // The about panel's lines that come from the build.
  lf::Ref<lf::Text> productNameText;
  lf::Ref<lf::Text> versionText;

  // Panels: reading tells whether the panel object is active (until its hide has finished),
  // writing shows or hides it with the pop-up animation.
  bool SettingPanel() const;
  void SettingPanel(bool value);
  bool ClearDataPanel() const;
  void ClearDataPanel(bool value);
  bool AboutPanel() const;
  void AboutPanel(bool value);
  bool ExitPanel() const;
  void ExitPanel(bool value);

  void OnPlayButtonClick();
  void OnLevelSelectionButtonClick();
  void OnShopButtonClick();
  void OnSettingButtonClick();
  void OnSettingPanelCloseButtonClick();
  void OnClearDataButtonClick();
  void OnYesButtonClick();
  void OnNoButtonClick();
  void OnAboutButtonClick();
  void OnAboutPanelOkayButtonClick();
  void OnExitPanelYesButtonClick();
  void OnExitPanelNoButtonClick();

  // The heading's entry has played: the loop follows.
  void AnimationComplete(const lf::TrackEntry& trackEntry);

  // The level PLAY opens: the furthest unlocked one, the last level once all are won, and never
  // one without a layout (the furthest before it that has one). -1 when no level has a layout.
  static int PlayLevel();

  void Fields(lf::FieldVisitor& v) override;

 private:
  lf::World& SwitchesWorld() const override { return world(); }
  void FirstFrame() override;
  void EveryFrame() override;
  // The back key: closes the pop-up that is fully up, or opens the exit confirmation when none is
  // active. Whatever is still growing or shrinking is left to finish.
  void OnBackKey();
};

}  // namespace linefall
