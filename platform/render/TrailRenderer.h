// A fading ribbon behind a moving object (the ball's trail). It records its object's world
// position every frame, drawn or not, keeps the points of the last `time` seconds, and draws
// them as a strip whose colour and width go from the start values at the object to the end
// values at the points `time` seconds old.
#pragma once

#include <deque>

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

namespace lf {

class TrailRenderer final : public Renderer {
  LF_COMPONENT(TrailRenderer)

 public:
  struct Point {
    Vector3 position;  // world
    double time;       // game time it was recorded at
  };

  float time = 0.5f;  // seconds a point lives
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);
  float startWidth = 0.2f, endWidth = 0;  // world units

  // Forgets every point (after a jump, so that no ribbon spans it).
  void Clear() { points_.clear(); }
  const std::deque<Point>& Points() const { return points_; }

  void Track(double now) override;
  void Draw(Painter& painter, const CameraView& view) override;
  void Fields(FieldVisitor& v) override;

 private:
  std::deque<Point> points_;  // oldest first
  double now_ = 0;            // of the last Track
};

}  // namespace lf
