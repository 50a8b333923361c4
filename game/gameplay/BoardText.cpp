#include "game/gameplay/BoardText.h"

#include "game/menus/ShopDataManager.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Text.h"

namespace linefall {

void BoardText::OnActivate() {
  const Background* background =
      ShopDataManager::Instance ? ShopDataManager::Instance->CurrentBackground() : nullptr;
  auto* text = GetComponent<lf::Text>();
  if (background && text) text->color = background->boardText;
}

}  // namespace linefall
