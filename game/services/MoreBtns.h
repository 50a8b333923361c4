// The more-games button: it shows only while the "more_games" record applied last says active,
// and a press opens that record's link.
#pragma once

#include "platform/object/Behaviour.h"

namespace linefall {

class MoreBtns final : public lf::Behaviour {
  LF_COMPONENT(MoreBtns)

 public:
  void OnMoreBtns();

 private:
  void FirstFrame() override;
};

}  // namespace linefall
