/*
 * Converts between world units and screen pixels, and keeps track of which cameras are active. A
 * camera enters a sorted list when activated and leaves it when deactivated or destroyed; Main
 * picks from that list. View copies the position, size and screen into a CameraView, which does
 * the arithmetic, so a view does not follow a camera that moves later.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/render/Screen.h"

namespace lf {
namespace {

// A size of 0 (or less) would show nothing; it is read as the smallest sensible view instead.
constexpr float kSmallestSize = 1e-4f;

// Active cameras in creation order.
std::vector<Camera*>& ActiveCameras() {
  // Each thread has its own list, so a camera must be deactivated and destroyed on the thread that
  // activated it.
  static thread_local std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

// The scale comes from the height alone, so a wider screen shows more at the sides. A height of
// 1080 with size 5 gives 108 pixels per unit.
CameraView::CameraView(Vector3 position, float orthographicSize, Vector2 screen)
    : position_(position),
      screen_(screen),
      pixelsPerUnit_(screen.y / (2 * std::max(orthographicSize, kSmallestSize))) {}

// With the camera at the origin, a 1920x1080 screen and size 5, world (1, 2) lands on pixel (1068,
// 324).
Vector3 CameraView::WorldToScreen(Vector3 world) const {
  return {screen_.x / 2 + (world.x - position_.x) * pixelsPerUnit_,
          screen_.y / 2 - (world.y - position_.y) * pixelsPerUnit_, world.z - position_.z};
}

// Undoes WorldToScreen. The screen's height must be above 0, since the scale made from it is the
// divisor.
Vector3 CameraView::ScreenToWorld(Vector3 screen) const {
  return {position_.x + (screen.x - screen_.x / 2) / pixelsPerUnit_,
          position_.y - (screen.y - screen_.y / 2) / pixelsPerUnit_, position_.z + screen.z};
}

Camera::~Camera() { std::erase(ActiveCameras(), this); }

CameraView Camera::View(Vector2 screen) const {
  return CameraView(transform().Position(), orthographicSize, screen);
}

CameraView Camera::View() const {
  return View({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return View().WorldToScreen(world); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return View().ScreenToWorld(screen); }

Camera* Camera::Main() {
  // An object destroyed this frame takes no further part in it.
  Camera* first = nullptr;
  for (Camera* c : ActiveCameras()) {
    if (c->gameObject().Destroying()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // Kept as the fallback; the search goes on, as a tagged camera may come later.
    if (!first) first = c;
  }
  return first;
}

void Camera::Fields(FieldVisitor& v) {
  v("orthographicSize", orthographicSize);
  v("fieldOfView", fieldOfView);
  v("backgroundColor", backgroundColor);
}

void Camera::OnActivate() {
  auto& cameras = ActiveCameras();
  // Inserting by instance id, not at the end, gives a camera that is switched off and on its old
  // place back.
  auto at = std::lower_bound(cameras.begin(), cameras.end(), this, [](Camera* a, Camera* b) {
    return a->InstanceId() < b->InstanceId();
  });
  cameras.insert(at, this);
}

void Camera::OnDeactivate() { std::erase(ActiveCameras(), this); }

}  // namespace lf
