/*
 * Marks the colliders its object has at creation as one-way; it does nothing afterwards.
 */
#include "game/level_objects/OneWayPlatform.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace linefall {

void OneWayPlatform::OnCreate() {
  for (lf::Collider2D* c : gameObject().GetComponents<lf::Collider2D>()) c->oneWay = true;
}

}  // namespace linefall
