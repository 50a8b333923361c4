// The level selection screen: pops the grid's buttons in, and handles back (also the back key),
// the shop and the rating button, which opens the game's page on the store.
#pragma once

#include <vector>

#include "game/menus/LevelHandler.h"
#include "platform/object/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace linefall {

class LevelSelectionUIHandler final : public lf::Behaviour {
  LF_COMPONENT(LevelSelectionUIHandler)

 public:
  static constexpr float POP_GROW_TIME = 0.3f;    // from nothing to the overshoot
  static constexpr float POP_SETTLE_TIME = 0.2f;  // from the overshoot to full size
  static constexpr float POP_OVERSHOOT = 1.2f;

  lf::Ref<lf::Transform> content;
  lf::Ref<lf::ScrollRect> scrollView;
  // Found under `content` on the first frame, in hierarchy order.
  std::vector<lf::Ref<LevelHandler>> levelHandlers;

  void OnBackButtonClick();
  void OnShopButtonClick();
  void RatingButton();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
  void EveryFrame() override;
};

}  // namespace linefall
