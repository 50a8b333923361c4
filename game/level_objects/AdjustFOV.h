// Keeps a camera's view angle in step with the screen's proportions.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/render/Camera.h"

namespace linefall {

class AdjustFOV final : public lf::Behaviour {
  LF_COMPONENT(AdjustFOV)

 public:
  lf::Ref<lf::Camera> mainCamera;

  void AdjustCameraFOV();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { mainCamera = lf::Camera::Main(); }
  void EveryFrame() override { AdjustCameraFOV(); }
};

}  // namespace linefall
