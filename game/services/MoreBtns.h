// The more-games button: shown only when the last applied "more_games" record was active, and
// opens the remote link when pressed.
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
