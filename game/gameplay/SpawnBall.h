// Drops a new copy of a template every second at a random whole-unit offset from itself, for as
// long as it exists. The offsets are drawn from its level's stream.
#pragma once

#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"

namespace linefall {

class SpawnBall final : public lf::Behaviour {
  LF_COMPONENT(SpawnBall)

 public:
  static constexpr float kInterval = 1.0f;
  const lf::Template* Balls = nullptr;

  lf::Routine Spawn();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { StartRoutine(Spawn()); }
};

}  // namespace linefall
