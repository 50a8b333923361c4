// The player's choice of ball skin and background, kept in the store by item name and looked up
// in the catalogues on every read.
#pragma once

#include "game/menus/ShopData.h"
#include "platform/object/Behaviour.h"

namespace linefall {

class ShopDataManager final : public lf::Behaviour {
  LF_COMPONENT(ShopDataManager)

 public:
  static inline thread_local lf::Ref<ShopDataManager> Instance;

  const SkinData* skinData = nullptr;
  const BackgroundData* backgroundData = nullptr;

  // The catalogue's own entry for the stored name, or none when no entry bears it.
  const Skin* CurrentSkin() const;
  void CurrentSkin(const Skin& skin);
  const Background* CurrentBackground() const;
  void CurrentBackground(const Background& background);

  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void FirstFrame() override;

  bool serving_ = false;
};

}  // namespace linefall
