#include "game/menus/ShopUIManager.h"

#include <string>
#include <type_traits>

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/services/BackKey.h"
#include "game/services/SceneHandler.h"
#include "game/services/ShopDataManager.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"

namespace linefall {
namespace {

// Binds the tiles to the catalogue's items in order; a list too short for its catalogue leaves
// the rest of the items out, with an error line.
template <class Item>
void Fill(const std::vector<lf::Ref<ShopButton>>& tiles, const std::vector<Item>& items,
          const char* what) {
  if (tiles.size() < items.size()) {
    lf::Log::Error(std::string("The shop has ") + std::to_string(tiles.size()) + " " + what +
                   " tiles for " + std::to_string(items.size()) + " items");
  }
  for (std::size_t i = 0; i < items.size() && i < tiles.size(); ++i) {
    if (!tiles[i]) continue;
    if constexpr (std::is_same_v<Item, Skin>) {
      tiles[i]->SetData(&items[i], nullptr);
    } else {
      tiles[i]->SetData(nullptr, &items[i]);
    }
  }
}

}  // namespace

void ShopUIManager::Fields(lf::FieldVisitor& v) {
  v("coinText", coinText);
  v("skinList", skinList);
  v("backgroundList", backgroundList);
  v.State("selectedSkinButton", selectedSkinButton);
  v.State("selectedBackgroundButton", selectedBackgroundButton);
}

void ShopUIManager::OnCreate() { world().Provide(*this); }

void ShopUIManager::FirstFrame() {
  SetCoinText();
  const ShopDataManager* data = world().Service<ShopDataManager>();
  if (!data) {
    lf::Log::Error("The shop opened without its catalogues");
    return;
  }
  if (data->skinData) Fill(skinList, data->skinData->GetSkinList(), "skin");
  if (data->backgroundData) {
    Fill(backgroundList, data->backgroundData->GetBackgroundList(), "background");
  }
}

void ShopUIManager::EveryFrame() {
  if (!ScreenBackPressed(world())) return;
  // A notice on screen goes first; the next press leaves.
  bool closed = false;
  for (const auto* tiles : {&skinList, &backgroundList}) {
    for (const auto& tile : *tiles) {
      if (tile && tile->NoticeShowing()) {
        tile->HideNotice();
        closed = true;
      }
    }
  }
  if (!closed) BackButtonClick();
}

void ShopUIManager::SetCoinText() {
  if (coinText) coinText->text = std::to_string(Constance::Points());
}

void ShopUIManager::BackButtonClick() {
  PlaySound(world(), SFXType::ButtonClick);
  SceneHandler* scenes = world().Service<SceneHandler>();
  if (!scenes) return;
  // Opened straight from the command line, the shop has no opener to go back to: home serves.
  const std::string shop(ToString(SceneName::Shop));
  const std::string opener = scenes->lastScene.value_or(shop);
  if (opener == shop) {
    scenes->LoadScene(SceneName::Home, false);
  } else {
    scenes->LoadScene(opener);
  }
}

}  // namespace linefall
