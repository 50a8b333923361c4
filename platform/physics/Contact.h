// What a contact moment tells each of the two objects that touched. Delivered after the physics
// step; the references are valid during the call only.
#pragma once

#include "platform/math/Math.h"

namespace lf {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct Contact {
  Collider2D& collider;       // the other object's collider
  Collider2D& otherCollider;  // this object's collider
  Vector2 point;              // world position: the middle of the touching points
  Vector2 normal;             // unit, pointing from the other collider towards this one
  // The other's velocity at the point minus this one's, as they met (before the step resolved
  // the contact); for contact stay, as the step left them.
  Vector2 relativeVelocity;

  GameObject& gameObject() const;  // the other object
  Transform& transform() const;
  Rigidbody2D* rigidbody() const;  // the other collider's body, if it has one
};

}  // namespace lf
