// A crate that hangs where the level puts it until the ball strikes it, then drops and tumbles
// as a loose box the ball can push. Strokes and other pieces leave it hanging: only the ball sets
// it off, so a stroke drawn against it is a safe place to lean a line.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/physics/Rigidbody2D.h"

namespace linefall {

class FallingCrate final : public lf::Behaviour {
  LF_COMPONENT(FallingCrate)

 public:
  lf::Ref<lf::Rigidbody2D> rgbd;
  bool dropped = false;

  void Drop();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void OnContactBegin(const lf::Contact& contact) override;
};

}  // namespace linefall
