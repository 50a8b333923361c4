// The home screen, the scene the splash opens: the banner advert and the play button, which
// opens the furthest unlocked level.
#pragma once

#include "platform/object/Behaviour.h"

namespace linefall {

class HomeSceneUIManager final : public lf::Behaviour {
  LF_COMPONENT(HomeSceneUIManager)

 public:
  void OnPlayButtonClick();

 private:
  void FirstFrame() override;
};

}  // namespace linefall
