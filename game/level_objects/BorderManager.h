// Four bars a little outside the board that keep the ball in play on every screen.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace linefall {

class BorderManager final : public lf::Behaviour {
  LF_COMPONENT(BorderManager)

 public:
  static constexpr float kOutside = 4;

  lf::Ref<lf::Camera> mainCamera;
  lf::Ref<lf::Transform> left, right, up, down;
  float borderpos = 0;

  void Set_Border();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void OnCreate() override;
  void FirstFrame() override { Set_Border(); }
};

}  // namespace linefall
