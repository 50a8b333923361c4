/*
 * Turns an outline of points into convex pieces for a shape sink. BuildShapes scales the points
 * and has Triangulate check and split them, then hands over the outline whole when it is convex
 * and small enough, or else the triangles. Triangulate works on its own copy: it simplifies,
 * rejects what crosses itself or has no area, turns the rest counter-clockwise and cuts off ears.
 * The corner tests rest on that winding, in which a positive cross product is a left turn.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/World.h"

namespace lf {
namespace {

// Relative to the outline's size, below this a turn counts as straight.
constexpr float kFlat = 1e-6f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Positive for a counter-clockwise outline, negative for a clockwise one: the square (0,0), (1,0),
// (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(const std::vector<Vector2>& p) {
  float twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) twice += Cross(p[i], p[(i + 1) % p.size()]);
  return twice * 0.5f;
}

float Extent(const std::vector<Vector2>& p) {
  float e = 0;
  for (Vector2 v : p) e = std::max({e, std::abs(v.x), std::abs(v.y)});
  return e;
}

// Drops repeated points and points on a straight run; what is left turns at every point.
void Simplify(std::vector<Vector2>& p, float flat) {
  bool changed = true;
  // Removing a point changes the turn at its neighbours, and the loop steps over the point that
  // moves into its place, so passes repeat until one removes nothing.
  while (changed && p.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (b == a || std::abs(Cross(b - a, c - b)) <= flat) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  // The tests against 0 leave out segments that merely touch or lie on one line.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
         d4 != 0;
}

bool CrossesItself(const std::vector<Vector2>& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

// Counter-clockwise a, b, c: p inside or on the border.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

bool Convex(const std::vector<Vector2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // Enough only for a counter-clockwise outline already known not to cross itself: a
    // five-pointed star drawn in one stroke also turns left at every point.
    if (Cross(b - a, c - b) < 0) return false;
  }
  return true;
}

}  // namespace

bool Triangulate(std::vector<Vector2> p, std::vector<Vector2>& triangles) {
  triangles.clear();
  const float extent = Extent(p);
  // Cross products are areas, so the tolerance grows with the square of the size: an extent of 10
  // gives 1e-4.
  const float flat = kFlat * extent * extent;
  Simplify(p, flat);
  // Written as a negated "greater than" so that an area that is not a number is rejected too.
  if (p.size() < 3 || !(std::abs(SignedArea(p)) > flat) || CrossesItself(p)) return false;
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  // A simple outline always has an ear: a convex corner whose triangle holds no other point.
  while (p.size() > 3) {
    const std::size_t n = p.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (Cross(b - a, c - b) <= flat) continue;
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        // The corner's own three points lie on the triangle's border, which InTriangle counts as
        // inside.
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        empty = !InTriangle(p[j], a, b, c);
      }
      if (!empty) continue;
      triangles.insert(triangles.end(), {a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    // `triangles` may already hold some ears here, so callers must go by the result.
    if (!clipped) return false;
    // The cut can leave its neighbours on a straight line; dropping them may leave fewer than
    // three points, hence the size check after the loop.
    Simplify(p, flat);
  }
  if (p.size() == 3) triangles.insert(triangles.end(), p.begin(), p.end());
  return !triangles.empty();
}

void PolygonCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("points", points);
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink, Vector2 scale) {
  const bool fresh = !built_ || points != builtPoints_;
  // Recorded before the outline is tested, so that a bad one is not reported again and
  // ShapeChanged does not keep answering true for it.
  built_ = true;
  builtPoints_ = points;

  std::vector<Vector2> outline;
  outline.reserve(points.size());
  for (Vector2 p : points) outline.push_back(Scaled(offset + p, scale));
  std::vector<Vector2> triangles;
  if (!Triangulate(outline, triangles)) {
    // Said once per outline; a scale of 0 flattening a good outline is no error.
    if (fresh && !Triangulate(points, triangles)) {
      Log::Error("PolygonCollider2D on '" + World::PathOf(gameObject()) +
                 "': the outline crosses itself or has no area; it has no shape");
    }
    return;
  }
  // Triangulate changed only its copy, so repeated points, exactly straight ones and a clockwise
  // winding are still to be dealt with here.
  Simplify(outline, 0);
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  if (outline.size() <= ShapeSink::kMaxPolygonVertices && Convex(outline)) {
    sink.Polygon(outline.data(), static_cast<int>(outline.size()));
    return;
  }
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) sink.Polygon(&triangles[i], 3);
}

}  // namespace lf
