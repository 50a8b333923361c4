/*
 * Keeps a queue of timed world positions and turns it into a triangle strip on screen. Track adds
 * the newest point at the back and drops expired ones from the front; Draw projects what is left
 * and ages each point against the time of the last Track, not a clock of its own.
 */
#include "platform/render/TrailRenderer.h"

#include <vector>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"

namespace lf {
namespace {

// Closer than this (world units) to the newest point, a frame's position only refreshes its time.
constexpr float kSamePlace = 1e-3f;

// A zero vector stays zero, which Draw relies on to recognise a missing direction.
Vector2 Normalised(Vector2 v) {
  float length = v.Magnitude();
  return length > 0 ? v * (1 / length) : Vector2{0, 0};
}

}  // namespace

void TrailRenderer::Track(double now) {
  now_ = now;
  const Vector3 here = transform().Position();
  if (!points_.empty() && Vector3::Distance(points_.back().position, here) < kSamePlace) {
    // A resting object keeps one fresh point instead of piling up equal ones, while the older
    // points still expire.
    points_.back().time = now;
  } else {
    points_.push_back({here, now});
  }
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
}

void TrailRenderer::Draw(Painter& painter, const CameraView& view) {
  // A strip needs two points, and the age below divides by `time`.
  if (points_.size() < 2 || time <= 0) return;
  std::vector<Vector2> at;
  at.reserve(points_.size());
  for (const Point& p : points_) at.push_back(view.WorldToScreen(p.position).XY());

  // Each point gets a left and a right edge vertex, across the mean direction of its segments.
  const std::size_t n = at.size();
  std::vector<PaintVertex> left(n), right(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 before = i > 0 ? Normalised(at[i] - at[i - 1]) : Vector2{};
    Vector2 after = i + 1 < n ? Normalised(at[i + 1] - at[i]) : Vector2{};
    Vector2 along = Normalised(before + after);
    // The directions cancel where the path turns straight back; the incoming one then serves, or
    // the outgoing one if there is none.
    if (along == Vector2{}) along = before == Vector2{} ? after : before;
    const Vector2 across{-along.y, along.x};
    // With `time` 0.5, a point 0.25 s old has age 0.5: widths 0.2 to 0 give 0.1, so each edge lies
    // 0.05 units from the centre line.
    const float age = Clamp01(static_cast<float>((now_ - points_[i].time) / time));
    const float half = Lerp(startWidth, endWidth, age) * view.PixelsPerUnit() / 2;
    const Color colour = Color::Lerp(startColor, endColor, age);
    left[i] = {at[i] + across * half, colour};
    right[i] = {at[i] - across * half, colour};
  }
  std::vector<PaintVertex> triangles;
  // Two triangles a segment: 4 points make 3 segments and 18 vertices.
  triangles.reserve((n - 1) * 6);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    triangles.insert(triangles.end(), {left[i], right[i], left[i + 1]});
    triangles.insert(triangles.end(), {right[i], right[i + 1], left[i + 1]});
  }
  painter.DrawTriangles(triangles);
}

void TrailRenderer::Fields(FieldVisitor& v) {
  v("time", time);
  v("startColor", startColor);
  v("endColor", endColor);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  SortingFields(v);
}

}  // namespace lf
