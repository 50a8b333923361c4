// Tells the player, on every screen, when this copy of the game cannot keep progress because
// another copy holds the store: what is played here is not saved.
#pragma once

#include "platform/object/Behaviour.h"

namespace linefall {

class SaveNotice final : public lf::Behaviour {
  LF_COMPONENT(SaveNotice)

 public:
  lf::Ref<lf::GameObject> notice;  // editor-set; shown while the store is held elsewhere

  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override;
};

}  // namespace linefall
