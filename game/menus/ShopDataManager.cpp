/*
 * Keeps the player's current skin and background in the store as item names and resolves them
 * through the catalogues on every read. Nothing is cached, so a new choice is visible to the next
 * reader at once. Callers must be ready for null, which means a catalogue is unset or does not
 * hold the name.
 */
#include "game/menus/ShopDataManager.h"

#include "platform/content/Field.h"
#include "platform/log/Log.h"
#include "platform/object/KeptInstance.h"
#include "platform/store/Store.h"

namespace linefall {
namespace {
// Changing either key would lose the choices players have already stored.
constexpr const char* kSkinKey = "CurrentSkin";
constexpr const char* kBackgroundKey = "CurrentBackground";
}  // namespace

void ShopDataManager::Fields(lf::FieldVisitor& v) {
  v("skinData", skinData);
  v("backgroundData", backgroundData);
  // The current items are worked out for a dump only; other visitors skip the store and catalogue
  // lookups.
  if (!v.Dumping()) return;
  const Skin* skin = CurrentSkin();
  const Background* background = CurrentBackground();
  v.State("CurrentSkin", skin ? skin->name : std::string());
  v.State("CurrentBackground", background ? background->name : std::string());
}

// The result of the claim is kept because FirstFrame does nothing without it.
void ShopDataManager::OnCreate() { serving_ = lf::ClaimInstance(Instance, *this); }

const Skin* ShopDataManager::CurrentSkin() const {
  if (!skinData) return nullptr;
  // With nothing stored, the name falls back to DefaultSkin, which must itself be in the catalogue
  // to be found.
  return skinData->GetSkin(lf::Store::Main().GetString(kSkinKey, "DefaultSkin"));
}

// Only the name is stored, and it is saved at once so that the choice does not wait for a later
// save.
void ShopDataManager::CurrentSkin(const Skin& skin) {
  lf::Store::Main().SetString(kSkinKey, skin.name);
  lf::Store::Main().Save();
}

const Background* ShopDataManager::CurrentBackground() const {
  if (!backgroundData) return nullptr;
  return backgroundData->GetBackground(
      lf::Store::Main().GetString(kBackgroundKey, "DefaultBackground"));
}

void ShopDataManager::CurrentBackground(const Background& background) {
  lf::Store::Main().SetString(kBackgroundKey, background.name);
  lf::Store::Main().Save();
}

void ShopDataManager::FirstFrame() {
  if (!serving_) return;
  // Stores the defaults on a first run; afterwards rewrites the stored names unchanged.
  if (const Skin* skin = CurrentSkin()) {
    CurrentSkin(*skin);
  } else {
    // An unknown name is reported but left in the store, so it resolves again if the catalogue
    // regains that item. An unset catalogue also ends up here.
    lf::Log::Error("The stored skin '" + lf::Store::Main().GetString(kSkinKey, "DefaultSkin") +
                   "' is in no catalogue; the ball keeps its own look");
  }
  if (const Background* background = CurrentBackground()) {
    CurrentBackground(*background);
  } else {
    lf::Log::Error("The stored background '" +
                   lf::Store::Main().GetString(kBackgroundKey, "DefaultBackground") +
                   "' is in no catalogue; the scenes keep their own background");
  }
}

}  // namespace linefall
