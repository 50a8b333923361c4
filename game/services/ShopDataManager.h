// The player's choice of ball skin and background, kept in the store by item name and looked up
// in the catalogues on every read.
#pragma once

#include "game/services/ShopData.h"
#include "platform/object/Behaviour.h"
#include "platform/object/World.h"

namespace linefall {

class ShopDataManager final : public lf::Behaviour {
  LF_COMPONENT(ShopDataManager)

 public:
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

// The chosen background, or none without a shop data service or a chosen entry.
const Background* ChosenBackground(const lf::World& world);

}  // namespace linefall
