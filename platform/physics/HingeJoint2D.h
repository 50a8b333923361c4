// A hinge: pins its object's body to a fixed point of the world, about which it turns freely
// (or between two angles). A see-saw is a plank with one.
//
// The pivot is the "anchor" point of the object's space, fixed in the world where it stood when
// the hinge joined: at the first step after both the hinge and the object's Rigidbody2D are
// active. Without an active body on its object the hinge waits and holds nothing. A body that
// leaves the world (destroyed, deactivated) takes its hinge's hold with it; the hinge takes hold
// again, at the object's pose then, once the body is back.
//
// Content fields: "anchor" [x, y] (object space, scaled with it), "useLimits", "lowerAngle" and
// "upperAngle" (degrees, counter-clockwise from the pose it joined at). The limits take effect at
// the next step.
#pragma once

#include "platform/math/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Field.h"

class b2Body;
class b2RevoluteJoint;

namespace lf {

class Physics;
class Rigidbody2D;

class HingeJoint2D final : public Component {
  LF_COMPONENT(HingeJoint2D)

 public:
  Vector2 anchor;
  bool useLimits = false;
  float lowerAngle = 0;
  float upperAngle = 0;

  ~HingeJoint2D() override;

  // Whether it holds its body now.
  bool Holding() const { return joint_ != nullptr; }
  // The pivot in the world; the anchor's place now while it is not holding.
  Vector2 Pivot() const;
  // Degrees turned, counter-clockwise, since it took hold; 0 while not holding.
  float JointAngle() const;

  void Fields(FieldVisitor& v) override;

 private:
  friend class Physics;

  void OnActivate() override;
  void OnDeactivate() override;

  Physics* physics_ = nullptr;
  b2RevoluteJoint* joint_ = nullptr;
  b2Body* ground_ = nullptr;  // a static body of its own at the pivot
  Rigidbody2D* rigidbody_ = nullptr;
};

}  // namespace lf
