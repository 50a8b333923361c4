// A ledge the ball jumps up through: solid only to what comes down onto its top (its object's up
// side, so a turned platform is one-way along its own up). From below or from a side the ball
// passes through, and hears nothing of it, until it is clear of the ledge; anything that comes
// to rest on the top stays there. Strokes treat it as any other obstacle: one that touches it is
// rejected.
#pragma once

#include "platform/object/Behaviour.h"

namespace linefall {

class OneWayPlatform final : public lf::Behaviour {
  LF_COMPONENT(OneWayPlatform)

 private:
  void OnCreate() override;
};

}  // namespace linefall
