// Small vector helpers of the game's arithmetic.
#pragma once

#include "platform/math/Math.h"

namespace linefall {

struct Extensions {
  // `a` with its y replaced; x and z as they are.
  static lf::Vector3 WithY(lf::Vector3 a, float y) { return {a.x, y, a.z}; }
};

}  // namespace linefall
