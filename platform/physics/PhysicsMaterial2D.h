// Surface properties colliders share: a data asset in content/data/NAME.json
// ({"type": "PhysicsMaterial2D", "friction": 0.2, "bounciness": 0.8}). A collider without one
// uses the defaults below.
#pragma once

#include "platform/data/DataAsset.h"
#include "platform/object/Field.h"

namespace lf {

class PhysicsMaterial2D final : public DataAsset {
  LF_DATA_ASSET(PhysicsMaterial2D)

 public:
  static constexpr float kDefaultFriction = 0.4f;
  static constexpr float kDefaultBounciness = 0.0f;

  float friction = kDefaultFriction;
  // 0: no bounce; 1: leaves at the speed it came in. Touching colliders take the larger one.
  float bounciness = kDefaultBounciness;

  void Fields(FieldVisitor& v) override {
    v("friction", friction, {0, 100});
    v("bounciness", bounciness, {0, 1});
  }
};

}  // namespace lf
