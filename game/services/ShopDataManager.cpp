#include "game/services/ShopDataManager.h"

#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/KeptInstance.h"
#include "platform/store/Store.h"

namespace linefall {
namespace {
constexpr const char* kSkinKey = "CurrentSkin";
constexpr const char* kBackgroundKey = "CurrentBackground";
constexpr const char* kDefaultSkin = "DefaultSkin";
constexpr const char* kDefaultBackground = "DefaultBackground";
}  // namespace

void ShopDataManager::Fields(lf::FieldVisitor& v) {
  v("skinData", skinData);
  v("backgroundData", backgroundData);
  if (!v.Dumping()) return;
  const Skin* skin = CurrentSkin();
  const Background* background = CurrentBackground();
  v.State("CurrentSkin", skin ? skin->name : std::string());
  v.State("CurrentBackground", background ? background->name : std::string());
}

void ShopDataManager::OnCreate() { serving_ = lf::ClaimService(*this); }

// A stored name that names nothing (a damaged store, an item an update took away) is the
// default: the ball and the frame never go missing.
const Skin* ShopDataManager::CurrentSkin() const {
  if (!skinData) return nullptr;
  const Skin* skin = skinData->GetSkin(lf::Store::Main().GetString(kSkinKey, kDefaultSkin));
  return skin ? skin : skinData->GetSkin(kDefaultSkin);
}

void ShopDataManager::CurrentSkin(const Skin& skin) {
  lf::Store::Main().SetString(kSkinKey, skin.name);
  lf::Store::Main().Save();
}

const Background* ShopDataManager::CurrentBackground() const {
  if (!backgroundData) return nullptr;
  const Background* background = backgroundData->GetBackground(
      lf::Store::Main().GetString(kBackgroundKey, kDefaultBackground));
  return background ? background : backgroundData->GetBackground(kDefaultBackground);
}

void ShopDataManager::CurrentBackground(const Background& background) {
  lf::Store::Main().SetString(kBackgroundKey, background.name);
  lf::Store::Main().Save();
}

void ShopDataManager::FirstFrame() {
  if (!serving_) return;
  // Stores the defaults on a first run; afterwards rewrites the stored names unchanged. A name
  // no catalogue holds stays stored (its item may come back) while the default is shown.
  const std::string skin = lf::Store::Main().GetString(kSkinKey, kDefaultSkin);
  if (const Skin* known = skinData ? skinData->GetSkin(skin) : nullptr) {
    CurrentSkin(*known);
  } else {
    lf::Log::Error("The stored skin '" + skin + "' is in no catalogue; the default skin is shown");
  }
  const std::string background = lf::Store::Main().GetString(kBackgroundKey, kDefaultBackground);
  if (const Background* known =
          backgroundData ? backgroundData->GetBackground(background) : nullptr) {
    CurrentBackground(*known);
  } else {
    lf::Log::Error("The stored background '" + background +
                   "' is in no catalogue; the default background is shown");
  }
}

const Background* ChosenBackground(const lf::World& world) {
  const auto* data = world.Service<ShopDataManager>();
  return data ? data->CurrentBackground() : nullptr;
}

}  // namespace linefall
