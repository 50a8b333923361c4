/*
 * Gives the text on its own object the chosen background's board colour at activation, if both are
 * there.
 */
#include "game/gameplay/BoardText.h"

#include "game/services/ShopDataManager.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Text.h"

namespace linefall {

void BoardText::OnActivate() {
  const Background* background = ChosenBackground(world());
  auto* text = GetComponent<lf::Text>();
  if (background && text) text->color = background->boardText;
}

}  // namespace linefall
