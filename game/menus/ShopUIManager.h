// The shop screen: the coin balance, one tile per catalogue item (skins, then backgrounds), and
// the back button (also the back key), which returns to the screen that opened the shop.
#pragma once

#include <vector>

#include "game/menus/ShopButton.h"
#include "platform/object/Behaviour.h"
#include "platform/ui/Text.h"

namespace linefall {

class ShopUIManager final : public lf::Behaviour {
  LF_COMPONENT(ShopUIManager)

 public:
  lf::Ref<lf::Text> coinText;
  // In catalogue order; at least as many tiles as the catalogue has items.
  std::vector<lf::Ref<ShopButton>> skinList;
  std::vector<lf::Ref<ShopButton>> backgroundList;
  lf::Ref<ShopButton> selectedSkinButton;
  lf::Ref<ShopButton> selectedBackgroundButton;

  void SetCoinText();
  void BackButtonClick();

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void FirstFrame() override;
  void EveryFrame() override;
};

}  // namespace linefall
