// The orthographic camera: it looks along +z from its object's world position (the object's
// rotation is ignored) and shows orthographicSize world units above and below the screen's
// centre. Screen points are in pixels, origin top left, y down; world y is up.
//
// Reference: a 1080x1920 screen with orthographicSize 9.6 shows 100 pixels per world unit.
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace lf {

// A camera fixed for one screen size: the conversions, without looking anything up.
class CameraView {
 public:
  CameraView(Vector3 position, float orthographicSize, Vector2 screen);

  // z of the result: how far in front of the camera the point is.
  Vector3 WorldToScreen(Vector3 world) const;
  // z of `screen`: how far in front of the camera the world point is.
  Vector3 ScreenToWorld(Vector3 screen) const;
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  Vector2 Screen() const { return screen_; }

 private:
  Vector3 position_;
  Vector2 screen_;
  float pixelsPerUnit_;
};

class Camera final : public Component {
  LF_COMPONENT(Camera)

 public:
  float orthographicSize = 5;  // half the visible height, world units
  float fieldOfView = 60;      // degrees; no effect on the orthographic view
  Color backgroundColor = {0.19f, 0.30f, 0.47f, 1};

  ~Camera() override;

  // Through the current screen (Screen::Width/Height).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  CameraView View(Vector2 screen) const;
  CameraView View() const;

  // The first active camera (in creation order) on an object tagged "MainCamera", else the
  // first active camera; nullptr when there is none.
  static Camera* Main();

  void Fields(FieldVisitor& v) override;

 private:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace lf
