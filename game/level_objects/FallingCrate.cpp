/*
 * Keeps the crate's body static until an object with "Ball" in its name touches it, then makes the
 * body dynamic.
 */
#include "game/level_objects/FallingCrate.h"

#include <string>

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Contact.h"

namespace linefall {

void FallingCrate::Fields(lf::FieldVisitor& v) {
  v("rgbd", rgbd);
  v.State("dropped", dropped);
}

void FallingCrate::OnCreate() {
  if (!rgbd) rgbd = gameObject().GetComponent<lf::Rigidbody2D>();
  if (rgbd && !dropped) rgbd->BodyType(lf::RigidbodyType2D::Static);
}

void FallingCrate::Drop() {
  // The flag lets the drop happen once, so later strikes by the ball leave the body type alone.
  if (dropped || !rgbd) return;
  dropped = true;
  rgbd->BodyType(lf::RigidbodyType2D::Dynamic);
}

void FallingCrate::OnContactBegin(const lf::Contact& contact) {
  // The ball's object is named for it, as the stars know it.
  if (contact.gameObject().Name().find("Ball") != std::string::npos) Drop();
}

}  // namespace linefall
