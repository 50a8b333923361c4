// A rectangle of the interface's layout, in canvas units, y up.
#pragma once

#include "platform/math/Math.h"

namespace lf {

// In an object's own space (the pivot is the origin): (x, y) is the lower left corner.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  Vector2 Size() const { return {width, height}; }
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

}  // namespace lf
