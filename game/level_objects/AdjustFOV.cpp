/*
 * Sets the camera's view angle every frame, in inverse proportion to the screen's width over
 * height.
 */
#include "game/level_objects/AdjustFOV.h"

#include "game/level_objects/BoardScaler.h"
#include "platform/object/Field.h"
#include "platform/render/Screen.h"

namespace linefall {

void AdjustFOV::Fields(lf::FieldVisitor& v) { v.State("mainCamera", mainCamera); }

void AdjustFOV::AdjustCameraFOV() {
  if (!mainCamera) return;
  const float w = static_cast<float>(lf::Screen::Width()),
              h = static_cast<float>(lf::Screen::Height());
  // A 1080 by 1920 screen gives 60, a square one 33.75.
  mainCamera->fieldOfView = 0.5625f / (w / h) * 60;
}

}  // namespace linefall
