// Words written on the board itself (TAP TO START, the lesson) take the chosen background's text
// colour, so that they stay readable on a dark background as on a light one.
#pragma once

#include "platform/object/Behaviour.h"

namespace linefall {

class BoardText final : public lf::Behaviour {
  LF_COMPONENT(BoardText)

 private:
  void OnActivate() override;
};

}  // namespace linefall
